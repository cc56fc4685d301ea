#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>
#include <optional>

#include "platform/db/connection.h"

struct sqlite3_stmt;

namespace db
{

class Connection;
struct ColumnNames;
class Error;

// Parameters by name (with or without the leading ':').
using Params = QVector<QPair<QString, QVariant>>;

// One row of a result read to its end (see readAll): values by column name.
class Row
{
  public:
    QVariant value(const QString &column) const;
    QVariant value(int column) const { return m_values.value(column); }
    QString text(const QString &column) const { return value(column).toString(); }
    double number(const QString &column) const { return value(column).toDouble(); }
    qint64 integer(const QString &column) const { return value(column).toLongLong(); }
    bool flag(const QString &column) const { return value(column).toLongLong() != 0; }

  private:
    friend class Query;
    std::shared_ptr<const QStringList> m_columns;
    QVector<QVariant> m_values;
};
using Rows = QVector<Row>;

// One SQL statement with named parameters written :name, bound by name. Values from outside
// are always bound, never pasted into the text.
//
// Binding is strict: every parameter the statement names must be bound (an unbound one is
// an error, never NULL), a name the statement does not use is an error, and SQL text with a
// second statement after the first is an error. Doubles must be finite (NaN and infinity are
// refused when bound); money and quantities go through bindNumber(), which takes a C++
// double only, so text never reaches a number column from a save (the tables refuse text in
// those columns as well). An invalid QDate / QDateTime / QTime binds NULL.
//
// open() runs a SELECT and fetches its first rows; further rows are fetched as they are
// asked for (value(), next(), fetchMore()), so a list of many rows opens at once.
//
// Parking. A statement that is still being read holds the connection's view of the file as
// it was when the reading began: while it does, the connection would neither see what
// another program commits nor be able to write after such a commit. So before any other
// statement runs outside a transaction (and when a Transaction begins), the connection parks
// the queries that are still being read (see suspend()):
// - a query with a parking order (setParkingOrder(): a unique order, its key last) reads a
//   few rows ahead and releases its statement; the next fetch runs the statement again for
//   the rows after the last one it holds (WHERE (order) > (last values)), so rows that
//   another program inserted or deleted meanwhile neither show twice nor go missing;
// - a query without one reads to its end first.
// A read error while parking or fetching is kept and thrown at every later fetch until the
// query is opened again: a list never ends short in silence.
//
// A save reads the lines it works on completely before its first write: readAll().
class Query : public PendingRead
{
  public:
    explicit Query(Connection &connection, const QString &sql = {});
    ~Query();
    Query(const Query &) = delete;
    Query &operator=(const Query &) = delete;

    Connection &connection() const { return *m_conn; }
    void setSql(const QString &sql); // closes the query and forgets its bindings and parking order
    QString sql() const { return m_sql; }

    // Binds a value by name (with or without the leading ':'). Supported: null, bool,
    // whole numbers, finite doubles, text, byte arrays, and QDate / QDateTime / QTime as the
    // texts "yyyy-mm-dd", "yyyy-mm-dd hh:nn:ss", "hh:nn:ss" (NULL when invalid). Binding
    // closes the query when it is open or parked: a list never mixes two parameter values.
    // Throws db::Error for a double that is not finite.
    Query &bind(const QString &name, const QVariant &value);
    // Binds a money or quantity value: a finite double, nothing else. Throws db::Error.
    Query &bindNumber(const QString &name, double value);
    QVariant boundValue(const QString &name) const;

    // The order that lets this list be parked and resumed: result column names, each
    // optionally followed by COLLATE <name> and/or DESC, the same order as the statement's
    // ORDER BY, and unique (a key last). Set before open().
    void setParkingOrder(const QStringList &order);

    // Runs a statement that returns no rows; returns the number of rows it changed.
    int exec();
    // Runs a SELECT; rows are then read by index or through next().
    void open();
    // Runs the same statement again with the same parameters.
    void refresh();
    void close() override;
    bool isOpen() const { return m_open; }

    // Rows fetched so far, and whether the statement has more (or a kept error to report).
    int fetchedRows() const { return m_rowCount; }
    bool canFetchMore() const { return m_stmt != nullptr || m_suspended || m_error != nullptr; }
    int fetchMore(int count = 256); // returns how many were added; throws a kept read error
    int fetchAll();                 // fetches everything; returns the row count
    bool isEmpty();                 // no row at all

    int columnCount() const { return int(m_columns->size()); }
    QStringList columns() const { return *m_columns; }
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

    // Every row (opening the query when it is not open), as rows that stay valid after the
    // query is closed or run again.
    Rows rows();

    // Stops fetching and releases the statement; rows already fetched stay.
    void finishReading();
    // Parks the query (see the class comment).
    void suspend() override;
    // Parks a query with a parking order at once, without reading ahead: for a list about to
    // be replaced, whose rows are wanted no further unless it stays. A query without one is
    // parked as suspend() parks it.
    void park();
    bool isSuspended() const { return m_suspended; }

  private:
    struct OrderItem {
        QString column;
        QString collation;
        bool descending = false;
    };
    void prepare();
    void compile(const QByteArray &text, const Params &extra = {});
    void bindAll(const Params &extra);
    void bindValue(const QString &name, const QVariant &value);
    void resume();
    QByteArray resumeText() const;
    void keep(const Error &error);
    void releaseStatement();                          // gives the statement back to the connection's cache
    std::shared_ptr<const QStringList> columnNames(); // of the statement now held
    void appendCurrentRow();
    void requireColumn(int index, const QString &name) const;
    Connection *m_conn;
    QString m_sql;
    QByteArray m_text;    // m_sql in UTF-8, the key of the connection's statement cache
    QByteArray m_runText; // the text of the statement now held (m_text, or the resume text)
    sqlite3_stmt *m_stmt = nullptr;
    Params m_bindings;
    QVector<OrderItem> m_order;
    std::shared_ptr<const QStringList> m_columns;
    std::shared_ptr<const ColumnNames> m_columnNames; // kept with the statement now held
    // The rows fetched, one after the other (row r's values from r * columns on), made values
    // when asked for: a long list holds no array and no string per row.
    class Cells;
    std::unique_ptr<Cells> m_cells;
    int m_rowCount = 0;
    QVariant cell(int row, int column) const;
    bool cellIsNull(int row, int column) const;
    std::shared_ptr<Error> m_error; // a read error kept for the next fetch
    bool m_open = false;
    bool m_suspended = false;
    int m_pos = -1;
};

// One value of a one-row query (0 / empty / null when it returns no row).
QVariant scalar(Connection &c, const QString &sql, const Params &params = {});
// Runs one statement with parameters; returns the rows changed.
int exec(Connection &c, const QString &sql, const Params &params = {});
// Every row of a query, read to its end before anything else runs: what a save loops over
// when it writes as it goes.
Rows readAll(Connection &c, const QString &sql, const Params &params = {});
Rows readAll(Query &query);

} // namespace db
