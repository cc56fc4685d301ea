#include "common/goods_text_search.h"
#include "common/search_text.h"
#include "platform/db/error.h"

#include <limits>

namespace shop
{

namespace
{

// The columns of spxx_text, and of spxx_spec_text.
const QStringList &textColumns()
{
    static const QStringList columns{QStringLiteral("id"), QStringLiteral("tm"), QStringLiteral("jm"),
                                     QStringLiteral("spmc")};
    return columns;
}
const QString &specColumn()
{
    static const QString column = QStringLiteral("ggxh");
    return column;
}

// The characters of the text's end that the index is asked for: every goods item that contains
// the text contains its end, and the LIKE conditions check the whole text. The runs of three
// characters that begin many codes ("690" of the barcodes made in China, "1000" of the goods
// numbers) are in almost every goods item; the end of a code or name is what sets it apart.
constexpr int PhraseLength = 6;

// The end of the text as one phrase of the index's query language (quoted, its quotes doubled),
// restricted to the columns searched when they are not all of them.
QString phrase(const QStringList &columns, const QList<uint> &codePoints)
{
    const QList<uint> end = codePoints.mid(qMax(0, codePoints.size() - PhraseLength));
    QString quoted = QString::fromUcs4(reinterpret_cast<const char32_t *>(end.constData()), end.size());
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    quoted = QLatin1Char('"') + quoted + QLatin1Char('"');
    if (columns.isEmpty())
        return quoted;
    return QLatin1Char('{') + columns.join(QLatin1Char(' ')) + QStringLiteral("} : ") + quoted;
}

QString likeConditions(const QString &table, const QStringList &columns)
{
    QStringList terms;
    for (const QString &column : columns)
        terms << likeCondition(table + QLatin1Char('.') + column, QStringLiteral("goods_pattern"));
    return QLatin1Char('(') + terms.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

// The rowids of the goods the indexes name for the text, and the values of that statement.
struct Candidates {
    QString sql;
    db::Params params;
};

Candidates candidates(const QStringList &columns, const QList<uint> &codePoints)
{
    QStringList inText;
    for (const QString &column : textColumns())
        if (columns.contains(column, Qt::CaseInsensitive))
            inText << column;
    QStringList selects;
    Candidates found;
    if (!inText.isEmpty()) {
        selects << QStringLiteral("SELECT rowid FROM spxx_text WHERE spxx_text MATCH :goods_phrase");
        found.params.append({QStringLiteral("goods_phrase"),
                             phrase(inText.size() == textColumns().size() ? QStringList() : inText, codePoints)});
    }
    if (columns.contains(specColumn(), Qt::CaseInsensitive)) {
        selects << QStringLiteral("SELECT rowid FROM spxx_spec_text WHERE spxx_spec_text MATCH :goods_spec_phrase");
        found.params.append({QStringLiteral("goods_spec_phrase"), phrase({}, codePoints)});
    }
    found.sql = selects.join(QStringLiteral(" UNION "));
    return found;
}

void checkColumns(const QStringList &columns)
{
    if (columns.isEmpty())
        throw db::Error(QStringLiteral("a goods search names no column"));
    for (const QString &column : columns)
        if (!goodsTextColumns().contains(column, Qt::CaseInsensitive))
            throw db::Error(QStringLiteral("the goods texts are not indexed by column %1").arg(column));
}

} // namespace

QStringList goodsTextColumns()
{
    return textColumns() + QStringList{specColumn()};
}

GoodsTextMatch matchGoodsText(db::Connection &c, const QString &table, const QStringList &columns, const QString &typed,
                              int mostRows)
{
    checkColumns(columns);
    GoodsTextMatch match;
    match.condition = likeConditions(table, columns);
    match.params.append({QStringLiteral("goods_pattern"), likePattern(typed)});
    const QList<uint> codePoints = typed.toUcs4();
    if (codePoints.size() < IndexedSearchLength)
        return match;
    const Candidates named = candidates(columns, codePoints);
    // The goods the indexes name, counted no further than the most a sort takes.
    db::Params limited = named.params;
    limited.append({QStringLiteral("goods_most"), mostRows + 1});
    const qint64 count =
        db::scalar(c, QStringLiteral("SELECT count(*) FROM (") + named.sql + QStringLiteral(" LIMIT :goods_most)"),
                   limited)
            .toLongLong();
    if (count > mostRows)
        return match;
    match.indexed = true;
    match.condition = QStringLiteral("(%1.rowid IN (%2) AND %3)").arg(table, named.sql, match.condition);
    match.params += named.params;
    return match;
}

GoodsTextMatch matchGoodsTextToCount(db::Connection &c, const QString &table, const QStringList &columns,
                                     const QString &typed)
{
    // A count reads every match either way: through the index it looks up each goods item the
    // index names, over all goods it reads the goods name index through. The first costs about
    // as much as the second when an eighth of the goods are named.
    const qint64 goods = db::scalar(c, QStringLiteral("SELECT max(rowid) FROM spxx")).toLongLong();
    const int mostRows =
        int(qBound(qint64(IndexedSearchMostRows), goods / 8, qint64(std::numeric_limits<int>::max() - 1)));
    return matchGoodsText(c, table, columns, typed, mostRows);
}

qint64 countGoodsText(db::Connection &c, const QStringList &columns, const QString &typed)
{
    const GoodsTextMatch match = matchGoodsTextToCount(c, QStringLiteral("spxx"), columns, typed);
    return db::scalar(c, QStringLiteral("SELECT count(*) FROM spxx WHERE ") + match.condition, match.params)
        .toLongLong();
}

} // namespace shop
