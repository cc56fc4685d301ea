#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/page_memory.h"
#include "platform/db/sql_functions.h"

#include <QCollator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QUrl>
#include <cstdio>
#include <list>
#include <sqlite3.h>

namespace db
{

QString engineMessage(sqlite3 *db)
{
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("database not open");
}

bool isRawKey(const QByteArray &key)
{
    if (key.size() != 64)
        return false;
    for (const char c : key)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')))
            return false;
    return true;
}

// Statements kept for reuse, by SQL text, the most recently used first.
class StatementCache
{
  public:
    ~StatementCache() { clear(); }

    sqlite3_stmt *take(const QByteArray &sql, std::shared_ptr<const ColumnNames> *columns)
    {
        const auto found = m_index.find(sql);
        if (found == m_index.end())
            return nullptr;
        const Entry entry = *found.value();
        m_lru.erase(found.value());
        m_index.erase(found);
        if (columns)
            *columns = entry.columns;
        return entry.statement;
    }

    void put(const QByteArray &sql, sqlite3_stmt *statement, std::shared_ptr<const ColumnNames> columns)
    {
        // Two queries of one text at once: the first back is kept.
        if (m_index.contains(sql)) {
            sqlite3_finalize(statement);
            return;
        }
        m_lru.push_front({sql, statement, std::move(columns)});
        m_index.insert(sql, m_lru.begin());
        if (m_lru.size() > kCapacity) {
            sqlite3_finalize(m_lru.back().statement);
            m_index.remove(m_lru.back().sql);
            m_lru.pop_back();
        }
    }

    void clear()
    {
        for (const auto &entry : m_lru)
            sqlite3_finalize(entry.statement);
        m_lru.clear();
        m_index.clear();
    }

  private:
    // Enough for every statement of the largest save and the lists of a few open windows.
    static constexpr size_t kCapacity = 200;
    struct Entry {
        QByteArray sql;
        sqlite3_stmt *statement;
        std::shared_ptr<const ColumnNames> columns;
    };
    using Entries = std::list<Entry>;
    Entries m_lru;
    QHash<QByteArray, Entries::iterator> m_index;
};

namespace
{

void check(sqlite3 *db, int rc, const char *what)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw Error(QStringLiteral("%1: %2").arg(QString::fromLatin1(what), engineMessage(db)), rc);
}

// The Chinese collation "ZH": the collator is made when a statement first compares with it
// (making it costs more than opening the file, and most runs never sort by it).
struct ChineseCollation {
    std::unique_ptr<QCollator> collator;
};

int collateChinese(void *arg, int la, const void *a, int lb, const void *b)
{
    auto *collation = static_cast<ChineseCollation *>(arg);
    if (!collation->collator)
        collation->collator = std::make_unique<QCollator>(QLocale(QLocale::Chinese, QLocale::China));
    return collation->collator->compare(QString::fromUtf8(static_cast<const char *>(a), la),
                                        QString::fromUtf8(static_cast<const char *>(b), lb));
}

void destroyCollation(void *arg)
{
    delete static_cast<ChineseCollation *>(arg);
}

sqlite3 *openRaw(const QString &path, int flags)
{
    usePageMemory();
    sqlite3 *db = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString msg = engineMessage(db);
        sqlite3_close(db);
        throw Error(QStringLiteral("无法打开数据库文件 %1：%2").arg(path, msg), rc);
    }
    return db;
}

// Why a file could not be read at opening. Only SQLITE_NOTADB means a wrong key (or no
// database at all); a file that another program holds past the busy wait is in use.
Error openingError(sqlite3 *db, int rc, const QString &path)
{
    switch (rc & 0xff) {
    case SQLITE_NOTADB:
        return Error(QStringLiteral("数据库文件无法读取（口令错误或不是数据库文件）：%1").arg(engineMessage(db)), rc);
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return Error(QStringLiteral("数据库文件正被其他程序使用，请稍后再试：%1").arg(path), rc);
    default:
        return Error(QStringLiteral("数据库文件无法读取：%1（%2）").arg(engineMessage(db), path), rc);
    }
}

// Reads the schema once (after the busy wait is set): with a wrong key or a file that is not
// a database this fails.
void verifyReadable(sqlite3 *db, const QString &path)
{
    const int rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        throw openingError(db, rc, path);
}

// The one text value of a pragma that returns one row.
QString pragmaText(sqlite3 *db, const char *sql)
{
    sqlite3_stmt *statement = nullptr;
    check(db, sqlite3_prepare_v2(db, sql, -1, &statement, nullptr), "pragma");
    const int rc = sqlite3_step(statement);
    const QString value = rc == SQLITE_ROW
                              ? QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)))
                              : QString();
    const QString message = engineMessage(db);
    sqlite3_finalize(statement);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        throw Error(message, rc);
    return value;
}

// Whether the write-ahead log or its index is beside the file.
bool logBeside(const QString &path)
{
    return QFileInfo::exists(path + QLatin1String("-wal")) || QFileInfo::exists(path + QLatin1String("-shm"));
}

// A connection that refused a file it could begin to read (a damaged file whose first page says
// it keeps a write-ahead log) may leave the log and its index beside it: the engine removes them
// when the last connection that can write closes, which a read-only one cannot. One such
// connection, opened and closed at once, lets the engine remove them as at the end of a program;
// while another program has the file open the engine leaves them, as they are that program's.
void removeLogLeftBy(const QString &path, const Cipher &cipher)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                        nullptr) == SQLITE_OK) {
        try {
            applyCipher(db, cipher);
            // Opens the log (the read fails again, as it did for the refused connection).
            sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
        } catch (const Error &) {
        }
    }
    sqlite3_close(db);
}

} // namespace

void applyCipher(sqlite3 *db, const Cipher &cipher)
{
    if (cipher.scheme == Cipher::Scheme::Plain)
        return;
    if (cipher.key.isEmpty())
        throw Error(QStringLiteral("没有数据库密钥。"));
    const int sqlcipher = sqlite3mc_cipher_index("sqlcipher");
    if (sqlcipher <= 0 || sqlite3mc_config(db, "cipher", sqlcipher) != sqlcipher)
        throw Error(QStringLiteral("数据库引擎不支持 SQLCipher 加密。"));
    const int version = cipher.scheme == Cipher::Scheme::SqlCipher4 ? 4 : 3;
    if (sqlite3mc_config_cipher(db, "sqlcipher", "legacy", version) != version)
        throw Error(QStringLiteral("数据库引擎不支持 SQLCipher %1 格式。").arg(version));
    QByteArray key = cipher.key;
    if (cipher.scheme == Cipher::Scheme::SqlCipher4) {
        if (!isRawKey(key))
            throw Error(QStringLiteral("数据库密钥应为 64 位十六进制数字。"));
        // The engine takes a key written x'...' as the raw key itself, without derivation.
        key = "x'" + key + "'";
    }
    check(db, sqlite3_key(db, key.constData(), int(key.size())), "key");
}

Connection::Connection(const QString &path, const QByteArray &key, OpenMode mode)
    : Connection(path, Cipher::rawKey(key), mode)
{
}

Connection::Connection(const QString &path, const Cipher &cipher, OpenMode mode)
{
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        throw Error(QStringLiteral("数据库文件不存在：%1").arg(path), SQLITE_CANTOPEN);
    open(path, cipher, mode, false);
}

std::unique_ptr<Connection> Connection::create(const QString &path, const QByteArray &key)
{
    return create(path, Cipher::rawKey(key));
}

std::unique_ptr<Connection> Connection::create(const QString &path, const Cipher &cipher)
{
    if (QFileInfo::exists(path))
        throw Error(QStringLiteral("数据库文件已存在：%1").arg(path), SQLITE_CANTOPEN);
    if (cipher.scheme == Cipher::Scheme::SqlCipher4 && !isRawKey(cipher.key))
        throw Error(QStringLiteral("数据库密钥应为 64 位十六进制数字。"));
    std::unique_ptr<Connection> c(new Connection);
    c->open(path, cipher, OpenMode::ReadWrite, true);
    return c;
}

void Connection::open(const QString &path, const Cipher &cipher, OpenMode mode, bool create)
{
    m_path = QFileInfo(path).absoluteFilePath();
    m_cipher = cipher;
    m_mode = mode;
    m_statements = std::make_unique<StatementCache>();
    const bool loggedBefore = logBeside(m_path);
    // An absolute path never reads as a URI; URIs are allowed for ATTACH (see convert.cpp).
    // The immutable read travels as a URI so that the engine takes the flag; the cipher is
    // set through the engine's calls below in every mode. A connection is used by one thread at
    // a time (a copy on its own thread opens its own): the engine need not lock around every call.
    switch (mode) {
    case OpenMode::ReadWrite:
        m_db = openRaw(m_path, SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOMUTEX |
                                   SQLITE_OPEN_URI);
        break;
    case OpenMode::ReadOnly:
        m_db = openRaw(m_path, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI);
        break;
    case OpenMode::ReadOnlyImmutable:
        m_db = openRaw(QString::fromLatin1(QUrl::fromLocalFile(m_path).toEncoded()) + QStringLiteral("?immutable=1"),
                       SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX);
        break;
    }
    try {
        check(m_db, sqlite3_busy_timeout(m_db, BusyTimeoutMs), "busy_timeout");
        applyCipher(m_db, cipher);
        if (!create)
            verifyReadable(m_db, m_path);
        configure();
    } catch (...) {
        sqlite3_close(m_db);
        m_db = nullptr;
        if (create) {
            for (const char *suffix : {"", "-wal", "-shm", "-journal"})
                QFile::remove(m_path + QLatin1String(suffix));
        } else if (!loggedBefore && logBeside(m_path)) {
            removeLogLeftBy(m_path, cipher);
        }
        throw;
    }
}

Connection::~Connection()
{
    for (PendingRead *q : std::set<PendingRead *>(m_queries))
        q->close();
    if (m_statements)
        m_statements->clear();
    if (m_db)
        sqlite3_close_v2(m_db);
}

void Connection::configure()
{
    // Readers and a writer side by side (the back office and the till): without the
    // write-ahead log one program would wait for the other's every save. A read-only
    // connection leaves the file's journal mode as it is.
    if (m_mode == OpenMode::ReadWrite) {
        QString mode;
        try {
            mode = pragmaText(m_db, "PRAGMA journal_mode=WAL");
        } catch (const Error &e) {
            throw openingError(m_db, e.code(), m_path);
        }
        if (mode.compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0)
            throw Error(QStringLiteral("数据库引擎未能启用预写日志（WAL）模式：%1").arg(m_path));
    }
    // recursive_triggers: the rows that INSERT OR REPLACE deletes fire the delete triggers too
    // (without it they pass unseen, and a trigger-kept figure such as the sales digest's blocks
    // or the warehouse stock totals keeps the replaced row).
    execScript(QStringLiteral("PRAGMA foreign_keys=OFF; PRAGMA temp_store=MEMORY; PRAGMA recursive_triggers=ON;"));
    setCacheSize(64);
    sqlite3_create_collation_v2(m_db, "ZH", SQLITE_UTF8, new ChineseCollation, collateChinese, destroyCollation);
    registerSqlFunctions(m_db);
}

void Connection::setCacheSize(int megabytes)
{
    // A negative size counts kibibytes.
    execScript(QStringLiteral("PRAGMA cache_size=%1").arg(-qint64(qMax(1, megabytes)) * 1024));
}

sqlite3_stmt *Connection::takeStatement(const QByteArray &sql, std::shared_ptr<const ColumnNames> *columns)
{
    if (columns)
        columns->reset();
    if (sqlite3_stmt *cached = m_statements->take(sql, columns))
        return cached;
    sqlite3_stmt *statement = nullptr;
    const char *tail = nullptr;
    const int rc =
        sqlite3_prepare_v3(m_db, sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &statement, &tail);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(statement);
        throw Error(engineMessage(m_db), rc);
    }
    if (!statement)
        throw Error(QStringLiteral("empty statement"));
    // One statement per text: what follows the first may only be blanks, ';' and comments
    // (the engine would otherwise run the first and drop the rest without a word).
    const int rest = tail ? int(sql.constData() + sql.size() - tail) : 0;
    if (rest > 0 && !QByteArray(tail, rest).trimmed().isEmpty()) {
        sqlite3_stmt *second = nullptr;
        const int secondRc = sqlite3_prepare_v2(m_db, tail, rest, &second, nullptr);
        sqlite3_finalize(second);
        if (secondRc != SQLITE_OK || second) {
            sqlite3_finalize(statement);
            throw Error(QStringLiteral("SQL 文本中有第二条语句：%1").arg(QString::fromUtf8(sql)));
        }
    }
    return statement;
}

void Connection::giveBackStatement(const QByteArray &sql, sqlite3_stmt *statement,
                                   std::shared_ptr<const ColumnNames> columns)
{
    if (!statement)
        return;
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    m_statements->put(sql, statement, std::move(columns));
}

QString brokenConnectionText()
{
    return QStringLiteral("数据库连接已失效：一次回滚没有成功，数据可能处于未完成的事务中。请关闭程序后重新打开。");
}

QString transactionLostText()
{
    return QStringLiteral("transaction lost：数据库引擎已回滚本次保存（磁盘已满或读写出错），本次保存的内容均未写入。");
}

void Connection::requireUsable() const
{
    if (m_broken)
        throw Error(brokenConnectionText());
    if (m_transactions > 0 && !inTransaction())
        throw Error(transactionLostText());
}

bool Connection::inWriteTransaction() const
{
    return m_transactions > 0 && inTransaction();
}

void Connection::execScript(const QString &sql)
{
    requireUsable();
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

qint64 Connection::lastInsertId() const
{
    return sqlite3_last_insert_rowid(m_db);
}

bool Connection::inTransaction() const
{
    return sqlite3_get_autocommit(m_db) == 0;
}

void Connection::suspendPendingReads(PendingRead *except)
{
    for (PendingRead *q : std::set<PendingRead *>(m_queries))
        if (q != except)
            q->suspend();
}

} // namespace db
