#pragma once
#include "common/sales_digest/source.h"

namespace digest
{

// Line totals per goods item over a period, read from day blocks.
//
// A period of a busy shop holds millions of document lines; summing them per goods item row by
// row costs seconds. The digest keeps, for each day before today, the lines of that day packed
// into one block (a row of the digest table: per line the number of its key, and its quantity,
// amount and price; the keys are numbered once, in a table of their own), so a year is a few
// hundred rows to read and sum in memory. Triggers on the lines and their documents (kept with the schema) delete the
// block of a day whose lines change; refreshLineDigest() packs the days that have no block. A day without a block, and
// the first and last day of a period given with times, are read from the lines themselves: the totals are always those
// of the lines as they are now.
//
// In SQL: the table-valued function line_totals(source, d1, d2) gives one row per goods key of
// the source's lines whose date d has d1 <= d <= d2 (compared as the lines' NOCASE text,
// exactly as BETWEEN would), with the key in spid (and spmc for a source grouped by goods
// and name) and, over all of the key's lines and over those whose amount is above zero (the
// columns starting with z):
//   n / zn        the number of lines;
//   sl, zje / zsl, zzje   the totals of quantity and amount (NULL where every value is NULL, as
//                 SUM gives);
//   djsl, lrsl / zdjsl, zlrsl   over the lines with both price and quantity: the total of price
//                 times quantity, and of quantity, so that the profit of the lines at a
//                 purchase price jj is djsl - jj * lrsl.
//   lr / zlr      for a tagged source (tempxsph), the total of the lines' profit (NULL where
//                 every value is NULL, as SUM gives; NULL for the other sources).
// A tagged source's lines have a kind and a warehouse: line_totals() reads those of kind 0 (the
// sales, bz 'xs') of every warehouse, unless the constraint withxt = 1 asks for every kind (the
// customer returns too: every line but the purchases) and ck = :ck for the lines of one warehouse
// (NOCASE, as the lines' column compares; NULL takes none):
//   SELECT ... FROM line_totals('tempxsph', :d1, :d2) g WHERE g.withxt = 1 AND g.ck = :ck
// Asked in the order ORDER BY lr DESC[, spid[, spmc]], the rows come so (a profit of NULL last,
// equal profits in the order of the key) without the engine sorting them: a ranking's first
// rows meet the goods table for those rows alone.
// Each key's totals are summed plainly (a key has a handful of lines a day); a footer sums the
// keys with the engine's compensated total(). The rows come in the order of their keys (NOCASE,
// the name after the goods item, NULL first), as GROUP BY gives them.
//
// line_rows(source, d1, d2, key) gives the lines of one key of a source grouped by goods item
// (spid, sl, zje, dj; NULL where the line has NULL), in the order they were met. A list that
// reads the period goods item by goods item (the ranking) calls it once per goods item: the
// period's lines are gathered at the first call and kept by the connection while the period
// asked is the same and the file has not changed (its data version and the connection's own
// change count).
//
// Makes line_totals() and line_rows() known to every db::Connection opened from now on (through
// platform/db's registration hook), reading the blocks from `blocksTable` (columns ly: the
// source's name, rq: the day as yyyy-MM-dd, hs: the line count, sj: the block) and the numbered
// keys the blocks name from `keysTable` (columns ly, id: the number, spid, spmc). The program's
// connections to one file share the keys they read under the stamp `stampsTable` holds for the
// source (columns ly, stamp: a text written once and written anew whenever the source's keys
// are made again); a source without a stamp is read by each connection alone. Called once,
// before the first connection opens.
void installLineDigest(const QString &blocksTable, const QString &keysTable, const QString &stampsTable,
                       const QList<DigestSource> &sources);

} // namespace digest
