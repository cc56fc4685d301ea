#pragma once
#include "backoffice/shared/logic/statement.h"

#include <QDate>

// The statements of the customer accounts window (Form10) and of the return list of the
// customer return window (Form9, its condition search Form81). Dates are compared as
// "yyyy-mm-dd" texts, both ends included. A document whose customer or handler row is gone (a
// front-counter bill has no handler) is still listed, with an empty name.
namespace sales
{

using lists::Params;
using lists::Statement;

// ---- documents of customers

// Document rows: khmc, khid, xsrq, ck, id, lx, yfje, sfje, qk, yhje, ygmc, czy, bz, fkfs. A retail
// sale owes yfje − sfje − its discount (none counts 0); a wholesale sale and a return yfje − sfje;
// a receipt shows 0 due, its amount as paid and owes nothing. Returns show their stored negative
// amounts.
enum class AccountFilter {
    All,       // 全部单据: every kind in the period, of one customer when a name is given
    Sales,     // 销售单据: retail and wholesale sales of the period
    Returns,   // 退货单据: customer returns of the period
    Receipts,  // 付款单据: receipt vouchers of the period
    Debts,     // 欠款查询: sales that owe more than 0, whatever their date
    Discounts, // 优惠查询: retail sales with a discount, whatever their date
};

// The text of lbl5 for a filter ("当前查询：所有单据", ...).
QString filterText(AccountFilter filter);

// The customer name only narrows AccountFilter::All (the exact name; empty: every customer).
Statement customerDocuments(AccountFilter filter, const QDate &from, const QDate &to, const QString &customer = {});

// The goods lines of a document: spid, spmc, dw, dj, sl, zje, ggxh, ys, by the kind its number
// tells; none for a receipt.
Statement customerDocumentLines(const QString &number);

// The title of the detail list for a document ("零售销售单 n 详情：", ...); empty for a receipt.
QString documentLinesTitle(const QString &number);

// ---- consumption of one customer

// Every retail sale line and every return line (negated) of the customer in the period, with the
// goods' total stock: spmc, spid, dw, sl, zje, kc, ggxh, ys, sccs, bz, xsrq; narrowed to one goods
// name when given.
Statement customerConsumption(const QString &customer, const QDate &from, const QDate &to,
                              const QString &goodsName = {});

// Every retail sale line (sale) or return line (!sale) of goods of that name: khmc, id, xsrq,
// dw, dj, sl, zje, ggxh, ys.
Statement goodsLinesByName(const QString &goodsName, bool sale);

// ---- account summary

// One row per customer with retail sales in the period: khmc, spxs (sales due), sth (its returns'
// due in the period, negative), hj = ysje = spxs + sth, ssje (sales paid + sth), wsje = ysje − ssje.
// Wholesale sales and receipts do not enter it. With a name, that customer only.
Statement accountSummary(const QDate &from, const QDate &to, const QString &customer = {});

// ---- return list of the customer return window

struct ReturnFilter {
    QDate from, to;
    QString customer;     // exact name; empty: any
    QString operatorName; // empty: any
    QString warehouse;    // empty: any
};

// Returns: khmc, ckmc, ygmc, the header's columns, qkje, yhje, djlx "销售退货". With the negative
// amounts of a return, qkje shows the unpaid part of a refund (negative) and yhje what was paid
// beyond it.
Statement returnList(const ReturnFilter &filter);

// The lines of one return: spid, spmc, dw, dj, sl, zje, ggxh, ys.
Statement returnLines(const QString &number);

} // namespace sales
