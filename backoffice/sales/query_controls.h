#pragma once
#include <QDate>
#include <QTime>

class QComboBox;
class QDateEdit;
class QTimeEdit;
class QWidget;

// Controls of the sales query windows: date and time pickers, lists of names.
namespace sales
{

QDateEdit *dateEdit(QWidget *parent, const char *name);
QTimeEdit *timeEdit(QWidget *parent, const char *name, QTime initial);
// The first day of the month of `day`.
QDate monthStart(const QDate &day);

// Fills a list with `all` followed by the names of a one-column statement on the program's
// connection, and chooses the first entry. Throws db::Error.
void fillNames(QComboBox *box, const QString &all, const QString &sql);

} // namespace sales
