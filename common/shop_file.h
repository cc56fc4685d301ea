#pragma once
#include <QString>
#include <memory>

namespace db
{
class Connection;
}

namespace shop
{

// The shop database as a program opens it.
struct OpenedShop {
    std::unique_ptr<db::Connection> connection;
    bool converted = false; // this open converted a shop of the old format (tell the user once)
};

// Opens the shop database at `path` with the key kept in shop.ini and the page cache size set
// there (CacheSizeMB, default 64), refusing what is not the shop as openShopDatabase(path, key)
// of open_shop.h does.
//
// A shop made before the current format (SQLCipher 3 scheme, 1 KB pages, its 32-character
// passphrase in shop.ini) is converted on its first open: it is copied into a new file of the
// current format beside it with a new random key, the copy is checked (integrity check, the
// same row count in every table), the files swap and the old one stays as data.mdb.v3, and
// shop.ini then holds the new key (and, for restoring older backups, the old passphrase). The
// new key is written to shop.ini before the copy takes the database's place, so an
// interruption at any point leaves a shop that the next start opens or finishes converting.
//
// Throws db::Error (missing file, wrong key, a failed conversion with the old file as it was).
OpenedShop openShopDatabase(const QString &path);
// The shop of a running program: data/data.mdb under the current directory, opened as above.
OpenedShop openShopDatabase();

// The message shown once after a conversion.
QString conversionNotice(const QString &path);

// The page cache size of shop.ini in megabytes (64 when absent or not a positive number).
int cacheSizeSetting();

} // namespace shop
