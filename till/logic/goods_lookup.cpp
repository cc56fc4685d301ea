#include "till/logic/goods_lookup.h"
#include "common/goods_text_search.h"
#include "common/search_text.h"
#include "platform/db/query.h"

namespace till
{

namespace
{

const char *const Columns = "s.spmc, s.id, s.sj, s.tm, s.dw, s.ggxh, s.ys, s.tjsp, s.jm";

// The characters of the text's end that the index is asked for.
constexpr int PhraseLength = 6;

QString textCondition(const QString &table)
{
    QStringList terms;
    for (const char *column : {"tm", "jm", "spmc", "id"})
        terms << shop::likeCondition(table + QLatin1Char('.') + QLatin1String(column), QStringLiteral("pattern"));
    return QLatin1Char('(') + terms.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

// Every goods item's four texts are read from the index idx_spxx_spmc, which holds them and
// is much smaller than the table; only the goods that match are looked up in the warehouse's
// stock and read from the table (m and s are the same row).
QString scanSql()
{
    return QStringLiteral("SELECT ") + QLatin1String(Columns) +
           QStringLiteral(" FROM spxx m CROSS JOIN kc ON kc.spid = m.id CROSS JOIN ckxx ON ckxx.id = kc.ck "
                          "CROSS JOIN spxx s ON s.rowid = m.rowid WHERE ") +
           textCondition(QStringLiteral("m")) + QStringLiteral(" AND ckxx.ckmc = :ckmc ORDER BY m.spmc, m.id");
}

// The goods whose texts hold every run of three characters of the text, in that order (the
// index's phrase), checked again by the four conditions.
QString indexedSql()
{
    return QStringLiteral("SELECT ") + QLatin1String(Columns) +
           QStringLiteral(" FROM spxx_text CROSS JOIN spxx s ON s.rowid = spxx_text.rowid "
                          "CROSS JOIN kc ON kc.spid = s.id CROSS JOIN ckxx ON ckxx.id = kc.ck "
                          "WHERE spxx_text MATCH :phrase AND ") +
           textCondition(QStringLiteral("s")) + QStringLiteral(" AND ckxx.ckmc = :ckmc ORDER BY s.spmc, s.id");
}

// The goods `condition` names (the index of short runs, with its check), in the warehouse.
QString namedSql(const QString &condition)
{
    return QStringLiteral("SELECT ") + QLatin1String(Columns) +
           QStringLiteral(" FROM spxx s CROSS JOIN kc ON kc.spid = s.id CROSS JOIN ckxx ON ckxx.id = kc.ck WHERE ") +
           condition + QStringLiteral(" AND ckxx.ckmc = :ckmc ORDER BY s.spmc, s.id");
}

// The end of the text as one phrase of the index's query language (quoted, its quotes doubled).
// Every goods item that contains the text contains its end, and the four conditions check the
// whole text: the end alone is asked for because the runs of three characters that begin many
// codes ("690" of the barcodes made in China) are in almost every goods item, and the index
// reads through the goods of each run it is asked for. The end of a code or name is what
// sets it apart.
QString phrase(const QString &text)
{
    return QLatin1Char('"') + text.right(PhraseLength).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

} // namespace

QString goodsLookupText(const QString &code)
{
    QString text;
    text.reserve(code.size());
    for (const QChar c : code)
        if (c.category() != QChar::Other_Control)
            text.append(c);
    return text;
}

GoodsLookupPath prepareGoodsLookup(db::Query &results, const QString &code, const QString &warehouse)
{
    // The previous lookup's rows go now, before the index of short runs is asked: a statement
    // run beside a list still open makes the connection read the rest of that list first.
    results.close();
    const QString text = goodsLookupText(code);
    if (text.size() >= IndexedLookupLength) {
        results.setSql(indexedSql());
        results.bind(QStringLiteral("phrase"), phrase(text));
        results.bind(QStringLiteral("pattern"), shop::likePattern(text));
        results.bind(QStringLiteral("ckmc"), warehouse);
        return GoodsLookupPath::TextIndex;
    }
    if (!text.isEmpty()) {
        const shop::GoodsTextMatch match = shop::searchGoodsText(
            results.connection(), QStringLiteral("s"),
            {QStringLiteral("tm"), QStringLiteral("jm"), QStringLiteral("spmc"), QStringLiteral("id")}, text);
        if (match.indexed) {
            results.setSql(namedSql(match.condition));
            for (const auto &p : match.params)
                results.bind(p.first, p.second);
            results.bind(QStringLiteral("ckmc"), warehouse);
            return GoodsLookupPath::ShortRuns;
        }
    }
    results.setSql(scanSql());
    results.bind(QStringLiteral("pattern"), shop::likePattern(text));
    results.bind(QStringLiteral("ckmc"), warehouse);
    return GoodsLookupPath::Scan;
}

void warmGoodsLookup(db::Connection &c, const QString &warehouse)
{
    // Read backwards through the goods' rowids, so only the last few rows are read.
    const QString barcode =
        db::scalar(c, QStringLiteral("SELECT tm FROM spxx WHERE length(tm) >= :shortest ORDER BY rowid DESC LIMIT 1"),
                   {{QStringLiteral("shortest"), IndexedLookupLength}})
            .toString();
    if (barcode.isEmpty())
        return;
    db::Query results(c);
    prepareGoodsLookup(results, barcode, warehouse);
    results.open();
    results.fetchAll();
}

} // namespace till
