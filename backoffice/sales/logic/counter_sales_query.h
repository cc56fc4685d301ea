#pragma once
#include "backoffice/shared/logic/statement.h"

#include <QDate>
#include <QDateTime>

// The statements of the front-counter sales query (Form13): what the till recorded. Bill and
// member sale times (posxsd.xsrq, hyxsd.xsrq) are "yyyy-mm-dd hh:nn:ss" texts compared with
// the two ends of the period, both included; cash records (crk.rq) are dates. In every filter
// an empty text means all.
namespace sales
{

using lists::Params;
using lists::Statement;

// The bills, suspended ones ("gd") included: id, xsrq, yfje, sfje, czy, jbr, hy, bz. `cashier`
// is a cashier's name (posxsd.czy), `handler` a handler's name (posxsd.jbr).
Statement counterBills(const QDateTime &from, const QDateTime &to, const QString &cashier, const QString &handler);

// The bills' lines: xsrq, id, hy, spid, spmc, dj, dzl, sl, zje, dw, ggxh, ys, mc (the member's
// name, empty on a bill without a member). `text` is a bill number or a member's name.
Statement counterBillLines(const QDateTime &from, const QDateTime &to, const QString &text);

// One row per bill line of amount above 0, placed by the goods' overall sales count (xspl,
// highest first): spid, spmc, xspl, dj, sl, zje, lr = (dj - spxx.jj) * sl, lrl = lr / zje * 100.
// `goodsName` is a goods name.
Statement counterRanking(const QDateTime &from, const QDateTime &to, const QString &goodsName);

// Member sales of members that still exist: id, xsrq, je, czy, bz, mc, hy. `text` is a member's
// name or number.
Statement memberSales(const QDateTime &from, const QDateTime &to, const QString &text);
// The lines of one member sale: spid, spmc, dj, sl, zje, dzl, hy, mc.
Statement memberSaleLines(const QString &saleId);

// Takings per cashier who has an operator row: yfzje, sfzje, czy, mc, id (the operator's id).
// `cashier` is an operator's name.
Statement cashierTakings(const QDateTime &from, const QDateTime &to, const QString &cashier);
// The bills behind the takings: id, xsrq, yfje, sfje; `cashier` is a cashier's name.
Statement cashierBills(const QDateTime &from, const QDateTime &to, const QString &cashier);

// Cash in and cash out of the till between two dates: id, rq, rk, ck, syy, czy, djlx ("POS 入款"
// with the amount under rk, "POS 出款" with it under ck). `cashier` is a cashier's name.
Statement cashMovements(const QDate &from, const QDate &to, const QString &cashier);

// Quantity and amount per goods item over the bills' lines: spid, spmc, slhj, zjehj.
// `goodsName` is a goods name.
Statement counterGoodsTotals(const QDateTime &from, const QDateTime &to, const QString &goodsName);

} // namespace sales
