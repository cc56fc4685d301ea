#pragma once
#include <QString>
#include <QStringList>
#include <QVector>

namespace db
{
class Connection;
}

// The operators' rights: six groups of flags in table qx, one character per item of the
// rights tree, "1" granted. The main window and the operators window share this table.
namespace rights
{

struct Group {
    QString column;    // qx column
    QString title;     // area row of the rights tree
    QStringList items; // item rows, in order (item n is position n, counted from 1)
};

// The six areas in tree order: cggl, xsgl, kcgl, tjbb, rcgl, qtcz.
const QVector<Group> &groups();
// Position of an area row in the flattened tree (0, 6, 13, 18, 29, 36); item n stands at +n.
int treePosition(int groupIndex);

struct Item {
    QString column; // qx column
    int position;   // 1-based
};

// What opens a main-window task: a button is allowed when any of its items is granted;
// an empty list means the task is open to every operator.
struct Task {
    QString button;
    QString caption;
    QVector<Item> anyOf;
};
const QVector<Task> &tasks();
const Task *taskForButton(const QString &button);

// Maintenance pages: the general and data pages need qtcz 8, the log page qtcz 9.
Item maintenanceDataItem();
Item maintenanceLogItem();

// Whether the operator holds any of the items; "01" holds every right; no qx row, none.
// Reads the row at the moment of the call. Throws db::Error when the read fails.
bool allowed(db::Connection &connection, const QString &operatorId, const QVector<Item> &anyOf);

// The text that the refusal shows.
QString refusalText(const QString &caption);

} // namespace rights
