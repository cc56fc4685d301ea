#pragma once
// Driving the purchasing windows headless: the windows shown modally, acted on by their
// object names, and the rows of their grids.
#include "platform/db/rowsmodel.h"
#include "platform/grid/datagrid.h"
#include "platform/ui/modal.h"
#include "tests/support/ui/widgets.h"

#include <QDialog>
#include <QHash>
#include <QPushButton>
#include <QStringList>
#include <functional>

namespace testing
{

// Acts on each window shown modally, by its object name; records what was opened.
struct Script {
    QHash<QString, std::function<void(QDialog *)>> on;
    QStringList opened;
    Script()
    {
        ui::setModalHook([this](QDialog *d) {
            opened << d->objectName();
            const auto action = on.value(d->objectName());
            if (action)
                action(d);
        });
    }
    ~Script() { ui::setModalHook({}); }
};

// The rows of a grid that shows a query, every one read.
inline db::RowsModel *rowsOf(QWidget *w, const char *grid)
{
    auto *rows = qobject_cast<db::RowsModel *>(child<grid::DataGrid>(w, QLatin1String(grid))->model());
    if (!rows)
        qFatal("%s has no rows model", grid);
    grid::fetchAllRows(rows);
    return rows;
}

// The rows of a query a grid shows, every one read; null when the grid shows none.
inline db::RowsModel *shownRows(QWidget *w, const char *grid)
{
    auto *rows = qobject_cast<db::RowsModel *>(child<grid::DataGrid>(w, QLatin1String(grid))->model());
    if (rows)
        grid::fetchAllRows(rows);
    return rows;
}

// The rows of a grid as "a|b|c" texts of the given columns (empty for no rows).
inline QStringList listed(QWidget *w, const char *grid, const QStringList &columns)
{
    QStringList out;
    db::RowsModel *rows = shownRows(w, grid);
    for (int r = 0; rows && r < rows->rowCount(); ++r) {
        QStringList cells;
        for (const QString &c : columns)
            cells << rows->rawValue(r, c).toString();
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

inline void click(QWidget *w, const char *button)
{
    child<QPushButton>(w, QLatin1String(button))->click();
}

} // namespace testing
