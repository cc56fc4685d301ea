#pragma once
#include <QString>
#include <functional>
#include <memory>

namespace db
{
class Connection;
}

namespace shop
{

// Outcome of creating a shop. The database key is never part of it.
struct CreateShopResult {
    bool ok = false;
    QString databasePath; // DIR/data/data.mdb
    QString settingsPath; // the shop.ini that holds the key
    bool newKey = false;  // a fresh key was made and written into the settings file
    QString error;        // why it failed (for the installer's message)
};

// Fills a newly created shop database (makedb's demo shop, tools/makedb/demo.h); throws db::Error
// when it fails.
using ShopFill = std::function<void(db::Connection &)>;

// The installation step: creates DIR/data/data.mdb (and DIR/data) with the schema and the
// rows a new database holds, then runs `fill` on it when given.
// The database key comes from the settings file (iniPath, else DIR/shop.ini, where the
// programs started in DIR read it) when it holds one; otherwise a fresh random key is made
// and written there (mode 0600). A key of the old format there (a shop that was not opened
// since the format changed) is refused.
// Refuses to touch an existing database. A failed creation leaves no database file behind.
CreateShopResult createShop(const QString &dir, const QString &iniPath = {}, const ShopFill &fill = {});

// A fresh random database key: a raw 256-bit key, 64 hex digits from the system's random source.
QString newDatabaseKey();

} // namespace shop
