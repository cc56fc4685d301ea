#include "backoffice/admin/logic/maintenance_save.h"
#include "common/books/stock_book.h"
#include "common/dates.h"
#include "common/log.h"
#include "common/password.h"
#include "common/schema.h"
#include "common/search_text.h"
#include "common/session.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/sys/clock.h"

#include <QFileInfo>
#include <QVector>
#include <memory>

namespace admin
{

// ---- backup settings

std::optional<BackupSettings> loadBackupSettings(db::Connection &connection)
{
    db::Query q(connection, QStringLiteral("SELECT zdbf, sj, lj FROM bf WHERE id = 1"));
    q.open();
    if (!q.next())
        return std::nullopt;
    BackupSettings s;
    s.zdbf = q.flag(QStringLiteral("zdbf"));
    s.sj = int(q.integer(QStringLiteral("sj")));
    s.lj = q.text(QStringLiteral("lj"));
    return s;
}

void saveBackupSettings(db::Connection &connection, const BackupSettings &s)
{
    db::Transaction t(connection);
    const QVector<QPair<QString, QVariant>> params = {
        {QStringLiteral("zdbf"), s.zdbf ? 1 : 0}, {QStringLiteral("sj"), s.sj}, {QStringLiteral("lj"), s.lj}};
    if (db::exec(connection, QStringLiteral("UPDATE bf SET zdbf = :zdbf, sj = :sj, lj = :lj WHERE id = 1"), params) ==
        0)
        db::exec(connection, QStringLiteral("INSERT INTO bf (id, zdbf, sj, lj) VALUES (1, :zdbf, :sj, :lj)"), params);
    t.commit();
}

// ---- backup, restore, compaction

QString backupTarget(const QString &path)
{
    if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    return path + QStringLiteral(".dbak");
}

bool isDatabaseFile(db::Connection &connection, const QString &path)
{
    const QFileInfo database(connection.path());
    const QString live =
        database.canonicalFilePath().isEmpty() ? database.absoluteFilePath() : database.canonicalFilePath();
    QFileInfo other(path);
    QString candidate = other.exists() ? other.canonicalFilePath() : other.absoluteFilePath();
    if (!other.exists()) {
        // The folder may be reached through a link: compare through the canonical folder.
        const QFileInfo folder(other.absolutePath());
        if (folder.exists())
            candidate = folder.canonicalFilePath() + QLatin1Char('/') + other.fileName();
    }
    for (const QString &suffix :
         {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")})
        if (candidate == live + suffix)
            return true;
    return false;
}

namespace
{

db::CopyProgress pagesToPercent(const PercentProgress &progress)
{
    return [progress](qint64 done, qint64 total) {
        if (progress)
            progress(total > 0 ? int(done * 100 / total) : 0);
        return true;
    };
}

} // namespace

db::CopyWork backupWork(db::Connection &connection, const QString &target)
{
    if (target.isEmpty())
        throw db::CopyError(db::CopyFailure::Refused, QStringLiteral("未指定备份文件"));
    if (isDatabaseFile(connection, target) || isDatabaseFile(connection, target + QStringLiteral(".part")))
        throw db::CopyError(db::CopyFailure::Refused, QStringLiteral("备份文件不能是当前数据库文件"));
    const QString database = connection.path();
    const QByteArray key = connection.key();
    return
        [database, key, target](const db::CopyProgress &progress) { db::backupFile(database, key, target, progress); };
}

db::CopyWork restoreWork(db::Connection &connection, const QString &source, const QByteArray &oldPassphrase)
{
    if (source.isEmpty())
        throw db::CopyError(db::CopyFailure::Missing);
    if (isDatabaseFile(connection, source))
        throw db::CopyError(db::CopyFailure::Refused, QStringLiteral("恢复文件不能是当前数据库文件"));
    if (connection.inTransaction())
        throw db::CopyError(db::CopyFailure::Busy);
    // Lists still being read would hold this program on the file as it was.
    connection.suspendPendingReads();
    const QString database = connection.path();
    const QByteArray key = connection.key();
    return [database, key, source, oldPassphrase](const db::CopyProgress &progress) {
        db::restoreFile(
            source, key, database,
            [](db::Connection &backup) {
                return shop::isShopDatabase(backup) ? QString() : QStringLiteral("文件不是本系统的数据库");
            },
            progress, oldPassphrase);
        // A backup made by an older build gets the current schema at once.
        db::Connection restored(database, key);
        shop::upgradeShopDatabase(restored);
    };
}

void backupDatabase(db::Connection &connection, const QString &target, const PercentProgress &progress)
{
    backupWork(connection, target)(pagesToPercent(progress));
}

void restoreDatabase(db::Connection &connection, const QString &source, const PercentProgress &progress,
                     const QByteArray &oldPassphrase)
{
    restoreWork(connection, source, oldPassphrase)(pagesToPercent(progress));
}

void compactDatabase(db::Connection &connection)
{
    if (connection.inTransaction())
        throw db::Error(QStringLiteral("数据库正在保存数据，请稍后再压缩。"));
    db::compact(connection);
    // The indexes of the goods texts point at goods rows by their rowid, which compaction may
    // renumber: they are built again from the goods.
    connection.execScript(QStringLiteral("INSERT INTO spxx_text (spxx_text) VALUES ('rebuild'); "
                                         "INSERT INTO spxx_spec_text (spxx_spec_text) VALUES ('rebuild')"));
}

// ---- data initialization

QString initModeText(int mode)
{
    switch (mode) {
    case KeepBasics:
        return QStringLiteral("保留基本信息");
    case OpeningStock:
        return QStringLiteral("保留基本信息，并将不为零的商品转为期初建帐");
    case KeepClosings:
        return QStringLiteral("删除所有信息，仅保留日结和年结信息");
    case ClearAll:
        return QStringLiteral("删除所有数据并清空管理员密码");
    case DateRange:
        return QStringLiteral("删除指定时间段记录");
    }
    return {};
}

namespace
{

using Params = QVector<QPair<QString, QVariant>>;
using Step = std::function<void()>;

Step statement(db::Connection &c, const QString &sql, const Params &params = {})
{
    return [&c, sql, params] { db::exec(c, sql, params); };
}

QVector<Step> keepBasics(db::Connection &c, const QString &op)
{
    return {
        statement(c, QStringLiteral("UPDATE spxx SET kc = 0")),
        statement(c, QStringLiteral("UPDATE yhzh SET zje = 0")),
        statement(c, QStringLiteral("UPDATE zpxx SET zpsl = 0")),
        [&c, op] { shop::writeLog(c, QStringLiteral("系统初始化：") + initModeText(KeepBasics), op); },
    };
}

QVector<Step> openingStock(db::Connection &c, const InitRequest &r, const QString &op)
{
    const QString today = sys::Clock::today().toString(QStringLiteral("yyyy-MM-dd"));
    return {
        statement(c, QStringLiteral("UPDATE ghsxx SET lwje = 0")),
        statement(c, QStringLiteral("UPDATE hyxx SET jf = 0")),
        statement(c, QStringLiteral("DELETE FROM kc WHERE sl = 0")),
        statement(c, QStringLiteral("UPDATE khxx SET lwje = 0")),
        [&c, op] { shop::writeLog(c, QStringLiteral("系统初始化: ") + initModeText(OpeningStock), op); },
        statement(c, QStringLiteral("UPDATE spxx SET scjj = 0")),
        statement(c, QStringLiteral("DELETE FROM tempxsph")),
        statement(
            c,
            QStringLiteral(
                "INSERT INTO tempxsph (bz, kdrq, spid, spmc, jm, dw, ggxh, ys, dj, sl, zje, lr, jbr, czy, ck, ywf) "
                "SELECT 'cj', :kdrq, kc.spid, spxx.spmc, spxx.jm, spxx.dw, spxx.ggxh, spxx.ys, spxx.jj, kc.sl, "
                "round(spxx.jj * kc.sl, 2), 0, :jbr, :czy, ckxx.ckmc, :ywf "
                "FROM kc INNER JOIN spxx ON kc.spid = spxx.id INNER JOIN ckxx ON kc.ck = ckxx.id"),
            {{QStringLiteral("kdrq"), today},
             {QStringLiteral("jbr"), r.handlerName},
             {QStringLiteral("czy"), op},
             {QStringLiteral("ywf"), QStringLiteral("期初建帐（系统初始）")}}),
        statement(c, QStringLiteral("UPDATE yhzh SET zje = 0")),
    };
}

QVector<Step> deleteAll(db::Connection &c, const InitRequest &r, const QString &op)
{
    QVector<Step> steps = {
        statement(c, QStringLiteral("UPDATE bf SET zdbf = 0, sj = 0, lj = ''")),
        statement(c, QStringLiteral("DELETE FROM czy WHERE id <> '01'")),
        statement(c, QStringLiteral("DELETE FROM qx WHERE czyid IS NULL OR czyid <> '01'")),
        statement(
            c, QStringLiteral("DELETE FROM fylx WHERE lxmc IS NULL OR lxmc NOT IN ('商品报溢收入', '商品报损支出')")),
        statement(c, QStringLiteral("DELETE FROM ghsxx WHERE ghsmc IS NULL OR ghsmc <> '普通供货商'")),
        statement(c, QStringLiteral("UPDATE ghsxx SET lwje = 0, pl = 1 WHERE ghsmc = '普通供货商'")),
        statement(c, QStringLiteral("DELETE FROM khxx WHERE khmc IS NULL OR khmc <> '普通客户'")),
        statement(c, QStringLiteral("UPDATE khxx SET lwje = 0, mrkh = 1 WHERE khmc = '普通客户'")),
    };
    if (r.mode == ClearAll)
        steps << statement(c, QStringLiteral("UPDATE czy SET mm = :mm WHERE id = '01'"),
                           {{QStringLiteral("mm"), HashPassword(r.adminPassword)}});
    steps << statement(c, QStringLiteral("DELETE FROM rz"))
          << [&c, mode = r.mode, op] { shop::writeLog(c, QStringLiteral("系统初始化：") + initModeText(mode), op); }
          << statement(c, QStringLiteral("DELETE FROM ygxx WHERE id <> (SELECT min(id) FROM ygxx)"))
          << statement(c, QStringLiteral("DELETE FROM yhzh WHERE kmmc IS NULL OR kmmc <> '现金'"))
          << statement(c, QStringLiteral("UPDATE yhzh SET zje = 0"))
          << statement(c, QStringLiteral("DELETE FROM gsxx WHERE id = 1"));
    return steps;
}

QVector<Step> dateRange(db::Connection &c, const InitRequest &r, const QString &op)
{
    const Params range = {{QStringLiteral("D1"), r.from.toString(QStringLiteral("yyyy-MM-dd"))},
                          {QStringLiteral("D2"), r.to.toString(QStringLiteral("yyyy-MM-dd"))}};
    return {
        statement(
            c, QStringLiteral("DELETE FROM dbsp WHERE dbid IN (SELECT id FROM kcdbd WHERE dbrq BETWEEN :D1 AND :D2)"),
            range),
        statement(c, QStringLiteral("DELETE FROM kcdbd WHERE dbrq BETWEEN :D1 AND :D2"), range),
        statement(c,
                  QStringLiteral("DELETE FROM jhsp WHERE jhid IN (SELECT id FROM jhd WHERE jhrq BETWEEN :D1 AND :D2)"),
                  range),
        statement(c, QStringLiteral("DELETE FROM jhd WHERE jhrq BETWEEN :D1 AND :D2"), range),
        statement(
            c, QStringLiteral("DELETE FROM lsxssp WHERE xsid IN (SELECT id FROM lsxsd WHERE xsrq BETWEEN :D1 AND :D2)"),
            range),
        statement(c, QStringLiteral("DELETE FROM lsxsd WHERE xsrq BETWEEN :D1 AND :D2"), range),
        [&c, op] { shop::writeLog(c, QStringLiteral("系统初始化：") + initModeText(DateRange), op); },
        statement(c, QStringLiteral("DELETE FROM tempspbd WHERE rq BETWEEN :D1 AND :D2"), range),
        statement(c, QStringLiteral("DELETE FROM tempxsph WHERE kdrq BETWEEN :D1 AND :D2"), range),
        statement(
            c, QStringLiteral("DELETE FROM xsthsp WHERE xsid IN (SELECT id FROM xsthd WHERE xsrq BETWEEN :D1 AND :D2)"),
            range),
        statement(c, QStringLiteral("DELETE FROM xsthd WHERE xsrq BETWEEN :D1 AND :D2"), range),
    };
}

} // namespace

void initializeData(db::Connection &connection, const InitRequest &request, const PercentProgress &progress)
{
    const QString op = request.operatorName.isEmpty() ? shop::currentOperator() : request.operatorName;
    QVector<Step> steps;
    switch (request.mode) {
    case KeepBasics:
        steps = keepBasics(connection, op);
        break;
    case OpeningStock:
        steps = openingStock(connection, request, op);
        break;
    case KeepClosings:
    case ClearAll:
        if (request.mode == ClearAll && shop::enteredPassword(request.adminPassword).isEmpty())
            throw db::Error(QStringLiteral("系统管理员密码不能为空。"));
        steps = deleteAll(connection, request, op);
        break;
    case DateRange:
        if (!request.from.isValid() || !request.to.isValid())
            throw db::Error(QStringLiteral("日期范围不正确。"));
        steps = dateRange(connection, request, op);
        break;
    default:
        throw db::Error(QStringLiteral("未知的初始化方式。"));
    }
    steps << statement(connection, QStringLiteral("DELETE FROM tmp"));

    db::Transaction t(connection);
    for (int i = 0; i < steps.size(); ++i) {
        steps[i]();
        if (progress)
            progress(int((i + 1) * 100 / steps.size()));
    }
    // The statistics lines were cleared, cut to a period or written anew: their summaries follow.
    stock::rebuildStatisticsSummaries(connection);
    t.commit();
}

// ---- log

void prepareLogQuery(db::Query &query, const QDate &from, const QDate &to, const QString &text)
{
    QString sql = QStringLiteral("SELECT sj, czy, nr, rowid AS row_key FROM rz WHERE sj BETWEEN :D1 AND :D2");
    if (!text.isEmpty())
        sql += QStringLiteral(" AND (") + shop::likeCondition(QStringLiteral("czy"), QStringLiteral("s")) +
               QStringLiteral(" OR ") + shop::likeCondition(QStringLiteral("nr"), QStringLiteral("s")) +
               QLatin1Char(')');
    sql += QStringLiteral(" ORDER BY sj, rowid");
    query.setSql(sql);
    // A long log scrolls on after the other program's saves from the row where it was.
    query.setParkingOrder({QStringLiteral("sj"), QStringLiteral("row_key")});
    query.bind(QStringLiteral("D1"), shop::dayStart(from));
    query.bind(QStringLiteral("D2"), shop::dayEnd(to));
    if (!text.isEmpty())
        query.bind(QStringLiteral("s"), shop::likePattern(text));
}

void clearLog(db::Connection &connection)
{
    db::exec(connection, QStringLiteral("DELETE FROM rz"));
}

// ---- password

PasswordChange changeOwnPassword(db::Connection &connection, const QString &operatorId, const QString &oldPassword,
                                 const QString &newPassword, const QString &confirmPassword)
{
    if (operatorId.isEmpty())
        return PasswordChange::WrongOld;
    db::Query q(connection, QStringLiteral("SELECT mm FROM czy WHERE id = :id"));
    q.bind(QStringLiteral("id"), operatorId);
    q.open();
    if (!q.next())
        return PasswordChange::WrongOld;
    const QString stored = q.text(QStringLiteral("mm"));
    q.close();
    if (!CheckPassword(oldPassword, stored).match)
        return PasswordChange::WrongOld;
    // Stored exactly as the login will check it: blanks around are not part of a password.
    const QString password = shop::enteredPassword(newPassword);
    if (password != shop::enteredPassword(confirmPassword))
        return PasswordChange::Mismatch;
    if (password.isEmpty())
        return PasswordChange::Empty;
    db::Transaction t(connection);
    if (db::exec(connection, QStringLiteral("UPDATE czy SET mm = :mm WHERE id = :id"),
                 {{QStringLiteral("mm"), HashPassword(newPassword)}, {QStringLiteral("id"), operatorId}}) != 1)
        throw db::Error(QStringLiteral("操作员不存在。"));
    t.commit();
    return PasswordChange::Changed;
}

} // namespace admin
