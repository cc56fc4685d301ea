#pragma once
#include "backoffice/shared/logic/statement.h"

#include <QDate>

// The read-only statement of the goods sales ranking (Form28).
namespace statistics
{

using lists::Statement;

// Rows: spid, spmc, ghsmc, sl, zje, lr, lrl, sccs: the sale and customer return rows of
// tempxsph of the period summed per goods item and name (read through the sales digest), highest
// profit first (equal profits in the order of goods item and name); the margin is
// profit / amount × 100, an amount of 0 counting 1. Goods without a supplier are ranked with an
// empty ghsmc. `warehouse` and `goodsName` (the stored names, matched exactly) limit when not
// empty.
Statement salesRanking(const QDate &from, const QDate &to, const QString &warehouse, const QString &goodsName);

} // namespace statistics
