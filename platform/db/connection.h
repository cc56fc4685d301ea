#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <set>

struct sqlite3;
struct sqlite3_stmt;

namespace db
{

class StatementCache;

// A statement still being read on a connection (a Query): closed when the connection goes,
// parked by Connection::suspendPendingReads.
class PendingRead
{
  public:
    virtual void close() = 0;
    virtual void suspend() = 0;

  protected:
    ~PendingRead() = default;
};

// The result column names of a prepared statement, kept with it in the connection's cache so
// that a query run again does not build them again. `utf8` holds them as the engine gives them.
struct ColumnNames {
    QList<QByteArray> utf8;
    std::shared_ptr<const QStringList> names;
};

// How a database file is encrypted.
struct Cipher {
    enum class Scheme {
        // The shop's format: the SQLCipher 4 scheme (4096-byte pages) with a raw 256-bit key,
        // written as 64 hex digits, so that opening runs no key derivation. Standard SQLCipher 4
        // tools open the file with PRAGMA key = "x'<64 hex digits>'".
        SqlCipher4,
        // Shops made before: the SQLCipher 3 scheme (1 KB pages) with a passphrase. Read only
        // to convert them (see convert.h).
        SqlCipher3,
        // A plain SQLite file (the benchmarks' comparison copy).
        Plain,
    };
    Scheme scheme = Scheme::SqlCipher4;
    QByteArray key;

    static Cipher rawKey(const QByteArray &hexKey) { return {Scheme::SqlCipher4, hexKey}; }
    static Cipher legacy(const QByteArray &passphrase) { return {Scheme::SqlCipher3, passphrase}; }
    static Cipher plain() { return {Scheme::Plain, {}}; }
};

// Whether `key` is a raw key of the current scheme: exactly 64 hex digits.
bool isRawKey(const QByteArray &key);

// How a connection opens its file.
enum class OpenMode {
    ReadWrite,         // the shop as the programs use it (write-ahead log)
    ReadOnly,          // reads a file that other connections may be writing (the source of a backup)
    ReadOnlyImmutable, // reads a file that nothing writes (a backup): no locks and nothing created
                       // beside it, so a write-protected file or folder opens; a file in
                       // write-ahead-log mode is refused (SQLITE_CANTOPEN) by older engines
                       // and read without its log by newer ones
};

// One open shop database file. Opening never creates a file: a missing file is an error.
// The key is handed to the engine through its key call, never through SQL text.
//
// Each connection waits up to 5 s for another program's lock, runs in write-ahead-log mode
// (it refuses to open when the engine does not grant it), keeps temporary tables in memory
// and a page cache of 64 MB unless told otherwise. It keeps the statements it prepared for
// reuse by their SQL text (see Query), so a save that runs one statement for many lines
// prepares it once.
class Connection
{
  public:
    using Progress = std::function<void(int done, int total)>;
    // How long a statement waits for another program's lock before it fails as busy.
    static constexpr int BusyTimeoutMs = 5000;

    // Opens an existing database file of the current scheme with its raw key (64 hex digits);
    // throws db::Error when the file is missing, the key is not a raw key or is wrong, or the
    // file is not a database. Only a ReadWrite connection sets and requires the write-ahead log.
    Connection(const QString &path, const QByteArray &key, OpenMode mode = OpenMode::ReadWrite);
    Connection(const QString &path, const Cipher &cipher, OpenMode mode = OpenMode::ReadWrite);
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // Creates a new, empty database file (installation and tests only); refuses an existing file.
    static std::unique_ptr<Connection> create(const QString &path, const QByteArray &key);
    static std::unique_ptr<Connection> create(const QString &path, const Cipher &cipher);

    sqlite3 *handle() const { return m_db; }
    QString path() const { return m_path; }
    const Cipher &cipher() const { return m_cipher; }
    // The key the file was opened with: a copy of the file (backup) carries the same key.
    QByteArray key() const { return m_cipher.key; }
    OpenMode mode() const { return m_mode; }

    // The page cache of this connection, in megabytes.
    void setCacheSize(int megabytes);

    // Runs statements without parameters (schema scripts, pragmas). Never BEGIN, COMMIT or
    // ROLLBACK on a shop connection: transactions belong to Transaction objects.
    void execScript(const QString &sql);
    qint64 lastInsertId() const;
    // Whether the engine has a transaction open (whoever began it).
    bool inTransaction() const;
    // Whether a Transaction object holds the write lock now: document numbers and line keys
    // are drawn only then (see common/docno.h).
    bool inWriteTransaction() const;

    // Throws db::Error when no statement may run: the connection is broken (a rollback failed,
    // so the file may hold a transaction that nothing will end: the program must be restarted)
    // or the engine rolled back the transaction of a Transaction object by itself (disk full,
    // I/O error) while that object is still alive ("transaction lost": the statements that
    // follow would otherwise run one by one outside it). Query and execScript call it first.
    void requireUsable() const;
    bool isBroken() const { return m_broken; }

    // Suspends every query (but `except`) that is still being read (see Query::suspend), so
    // that the next statement sees what other programs have committed and may write, and so
    // that VACUUM and restore find no reader in progress. The queries keep their rows
    // and fetch the rest later.
    void suspendPendingReads(PendingRead *except = nullptr);

    // Registration of open queries (used by Query).
    void attach(PendingRead *q) { m_queries.insert(q); }
    void detach(PendingRead *q) { m_queries.erase(q); }

    // Prepared statements (used by Query): a statement of this SQL text from the cache, or a
    // newly prepared one; given back after use, it is reset and kept for the next user (the
    // cache holds a bounded number of them, the least recently used leave first).
    // `columns` receives the column names kept with a cached statement (null if none are).
    sqlite3_stmt *takeStatement(const QByteArray &sql, std::shared_ptr<const ColumnNames> *columns = nullptr);
    void giveBackStatement(const QByteArray &sql, sqlite3_stmt *statement,
                           std::shared_ptr<const ColumnNames> columns = {});

  private:
    friend class Transaction;
    Connection() = default;
    void open(const QString &path, const Cipher &cipher, OpenMode mode, bool create);
    void configure();
    sqlite3 *m_db = nullptr;
    QString m_path;
    Cipher m_cipher;
    OpenMode m_mode = OpenMode::ReadWrite;
    std::set<PendingRead *> m_queries;
    std::unique_ptr<StatementCache> m_statements;
    int m_transactions = 0; // Transaction objects alive on this connection
    bool m_broken = false;
};

// The texts of the two states in which a connection refuses statements.
QString brokenConnectionText();
QString transactionLostText();

QString engineMessage(sqlite3 *db);

// Sets up a freshly opened engine handle for `cipher` and gives it the key (engine calls
// only, the key never becomes SQL text). Does not read the file.
void applyCipher(sqlite3 *db, const Cipher &cipher);

} // namespace db
