#pragma once
#include <QDate>
#include <QString>
#include <functional>

namespace db
{
class Connection;
}

// The sales lines digest (tables sales_digest_blocks and sales_digest_keys): each past day's sale
// lines packed into one block per lines table, so that a period's lines are summed per goods item by line_totals() (see
// common/sales_digest/sql_functions.h) without reading them one by one. The lines it covers, by the
// name line_totals() takes:
//   posxssp   the till's bill lines (date posxsd.xsrq, with the time);
//   lsxssp    retail sale lines, the till's "XS" copies included (lsxsd.xsrq);
//   lsxssp_ck the same lines per goods item and warehouse of their document (lsxsd.ck, the
//             key's second part, in spmc): quantity sl, amount zje, price dj * dzl and as
//             profit lr the weighed quantity sl * dzl (NULL where dj is NULL), so that the
//             profit Σ (dj - cbj) * sl * dzl at a warehouse's cost price cbj is djsl - cbj * lr;
//   pfxssp    wholesale sale lines (pfxsd.xsrq);
//   tempxsph  the statistics' sale lines (bz 'xs', date kdrq), grouped by goods item and name,
//             without price (djsl and lrsl are 0), with their profit (lr); and, when asked,
//             the customer returns too ('xt': every line but the purchases) and one warehouse
//             (ck) only.
// Customer return lines (xsthsp) were digested once; they are few and read plain now.
// The schema's triggers drop a day's block whenever its lines or documents change, whichever
// program writes; refreshSalesDigest() packs the days that have none.
namespace shop
{

// The tables and their triggers (part of the schema).
QString salesDigestScript();
// The tables alone (those missing), and the triggers alone (named sales_digest_<table>_<event>,
// and sales_digest_<source>_<table>_<event> for a source that packs a table a second way).
QString salesDigestTablesScript();
QString salesDigestTriggersScript();

// Whether every source's fingerprint stored in the file is the one this build gives (its lines'
// SQL, its triggers, the block format): a source whose definition changed must not be read
// through blocks packed under the old one.
bool salesDigestSourcesCurrent(db::Connection &connection);
// In the caller's write transaction: drops the blocks and keys of each source whose fingerprint
// differs from the stored one (or is not stored), makes its triggers again and stores the new
// fingerprint. Sources that did not change keep their blocks.
void renewSalesDigestSources(db::Connection &connection);
// In the caller's write transaction: stores every source's fingerprint as it is, keeping the
// blocks (for a shop whose digest was packed under these very definitions).
void recordSalesDigestSources(db::Connection &connection);
// In the caller's write transaction: gives every source that has none a stamp (the name under
// which the program's connections share the keys they read of it).
void stampSalesDigestSources(db::Connection &connection);

// Packs the days before `before` that lack a block, for every lines table, then reads the keys
// the blocks name into what the program's connections to the file share (a report's first
// period then finds them read); stops when keepGoing returns false. Returns the number of days
// packed.
int refreshSalesDigest(db::Connection &connection, const QDate &before, const std::function<bool()> &keepGoing = {});

// Reads the digest's totals of the current year (up to `today`) on `connection`, as the first
// report would, so that it finds the keys read, the file's pages at hand and room for its
// totals (see digest::warmLineDigest()). Run by the packing thread after its first round.
void warmSalesDigest(db::Connection &connection, const QDate &today, const std::function<bool()> &keepGoing = {});

} // namespace shop
