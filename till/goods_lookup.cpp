#include "till/goods_lookup.h"
#include "common/search_text.h"
#include "platform/db/error.h"
#include "platform/db/query.h"

#include <QTimer>
#include <limits>

namespace till
{

namespace
{

const char *const Columns = "s.spmc, s.id, s.sj, s.tm, s.dw, s.ggxh, s.ys, s.tjsp, s.jm";

QString textCondition(const QString &table)
{
    QStringList terms;
    for (const char *column : {"tm", "jm", "spmc", "id"})
        terms << table + QLatin1Char('.') + QLatin1String(column) + QStringLiteral(" LIKE :pattern ESCAPE '\\'");
    return QLatin1Char('(') + terms.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

// Every goods item's four texts are read from the index idx_spxx_spmc, which holds them and
// is much smaller than the table; only the goods that match are looked up in the warehouse's
// stock and read from the table (m and s are the same row).
QString scanSql()
{
    return QStringLiteral("SELECT ") + QLatin1String(Columns) +
           QStringLiteral(" FROM spxx m CROSS JOIN kc ON kc.spid = m.id CROSS JOIN ckxx ON ckxx.id = kc.ck "
                          "CROSS JOIN spxx s ON s.rowid = m.rowid WHERE ") +
           textCondition(QStringLiteral("m")) + QStringLiteral(" AND ckxx.ckmc = :ckmc ORDER BY m.spmc, m.id");
}

// The goods the index found, checked again against the table as it is now.
QString indexedSql(int count)
{
    QStringList names;
    for (int i = 0; i < count; ++i)
        names << QStringLiteral(":g%1").arg(i);
    return QStringLiteral("SELECT ") + QLatin1String(Columns) +
           QStringLiteral(" FROM spxx s JOIN kc ON kc.spid = s.id JOIN ckxx ON ckxx.id = kc.ck WHERE s.id IN (") +
           names.join(QLatin1Char(',')) + QStringLiteral(") AND ") + textCondition(QStringLiteral("s")) +
           QStringLiteral(" AND ckxx.ckmc = :ckmc ORDER BY s.spmc, s.id");
}

} // namespace

GoodsLookup::GoodsLookup(db::Connection &connection, QObject *parent)
    : QObject(parent), m_connection(connection), m_timer(new QTimer(this)), m_check(new QTimer(this))
{
    m_timer->setInterval(0);
    connect(m_timer, &QTimer::timeout, this, &GoodsLookup::step);
    m_check->setInterval(CheckInterval);
    connect(m_check, &QTimer::timeout, this, &GoodsLookup::check);
}

GoodsLookup::~GoodsLookup() = default;

qint64 GoodsLookup::dataVersion()
{
    return db::scalar(m_connection, QStringLiteral("PRAGMA data_version")).toLongLong();
}

bool GoodsLookup::isIndexCurrent()
{
    return m_indexVersion >= 0 && m_index.isFinished() && dataVersion() == m_indexVersion;
}

void GoodsLookup::prepare(db::Query &results, const QString &text, const QString &warehouse)
{
    const QString pattern = shop::likePattern(text);
    if (isIndexCurrent()) {
        if (const std::optional<QStringList> ids = m_index.find(text, MaxIndexedHits)) {
            results.setSql(indexedSql(int(ids->size())));
            for (int i = 0; i < ids->size(); ++i)
                results.bind(QStringLiteral("g%1").arg(i), ids->at(i));
            results.bind(QStringLiteral("pattern"), pattern);
            results.bind(QStringLiteral("ckmc"), warehouse);
            m_lastPath = Path::Index;
            return;
        }
    }
    results.setSql(scanSql());
    results.bind(QStringLiteral("pattern"), pattern);
    results.bind(QStringLiteral("ckmc"), warehouse);
    m_lastPath = Path::Scan;
}

void GoodsLookup::check()
{
    if (m_building)
        return;
    try {
        if (isIndexCurrent())
            return;
    } catch (const db::Error &) {
        return;
    }
    // Out of date: the lookups read every goods item until it is built again.
    m_index.clear();
    m_indexVersion = -1;
    startIndexing();
}

void GoodsLookup::startIndexing()
{
    m_check->start();
    if (m_building)
        return;
    m_next.clear();
    m_lastRowid = std::numeric_limits<qint64>::min();
    try {
        m_nextVersion = dataVersion();
    } catch (const db::Error &) {
        return;
    }
    m_building = true;
    m_timer->start();
}

void GoodsLookup::indexNow()
{
    startIndexing();
    while (m_building)
        step();
}

void GoodsLookup::step()
{
    try {
        if (!readStep())
            return;
        finishBuild();
    } catch (const db::Error &) {
        // The lookup reads the database instead; a later lookup tries again.
        m_next.clear();
        m_building = false;
        m_timer->stop();
    }
}

bool GoodsLookup::readStep()
{
    db::Query q(m_connection, QStringLiteral("SELECT rowid, id, tm, jm, spmc FROM spxx WHERE rowid > :after "
                                             "ORDER BY rowid LIMIT :count"));
    q.bind(QStringLiteral("after"), m_lastRowid);
    q.bind(QStringLiteral("count"), StepSize);
    q.open();
    const int rows = q.fetchAll();
    for (int r = 0; r < rows; ++r)
        m_next.add(q.value(r, 1).toString(), q.value(r, 2).toString(), q.value(r, 3).toString(),
                   q.value(r, 4).toString());
    if (rows > 0)
        m_lastRowid = q.value(rows - 1, 0).toLongLong();
    return rows < StepSize;
}

void GoodsLookup::finishBuild()
{
    m_timer->stop();
    m_building = false;
    m_next.finish();
    // Goods changed by another program while the steps ran may be missing from it.
    if (dataVersion() != m_nextVersion) {
        m_next.clear();
        return;
    }
    m_index = std::move(m_next);
    m_next.clear();
    m_indexVersion = m_nextVersion;
}

} // namespace till
