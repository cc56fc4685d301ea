#include "backoffice/sales/logic/sales_query.h"
#include "platform/db/rowsmodel.h"

#include <cmath>

namespace sales
{

namespace
{

QString dayText(const QDate &day)
{
    return day.toString(QStringLiteral("yyyy-MM-dd"));
}

Params periodParams(const QDate &from, const QDate &to)
{
    return {{QStringLiteral("D1"), dayText(from)}, {QStringLiteral("D2"), dayText(to)}};
}

// What a retail document owes, and its discount; a wholesale one has none.
QString owedOf(const QString &header)
{
    return header == QLatin1String("lsxsd") ? QStringLiteral("lsxsd.yfje - lsxsd.sfje - IFNULL(lsxsd.yhje, 0)")
                                            : QStringLiteral("pfxsd.yfje - pfxsd.sfje");
}
QString discountOf(const QString &header)
{
    return header == QLatin1String("lsxsd") ? QStringLiteral("lsxsd.yhje") : QStringLiteral("0");
}

// The documents of one kind: `header` is lsxsd or pfxsd; `where` the condition on it (and on
// the joined khxx, ckxx, ygxx). A document whose customer, warehouse or handler row is gone
// (a front-counter bill without a handler has jbr 0) is still listed, with an empty name.
QString documentSelect(const QString &header, const QString &where)
{
    const bool retail = header == QLatin1String("lsxsd");
    const QString kind = retail ? QStringLiteral("零售销售") : QStringLiteral("批发销售");
    const QString bid = retail ? QStringLiteral("lsxsd.bid") : QStringLiteral("''");
    return QStringLiteral("SELECT %1.id AS id, %1.xsrq AS xsrq, khxx.khmc AS khmc, ckxx.ckmc AS ckmc, "
                          "%1.yfje AS yfje, %1.sfje AS sfje, %2 AS qk, %3 AS yhje, '%4' AS djlx, %5 AS bid, "
                          "ygxx.ygmc AS ygmc, %1.czy AS czy, %1.bz AS bz "
                          "FROM %1 LEFT JOIN khxx ON %1.kh = khxx.id LEFT JOIN ckxx ON %1.ck = ckxx.id "
                          "LEFT JOIN ygxx ON %1.jbr = ygxx.id WHERE %6")
        .arg(header, owedOf(header), discountOf(header), kind, bid, where);
}

// The amounts of the same documents, for the footer: `where` is a condition on the header alone
// (the names joined above add no row).
QString documentAmounts(const QString &header, const QString &where)
{
    return QStringLiteral("SELECT %1.yfje AS yfje, %1.sfje AS sfje, %2 AS qk, %3 AS yhje FROM %1 WHERE %4")
        .arg(header, owedOf(header), discountOf(header), where);
}

// Both halves, retail first, each with its own condition.
QString documentsSql(const QString &retailWhere, const QString &wholesaleWhere)
{
    return documentSelect(QStringLiteral("lsxsd"), retailWhere) + QStringLiteral(" UNION ALL ") +
           documentSelect(QStringLiteral("pfxsd"), wholesaleWhere);
}

QString periodOf(const QString &header)
{
    return QStringLiteral("%1.xsrq BETWEEN :D1 AND :D2").arg(header);
}

// The profit of a line against the goods' current purchase price.
QString profitOf(const QString &lines)
{
    return QStringLiteral("(%1.dj - spxx.jj) * %1.sl").arg(lines);
}

QString lineSelect(const QString &header, const QString &lines)
{
    const QString bid = header == QLatin1String("lsxsd") ? QStringLiteral("lsxsd.bid") : QStringLiteral("''");
    return QStringLiteral("SELECT %1.xsrq AS xsrq, %2.xsid AS xsid, %2.spid AS spid, spxx.spmc AS spmc, "
                          "%2.dj AS dj, %2.sl AS sl, %2.zje AS zje, %4 AS lr, "
                          "%4 / (CASE WHEN %2.zje = 0 THEN 1.0 ELSE %2.zje END) * 100 "
                          "AS lrl, spxx.dw AS dw, spxx.ggxh AS ggxh, spxx.ys AS ys, ckxx.ckmc AS ckmc, "
                          "ygxx.ygmc AS ygmc, khxx.khmc AS khmc, spxx.sccs AS sccs, %3 AS bid "
                          "FROM %1 INNER JOIN %2 ON %1.id = %2.xsid LEFT JOIN spxx ON %2.spid = spxx.id "
                          "LEFT JOIN ckxx ON %1.ck = ckxx.id LEFT JOIN ygxx ON %1.jbr = ygxx.id "
                          "LEFT JOIN khxx ON %1.kh = khxx.id WHERE %1.xsrq BETWEEN :D1 AND :D2")
        .arg(header, lines, bid, profitOf(lines));
}

// The line counts, quantities and amounts of the same lines per goods item, for the footer, and
// the profits of those of goods that exist: the profit of a goods item's lines at its purchase
// price is the sum of price times quantity less the price times their quantity (the lines of a
// goods item that is gone have none). The retail lines of a year touch most goods: they meet
// them going through the goods one by one; the wholesale lines touch far fewer: each of their
// goods items is looked up, in the index that holds the purchase price (the goods' own rows
// would fill the page cache that the digest's blocks need).
QString lineAmounts(const QString &lines, bool mostGoods)
{
    const QString profits =
        mostGoods ? QStringLiteral("SELECT 0, NULL, NULL, g.djsl - spxx.jj * g.lrsl FROM spxx "
                                   "CROSS JOIN line_totals('%1', :D1, :D2, spxx.id) g")
                  : QStringLiteral("SELECT 0, NULL, NULL, g.djsl - spxx.jj * g.lrsl FROM "
                                   "line_totals('%1', :D1, :D2) g INNER JOIN spxx INDEXED BY idx_spxx_cost "
                                   "ON spxx.id = g.spid");
    return (QStringLiteral("SELECT g.n AS n, g.sl AS sl, g.zje AS zje, NULL AS lr FROM line_totals('%1', :D1, :D2) g "
                           "UNION ALL ") +
            profits)
        .arg(lines);
}

} // namespace

Statement saleInquiry(const QDate &from, const QDate &to)
{
    const QString retail = periodOf(QStringLiteral("lsxsd"));
    const QString wholesale = periodOf(QStringLiteral("pfxsd"));
    return {documentsSql(retail, wholesale), periodParams(from, to),
            documentAmounts(QStringLiteral("lsxsd"), retail) + QStringLiteral(" UNION ALL ") +
                documentAmounts(QStringLiteral("pfxsd"), wholesale)};
}

Statement documentSearch(const QDate &from, const QDate &to, const QString &text)
{
    // The number within the period, or any document of the customer of that name: AND
    // binds before OR.
    const QString where =
        QStringLiteral("(%1.xsrq BETWEEN :D1 AND :D2 AND %1.id = :id) OR %1.kh IN (SELECT id FROM khxx WHERE "
                       "khmc = :khmc)");
    Params params = periodParams(from, to);
    params << qMakePair(QStringLiteral("id"), QVariant(text)) << qMakePair(QStringLiteral("khmc"), QVariant(text));
    return {documentsSql(where.arg(QStringLiteral("lsxsd")), where.arg(QStringLiteral("pfxsd"))), params};
}

Statement filteredDocuments(const DocumentFilter &filter)
{
    QString retail = periodOf(QStringLiteral("lsxsd"));
    QString wholesale = periodOf(QStringLiteral("pfxsd"));
    Params params = periodParams(filter.from, filter.to);
    auto narrow = [&](const QString &value, const QString &name, const QString &retailColumn,
                      const QString &wholesaleColumn) {
        if (value.isEmpty())
            return;
        retail += QStringLiteral(" AND %1 = :%2").arg(retailColumn, name);
        wholesale += QStringLiteral(" AND %1 = :%2").arg(wholesaleColumn, name);
        params << qMakePair(name, QVariant(value));
    };
    narrow(filter.customer, QStringLiteral("khmc"), QStringLiteral("khxx.khmc"), QStringLiteral("khxx.khmc"));
    narrow(filter.warehouse, QStringLiteral("ckmc"), QStringLiteral("ckxx.ckmc"), QStringLiteral("ckxx.ckmc"));
    narrow(filter.operatorName, QStringLiteral("czy"), QStringLiteral("lsxsd.czy"), QStringLiteral("pfxsd.czy"));
    return {documentsSql(retail, wholesale), params};
}

Statement documentLines(const QString &number)
{
    const QString lines = number.contains(QLatin1String("PF")) ? QStringLiteral("pfxssp") : QStringLiteral("lsxssp");
    return {QStringLiteral("SELECT %1.spid AS spid, spxx.spmc AS spmc, spxx.dw AS dw, %1.dj AS dj, %1.sl AS sl, "
                           "%1.zje AS zje, spxx.ggxh AS ggxh, spxx.ys AS ys FROM %1 LEFT JOIN spxx ON %1.spid = "
                           "spxx.id WHERE %1.xsid = :xsid ORDER BY %1.rowid")
                .arg(lines),
            {{QStringLiteral("xsid"), number}}};
}

Statement saleLines(const QDate &from, const QDate &to)
{
    Statement s{lineSelect(QStringLiteral("lsxsd"), QStringLiteral("lsxssp")) + QStringLiteral(" UNION ALL ") +
                    lineSelect(QStringLiteral("pfxsd"), QStringLiteral("pfxssp")),
                periodParams(from, to)};
    s.footerSql = QStringLiteral("SELECT IFNULL(sum(n), 0) AS n, total(sl) AS sl, total(zje) AS zje, total(lr) AS lr "
                                 "FROM (") +
                  lineAmounts(QStringLiteral("lsxssp"), true) + QStringLiteral(" UNION ALL ") +
                  lineAmounts(QStringLiteral("pfxssp"), false) + QLatin1Char(')');
    return s;
}

QString profitRateText(const QString &profitTotal, const QString &amountTotal)
{
    bool profitOk = false;
    bool amountOk = false;
    const double profit = profitTotal.toDouble(&profitOk);
    const double amount = amountTotal.toDouble(&amountOk);
    if (!profitOk || !amountOk || amount == 0)
        return QStringLiteral("0");
    // Halves go to the even digit (nearbyint in the default rounding mode).
    const double rate = std::nearbyint(profit / amount * 100 * 100) / 100;
    return db::RowsModel::formatNumber(rate, QStringLiteral("0.##"));
}

} // namespace sales
