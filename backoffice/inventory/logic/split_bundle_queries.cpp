/*
 * Builds the statements behind converting goods by split or bundle: the working lines, the goods
 * to choose from and the saved documents. Each function returns SQL text with its named parameters
 * and leaves running it to the caller. Optional conditions are appended together with their
 * parameters, before ORDER BY closes the text. The saved documents lie in two sets of tables
 * queried alike, cfd with cfsp for a split and kbd with kbsp otherwise.
 */
#include "backoffice/inventory/logic/split_bundle_queries.h"

#include "common/goods_text_search.h"
#include "common/search_text.h"

namespace inventory
{

lists::Statement componentLines(const QString &number)
{
    return {
        QStringLiteral("SELECT spmc, dw, ggxh, ys, jj, sl, spid, zje, idate FROM tmp WHERE dh = :dh ORDER BY idate"),
        {{QStringLiteral("dh"), number}}};
}

lists::Statement mainGoodsChoices(db::Connection &c, qint64 warehouse, const QString &search, bool byName)
{
    // Only goods with a quantity above 0 in this warehouse are offered. spxx.kc is a column of the
    // goods row, not the joined table kc, while cbj comes from the warehouse's stock row.
    lists::Statement s{QStringLiteral("SELECT spxx.id, spxx.spmc, spxx.ggxh, spxx.dw, spxx.ys, spxx.kc, kc.cbj FROM kc "
                                      "INNER JOIN spxx ON kc.spid = spxx.id WHERE kc.ck = :ck AND kc.sl > 0"),
                       {{QStringLiteral("ck"), warehouse}}};
    if (!search.trimmed().isEmpty()) {
        // The search looks at one column only, name or code, whereas componentChoices searches
        // both.
        const shop::GoodsTextMatch match = shop::searchGoodsText(
            c, QStringLiteral("spxx"), {byName ? QStringLiteral("spmc") : QStringLiteral("id")}, search.trimmed());
        s.sql += QStringLiteral(" AND ") + match.condition;
        s.params += match.params;
    }
    s.sql += QStringLiteral(" ORDER BY spxx.id");
    return s;
}

lists::Statement componentChoices(db::Connection &c, qint64 warehouse, const QString &mainGoods, const QString &search)
{
    // The main goods are left out so that they cannot be chosen as their own component. Unlike the
    // main goods, components are listed even when their stock here is 0.
    lists::Statement s{
        QStringLiteral("SELECT spxx.id, spxx.spmc, spxx.dw, spxx.ggxh, spxx.ys, spxx.jj, kc.sl FROM spxx "
                       "INNER JOIN kc ON spxx.id = kc.spid WHERE kc.ck = :ck AND spxx.id <> :main"),
        {{QStringLiteral("ck"), warehouse}, {QStringLiteral("main"), mainGoods.trimmed()}}};
    if (!search.trimmed().isEmpty()) {
        const shop::GoodsTextMatch match = shop::searchGoodsText(
            c, QStringLiteral("spxx"), {QStringLiteral("spmc"), QStringLiteral("id")}, search.trimmed());
        s.sql += QStringLiteral(" AND ") + match.condition;
        s.params += match.params;
    }
    s.sql += QStringLiteral(" ORDER BY spxx.id");
    return s;
}

lists::Statement conversionDocuments(Conversion kind, const QDate &from, const QDate &to, const QString &goods)
{
    const bool split = kind == Conversion::Split;
    const QString header = split ? QStringLiteral("cfd") : QStringLiteral("kbd");
    const QString date = split ? QStringLiteral("cfrq") : QStringLiteral("kbrq");
    // arg() fills in the names, as they cannot be bound; %2 stands twice and both places get the
    // date column. The amount zje is calculated, so cbj 4 with sl 3 shows 12.
    lists::Statement s{QStringLiteral("SELECT h.id, h.%2 AS rq, ckxx.ckmc, h.spid, spxx.spmc, h.cbj, h.sl, "
                                      "h.cbj * h.sl AS zje, ygxx.ygmc, h.czy, h.bz FROM %1 h "
                                      "INNER JOIN ckxx ON h.ck = ckxx.id INNER JOIN spxx ON h.spid = spxx.id "
                                      "INNER JOIN ygxx ON ygxx.id = h.jbr WHERE h.%2 BETWEEN :D1 AND :D2")
                           .arg(header, date),
                       {{QStringLiteral("D1"), from.toString(QStringLiteral("yyyy-MM-dd"))},
                        {QStringLiteral("D2"), to.toString(QStringLiteral("yyyy-MM-dd"))}}};
    if (!goods.trimmed().isEmpty()) {
        s.sql += QStringLiteral(" AND ") + shop::likeCondition(QStringLiteral("h.spid"), QStringLiteral("spid"));
        s.params.append({QStringLiteral("spid"), shop::likePattern(goods.trimmed())});
    }
    // This text is appended after the first arg() call, so its placeholder is numbered afresh and
    // %1 is the date column here.
    s.sql += QStringLiteral(" ORDER BY h.%1, h.id").arg(date);
    return s;
}

// Price and amount are read from the saved line, so later price changes in spxx do not alter them;
// the name and the other goods details are current.
lists::Statement conversionDocumentLines(Conversion kind, const QString &number)
{
    const bool split = kind == Conversion::Split;
    return {QStringLiteral("SELECT l.spid, spxx.spmc, l.dj, l.sl, l.zje, spxx.dw, spxx.ggxh, spxx.ys FROM %1 l "
                           "INNER JOIN spxx ON l.spid = spxx.id WHERE l.%2 = :id ORDER BY l.rowid")
                .arg(split ? QStringLiteral("cfsp") : QStringLiteral("kbsp"),
                     split ? QStringLiteral("cfid") : QStringLiteral("kbid")),
            {{QStringLiteral("id"), number}}};
}

} // namespace inventory
