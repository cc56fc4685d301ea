#pragma once
#include <QByteArray>
#include <QString>
#include <memory>
#include <set>

struct sqlite3;

namespace db {

class Query;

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
class Connection {
public:
    // Opens an existing database file with its key; throws db::Error when the file is
    // missing, the key is wrong or the file is not a database.
    Connection(const QString &path, const QByteArray &key, OpenMode mode = OpenMode::ReadWrite);
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // Creates a new, empty database file (installation and tests only); refuses an existing file.
    static std::unique_ptr<Connection> create(const QString &path, const QByteArray &key);

    sqlite3 *handle() const { return m_db; }
    QString path() const { return m_path; }
    // The key the file was opened with: a copy of the file (backup) carries the same key.
    QByteArray key() const { return m_key; }
    OpenMode mode() const { return m_mode; }

    // Runs statements without parameters (schema scripts, pragmas).
    void execScript(const QString &sql);
    qint64 lastInsertId() const;
    bool inTransaction() const;

    // Suspends every query (but `except`) that is still being read (see Query::suspend), so
    // that the next statement sees what other programs have committed and may write, and so
    // that VACUUM and restore find no reader in progress. The queries keep their rows
    // and fetch the rest later.
    void suspendPendingReads(Query *except = nullptr);

    // Registration of open queries (used by Query).
    void attach(Query *q) { m_queries.insert(q); }
    void detach(Query *q) { m_queries.erase(q); }

private:
    Connection() = default;
    void configure();
    sqlite3 *m_db = nullptr;
    QString m_path;
    QByteArray m_key;
    OpenMode m_mode = OpenMode::ReadWrite;
    std::set<Query *> m_queries;
};

QString engineMessage(sqlite3 *db);

} // namespace db
