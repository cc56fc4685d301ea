#pragma once
// The read-only lists of the query windows on the demo shop over its last year of business:
// two figures per list, its first rows (as a grid shows them) and its footer (the count and
// sums over every row of the list, as the list works them out).
#include "backoffice/shared/logic/statement.h"
#include "bench/harness.h"
#include "platform/db/query.h"

#include <QDate>
#include <QDateTime>
#include <functional>

namespace db
{
class Query;
}

namespace bench
{

void milli(benchmark::internal::Benchmark *b);

// The last year of business: its first day and its last.
struct Year {
    QDate from, to;
    QDateTime start() const { return QDateTime(from, QTime(0, 0)); }
    QDateTime end() const { return QDateTime(to, QTime(23, 59, 59)); }
};
Year lastYear(Shop &shop);

// Opens a statement on a query.
void open(db::Query &q, const lists::Statement &statement);

using MakeList = std::function<lists::Statement(const Year &)>;

// Registers "<name>FirstRows" and "<name>Footer" on both shops; `sums` are the footer's summed
// columns.
bool registerList(const char *name, const MakeList &make, const QStringList &sums);

// The same for a list whose filter is read from the shop (its busiest salesman, a category).
using MakeShopList = std::function<lists::Statement(Shop &, const Year &)>;
bool registerShopList(const char *name, const MakeShopList &make, const QStringList &sums);

} // namespace bench
