#include "common/shop_file.h"
#include "common/install.h"
#include "common/open_shop.h"
#include "platform/db/connection.h"
#include "platform/db/convert.h"
#include "platform/db/error.h"
#include "platform/sys/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace shop
{

namespace
{

using sys::Settings;

// Writes a key and reads it back: a key that is not in the file must never become the
// database's only key.
void storeKey(const char *name, const QString &value)
{
    Settings::setValue(name, value);
    if (Settings::value(name) != value)
        throw db::Error(QStringLiteral("无法写入设置文件：%1").arg(Settings::path()));
}

// The conversion is done: the new key is the database key, the old passphrase is kept.
void finishConversion(const QString &newKey, const QString &oldPassphrase)
{
    storeKey(Settings::OldDatabasePassword, oldPassphrase);
    storeKey(Settings::DatabasePassword, newKey);
    Settings::remove(Settings::PendingDatabaseKey);
}

std::unique_ptr<db::Connection> openCurrent(const QString &path, const QByteArray &key)
{
    auto connection = openShopDatabase(path, key);
    connection->setCacheSize(cacheSizeSetting());
    return connection;
}

} // namespace

int cacheSizeSetting()
{
    bool ok = false;
    const int megabytes = Settings::value(Settings::CacheSizeMB).trimmed().toInt(&ok);
    return ok && megabytes > 0 ? megabytes : 64;
}

QString conversionNotice(const QString &path)
{
    return QStringLiteral("数据库已转换为新的加密格式，打开更快、更安全。原来的文件保留为 %1，"
                          "新的数据库密钥已写入设置文件。")
        .arg(QFileInfo(db::legacyFileName(path)).fileName());
}

OpenedShop openShopDatabase(const QString &path)
{
    OpenedShop opened;
    const QString key = Settings::value(Settings::DatabasePassword);
    if (key.isEmpty() || db::isRawKey(key.toLatin1())) {
        // The current format (an empty key is refused by the connection after the check for
        // the file itself, so a missing file is reported as such).
        opened.connection = openCurrent(path, key.toUtf8());
        return opened;
    }

    // shop.ini holds the passphrase of the old format.
    const QString pending = Settings::value(Settings::PendingDatabaseKey);
    const bool pendingKey = db::isRawKey(pending.toLatin1());
    const QString part = db::convertedPartName(path);
    if (pendingKey && !QFileInfo::exists(path) && QFileInfo::exists(db::legacyFileName(path)) &&
        db::opensWith(part, db::Cipher::rawKey(pending.toLatin1()))) {
        // Interrupted between the two renames of the swap.
        if (!QFile::rename(part, path))
            throw db::Error(QStringLiteral("无法改名数据库文件：%1").arg(part));
    }
    if (pendingKey && db::opensWith(path, db::Cipher::rawKey(pending.toLatin1()))) {
        // Interrupted after the swap, before shop.ini took the new key.
        finishConversion(pending, key);
    } else {
        if (!QFileInfo(path).isFile())
            throw db::Error(QStringLiteral("数据库文件不存在：%1").arg(path));
        if (!db::opensWith(path, db::Cipher::legacy(key.toUtf8())))
            throw db::Error(QStringLiteral("数据库文件无法读取（口令错误或不是数据库文件）：%1").arg(path));
        const QString newKey = newDatabaseKey();
        storeKey(Settings::PendingDatabaseKey, newKey);
        db::convertLegacyFile(path, key.toUtf8(), newKey.toLatin1());
        finishConversion(newKey, key);
    }
    opened.connection = openCurrent(path, Settings::value(Settings::DatabasePassword).toLatin1());
    opened.converted = true;
    return opened;
}

OpenedShop openShopDatabase()
{
    return openShopDatabase(QDir::current().filePath(QStringLiteral("data/data.mdb")));
}

} // namespace shop
