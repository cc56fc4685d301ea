#include "backoffice/statistics/logic/goods_sales_statistics.h"
#include "common/books/document_profit.h"
#include "common/numbers.h"

#include <optional>

namespace statistics
{

namespace
{

QString dayText(const QDate &day)
{
    return day.toString(QStringLiteral("yyyy-MM-dd"));
}

lists::Params periodParams(const QDate &from, const QDate &to)
{
    return {{QStringLiteral("D1"), dayText(from)}, {QStringLiteral("D2"), dayText(to)}};
}

// profit / amount × 100, an amount of 0 counting 1; both are expressions (aggregates repeated,
// since an alias in the same select list would not be seen).
QString marginOf(const QString &profit, const QString &amount)
{
    return QStringLiteral("(%1) / (CASE WHEN (%2) = 0 THEN 1.0 ELSE (%2) END) * 100").arg(profit, amount);
}

// The detail's conditions on the names of the customer, warehouse and handler (khxx, ckxx, ygxx).
QString nameConditions(const DetailFilter &filter)
{
    QString sql;
    if (!filter.customer.isEmpty())
        sql += QStringLiteral(" AND khxx.khmc = :khmc");
    if (!filter.warehouse.isEmpty())
        sql += QStringLiteral(" AND ckxx.ckmc = :ckmc");
    if (!filter.handler.isEmpty())
        sql += QStringLiteral(" AND ygxx.ygmc = :ygmc");
    return sql;
}

// One part of the detail: the lines of one kind of document with their goods, supplier (outer
// join: goods without one are listed), handler, warehouse and customer. A return's quantity,
// amount and profit are negative.
QString detailPart(const QString &header, const QString &lines, bool negative, const DetailFilter &filter)
{
    const QString sign = negative ? QStringLiteral("-") : QString();
    const QString sl = sign + QStringLiteral("l.sl");
    const QString zje = sign + QStringLiteral("l.zje");
    const QString lr = QStringLiteral("%1(l.zje - l.sl * spxx.jj)").arg(sign);
    const QString sql =
        QStringLiteral("SELECT h.id AS dh, h.xsrq AS rq, l.spid AS spid, spxx.spmc AS spmc, ghsxx.ghsmc AS ghsmc, "
                       "spxx.dw AS dw, l.dj AS dj, %3 AS sl, %4 AS zje, %5 AS lr, %6 AS lrl, ygxx.ygmc AS ygmc, "
                       "ckxx.ckmc AS ckmc, khxx.khmc AS khmc, spxx.ggxh AS ggxh, spxx.ys AS ys, spxx.sccs AS sccs "
                       "FROM %1 h INNER JOIN %2 l ON h.id = l.xsid INNER JOIN spxx ON l.spid = spxx.id "
                       "INNER JOIN ygxx ON h.jbr = ygxx.id INNER JOIN ckxx ON h.ck = ckxx.id "
                       "INNER JOIN khxx ON h.kh = khxx.id LEFT JOIN ghsxx ON spxx.zhghs = ghsxx.id "
                       "WHERE h.xsrq BETWEEN :D1 AND :D2")
            .arg(header, lines, sl, zje, lr, marginOf(lr, zje));
    return sql + nameConditions(filter);
}

// The footer of one part of the detail: its line count and sums from the sums kept per document
// (common/books/document_profit.h) over the same lines, documents and conditions.
QString detailFooterPart(const QString &header, bool negative, const DetailFilter &filter)
{
    const QString sign = negative ? QStringLiteral("-") : QString();
    const QString sql = QStringLiteral("SELECT total(p.lines) AS n, %1total(p.sl) AS sl, %1total(p.zje) AS zje, "
                                       "%1total(p.lr) AS lr ")
                            .arg(sign) +
                        stock::documentSumsOfPeriod(header);
    return sql + nameConditions(filter);
}

// The sale and return rows of tempxsph (neither purchase receipts nor purchase returns), and the
// purchase rows (neither sales nor customer returns; idx_tempxsph_purchases holds these alone).
const QString SaleRows = QStringLiteral("t.bz NOT IN ('cj', 'ct')");
const QString PurchaseRows = QStringLiteral("t.bz NOT IN ('xs', 'xt')");

// The line columns of the supplier and customer lists, with the goods' columns from `goods`
// ("spxx" or "t").
QString lineColumns(const QString &goods)
{
    return QStringLiteral("t.djh AS djh, t.kdrq AS kdrq, t.spid AS spid, t.spmc AS spmc, t.dj AS dj, t.sl AS sl, "
                          "t.zje AS zje, t.lr AS lr, %2 AS lrl, %1.dw AS dw, %1.ggxh AS ggxh, %1.ys AS ys, "
                          "t.ck AS ck, t.jbr AS jbr, t.ywf AS ywf")
        .arg(goods, marginOf(QStringLiteral("t.lr"), QStringLiteral("t.zje")));
}

// "FROM … WHERE …" over the sums of the sale and return lines of the period: per day, kind,
// handler, warehouse and customer (statistics_summary), or per day, kind, customer and goods
// category joined with the categories (customer_category_summary, `perCategory`); of the
// category named `category` (lb.name, every category of that name) when not empty, of
// `customer` when given. The parameters go to `params`.
QString customerSums(const QDate &from, const QDate &to, const QString &category,
                     const std::optional<QString> &customer, bool perCategory, lists::Params &params)
{
    params = periodParams(from, to);
    QString sql = perCategory ? QStringLiteral("FROM customer_category_summary s INNER JOIN lb ON lb.id = s.category ")
                              : QStringLiteral("FROM statistics_summary s ");
    sql += QStringLiteral("WHERE s.day BETWEEN :D1 AND :D2 AND s.kind NOT IN ('cj', 'ct')");
    if (!category.isEmpty()) {
        sql += QStringLiteral(" AND lb.name = :lbid");
        params << qMakePair(QStringLiteral("lbid"), QVariant(category));
    }
    if (customer) {
        sql += QStringLiteral(" AND s.partner = :ywf");
        params << qMakePair(QStringLiteral("ywf"), QVariant(*customer));
    }
    return sql;
}

} // namespace

Statement salesDetail(const DetailFilter &filter)
{
    QStringList parts;
    QStringList footers;
    if (filter.kinds != DocumentKinds::Returns) {
        parts << detailPart(QStringLiteral("lsxsd"), QStringLiteral("lsxssp"), false, filter)
              << detailPart(QStringLiteral("pfxsd"), QStringLiteral("pfxssp"), false, filter);
        footers << detailFooterPart(QStringLiteral("lsxsd"), false, filter)
                << detailFooterPart(QStringLiteral("pfxsd"), false, filter);
    }
    if (filter.kinds != DocumentKinds::Sales) {
        parts << detailPart(QStringLiteral("xsthd"), QStringLiteral("xsthsp"), true, filter);
        footers << detailFooterPart(QStringLiteral("xsthd"), true, filter);
    }
    lists::Params params = periodParams(filter.from, filter.to);
    if (!filter.customer.isEmpty())
        params << qMakePair(QStringLiteral("khmc"), QVariant(filter.customer));
    if (!filter.warehouse.isEmpty())
        params << qMakePair(QStringLiteral("ckmc"), QVariant(filter.warehouse));
    if (!filter.handler.isEmpty())
        params << qMakePair(QStringLiteral("ygmc"), QVariant(filter.handler));
    // Identical lines of one document each count: the parts are joined without removing any.
    return {parts.join(QStringLiteral(" UNION ALL ")),
            params,
            {},
            QStringLiteral("SELECT CAST(total(n) AS INTEGER) AS n, total(sl) AS sl, total(zje) AS zje, "
                           "total(lr) AS lr FROM (") +
                footers.join(QStringLiteral(" UNION ALL ")) + QLatin1Char(')')};
}

QString detailMargin(double profit, double amount)
{
    if (shop::roundHalfAway(profit, 2) == 0 || shop::roundHalfAway(amount, 2) == 0)
        return QStringLiteral("0");
    return shop::moneyText(shop::roundHalfAway(shop::roundHalfAway(profit / amount, 4) * 100, 2));
}

Statement salesSummary(const QDate &from, const QDate &to)
{
    // The period's sale lines summed per goods item and name by the digest; the goods' purchase
    // price, maker and supplier from the index that holds them.
    const QString lr = QStringLiteral("g.zje - spxx.jj * g.sl");
    const QString from_ = QStringLiteral("FROM line_totals('tempxsph', :D1, :D2) g "
                                         "INNER JOIN spxx INDEXED BY idx_spxx_cost ON spxx.id = g.spid ");
    return {QStringLiteral("SELECT g.spid AS spid, g.spmc AS spmc, ghsxx.ghsmc AS ghsmc, g.sl AS sl, g.zje AS zje, "
                           "%1 AS lr, %2 AS lrl, spxx.sccs AS sccs ")
                    .arg(lr, marginOf(lr, QStringLiteral("g.zje"))) +
                from_ + QStringLiteral("LEFT JOIN ghsxx ON spxx.zhghs = ghsxx.id"),
            periodParams(from, to), QStringLiteral("SELECT g.zje AS zje, %1 AS lr ").arg(lr) + from_};
}

Statement salesByCategory(const QDate &from, const QDate &to)
{
    // The period's sales summed per goods item by the digest, met category by category in the
    // order of their names and goods item by goods item (the category's goods index, which holds
    // the purchase price): the rows come grouped, without a sort of every goods item.
    const QString lr = QStringLiteral("total(g.zje - spxx.jj * g.sl)");
    return {QStringLiteral("SELECT lb.name AS name, total(g.sl) AS sl, total(g.zje) AS zje, %1 AS lr, %2 AS lrl "
                           "FROM lb INNER JOIN spxx INDEXED BY idx_spxx_category ON spxx.lbid = lb.id "
                           "CROSS JOIN line_totals('tempxsph', :D1, :D2, spxx.id) g GROUP BY lb.name")
                .arg(lr, marginOf(lr, QStringLiteral("total(g.zje)"))),
            periodParams(from, to)};
}

Statement salesBySupplier(const QDate &from, const QDate &to, const QString &category, const QString &supplier)
{
    // The sales and the purchases per supplier in one statement (no scratch rows another back
    // office could mix into), grouped again per supplier.
    lists::Params params = periodParams(from, to);
    QString categoryJoin;
    QString where;
    if (!category.isEmpty()) {
        categoryJoin = QStringLiteral("INNER JOIN lb ON spxx.lbid = lb.id ");
        where += QStringLiteral(" AND lb.name = :lbid");
        params << qMakePair(QStringLiteral("lbid"), QVariant(category));
    }
    if (!supplier.isEmpty()) {
        where += QStringLiteral(" AND ghsxx.ghsmc = :ghsmc");
        params << qMakePair(QStringLiteral("ghsmc"), QVariant(supplier));
    }
    // The sales and customer returns (every line but the purchases) summed per goods item by the
    // digest, met supplier by supplier in the order of their names and goods item by goods item
    // (the suppliers' goods index): the rows come grouped, without a sort of every goods item.
    const QString sales =
        QStringLiteral(
            "SELECT ghsxx.ghsmc AS ghs, NULL AS jhsl, NULL AS jhje, sum(g.sl) AS xssl, sum(g.zje) AS xsje, "
            "sum(g.lr) AS lr FROM ghsxx INNER JOIN spxx INDEXED BY idx_spxx_zhghs ON spxx.zhghs = ghsxx.id ") +
        categoryJoin + QStringLiteral("CROSS JOIN line_totals('tempxsph', :D1, :D2, spxx.id) g WHERE g.withxt = 1") +
        where + QStringLiteral(" GROUP BY ghsxx.ghsmc");
    // The purchases and purchase returns of the period, a few of the lines, through the index
    // that holds them alone.
    const QString purchases =
        QStringLiteral("SELECT ghsxx.ghsmc AS ghs, sum(t.sl) AS jhsl, sum(t.zje) AS jhje, NULL AS xssl, NULL AS xsje, "
                       "NULL AS lr FROM tempxsph t INDEXED BY idx_tempxsph_purchases "
                       "INNER JOIN spxx INDEXED BY idx_spxx_cost ON t.spid = spxx.id "
                       "INNER JOIN ghsxx ON spxx.zhghs = ghsxx.id ") +
        categoryJoin + QStringLiteral("WHERE t.kdrq BETWEEN :D1 AND :D2 AND ") + PurchaseRows + where +
        QStringLiteral(" GROUP BY ghsxx.ghsmc");
    const QString jhsl = QStringLiteral("sum(u.jhsl)");
    const QString xsje = QStringLiteral("sum(u.xsje)");
    return {QStringLiteral("SELECT u.ghs AS ghs, %1 AS jhsl, sum(u.jhje) AS jhje, sum(u.xssl) AS xssl, %2 AS xsje, "
                           "%3 AS wcl, sum(u.lr) AS lr, %4 AS lrl FROM (")
                    .arg(jhsl, xsje, marginOf(QStringLiteral("sum(u.xssl)"), jhsl),
                         marginOf(QStringLiteral("sum(u.lr)"), xsje)) +
                sales + QStringLiteral(" UNION ALL ") + purchases + QStringLiteral(") u GROUP BY u.ghs"),
            params};
}

Statement supplierLines(const QString &supplier)
{
    // The supplier's goods item by goods item (the suppliers' goods index), each with its lines
    // in the order they were written: the first rows come at once, however few lines the
    // supplier's goods have among the others.
    const QString goods =
        QStringLiteral("FROM ghsxx INNER JOIN spxx INDEXED BY idx_spxx_zhghs ON spxx.zhghs = ghsxx.id ");
    const QString lines = QStringLiteral("CROSS JOIN tempxsph t INDEXED BY idx_tempxsph_spid ON t.spid = spxx.id "
                                         "WHERE ghsxx.ghsmc = :ghsmc AND ") +
                          SaleRows;
    Statement s{QStringLiteral("SELECT ") + lineColumns(QStringLiteral("spxx")) + QLatin1Char(' ') + goods + lines,
                {{QStringLiteral("ghsmc"), supplier}}};
    // The footer sums the lines of every date per goods item from the digest: the period from the
    // first date to the last holds every line that has a date; the lines without one are read
    // as they are.
    s.footerSql =
        QStringLiteral("SELECT IFNULL(sum(n), 0) AS n, total(sl) AS sl, total(zje) AS zje, total(lr) AS lr FROM ("
                       "SELECT g.n AS n, g.sl AS sl, g.zje AS zje, g.lr AS lr ") +
        goods +
        QStringLiteral("CROSS JOIN line_totals('tempxsph', (SELECT min(kdrq) FROM tempxsph), "
                       "(SELECT max(kdrq) FROM tempxsph), spxx.id) g WHERE ghsxx.ghsmc = :ghsmc AND g.withxt = 1 "
                       "UNION ALL SELECT 1, t.sl, t.zje, t.lr FROM tempxsph t INDEXED BY idx_tempxsph_kdrq "
                       "INNER JOIN spxx INDEXED BY idx_spxx_cost ON t.spid = spxx.id "
                       "INNER JOIN ghsxx ON spxx.zhghs = ghsxx.id WHERE t.kdrq IS NULL AND ghsxx.ghsmc = :ghsmc AND ") +
        SaleRows + QLatin1Char(')');
    return s;
}

Statement salesByCustomer(const QDate &from, const QDate &to, const QString &category, const QString &customer)
{
    lists::Params params;
    const QString rows = customerSums(from, to, category, customer.isEmpty() ? std::nullopt : std::optional(customer),
                                      !category.isEmpty(), params);
    return {QStringLiteral("SELECT s.partner AS ywf, total(s.quantity) AS sl, total(s.amount) AS zje, "
                           "total(s.profit) AS lr, %1 AS lrl ")
                    .arg(marginOf(QStringLiteral("total(s.profit)"), QStringLiteral("total(s.amount)"))) +
                rows + QStringLiteral(" GROUP BY s.partner"),
            params};
}

Statement customerLines(const QDate &from, const QDate &to, const QString &customer, const QString &category)
{
    lists::Params params = periodParams(from, to);
    params << qMakePair(QStringLiteral("ywf"), QVariant(customer));
    // The lines without a customer are those of the empty name, and a line dated with a time on
    // the last day is of that day, as the customer page sums them.
    QString sql = QStringLiteral("SELECT ") + lineColumns(QStringLiteral("t")) +
                  QStringLiteral(" FROM tempxsph t INNER JOIN spxx ON t.spid = spxx.id INNER JOIN lb ON spxx.lbid = "
                                 "lb.id WHERE t.kdrq >= :D1 AND t.kdrq < date(:D2, '+1 day') AND (t.ywf = :ywf OR "
                                 "(t.ywf IS NULL AND :ywf = '')) AND ") +
                  SaleRows;
    if (!category.isEmpty()) {
        sql += QStringLiteral(" AND lb.name = :lbid");
        params << qMakePair(QStringLiteral("lbid"), QVariant(category));
    }
    // The footer from the sums per customer and category: the list joins the lines' goods and
    // their category, so lines of goods without one are not in it, nor in those sums.
    lists::Params sumParams;
    const QString footer =
        QStringLiteral("SELECT ifnull(sum(s.lines), 0) AS n, total(s.quantity) AS sl, total(s.amount) AS zje, "
                       "total(s.profit) AS lr ") +
        customerSums(from, to, category, customer, true, sumParams);
    return {sql, params, QString(), footer};
}

} // namespace statistics
