#pragma once
#include <QString>

class QComboBox;
class QDate;
class QDateEdit;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QWidget;

namespace grid
{
class DataGrid;
}

// What the salesman and purchase statistics windows share.
namespace statistics
{

// A list to choose from (no typed text): a name that is no item can never switch a filter off.
QComboBox *nameList(QWidget *parent, const char *name);
// Fills a list with the names of a one-column statement (no "all" entry) and chooses the first.
// Throws db::Error.
void fillNamesOnly(QComboBox *box, const QString &sql);
// A name box with its picker button at its right.
QHBoxLayout *boxWithPicker(QLineEdit *box, QPushButton *pick);
// The two dates of a period with "至" between them.
QHBoxLayout *periodRow(QWidget *parent, QDateEdit *from, QDateEdit *to);
// The period from the first of this month to today.
void startAtThisMonth(QDateEdit *from, QDateEdit *to);
// Opens the supplier picker as `opener` (a SupplierPicker::Opener), which writes the chosen name
// into `box`; then the caret goes to the end of the box.
void pickSupplier(QWidget *parent, int opener, QLineEdit *box);
// "yyyy-mm-dd 至 yyyy-mm-dd" of a period.
QString periodText(const QDate &from, const QDate &to);
// The print preview of a statistics grid: `title` centred in "黑体", `period` at the left,
// `todayCaption` + today's date at the right, "第 &[Page] / &[Pages] 页" centred at the foot.
void previewGrid(QWidget *parent, grid::DataGrid *grid, const QString &title, const QString &period,
                 const QString &todayCaption, bool landscape);

} // namespace statistics
