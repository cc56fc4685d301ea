#pragma once
#include "backoffice/inventory/logic/choices.h"

class QComboBox;
class QString;
class QWidget;

// The warehouse and employee lists of the inventory windows: each entry keeps its row's id.
namespace inventory
{

QComboBox *choiceBox(QWidget *parent, const char *name);
// Fills a list with the rows of a statement of two columns, id and name, on the program's
// connection, and chooses the first. Throws db::Error.
void fillChoices(QComboBox *box, const QString &sql);
// The entry chosen: its id and name; none when nothing is chosen.
Choice choiceOf(const QComboBox *box);

} // namespace inventory
