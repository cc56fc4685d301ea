#pragma once
#include "platform/db/error.h"

#include <QObject>
#include <QString>
#include <atomic>
#include <functional>

class QThread;

namespace db
{

class Connection;

// Why a backup or a restore did not happen.
enum class CopyFailure {
    None,
    Cancelled,
    Missing,               // the file to read does not exist
    Empty,                 // the file to read has no bytes
    WrongKeyOrNotDatabase, // the key does not open it, or it is no database at all
    Damaged,               // it opens but fails the integrity check
    Refused,               // the caller's own check refused it (the text says why)
    FileReadOnly,          // the file to write is write-protected
    FolderNotWritable,     // the folder to write in cannot be written
    DiskFull,
    Busy,  // another copy or another program's save holds the file
    Other, // the engine's or the system's message says what
};

// A failed backup or restore: the reason, and a text for the user that ends with a full stop.
class CopyError : public Error
{
  public:
    CopyError(CopyFailure reason, const QString &detail = {}, int code = 0);
    CopyFailure reason() const { return m_reason; }
    // What the box adds after "备份文件失败。" or "恢复失败。".
    QString reasonText() const;

  private:
    CopyFailure m_reason;
};

// The failure that an engine result code stands for; `fallback` for any other code.
CopyFailure failureOfEngineCode(int code, CopyFailure fallback);

// Pages copied so far and pages in all; returning false stops the copy (CopyFailure::Cancelled).
// Called on the thread that runs the copy.
using CopyProgress = std::function<bool(qint64 done, qint64 total)>;

// Copies the database file `database` (opened afresh, read-only, with `key`) into the backup
// file `target`. The copy is taken from one read of the file, so a program that commits
// meanwhile neither stops nor restarts it, and the copy holds the file as it was when the
// copy began. It is written into `target` + ".part" beside the target as a single
// self-contained file (rollback journal, no write-ahead log, the same key), checked with
// the integrity check, and only then renamed over `target`: a failure keeps what was there
// and leaves no part file. Throws CopyError.
void backupFile(const QString &database, const QByteArray &key, const QString &target,
                const CopyProgress &progress = {});

// Restores the backup file `source` into the database file `database` (opened afresh with
// `key`). The backup is opened read-only and nothing is created beside it, so a backup on a
// write-protected medium restores; a backup still in write-ahead-log mode (older backups)
// that the engine cannot read in place is read from a private copy in the temporary folder.
// A file of zero bytes, one that the key does not open, one that fails the integrity check,
// or one that `accept` refuses (it returns why, or an empty text to accept) changes nothing.
// The copy goes through the engine's backup, so connections that have the database open see
// the restored data. A backup of the old format (SQLCipher 3) that opens with `oldPassphrase`
// is converted on the way, in the temporary folder (see convert.h). Throws CopyError.
void restoreFile(const QString &source, const QByteArray &key, const QString &database,
                 const std::function<QString(Connection &)> &accept, const CopyProgress &progress = {},
                 const QByteArray &oldPassphrase = {});

// Removes what an interrupted backup into `target` left beside it (the part file and its
// journal), unless a backup into `target` is running in this program.
void removeUnfinishedBackup(const QString &target);

// Rebuilds the open database file in place (compaction). Throws db::Error.
void compact(Connection &connection);

// One backup or restore, made ready on the caller's thread, run on a thread of its own.
using CopyWork = std::function<void(const CopyProgress &)>;

// Runs a CopyWork on a thread of its own and reports its progress (0 to 100) and its end on
// the thread that created the job, so that a window stays responsive meanwhile.
// Destroying a running job stops the copy and waits for its thread.
class CopyJob : public QObject
{
    Q_OBJECT
  public:
    explicit CopyJob(CopyWork work, QObject *parent = nullptr);
    ~CopyJob() override;

    void start();
    bool isRunning() const { return m_running; }
    // Asks the copy to stop after its current step.
    void cancel() { m_cancel = true; }

    // After finished():
    bool succeeded() const { return m_failure == CopyFailure::None; }
    CopyFailure failure() const { return m_failure; }
    QString failureText() const { return m_failureText; }

  Q_SIGNALS:
    void progressed(int percent);
    void finished();

  private:
    void run();
    void reportProgress(qint64 done, qint64 total);

    CopyWork m_work;
    QThread *m_thread = nullptr;
    bool m_running = false;
    std::atomic_bool m_cancel{false};
    std::atomic_int m_percent{-1};
    CopyFailure m_failure = CopyFailure::None;
    QString m_failureText;
};

} // namespace db
