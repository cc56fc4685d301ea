/*
 * Builds SQL text, bound values and a parking order for the goods, purchase, document line and
 * sales history lists; nothing is run here. Each query selects a rowid under the shared key name
 * and ends its ORDER BY with that rowid, so rows with equal dates or popularity still have one
 * fixed order. The parking order repeats the ORDER BY in terms of result columns, and the two must
 * be changed together. The price offered for a sale is worked out separately, without a query.
 */
#include "backoffice/sales/sales_goods.h"

#include "common/numbers.h"
#include "common/search_text.h"

namespace sales
{

namespace
{

QString key()
{
    return QLatin1String(RowKey);
}

} // namespace

ListStatement goodsList(const GoodsSearch &search)
{
    ListStatement list;
    QString sql = QStringLiteral("SELECT s.id, s.spmc, s.dw, s.ggxh, s.ys, s.sj, s.pf, s.kc, s.sccs, s.bz, s.jm, "
                                 "s.tm, s.jj, s.xspl, s.rowid AS ") +
                  key();
    QStringList conditions;
    const bool searching = !search.text.isEmpty();
    if (searching) {
        // The four searched columns are read from the goods name index, far fewer pages than the
        // table; the goods found (s, the same row) are read from the table and put in order.
        sql += QStringLiteral(" FROM spxx m JOIN spxx s ON s.rowid = m.rowid");
        // The four terms share the placeholder "pattern", so its value is bound once below.
        QStringList terms;
        for (const char *column : {"spmc", "id", "tm", "jm"})
            terms << shop::likeCondition(QStringLiteral("m.") + QLatin1String(column), QStringLiteral("pattern"));
        // AND binds tighter than OR: without the parentheses the warehouse condition would limit
        // only the last term, jm.
        conditions << QStringLiteral("(") + terms.join(QStringLiteral(" OR ")) + QStringLiteral(")");
        list.statement.params.append({QStringLiteral("pattern"), shop::likePattern(search.text)});
    } else {
        sql += QStringLiteral(" FROM spxx s");
    }
    // EXISTS instead of a join keeps a goods item with several matching stock rows from appearing
    // more than once.
    if (search.warehouseOnly) {
        // Asked of each goods item in the list's order (a warehouse holds most goods).
        conditions << QStringLiteral("EXISTS (SELECT 1 FROM kc WHERE kc.spid = s.id AND kc.ck IN "
                                     "(SELECT ckxx.id FROM ckxx WHERE ckxx.ckmc = :ckmc))");
        list.statement.params.append({QStringLiteral("ckmc"), search.warehouse});
    }
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    // Without a search the indexes give the order (idx_spxx_xspl read backwards, or the rowid);
    // the goods a search found are sorted ("+" keeps the planner on the name index).
    const QString plus = searching ? QStringLiteral("+") : QString();
    // A search by popularity ends in "+s.xspl DESC, +s.rowid DESC"; without search text the same
    // branch gives "s.xspl DESC, s.rowid DESC". One arg() call fills both %1 places.
    if (search.byPopularity) {
        sql += QStringLiteral(" ORDER BY %1s.xspl DESC, %1s.rowid DESC").arg(plus);
        list.parkingOrder = {QStringLiteral("xspl DESC"), key() + QStringLiteral(" DESC")};
    } else {
        sql += QStringLiteral(" ORDER BY %1s.rowid").arg(plus);
        list.parkingOrder = {key()};
    }
    list.statement.sql = sql;
    return list;
}

ListStatement categoryGoods(qint64 categoryId)
{
    return {{QStringLiteral("SELECT id, spmc, dw, jj, ggxh, kc, rowid AS ") + key() +
                 QStringLiteral(" FROM spxx WHERE lbid = :lbid ORDER BY rowid"),
             {{QStringLiteral("lbid"), categoryId}}},
            {key()}};
}

// The row key is the purchase line's rowid, not the goods' rowid, because one goods item can
// appear on many receipts. The inner joins leave out lines whose receipt or goods row is missing.
ListStatement recentPurchases()
{
    return {{QStringLiteral("SELECT spxx.id, spxx.spmc, jhsp.sl, jhsp.dj, spxx.dw, spxx.ggxh, spxx.ys, jhd.jhrq, "
                            "jhsp.rowid AS ") +
                 key() +
                 QStringLiteral(" FROM jhd INNER JOIN jhsp ON jhsp.jhid = jhd.id INNER JOIN spxx ON spxx.id = jhsp.spid "
                                "ORDER BY jhd.jhrq DESC, jhsp.rowid DESC"),
             {}},
            {QStringLiteral("jhrq DESC"), key() + QStringLiteral(" DESC")}};
}

ListStatement pickedLines(SaleKind kind, const QString &number)
{
    return {{QStringLiteral("SELECT idate, spmc, ggxh, dw, sl, sj, zje, spid, rowid AS ") + key() +
                 QStringLiteral(" FROM tmp WHERE bz = :bz AND dh = :dh AND tag = 0 ORDER BY rowid"),
             {{QStringLiteral("bz"), lineKind(kind)}, {QStringLiteral("dh"), number}}},
            {key()}};
}

// Unlike pickedLines(), this does not filter on tag, so pending lines are included too.
ListStatement documentLines(SaleKind kind, const QString &number)
{
    return {{QStringLiteral("SELECT spmc, dw, ggxh, ys, sj, sl, zje, spid, sccs, idate, rowid AS ") + key() +
                 QStringLiteral(" FROM tmp WHERE bz = :bz AND dh = :dh ORDER BY rowid"),
             {{QStringLiteral("bz"), lineKind(kind)}, {QStringLiteral("dh"), number}}},
            {key()}};
}

ListStatement salesHistory(const QString &spid)
{
    return {{QStringLiteral("SELECT lsxsd.xsrq, lsxssp.xsid, lsxssp.dj, lsxssp.sl, lsxssp.zje, lsxssp.spid, "
                            "lsxssp.rowid AS ") +
                 key() +
                 QStringLiteral(" FROM lsxssp INNER JOIN lsxsd ON lsxsd.id = lsxssp.xsid WHERE lsxssp.spid = :spid "
                                "ORDER BY lsxsd.xsrq DESC, lsxssp.rowid DESC"),
             {{QStringLiteral("spid"), spid}}},
            {QStringLiteral("xsrq DESC"), key() + QStringLiteral(" DESC")}};
}

QString offeredPrice(SaleKind kind, const QVariant &retailPrice, const QVariant &wholesalePrice)
{
    if (kind == SaleKind::Retail)
        return shop::moneyText(retailPrice);
    // A missing wholesale price gives empty text, which stays distinct from a price of zero.
    if (wholesalePrice.isNull() || !wholesalePrice.isValid())
        return {};
    // Halves go to the even digit: 0.125 is rounded to 0.12 and 0.375 to 0.38.
    return shop::moneyText(shop::roundHalfEven(wholesalePrice.toDouble(), 2));
}

} // namespace sales
