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

// Packs every day of `source` before `before` that has lines and no block, one day per
// write transaction (another program's save waits at most for one day's packing). Stops early
// when keepGoing returns false. Returns the number of days packed.
int refreshLineDigest(db::Connection &connection, const QString &source, const QDate &before,
                      const std::function<bool()> &keepGoing = {});

} // namespace digest
