#pragma once
#include <QDate>
#include <QTime>
#include <functional>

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
//
// A window may ask for more: a time after each date (a period of whole days: the start time
// shows 00:00:00, the end time 23:59:59), a picker that is a picture button with a tip,
// controls of its own after the dates (`extras` creates them and adds them to the row), the
// search button right after the dates (before the extras and the box), or no search box at
// all (`box` nullptr). The controls are created in the order they stand in the row, which is
// the order Tab visits them.
struct PeriodBarNames {
    const char *fromLabel;
    QString fromText; // "从" or "从："
    const char *from;
    const char *toLabel;
    QString toText; // "至" or "至："
    const char *to;
    const char *boxLabel;
    QString boxText;  // what the box searches ("按单号或供货商搜索：")
    const char *box;  // nullptr: no search box
    const char *pick; // nullptr: no picker
    const char *search;
    QString searchText = QStringLiteral("搜索");
    const char *fromTime = nullptr; // nullptr: the period has dates only
    const char *toTime = nullptr;
    int pickPicture = -1; // a QStyle::StandardPixmap: the picker is a picture button
    QString pickTip;
    bool searchAfterDates = false;
    std::function<void(QWidget *parent, QHBoxLayout *row)> extras;
};
struct PeriodBar {
    QDateEdit *from;
    QDateEdit *to;
    QLineEdit *box;    // nullptr without a search box
    QPushButton *pick; // nullptr without a picker
    QPushButton *search;
    QTimeEdit *fromTime = nullptr;
    QTimeEdit *toTime = nullptr;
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
