#include "common/schema.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QFile>

static void initSchemaResources() { Q_INIT_RESOURCE(schema); }

namespace shop {

int schemaVersion() { return 1; }

static QString resourceText(const QString &path)
{
    initSchemaResources();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw db::Error(QStringLiteral("missing resource %1").arg(path));
    return QString::fromUtf8(f.readAll());
}

void createShopDatabase(db::Connection &connection)
{
    db::Transaction t(connection);
    connection.execScript(resourceText(QStringLiteral(":/schema/tables.sql")));
    connection.execScript(resourceText(QStringLiteral(":/schema/rows.sql")));
    connection.execScript(QStringLiteral("PRAGMA user_version = %1").arg(schemaVersion()));
    t.commit();
}

bool isShopDatabase(db::Connection &connection)
{
    try {
        return db::scalar(connection, QStringLiteral("PRAGMA user_version")).toInt() == schemaVersion() &&
               hasShopTables(connection);
    } catch (const db::Error &) {
        return false;
    }
}

bool hasShopTables(db::Connection &connection)
{
    try {
        const int tables = db::scalar(connection, QStringLiteral(
            "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name IN ('spxx','kc','czy','qx','rz','xtcs')")).toInt();
        return tables == 6;
    } catch (const db::Error &) {
        return false;
    }
}

} // namespace shop
