#pragma once
// Acting on the windows a test opens modally, and reading lists back.
#include "platform/db/rowsmodel.h"
#include "platform/grid/datagrid.h"
#include "platform/ui/modal.h"
#include "tests/support/widgets.h"

#include <QDialog>
#include <QHash>
#include <QStringList>
#include <functional>

namespace testing
{

// Acts on each window shown modally, by its object name; records what was opened.
struct ModalScript {
    QHash<QString, std::function<void(QDialog *)>> on;
    QStringList opened;
    ModalScript()
    {
        ui::setModalHook([this](QDialog *d) {
            opened << d->objectName();
            if (const auto action = on.value(d->objectName()))
                action(d);
        });
    }
    ~ModalScript() { ui::setModalHook({}); }
};

// The rows of a query a grid shows, every one fetched; null when the grid shows none.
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

} // namespace testing
