#pragma once
#include "backoffice/shared/logic/statement.h"

#include <QDate>
#include <QString>

// The statements of the salesman sales statistics (Form26): the sales documents of a period with
// their profit and margin, the lines of one of them, and one salesman's performance in total and
// per customer. Profit is counted at the goods' preset purchase price spxx.jj. Dates are compared
// as "yyyy-mm-dd" texts, both ends included. A name left empty means all. Nothing is written.
namespace statistics
{

using lists::Statement;

// The kinds of "单据类型：" in the order of the list: 所有单据, 销售单, 退货单, 付款单.
enum class SalesmanSalesKind { All = 0, Sales = 1, Returns = 2, Payments = 3 };

struct SalesmanSalesFilter {
    QDate from, to;
    QString customer;  // edt1: a whole customer name
    QString warehouse; // cbb1: a warehouse name (empty: 所有仓库); never limits the payments
    QString salesman;  // cbb2: an employee name (empty: 所有员工)
    SalesmanSalesKind kind = SalesmanSalesKind::All;
};

// One row per document: id, rq, ygmc, ckmc, djsm ('零售销售', '批发销售', '商品退货', '现金'),
// yfje, sfje, ml, mll, czy, khmc, bz. ml is the sum over the document's lines of
// (dj − spxx.jj) × sl × dzl, negated for a return, 0 for a payment, read from the profit kept per
// document (common/books/document_profit.h); mll = ml / sfje × 100, with sfje 0 counted as 1.
// Its footer (n, yfje, sfje, ml) reads the headers' amounts and the profits kept per document.
Statement salesmanDocuments(const SalesmanSalesFilter &filter);

// The text of lbl2 for a document's djsm ("商品批发销售", ...), empty for none.
QString salesmanDocumentKindText(const QString &djsm);

// The lines of a document of that list by its djsm: spid, spmc, dw, dj, sl, zje, ggxh, ys. A
// payment ('现金') has none: an empty statement.
Statement salesmanDocumentLines(const QString &djsm, const QString &number);

// The performance summary of the salesman named `salesman` over a period: at most one row,
// ygmc, xsje, tkje, hjje, yhsje, whsje; none when the salesman has no retail sale in the period.
// Wholesale sales enter no figure; returns of every kind do.
Statement salesmanPerformance(const QString &salesman, const QDate &from, const QDate &to);

// The same salesman's figures per customer: khmc, xsje, yhsje, whsje, bz. Per customer name, one
// '销售收入' row of the retail sales and returns (amounts due and received) and one '客户付款' row of
// the payments. Read in one statement: nothing is written.
Statement salesmanCustomerPerformance(const QString &salesman, const QDate &from, const QDate &to);

} // namespace statistics
