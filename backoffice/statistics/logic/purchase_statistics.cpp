/*
 * Builds the SQL text and bound values of the purchase lists: goods lines of receipts and returns,
 * documents per employee, and the lines of one document. Nothing is run here; each public function
 * returns a Statement pairing its text with its values. An empty filter adds no condition and
 * binds no value, and the two are decided in separate places, so a new filter has to be added to
 * both. The purchase type text that the document list puts in ywlx selects the table when that
 * document's lines are asked for.
 */
#include "backoffice/statistics/logic/purchase_statistics.h"
#include "common/search_text.h"

namespace statistics
{

// Binds D1 and D2 as year-first, zero-padded text, whose text order is date order, so BETWEEN
// includes both end days.
Params periodParams(const QDate &from, const QDate &to)
{
    const QString format = QStringLiteral("yyyy-MM-dd");
    return {{QStringLiteral("D1"), from.toString(format)}, {QStringLiteral("D2"), to.toString(format)}};
}

namespace
{

// The conditions of Form21 shared by both parts, in their order; the values are bound once.
QString goodsPurchaseConditions(const GoodsPurchaseFilter &filter)
{
    // Each condition opens with AND because it is appended to a WHERE that already holds the
    // period.
    QString conditions;
    // One search text matches either the name or the number. The parentheses keep the OR inside
    // the AND chain; without them a match on the number would get past the period and the other
    // filters.
    if (!filter.goods.isEmpty())
        conditions += QStringLiteral(" AND (") +
                      shop::likeCondition(QStringLiteral("spxx.spmc"), QStringLiteral("spmc")) +
                      QStringLiteral(" OR ") + shop::likeCondition(QStringLiteral("spxx.id"), QStringLiteral("id")) +
                      QStringLiteral(")");
    if (!filter.supplier.isEmpty())
        conditions += QStringLiteral(" AND ghsxx.ghsmc = :ghs");
    if (!filter.handler.isEmpty())
        conditions += QStringLiteral(" AND ygxx.ygmc = :ygmc");
    if (!filter.warehouse.isEmpty())
        conditions += QStringLiteral(" AND ckxx.ckmc = :ckmc");
    return conditions;
}

// One part of Form21 over a document table `head` (date `date`) and its lines `lines` (key
// `key`); `sign` is "" or "-".
QString goodsPurchasePart(const char *head, const char *date, const char *lines, const char *key, const char *sign,
                          const QString &conditions)
{
    // The sign goes before quantity and amount only: a return line of 5 pieces for 100 gives -5
    // and -100, while jj stays positive. The inner joins drop a line whose supplier, goods,
    // warehouse or handler has no row.
    return QStringLiteral(
               "SELECT %3.%4 AS id, %1.%2 AS rq, ghsxx.ghsmc AS ghsmc, spxx.spmc AS spmc, ckxx.ckmc AS ckmc, "
               "spxx.dw AS dw, spxx.jj AS jj, %5%3.sl AS sl, %5%3.zje AS zje, spxx.ggxh AS ggxh, "
               "spxx.ys AS ys, ygxx.ygmc AS ygmc "
               "FROM %1 INNER JOIN %3 ON %1.id = %3.%4 INNER JOIN ghsxx ON ghsxx.id = %1.ghs "
               "INNER JOIN spxx ON spxx.id = %3.spid INNER JOIN ckxx ON ckxx.id = %1.ck "
               "INNER JOIN ygxx ON ygxx.id = %1.jbr WHERE %1.%2 BETWEEN :D1 AND :D2")
               .arg(QLatin1String(head), QLatin1String(date), QLatin1String(lines), QLatin1String(key),
                    QLatin1String(sign)) +
           conditions;
}

// Makes the same empty test as the condition builders, so a value is bound just when its
// placeholder is in the text.
void bindNamed(Statement &s, const QString &value, const char *name)
{
    if (!value.isEmpty())
        s.params << qMakePair(QLatin1String(name), QVariant(value));
}

} // namespace

Statement goodsPurchaseLines(const GoodsPurchaseFilter &filter)
{
    const QString conditions = goodsPurchaseConditions(filter);
    const QString receipts = goodsPurchasePart("jhd", "jhrq", "jhsp", "jhid", "", conditions);
    const QString returns = goodsPurchasePart("thd", "thrq", "thsp", "thid", "-", conditions);
    // UNION ALL keeps equal lines: two lines of 5 pieces of one goods item on one receipt stay two
    // rows and sum to 10, where UNION would leave 5.
    Statement s{filter.kind == GoodsPurchaseKind::Receipts  ? receipts
                : filter.kind == GoodsPurchaseKind::Returns ? returns
                                                            : receipts + QStringLiteral(" UNION ALL ") + returns,
                periodParams(filter.from, filter.to)};
    // The pattern is bound twice because the name and number conditions use separate placeholders.
    if (!filter.goods.isEmpty()) {
        s.params << qMakePair(QStringLiteral("spmc"), QVariant(shop::likePattern(filter.goods)))
                 << qMakePair(QStringLiteral("id"), QVariant(shop::likePattern(filter.goods)));
    }
    bindNamed(s, filter.supplier, "ghs");
    bindNamed(s, filter.handler, "ygmc");
    bindNamed(s, filter.warehouse, "ckmc");
    return s;
}

Statement employeePurchaseDocuments(const EmployeePurchaseFilter &filter)
{
    const QString supplier = filter.supplier.isEmpty() ? QString() : QStringLiteral(" AND ghsxx.ghsmc = :ghs");
    const QString warehouse = filter.warehouse.isEmpty() ? QString() : QStringLiteral(" AND ckxx.ckmc = :ckmc");
    const QString employee = filter.employee.isEmpty() ? QString() : QStringLiteral(" AND ygxx.ygmc = :ygmc");
    // The kind is put into the text as a quoted literal, so it must stay a fixed text without
    // quotes. Amounts come as stored, for returns too.
    const auto document = [&](const char *head, const char *date, const char *kind) {
        return QStringLiteral("SELECT %1.%2 AS rq, ygxx.ygmc AS ygmc, '%3' AS ywlx, %1.id AS dh, %1.yfje AS yfje, "
                              "%1.sfje AS sfje, ckxx.ckmc AS ckmc, ghsxx.ghsmc AS ghsmc, %1.czy AS czy, %1.bz AS bz "
                              "FROM %1 INNER JOIN ygxx ON ygxx.id = %1.jbr INNER JOIN ckxx ON ckxx.id = %1.ck "
                              "INNER JOIN ghsxx ON ghsxx.id = %1.ghs WHERE %1.%2 BETWEEN :D1 AND :D2")
                   .arg(QLatin1String(head), QLatin1String(date), QString::fromUtf8(kind)) +
               supplier + warehouse + employee;
    };
    // This type text and the next are compared literally in employeePurchaseLines; change them
    // together.
    const QString receipts = document("jhd", "jhrq", "采购进货");
    const QString returns = document("thd", "thrq", "采购退货");
    // Vouchers have no warehouse: the warehouse never limits them.
    const QString payments =
        QStringLiteral("SELECT ghsfk.fkrq AS rq, ygxx.ygmc AS ygmc, '现金' AS ywlx, ghsfk.id AS dh, 0 AS yfje, "
                       "ghsfk.fkje AS sfje, '' AS ckmc, ghsxx.ghsmc AS ghsmc, ghsfk.czy AS czy, ghsfk.bz AS bz "
                       "FROM ghsfk INNER JOIN ygxx ON ygxx.id = ghsfk.jbr INNER JOIN ghsxx ON ghsxx.id = ghsfk.ghs "
                       "WHERE ghsfk.fkrq BETWEEN :D1 AND :D2") +
        supplier + employee;
    // Each row is one document of its own number: UNION ALL lists what UNION would.
    QString sql;
    // Payments alone have no :ckmc in their text, so the warehouse must not be bound; with all
    // kinds, the receipt and return parts still use it.
    bool usesWarehouse = true;
    // There is no default: a new kind without its own case would leave the SQL empty.
    switch (filter.kind) {
    case EmployeePurchaseKind::Receipts:
        sql = receipts;
        break;
    case EmployeePurchaseKind::Returns:
        sql = returns;
        break;
    case EmployeePurchaseKind::Payments:
        sql = payments;
        usesWarehouse = false;
        break;
    case EmployeePurchaseKind::All:
        sql = receipts + QStringLiteral(" UNION ALL ") + returns + QStringLiteral(" UNION ALL ") + payments;
        break;
    }
    Statement s{sql, periodParams(filter.from, filter.to)};
    bindNamed(s, filter.supplier, "ghs");
    if (usesWarehouse)
        bindNamed(s, filter.warehouse, "ckmc");
    bindNamed(s, filter.employee, "ygmc");
    return s;
}

Statement employeePurchaseLines(const QString &ywlx, const QString &number)
{
    // The key column keeps its own name in the result, jhid or thid, so the last column's name
    // depends on the type.
    const auto lines = [&](const char *table, const char *key) {
        return Statement{QStringLiteral("SELECT spxx.id AS id, spxx.spmc AS spmc, spxx.dw AS dw, spxx.jj AS jj, "
                                        "%1.sl AS sl, %1.zje AS zje, spxx.ggxh AS ggxh, spxx.ys AS ys, %1.%2 AS %2 "
                                        "FROM spxx INNER JOIN %1 ON spxx.id = %1.spid WHERE %1.%2 = :id")
                             .arg(QLatin1String(table), QLatin1String(key)),
                         {{QStringLiteral("id"), number}}};
    };
    if (ywlx == QStringLiteral("采购进货"))
        return lines("jhsp", "jhid");
    if (ywlx == QStringLiteral("采购退货"))
        return lines("thsp", "thid");
    // A payment voucher has no goods lines; it and any unknown type give a Statement with empty
    // SQL, not a query without rows.
    return {};
}

} // namespace statistics
