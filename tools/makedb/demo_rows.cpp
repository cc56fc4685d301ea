/*
 * Builds the demo's INSERT statements, binds rows to them by position, and runs the thread that
 * fills the side files. The first thread queues rows in batches; run() takes them off under the
 * mutex and writes them to one file per table, then commits, builds the postponed indexes and
 * marks each table ready for waitFor(). Tables and inserts must all be declared before start(),
 * since run() prepares them once at the beginning. sideTableOf() supplies the schema those files
 * are created from.
 */
#include "tools/makedb/demo_rows.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"

namespace shop::demo
{

// Table "thd" with columns "id" and "rq" gives INSERT INTO thd (id,rq) VALUES (:id,:rq). The names
// go in unquoted, so they must be plain SQL identifiers.
QString insertSql(const char *table, std::initializer_list<const char *> columns)
{
    QStringList names, parameters;
    for (const char *column : columns) {
        names << QLatin1String(column);
        parameters << QLatin1Char(':') + QLatin1String(column);
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(QLatin1String(table), names.join(QLatin1Char(',')), parameters.join(QLatin1Char(',')));
}

// Parameter positions count from 1. The number of values is not checked here; Insert::add compares
// it with the column count first.
void bindRow(db::BulkStatement &statement, std::initializer_list<Value> values)
{
    int position = 0;
    for (const Value &v : values) {
        ++position;
        switch (v.kind) {
        case Value::Text:
            statement.text(position, v.text, v.bytes);
            break;
        case Value::Real:
            statement.real(position, v.real);
            break;
        case Value::Integer:
            statement.integer(position, v.integer);
            break;
        case Value::Null:
            statement.null(position);
            break;
        }
    }
}

void SideWriter::run()
{
    // An exception leaving a thread's function would end the program, so it is kept in m_error and
    // rethrown on the first thread by push(), waitFor() or finish().
    try {
        std::vector<std::unique_ptr<db::Connection>> files;
        for (int t = 0; t < m_tables.size(); ++t) {
            auto c = db::Connection::create(path(t), db::Cipher::plain());
            // Without a journal a failed write cannot be rolled back, which is acceptable as
            // SideWriter removes these files anyway. The negative cache size is in KiB: 64 MiB for
            // each file.
            c->execScript(QStringLiteral("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; PRAGMA cache_size=-65536; "
                                         "PRAGMA ignore_check_constraints=ON"));
            for (const QString &sql : m_tables[t].schema)
                c->execScript(sql);
            c->execScript(QStringLiteral("BEGIN"));
            files.push_back(std::move(c));
        }
        // Declared after the connections, so that an exception destroys the statements first.
        std::vector<std::unique_ptr<db::BulkStatement>> statements;
        for (int i = 0; i < m_inserts.size(); ++i)
            statements.push_back(std::make_unique<db::BulkStatement>(*files[size_t(m_fileOf[i])], m_inserts[i]));
        for (;;) {
            Batch batch;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_changed.wait(lock, [this] { return !m_queue.empty() || m_closing; });
                // Closing alone does not end the loop: batches still queued are written first.
                if (m_queue.empty())
                    break;
                batch = std::move(m_queue.front());
                m_queue.pop_front();
            }
            // Wakes a push() waiting for room in the queue.
            m_changed.notify_all();
            // Runs on across the rows of a batch: rows of 4 and 3 columns take slots 0 to 3 and 4
            // to 6.
            int slot = 0;
            for (int table : std::as_const(batch.tables)) {
                db::BulkStatement &statement = *statements[size_t(table)];
                for (int position = 1; position <= m_columns[table]; ++position, ++slot) {
                    const Slot &v = batch.values[slot];
                    switch (v.kind) {
                    case Value::Text:
                        statement.text(position, batch.text.constData() + v.offset, v.bytes);
                        break;
                    case Value::Real:
                        statement.real(position, v.real);
                        break;
                    case Value::Integer:
                        statement.integer(position, v.integer);
                        break;
                    case Value::Null:
                        statement.null(position);
                        break;
                    }
                }
                statement.run();
            }
        }
        statements.clear();
        for (const auto &file : files)
            file->execScript(QStringLiteral("COMMIT"));
        // Tables with nothing left to build are released first, so their copying need not wait for
        // the index builds below.
        for (int t = 0; t < m_tables.size(); ++t)
            if (m_tables[t].laterIndexes.isEmpty())
                markReady(t);
        for (int t = 0; t < m_tables.size(); ++t) {
            if (m_tables[t].laterIndexes.isEmpty())
                continue;
            files[size_t(t)]->execScript(QStringLiteral("PRAGMA threads=2"));
            for (const QString &sql : m_tables[t].laterIndexes)
                files[size_t(t)]->execScript(sql);
            markReady(t);
        }
    } catch (...) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_error = std::current_exception();
    }
    m_changed.notify_all();
}

// Indexes on goods codes (keys in no particular order) are built once after the rows instead
// of growing row by row.
static bool isLaterIndex(const QString &name)
{
    return name.endsWith(QLatin1String("_spid"));
}

SideTable sideTableOf(db::Connection &c, const QString &table)
{
    SideTable side{table, {}, {}};
    // Descending order puts the table before its indexes, as run() executes the statements in this
    // order. Automatic indexes have no SQL and come with the table itself.
    db::Query q(c, QStringLiteral("SELECT type, name, sql FROM sqlite_master WHERE tbl_name = :t AND sql IS NOT NULL "
                                  "AND type IN ('table', 'index') ORDER BY type DESC"));
    q.bind(QStringLiteral("t"), table);
    q.open();
    while (q.next()) {
        if (q.text("type") != QLatin1String("table") && isLaterIndex(q.text("name")))
            side.laterIndexes << q.text("sql");
        else
            side.schema << q.text("sql");
    }
    return side;
}

} // namespace shop::demo
