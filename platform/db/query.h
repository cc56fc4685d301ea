#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>

struct sqlite3_stmt;

namespace db {

class Connection;

// SQL text with named parameters written :name, bound by name. Values from outside are
// always bound, never pasted into the text.
//
// open() runs a SELECT and fetches its first rows; further rows are fetched as they are
// asked for (value(), next(), fetchMore()), so a list of many rows opens at once.
//
// A statement that is still being read holds the connection's view of the file as it was
// when the reading began: while it does, the connection would neither see what another
// program commits nor be able to write after such a commit. So before any other statement
// runs outside a transaction, the connection suspends the queries that are still being
// read (see suspend()); a suspended query runs its statement again when more rows are asked
// for and carries on after the rows it already holds.
class Query {
public:
    explicit Query(Connection &connection, const QString &sql = {});
    ~Query();
    Query(const Query &) = delete;
    Query &operator=(const Query &) = delete;

    Connection &connection() const { return *m_conn; }
    void setSql(const QString &sql); // closes the query and forgets its bindings
    QString sql() const { return m_sql; }

    // Binds a value by name (with or without the leading ':'). Supported: null, bool,
    // whole numbers, doubles, text, byte arrays, and QDate / QDateTime / QTime as the texts
    // "yyyy-mm-dd", "yyyy-mm-dd hh:nn:ss", "hh:nn:ss". A name the SQL does not use is an error.
    Query &bind(const QString &name, const QVariant &value);
    QVariant boundValue(const QString &name) const;

    // Runs a statement that returns no rows; returns the number of rows it changed.
    int exec();
    // Runs a SELECT; rows are then read by index or through next().
    void open();
    // Runs the same statement again with the same parameters.
    void refresh();
    void close();
    bool isOpen() const { return m_open; }

    // Rows fetched so far, and whether the statement has more.
    int fetchedRows() const { return int(m_rows.size()); }
    bool canFetchMore() const { return m_stmt != nullptr || m_suspended; }
    int fetchMore(int count = 256); // returns how many were added
    int fetchAll();                 // fetches everything; returns the row count
    bool isEmpty();                 // no row at all

    int columnCount() const { return int(m_columns.size()); }
    QStringList columns() const { return m_columns; }
    int columnIndex(const QString &name) const; // -1 when absent (case-insensitive)
    QVariant value(int row, int column);
    QVariant value(int row, const QString &column);

    // Cursor over the rows: starts before the first row.
    bool next();
    bool first();
    int at() const { return m_pos; }
    void seek(int row) { m_pos = row; }
    QVariant value(const QString &column); // current row
    QString text(const QString &column);
    double number(const QString &column);
    qint64 integer(const QString &column);
    bool flag(const QString &column);

    // Stops fetching and releases the statement; rows already fetched stay.
    void finishReading();
    // Releases the statement but keeps the place: reads a few rows ahead (all of them when
    // few are left), and when rows remain, the next fetch runs the statement again and skips
    // the rows already held. Rows inserted or removed meanwhile by a commit show from there on.
    void suspend();
    bool isSuspended() const { return m_suspended; }

private:
    void prepare();
    void compile();
    void bindAll();
    void resume();
    void releaseStatement(); // gives the statement back to the connection's cache
    void requireColumn(int index, const QString &name) const;
    Connection *m_conn;
    QString m_sql;
    QByteArray m_text; // m_sql in UTF-8, the key of the connection's statement cache
    sqlite3_stmt *m_stmt = nullptr;
    QVector<QPair<QString, QVariant>> m_bindings;
    QVector<QByteArray> m_bindingNames; // the names of m_bindings in UTF-8
    QVector<const char *> m_columnNames; // the engine's names of the columns of the last run
    QStringList m_columns;
    QVector<QVector<QVariant>> m_rows;
    bool m_open = false;
    bool m_suspended = false;
    int m_pos = -1;
};

// One value of a one-row query (0 / empty / null when it returns no row).
QVariant scalar(Connection &c, const QString &sql, const QVector<QPair<QString, QVariant>> &params = {});
// Runs one statement with parameters; returns the rows changed.
int exec(Connection &c, const QString &sql, const QVector<QPair<QString, QVariant>> &params = {});

} // namespace db
