/*
 * Builds SQL texts together with the named values they need and returns both as a Statement; the
 * statements are not run here. Helpers supply the shared pieces, such as the period, the select
 * for each document kind and the stock columns, and the public functions join them and add
 * conditions and an order. Outside values travel as parameters, while the texts put in through
 * arg() are fragments from this code. A condition and its parameter must be added together. The
 * functions that search goods by text take a connection, because that search needs one to form its
 * condition.
 */
#include "backoffice/purchasing/logic/purchase_queries.h"

#include "common/goods_text_search.h"
#include "common/search_text.h"

namespace purchasing
{

namespace
{

// The zero-padded form makes text order equal date order, which BETWEEN relies on: "2024-09-30"
// sorts before "2024-10-01".
QString dayText(const QDate &day)
{
    return day.toString(QStringLiteral("yyyy-MM-dd"));
}

// The names must be the placeholders of the statement's text: supplies() uses D3 and D4,
// goodsSales() D5 and D6.
lists::Params period(const QDate &from, const QDate &to, const char *d1 = "D1", const char *d2 = "D2")
{
    return {{QLatin1String(d1), dayText(from)}, {QLatin1String(d2), dayText(to)}};
}

// UNION ALL matches columns by position, so the twelve columns here, in returnPart() and in
// paymentPart() must keep the same order. `where` follows the date condition, so it must be empty
// or start with " AND". `type` becomes a quoted SQL literal and must be a fixed label without a
// quote mark.
QString receiptPart(const QString &type, const QString &where)
{
    return QStringLiteral("SELECT ghsxx.ghsmc AS ghsmc, jhd.jhrq AS rq, jhd.id AS id, '%1' AS type, jhd.yfje AS yfje, "
                          "jhd.sfje AS sfje, %2 AS qk, jhd.yhje AS yhje, ygxx.ygmc AS ygmc, jhd.czy AS czy, "
                          "jhd.bz AS bz, jhd.ck AS ck FROM jhd INNER JOIN ghsxx ON ghsxx.id = jhd.ghs "
                          "INNER JOIN ygxx ON jhd.jbr = ygxx.id WHERE jhd.jhrq BETWEEN :D1 AND :D2%3")
        .arg(type, QString::fromUtf8(ReceiptDebt), where);
}

QString returnPart(const QString &where)
{
    return QStringLiteral("SELECT ghsxx.ghsmc AS ghsmc, thd.thrq AS rq, thd.id AS id, '退货还款' AS type, "
                          "thd.yfje AS yfje, thd.sfje AS sfje, thd.yfje - thd.sfje AS qk, 0 AS yhje, "
                          "ygxx.ygmc AS ygmc, thd.czy AS czy, thd.bz AS bz, thd.ck AS ck FROM thd "
                          "INNER JOIN ghsxx ON ghsxx.id = thd.ghs INNER JOIN ygxx ON thd.jbr = ygxx.id "
                          "WHERE thd.thrq BETWEEN :D1 AND :D2%1")
        .arg(where);
}

// The amount paid goes into sfje, and payable, debt and discount are 0. The type is the payment's
// own fkfs, not a fixed label; the empty ck only holds the column's place in the union.
QString paymentPart(const QString &where)
{
    return QStringLiteral("SELECT ghsxx.ghsmc AS ghsmc, ghsfk.fkrq AS rq, ghsfk.id AS id, ghsfk.fkfs AS type, "
                          "0 AS yfje, ghsfk.fkje AS sfje, 0 AS qk, 0 AS yhje, ygxx.ygmc AS ygmc, ghsfk.czy AS czy, "
                          "ghsfk.bz AS bz, '' AS ck FROM ghsfk INNER JOIN ghsxx ON ghsxx.id = ghsfk.ghs "
                          "INNER JOIN ygxx ON ghsfk.jbr = ygxx.id WHERE ghsfk.fkrq BETWEEN :D1 AND :D2%1")
        .arg(where);
}

// The columns of a receipt in the purchase document query and the condition search.
QString receiptQuerySelect()
{
    // The inner joins drop a receipt whose supplier, warehouse or handler row is missing. The text
    // ends inside its WHERE clause, so callers can add conditions with AND.
    return QStringLiteral("SELECT jhd.id AS id, jhd.jhrq AS jhrq, ghsxx.ghsmc AS ghsmc, ckxx.id AS cid, "
                          "ckxx.ckmc AS ckmc, jhd.yfje AS yfje, jhd.sfje AS sfje, jhd.yhje AS yhje, %1 AS qkje, "
                          "'采购进货' AS djlx, jhd.bid AS bid, ygxx.ygmc AS ygmc, jhd.czy AS czy, jhd.bz AS bz "
                          "FROM jhd INNER JOIN ghsxx ON jhd.ghs = ghsxx.id INNER JOIN ckxx ON jhd.ck = ckxx.id "
                          "INNER JOIN ygxx ON jhd.jbr = ygxx.id WHERE jhd.jhrq BETWEEN :D1 AND :D2")
        .arg(QString::fromUtf8(ReceiptDebt));
}

// The conditions of the condition search that are set, for documents of `header`.
QString conditionsOf(const DocumentConditions &c, const QString &header, lists::Params *params)
{
    // Supplier and warehouse are compared by name, so the statement must join ghsxx and ckxx. Only
    // the operator is read from the document table: `header` "thd" gives " AND thd.czy = :czy".
    QString where;
    if (!c.supplier.isEmpty()) {
        where += QStringLiteral(" AND ghsxx.ghsmc = :ghs");
        params->append({QStringLiteral("ghs"), c.supplier});
    }
    if (!c.warehouse.isEmpty()) {
        where += QStringLiteral(" AND ckxx.ckmc = :ckmc");
        params->append({QStringLiteral("ckmc"), c.warehouse});
    }
    if (!c.operatorName.isEmpty()) {
        where += QStringLiteral(" AND %1.czy = :czy").arg(header);
        params->append({QStringLiteral("czy"), c.operatorName});
    }
    return where;
}

// Has no WHERE, so a caller can still add a join before its conditions. ckxx gives no column but
// is needed to filter by warehouse name. kczz is the row's stock value: 12 pieces at cbj 3.5 give
// 42.
const char *StockColumns = "SELECT spxx.id AS id, spxx.spmc AS spmc, kc.sl AS sl, kc.xssl AS xssl, spxx.scjj AS scjj, "
                           "kc.cbj AS cbj, spxx.sj AS sj, kc.sl * kc.cbj AS kczz, spxx.dw AS dw, spxx.ggxh AS ggxh, "
                           "spxx.ys AS ys, spxx.sccs AS sccs, spxx.bz AS bz, kc.ck AS ck, spxx.lbid AS lbid "
                           "FROM kc INNER JOIN spxx ON kc.spid = spxx.id INNER JOIN ckxx ON kc.ck = ckxx.id";

// The four text columns a goods search looks in, found as the index of the goods texts says.
QString goodsTextCondition(db::Connection &c, lists::Params *params, const QString &text)
{
    // The condition and match.params belong together: the values are appended here, and the caller
    // must put the returned condition into the same statement.
    const shop::GoodsTextMatch match = shop::searchGoodsText(
        c, QStringLiteral("spxx"),
        {QStringLiteral("spmc"), QStringLiteral("id"), QStringLiteral("jm"), QStringLiteral("tm")}, text);
    *params += match.params;
    return match.condition;
}

// The result names are those of planSalesSearch(), but here sl is the stock row's xssl and kc its
// own quantity. The LEFT JOIN keeps goods without a category.
const char *PlanResultColumns = "SELECT spxx.id AS id, spxx.spmc AS spmc, lb.name AS name, spxx.dw AS dw, "
                                "spxx.ggxh AS ggxh, spxx.ys AS ys, kc.xssl AS sl, kc.sl AS kc "
                                "FROM kc INNER JOIN spxx ON kc.spid = spxx.id LEFT JOIN lb ON spxx.lbid = lb.id";

} // namespace

Statement supplierDocuments(DocumentFilter filter, const QDate &from, const QDate &to, std::optional<qint64> supplier)
{
    lists::Params params = period(from, to);
    // Each part of the union filters its own document table, but they share the placeholder :ghs,
    // so its value is appended just once.
    auto bySupplier = [&](const char *table) {
        return supplier ? QStringLiteral(" AND %1.ghs = :ghs").arg(QLatin1String(table)) : QString();
    };
    if (supplier)
        params.append({QStringLiteral("ghs"), *supplier});
    QString sql;
    // There is no default, so a new filter without a case would leave a statement of nothing but
    // ORDER BY.
    switch (filter) {
    case DocumentFilter::All:
        sql = receiptPart(QStringLiteral("采购付款"), bySupplier("jhd")) + QStringLiteral(" UNION ALL ") +
              returnPart(bySupplier("thd")) + QStringLiteral(" UNION ALL ") + paymentPart(bySupplier("ghsfk"));
        break;
    case DocumentFilter::Receipts:
        sql = receiptPart(QStringLiteral("采购付款"), bySupplier("jhd"));
        break;
    case DocumentFilter::Returns:
        sql = returnPart(bySupplier("thd"));
        break;
    case DocumentFilter::Payments:
        sql = paymentPart(bySupplier("ghsfk"));
        break;
    case DocumentFilter::Debts:
        // Rounding keeps floating-point remainders out of the debts: payable 100, paid 60 and
        // discount 10 leave 30 and are listed, while a remainder of 0.004 rounds to 0 and is not.
        // Overpaid receipts drop out too.
        sql = receiptPart(QStringLiteral("采购支付"), bySupplier("jhd") + QStringLiteral(" AND round(") +
                                                          QString::fromUtf8(ReceiptDebt) + QStringLiteral(", 2) > 0"));
        break;
    case DocumentFilter::Discounts:
        sql = receiptPart(QStringLiteral("进货付款"), bySupplier("jhd") + QStringLiteral(" AND jhd.yhje > 0"));
        break;
    }
    // This sorts the whole union, and there it can use only result columns, which is why each part
    // names its date rq.
    return {sql + QStringLiteral(" ORDER BY rq, id"), params};
}

Statement documentLines(const QString &number)
{
    QString lines, key;
    if (number.contains(QLatin1String("CJ"))) {
        lines = QStringLiteral("jhsp");
        key = QStringLiteral("jhid");
    } else if (number.contains(QLatin1String("CT"))) {
        lines = QStringLiteral("thsp");
        key = QStringLiteral("thid");
    } else {
        // WHERE 0 yields no rows but keeps the column names of the other branch, so callers get
        // one shape either way.
        return {QStringLiteral("SELECT '' AS spid, '' AS spmc, '' AS dw, 0 AS dj, 0 AS sl, 0 AS zje, '' AS ggxh, "
                               "'' AS ys WHERE 0"),
                {}};
    }
    return {QStringLiteral("SELECT l.spid AS spid, spxx.spmc AS spmc, spxx.dw AS dw, l.dj AS dj, l.sl AS sl, "
                           "l.zje AS zje, spxx.ggxh AS ggxh, spxx.ys AS ys FROM %1 l INNER JOIN spxx "
                           "ON l.spid = spxx.id WHERE l.%2 = :id ORDER BY l.id")
                .arg(lines, key),
            {{QStringLiteral("id"), number}}};
}

Statement supplies(const QDate &from, const QDate &to, const QString &supplierName,
                   const std::optional<QString> &goodsName)
{
    lists::Params params = period(from, to, "D3", "D4");
    QString sql = QStringLiteral(
        "SELECT ghsxx.ghsmc AS ghsmc, spxx.spmc AS spmc, jhsp.sl AS ghl, jhd.jhrq AS jhrq, spxx.id AS id, "
        "spxx.dw AS dw, spxx.kc AS kc, spxx.ggxh AS ggxh, spxx.ys AS ys, spxx.sccs AS sccs, '' AS bz "
        "FROM jhd INNER JOIN jhsp ON jhd.id = jhsp.jhid INNER JOIN ghsxx ON jhd.ghs = ghsxx.id "
        "INNER JOIN spxx ON jhsp.spid = spxx.id WHERE jhd.jhrq BETWEEN :D3 AND :D4");
    if (!supplierName.isEmpty()) {
        sql += QStringLiteral(" AND ghsxx.ghsmc = :Gname");
        params.append({QStringLiteral("Gname"), supplierName});
    }
    // Presence decides here, not content: a given but empty goodsName still adds its condition,
    // unlike an empty supplierName.
    if (goodsName) {
        sql += QStringLiteral(" AND ") + shop::likeCondition(QStringLiteral("spxx.spmc"), QStringLiteral("spmc"));
        params.append({QStringLiteral("spmc"), shop::likePattern(*goodsName)});
    }
    return {sql + QStringLiteral(" ORDER BY jhd.jhrq, jhsp.id"), params};
}

// lr is the amount less quantity times jj, and mln is lr as a percentage of the amount: 2 pieces
// sold for 50 with jj 20 give 10 and 20. jj comes from the goods row, so changing it there also
// changes the figures of past sales. The condition zje > 0 keeps the divisor above zero.
Statement goodsSales(const QDate &from, const QDate &to, const QString &supplierName,
                     const std::optional<QString> &goodsName)
{
    lists::Params params = period(from, to, "D5", "D6");
    QString sql = QStringLiteral(
        "SELECT lsxsd.xsrq AS xsrq, lsxssp.sl AS sl, lsxssp.zje AS zje, spxx.spmc AS spmc, spxx.kc AS kc, "
        "lsxssp.zje - lsxssp.sl * spxx.jj AS lr, spxx.jj AS jj, ghsxx.ghsmc AS ghsmc, "
        "(lsxssp.zje - lsxssp.sl * spxx.jj) / lsxssp.zje * 100 AS mln, spxx.id AS id, spxx.ggxh AS ggxh, "
        "spxx.ys AS ys, spxx.dw AS dw, spxx.sccs AS sccs, '' AS bz FROM lsxssp INNER JOIN spxx "
        "ON lsxssp.spid = spxx.id INNER JOIN lsxsd ON lsxssp.xsid = lsxsd.id INNER JOIN ghsxx "
        "ON spxx.zhghs = ghsxx.id WHERE lsxsd.xsrq BETWEEN :D5 AND :D6");
    if (!supplierName.isEmpty()) {
        sql += QStringLiteral(" AND ghsxx.ghsmc = :ghs");
        params.append({QStringLiteral("ghs"), supplierName});
    }
    if (goodsName) {
        sql += QStringLiteral(" AND ") + shop::likeCondition(QStringLiteral("spxx.spmc"), QStringLiteral("spmc"));
        params.append({QStringLiteral("spmc"), shop::likePattern(*goodsName)});
    }
    return {sql + QStringLiteral(" AND lsxssp.zje > 0 ORDER BY lsxsd.xsrq"), params};
}

// Each subquery is grouped to one row per supplier before joining, since joining raw lines would
// multiply the sums. IFNULL turns a missing side into 0, and suppliers with none of the three are
// dropped. Sales of 500 and returns of 80 give spxs 500, spth -80 and hj 420.
Statement accountSummary(const QDate &from, const QDate &to, const QString &supplierName)
{
    lists::Params params = period(from, to);
    // CROSS JOIN makes SQLite keep spxx as the outer loop, which feeds spxx.id to line_totals().
    // INDEXED BY makes the statement fail if idx_spxx_cost is missing. The returns end before the
    // day after :D2, so one stamped "2024-03-31 15:20" still counts for 2024-03-31.
    QString sql =
        QStringLiteral(
            "SELECT ghsxx.ghsmc AS ghsmc, IFNULL(s.spxs, 0) AS spxs, IFNULL(t.th, 0) AS spth, "
            "IFNULL(s.spxs, 0) + IFNULL(t.th, 0) AS hj, IFNULL(j.yf, 0) AS yfje, IFNULL(j.yf, 0) AS yfje2, "
            "IFNULL(j.sf, 0) AS sfje, IFNULL(j.wf, 0) AS wfje FROM ghsxx "
            "LEFT JOIN (SELECT jhd.ghs AS ghs, total(jhd.yfje) AS yf, total(jhd.sfje) AS sf, total(%1) AS wf "
            "FROM jhd WHERE jhd.jhrq BETWEEN :D1 AND :D2 GROUP BY jhd.ghs) j ON j.ghs = ghsxx.id "
            // The sale lines of the period are summed per goods item first (line_totals(), see
            // common/sales_digest/sales_digest.h) and those sums meet their goods' suppliers, going
            // through the goods one by one (a year's sales touch most goods); the returns are few,
            // read from their documents by date, each goods item looked up in the index that holds
            // its supplier.
            "LEFT JOIN (SELECT spxx.zhghs AS ghs, total(g.zje) AS spxs FROM spxx "
            "CROSS JOIN line_totals('lsxssp', :D1, :D2, spxx.id) g GROUP BY spxx.zhghs) s ON s.ghs = ghsxx.id "
            "LEFT JOIN (SELECT spxx.zhghs AS ghs, -total(l.zje) AS th FROM xsthd "
            "INNER JOIN xsthsp l ON l.xsid = xsthd.id INNER JOIN spxx INDEXED BY idx_spxx_cost ON spxx.id = l.spid "
            "WHERE xsthd.xsrq >= :D1 AND xsthd.xsrq < date(:D2, '+1 day') GROUP BY spxx.zhghs) t ON t.ghs = ghsxx.id "
            "WHERE (j.ghs IS NOT NULL OR s.ghs IS NOT NULL OR t.ghs IS NOT NULL)")
            .arg(QString::fromUtf8(ReceiptDebt));
    // The OR conditions above are in parentheses, so this AND limits them all.
    if (!supplierName.isEmpty()) {
        sql += QStringLiteral(" AND ghsxx.ghsmc = :ghs");
        params.append({QStringLiteral("ghs"), supplierName});
    }
    return {sql + QStringLiteral(" ORDER BY ghsxx.id"), params};
}

Statement purchaseReceipts(const QDate &from, const QDate &to, const QString &supplierName)
{
    // Warehouse and operator stay empty and add no condition.
    DocumentConditions c;
    c.from = from;
    c.to = to;
    c.supplier = supplierName;
    return filteredReceipts(c);
}

Statement receiptLines(const QString &number)
{
    return {QStringLiteral("SELECT spxx.id AS id, spxx.spmc AS spmc, spxx.dw AS dw, jhsp.dj AS dj, jhsp.sl AS sl, "
                           "jhsp.zje AS zje, spxx.ggxh AS ggxh, spxx.ys AS ys, jhsp.jhid AS jhid FROM jhsp "
                           "INNER JOIN spxx ON jhsp.spid = spxx.id WHERE jhsp.jhid = :jhid ORDER BY jhsp.id"),
            {{QStringLiteral("jhid"), number}}};
}

Statement filteredReceipts(const DocumentConditions &conditions)
{
    lists::Params params = period(conditions.from, conditions.to);
    const QString where = conditionsOf(conditions, QStringLiteral("jhd"), &params);
    return {receiptQuerySelect() + where + QStringLiteral(" ORDER BY jhd.jhrq, jhd.id"), params};
}

// A return shows a debt or a discount, not both: yfje -100 with sfje -80 gives qkje -20 and yhje
// 0, and with sfje -110 gives qkje 0 and yhje 10. The debt stays negative, the discount is made
// positive.
Statement filteredReturns(const DocumentConditions &conditions)
{
    lists::Params params = period(conditions.from, conditions.to);
    const QString where = conditionsOf(conditions, QStringLiteral("thd"), &params);
    // Amounts are stored negative: less refunded than due (yfje < sfje) is a debt, more a
    // discount.
    const QString sql = QStringLiteral(
        "SELECT ghsxx.ghsmc AS ghsmc, ckxx.ckmc AS ckmc, ygxx.ygmc AS ygmc, thd.*, "
        "CASE WHEN thd.yfje < thd.sfje THEN thd.yfje - thd.sfje ELSE 0 END AS qkje, "
        "CASE WHEN thd.yfje > thd.sfje THEN abs(thd.sfje - thd.yfje) ELSE 0 END AS yhje, '采购退货' AS djlx "
        "FROM thd INNER JOIN ghsxx ON thd.ghs = ghsxx.id INNER JOIN ckxx ON thd.ck = ckxx.id "
        "INNER JOIN ygxx ON thd.jbr = ygxx.id WHERE thd.thrq BETWEEN :D1 AND :D2");
    return {sql + where + QStringLiteral(" ORDER BY thd.thrq, thd.id"), params};
}

Statement stockRows(db::Connection &c, const QString &warehouse, qint64 category, const QString &text)
{
    lists::Params params;
    QStringList conditions;
    if (!warehouse.isEmpty()) {
        conditions << QStringLiteral("ckxx.ckmc = :ckmc");
        params.append({QStringLiteral("ckmc"), warehouse});
    }
    // Category 0 is filtered like any other id; only a negative number turns the filter off.
    if (category >= 0) {
        conditions << QStringLiteral("spxx.lbid = :lbid");
        params.append({QStringLiteral("lbid"), category});
    }
    if (!text.isEmpty())
        conditions << goodsTextCondition(c, &params, text);
    QString sql = QString::fromUtf8(StockColumns);
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    return {sql + QStringLiteral(" ORDER BY kc.spid, kc.ck"), params};
}

Statement supplierStock(const QString &supplierName, Comparison comparison, double quantity, const QString &warehouse)
{
    lists::Params params;
    QString sql = QString::fromUtf8(StockColumns);
    QStringList conditions;
    // The join has to enter the text before WHERE does. Without a supplier name it is left out, so
    // goods with no main supplier stay listed.
    if (!supplierName.isEmpty()) {
        sql += QStringLiteral(" INNER JOIN ghsxx ON spxx.zhghs = ghsxx.id");
        conditions << QStringLiteral("ghsxx.ghsmc = :Gname");
        params.append({QStringLiteral("Gname"), supplierName});
    }
    if (comparison != Comparison::None) {
        // Indexed by the enum value, so the order must follow Comparison: AtLeast is 1 and gives
        // ">=". None is -1 and must be excluded first.
        static const char *const operators[] = {"=", ">=", "<=", "<>"};
        conditions << QStringLiteral("kc.sl %1 :sl").arg(QLatin1String(operators[int(comparison)]));
        params.append({QStringLiteral("sl"), quantity});
    }
    if (!warehouse.isEmpty()) {
        conditions << QStringLiteral("ckxx.ckmc = :ckmc");
        params.append({QStringLiteral("ckmc"), warehouse});
    }
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    return {sql + QStringLiteral(" ORDER BY kc.spid, kc.ck"), params};
}

// The bought and returned quantities are subqueries tied to the row's goods and warehouse. Joining
// both line tables instead would multiply rows: 2 receipt lines and 3 return lines would make 6.
// total() gives 0, not NULL, where no lines exist.
Statement goodsDetail(const QString &spid)
{
    return {QStringLiteral(
                "SELECT spxx.spmc AS spmc, "
                "(SELECT total(jhsp.sl) FROM jhsp INNER JOIN jhd ON jhd.id = jhsp.jhid WHERE jhsp.spid = kc.spid "
                "AND jhd.ck = kc.ck) AS jsl, "
                "(SELECT total(thsp.sl) FROM thsp INNER JOIN thd ON thd.id = thsp.thid WHERE thsp.spid = kc.spid "
                "AND thd.ck = kc.ck) AS tsl, "
                "kc.sl AS kcsl, ckxx.ckmc AS ckmc, kc.xssl AS xssl, spxx.id AS id, spxx.ggxh AS ggxh, spxx.ys AS ys "
                "FROM kc INNER JOIN spxx ON kc.spid = spxx.id INNER JOIN ckxx ON kc.ck = ckxx.id "
                "WHERE spxx.id = :spid ORDER BY kc.ck"),
            {{QStringLiteral("spid"), spid}}};
}

// Sorting by rowid lists the lines in the order they were added, and changing a quantity does not
// move a line.
Statement planLines(bool returns)
{
    return {QStringLiteral("SELECT spxx.spmc AS spmc, spxx.id AS id, spxx.dw AS dw, spxx.ggxh AS ggxh, spxx.ys AS ys, "
                           "ghsxx.ghsmc AS ghsmc, ckjth.cksl AS cksl, spxx.kc AS kc FROM ckjth INNER JOIN spxx "
                           "ON ckjth.spid = spxx.id LEFT JOIN ghsxx ON spxx.zhghs = ghsxx.id WHERE ckjth.jt = :jt "
                           "ORDER BY ckjth.rowid"),
            {{QStringLiteral("jt"), returns ? QStringLiteral("t") : QStringLiteral("j")}}};
}

// Each sale row is tested alone, without summing, so goods can appear more than once. The
// comparisons are strict: for a purchase plan with quantity 10 and stock 5, a row with sl 12 and
// goods stock 8 passes with OR but not with AND.
Statement planSalesSearch(const PlanSalesSearch &s)
{
    lists::Params params = period(s.from, s.to);
    params.append({QStringLiteral("sl"), s.quantity});
    params.append({QStringLiteral("kc"), s.stock});
    const QString sales = s.returns ? QStringLiteral("tempxsph.sl < :sl") : QStringLiteral("tempxsph.sl > :sl");
    const QString stock = s.returns ? QStringLiteral("spxx.kc > :kc") : QStringLiteral("spxx.kc < :kc");
    // AND binds tighter than OR, so without the parentheses the OR would let rows past the bz or
    // period conditions.
    QString sql = QStringLiteral("SELECT spxx.id AS id, spxx.spmc AS spmc, lb.name AS name, spxx.dw AS dw, "
                                 "spxx.ggxh AS ggxh, spxx.ys AS ys, tempxsph.sl AS sl, spxx.kc AS kc FROM tempxsph "
                                 "INNER JOIN spxx ON tempxsph.spid = spxx.id LEFT JOIN lb ON spxx.lbid = lb.id "
                                 "WHERE tempxsph.bz = 'xs' AND (%1 %2 %3) AND tempxsph.kdrq BETWEEN :D1 AND :D2")
                      .arg(sales, s.both ? QStringLiteral("AND") : QStringLiteral("OR"), stock);
    if (!s.category.isEmpty()) {
        sql += QStringLiteral(" AND lb.name = :name");
        params.append({QStringLiteral("name"), s.category});
    }
    return {sql + QStringLiteral(" ORDER BY tempxsph.kdrq"), params};
}

Statement planGoodsSearch(db::Connection &c, const QString &text, bool belowMinimum)
{
    lists::Params params;
    QString sql =
        QString::fromUtf8(PlanResultColumns) + QStringLiteral(" WHERE ") + goodsTextCondition(c, &params, text);
    // Compares the goods' kc in spxx, not the row's own quantity, so the rows of one goods item
    // stay or go together: kc 3 with zdkc 5 keeps them all.
    if (belowMinimum)
        sql += QStringLiteral(" AND spxx.kc < spxx.zdkc");
    return {sql + QStringLiteral(" ORDER BY kc.spid, kc.ck"), params};
}

// The inner join leaves out goods whose zhghs matches no supplier, and the name must match
// exactly.
Statement planSupplierSearch(const QString &supplierName)
{
    return {QString::fromUtf8(PlanResultColumns) +
                QStringLiteral(" INNER JOIN ghsxx ON spxx.zhghs = ghsxx.id WHERE ghsxx.ghsmc = :name "
                               "ORDER BY kc.spid, kc.ck"),
            {{QStringLiteral("name"), supplierName}}};
}

} // namespace purchasing
