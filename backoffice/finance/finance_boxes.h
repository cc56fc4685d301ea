#pragma once
#include <QString>
#include <optional>

#include "common/save_result.h"

class QComboBox;
class QGridLayout;
class QGroupBox;
class QLineEdit;
class QWidget;

// The boxes the finance dialogs share: lists to choose an account or a handler from (ids as
// item data), the amount box, and how a booking's result is shown.
namespace finance::boxes
{

// A list to choose from, nothing chosen.
QComboBox *choiceList(QWidget *parent, const char *name);
// Fills it with the rows of a statement giving id and name, in its order; nothing chosen.
// Throws db::Error.
void fillChoices(QComboBox *box, const QString &sql);
std::optional<qint64> chosenId(const QComboBox *box);
// Digits, Backspace and one "." only.
QLineEdit *amountEdit(QWidget *parent, const char *name);
// Shows what a refused or failed booking says (a refusal or a failed step in a "提示" box, a
// database failure outside the steps in an "错误" box); true when it was saved.
bool reportResult(QWidget *parent, const shop::SaveResult &result);
// The fields of an entry dialog in a group box (captioned `title`, or none).
QGroupBox *fieldsBox(QWidget *parent, QGridLayout *fields, const QString &title = {});

} // namespace finance::boxes
