#include "platform/db/backup.h"
#include "platform/db/connection.h"
#include "platform/db/convert.h"
#include "platform/db/query.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSet>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sqlite3.h>
#include <unistd.h>

namespace db
{

// ---- failures

namespace
{

QString withFullStop(const QString &text)
{
    if (text.isEmpty() || text.endsWith(QStringLiteral("。")))
        return text;
    return text + QStringLiteral("。");
}

QString fixedText(CopyFailure reason)
{
    switch (reason) {
    case CopyFailure::None:
        return {};
    case CopyFailure::Cancelled:
        return QStringLiteral("操作已取消。");
    case CopyFailure::Missing:
        return QStringLiteral("文件不存在。");
    case CopyFailure::Empty:
        return QStringLiteral("文件是空的（0 字节），不是数据库文件。");
    case CopyFailure::WrongKeyOrNotDatabase:
        return QStringLiteral("口令错误或不是数据库文件。");
    case CopyFailure::Damaged:
        return QStringLiteral("文件已损坏（完整性检查未通过）。");
    case CopyFailure::FileReadOnly:
        return QStringLiteral("文件只读。");
    case CopyFailure::FolderNotWritable:
        return QStringLiteral("文件夹不能写入。");
    case CopyFailure::DiskFull:
        return QStringLiteral("磁盘已满。");
    case CopyFailure::Busy:
        return QStringLiteral("文件正被使用，请稍后再试。");
    case CopyFailure::Refused:
    case CopyFailure::Other:
        break;
    }
    return {};
}

QString fullMessage(CopyFailure reason, const QString &detail)
{
    const QString fixed = fixedText(reason);
    if (fixed.isEmpty())
        return withFullStop(detail);
    return detail.isEmpty() ? fixed : fixed + QLatin1Char(' ') + detail;
}

CopyFailure failureOfErrno(int error, CopyFailure fallback)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return CopyFailure::DiskFull;
    case EROFS:
    case EACCES:
    case EPERM:
        return CopyFailure::FolderNotWritable;
    case EBUSY:
        return CopyFailure::Busy;
    default:
        return fallback;
    }
}

// Runs `work`; an engine failure becomes the CopyError its result code stands for.
template <typename Work> auto mapped(CopyFailure fallback, Work &&work) -> decltype(work())
{
    try {
        return work();
    } catch (const CopyError &) {
        throw;
    } catch (const Error &e) {
        throw CopyError(failureOfEngineCode(e.code(), fallback), e.message(), e.code());
    }
}

} // namespace

CopyError::CopyError(CopyFailure reason, const QString &detail, int code)
    : Error(fullMessage(reason, detail), code), m_reason(reason)
{
}

QString CopyError::reasonText() const
{
    const QString fixed = fixedText(m_reason);
    return fixed.isEmpty() ? message() : fixed;
}

CopyFailure failureOfEngineCode(int code, CopyFailure fallback)
{
    switch (code & 0xff) {
    case SQLITE_FULL:
        return CopyFailure::DiskFull;
    case SQLITE_READONLY:
        return CopyFailure::FileReadOnly;
    case SQLITE_NOTADB:
        return CopyFailure::WrongKeyOrNotDatabase;
    case SQLITE_CORRUPT:
        return CopyFailure::Damaged;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return CopyFailure::Busy;
    default:
        return fallback;
    }
}

// ---- files

namespace
{

QByteArray nativePath(const QString &path)
{
    return QFile::encodeName(path);
}

QStringList partFiles(const QString &part)
{
    return {part, part + QStringLiteral("-journal"), part + QStringLiteral("-wal"), part + QStringLiteral("-shm")};
}

void removeFiles(const QStringList &files)
{
    for (const QString &f : files)
        QFile::remove(f);
}

bool folderWritable(const QString &folder)
{
    return ::access(nativePath(folder).constData(), W_OK) == 0;
}

// Write-protected: no write permission for anyone, or none for this program.
bool writeProtected(const QString &file)
{
    const QFileDevice::Permissions anyWrite =
        QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    return !(QFile::permissions(file) & anyWrite) || ::access(nativePath(file).constData(), W_OK) != 0;
}

void syncPath(const QString &path, int flags)
{
    const int fd = ::open(nativePath(path).constData(), flags | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// The part files that a backup of this program is writing: a second backup into the same
// file, or the clean-up of unfinished backups, keeps away from them.
QMutex &claimsMutex()
{
    static QMutex m;
    return m;
}

QSet<QString> &claims()
{
    static QSet<QString> s;
    return s;
}

class PartClaim
{
  public:
    explicit PartClaim(const QString &part) : m_part(part)
    {
        const QMutexLocker lock(&claimsMutex());
        if (claims().contains(part))
            throw CopyError(CopyFailure::Busy);
        claims().insert(part);
    }
    ~PartClaim()
    {
        const QMutexLocker lock(&claimsMutex());
        claims().remove(m_part);
    }
    PartClaim(const PartClaim &) = delete;
    PartClaim &operator=(const PartClaim &) = delete;

  private:
    QString m_part;
};

QString partOf(const QString &target)
{
    return QFileInfo(target).absoluteFilePath() + QStringLiteral(".part");
}

// Copies `from` to `to` (a new file), telling a full disk apart.
void copyFile(const QString &from, const QString &to)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        throw CopyError(CopyFailure::Other, in.errorString());
    QFile out(to);
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw CopyError(CopyFailure::FolderNotWritable, out.errorString());
    QByteArray buffer;
    while (!in.atEnd()) {
        buffer = in.read(1 << 20);
        if (buffer.isEmpty() && in.error() != QFileDevice::NoError)
            throw CopyError(CopyFailure::Other, in.errorString());
        if (out.write(buffer) != buffer.size() || !out.flush()) {
            const qint64 left = in.size() - in.pos() + buffer.size();
            if (QStorageInfo(QFileInfo(to).absolutePath()).bytesAvailable() < left)
                throw CopyError(CopyFailure::DiskFull);
            throw CopyError(CopyFailure::Other, out.errorString());
        }
    }
}

} // namespace

// ---- copying pages

namespace
{

// How often a step that finds the destination locked (after the connection's own busy wait)
// is tried again before the copy gives up.
constexpr int MostBusySteps = 3;

// Copies every page of `source` into `dest` through the engine's backup. The caller holds a
// read transaction on `source`, so that every step reads the same state of the file and a
// commit of another connection does not restart the copy.
void copyPages(Connection &dest, Connection &source, const CopyProgress &progress)
{
    sqlite3_backup *backup = sqlite3_backup_init(dest.handle(), "main", source.handle(), "main");
    if (!backup)
        throw Error(engineMessage(dest.handle()), sqlite3_errcode(dest.handle()));
    int pagesPerStep = 8;
    int busySteps = 0;
    int rc;
    for (;;) {
        rc = sqlite3_backup_step(backup, pagesPerStep);
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
            // The first busy step has waited the connection's whole busy time; the few steps
            // tried after it only look again, so the wait stays bounded.
            sqlite3_busy_timeout(dest.handle(), 0);
            if (++busySteps > MostBusySteps)
                break;
            sqlite3_sleep(50);
            continue;
        }
        if (busySteps > 0)
            sqlite3_busy_timeout(dest.handle(), Connection::BusyTimeoutMs);
        busySteps = 0;
        if (rc != SQLITE_OK && rc != SQLITE_DONE)
            break;
        const int total = sqlite3_backup_pagecount(backup);
        if (progress && !progress(total - sqlite3_backup_remaining(backup), total)) {
            sqlite3_backup_finish(backup);
            throw CopyError(CopyFailure::Cancelled);
        }
        if (rc == SQLITE_DONE)
            break;
        // About a hundred steps, so that the progress moves evenly.
        pagesPerStep = std::max(8, total / 100);
    }
    const int finished = sqlite3_backup_finish(backup);
    sqlite3_busy_timeout(dest.handle(), Connection::BusyTimeoutMs);
    if (rc != SQLITE_DONE)
        throw Error(QString::fromUtf8(sqlite3_errstr(rc)), rc);
    if (finished != SQLITE_OK)
        throw Error(engineMessage(dest.handle()), finished);
}

void requireIntact(Connection &c)
{
    QString result;
    try {
        // The check visits every page of every table and index, many more than once: with a
        // small page cache each visit decrypts the page again (four times slower on a shop of
        // 100,000 goods).
        c.execScript(QStringLiteral("PRAGMA cache_size = -65536"));
        result = scalar(c, QStringLiteral("PRAGMA integrity_check")).toString();
    } catch (const Error &e) {
        throw CopyError(CopyFailure::Damaged, e.message(), e.code());
    }
    if (result != QLatin1String("ok"))
        throw CopyError(CopyFailure::Damaged, result);
}

// Writes the copy of `database` into the new file `part`, in rollback journal mode.
void writeBackup(const QString &database, const QByteArray &key, const QString &part, const CopyProgress &progress)
{
    auto source =
        mapped(CopyFailure::Other, [&] { return std::make_unique<Connection>(database, key, OpenMode::ReadOnly); });
    auto copy = mapped(CopyFailure::Other, [&] { return Connection::create(part, key); });
    mapped(CopyFailure::Other, [&] {
        // A single file: no write-ahead log beside it, so it also opens read-only.
        copy->execScript(QStringLiteral("PRAGMA journal_mode=DELETE"));
        // One read for the whole copy.
        source->execScript(QStringLiteral("BEGIN"));
        scalar(*source, QStringLiteral("SELECT count(*) FROM sqlite_master"));
        copyPages(*copy, *source, progress);
        source->execScript(QStringLiteral("COMMIT"));
        // The copied header carries the source's write-ahead-log mark: read it, then leave
        // that mode again, which writes the rollback mark.
        scalar(*copy, QStringLiteral("SELECT count(*) FROM sqlite_master"));
        copy->execScript(QStringLiteral("PRAGMA journal_mode=DELETE"));
        if (scalar(*copy, QStringLiteral("PRAGMA journal_mode")).toString() != QLatin1String("delete"))
            throw CopyError(CopyFailure::Other, QStringLiteral("备份文件不能改为单个文件"));
    });
}

} // namespace

void backupFile(const QString &database, const QByteArray &key, const QString &target, const CopyProgress &progress)
{
    const QFileInfo targetInfo(target);
    const QString folder = targetInfo.absolutePath();
    const QString part = partOf(target);
    const PartClaim claim(part);
    if (!QFileInfo(folder).isDir() || !folderWritable(folder))
        throw CopyError(CopyFailure::FolderNotWritable);
    if (targetInfo.exists()) {
        if (!targetInfo.isFile())
            throw CopyError(CopyFailure::Refused, QStringLiteral("备份文件的名称已被文件夹占用"));
        if (writeProtected(target))
            throw CopyError(CopyFailure::FileReadOnly);
    }
    removeFiles(partFiles(part));
    try {
        writeBackup(database, key, part, progress);
        {
            // What the next restore will read: the file on disk, opened read-only.
            auto check = mapped(CopyFailure::Damaged,
                                [&] { return std::make_unique<Connection>(part, key, OpenMode::ReadOnlyImmutable); });
            requireIntact(*check);
        }
        syncPath(part, O_RDONLY);
        if (std::rename(nativePath(part).constData(), nativePath(targetInfo.absoluteFilePath()).constData()) != 0) {
            const int error = errno;
            throw CopyError(failureOfErrno(error, CopyFailure::Other), QString::fromLocal8Bit(std::strerror(error)));
        }
        syncPath(folder, O_RDONLY | O_DIRECTORY);
    } catch (...) {
        removeFiles(partFiles(part));
        throw;
    }
}

void removeUnfinishedBackup(const QString &target)
{
    if (target.isEmpty())
        return;
    const QString part = partOf(target);
    const QMutexLocker lock(&claimsMutex());
    if (!claims().contains(part))
        removeFiles(partFiles(part));
}

// ---- restore

namespace
{

// A backup opened for reading, with what it needs while it is read.
struct OpenedBackup {
    std::unique_ptr<QTemporaryDir> privateFolder;
    std::unique_ptr<RestorableFile> converted;
    std::unique_ptr<Connection> connection;
};

QTemporaryDir &makePrivateFolder(OpenedBackup &opened)
{
    opened.privateFolder =
        std::make_unique<QTemporaryDir>(QDir(QDir::tempPath()).filePath(QStringLiteral("shop-restore-XXXXXX")));
    if (!opened.privateFolder->isValid())
        throw CopyError(CopyFailure::FolderNotWritable, opened.privateFolder->errorString());
    return *opened.privateFolder;
}

// Opens the backup without writing anything beside it. A backup in write-ahead-log mode
// cannot be read that way: it is copied (with its log, when there is one) into a private
// folder and read there. A backup of the old format that opens with `oldPassphrase` is
// converted from such a private copy into the current format with `key`.
OpenedBackup openBackup(const QString &source, const QByteArray &key, const QByteArray &oldPassphrase)
{
    OpenedBackup opened;
    try {
        opened.connection = std::make_unique<Connection>(source, key, OpenMode::ReadOnlyImmutable);
        return opened;
    } catch (const Error &e) {
        const int code = e.code() & 0xff;
        if (code != SQLITE_CANTOPEN && !(code == SQLITE_NOTADB && !oldPassphrase.isEmpty()))
            throw CopyError(failureOfEngineCode(e.code(), CopyFailure::WrongKeyOrNotDatabase), e.message(), e.code());
    }
    QTemporaryDir &folder = makePrivateFolder(opened);
    const QString copy = folder.filePath(QStringLiteral("backup.mdb"));
    copyFile(source, copy);
    if (QFileInfo(source + QStringLiteral("-wal")).isFile())
        copyFile(source + QStringLiteral("-wal"), copy + QStringLiteral("-wal"));
    opened.converted = mapped(
        CopyFailure::Other, [&] { return std::make_unique<RestorableFile>(copy, key, oldPassphrase, folder.path()); });
    if (opened.converted->path().isEmpty())
        throw CopyError(CopyFailure::WrongKeyOrNotDatabase);
    opened.connection = mapped(CopyFailure::WrongKeyOrNotDatabase, [&] {
        return std::make_unique<Connection>(opened.converted->path(), key, OpenMode::ReadOnly);
    });
    return opened;
}

} // namespace

void restoreFile(const QString &source, const QByteArray &key, const QString &database,
                 const std::function<QString(Connection &)> &accept, const CopyProgress &progress,
                 const QByteArray &oldPassphrase)
{
    const QFileInfo info(source);
    if (!info.exists())
        throw CopyError(CopyFailure::Missing);
    if (!info.isFile())
        throw CopyError(CopyFailure::WrongKeyOrNotDatabase);
    if (info.size() == 0)
        throw CopyError(CopyFailure::Empty);

    const OpenedBackup opened = openBackup(source, key, oldPassphrase);
    Connection *const backup = opened.connection.get();
    requireIntact(*backup);
    if (accept) {
        const QString refusal = mapped(CopyFailure::Other, [&] { return accept(*backup); });
        if (!refusal.isEmpty())
            throw CopyError(CopyFailure::Refused, refusal);
    }
    auto dest = mapped(CopyFailure::Other, [&] { return std::make_unique<Connection>(database, key); });
    mapped(CopyFailure::Other, [&] {
        backup->execScript(QStringLiteral("BEGIN"));
        scalar(*backup, QStringLiteral("SELECT count(*) FROM sqlite_master"));
        copyPages(*dest, *backup, progress);
        backup->execScript(QStringLiteral("COMMIT"));
    });
}

// ---- compaction

void compact(Connection &connection)
{
    connection.suspendPendingReads();
    connection.execScript(QStringLiteral("VACUUM"));
}

// ---- running a copy on a thread of its own

CopyJob::CopyJob(CopyWork work, QObject *parent) : QObject(parent), m_work(std::move(work)) {}

CopyJob::~CopyJob()
{
    if (m_thread) {
        m_cancel = true;
        m_thread->wait();
        delete m_thread;
    }
}

void CopyJob::start()
{
    if (m_running)
        return;
    m_running = true;
    m_cancel = false;
    m_percent = -1;
    m_failure = CopyFailure::None;
    m_failureText.clear();
    m_thread = QThread::create([this] { run(); });
    connect(m_thread, &QThread::finished, this, [this] {
        m_thread->wait();
        delete m_thread;
        m_thread = nullptr;
        m_running = false;
        Q_EMIT finished();
    });
    m_thread->start();
}

void CopyJob::run()
{
    try {
        m_work([this](qint64 done, qint64 total) {
            reportProgress(done, total);
            return !m_cancel;
        });
    } catch (const CopyError &e) {
        m_failure = e.reason();
        m_failureText = e.reasonText();
    } catch (const Error &e) {
        const CopyError error(failureOfEngineCode(e.code(), CopyFailure::Other), e.message(), e.code());
        m_failure = error.reason();
        m_failureText = error.reasonText();
    } catch (const std::exception &e) {
        m_failure = CopyFailure::Other;
        m_failureText = withFullStop(QString::fromLocal8Bit(e.what()));
    }
}

void CopyJob::reportProgress(qint64 done, qint64 total)
{
    const int percent = total > 0 ? int(std::clamp<qint64>(done * 100 / total, 0, 100)) : 0;
    if (m_percent.exchange(percent) != percent)
        QMetaObject::invokeMethod(
            this, [this, percent] { Q_EMIT progressed(percent); }, Qt::QueuedConnection);
}

} // namespace db
