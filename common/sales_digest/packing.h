#pragma once
#include <QDate>
#include <QString>
#include <functional>

namespace db
{
class Connection;
}

namespace digest
{

// Reads the keys of every lines table as `connection` sees them into what the program's
// connections to the same file share, so that the first statement that reads a period finds
// them read (a quarter of a million keys of a lines table take 0.1 to 0.25 s to read).
void readLineDigestKeys(db::Connection &connection);

// Reads every source's totals of [from, to] on `connection` (every kind of a tagged source's
// lines), as a report would: what the program's connections share of it (the keys, the room for
// the totals when `connection` closes) and the file's pages are then at hand for the first
// report. Stops between sources when keepGoing returns false.
void warmLineDigest(db::Connection &connection, const QDate &from, const QDate &to,
                    const std::function<bool()> &keepGoing = {});

// Packs every day of `source` before `before` that has lines and no block, one day per
// write transaction (another program's save waits at most for one day's packing). Stops early
// when keepGoing returns false. Returns the number of days packed.
int refreshLineDigest(db::Connection &connection, const QString &source, const QDate &before,
                      const std::function<bool()> &keepGoing = {});

} // namespace digest
