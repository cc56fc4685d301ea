#pragma once
#include "backoffice/shared/logic/statement.h"

#include <QDate>
#include <optional>

namespace db
{
class Connection;
} // namespace db

// The read-only statements of purchasing: the supplier accounts window (Form4) and its
// reports, the purchase document query (Form5) and its condition search (Form69), the stock
// query (Form6, Form71, Form72) and the plans (Form73, Form74). Dates are compared as
// "yyyy-mm-dd" texts, both ends included. Every outside value is bound.
namespace purchasing
{

using lists::Statement;

// What a receipt still owes: payable less paid less its discount (none counts 0). Every list of
// receipts shows this one figure.
inline constexpr const char *ReceiptDebt = "(jhd.yfje - jhd.sfje - IFNULL(jhd.yhje, 0))";

// ---- supplier accounts (Form4)

// The filters of the document list (menu pm1).
enum class DocumentFilter {
    All,       // N1 全部单据: receipts, returns, payments
    Receipts,  // N2 进货单据
    Returns,   // N3 退货单据
    Payments,  // N4 付款单据
    Debts,     // N6 欠款查询: receipts that still owe
    Discounts, // N7 优惠查询: receipts with a discount
};

// Rows: ghsmc, rq, id, type, yfje, sfje, qk, yhje, ygmc, czy, bz, ck (warehouse id; empty for a
// payment). A receipt's qk is ReceiptDebt; a return's yfje − sfje; a payment's 0. Documents
// whose supplier or handler row is gone are not listed. `supplier` limits to one supplier id.
Statement supplierDocuments(DocumentFilter filter, const QDate &from, const QDate &to, std::optional<qint64> supplier);

// The lines of a receipt (number containing "CJ") or return ("CT"): spid, spmc, dw, dj, sl, zje,
// ggxh, ys. Empty for anything else.
Statement documentLines(const QString &number);

// 供货商供货情况表: one row per receipt line of the period (ghsmc, spmc, ghl, jhrq, id, dw, kc,
// ggxh, ys, sccs), of the supplier named when not empty, of goods whose name contains
// `goodsName` when given.
Statement supplies(const QDate &from, const QDate &to, const QString &supplierName,
                   const std::optional<QString> &goodsName = std::nullopt);

// 供货商商品销售情况表: retail sale lines of the period with a positive amount, of goods whose
// main supplier is the one named (every supplier when empty): xsrq, sl, zje, spmc, kc, lr, jj,
// ghsmc, mln, id, ggxh, ys, dw, sccs.
Statement goodsSales(const QDate &from, const QDate &to, const QString &supplierName,
                     const std::optional<QString> &goodsName = std::nullopt);

// 供货商帐务: one row per supplier with receipts in the period or retail sales or customer
// returns of its goods: ghsmc, spxs, spth (negative), hj, yfje, sfje, wfje (ReceiptDebt summed).
Statement accountSummary(const QDate &from, const QDate &to, const QString &supplierName);

// ---- purchase document query (Form5) and condition search (Form69)

// Receipts of the period: id, jhrq, ghsmc, ckmc, yfje, sfje, qkje, yhje, djlx, bid, ygmc, czy,
// bz; of one supplier name when not empty.
Statement purchaseReceipts(const QDate &from, const QDate &to, const QString &supplierName);

// The lines of a receipt for Form5: id (goods), spmc, dw, dj, sl, zje, ggxh, ys.
Statement receiptLines(const QString &number);

// The conditions of the condition search; an empty text is not set.
struct DocumentConditions {
    QDate from, to;
    QString supplier;     // exact name
    QString warehouse;    // exact name
    QString operatorName; // jhd.czy / thd.czy
};
// Receipts (the columns of purchaseReceipts and cid).
Statement filteredReceipts(const DocumentConditions &conditions);
// Returns: every thd column with ghsmc, ckmc, ygmc, qkje, yhje, djlx "采购退货".
Statement filteredReturns(const DocumentConditions &conditions);

// ---- stock (Form6, Form71, Form72)

// Stock rows with their goods: id, spmc, sl, xssl, scjj, cbj, sj, kczz, dw, ggxh, ys, sccs, bz,
// ck, lbid. Empty filters are not set; `category` < 0 is every category. A text asks the index
// of the goods texts how to find its goods (common/goods_text_search.h).
Statement stockRows(db::Connection &c, const QString &warehouse, qint64 category, const QString &text);

// The comparisons of the supplier stock search, in the order of its list.
enum class Comparison { None = -1, Equal, AtLeast, AtMost, NotEqual };
// The stock rows of one supplier's goods (spxx.zhghs) and/or with a quantity comparison and/or
// in one warehouse. `quantity` is bound as typed, read as a number.
Statement supplierStock(const QString &supplierName, Comparison comparison, double quantity, const QString &warehouse);

// Goods details: one row per stock row of the goods with what was bought into and returned
// out of that warehouse: spmc, jsl, tsl, kcsl, ckmc, xssl, id, ggxh, ys.
Statement goodsDetail(const QString &spid);

// ---- plans (Form73, Form74)

// The plan lines ('j' purchase, 't' return): spmc, id, dw, ggxh, ys, ghsmc (empty without a
// main supplier), cksl, kc.
Statement planLines(bool returns);

// 按条件查询: sale rows (tempxsph bz 'xs') of the period (and category) with a sales quantity
// above `quantity` (returns: below) or/and goods stock below `stock` (returns: above).
struct PlanSalesSearch {
    bool returns = false;
    bool both = false; // 并且; otherwise 或者
    QDate from, to;
    QString category; // empty: every category
    double quantity = 0;
    double stock = 0;
};
Statement planSalesSearch(const PlanSalesSearch &search);
// 按商品查询: stock rows of goods whose name, code, short code or barcode contains `text`,
// optionally below their minimum stock.
Statement planGoodsSearch(db::Connection &c, const QString &text, bool belowMinimum);
// 按供货商查询: stock rows of the goods of the supplier named.
Statement planSupplierSearch(const QString &supplierName);

} // namespace purchasing
