/*
 * Builds the SELECT statements behind the goods and sale line lists, and the price text offered
 * for a picked item. Nothing is run here: each list function returns the SQL with its bound
 * values, together with the sort columns. Those columns repeat the statement's ORDER BY and end
 * with the row key, an alias of rowid that makes the order unambiguous, so the two must be changed
 * together.
 */
#include "backoffice/sales/logic/sales_goods.h"

#include "common/numbers.h"

namespace sales
{

namespace
{

QString key()
{
    return QLatin1String(RowKey);
}

} // namespace

ListStatement categoryGoods(qint64 categoryId)
{
    return {{QStringLiteral("SELECT id, spmc, dw, jj, ggxh, kc, rowid AS ") + key() +
                 QStringLiteral(" FROM spxx WHERE lbid = :lbid ORDER BY rowid"),
             {{QStringLiteral("lbid"), categoryId}}},
            {key()}};
}

// Gives one row per purchase line, and the inner joins drop lines whose document or goods row is
// gone. Lines of the same date are ordered by descending rowid.
ListStatement recentPurchases()
{
    return {
        {QStringLiteral("SELECT spxx.id, spxx.spmc, jhsp.sl, jhsp.dj, spxx.dw, spxx.ggxh, spxx.ys, jhd.jhrq, "
                        "jhsp.rowid AS ") +
             key() +
             QStringLiteral(" FROM jhd INNER JOIN jhsp ON jhsp.jhid = jhd.id INNER JOIN spxx ON spxx.id = jhsp.spid "
                            "ORDER BY jhd.jhrq DESC, jhsp.rowid DESC"),
         {}},
        {QStringLiteral("jhrq DESC"), key() + QStringLiteral(" DESC")}};
}

// Unlike documentLines, takes only lines with tag 0.
ListStatement pickedLines(SaleKind kind, const QString &number)
{
    return {{QStringLiteral("SELECT idate, spmc, ggxh, dw, sl, sj, zje, spid, rowid AS ") + key() +
                 QStringLiteral(" FROM tmp WHERE bz = :bz AND dh = :dh AND tag = 0 ORDER BY rowid"),
             {{QStringLiteral("bz"), lineKind(kind)}, {QStringLiteral("dh"), number}}},
            {key()}};
}

ListStatement documentLines(SaleKind kind, const QString &number)
{
    return {{QStringLiteral("SELECT spmc, dw, ggxh, ys, sj, sl, zje, spid, sccs, idate, rowid AS ") + key() +
                 QStringLiteral(" FROM tmp WHERE bz = :bz AND dh = :dh ORDER BY rowid"),
             {{QStringLiteral("bz"), lineKind(kind)}, {QStringLiteral("dh"), number}}},
            {key()}};
}

// Reads the retail tables only, so wholesale sales of the goods do not appear.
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
    if (wholesalePrice.isNull() || !wholesalePrice.isValid())
        return {};
    return shop::moneyText(shop::roundHalfEven(wholesalePrice.toDouble(), 2));
}

} // namespace sales
