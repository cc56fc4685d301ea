#pragma once
#include <QString>

class QComboBox;
class QWidget;

// The name lists of the loan windows (warehouses, employees): boxes that also take typing, whose
// text is looked up by name when it is used.
namespace loans
{

QComboBox *nameList(QWidget *parent, const char *name);
// Fills a list with the names of a one-column statement on the program's connection, keeping
// the text it shows. Throws db::Error.
void fillNameList(QComboBox *box, const QString &sql);

inline const char *warehouseNames()
{
    return "SELECT ckmc FROM ckxx ORDER BY id";
}
inline const char *employeeNames()
{
    return "SELECT ygmc FROM ygxx ORDER BY id";
}

} // namespace loans
