#pragma once
#include <QByteArray>
#include <QString>

struct sqlite3_stmt;

namespace db
{

class Connection;

// One INSERT or UPDATE run very many times (the demo shop's millions of rows): its parameters
// are looked up by name once, then bound by position, texts as UTF-8 bytes that stay valid
// until run() returns; no QVariant and no conversion per value. For everything else use Query.
class BulkStatement
{
  public:
    BulkStatement(Connection &connection, const QString &sql);
    ~BulkStatement();
    BulkStatement(const BulkStatement &) = delete;
    BulkStatement &operator=(const BulkStatement &) = delete;

    // The position of a parameter (":name"); an unknown name is an error.
    int parameter(const char *name) const;

    BulkStatement &text(int parameter, const QByteArray &utf8);
    BulkStatement &text(int parameter, const char *utf8, int bytes);
    BulkStatement &real(int parameter, double value);
    BulkStatement &integer(int parameter, qint64 value);
    BulkStatement &null(int parameter);
    // Runs the statement once with the values bound; they stay bound for the next run.
    void run();

  private:
    void check(int rc) const;
    Connection &m_conn;
    sqlite3_stmt *m_stmt = nullptr;
};

} // namespace db
