#pragma once
#include <QByteArray>
#include <QDate>
#include <QString>
#include <functional>
#include <optional>

#include "platform/db/backup.h"

namespace db
{
class Connection;
class Query;
} // namespace db

// The work of the maintenance window: backup settings, backup, restore, compaction, data
// initialization, the log and the operator's own password.
namespace admin
{

// ---- backup settings (bf, the row with id 1)
struct BackupSettings {
    bool zdbf = false; // automatic backup on
    int sj = 0;        // interval in hours
    QString lj;        // backup file path
};
std::optional<BackupSettings> loadBackupSettings(db::Connection &connection);
// Updates the row with id 1, or inserts it when it is missing.
void saveBackupSettings(db::Connection &connection, const BackupSettings &settings);

// ---- backup, restore, compaction
using PercentProgress = std::function<void(int percent)>;

// The file a backup path names: the path itself when it has an extension, else path + ".dbak".
QString backupTarget(const QString &path);
// Whether `path` is the open database file itself (or one of its journal files).
bool isDatabaseFile(db::Connection &connection, const QString &path);
// A backup of the open shop into `target`, checked here (never the database itself) and
// ready to run on any thread (db::CopyJob): it reads the file through a connection of its
// own, so this program and the till go on working meanwhile. Throws db::CopyError.
db::CopyWork backupWork(db::Connection &connection, const QString &target);
// A restore of the backup `source` into the open shop, checked here (not the database itself,
// no save in progress on `connection`) and ready to run on any thread: it refuses a file that
// is not a shop database of this key (see db::restoreFile). A backup of the old format that
// opens with `oldPassphrase` (the passphrase shop.ini kept when the shop was converted) is
// converted on the way. Throws db::CopyError.
db::CopyWork restoreWork(db::Connection &connection, const QString &source, const QByteArray &oldPassphrase = {});
// The same, run here and now (tests, tools). Throw db::CopyError.
void backupDatabase(db::Connection &connection, const QString &target, const PercentProgress &progress = {});
void restoreDatabase(db::Connection &connection, const QString &source, const PercentProgress &progress = {},
                     const QByteArray &oldPassphrase = {});
// Rebuilds the open database file in place. Throws db::Error.
void compactDatabase(db::Connection &connection);

// ---- data initialization
enum InitMode {
    KeepBasics = 0,   // 保留基本信息
    OpeningStock = 1, // 保留基本信息，并将不为零的商品转为期初建帐
    KeepClosings = 2, // 删除所有信息，仅保留日结和年结信息
    ClearAll = 3,     // 删除所有数据并清空管理员密码
    DateRange = 4,    // 删除指定时间段记录
};
QString initModeText(int mode);

struct InitRequest {
    int mode = KeepBasics;
    QString handlerName;   // the employee chosen as handler (opening rows of mode 1)
    QDate from, to;        // mode 4: document dates, both ends included
    QString adminPassword; // mode 3: the administrator's new password (stored as its hash)
    QString operatorName;  // for the log row and the opening rows; empty = the current operator
};
// Runs the statements of the mode and empties the working lines, all in one transaction,
// with the log row of the mode. `progress` gets 0..100 after each statement.
// Throws db::Error; on failure nothing has changed.
void initializeData(db::Connection &connection, const InitRequest &request, const PercentProgress &progress = {});

// ---- log
// Sets the log list's SQL and parameters: rows from the start of `from` to the end of `to`,
// and, when `text` is not empty, whose operator or text contains it.
void prepareLogQuery(db::Query &query, const QDate &from, const QDate &to, const QString &text);
void clearLog(db::Connection &connection);

// ---- the logged-in operator's password
enum class PasswordChange { Changed, WrongOld, Mismatch, Empty };
// Checks `oldPassword` against the operator's row (by id), then the two new texts; changes
// only that row. Throws db::Error when a statement fails.
PasswordChange changeOwnPassword(db::Connection &connection, const QString &operatorId, const QString &oldPassword,
                                 const QString &newPassword, const QString &confirmPassword);

} // namespace admin
