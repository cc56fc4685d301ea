#include "common/open_shop.h"
#include "common/schema.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"

#include <QFileInfo>

namespace shop
{

std::unique_ptr<db::Connection> openShopDatabase(const QString &path, const QByteArray &key)
{
    const QFileInfo file(path);
    if (file.isFile() && file.size() == 0)
        throw db::Error(QStringLiteral("数据库文件是空的（0 字节），不是本系统的数据库：%1").arg(path));
    {
        // Looked at read-only first: opening for the programs sets the file's journal mode.
        db::Connection probe(path, key, db::OpenMode::ReadOnly);
        if (!hasShopTables(probe))
            throw db::Error(QStringLiteral("数据库文件中没有本系统的数据表：%1").arg(path));
    }
    auto connection = std::make_unique<db::Connection>(path, key);
    // A shop made by an older build gets the current schema (once, whichever program opens it first).
    const QStringList kept = upgradeShopDatabase(*connection);
    if (!kept.isEmpty())
        qWarning("upgrading %s left these tables as they were (text in a number column): %s", qPrintable(path),
                 qPrintable(kept.join(QStringLiteral(", "))));
    return connection;
}

} // namespace shop
