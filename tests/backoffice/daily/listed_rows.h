#pragma once
// The rows a list window's grid shows over a list model (lists::ListModel), every one read.
#include "backoffice/shared/list_model.h"
#include "platform/grid/datagrid.h"
#include "tests/support/ui/widgets.h"

#include <QStringList>

namespace testing
{

// The rows of the list `grid` of `window` as "a|b|c" texts of the given fields (stored values).
inline QStringList listedRows(const QWidget *window, const char *grid, const QStringList &fields)
{
    auto *model = qobject_cast<lists::ListModel *>(child<grid::DataGrid>(window, QLatin1String(grid))->model());
    QStringList out;
    if (!model)
        return out;
    grid::fetchAllRows(model);
    for (int r = 0; r < model->rows(); ++r) {
        QStringList cells;
        for (const QString &f : fields)
            cells << model->value(r, f).toString();
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

} // namespace testing
