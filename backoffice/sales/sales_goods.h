#pragma once
#include <QStringList>
#include <QVariant>

#include "backoffice/sales/sale_document.h"
#include "backoffice/sales/statement.h"

// The statements of the sales goods picker (Form77) and its quantity dialog (Form78).
namespace sales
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
    SaleKind kind = SaleKind::Retail;
    QString text;               // search text: part of the goods code, name, barcode or short code
    bool warehouseOnly = false; // chk1: only goods with a stock row in `warehouse`
    QString warehouse;          // the sale window's warehouse name
    bool byPopularity = true;   // chk2: most sold first (spxx.xspl)
};

// The goods list: one statement for every combination of the search text, the warehouse box
// and the popularity box, the conditions bound. Columns id, spmc, dw, ggxh, ys, sj, pf, kc,
// sccs, bz, jm, tm, jj and the row key; each goods item once.
ListStatement goodsList(const GoodsSearch &search);

// The goods of one category (lbid), as entered.
ListStatement categoryGoods(qint64 categoryId);

// Every purchase receipt line with its goods, the latest receipt first.
ListStatement recentPurchases();

// The pending lines of a document (tmp.tag 0): what the open picker has picked.
ListStatement pickedLines(SaleKind kind, const QString &number);

// The lines of a document as its window lists them, in the order they were entered.
ListStatement documentLines(SaleKind kind, const QString &number);

// The retail sales of one goods item (the quantity dialog's 销售历史), the latest first.
ListStatement salesHistory(const QString &spid);

// The unit price the quantity dialog offers: the retail price (retail) or the wholesale price
// rounded to the cent with halves to the even digit (wholesale), as text.
QString offeredPrice(SaleKind kind, const QVariant &retailPrice, const QVariant &wholesalePrice);

} // namespace sales
