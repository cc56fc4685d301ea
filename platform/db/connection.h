#pragma once
#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <set>

struct sqlite3;

namespace db {

class Query;

// One open shop database file. Opening never creates a file: a missing file is an error.
// The key is handed to the engine through its key call, never through SQL text.
class Connection {
public:
    using Progress = std::function<void(int done, int total)>;

    // Opens an existing database file with its key; throws db::Error when the file is
    // missing, the key is wrong or the file is not a database.
    Connection(const QString &path, const QByteArray &key);
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // Creates a new, empty database file (installation and tests only); refuses an existing file.
    static std::unique_ptr<Connection> create(const QString &path, const QByteArray &key);

    sqlite3 *handle() const { return m_db; }
    QString path() const { return m_path; }

    // Runs statements without parameters (schema scripts, pragmas).
    void execScript(const QString &sql);
    qint64 lastInsertId() const;
    bool inTransaction() const;

    // Copies the whole database into a file at `target` through the engine's online backup,
    // so a copy is never taken in the middle of a write. The copy carries the same key.
    // Writes into a temporary file beside the target and renames it over the target only
    // when complete: a failure keeps whatever was there before.
    void backupTo(const QString &target, const Progress &progress = {});
    // Opens `source` with `key` (no file is created) and copies it into this database.
    void restoreFrom(const QString &source, const QByteArray &key, const Progress &progress = {});
    // Rebuilds the file in place (compaction).
    void vacuum();

    // Suspends every query (but `except`) that is still being read (see Query::suspend), so
    // that the next statement sees what other programs have committed and may write, and so
    // that VACUUM, backup and restore find no reader in progress. The queries keep their rows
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
    std::set<Query *> m_queries;
};

QString engineMessage(sqlite3 *db);

} // namespace db
