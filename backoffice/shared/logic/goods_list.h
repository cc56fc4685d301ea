#pragma once
#include "backoffice/shared/logic/statement.h"

#include <QStringList>

namespace db
{
class Connection;
} // namespace db

// The goods list of the pickers that add lines by searching the goods: the sales goods picker
// (Form77) and the return goods search (Form66).
namespace lists
{

// A list statement with the order it can be parked and resumed by (db::Query::setParkingOrder).
struct ListStatement {
    Statement statement;
    QStringList parkingOrder;
};

// The row key every list below carries (the table's rowid), last in its order.
inline constexpr const char *RowKey = "row_key";

// What the goods list of the picker shows.
struct GoodsSearch {
    QString text;               // search text: part of the goods code, name, barcode or short code
    bool warehouseOnly = false; // chk1: only goods with a stock row in `warehouse`
    QString warehouse;          // the opener's warehouse name
    bool byPopularity = true;   // chk2: most sold first (spxx.xspl)
};

// The goods list: one statement for every combination of the search text, the warehouse box
// and the popularity box, the conditions bound. Columns id, spmc, dw, ggxh, ys, sj, pf, kc,
// sccs, bz, jm, tm, jj and the row key; each goods item once. A search text asks the index of
// the goods texts how to find its goods (common/goods_text_search.h).
ListStatement goodsList(db::Connection &c, const GoodsSearch &search);

} // namespace lists
