/*
 * Builds the SQL text and bound values for a salesman's sales documents, the lines of one
 * document, and performance figures in total and per customer; nothing is run here. The document
 * list is a UNION ALL of one SELECT per kind of document, with a footer statement put together
 * from the same filters and parameter names. The djsm text that a list row carries is the key that
 * leads from the row to its caption and to its table of lines. The performance statements take the
 * salesman by name and look up the ids themselves.
 */
#include "backoffice/statistics/logic/salesman_sales_statistics.h"
#include "backoffice/statistics/logic/purchase_statistics.h"
#include "common/books/document_profit.h"

namespace statistics
{

namespace
{

// What sets one kind of sales document apart in the shared SQL. All three texts are pasted into
// the statement rather than bound, so they must stay fixed literals without a quote character.
struct SalesPart {
    // Table of the document headers; it also completes the index name in the footer and picks the
    // kept profits in the stock:: calls.
    const char *head;
    // These texts are compared literally in salesmanDocumentKindText and salesmanDocumentLines; a
    // changed text must be changed there too, or its rows lose caption and lines.
    const char *djsm;
    // Applied to the profit alone: yfje and sfje of a return are passed on as stored.
    const char *sign; // "" or "-"
};

const SalesPart Retail{"lsxsd", "零售销售", ""};
const SalesPart Wholesale{"pfxsd", "批发销售", ""};
const SalesPart Return{"xsthd", "商品退货", "-"};

// The salesmen of a name (a document stores the employee's id).
const char *const SalesmanIds = "(SELECT id FROM ygxx WHERE ygmc = :ygmc)";

} // namespace

Statement salesmanDocuments(const SalesmanSalesFilter &filter)
{
    // Each fragment starts with AND, so it can only follow an existing WHERE condition, in a
    // SELECT that joins the table it names. An empty filter adds neither text nor parameter.
    const QString customer = filter.customer.isEmpty() ? QString() : QStringLiteral(" AND khxx.khmc = :khmc");
    const QString warehouse = filter.warehouse.isEmpty() ? QString() : QStringLiteral(" AND ckxx.ckmc = :ckmc");
    const QString salesman = filter.salesman.isEmpty() ? QString() : QStringLiteral(" AND ygxx.ygmc = :ygmc");
    // The profit of a document as its lines give it, kept per document (document_profit).
    const auto part = [&](const SalesPart &p) {
        // The inner joins drop a document whose employee, warehouse or customer row is gone. The
        // sign stands directly before the profit expression, which therefore has to be a single
        // operand for the minus to negate all of it. The four-argument arg() replaces the markers
        // in one pass, so inserted text is not searched for markers again.
        return QStringLiteral("SELECT %1.id AS id, %1.xsrq AS rq, ygxx.ygmc AS ygmc, ckxx.ckmc AS ckmc, '%2' AS djsm, "
                              "%1.yfje AS yfje, %1.sfje AS sfje, %3%4 AS ml, "
                              "%1.czy AS czy, khxx.khmc AS khmc, %1.bz AS bz "
                              "FROM %1 INNER JOIN ygxx ON ygxx.id = %1.jbr INNER JOIN ckxx ON ckxx.id = %1.ck "
                              "INNER JOIN khxx ON khxx.id = %1.kh WHERE %1.xsrq BETWEEN :D1 AND :D2")
                   .arg(QLatin1String(p.head), QString::fromUtf8(p.djsm), QLatin1String(p.sign),
                        stock::documentProfitOf(QLatin1String(p.head))) +
               customer + warehouse + salesman;
    };
    // UNION ALL matches columns by position, so these eleven must keep the order of those in
    // part(). The warehouse is an empty text and no warehouse condition is added, since this
    // SELECT does not join ckxx.
    const QString payments =
        QStringLiteral("SELECT khfk.id AS id, khfk.fkrq AS rq, ygxx.ygmc AS ygmc, '' AS ckmc, "
                       "'现金' AS djsm, 0 AS yfje, khfk.fkje AS sfje, 0 AS ml, khfk.czy AS czy, "
                       "khxx.khmc AS khmc, khfk.bz AS bz "
                       "FROM khfk INNER JOIN ygxx ON ygxx.id = khfk.jbr "
                       "INNER JOIN khxx ON khxx.id = khfk.kh WHERE khfk.fkrq BETWEEN :D1 AND :D2") +
        customer + salesman;
    // The footer of a kind of document: its count and amounts from the headers, its profit from
    // the rows kept per document, which hold the header's date and keys (the same documents). The
    // headers by date: by customer, the one who takes every till bill has most documents of
    // every year, each read from the table.
    const auto footerParts = [&](const SalesPart &p) {
        const QString head = QLatin1String(p.head);
        // Two rows per kind, each with zeros where the other has the figures, so that adding them
        // counts nothing twice: (3, 100, 80, 0) and (0, 0, 0, 20) give 3 documents, 100 due, 80
        // paid and a profit of 20. INDEXED BY makes SQLite reject the statement if the named index
        // does not exist, so each head table needs its idx_…_xsrq. Both rows must take the same
        // filters, or count and profit would cover different documents.
        return QStringList{
            QStringLiteral(
                "SELECT count(*) AS n, total(%1.yfje) AS yfje, total(%1.sfje) AS sfje, 0.0 AS ml "
                "FROM %1 INDEXED BY idx_%1_xsrq INNER JOIN ygxx ON ygxx.id = %1.jbr INNER JOIN ckxx ON ckxx.id = %1.ck "
                "INNER JOIN khxx ON khxx.id = %1.kh WHERE %1.xsrq BETWEEN :D1 AND :D2")
                    .arg(head) +
                customer + warehouse + salesman,
            QStringLiteral("SELECT 0 AS n, 0.0 AS yfje, 0.0 AS sfje, %1total(p.profit) AS ml ")
                    .arg(QLatin1String(p.sign)) +
                stock::documentSumsOfPeriod(head) + customer + warehouse + salesman};
    };
    const QString paymentsFooter =
        QStringLiteral("SELECT count(*) AS n, total(yfje) AS yfje, total(sfje) AS sfje, total(ml) AS ml FROM (") +
        payments + QLatin1Char(')');
    // Each row is one document of its own number: UNION ALL lists what UNION would.
    QStringList parts;
    QStringList footers;
    // False when no chosen part contains :ckmc, so that the parameter is not supplied to a text
    // without it.
    bool usesWarehouse = true;
    switch (filter.kind) {
    case SalesmanSalesKind::All:
        parts = {part(Retail), part(Wholesale), part(Return), payments};
        // The + operators bind before <<, so the payments row is appended to the joined list:
        // three kinds with two rows each and one for payments, seven in all.
        footers = footerParts(Retail) + footerParts(Wholesale) + footerParts(Return) << paymentsFooter;
        break;
    case SalesmanSalesKind::Sales:
        parts = {part(Retail), part(Wholesale)};
        footers = footerParts(Retail) + footerParts(Wholesale);
        break;
    case SalesmanSalesKind::Returns:
        parts = {part(Return)};
        footers = footerParts(Return);
        break;
    case SalesmanSalesKind::Payments:
        parts = {payments};
        footers = {paymentsFooter};
        usesWarehouse = false;
        break;
    }
    // The margin is worked out once, outside the union: ml 20 on sfje 80 gives 25. In SQLite a
    // division by 0 yields NULL, which the CASE avoids.
    Statement s{QStringLiteral("SELECT id, rq, ygmc, ckmc, djsm, yfje, sfje, ml, "
                               "ml / (CASE WHEN sfje = 0 THEN 1 ELSE sfje END) * 100 AS mll, czy, khmc, bz FROM (") +
                    parts.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(")"),
                periodParams(filter.from, filter.to)};
    // total() returns a floating-point number, 0.0 when there are no rows, hence the cast that
    // turns the count back into a whole number.
    s.footerSql = QStringLiteral("SELECT CAST(total(n) AS INTEGER) AS n, total(yfje) AS yfje, total(sfje) AS sfje, "
                                 "total(ml) AS ml FROM (") +
                  footers.join(QStringLiteral(" UNION ALL ")) + QLatin1Char(')');
    // One entry per name is enough, however many parts of the union repeat the placeholder.
    if (!filter.customer.isEmpty())
        s.params << qMakePair(QStringLiteral("khmc"), QVariant(filter.customer));
    if (usesWarehouse && !filter.warehouse.isEmpty())
        s.params << qMakePair(QStringLiteral("ckmc"), QVariant(filter.warehouse));
    if (!filter.salesman.isEmpty())
        s.params << qMakePair(QStringLiteral("ygmc"), QVariant(filter.salesman));
    return s;
}

QString salesmanDocumentKindText(const QString &djsm)
{
    if (djsm == QStringLiteral("批发销售"))
        return QStringLiteral("商品批发销售");
    if (djsm == QStringLiteral("零售销售"))
        return QStringLiteral("商品零售销售");
    if (djsm == QStringLiteral("商品退货"))
        return QStringLiteral("商品零售或批发退货");
    if (djsm == QStringLiteral("现金"))
        return QStringLiteral("客户现金支付");
    return {};
}

Statement salesmanDocumentLines(const QString &djsm, const QString &number)
{
    // The table name comes from these literals and not from the argument, which is only compared.
    // The three tables share the column xsid, so one text serves them all; a line whose goods row
    // is gone is left out.
    const char *table = djsm == QStringLiteral("批发销售")   ? "pfxssp"
                        : djsm == QStringLiteral("零售销售") ? "lsxssp"
                        : djsm == QStringLiteral("商品退货") ? "xsthsp"
                                                             : nullptr;
    if (!table)
        return {};
    return {QStringLiteral("SELECT %1.spid AS spid, spxx.spmc AS spmc, spxx.dw AS dw, %1.dj AS dj, %1.sl AS sl, "
                           "%1.zje AS zje, spxx.ggxh AS ggxh, spxx.ys AS ys "
                           "FROM %1 INNER JOIN spxx ON spxx.id = %1.spid WHERE %1.xsid = :id")
                .arg(QLatin1String(table)),
            {{QStringLiteral("id"), number}}};
}

Statement salesmanPerformance(const QString &salesman, const QDate &from, const QDate &to)
{
    // Each figure of another table is a subquery of its own: a join of the tables would count a
    // sale once per return and payment.
    const QString ids = QLatin1String(SalesmanIds);
    const QString returnsDue =
        QStringLiteral("(SELECT total(yfje) FROM xsthd WHERE jbr IN %1 AND xsrq BETWEEN :D1 AND :D2)").arg(ids);
    const QString returnsPaid =
        QStringLiteral("(SELECT total(sfje) FROM xsthd WHERE jbr IN %1 AND xsrq BETWEEN :D1 AND :D2)").arg(ids);
    const QString payments =
        QStringLiteral("(SELECT total(fkje) FROM khfk WHERE jbr IN %1 AND fkrq BETWEEN :D1 AND :D2)").arg(ids);
    // With sales of 1000 due and 800 paid, a return stored as -100 due and -100 paid, and a
    // payment of 50: tkje is 100, hjje 900, yhsje 800 + 50 - 100 = 750 and whsje 200 + 0 - 50 =
    // 150, which is hjje - yhsje. GROUP BY is what gives no row without a retail sale; a bare
    // aggregate would return one. Employees sharing the name are merged into that row.
    Statement s{QStringLiteral("SELECT ygmc, xsje, tkje, xsje - tkje AS hjje, xssf + fk + thsf AS yhsje, "
                               "(xsje - xssf) + (thyf - thsf) - fk AS whsje FROM ("
                               "SELECT ygxx.ygmc AS ygmc, total(lsxsd.yfje) AS xsje, total(lsxsd.sfje) AS xssf, "
                               "-%1 AS tkje, %1 AS thyf, %2 AS thsf, %3 AS fk "
                               "FROM lsxsd INNER JOIN ygxx ON ygxx.id = lsxsd.jbr "
                               "WHERE ygxx.ygmc = :ygmc AND lsxsd.xsrq BETWEEN :D1 AND :D2 GROUP BY ygxx.ygmc)")
                    .arg(returnsDue, returnsPaid, payments),
                periodParams(from, to)};
    s.params << qMakePair(QStringLiteral("ygmc"), QVariant(salesman));
    return s;
}

Statement salesmanCustomerPerformance(const QString &salesman, const QDate &from, const QDate &to)
{
    const QString ids = QLatin1String(SalesmanIds);
    // The inner UNION ALL matters: two sales to one customer with equal amounts are identical
    // rows, and UNION would count them once. A payment row carries its amount as negative whsje,
    // so a customer's two rows add up to the balance: 200 and -50 leave 150. Customers sharing a
    // name are merged, those whose khxx row is gone are left out, and the row order is not fixed.
    Statement s{
        QStringLiteral("SELECT khxx.khmc AS khmc, total(d.yfje) AS xsje, total(d.sfje) AS yhsje, "
                       "total(d.yfje) - total(d.sfje) AS whsje, '销售收入' AS bz FROM ("
                       "SELECT kh, yfje, sfje FROM lsxsd WHERE jbr IN %1 AND xsrq BETWEEN :D1 AND :D2 "
                       "UNION ALL SELECT kh, yfje, sfje FROM xsthd WHERE jbr IN %1 AND xsrq BETWEEN :D1 AND :D2"
                       ") d INNER JOIN khxx ON khxx.id = d.kh GROUP BY khxx.khmc "
                       "UNION ALL "
                       "SELECT khxx.khmc AS khmc, 0 AS xsje, total(khfk.fkje) AS yhsje, 0 - total(khfk.fkje) AS whsje, "
                       "'客户付款' AS bz FROM khfk INNER JOIN khxx ON khxx.id = khfk.kh "
                       "WHERE khfk.jbr IN %1 AND khfk.fkrq BETWEEN :D1 AND :D2 GROUP BY khxx.khmc")
            .arg(ids),
        periodParams(from, to)};
    s.params << qMakePair(QStringLiteral("ygmc"), QVariant(salesman));
    return s;
}

} // namespace statistics
