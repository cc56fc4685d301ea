/*
 * Builds the SQL texts with their bound parameters for the customer accounts window and the return
 * list, plus a few captions; nothing here opens a connection or reads a row. The document list is
 * put together from one SELECT per table, which documentPart gives the same fourteen columns,
 * inPeriod or a fixed condition restricts and unionAll joins. Table names, column names and kind
 * texts enter the SQL as literals, while dates, customer and goods names and document numbers
 * travel as named parameters. The detail functions pick their tables or title from the codes
 * inside the document number.
 */
#include "backoffice/sales/logic/customer_accounts.h"
#include "backoffice/sales/logic/customer_account_save.h"
#include "backoffice/sales/logic/sales_query.h"

namespace sales
{

namespace
{

// Year first and zero padded, so comparing the texts gives the order of the days: month 02 sorts
// before month 10, where a bare 2 would sort after it. An invalid QDate gives an empty text, and
// an empty D2 lets no dated row through.
QString dayText(const QDate &day)
{
    return day.toString(QStringLiteral("yyyy-MM-dd"));
}

// D1 and D2 are the placeholder names of inPeriod and of the period conditions written out further
// down, so a rename has to reach those too. One pair serves a statement that names the
// placeholders once per part of a union.
Params periodParams(const QDate &from, const QDate &to)
{
    return {{QStringLiteral("D1"), dayText(from)}, {QStringLiteral("D2"), dayText(to)}};
}

// One kind of document as a row of the document list. `table` is lsxsd, pfxsd, xsthd or khfk.
QString documentPart(const QString &table, const QString &kindText, const QString &where)
{
    // These defaults fit pfxsd and xsthd; the branches below replace what differs for a retail
    // sale and a receipt.
    QString date = QStringLiteral("%1.xsrq").arg(table);
    QString warehouse = QStringLiteral("%1.ck").arg(table);
    QString due = QStringLiteral("%1.yfje").arg(table);
    QString paid = QStringLiteral("%1.sfje").arg(table);
    QString owed = QStringLiteral("%1.yfje - %1.sfje").arg(table);
    QString discount = QStringLiteral("0");
    QString method = QStringLiteral("''");
    if (table == QLatin1String("lsxsd")) {
        // A discount settles its part of the bill: due 100, paid 80 and discount 20 leave 0 owed.
        // Without IFNULL a NULL discount would turn the whole difference into NULL.
        owed = QStringLiteral("lsxsd.yfje - lsxsd.sfje - IFNULL(lsxsd.yhje, 0)");
        discount = QStringLiteral("lsxsd.yhje");
    } else if (table == QLatin1String("khfk")) {
        // A receipt supplies constants for the columns its table does not fill, because the parts
        // of a UNION ALL must agree in number and order of columns.
        date = QStringLiteral("khfk.fkrq");
        warehouse = QStringLiteral("NULL");
        due = QStringLiteral("0");
        paid = QStringLiteral("khfk.fkje");
        owed = QStringLiteral("0");
        method = QStringLiteral("khfk.fkfs");
    }
    // The nine values go in with a single arg call, which replaces the markers in one pass, so a
    // percent sign inside a value is not taken for another marker. The condition is joined on
    // afterwards and is not scanned at all.
    return QStringLiteral("SELECT khxx.khmc AS khmc, %1.kh AS khid, %2 AS xsrq, %3 AS ck, %1.id AS id, '%4' AS lx, "
                          "%5 AS yfje, %6 AS sfje, %7 AS qk, %8 AS yhje, ygxx.ygmc AS ygmc, %1.czy AS czy, "
                          "%1.bz AS bz, %9 AS fkfs FROM %1 LEFT JOIN khxx ON %1.kh = khxx.id "
                          "LEFT JOIN ygxx ON %1.jbr = ygxx.id WHERE ")
               .arg(table, date, warehouse, kindText, due, paid, owed, discount, method) +
           where;
}

// Leaves :D1 and :D2 open, so the statement that uses it has to pass periodParams along.
QString inPeriod(const QString &table)
{
    return QStringLiteral("%1.%2 BETWEEN :D1 AND :D2")
        .arg(table, table == QLatin1String("khfk") ? QStringLiteral("fkrq") : QStringLiteral("xsrq"));
}

// The ORDER BY behind the last part sorts the whole union by the output names xsrq and id, which
// places a receipt by its fkrq. A part must therefore not bring an ORDER BY of its own.
QString unionAll(const QStringList &parts)
{
    return parts.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY xsrq, id");
}

} // namespace

QString filterText(AccountFilter filter)
{
    switch (filter) {
    case AccountFilter::All:
        return QStringLiteral("当前查询：所有单据");
    case AccountFilter::Sales:
        return QStringLiteral("当前查询：销售单据");
    case AccountFilter::Returns:
        return QStringLiteral("当前查询：退货单据");
    case AccountFilter::Receipts:
        return QStringLiteral("当前查询：付款单据");
    case AccountFilter::Debts:
        return QStringLiteral("当前查询：欠款单据");
    case AccountFilter::Discounts:
        return QStringLiteral("当前查询：优惠单据");
    }
    return {};
}

Statement customerDocuments(AccountFilter filter, const QDate &from, const QDate &to, const QString &customer)
{
    const QString ls = QStringLiteral("lsxsd"), pf = QStringLiteral("pfxsd"), th = QStringLiteral("xsthd"),
                  fk = QStringLiteral("khfk");
    switch (filter) {
    case AccountFilter::All: {
        Params params = periodParams(from, to);
        // Clause and parameter are added together or not at all, so no value is bound without its
        // placeholder. A given name also drops documents without a customer row, since their khmc
        // is NULL.
        const QString name = customer.isEmpty() ? QString() : QStringLiteral(" AND khxx.khmc = :khmc");
        if (!customer.isEmpty())
            params << qMakePair(QStringLiteral("khmc"), QVariant(customer));
        return {unionAll({documentPart(ls, QStringLiteral("零售销售付款"), inPeriod(ls) + name),
                          documentPart(th, QStringLiteral("销售退货支出"), inPeriod(th) + name),
                          documentPart(pf, QStringLiteral("批发销售付款"), inPeriod(pf) + name),
                          documentPart(fk, QStringLiteral("客户预付现金"), inPeriod(fk) + name)}),
                params};
    }
    case AccountFilter::Sales:
        return {unionAll({documentPart(ls, QStringLiteral("零售销售单"), inPeriod(ls)),
                          documentPart(pf, QStringLiteral("批发销售单"), inPeriod(pf))}),
                periodParams(from, to)};
    case AccountFilter::Returns:
        return {unionAll({documentPart(th, QStringLiteral("销售退货"), inPeriod(th))}), periodParams(from, to)};
    case AccountFilter::Receipts:
        return {unionAll({documentPart(fk, QStringLiteral("客户预付现金"), inPeriod(fk))}), periodParams(from, to)};
    case AccountFilter::Debts:
        // No period means no placeholders, hence the empty parameters. The conditions repeat the
        // owed expressions of documentPart; change them together, or the rows listed and their qk
        // column would disagree.
        return {
            unionAll({documentPart(ls, QStringLiteral("商品销售欠款"),
                                   QStringLiteral("lsxsd.yfje - lsxsd.sfje - IFNULL(lsxsd.yhje, 0) > 0")),
                      documentPart(pf, QStringLiteral("商品销售欠款"), QStringLiteral("pfxsd.yfje - pfxsd.sfje > 0"))}),
            {}};
    case AccountFilter::Discounts:
        // A NULL discount fails the comparison, so bills without one stay out.
        return {unionAll({documentPart(ls, QStringLiteral("商品销售优惠"), QStringLiteral("lsxsd.yhje > 0"))}), {}};
    }
    return {};
}

Statement customerDocumentLines(const QString &number)
{
    switch (documentKindOf(number)) {
    case DocumentKind::RetailSale:
    case DocumentKind::WholesaleSale:
        return documentLines(number);
    case DocumentKind::Return:
        return returnLines(number);
    default:
        return {};
    }
}

// The code is matched by case and anywhere in the number, and the first hit wins. Returns are
// split into retail XT and wholesale PT here, which documentKindOf treats as one kind.
QString documentLinesTitle(const QString &number)
{
    QString kind;
    if (number.contains(QLatin1String("PF")))
        kind = QStringLiteral("批发销售单 ");
    else if (number.contains(QLatin1String("LS")) || number.contains(QLatin1String("XS")))
        kind = QStringLiteral("零售销售单 ");
    else if (number.contains(QLatin1String("XT")))
        kind = QStringLiteral("零售退货单 ");
    else if (number.contains(QLatin1String("PT")))
        kind = QStringLiteral("批发退货单 ");
    else
        return {};
    return kind + number + QStringLiteral(" 详情：");
}

// Return lines are stored with positive quantity and amount, so the second half negates them: 5
// sold and 2 returned give rows of 5 and -2, which add up to 3. A plain UNION would merge two
// equal lines and falsify such a sum. The column names come from the first half, so both halves
// must keep the same column order.
Statement customerConsumption(const QString &customer, const QDate &from, const QDate &to, const QString &goodsName)
{
    Params params = periodParams(from, to);
    params << qMakePair(QStringLiteral("khmc"), QVariant(customer));
    QString goods;
    if (!goodsName.isEmpty()) {
        goods = QStringLiteral(" AND spxx.spmc = :spmc");
        params << qMakePair(QStringLiteral("spmc"), QVariant(goodsName));
    }
    const QString sales =
        QStringLiteral("SELECT spxx.spmc AS spmc, lsxssp.spid AS spid, spxx.dw AS dw, lsxssp.sl AS sl, "
                       "lsxssp.zje AS zje, spxx.kc AS kc, spxx.ggxh AS ggxh, spxx.ys AS ys, spxx.sccs AS sccs, "
                       "lsxsd.bz AS bz, lsxsd.xsrq AS xsrq FROM lsxsd INNER JOIN khxx ON lsxsd.kh = khxx.id "
                       "INNER JOIN lsxssp ON lsxssp.xsid = lsxsd.id INNER JOIN spxx ON lsxssp.spid = spxx.id "
                       "WHERE khxx.khmc = :khmc AND lsxsd.xsrq BETWEEN :D1 AND :D2") +
        goods;
    const QString returns =
        QStringLiteral("SELECT spxx.spmc, xsthsp.spid, spxx.dw, -xsthsp.sl, -xsthsp.zje, spxx.kc, spxx.ggxh, "
                       "spxx.ys, spxx.sccs, xsthd.bz, xsthd.xsrq FROM xsthd INNER JOIN khxx ON xsthd.kh = khxx.id "
                       "INNER JOIN xsthsp ON xsthsp.xsid = xsthd.id INNER JOIN spxx ON xsthsp.spid = spxx.id "
                       "WHERE khxx.khmc = :khmc AND xsthd.xsrq BETWEEN :D1 AND :D2") +
        goods;
    return {sales + QStringLiteral(" UNION ALL ") + returns, params};
}

// Goods are matched by name, so two goods of the same name show up together.
Statement goodsLinesByName(const QString &goodsName, bool sale)
{
    const QString header = sale ? QStringLiteral("lsxsd") : QStringLiteral("xsthd");
    const QString lines = sale ? QStringLiteral("lsxssp") : QStringLiteral("xsthsp");
    return {QStringLiteral("SELECT khxx.khmc AS khmc, %1.id AS id, %1.xsrq AS xsrq, spxx.dw AS dw, %2.dj AS dj, "
                           "%2.sl AS sl, %2.zje AS zje, spxx.ggxh AS ggxh, spxx.ys AS ys FROM spxx "
                           "INNER JOIN %2 ON %2.spid = spxx.id INNER JOIN %1 ON %2.xsid = %1.id "
                           "LEFT JOIN khxx ON %1.kh = khxx.id WHERE spxx.spmc = :spmc ORDER BY %1.xsrq")
                .arg(header, lines),
            {{QStringLiteral("spmc"), goodsName}}};
}

// Sales and returns are summed per customer in separate subqueries before they are joined; joining
// the raw rows would count a sale once for each return. Sales of 1000 with 700 paid and returns of
// -200 give hj and ysje 800, ssje 500 and wsje 300. The sales subquery leads, so a customer with
// returns alone has no row.
Statement accountSummary(const QDate &from, const QDate &to, const QString &customer)
{
    Params params = periodParams(from, to);
    QString name;
    if (!customer.isEmpty()) {
        // Belongs to the inner SELECT, where khxx is visible, and so is inserted before the
        // closing bracket.
        name = QStringLiteral(" WHERE khxx.khmc = :khmc");
        params << qMakePair(QStringLiteral("khmc"), QVariant(customer));
    }
    return {QStringLiteral(
                "SELECT khmc, spxs, sth, spxs + sth AS hj, spxs + sth AS ysje, paid + sth AS ssje, "
                "spxs - paid AS wsje FROM (SELECT khxx.khmc AS khmc, s.spxs AS spxs, IFNULL(r.xsth, 0) AS sth, "
                "s.paid AS paid FROM (SELECT kh, total(IFNULL(yfje, 0)) AS spxs, total(sfje) AS paid FROM lsxsd "
                "WHERE xsrq BETWEEN :D1 AND :D2 GROUP BY kh) s INNER JOIN khxx ON khxx.id = s.kh "
                "LEFT JOIN (SELECT kh, total(yfje) AS xsth FROM xsthd WHERE xsrq BETWEEN :D1 AND :D2 GROUP BY kh) r "
                "ON r.kh = s.kh") +
                name + QStringLiteral(") ORDER BY khmc"),
            params};
}

// Both amounts are stored negative, which turns the comparisons round: due -100 with paid -80
// gives qkje -20 and yhje 0, due -100 with paid -120 gives qkje 0 and yhje 20.
Statement returnList(const ReturnFilter &filter)
{
    QString where = QStringLiteral("xsthd.xsrq BETWEEN :D1 AND :D2");
    Params params = periodParams(filter.from, filter.to);
    params << qMakePair(QStringLiteral("djlx"), QVariant(QStringLiteral("销售退货")));
    // Adds one condition with its parameter, or nothing for an empty value. Column and parameter
    // names are literals of the calls below.
    auto narrow = [&](const QString &value, const QString &column, const QString &name) {
        if (value.isEmpty())
            return;
        where += QStringLiteral(" AND %1 = :%2").arg(column, name);
        params << qMakePair(name, QVariant(value));
    };
    narrow(filter.customer, QStringLiteral("khxx.khmc"), QStringLiteral("khmc"));
    narrow(filter.operatorName, QStringLiteral("xsthd.czy"), QStringLiteral("czy"));
    narrow(filter.warehouse, QStringLiteral("ckxx.ckmc"), QStringLiteral("ckmc"));
    return {QStringLiteral("SELECT khxx.khmc AS khmc, ckxx.ckmc AS ckmc, ygxx.ygmc AS ygmc, xsthd.id AS id, "
                           "xsthd.kh AS kh, xsthd.ck AS ck, xsthd.xsrq AS xsrq, xsthd.yfje AS yfje, "
                           "xsthd.sfje AS sfje, xsthd.jbr AS jbr, xsthd.bz AS bz, xsthd.czy AS czy, "
                           "CASE WHEN xsthd.yfje < xsthd.sfje THEN xsthd.yfje - xsthd.sfje ELSE 0 END AS qkje, "
                           "CASE WHEN xsthd.yfje > xsthd.sfje THEN abs(xsthd.sfje - xsthd.yfje) ELSE 0 END AS yhje, "
                           ":djlx AS djlx FROM xsthd LEFT JOIN khxx ON xsthd.kh = khxx.id "
                           "LEFT JOIN ckxx ON xsthd.ck = ckxx.id LEFT JOIN ygxx ON xsthd.jbr = ygxx.id WHERE ") +
                where + QStringLiteral(" ORDER BY xsthd.xsrq, xsthd.id"),
            params};
}

// The rowid follows the order in which the save inserted the lines. The LEFT JOIN keeps a line
// whose goods row is gone, with its name and unit empty.
Statement returnLines(const QString &number)
{
    return {QStringLiteral("SELECT xsthsp.spid AS spid, spxx.spmc AS spmc, spxx.dw AS dw, xsthsp.dj AS dj, "
                           "xsthsp.sl AS sl, xsthsp.zje AS zje, spxx.ggxh AS ggxh, spxx.ys AS ys FROM xsthsp "
                           "LEFT JOIN spxx ON xsthsp.spid = spxx.id WHERE xsthsp.xsid = :xsid ORDER BY xsthsp.rowid"),
            {{QStringLiteral("xsid"), number}}};
}

} // namespace sales
