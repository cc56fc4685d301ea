#pragma once
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace lists
{

using Params = QVector<QPair<QString, QVariant>>;

// One SELECT of the query windows with the values it binds by name.
struct Statement {
    QString sql;
    Params params;
    // The same rows as `sql` for the footer, when the list has a leaner form: only the columns
    // the footer sums, without the joins that only add names to a row (each of them finds at
    // most one row). It binds the same values. Empty: the footer reads `sql`.
    QString totalsSql = {};
    // The footer whole, for a list whose lines are summed per goods item first (line_totals(),
    // see common/sales_digest/sales_digest.h): one row with the list's row count as "n" and the total of each
    // column the footer sums under its name. It binds the same values. Empty: footerOf() makes
    // the footer from `totalsSql` or `sql`.
    QString footerSql = {};
};

// The footer of a list in one row: the list's row count as "n" and the total of each of
// `columns` (result columns of `list`, 0 over no rows) under its own name, read by the engine
// without handing the list's rows out one by one (from the list's leaner form if it has one, or
// its own footer statement).
Statement footerOf(const Statement &list, const QStringList &columns);

} // namespace lists
