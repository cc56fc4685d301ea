#pragma once
#include <QDate>
#include <QTime>

class QComboBox;
class QDateEdit;
class QDialog;
class QGroupBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QTimeEdit;
class QWidget;

// Controls of the query windows: date and time pickers, lists of names.
namespace lists
{

QDateEdit *dateEdit(QWidget *parent, const char *name);
QTimeEdit *timeEdit(QWidget *parent, const char *name, QTime initial);
// The first day of the month of `day`.
QDate monthStart(const QDate &day);

// Fills a list with `all` followed by the names of a one-column statement on the program's
// connection, and chooses the first entry. Throws db::Error.
void fillNames(QComboBox *box, const QString &all, const QString &sql);

// A name box with its picker button "..." (hint `tip`) at its right, as one widget for a row.
struct PickerBox {
    QWidget *row;
    QLineEdit *box;
    QPushButton *pick;
};
PickerBox pickerBox(QWidget *parent, const char *boxName, const char *pickName, const QString &tip);

// The period search bar of the query windows: "从" the date `from` "至" the date `to`, the
// caption of the search box, the box, its picker "..." when the window has one, and the
// search button, added in that order to the end of `row`. Object names and texts are the
// window's own; a label named nullptr gets no name.
struct PeriodBarNames {
    const char *fromLabel;
    QString fromText; // "从" or "从："
    const char *from;
    const char *toLabel;
    QString toText; // "至" or "至："
    const char *to;
    const char *boxLabel;
    QString boxText; // what the box searches ("按单号或供货商搜索：")
    const char *box;
    const char *pick; // nullptr: no picker
    const char *search;
    QString searchText = QStringLiteral("搜索");
};
struct PeriodBar {
    QDateEdit *from;
    QDateEdit *to;
    QLineEdit *box;
    QPushButton *pick; // nullptr without a picker
    QPushButton *search;
};
PeriodBar periodBar(QWidget *parent, QHBoxLayout *row, const PeriodBarNames &names);

// The condition searches' dialog (条件搜索): in the group grp1 "通过不同的条件组合筛选过滤单据。" the
// name box edt1 with its picker btn8, the period dtp1 to dtp2, the warehouse list cbb1 and the
// operator list cbb2; below, the two buttons. Lays the dialog out.
struct ConditionFields {
    PickerBox party;
    QDateEdit *from;
    QDateEdit *to;
    QComboBox *warehouse;
    QComboBox *operators;
};
ConditionFields conditionFields(QDialog *dialog, const QString &partyCaption, const QString &pickTip, QPushButton *ok,
                                QPushButton *quit);
// On show: the period from the first of this month to today; the lists `allWarehouses` and
// "所有操作员" followed by the names. Throws db::Error.
void prepareConditionFields(const ConditionFields &fields, const QString &allWarehouses);
// The entry chosen after a list's first ("all") entry; empty for the first.
QString chosenName(const QComboBox *box);

} // namespace lists
