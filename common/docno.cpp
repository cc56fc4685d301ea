#include "common/docno.h"
#include "common/dateformat.h"
#include "common/running_program.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/sys/clock.h"

#include <QDateTime>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>
#include <QVector>
#include <limits>

namespace shop
{

namespace
{

// Numbers given so far, per database file and prefix. A whole set (not only the last) so
// that a fixed or slow clock never brings back a number that was given and not yet saved.
struct Given {
    QMutex mutex;
    QHash<QString, QSet<QString>> numbers;
};

Given &given()
{
    static Given g;
    return g;
}

// How far past the clock a candidate may move before giving up (one hour).
constexpr int MaxAdvance = 3600 * 1000;

// How often a preview searches again when the number it found was taken before it could hold it.
constexpr int MaxPreviewAttempts = 100;

// The candidate times the last draw of this thread formed.
thread_local int t_candidates = 0;

struct Check {
    QString table;
    QString column;
};

void requireName(const QString &name)
{
    static const QRegularExpression valid(QStringLiteral("^[a-z_]+$"));
    if (!valid.match(name).hasMatch())
        throw db::Error(QStringLiteral("invalid table or column name for a document number: \"%1\"").arg(name));
}

bool existsIn(db::Connection &c, const Check &check, const QString &value)
{
    const QString sql = QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1 WHERE %2 = :v)").arg(check.table, check.column);
    return db::scalar(c, sql, {{QStringLiteral("v"), value}}).toInt() != 0;
}

void requireWriteTransaction(db::Connection &c)
{
    if (!c.inWriteTransaction())
        throw db::Error(QStringLiteral("单号和明细行号只能在保存它们的写事务中取得。"));
}

enum class LineTables { Checked, Skipped };

// The checks of a number of `prefix`: the table of every kind of that prefix, `table` too, and
// the tables that hold lines of those kinds before their document is saved unless skipped.
QVector<Check> documentChecks(const QString &prefix, const QString &table, const QString &keyColumn,
                              LineTables lineTables = LineTables::Checked)
{
    QVector<Check> checks;
    const auto add = [&](const QString &t, const QString &k) {
        requireName(t);
        requireName(k);
        for (const Check &existing : std::as_const(checks))
            if (existing.table == t && existing.column == k)
                return;
        checks.append({t, k});
    };
    if (!table.isEmpty())
        add(table, keyColumn);
    for (const DocumentKind &kind : AllKinds)
        if (prefix.compare(QLatin1String(kind.prefix), Qt::CaseInsensitive) == 0) {
            add(QLatin1String(kind.table), QLatin1String(kind.keyColumn));
            if (kind.lineTable && lineTables == LineTables::Checked)
                add(QLatin1String(kind.lineTable), QLatin1String(kind.lineColumn));
        }
    return checks;
}

bool takenInDatabase(db::Connection &c, const QVector<Check> &checks, const QString &candidate)
{
    for (const Check &check : checks)
        if (existsIn(c, check, candidate))
            return true;
    return false;
}

enum class Reserve { Yes, No };

// The candidates are the texts the pattern shows from the clock's time on, one for each value it
// can show (a pattern of whole seconds tries the next second, not the next millisecond).
QString draw(db::Connection &c, const QString &memoryKey, const QString &prefix, const QString &pattern,
             const QVector<Check> &checks, Reserve reserve)
{
    Given &g = given();
    QMutexLocker lock(&g.mutex);
    QSet<QString> &mine = g.numbers[c.path() + QLatin1Char('\n') + memoryKey];

    const QDateTime start = sys::Clock::now();
    const QDateTime last = start.addMSecs(MaxAdvance);
    t_candidates = 0;
    for (QDateTime at = start; at.isValid() && at <= last; at = nextPatternChange(at, pattern)) {
        ++t_candidates;
        const QString candidate = prefix + formatDateTime(at, pattern);
        if (mine.contains(candidate) || takenInDatabase(c, checks, candidate))
            continue;
        if (reserve == Reserve::Yes)
            mine.insert(candidate);
        return candidate;
    }
    throw db::Error(QStringLiteral("no free number for \"%1\" with pattern \"%2\"").arg(prefix, pattern));
}

QString numberMemory(const QString &prefix)
{
    return QStringLiteral("number:") + prefix.toUpper();
}

// What a new number must not be besides a saved document's key: a working-line document
// number (tmp.dh) or a number a window shows (dhyl).
QVector<Check> drawChecks(const QString &prefix, const QString &table, const QString &keyColumn)
{
    QVector<Check> checks = documentChecks(prefix, table, keyColumn);
    checks.append({QStringLiteral("tmp"), QStringLiteral("dh")});
    checks.append({QStringLiteral("dhyl"), QStringLiteral("dh")});
    return checks;
}

} // namespace

QString newDocumentNumber(db::Connection &c, const QString &prefix, const QString &pattern, const QString &table,
                          const QString &keyColumn)
{
    const QVector<Check> checks = drawChecks(prefix, table, keyColumn);
    requireWriteTransaction(c);
    return draw(c, numberMemory(prefix), prefix, pattern, checks, Reserve::Yes);
}

QString newDocumentNumber(db::Connection &c, const DocumentKind &kind)
{
    return newDocumentNumber(c, QLatin1String(kind.prefix), QLatin1String(kind.pattern), QLatin1String(kind.table),
                             QLatin1String(kind.keyColumn));
}

QString previewDocumentNumber(db::Connection &c, const DocumentKind &kind)
{
    static const ProgramIdentity me = thisProgram();
    const QString prefix = QLatin1String(kind.prefix);
    const QVector<Check> checks = drawChecks(prefix, QLatin1String(kind.table), QLatin1String(kind.keyColumn));
    // The search runs without the write lock, so the other program's saves go on meanwhile. The
    // number found is looked at again under the lock and held there: two programs showing a
    // number at the same moment get two numbers. Taken meanwhile, it is searched again.
    for (int attempt = 0; attempt < MaxPreviewAttempts; ++attempt) {
        const QString number = draw(c, numberMemory(prefix), prefix, QLatin1String(kind.pattern), checks, Reserve::No);
        db::Transaction t(c);
        if (takenInDatabase(c, checks, number))
            continue;
        const QDateTime now = sys::Clock::now();
        // Numbers shown by windows closed without saving; a number that carries working lines
        // stays held by its program (see lines::giveBackAbandonedLines).
        db::exec(c,
                 QStringLiteral("DELETE FROM dhyl WHERE sj < :before AND NOT EXISTS (SELECT 1 FROM tmp WHERE "
                                "tmp.dh = dhyl.dh)"),
                 {{QStringLiteral("before"), now.addDays(-1)}});
        db::exec(c,
                 QStringLiteral("INSERT INTO dhyl (dh, sj, jsj, jcid, jcqd, cx) VALUES (:dh, :sj, :jsj, :jcid, "
                                ":jcqd, :cx)"),
                 {{QStringLiteral("dh"), number},
                  {QStringLiteral("sj"), now},
                  {QStringLiteral("jsj"), me.host},
                  {QStringLiteral("jcid"), me.pid},
                  {QStringLiteral("jcqd"), me.started},
                  {QStringLiteral("cx"), me.program}});
        t.commit();
        return number;
    }
    throw db::Error(QStringLiteral("no free number for \"%1\": other programs took every one found").arg(prefix));
}

int candidatesOfLastDraw()
{
    return t_candidates;
}

QString keepOrDrawDocumentNumber(db::Connection &c, const DocumentKind &kind, const QString &preview,
                                 LineTableRows lineRows)
{
    requireWriteTransaction(c);
    const QString prefix = QLatin1String(kind.prefix);
    if (!preview.isEmpty()) {
        // The window's own shown number: no longer held once its save has run (or drawn another).
        db::exec(c, QStringLiteral("DELETE FROM dhyl WHERE dh = :dh"), {{QStringLiteral("dh"), preview}});
        if (preview.startsWith(prefix, Qt::CaseInsensitive)) {
            bool taken = false;
            for (const Check &check :
                 documentChecks(prefix, QLatin1String(kind.table), QLatin1String(kind.keyColumn),
                                lineRows == LineTableRows::Own ? LineTables::Skipped : LineTables::Checked))
                taken = taken || existsIn(c, check, preview);
            if (!taken)
                return preview;
        }
    }
    return newDocumentNumber(c, kind);
}

QString keptNumberText(const QString &shown, const QString &kept)
{
    if (kept.isEmpty() || shown == kept)
        return {};
    return QStringLiteral("单据号 %1 已被其他单据使用，本单已保存为 %2。").arg(shown, kept);
}

QString nextDigitKey(db::Connection &c, const QString &table, const QString &column, const QString &first)
{
    requireName(table);
    requireName(column);
    // The longest value first, then the greatest text of that length: the greatest number.
    const QString digits = QStringLiteral("ltrim(%1, '0')").arg(column);
    db::Query q(c, QStringLiteral("SELECT %1 AS v FROM %2 WHERE %3 <> '' AND %3 NOT GLOB '*[^0-9]*' "
                                  "AND (length(%1) < 19 OR (length(%1) = 19 AND %1 < :max)) "
                                  "ORDER BY length(%1) DESC, %1 COLLATE BINARY DESC LIMIT 1")
                       .arg(digits, table, column));
    q.bind(QStringLiteral("max"), QString::number(std::numeric_limits<qint64>::max()));
    q.open();
    if (!q.next())
        return first;
    const QString value = q.text(QStringLiteral("v"));
    bool ok = true;
    const qint64 number = value.isEmpty() ? 0 : value.toLongLong(&ok);
    return ok ? QString::number(number + 1) : first;
}

QString newLineKey(db::Connection &c)
{
    requireWriteTransaction(c);
    return draw(c, QStringLiteral("line"), QString(), QStringLiteral("yymmddhhnnssz"),
                {{QStringLiteral("tmp"), QStringLiteral("idate")}}, Reserve::Yes);
}

} // namespace shop
