#pragma once
#include <QPair>
#include <QStringList>
#include <QString>
#include <QVariant>
#include <QVector>

namespace sales
{

using Params = QVector<QPair<QString, QVariant>>;

// One SELECT of the sales queries with the values it binds by name.
struct Statement {
    QString sql;
    Params params;
};

// The footer of a list in one row: the list's row count as "n" and the total of each of
// `columns` (result columns of `list`, 0 over no rows) under its own name, read by the engine
// without handing the list's rows out one by one.
Statement footerOf(const Statement &list, const QStringList &columns);

} // namespace sales
