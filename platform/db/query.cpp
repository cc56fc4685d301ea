#include "platform/db/query.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/sys/huge_pages.h"

#include <QDateTime>
#include <cmath>
#include <cstring>
#include <sqlite3.h>
#include <vector>

namespace db
{

namespace
{

QString normalName(const QString &name)
{
    return name.startsWith(QLatin1Char(':')) ? name : QLatin1Char(':') + name;
}

bool isNonFiniteDouble(const QVariant &v)
{
    return (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) && !std::isfinite(v.toDouble());
}

QString quotedName(const QString &name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// The parameter names of the resume statement: not a name a statement of ours uses.
QString parkName(int i)
{
    return QStringLiteral(":park_after_%1").arg(i);
}

} // namespace

// The rows fetched, as compact as the engine gives them: per value its kind and its number, or
// where its bytes (a text's UTF-8, a blob's bytes) stand in one array of bytes. A value is made a
// QVariant when it is asked for: a list of a quarter of a million rows takes no string and no
// allocation per text, which cost more than reading the rows did, most of all in a process whose
// memory is still new. In a long read a text that repeats down its column (a supplier's or a
// maker's name, a unit) points at the bytes it was read with before; a column whose texts hardly
// repeat (codes, numbers) is soon read plainly again.
class Query::Cells
{
  public:
    void clear()
    {
        decltype(m_cells)().swap(m_cells);
        decltype(m_bytes)().swap(m_bytes);
        m_repeated.clear();
    }

    // Appends the values of the row the statement stands on; a long read looks for repeated
    // texts.
    void appendRow(sqlite3_stmt *stmt, int columns, bool longRead)
    {
        if (longRead && m_repeated.size() != size_t(columns))
            m_repeated.assign(size_t(columns), Repeated());
        for (int i = 0; i < columns; ++i) {
            Cell cell;
            switch (sqlite3_column_type(stmt, i)) {
            case SQLITE_INTEGER:
                cell.kind = SQLITE_INTEGER;
                cell.integer = sqlite3_column_int64(stmt, i);
                break;
            case SQLITE_FLOAT:
                cell.kind = SQLITE_FLOAT;
                cell.real = sqlite3_column_double(stmt, i);
                break;
            case SQLITE_TEXT: {
                const char *utf8 = reinterpret_cast<const char *>(sqlite3_column_text(stmt, i));
                cell.kind = SQLITE_TEXT;
                cell.length = quint32(sqlite3_column_bytes(stmt, i));
                cell.at = longRead ? textAt(m_repeated[size_t(i)], utf8, cell.length) : keep(utf8, cell.length);
                break;
            }
            case SQLITE_BLOB:
                cell.kind = SQLITE_BLOB;
                cell.length = quint32(sqlite3_column_bytes(stmt, i));
                cell.at = keep(static_cast<const char *>(sqlite3_column_blob(stmt, i)), cell.length);
                break;
            default:
                break;
            }
            m_cells.push_back(cell);
        }
    }

    QVariant value(qsizetype index) const
    {
        const Cell &cell = m_cells[size_t(index)];
        switch (cell.kind) {
        case SQLITE_INTEGER:
            return QVariant(qint64(cell.integer));
        case SQLITE_FLOAT:
            return QVariant(cell.real);
        case SQLITE_TEXT:
            // An empty text is empty, not null, as the engine gives it.
            return QString::fromUtf8(cell.length ? m_bytes.data() + cell.at : "", qsizetype(cell.length));
        case SQLITE_BLOB:
            // An empty blob is null, as the engine gives it.
            return cell.length ? QByteArray(m_bytes.data() + cell.at, qsizetype(cell.length)) : QByteArray();
        default:
            return QVariant();
        }
    }

    bool isNull(qsizetype index) const { return m_cells[size_t(index)].kind == SQLITE_NULL; }

  private:
    struct Cell {
        quint8 kind = SQLITE_NULL;
        quint32 length = 0; // of a text or blob
        union {
            qint64 integer = 0;
            double real;
            quint64 at; // of a text or blob in m_bytes
        };
    };
    // Per column of a long read: the texts last read, by hash.
    struct Repeated {
        std::vector<std::pair<quint64, quint32>> recent; // (at, length + 1), or (0, 0) for none
        int asked = 0;
        int found = 0;
        bool plain = false;
    };
    static constexpr size_t Slots = 1024;
    static constexpr quint32 MaxRepeated = 256; // bytes of a text looked for again
    static constexpr int Trial = 256;           // texts read before a column that hardly repeats is read plainly

    quint64 keep(const char *bytes, quint32 length)
    {
        const quint64 at = m_bytes.size();
        m_bytes.insert(m_bytes.end(), bytes, bytes + length);
        return at;
    }

    quint64 textAt(Repeated &r, const char *utf8, quint32 length)
    {
        if (r.plain || length == 0 || length > MaxRepeated)
            return keep(utf8, length);
        if (r.recent.empty())
            r.recent.assign(Slots, {0, 0});
        uint32_t hash = 2166136261u;
        for (quint32 i = 0; i < length; ++i)
            hash = (hash ^ static_cast<unsigned char>(utf8[i])) * 16777619u;
        auto &slot = r.recent[(hash ^ (hash >> 15)) & (Slots - 1)];
        const bool found = slot.second == length + 1 && std::memcmp(m_bytes.data() + slot.first, utf8, length) == 0;
        quint64 at;
        if (found) {
            at = slot.first;
            ++r.found;
        } else {
            at = keep(utf8, length);
            slot = {at, length + 1};
        }
        if (++r.asked == Trial && r.found * 4 < Trial) {
            r.plain = true;
            std::vector<std::pair<quint64, quint32>>().swap(r.recent);
        }
        return at;
    }

    // A long list's values grow to tens of megabytes at once: in huge pages.
    std::vector<Cell, sys::HugePageAllocator<Cell>> m_cells;
    std::vector<char, sys::HugePageAllocator<char>> m_bytes;
    std::vector<Repeated> m_repeated;
};

namespace
{

// Reads of at least this many rows share their repeated texts.
constexpr int LongRead = 1024;

} // namespace

QVariant Row::value(const QString &column) const
{
    if (m_columns) {
        for (int i = 0; i < m_columns->size(); ++i)
            if (m_columns->at(i).compare(column, Qt::CaseInsensitive) == 0)
                return m_values.value(i);
    }
    throw Error(QStringLiteral("no column %1").arg(column));
}

Query::Query(Connection &connection, const QString &sql)
    : m_conn(&connection), m_sql(sql), m_text(sql.toUtf8()), m_columns(std::make_shared<QStringList>()),
      m_cells(std::make_unique<Cells>())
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
    m_order.clear();
}

Query &Query::bind(const QString &name, const QVariant &value)
{
    if (isNonFiniteDouble(value))
        throw Error(QStringLiteral("参数 %1 的数值无效（%2）。").arg(normalName(name), value.toString()));
    if (m_open || m_suspended)
        close();
    const QString n = normalName(name);
    for (auto &b : m_bindings) {
        if (b.first == n) {
            b.second = value;
            return *this;
        }
    }
    m_bindings.append({n, value});
    return *this;
}

Query &Query::bindNumber(const QString &name, double value)
{
    return bind(name, QVariant(value));
}

QVariant Query::boundValue(const QString &name) const
{
    const QString n = normalName(name);
    for (const auto &b : m_bindings)
        if (b.first == n)
            return b.second;
    return {};
}

void Query::setParkingOrder(const QStringList &order)
{
    close();
    m_order.clear();
    for (const QString &item : order) {
        QStringList words = item.simplified().split(QLatin1Char(' '));
        OrderItem o;
        if (words.size() > 1 && words.last().compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0) {
            o.descending = true;
            words.removeLast();
        } else if (words.size() > 1 && words.last().compare(QLatin1String("ASC"), Qt::CaseInsensitive) == 0) {
            words.removeLast();
        }
        if (words.size() == 3 && words[1].compare(QLatin1String("COLLATE"), Qt::CaseInsensitive) == 0) {
            o.collation = words[2];
            words = words.mid(0, 1);
        }
        if (words.size() != 1 || words[0].isEmpty())
            throw Error(QStringLiteral("invalid parking order item \"%1\"").arg(item));
        o.column = words[0];
        m_order.append(o);
    }
}

void Query::prepare()
{
    finishReading();
    m_cells->clear();
    m_rowCount = 0;
    m_columns = std::make_shared<QStringList>();
    m_error.reset();
    m_pos = -1;
    m_conn->requireUsable();
    // Outside a transaction a statement must see the file as it is now: park the reads that
    // still hold an older view (inside one, the transaction already holds the current view).
    if (!m_conn->inTransaction())
        m_conn->suspendPendingReads(this);
    compile(m_text);
}

void Query::compile(const QByteArray &text, const Params &extra)
{
    // The connection keeps prepared statements by their text: a statement run again (a save's
    // statement for each of its lines, a list refreshed) is not prepared again.
    m_stmt = m_conn->takeStatement(text, &m_columnNames);
    m_runText = text;
    try {
        bindAll(extra);
    } catch (...) {
        releaseStatement();
        throw;
    }
}

void Query::bindAll(const Params &extra)
{
    for (const auto &b : m_bindings)
        bindValue(b.first, b.second);
    for (const auto &b : extra)
        bindValue(b.first, b.second);
    // Every parameter the statement names must have a value: an unbound one would be NULL.
    const int count = sqlite3_bind_parameter_count(m_stmt);
    for (int i = 1; i <= count; ++i) {
        const char *raw = sqlite3_bind_parameter_name(m_stmt, i);
        if (!raw)
            throw Error(QStringLiteral("parameter %1 has no name: %2").arg(i).arg(m_sql));
        const QString name = QString::fromUtf8(raw);
        const auto bound = [&](const Params &params) {
            for (const auto &b : params)
                if (b.first == name)
                    return true;
            return false;
        };
        if (!bound(m_bindings) && !bound(extra))
            throw Error(QStringLiteral("parameter %1 is not bound: %2").arg(name, m_sql));
    }
}

void Query::bindValue(const QString &name, const QVariant &v)
{
    const QByteArray utf8 = name.toUtf8();
    const int index = sqlite3_bind_parameter_index(m_stmt, utf8.constData());
    if (index == 0)
        throw Error(QStringLiteral("unknown parameter %1").arg(name));
    int rc = SQLITE_OK;
    const auto bindText = [&](const QString &text) {
        const QByteArray data = text.toUtf8();
        return sqlite3_bind_text(m_stmt, index, data.constData(), int(data.size()), SQLITE_TRANSIENT);
    };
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
            if (!std::isfinite(v.toDouble()))
                throw Error(QStringLiteral("参数 %1 的数值无效（%2）。").arg(name, v.toString()));
            rc = sqlite3_bind_double(m_stmt, index, v.toDouble());
            break;
        // Dates travel as the texts the tables hold ("yyyy-mm-dd", "yyyy-mm-dd hh:nn:ss"),
        // never as Qt's ISO form with its "T", which sorts apart from them; an invalid one
        // (a date box left empty) is NULL, not an empty text.
        case QMetaType::QDate:
            rc = v.toDate().isValid() ? bindText(v.toDate().toString(QStringLiteral("yyyy-MM-dd")))
                                      : sqlite3_bind_null(m_stmt, index);
            break;
        case QMetaType::QDateTime:
            rc = v.toDateTime().isValid() ? bindText(v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
                                          : sqlite3_bind_null(m_stmt, index);
            break;
        case QMetaType::QTime:
            rc = v.toTime().isValid() ? bindText(v.toTime().toString(QStringLiteral("HH:mm:ss")))
                                      : sqlite3_bind_null(m_stmt, index);
            break;
        case QMetaType::QByteArray: {
            const QByteArray data = v.toByteArray();
            rc = sqlite3_bind_blob(m_stmt, index, data.constData(), int(data.size()), SQLITE_TRANSIENT);
            break;
        }
        default:
            rc = bindText(v.toString());
            break;
        }
    }
    if (rc != SQLITE_OK)
        throw Error(engineMessage(m_conn->handle()), rc);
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
    // The first step prepares a kept statement again if the schema changed since it was kept
    // (`SELECT *` then names other columns): the names are read after it.
    const int rc = sqlite3_step(m_stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        const Error error(engineMessage(m_conn->handle()), rc);
        releaseStatement();
        throw error;
    }
    m_columns = columnNames();
    for (const OrderItem &o : std::as_const(m_order)) {
        if (columnIndex(o.column) < 0) {
            releaseStatement();
            throw Error(QStringLiteral("parking order column %1 is not a result column: %2").arg(o.column, m_sql));
        }
    }
    m_open = true;
    if (rc == SQLITE_DONE) {
        finishReading();
        return;
    }
    appendCurrentRow();
    fetchMore(63);
}

// The names kept with the statement when the engine still gives the same ones (a change of the
// schema prepares the statement again, and `SELECT *` may then name other columns).
std::shared_ptr<const QStringList> Query::columnNames()
{
    const int n = sqlite3_column_count(m_stmt);
    bool same = m_columnNames && m_columnNames->utf8.size() == n;
    for (int i = 0; same && i < n; ++i)
        same = std::strcmp(sqlite3_column_name(m_stmt, i), m_columnNames->utf8[i].constData()) == 0;
    if (!same) {
        auto made = std::make_shared<ColumnNames>();
        QStringList names;
        for (int i = 0; i < n; ++i) {
            made->utf8.append(QByteArray(sqlite3_column_name(m_stmt, i)));
            names.append(QString::fromUtf8(made->utf8.last()));
        }
        made->names = std::make_shared<const QStringList>(std::move(names));
        m_columnNames = std::move(made);
    }
    return m_columnNames->names;
}

void Query::refresh()
{
    open();
}

void Query::close()
{
    finishReading();
    m_cells->clear();
    m_rowCount = 0;
    m_columns = std::make_shared<QStringList>();
    m_error.reset();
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
        m_conn->giveBackStatement(m_runText, m_stmt, std::move(m_columnNames));
        m_stmt = nullptr;
        m_columnNames.reset();
    }
}

void Query::keep(const Error &error)
{
    m_error = std::make_shared<Error>(error);
}

void Query::suspend()
{
    if (!m_stmt)
        return;
    try {
        if (m_order.isEmpty()) {
            // No order to resume by: the rest is read now.
            fetchAll();
        } else {
            // Read ahead a fixed number of rows: a small list is read to its end and needs no
            // second run; a long one stays as long as the user has scrolled (a list of many
            // goods must not be pulled into memory by the statements other handlers run), and
            // goes on after its last row when more rows are wanted.
            fetchMore(1024);
        }
    } catch (const Error &) {
        // Kept by fetchMore: the next fetch reports it.
        return;
    }
    if (m_stmt) {
        releaseStatement();
        m_suspended = true;
    }
}

void Query::park()
{
    if (!m_stmt)
        return;
    if (m_order.isEmpty()) {
        suspend();
        return;
    }
    releaseStatement();
    m_suspended = true;
}

QByteArray Query::resumeText() const
{
    // (o1, o2, ..., key) after the last row held, column by column: for each position, the
    // columns before it equal and this one past it. In SQLite's order NULL comes first going
    // up and last going down.
    const int last = m_rowCount - 1;
    QStringList after;
    QStringList equalSoFar;
    QStringList orderBy;
    for (int i = 0; i < m_order.size(); ++i) {
        const OrderItem &o = m_order[i];
        QString column = quotedName(o.column);
        if (!o.collation.isEmpty())
            column += QStringLiteral(" COLLATE ") + o.collation;
        orderBy << column + (o.descending ? QStringLiteral(" DESC") : QString());
        const bool isNull = cellIsNull(last, columnIndex(o.column));
        QString past;
        if (!o.descending)
            past = isNull ? column + QStringLiteral(" IS NOT NULL") : column + QStringLiteral(" > ") + parkName(i);
        else
            past = isNull ? QStringLiteral("0") : QStringLiteral("(%1 < %2 OR %1 IS NULL)").arg(column, parkName(i));
        after << (equalSoFar + QStringList{past}).join(QStringLiteral(" AND "));
        equalSoFar << (isNull ? column + QStringLiteral(" IS NULL") : column + QStringLiteral(" = ") + parkName(i));
    }
    // All going up, no collation of their own and no NULL held last: one row-value comparison,
    // which the engine answers with a range of the list's index.
    bool plain = true;
    for (const OrderItem &o : m_order)
        plain = plain && !o.descending && o.collation.isEmpty() && !cellIsNull(last, columnIndex(o.column));
    if (plain) {
        QStringList columns;
        QStringList values;
        for (int i = 0; i < m_order.size(); ++i) {
            columns << quotedName(m_order[i].column);
            values << parkName(i);
        }
        after = QStringList{
            QStringLiteral("(%1) > (%2)").arg(columns.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")))};
    }
    QString inner = m_sql.trimmed();
    while (inner.endsWith(QLatin1Char(';')))
        inner.chop(1);
    return QStringLiteral("SELECT * FROM (%1) WHERE (%2) ORDER BY %3")
        .arg(inner, after.join(QStringLiteral(") OR (")), orderBy.join(QStringLiteral(", ")))
        .toUtf8();
}

void Query::resume()
{
    m_suspended = false;
    if (m_rowCount == 0 || m_order.isEmpty()) {
        // Nothing held (or nothing to resume by, which suspend() does not leave): from the start.
        compile(m_text);
        return;
    }
    const int last = m_rowCount - 1;
    Params after;
    for (int i = 0; i < m_order.size(); ++i) {
        const QVariant value = cell(last, columnIndex(m_order[i].column));
        if (!value.isNull())
            after.append({parkName(i), value});
    }
    compile(resumeText(), after);
}

int Query::fetchMore(int count)
{
    if (m_error)
        throw *m_error;
    try {
        if (!m_stmt && m_suspended) {
            m_conn->requireUsable();
            resume();
        }
    } catch (const Error &e) {
        keep(e);
        throw;
    }
    if (!m_stmt)
        return 0;
    int added = 0;
    const bool longRead = count >= LongRead;
    while (added < count) {
        const int rc = sqlite3_step(m_stmt);
        if (rc == SQLITE_DONE) {
            finishReading();
            break;
        }
        if (rc != SQLITE_ROW) {
            const Error error(engineMessage(m_conn->handle()), rc);
            finishReading();
            keep(error);
            throw error;
        }
        m_cells->appendRow(m_stmt, int(m_columns->size()), longRead);
        ++m_rowCount;
        ++added;
    }
    return added;
}

// Adds the row the statement stands on to the rows held.
void Query::appendCurrentRow()
{
    m_cells->appendRow(m_stmt, int(m_columns->size()), false);
    ++m_rowCount;
}

int Query::fetchAll()
{
    while (canFetchMore())
        fetchMore(4096);
    return m_rowCount;
}

bool Query::isEmpty()
{
    if (m_rowCount == 0 && canFetchMore())
        fetchMore(1);
    return m_rowCount == 0;
}

int Query::columnIndex(const QString &name) const
{
    for (int i = 0; i < m_columns->size(); ++i)
        if (m_columns->at(i).compare(name, Qt::CaseInsensitive) == 0)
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
    while (row >= m_rowCount && canFetchMore())
        fetchMore(256);
    if (row < 0 || row >= m_rowCount || column < 0 || column >= m_columns->size())
        return {};
    return cell(row, column);
}

QVariant Query::cell(int row, int column) const
{
    return m_cells->value(qsizetype(row) * m_columns->size() + column);
}

bool Query::cellIsNull(int row, int column) const
{
    return m_cells->isNull(qsizetype(row) * m_columns->size() + column);
}

QVariant Query::value(int row, const QString &column)
{
    const int index = columnIndex(column);
    requireColumn(index, column);
    return value(row, index);
}

bool Query::next()
{
    if (m_pos + 1 >= m_rowCount && canFetchMore())
        fetchMore(256);
    if (m_pos + 1 >= m_rowCount) {
        m_pos = m_rowCount;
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

QVariant Query::value(const QString &column)
{
    return value(m_pos < 0 ? 0 : m_pos, column);
}
QString Query::text(const QString &column)
{
    return value(column).toString();
}
double Query::number(const QString &column)
{
    return value(column).toDouble();
}
qint64 Query::integer(const QString &column)
{
    return value(column).toLongLong();
}
bool Query::flag(const QString &column)
{
    return value(column).toLongLong() != 0;
}

Rows Query::rows()
{
    if (!m_open)
        open();
    fetchAll();
    Rows out;
    out.reserve(m_rowCount);
    const qsizetype columns = m_columns->size();
    for (int r = 0; r < m_rowCount; ++r) {
        Row row;
        row.m_columns = m_columns;
        row.m_values.reserve(columns);
        for (qsizetype i = 0; i < columns; ++i)
            row.m_values.append(m_cells->value(r * columns + i));
        out.append(std::move(row));
    }
    return out;
}

QVariant scalar(Connection &c, const QString &sql, const Params &params)
{
    Query q(c, sql);
    for (const auto &p : params)
        q.bind(p.first, p.second);
    q.open();
    return q.isEmpty() ? QVariant() : q.value(0, 0);
}

int exec(Connection &c, const QString &sql, const Params &params)
{
    Query q(c, sql);
    for (const auto &p : params)
        q.bind(p.first, p.second);
    return q.exec();
}

Rows readAll(Connection &c, const QString &sql, const Params &params)
{
    Query q(c, sql);
    for (const auto &p : params)
        q.bind(p.first, p.second);
    return q.rows();
}

Rows readAll(Query &query)
{
    return query.rows();
}

} // namespace db
