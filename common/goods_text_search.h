#pragma once
#include "platform/db/query.h"

#include <QString>
#include <QStringList>

#include <optional>

// The goods that a typed text finds: those whose code, barcode, short code, name or size and
// model (the columns a search names) contain the text (LIKE '%text%', the text's '%', '_' and
// '\' matching only themselves, letters A-Z in either case).
//
// The check is the SQL function contains_text(text, column, ...), which this unit makes known
// to every connection: what the LIKE conditions of those columns find, in one call per goods
// item instead of one LIKE per column, which is most of the time of a search that reads every
// goods item.
//
// A text of three characters or more is first looked up in the indexes of the goods texts
// (spxx_text; spxx_spec_text for the size and model), which name the few goods that may
// contain it; the check then reads those goods alone, so the rows are exactly those the LIKE
// conditions find among all goods. A list of them is sorted in its own order (the matches are
// few). A text that many goods contain, or a shorter one (the index holds runs of three
// characters), is checked over all goods, read in the list's order: there the matches are close
// together and the first rows come at once. A search of the four goods texts for a text too
// short for the indexes may read instead the table goods_search_text, those four texts joined
// into one per goods item in the goods list's name order (matchJoinedGoodsText()): one value per
// goods item, the same rows. A search asks searchGoodsText(), which first looks a text of one or two
// characters up in the index of every such run of the goods texts (spxx_runs), so that a short
// text few goods contain, or none, is found without reading every goods item either.
namespace shop
{

// The shortest text the indexes of the goods texts answer, in characters.
inline constexpr int IndexedSearchLength = 3;
// The most candidates the index hands a search that then sorts them; past this the goods are
// read in the list's order instead.
inline constexpr int IndexedSearchMostRows = 1000;

// The columns of the goods the indexes hold, and so the only ones a search may name.
QStringList goodsTextColumns();

// A search's condition on the goods table, with its values.
struct GoodsTextMatch {
    // The index named the goods: `condition` names them by rowid, and the few rows found are
    // sorted. Otherwise `condition` is the check alone, read in the list's order.
    bool indexed = false;
    QString condition;
    db::Params params;
};

// The condition that finds the goods of `table` (the name or alias of spxx in the caller's
// statement) whose `columns` (of goodsTextColumns()) contain `typed`. The indexes are asked how
// many goods they name (at most `mostRows` + 1 are counted) to choose how the rows are found;
// the rows are the same either way. `columns` must not be empty.
GoodsTextMatch matchGoodsText(db::Connection &c, const QString &table, const QStringList &columns, const QString &typed,
                              int mostRows = IndexedSearchMostRows);

// The condition a goods search uses, the same goods as matchGoodsText(): a text shorter than
// IndexedSearchLength is first looked up in the index of every run of one or two characters of
// the goods texts (spxx_runs), and the goods it names, when no more than `mostRows` (none for a
// text nobody has), are `indexed` as matchGoodsText() names the goods of a longer text. A text
// that more goods contain, or a longer one, is matchGoodsText()'s.
GoodsTextMatch searchGoodsText(db::Connection &c, const QString &table, const QStringList &columns,
                               const QString &typed, int mostRows = IndexedSearchMostRows);

// Registers the tokenizer of spxx_runs on the connection when it has not got it yet (the
// programs' connections have it from their opening); throws db::Error when the engine refuses.
void requireGoodsRunsTokenizer(db::Connection &c);

// The same goods for a count, which reads every match: through the indexes (searchGoodsText())
// while they name no more than an eighth of the goods (and at least up to
// IndexedSearchMostRows).
GoodsTextMatch matchGoodsTextToCount(db::Connection &c, const QString &table, const QStringList &columns,
                                     const QString &typed);
// The goods that a search of the four goods texts (code, barcode, short code and name, the
// columns of goods_search_text) for a text shorter than IndexedSearchLength finds, as a
// condition on goods_search_text (`table`, its name or
// alias in the caller's statement): one value per goods item to read where the indexes do not
// name the goods. Its rows are read in the goods list's name order (spmc, then id, the goods
// without a name first) by ordering them by joinedGoodsTextOrder(table), which is that table's
// key. Nothing for other columns, a longer text, or one holding the character between the
// joined texts.
std::optional<GoodsTextMatch> matchJoinedGoodsText(const QString &table, const QStringList &columns,
                                                   const QString &typed);
QString joinedGoodsTextOrder(const QString &table);

// The statement that counts the goods whose `columns` contain `typed`, the way
// matchGoodsTextToCount() chooses, or over the joined texts where matchJoinedGoodsText() answers;
// `table` names spxx in it.
struct GoodsTextCount {
    QString sql;
    db::Params params;
};
GoodsTextCount goodsTextCount(db::Connection &c, const QString &table, const QStringList &columns,
                              const QString &typed);
// The number of goods whose `columns` contain `typed`, counted so.
qint64 countGoodsText(db::Connection &c, const QStringList &columns, const QString &typed);

} // namespace shop
