#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/query.h"

#include <QCollator>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <sqlite3.h>

namespace db {

QString engineMessage(sqlite3 *db)
{
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("database not open");
}

namespace {

void check(sqlite3 *db, int rc, const char *what)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw Error(QStringLiteral("%1: %2").arg(QString::fromLatin1(what), engineMessage(db)), rc);
}

void applyKey(sqlite3 *db, const QByteArray &key)
{
    if (key.isEmpty())
        return;
    check(db, sqlite3_key(db, key.constData(), key.size()), "key");
}

int collateChinese(void *arg, int la, const void *a, int lb, const void *b)
{
    auto *collator = static_cast<QCollator *>(arg);
    return collator->compare(QString::fromUtf8(static_cast<const char *>(a), la),
                             QString::fromUtf8(static_cast<const char *>(b), lb));
}

void destroyCollator(void *arg) { delete static_cast<QCollator *>(arg); }

sqlite3 *openRaw(const QString &path, int flags)
{
    sqlite3 *db = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString msg = engineMessage(db);
        sqlite3_close(db);
        throw Error(QStringLiteral("无法打开数据库文件 %1：%2").arg(path, msg), rc);
    }
    return db;
}

// Reads the schema once: with a wrong key or a file that is not a database this fails.
void verifyReadable(sqlite3 *db)
{
    const int rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        throw Error(QStringLiteral("数据库文件无法读取（口令错误或不是数据库文件）：%1").arg(engineMessage(db)), rc);
}

} // namespace

Connection::Connection(const QString &path, const QByteArray &key, OpenMode mode)
    : m_path(path), m_key(key), m_mode(mode)
{
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        throw Error(QStringLiteral("数据库文件不存在：%1").arg(path), SQLITE_CANTOPEN);
    switch (mode) {
    case OpenMode::ReadWrite:
        m_db = openRaw(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX);
        break;
    case OpenMode::ReadOnly:
        m_db = openRaw(path, SQLITE_OPEN_READONLY | SQLITE_OPEN_FULLMUTEX);
        break;
    case OpenMode::ReadOnlyImmutable:
        // The path travels as a URI so that the engine takes the immutable flag.
        m_db = openRaw(QString::fromLatin1(QUrl::fromLocalFile(info.absoluteFilePath()).toEncoded()) +
                           QStringLiteral("?immutable=1"),
                       SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_FULLMUTEX);
        break;
    }
    try {
        applyKey(m_db, key);
        verifyReadable(m_db);
        configure();
    } catch (...) {
        sqlite3_close(m_db);
        m_db = nullptr;
        throw;
    }
}

std::unique_ptr<Connection> Connection::create(const QString &path, const QByteArray &key)
{
    if (QFileInfo::exists(path))
        throw Error(QStringLiteral("数据库文件已存在：%1").arg(path), SQLITE_CANTOPEN);
    std::unique_ptr<Connection> c(new Connection);
    c->m_path = path;
    c->m_key = key;
    c->m_db = openRaw(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX);
    applyKey(c->m_db, key);
    c->configure();
    return c;
}

Connection::~Connection()
{
    for (Query *q : std::set<Query *>(m_queries))
        q->close();
    if (m_db)
        sqlite3_close_v2(m_db);
}

void Connection::configure()
{
    check(m_db, sqlite3_busy_timeout(m_db, 5000), "busy_timeout");
    // A read-only connection leaves the file's journal mode as it is.
    if (m_mode == OpenMode::ReadWrite)
        execScript(QStringLiteral("PRAGMA journal_mode=WAL"));
    execScript(QStringLiteral("PRAGMA foreign_keys=OFF"));
    auto *collator = new QCollator(QLocale(QLocale::Chinese, QLocale::China));
    sqlite3_create_collation_v2(m_db, "ZH", SQLITE_UTF8, collator, collateChinese, destroyCollator);
}

void Connection::execScript(const QString &sql)
{
    if (!inTransaction())
        suspendPendingReads();
    char *err = nullptr;
    const int rc = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        const QString msg = err ? QString::fromUtf8(err) : engineMessage(m_db);
        sqlite3_free(err);
        throw Error(msg, rc);
    }
}

qint64 Connection::lastInsertId() const { return sqlite3_last_insert_rowid(m_db); }

bool Connection::inTransaction() const { return sqlite3_get_autocommit(m_db) == 0; }

void Connection::suspendPendingReads(Query *except)
{
    for (Query *q : std::set<Query *>(m_queries))
        if (q != except)
            q->suspend();
}

} // namespace db
