#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/query.h"

#include <QCollator>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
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

Connection::Connection(const QString &path, const QByteArray &key) : m_path(path), m_key(key)
{
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        throw Error(QStringLiteral("数据库文件不存在：%1").arg(path), SQLITE_CANTOPEN);
    m_db = openRaw(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX);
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
    execScript(QStringLiteral("PRAGMA journal_mode=WAL; PRAGMA foreign_keys=OFF;"));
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

namespace {

void copyDatabase(sqlite3 *dest, sqlite3 *src, const Connection::Progress &progress)
{
    sqlite3_backup *b = sqlite3_backup_init(dest, "main", src, "main");
    if (!b)
        throw Error(engineMessage(dest), sqlite3_errcode(dest));
    int rc;
    do {
        rc = sqlite3_backup_step(b, 64);
        if (progress)
            progress(sqlite3_backup_pagecount(b) - sqlite3_backup_remaining(b), sqlite3_backup_pagecount(b));
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
            sqlite3_sleep(20);
    } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
    sqlite3_backup_finish(b);
    if (rc != SQLITE_DONE)
        throw Error(QStringLiteral("%1").arg(QString::fromUtf8(sqlite3_errstr(rc))), rc);
}

} // namespace

void Connection::backupTo(const QString &target, const Progress &progress)
{
    const QString temp = target + QStringLiteral(".part");
    QFile::remove(temp);
    // A reader in progress would have the copy taken from the file as it was when it began.
    if (!inTransaction())
        suspendPendingReads();
    sqlite3 *dest = nullptr;
    try {
        dest = openRaw(temp, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        applyKey(dest, m_key);
        copyDatabase(dest, m_db, progress);
        sqlite3_close(dest);
        dest = nullptr;
    } catch (...) {
        if (dest)
            sqlite3_close(dest);
        QFile::remove(temp);
        throw;
    }
    // rename() replaces an existing backup in one step.
    if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(target).constData()) != 0) {
        QFile::remove(temp);
        throw Error(QStringLiteral("无法写入备份文件：%1").arg(target));
    }
}

void Connection::restoreFrom(const QString &source, const QByteArray &key, const Progress &progress)
{
    if (!QFileInfo(source).isFile())
        throw Error(QStringLiteral("文件不存在：%1").arg(source), SQLITE_CANTOPEN);
    sqlite3 *src = openRaw(source, SQLITE_OPEN_READONLY);
    try {
        applyKey(src, key);
        verifyReadable(src);
        suspendPendingReads();
        copyDatabase(m_db, src, progress);
    } catch (...) {
        sqlite3_close(src);
        throw;
    }
    sqlite3_close(src);
}

void Connection::vacuum()
{
    suspendPendingReads();
    execScript(QStringLiteral("VACUUM"));
}

} // namespace db
