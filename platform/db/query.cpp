#include "platform/db/query.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"

#include <QDateTime>
#include <sqlite3.h>

namespace db {

Query::Query(Connection &connection, const QString &sql) : m_conn(&connection), m_sql(sql), m_text(sql.toUtf8())
{
    m_conn->attach(this);
}

Query::~Query()
{
    close();
    m_conn->detach(this);
}

void Query::setSql(const QString &sql)
{
    close();
    m_sql = sql;
    m_text = sql.toUtf8();
    m_bindings.clear();
    m_bindingNames.clear();
    m_columnNames.clear();
}

static QString normalName(const QString &name)
{
    return name.startsWith(QLatin1Char(':')) ? name : QLatin1Char(':') + name;
}

Query &Query::bind(const QString &name, const QVariant &value)
{
    const QString n = normalName(name);
    for (auto &b : m_bindings) {
        if (b.first == n) {
            b.second = value;
            return *this;
        }
    }
    m_bindings.append({n, value});
    m_bindingNames.append(n.toUtf8());
    return *this;
}

QVariant Query::boundValue(const QString &name) const
{
    const QString n = normalName(name);
    for (const auto &b : m_bindings)
        if (b.first == n)
            return b.second;
    return {};
}

void Query::prepare()
{
    finishReading();
    m_rows.clear();
    m_pos = -1;
    // Outside a transaction a statement must see the file as it is now: end the reads that
    // still hold an older view (inside one, the transaction already holds the current view).
    if (!m_conn->inTransaction())
        m_conn->suspendPendingReads(this);
    compile();
}

void Query::compile()
{
    // The connection keeps prepared statements by their text: a statement run again (a save's
    // statement for each of its lines, a list refreshed) is not prepared again.
    m_stmt = m_conn->takeStatement(m_text);
    try {
        bindAll();
    } catch (...) {
        releaseStatement();
        throw;
    }
}

void Query::bindAll()
{
    for (qsizetype i = 0; i < m_bindings.size(); ++i) {
        const auto &b = m_bindings[i];
        const int index = sqlite3_bind_parameter_index(m_stmt, m_bindingNames[i].constData());
        if (index == 0)
            throw Error(QStringLiteral("unknown parameter %1").arg(b.first));
        const QVariant &v = b.second;
        int rc = SQLITE_OK;
        if (v.isNull() || !v.isValid()) {
            rc = sqlite3_bind_null(m_stmt, index);
        } else {
            switch (v.typeId()) {
            case QMetaType::Bool:
                rc = sqlite3_bind_int(m_stmt, index, v.toBool() ? 1 : 0);
                break;
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
            case QMetaType::Long:
            case QMetaType::Short:
                rc = sqlite3_bind_int64(m_stmt, index, v.toLongLong());
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                rc = sqlite3_bind_double(m_stmt, index, v.toDouble());
                break;
            case QMetaType::QDate:
            case QMetaType::QDateTime:
            case QMetaType::QTime: {
                // Dates travel as the texts the tables hold ("yyyy-mm-dd", "yyyy-mm-dd
                // hh:nn:ss"), never as Qt's ISO form with its "T", which sorts apart from them.
                const QString format = v.typeId() == QMetaType::QDate       ? QStringLiteral("yyyy-MM-dd")
                                       : v.typeId() == QMetaType::QDateTime ? QStringLiteral("yyyy-MM-dd HH:mm:ss")
                                                                            : QStringLiteral("HH:mm:ss");
                const QString text = v.typeId() == QMetaType::QDate       ? v.toDate().toString(format)
                                     : v.typeId() == QMetaType::QDateTime ? v.toDateTime().toString(format)
                                                                          : v.toTime().toString(format);
                const QByteArray data = text.toUtf8();
                rc = sqlite3_bind_text(m_stmt, index, data.constData(), data.size(), SQLITE_TRANSIENT);
                break;
            }
            case QMetaType::QByteArray: {
                const QByteArray data = v.toByteArray();
                rc = sqlite3_bind_blob(m_stmt, index, data.constData(), data.size(), SQLITE_TRANSIENT);
                break;
            }
            default: {
                const QByteArray data = v.toString().toUtf8();
                rc = sqlite3_bind_text(m_stmt, index, data.constData(), data.size(), SQLITE_TRANSIENT);
                break;
            }
            }
        }
        if (rc != SQLITE_OK)
            throw Error(engineMessage(m_conn->handle()), rc);
    }
}

int Query::exec()
{
    m_open = false;
    prepare();
    int rc;
    while ((rc = sqlite3_step(m_stmt)) == SQLITE_ROW) {
    }
    const QString msg = engineMessage(m_conn->handle());
    releaseStatement();
    if (rc != SQLITE_DONE)
        throw Error(msg, rc);
    return sqlite3_changes(m_conn->handle());
}

void Query::open()
{
    m_open = false;
    prepare();
    // The column names of a statement run again (the connection keeps it) are those of the last
    // run: their texts are made once.
    const int n = sqlite3_column_count(m_stmt);
    bool same = n == m_columnNames.size();
    for (int i = 0; same && i < n; ++i)
        same = sqlite3_column_name(m_stmt, i) == m_columnNames[i];
    if (!same) {
        m_columns.clear();
        m_columnNames.resize(n);
        for (int i = 0; i < n; ++i) {
            m_columnNames[i] = sqlite3_column_name(m_stmt, i);
            m_columns << QString::fromUtf8(m_columnNames[i]);
        }
    }
    m_open = true;
    fetchMore(64);
}

void Query::refresh() { open(); }

void Query::close()
{
    finishReading();
    m_rows.clear();
    m_columns.clear();
    m_columnNames.clear();
    m_open = false;
    m_pos = -1;
}

void Query::finishReading()
{
    m_suspended = false;
    releaseStatement();
}

void Query::releaseStatement()
{
    if (m_stmt) {
        m_conn->giveBackStatement(m_text, m_stmt);
        m_stmt = nullptr;
    }
}

void Query::suspend()
{
    if (!m_stmt)
        return;
    // Read ahead a fixed number of rows: a small list is read to its end and needs no second
    // run; a long one stays as long as the user has scrolled (a list of many goods must not be
    // pulled into memory by the statements other handlers run), and is run again when more
    // rows are wanted.
    try {
        fetchMore(1024);
    } catch (const Error &) {
        // The statement failed: the rows held so far are what there is.
    }
    if (m_stmt) {
        releaseStatement();
        m_suspended = true;
    }
}

void Query::resume()
{
    m_suspended = false;
    compile();
    // Step over the rows already held.
    for (qsizetype skipped = 0; skipped < m_rows.size(); ++skipped) {
        const int rc = sqlite3_step(m_stmt);
        if (rc == SQLITE_ROW)
            continue;
        const QString msg = engineMessage(m_conn->handle());
        finishReading();
        if (rc != SQLITE_DONE)
            throw Error(msg, rc);
        return;
    }
}

int Query::fetchMore(int count)
{
    if (!m_stmt && m_suspended)
        resume();
    if (!m_stmt)
        return 0;
    int added = 0;
    const int n = int(m_columns.size());
    while (added < count) {
        const int rc = sqlite3_step(m_stmt);
        if (rc == SQLITE_DONE) {
            finishReading();
            break;
        }
        if (rc != SQLITE_ROW) {
            const QString msg = engineMessage(m_conn->handle());
            finishReading();
            throw Error(msg, rc);
        }
        QVector<QVariant> row(n);
        for (int i = 0; i < n; ++i) {
            switch (sqlite3_column_type(m_stmt, i)) {
            case SQLITE_INTEGER:
                row[i] = QVariant(qint64(sqlite3_column_int64(m_stmt, i)));
                break;
            case SQLITE_FLOAT:
                row[i] = QVariant(sqlite3_column_double(m_stmt, i));
                break;
            case SQLITE_TEXT:
                row[i] = QVariant(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, i)),
                                                    sqlite3_column_bytes(m_stmt, i)));
                break;
            case SQLITE_BLOB:
                row[i] = QVariant(QByteArray(static_cast<const char *>(sqlite3_column_blob(m_stmt, i)),
                                             sqlite3_column_bytes(m_stmt, i)));
                break;
            default:
                row[i] = QVariant();
            }
        }
        m_rows.append(std::move(row));
        ++added;
    }
    return added;
}

int Query::fetchAll()
{
    while (canFetchMore())
        fetchMore(4096);
    return int(m_rows.size());
}

bool Query::isEmpty()
{
    if (m_rows.isEmpty() && canFetchMore())
        fetchMore(1);
    return m_rows.isEmpty();
}

int Query::columnIndex(const QString &name) const
{
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void Query::requireColumn(int index, const QString &name) const
{
    if (index < 0)
        throw Error(QStringLiteral("no column %1").arg(name));
}

QVariant Query::value(int row, int column)
{
    while (row >= m_rows.size() && canFetchMore())
        fetchMore(256);
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= m_columns.size())
        return {};
    return m_rows[row][column];
}

QVariant Query::value(int row, const QString &column)
{
    const int index = columnIndex(column);
    requireColumn(index, column);
    return value(row, index);
}

bool Query::next()
{
    if (m_pos + 1 >= m_rows.size() && canFetchMore())
        fetchMore(256);
    if (m_pos + 1 >= m_rows.size()) {
        m_pos = int(m_rows.size());
        return false;
    }
    ++m_pos;
    return true;
}

bool Query::first()
{
    m_pos = -1;
    return next();
}

QVariant Query::value(const QString &column) { return value(m_pos < 0 ? 0 : m_pos, column); }
QString Query::text(const QString &column) { return value(column).toString(); }
double Query::number(const QString &column) { return value(column).toDouble(); }
qint64 Query::integer(const QString &column) { return value(column).toLongLong(); }
bool Query::flag(const QString &column) { return value(column).toLongLong() != 0; }

QVariant scalar(Connection &c, const QString &sql, const QVector<QPair<QString, QVariant>> &params)
{
    Query q(c, sql);
    for (const auto &p : params)
        q.bind(p.first, p.second);
    q.open();
    return q.isEmpty() ? QVariant() : q.value(0, 0);
}

int exec(Connection &c, const QString &sql, const QVector<QPair<QString, QVariant>> &params)
{
    Query q(c, sql);
    for (const auto &p : params)
        q.bind(p.first, p.second);
    return q.exec();
}

} // namespace db
