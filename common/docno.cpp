#include "common/docno.h"
#include "common/dateformat.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/sys/clock.h"

#include <QDateTime>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>

namespace shop {

namespace {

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

// How far past the clock a candidate may move before giving up (one hour of milliseconds).
constexpr int MaxAdvance = 3600 * 1000;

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

QString draw(db::Connection &c, const QString &memoryKey, const QString &prefix, const QString &pattern,
             const QVector<Check> &checks)
{
    Given &g = given();
    QMutexLocker lock(&g.mutex);
    QSet<QString> &mine = g.numbers[c.path() + QLatin1Char('\n') + memoryKey];

    const QDateTime start = sys::Clock::now();
    QString rejected; // the last text found taken: the same text again needs no new look-up
    for (int step = 0; step <= MaxAdvance; ++step) {
        const QString candidate = prefix + formatDateTime(start.addMSecs(step), pattern);
        if (candidate == rejected)
            continue;
        bool taken = mine.contains(candidate);
        for (const Check &check : checks) {
            if (taken)
                break;
            taken = existsIn(c, check, candidate);
        }
        if (taken) {
            rejected = candidate;
            continue;
        }
        mine.insert(candidate);
        return candidate;
    }
    throw db::Error(QStringLiteral("no free number for \"%1\" with pattern \"%2\"").arg(prefix, pattern));
}

} // namespace

QString newDocumentNumber(db::Connection &c, const QString &prefix, const QString &pattern, const QString &table,
                          const QString &keyColumn)
{
    QVector<Check> checks;
    if (!table.isEmpty()) {
        requireName(table);
        requireName(keyColumn);
        checks.append({table, keyColumn});
    }
    checks.append({QStringLiteral("tmp"), QStringLiteral("dh")});
    return draw(c, QStringLiteral("number:") + prefix.toUpper(), prefix, pattern, checks);
}

QString newDocumentNumber(db::Connection &c, const DocumentKind &kind)
{
    return newDocumentNumber(c, QLatin1String(kind.prefix), QLatin1String(kind.pattern), QLatin1String(kind.table),
                             QLatin1String(kind.keyColumn));
}

QString newLineKey(db::Connection &c)
{
    return draw(c, QStringLiteral("line"), QString(), QStringLiteral("yymmddhhnnssz"),
                {{QStringLiteral("tmp"), QStringLiteral("idate")}});
}

} // namespace shop
