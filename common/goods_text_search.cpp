#include "common/goods_text_search.h"
#include "platform/db/error.h"
#include "platform/db/sql_functions.h"

#include <cstring>
#include <fts5.h>
#include <limits>
#include <sqlite3.h>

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

// A letter A-Z made small; any other byte as it is (UTF-8 sequences are bytes 0x80 and above).
inline unsigned char smallLetter(unsigned char c)
{
    return c - 'A' < 26u ? static_cast<unsigned char>(c | 0x20) : c;
}

// Whether the text from `at` to `end` begins with `rest` (its letters made small), letters A-Z in
// either case.
inline bool continuesWith(const unsigned char *at, const unsigned char *end, const unsigned char *rest,
                          qsizetype length)
{
    if (end - at < length)
        return false;
    for (qsizetype i = 0; i < length; ++i)
        if (smallLetter(at[i]) != rest[i])
            return false;
    return true;
}

// Whether the text from `text` to `end` contains `part` (its letters made small), letters A-Z in
// either case.
bool containsPart(const unsigned char *text, const unsigned char *end, const QByteArray &part)
{
    const auto *wanted = reinterpret_cast<const unsigned char *>(part.constData());
    const qsizetype length = part.size();
    if (length == 0)
        return true;
    const unsigned char first = wanted[0];
    if (first - 'a' < 26u) {
        // A letter: looked for in either case, each with memchr(), far faster than byte by byte.
        const unsigned char capital = first ^ 0x20;
        const unsigned char *small = static_cast<const unsigned char *>(std::memchr(text, first, end - text));
        const unsigned char *large = static_cast<const unsigned char *>(std::memchr(text, capital, end - text));
        while (small || large) {
            const unsigned char *found = !large || (small && small < large) ? small : large;
            if (continuesWith(found + 1, end, wanted + 1, length - 1))
                return true;
            if (found == small)
                small = static_cast<const unsigned char *>(std::memchr(found + 1, first, end - found - 1));
            else
                large = static_cast<const unsigned char *>(std::memchr(found + 1, capital, end - found - 1));
        }
        return false;
    }
    for (const void *at = std::memchr(text, first, end - text); at;) {
        const auto *found = static_cast<const unsigned char *>(at);
        if (continuesWith(found + 1, end, wanted + 1, length - 1))
            return true;
        at = std::memchr(found + 1, first, end - found - 1);
    }
    return false;
}

// The end of a text read as LIKE reads it: up to its first zero character.
const unsigned char *likeEnd(const unsigned char *text, const unsigned char *end)
{
    const void *zero = std::memchr(text, 0, end - text);
    return zero ? static_cast<const unsigned char *>(zero) : end;
}

// The typed part made small, kept by the engine for the statement's next rows (argument 0);
// null when the engine could not keep it (the error is set).
const QByteArray *smallPart(sqlite3_context *context, const unsigned char *typed)
{
    auto *part = static_cast<QByteArray *>(sqlite3_get_auxdata(context, 0));
    if (part)
        return part;
    part = new QByteArray(reinterpret_cast<const char *>(typed));
    for (char &c : *part)
        c = char(smallLetter(static_cast<unsigned char>(c)));
    sqlite3_set_auxdata(context, 0, part, [](void *kept) { delete static_cast<QByteArray *>(kept); });
    part = static_cast<QByteArray *>(sqlite3_get_auxdata(context, 0));
    if (!part) // not kept: the engine freed it
        sqlite3_result_error_nomem(context);
    return part;
}

// contains_text(part, column, ...): as `column LIKE '%part%' ESCAPE '\' OR ...` with the part's
// '%', '_' and '\' escaped, in one call per row rather than one LIKE per column: 1 when a column
// contains the part, letters A-Z in either case (the engine's LIKE folds no other letter);
// otherwise NULL when the part or a column is NULL, else 0. Like LIKE it reads a text up to its
// first zero character.
void containsText(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    const unsigned char *typed = sqlite3_value_text(argv[0]);
    if (!typed) {
        sqlite3_result_null(context);
        return;
    }
    const QByteArray *part = smallPart(context, typed);
    if (!part)
        return;
    bool unknown = false;
    for (int i = 1; i < argc; ++i) {
        const unsigned char *text = sqlite3_value_text(argv[i]);
        if (!text) {
            unknown = true;
        } else if (containsPart(text, likeEnd(text, text + sqlite3_value_bytes(argv[i])), *part)) {
            sqlite3_result_int(context, 1);
            return;
        }
    }
    if (unknown)
        sqlite3_result_null(context);
    else
        sqlite3_result_int(context, 0);
}

// The character between the texts of goods_search_text.texts.
constexpr char JoinedTextsSeparator = 31;

// contains_joined(part, texts): as contains_text(part, column, ...) over the columns that
// `texts` holds joined by JoinedTextsSeparator (goods_search_text.texts), each read up to its
// first zero character as LIKE reads it; `part` must not hold the separator. NULL when the part
// or the texts are NULL.
void containsJoined(sqlite3_context *context, int, sqlite3_value **argv)
{
    const unsigned char *typed = sqlite3_value_text(argv[0]);
    const unsigned char *texts = sqlite3_value_text(argv[1]);
    if (!typed || !texts) {
        sqlite3_result_null(context);
        return;
    }
    const QByteArray *part = smallPart(context, typed);
    if (!part)
        return;
    const unsigned char *end = texts + sqlite3_value_bytes(argv[1]);
    // A part that holds neither the separator nor a zero character (none does) matches only
    // within one text: with no zero character in the texts, they are looked at in one go.
    if (!part->contains(JoinedTextsSeparator) && !std::memchr(texts, 0, end - texts)) {
        sqlite3_result_int(context, containsPart(texts, end, *part) ? 1 : 0);
        return;
    }
    for (const unsigned char *text = texts; text <= end;) {
        const void *separator = std::memchr(text, JoinedTextsSeparator, end - text);
        const unsigned char *textEnd = separator ? static_cast<const unsigned char *>(separator) : end;
        if (containsPart(text, likeEnd(text, textEnd), *part)) {
            sqlite3_result_int(context, 1);
            return;
        }
        text = textEnd + 1;
    }
    sqlite3_result_int(context, 0);
}

// The tokenizer "goods_runs" of the index of short runs (spxx_runs): a goods text gives every
// run of one character and every run of two, letters A-Z made small as LIKE folds them, read up
// to its first zero character as LIKE reads it; a text typed to look for (1 or 2 characters) is
// one token, made small the same way. A character is a byte that does not continue one before it
// and the continuing bytes (0x80-0xBF) its first byte announces, so that a malformed text is cut
// where a typed text's characters begin and end in it.
int runsCreate(void *, const char **, int, Fts5Tokenizer **tokenizer)
{
    static int none = 0;
    *tokenizer = reinterpret_cast<Fts5Tokenizer *>(&none);
    return SQLITE_OK;
}

void runsDelete(Fts5Tokenizer *) {}

int characterLength(const unsigned char *at, const unsigned char *end)
{
    const unsigned char first = *at;
    const int continuing = first >= 0xF0 ? 3 : first >= 0xE0 ? 2 : first >= 0xC0 ? 1 : 0;
    int length = 1;
    while (length <= continuing && at + length < end && (at[length] & 0xC0) == 0x80)
        ++length;
    return length;
}

int runsTokenize(Fts5Tokenizer *, void *context, int flags, const char *text, int bytes,
                 int (*token)(void *, int, const char *, int, int, int))
{
    const auto *begin = reinterpret_cast<const unsigned char *>(text);
    const unsigned char *end = likeEnd(begin, begin + qMax(0, bytes));
    QByteArray small(reinterpret_cast<const char *>(begin), int(end - begin));
    for (char &c : small)
        c = char(smallLetter(static_cast<unsigned char>(c)));
    if (flags & FTS5_TOKENIZE_QUERY)
        return small.isEmpty() ? SQLITE_OK : token(context, 0, small.constData(), int(small.size()), 0, bytes);
    const auto *folded = reinterpret_cast<const unsigned char *>(small.constData());
    const unsigned char *foldedEnd = folded + small.size();
    for (const unsigned char *at = folded; at < foldedEnd;) {
        const int first = characterLength(at, foldedEnd);
        const int start = int(at - folded);
        int rc = token(context, 0, reinterpret_cast<const char *>(at), first, start, start + first);
        if (rc == SQLITE_OK && at + first < foldedEnd) {
            const int pair = first + characterLength(at + first, foldedEnd);
            rc = token(context, 0, reinterpret_cast<const char *>(at), pair, start, start + pair);
        }
        if (rc != SQLITE_OK)
            return rc;
        at += first;
    }
    return SQLITE_OK;
}

// FTS5's interface on a connection, null without it.
fts5_api *fts5Interface(sqlite3 *db)
{
    fts5_api *api = nullptr;
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT fts5(?1)", -1, &statement, nullptr) == SQLITE_OK) {
        sqlite3_bind_pointer(statement, 1, static_cast<void *>(&api), "fts5_api_ptr", nullptr);
        sqlite3_step(statement);
    }
    sqlite3_finalize(statement);
    return api;
}

void registerContainsText(sqlite3 *db)
{
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    sqlite3_create_function_v2(db, "contains_text", -1, flags, nullptr, containsText, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "contains_joined", 2, flags, nullptr, containsJoined, nullptr, nullptr, nullptr);
    // Every connection that writes goods keeps spxx_runs through its triggers, and so needs its
    // tokenizer.
    static fts5_tokenizer runs{runsCreate, runsDelete, runsTokenize};
    if (fts5_api *api = fts5Interface(db))
        api->xCreateTokenizer(api, "goods_runs", nullptr, &runs, nullptr);
}

// contains_text() is known to every connection the programs open.
const bool installed = [] {
    db::addSqlFunctions(registerContainsText);
    return true;
}();

// The condition that one of the table's columns contains the typed text (:goods_text).
QString containsCondition(const QString &table, const QStringList &columns)
{
    QStringList qualified;
    for (const QString &column : columns)
        qualified << table + QLatin1Char('.') + column;
    return QStringLiteral("contains_text(:goods_text, ") + qualified.join(QStringLiteral(", ")) + QLatin1Char(')');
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

// The typed text as the query of spxx_runs: one token (the tokenizer makes it so), quoted, in the
// columns searched.
QString runsQuery(const QStringList &columns, const QString &typed)
{
    QStringList named;
    for (const QString &column : goodsTextColumns())
        if (columns.contains(column, Qt::CaseInsensitive))
            named << column;
    QString quoted = typed;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('{') + named.join(QLatin1Char(' ')) + QStringLiteral("} : \"") + quoted + QLatin1Char('"');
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
    match.condition = containsCondition(table, columns);
    match.params.append({QStringLiteral("goods_text"), typed});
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

GoodsTextMatch searchGoodsText(db::Connection &c, const QString &table, const QStringList &columns,
                               const QString &typed, int mostRows)
{
    checkColumns(columns);
    const qsizetype length = typed.toUcs4().size();
    // An empty text finds every goods item; a zero character ends the text LIKE reads.
    if (length == 0 || length >= IndexedSearchLength || typed.contains(QChar(0)))
        return matchGoodsText(c, table, columns, typed, mostRows);
    const QString named = QStringLiteral("SELECT rowid FROM spxx_runs WHERE spxx_runs MATCH :goods_runs");
    const db::Params query{{QStringLiteral("goods_runs"), runsQuery(columns, typed)}};
    db::Params limited = query;
    limited.append({QStringLiteral("goods_most"), mostRows + 1});
    const qint64 count =
        db::scalar(c, QStringLiteral("SELECT count(*) FROM (") + named + QStringLiteral(" LIMIT :goods_most)"), limited)
            .toLongLong();
    if (count > mostRows)
        return matchGoodsText(c, table, columns, typed, mostRows);
    // The index names exactly the goods that contain the text; the check stays, as for the
    // runs of three.
    GoodsTextMatch match;
    match.indexed = true;
    match.condition = QStringLiteral("(%1.rowid IN (%2) AND %3)").arg(table, named, containsCondition(table, columns));
    match.params.append({QStringLiteral("goods_text"), typed});
    match.params += query;
    return match;
}

void requireGoodsRunsTokenizer(db::Connection &c)
{
    fts5_api *api = fts5Interface(c.handle());
    void *data = nullptr;
    fts5_tokenizer found{};
    if (!api || api->xFindTokenizer(api, "goods_runs", &data, &found) != SQLITE_OK)
        registerContainsText(c.handle());
    api = fts5Interface(c.handle());
    if (!api || api->xFindTokenizer(api, "goods_runs", &data, &found) != SQLITE_OK)
        throw db::Error(QStringLiteral("the engine has no tokenizer goods_runs"));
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
    return searchGoodsText(c, table, columns, typed, mostRows);
}

std::optional<GoodsTextMatch> matchJoinedGoodsText(const QString &table, const QStringList &columns,
                                                   const QString &typed)
{
    checkColumns(columns);
    // The joined texts are those of the four columns: a search of fewer would find more.
    for (const QString &column : textColumns())
        if (!columns.contains(column, Qt::CaseInsensitive))
            return std::nullopt;
    // A longer text is looked up in the indexes, or found often enough that the goods name
    // index gives the first rows at once.
    if (columns.contains(specColumn(), Qt::CaseInsensitive) || typed.isEmpty() ||
        typed.toUcs4().size() >= IndexedSearchLength || typed.contains(QLatin1Char(JoinedTextsSeparator)))
        return std::nullopt;
    GoodsTextMatch match;
    match.condition = QStringLiteral("contains_joined(:goods_text, %1.texts)").arg(table);
    match.params.append({QStringLiteral("goods_text"), typed});
    return match;
}

QString joinedGoodsTextOrder(const QString &table)
{
    return QStringLiteral("%1.named, %1.spmc, %1.id").arg(table);
}

GoodsTextCount goodsTextCount(db::Connection &c, const QString &table, const QStringList &columns, const QString &typed)
{
    const GoodsTextMatch match = matchGoodsTextToCount(c, table, columns, typed);
    if (!match.indexed)
        if (const auto joined = matchJoinedGoodsText(QStringLiteral("g"), columns, typed))
            return {QStringLiteral("SELECT count(*) FROM goods_search_text g WHERE ") + joined->condition,
                    joined->params};
    return {QStringLiteral("SELECT count(*) FROM spxx %1 WHERE ").arg(table) + match.condition, match.params};
}

qint64 countGoodsText(db::Connection &c, const QStringList &columns, const QString &typed)
{
    const GoodsTextCount count = goodsTextCount(c, QStringLiteral("spxx"), columns, typed);
    return db::scalar(c, count.sql, count.params).toLongLong();
}

} // namespace shop
