#pragma once
#include "common/demo.h"

#include <QString>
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

// The installation step: creates DIR/data/data.mdb (and DIR/data) with the schema and the
// rows a new database holds, and with demoGoods > 0 also fills a demo shop of that many goods
// and demoYears years of business (see fillDemo).
// The database key comes from the settings file (iniPath, else DIR/shop.ini, where the
// programs started in DIR read it) when it holds one; otherwise a fresh random key is made
// and written there (mode 0600). A key of the old format there (a shop that was not opened
// since the format changed) is refused.
// Refuses to touch an existing database. A failed creation leaves no database file behind.
CreateShopResult createShop(const QString &dir, const QString &iniPath = {}, int demoGoods = 0, int demoYears = 1,
                            const DemoProgress &progress = {});

// A fresh random database key: a raw 256-bit key, 64 hex digits from the system's random source.
QString newDatabaseKey();

} // namespace shop
