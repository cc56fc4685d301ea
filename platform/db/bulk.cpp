/*
 * Prepares one SQL statement and runs it repeatedly. Callers look positions up once, bind through
 * the chainable setters, then call run(), which steps and resets the statement for the next round.
 * Failures in preparing, binding or stepping are thrown as Error.
 */
#include "platform/db/bulk.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"

#include <sqlite3.h>

namespace db
{

BulkStatement::BulkStatement(Connection &connection, const QString &sql) : m_conn(connection)
{
    const QByteArray text = sql.toUtf8();
    const int rc = sqlite3_prepare_v3(connection.handle(), text.constData(), int(text.size()),
                                      SQLITE_PREPARE_PERSISTENT, &m_stmt, nullptr);
    // SQL that is blank or only a comment gives SQLITE_OK but no statement.
    if (rc != SQLITE_OK || !m_stmt) {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        throw Error(engineMessage(connection.handle()), rc);
    }
}

BulkStatement::~BulkStatement()
{
    sqlite3_finalize(m_stmt);
}

int BulkStatement::parameter(const char *name) const
{
    const int index = sqlite3_bind_parameter_index(m_stmt, name);
    // Positions start at 1, so 0 means the name was not found.
    if (index == 0)
        throw Error(QStringLiteral("unknown parameter %1").arg(QLatin1String(name)));
    return index;
}

void BulkStatement::check(int rc) const
{
    if (rc != SQLITE_OK)
        throw Error(engineMessage(m_conn.handle()), rc);
}

BulkStatement &BulkStatement::text(int parameter, const QByteArray &utf8)
{
    return text(parameter, utf8.constData(), int(utf8.size()));
}

BulkStatement &BulkStatement::text(int parameter, const char *utf8, int bytes)
{
    // SQLITE_STATIC makes the engine keep the pointer without copying, so a buffer freed before
    // run() would be read after its release.
    check(sqlite3_bind_text(m_stmt, parameter, utf8, bytes, SQLITE_STATIC));
    return *this;
}

BulkStatement &BulkStatement::real(int parameter, double value)
{
    check(sqlite3_bind_double(m_stmt, parameter, value));
    return *this;
}

BulkStatement &BulkStatement::integer(int parameter, qint64 value)
{
    check(sqlite3_bind_int64(m_stmt, parameter, value));
    return *this;
}

BulkStatement &BulkStatement::null(int parameter)
{
    check(sqlite3_bind_null(m_stmt, parameter));
    return *this;
}

void BulkStatement::run()
{
    const int rc = sqlite3_step(m_stmt);
    // SQLITE_ROW fails here too, so a statement that returns rows is refused.
    if (rc != SQLITE_DONE) {
        const QString message = engineMessage(m_conn.handle());
        sqlite3_reset(m_stmt);
        throw Error(message, rc);
    }
    // Without the reset, the next bind would fail with SQLITE_MISUSE.
    sqlite3_reset(m_stmt);
}

} // namespace db
