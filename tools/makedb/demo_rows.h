#pragma once
// How the demo writes its rows: prepared inserts bound without conversion, and the second
// writer that writes the largest tables on a thread of its own.
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/db/bulk.h"
#include "platform/db/error.h"

namespace db
{
class Connection;
}

namespace shop::demo
{

// One value of a row: a UTF-8 text (which must outlive the insert), a number or NULL.
struct Value {
    enum Kind { Text, Real, Integer, Null } kind;
    const char *text = nullptr;
    int bytes = 0;
    double real = 0;
    qint64 integer = 0;
    Value(const QByteArray &t) : kind(Text), text(t.constData()), bytes(int(t.size())) {}
    Value(const char *t) : kind(Text), text(t), bytes(int(std::strlen(t))) {}
    Value(double v) : kind(Real), real(v) {}
    Value(int v) : kind(Integer), integer(v) {}
    Value(qint64 v) : kind(Integer), integer(v) {}
    Value(std::nullptr_t) : kind(Null) {}
};

QString insertSql(const char *table, std::initializer_list<const char *> columns);
void bindRow(db::BulkStatement &statement, std::initializer_list<Value> values);

// One table the second writer writes: its CREATE TABLE with the indexes kept while writing,
// and the indexes built once its rows are in.
struct SideTable {
    QString name;
    QStringList schema;
    QStringList laterIndexes;
};

// The statements that make a table as the shop has it: the table and its indexes, and apart
// the indexes built once its rows are in.
SideTable sideTableOf(db::Connection &c, const QString &table);

// The second writer of the demo. Two cores write it: the first thread makes the documents and
// writes their headers, till lines, stock and totals; the second writes the retail sale lines,
// the statistics, the cash journal and the log rows (about half of the work) into plain files
// of its own, one per table, and builds their indexes on goods codes. Each table then goes into
// the shop in one pass (the engine copies the rows and index entries of identical tables
// without decoding them, several times faster than inserting them), as soon as its indexes are
// built: the first thread copies one table while the second still builds the next one's. The
// files hold made-up demo rows only and are removed at the end.
class SideWriter
{
  public:
    // Each table in a file of its own, `path` + "-" + its name; the indexes are built in the
    // order of `tables`.
    SideWriter(const QString &path, const QList<SideTable> &tables) : m_path(path), m_tables(tables)
    {
        m_ready.assign(size_t(m_tables.size()), false);
        remove();
    }
    ~SideWriter()
    {
        stop();
        remove();
    }

    int tableCount() const { return int(m_tables.size()); }
    const SideTable &table(int index) const { return m_tables[index]; }
    QString path(int table) const { return m_path + QLatin1Char('-') + m_tables[table].name; }

    // A table's insert; all of them are declared before start().
    int declare(const char *table, std::initializer_list<const char *> columns)
    {
        int file = -1;
        for (int t = 0; t < m_tables.size(); ++t)
            if (m_tables[t].name == QLatin1String(table))
                file = t;
        if (file < 0)
            throw db::Error(QStringLiteral("demo: %1 is not written by the second writer").arg(QLatin1String(table)));
        m_inserts << insertSql(table, columns);
        m_columns << int(columns.size());
        m_fileOf << file;
        return int(m_inserts.size()) - 1;
    }

    void start()
    {
        m_thread = std::thread([this] { run(); });
    }

    // Queues one row (the values are copied).
    void add(int table, std::initializer_list<Value> values)
    {
        m_current.tables.append(table);
        for (const Value &v : values) {
            Slot slot{v.kind, 0, v.bytes, v.real, v.integer};
            if (v.kind == Value::Text) {
                slot.offset = int(m_current.text.size());
                m_current.text.append(v.text, v.bytes);
            }
            m_current.values.append(slot);
        }
        if (m_current.tables.size() >= kBatchRows)
            push();
    }

    // No more rows: the second writer builds the later indexes once it has written them.
    void close()
    {
        push();
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_closing = true;
        }
        m_changed.notify_all();
    }

    // Waits until the table's file is complete, its rows written and its indexes built; throws
    // what failed.
    void waitFor(int table)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [&] { return m_ready[size_t(table)] || m_error; });
        if (m_error)
            std::rethrow_exception(m_error);
    }

    // Waits until the second writer has ended; throws what failed.
    void finish()
    {
        close();
        if (m_thread.joinable())
            m_thread.join();
        if (m_error)
            std::rethrow_exception(m_error);
    }

  private:
    struct Slot {
        Value::Kind kind;
        int offset;
        int bytes;
        double real;
        qint64 integer;
    };
    struct Batch {
        QVector<int> tables; // one entry per row
        QVector<Slot> values;
        QByteArray text;
    };
    static constexpr int kBatchRows = 4096;
    static constexpr size_t kQueuedBatches = 32;

    void push()
    {
        if (m_current.tables.isEmpty())
            return;
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return m_queue.size() < kQueuedBatches || m_error; });
        if (m_error)
            std::rethrow_exception(m_error);
        m_queue.push_back(std::move(m_current));
        m_current = Batch();
        lock.unlock();
        m_changed.notify_all();
    }

    void stop()
    {
        if (!m_thread.joinable())
            return;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_closing = true;
            m_queue.clear();
        }
        m_changed.notify_all();
        m_thread.join();
    }

    void remove()
    {
        for (int t = 0; t < m_tables.size(); ++t)
            for (const char *suffix : {"", "-wal", "-shm", "-journal"})
                QFile::remove(path(t) + QLatin1String(suffix));
    }

    void markReady(int table)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_ready[size_t(table)] = true;
        }
        m_changed.notify_all();
    }

    void run();

    const QString m_path;
    const QList<SideTable> m_tables;
    QStringList m_inserts;
    QVector<int> m_columns;
    QVector<int> m_fileOf; // per insert, its table's file
    Batch m_current;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Batch> m_queue;
    std::vector<bool> m_ready; // per table: its file is complete
    bool m_closing = false;
    std::exception_ptr m_error;
    std::thread m_thread;
};

// An INSERT of the named columns, run once per row with the values in column order. The
// demo writes millions of rows: the statement is prepared once and the values are bound
// without conversion, here or by the second writer.
class Insert
{
  public:
    Insert(db::Connection &c, const char *table, std::initializer_list<const char *> columns)
        : m_columns(int(columns.size())), m_statement(std::make_unique<db::BulkStatement>(c, insertSql(table, columns)))
    {
    }
    Insert(SideWriter &side, const char *table, std::initializer_list<const char *> columns)
        : m_columns(int(columns.size())), m_side(&side), m_table(side.declare(table, columns))
    {
    }

    void add(std::initializer_list<Value> values)
    {
        if (int(values.size()) != m_columns)
            throw db::Error(QStringLiteral("demo: %1 values for %2 columns").arg(values.size()).arg(m_columns));
        if (m_side) {
            m_side->add(m_table, values);
            return;
        }
        bindRow(*m_statement, values);
        m_statement->run();
    }

  private:
    int m_columns;
    std::unique_ptr<db::BulkStatement> m_statement;
    SideWriter *m_side = nullptr;
    int m_table = -1;
};

} // namespace shop::demo
