#pragma once
#include "backoffice/shared/logic/goods_list.h"
#include "backoffice/shared/logic/statement.h"
#include "common/save_result.h"

#include <QDate>
#include <QVariant>
#include <optional>

namespace db
{
class Connection;
}

// The read-only statements of the stock views: the stock change view (Form18) with its stock
// search (Form88), the goods movement ledger (Form89) and the stock level list (Form19), and
// the one write among them, the minimum stock of a goods item (Form92). Dates are compared as
// texts, the period from its first day to the whole of its last; every outside value is bound.
namespace inventory
{

using lists::ListStatement;
using lists::Statement;

// ---- stock change view (Form18)

// The stock list of page 1: one row per stock row (kc) with its goods: spmc, dw, ggxh, ys, jj,
// sj, sccs, bz, scjj, spid, sl, cbj, xssl, aima (sl × cbj), gf (cbj) and the row key, in the
// order of the stock rows. Empty filters are not set.
struct StockFilter {
    QString warehouse;    // warehouse name (ckxx.ckmc); empty: every warehouse
    qint64 category = -1; // category id (lb.id), goods filed directly under it; -1: every category
    QString text;         // part of the goods name, code or short code
};
// A text asks the index of the goods texts how to find its goods (common/goods_text_search.h).
ListStatement stockChangeRows(db::Connection &c, const StockFilter &filter);

// Whether a stock row's quantity shows in red: none, zero or below.
bool isShortOfStock(const QVariant &quantity);

// The stock search (Form88): stock rows of one supplier's goods (spxx.zhghs, exact name),
// and/or with a quantity comparison, and/or in one warehouse, each condition set on its own.
struct StockSearch {
    QString supplier;    // empty: any goods
    int comparison = -1; // index in the list "=", ">=", "<=", "<>"; -1: none chosen
    QString quantity;    // as typed; compared only with a comparison chosen
    QString warehouse;   // empty: every warehouse
};
// The statement, or (without one) the message to show for input that cannot run.
struct StockSearchStatement {
    std::optional<ListStatement> list;
    QString message;
};
StockSearchStatement stockSearch(const StockSearch &search);
// The comparisons of the stock search's list, in its order.
QStringList stockComparisons();

// The period summary of page 2 from the statistics rows (tempspbd): one row per goods item with
// spid, spmc, kc (its total stock now), cg, ct, jhhj (cg − ct), xs, xt, xshj (xs − xt). A text
// matches the stored goods name or the goods code exactly.
Statement periodSummary(const QDate &from, const QDate &to, const QString &text);

// The goods list of page 3: id, spmc, jj, sj, pf, dw, ggxh, ys, sccs, bz and the row key, of
// one category (goods filed directly under it; -1 all goods), or of a text found in the name,
// code, barcode or short code.
ListStatement goodsOfCategory(qint64 category);
ListStatement goodsFound(db::Connection &c, const QString &text);

// ---- goods movement ledger (Form89)

// The document kinds of the ledger's menu pm1.
enum class LedgerKind {
    All,             // N10, btn1
    Receipts,        // N1 进货入库
    PurchaseReturns, // N2 退货出库
    Sales,           // N3 零售销售 and 批发销售
    Transfers,       // N4 库存调拨
    CustomerReturns, // N5 退货入库
    Losses,          // N6 报损
    Overflows,       // N7 报溢
    Splits,          // N8 拆分入库, and what a split consumed (拆分出库)
    Bundles,         // N9 捆绑增加, and what a bundle consumed (捆绑减少)
};

// Every document line of `kind` that moved the goods item in the period: djh, sm, GhsKh, rks,
// cks, dj, zje, ckmc, jbr, czy, rq, spid, by date. A line whose partner, warehouse or handler
// row is missing is listed with that name empty. With a warehouse named, only its lines; a
// transfer then counts in where the warehouse received it and out where it sent it.
Statement goodsLedger(const QString &spid, const QDate &from, const QDate &to, const QString &warehouse,
                      LedgerKind kind);

// The retail and wholesale sales of a goods item in a period: amounts and profits (unit price
// less the goods' preset purchase price, times the quantity); null without any sale.
struct SalesTotals {
    QVariant retailAmount, retailProfit;
    QVariant wholesaleAmount, wholesaleProfit;
};
// Throws db::Error.
SalesTotals salesTotals(db::Connection &connection, const QString &spid, const QDate &from, const QDate &to);

// The stock of a goods item in each warehouse: spid, spmc, ckmc, sl, dw, ggxh, ys.
Statement stockPerWarehouse(const QString &spid);

// ---- stock level list (Form19, Form92)

// Every goods item with its total and minimum stock: id, spmc, dw, ggxh, ys, kc, zdkc.
ListStatement stockLevels();

// The sales, purchase and return lines of a goods item in a period: rq, djh, sm, ghskh, rks,
// cks, ckmc, ygmc, czy.
Statement stockLevelLines(const QString &spid, const QDate &from, const QDate &to);

// Sets the minimum stock of a goods item to the number typed (0 or more). Anything else, or a
// goods item that is gone, is refused with "更新最低库存失败。" and changes nothing.
shop::SaveResult changeMinimumStock(db::Connection &connection, const QString &spid, const QString &typed);

} // namespace inventory
