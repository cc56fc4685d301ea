/*
 * Splits a period between the stored blocks of its whole days and the lines themselves. gather
 * hands the blocks to `out` in date order and notes the stretches they leave open; addLines then
 * reads those stretches and the tail up to d2. Lines therefore do not reach `out` in date order,
 * and after an error it may hold part of them. gather does not call finish(), which a PeriodLines
 * needs before its chains can be followed.
 */
#include "common/sales_digest/period.h"

namespace digest
{

namespace
{

// Adds the lines of [lo, hi) (or [lo, hi] by the statement) read from the lines themselves.
template <typename Out>
int addLines(sqlite3 *db, Statement &statement, const QByteArray &sql, bool tagged, const std::string &lo,
             const std::string &hi, Out &out)
{
    if (!statement.s) {
        const int rc = statement.prepare(db, sql);
        if (rc != SQLITE_OK)
            return rc;
    }
    sqlite3_reset(statement.s);
    statement.bindText(":lo", lo);
    statement.bindText(":hi", hi);
    const int parts = out.keys.set.parts();
    KeyPart key[2];
    int rc;
    while ((rc = sqlite3_step(statement.s)) == SQLITE_ROW) {
        // The parts point into the statement's current row and die at the next step, so addLine
        // must copy a key it keeps.
        for (int p = 0; p < parts; ++p)
            key[p] = keyPartOf(statement.s, p);
        if (tagged)
            out.addLine(key, columnOrNull(statement.s, parts), columnOrNull(statement.s, parts + 1),
                        columnOrNull(statement.s, parts + 2), columnOrNull(statement.s, parts + 3),
                        sqlite3_column_int(statement.s, parts + 4), keyPartOf(statement.s, parts + 5));
        else
            out.addLine(key, columnOrNull(statement.s, parts), columnOrNull(statement.s, parts + 1),
                        columnOrNull(statement.s, parts + 2));
    }
    sqlite3_reset(statement.s);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

} // namespace

template <typename Out>
int gather(sqlite3 *db, const Source &source, const std::string &d1, const std::string &d2, Out &out)
{
    if (compareNoCase(d1, d2) > 0)
        return SQLITE_OK;
    Statement blocks;
    int rc = blocks.prepare(db, "SELECT rq, sj FROM " + config().blocks +
                                    " WHERE ly = ?1 AND rq >= ?2 AND rq <= ?3 ORDER BY rq");
    if (rc != SQLITE_OK)
        return rc;
    sqlite3_bind_text(blocks.s, 1, source.name.constData(), int(source.name.size()), SQLITE_STATIC);
    sqlite3_bind_text(blocks.s, 2, d1.data(), int(d1.size()), SQLITE_STATIC);
    sqlite3_bind_text(blocks.s, 3, d2.data(), int(d2.size()), SQLITE_STATIC);
    std::vector<std::pair<std::string, std::string>> gaps; // [lo, hi)
    std::string lo = d1;
    while ((rc = sqlite3_step(blocks.s)) == SQLITE_ROW) {
        const std::string day(reinterpret_cast<const char *>(sqlite3_column_text(blocks.s, 0)),
                              size_t(sqlite3_column_bytes(blocks.s, 0)));
        // With d2 = "2024-03-31 23:59:59" the block of 03-30 serves, but that of 03-31 does not,
        // since "2024-04-01" sorts after d2; that day is read from the lines.
        const std::string next = nextDay(day);
        // A block serves a day only when every date of that day lies within the period.
        if (next.empty() || compareNoCase(d1, day) > 0 || compareNoCase(next, d2) > 0)
            continue;
        // Comes before lo moves, so a refused day stays in the open stretch. A refused block must
        // have added nothing, or its lines would count twice.
        if (!out.addBlock(static_cast<const unsigned char *>(sqlite3_column_blob(blocks.s, 1)),
                          size_t(sqlite3_column_bytes(blocks.s, 1))))
            continue; // an unreadable block: its day is read from the lines
        // lo is where coverage ends so far. Blocks for the 1st, 2nd and 4th, from the 1st on,
        // leave one gap, [3rd, 4th), and lo at the 5th.
        if (compareNoCase(lo, day) < 0)
            gaps.emplace_back(lo, day);
        lo = next;
    }
    if (rc != SQLITE_DONE)
        return rc;
    Statement halfOpen;
    for (const auto &[from, to] : gaps)
        if ((rc = addLines(db, halfOpen, source.halfOpen, source.tagged, from, to, out)) != SQLITE_OK)
            return rc;
    Statement closed;
    if (compareNoCase(lo, d2) <= 0)
        return addLines(db, closed, source.closed, source.tagged, lo, d2, out);
    return SQLITE_OK;
}

// The template's body is visible only here, so another type of `out` needs its own line to link.
template int gather<PeriodTotals>(sqlite3 *, const Source &, const std::string &, const std::string &, PeriodTotals &);
template int gather<PeriodLines>(sqlite3 *, const Source &, const std::string &, const std::string &, PeriodLines &);

} // namespace digest
