#pragma once
#include <QByteArray>
#include <QDate>
#include <QString>
#include <functional>
#include <optional>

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
// Copies the open database into `target` through the engine's online backup: written into a
// temporary file beside it and renamed over it when complete, so a failure keeps an older
// backup. Throws db::Error.
void backupDatabase(db::Connection &connection, const QString &target, const PercentProgress &progress = {});
// Opens `source` with `key`, checks that it is a shop database and copies it into the open
// database. A backup of the old format that opens with `oldPassphrase` (the passphrase shop.ini
// kept when the shop was converted) is converted on the way. Anything else (missing file, wrong
// key, not a database, another kind of database, the open database itself) throws db::Error
// and changes nothing.
void restoreDatabase(db::Connection &connection, const QString &source, const QByteArray &key,
                     const PercentProgress &progress = {}, const QByteArray &oldPassphrase = {});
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
