#pragma once
#include <QString>

class QComboBox;
class QDate;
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
// "yyyy-mm-dd 至 yyyy-mm-dd" of a period.
QString periodText(const QDate &from, const QDate &to);
// The print preview of a statistics grid: `title` centred in "黑体", `period` at the left,
// `todayCaption` + today's date at the right, "第 &[Page] / &[Pages] 页" centred at the foot.
void previewGrid(QWidget *parent, grid::DataGrid *grid, const QString &title, const QString &period,
                 const QString &todayCaption, bool landscape);

} // namespace statistics
