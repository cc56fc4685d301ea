#include "common/install.h"
#include "common/schema.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/sys/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

namespace shop
{

QString newDatabaseKey()
{
    quint32 words[8];
    QRandomGenerator::system()->fillRange(words);
    QByteArray bytes(reinterpret_cast<const char *>(words), sizeof words);
    return QString::fromLatin1(bytes.toHex());
}

namespace
{

// Points the settings at another file for the life of the object.
class SettingsFile
{
  public:
    explicit SettingsFile(const QString &path) : m_previous(sys::Settings::setPath(path)) {}
    ~SettingsFile() { sys::Settings::setPath(m_previous); }

  private:
    QString m_previous;
};

void removeDatabaseFiles(const QString &path)
{
    for (const char *suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(path + QLatin1String(suffix));
}

} // namespace

CreateShopResult createShop(const QString &dir, const QString &iniPath, const ShopFill &fill)
{
    CreateShopResult result;
    const QDir shopDir(dir);
    result.databasePath = shopDir.absoluteFilePath(QStringLiteral("data/data.mdb"));
    if (QFileInfo::exists(result.databasePath)) {
        result.error = QStringLiteral("数据库文件已存在，不会覆盖：%1").arg(result.databasePath);
        return result;
    }
    if (!QDir().mkpath(shopDir.absoluteFilePath(QStringLiteral("data")))) {
        result.error = QStringLiteral("无法创建数据目录：%1").arg(shopDir.absoluteFilePath(QStringLiteral("data")));
        return result;
    }

    const SettingsFile settings(iniPath.isEmpty() ? shopDir.absoluteFilePath(QStringLiteral("shop.ini")) : iniPath);
    result.settingsPath = sys::Settings::path();
    QString key = sys::Settings::value(sys::Settings::DatabasePassword);
    if (key.isEmpty()) {
        key = newDatabaseKey();
        // Make the file owner-only before the key is written into it.
        QFile file(result.settingsPath);
        if (!file.exists() && file.open(QIODevice::WriteOnly))
            file.close();
        QFile::setPermissions(result.settingsPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        sys::Settings::setValue(sys::Settings::DatabasePassword, key);
        if (!QFileInfo(result.settingsPath).isFile() || sys::Settings::value(sys::Settings::DatabasePassword) != key) {
            result.error = QStringLiteral("无法写入设置文件：%1").arg(result.settingsPath);
            return result;
        }
        result.newKey = true;
    } else if (!db::isRawKey(key.toLatin1())) {
        // The passphrase of a shop of the old format, which the programs convert when they
        // first open it: a new shop cannot share it, and a new key here would cut that shop off.
        result.error = QStringLiteral("设置文件 %1 中的数据库密钥是旧格式：请先用 POS 打开原有的店铺（它会转换数据库并"
                                      "写入新密钥），再创建新的店铺。")
                           .arg(result.settingsPath);
        return result;
    } else {
        // The file holds the key: keep it owner-only whoever wrote it.
        QFile::setPermissions(result.settingsPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    bool created = false;
    try {
        auto connection = db::Connection::create(result.databasePath, key.toUtf8());
        created = true;
        createShopDatabase(*connection);
        if (fill)
            fill(*connection);
        connection->execScript(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    } catch (const db::Error &e) {
        if (created)
            removeDatabaseFiles(result.databasePath);
        result.error = QStringLiteral("无法创建数据库：%1").arg(e.message());
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace shop
