#pragma once
#include <QString>

namespace db
{
class Connection;
class Query;
} // namespace db

namespace till
{

// The till's goods lookup: the goods stocked in a warehouse (a kc row there, whatever its
// quantity) whose barcode, short code, name or number contains a typed text (LIKE '%text%',
// the text's '%', '_' and '\' matching only themselves), one row per such stock row, ordered by
// name and number, with the columns spmc, id, sj, tm, dw, ggxh, ys, tjsp, jm.
//
// A text of three characters or more is looked up in the index of the goods texts (the table
// spxx_text, kept current by triggers whatever program writes the goods), which names the few
// goods that may match; the four conditions are then checked on those goods alone. A shorter
// text is looked up in the index of every run of one or two characters (spxx_runs) when that
// names few goods (none, for a text nobody has); a short text that many goods contain is
// checked on every goods item in the list's order, where its first rows come at once.
enum class GoodsLookupPath { TextIndex, ShortRuns, Scan };

// The shortest text the index of the goods texts answers.
constexpr int IndexedLookupLength = 3;

// The text a typed or scanned code is looked up by: the code without its control characters
// (a scanner's NUL, tab or line end, pasted or sent through an input method, match nothing and
// are no part of the index's query language).
QString goodsLookupText(const QString &code);

// Gives `results` the statement and values of a lookup of goodsLookupText(text); opening it
// (or refreshing a model over it) reads the rows. Returns how it looks the goods up.
GoodsLookupPath prepareGoodsLookup(db::Query &results, const QString &text, const QString &warehouse);

// Readies a connection for its first scan, which would otherwise read from the disk (and
// decrypt) the pages that every later lookup finds in the connection's page cache: the upper
// levels of the index of the goods texts, of the goods and of the stock, and the statement of
// the lookup. Runs the lookup of the barcode of the goods item entered last in `warehouse`
// and drops its rows. Throws db::Error.
void warmGoodsLookup(db::Connection &c, const QString &warehouse);

} // namespace till
