#include "platform/db/transaction.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"

#include <atomic>

namespace db {

Transaction::Transaction(Connection &connection) : m_conn(connection)
{
    if (m_conn.inTransaction()) {
        static std::atomic<int> counter{0};
        m_savepoint = QStringLiteral("sp%1").arg(++counter);
        m_conn.execScript(QStringLiteral("SAVEPOINT ") + m_savepoint);
    } else {
        // IMMEDIATE takes the write lock at once, so two programs saving together wait for
        // each other instead of failing half-way.
        m_conn.execScript(QStringLiteral("BEGIN IMMEDIATE"));
    }
}

Transaction::~Transaction()
{
    if (!m_done) {
        try {
            rollback();
        } catch (...) {
        }
    }
}

void Transaction::commit()
{
    if (m_done)
        return;
    m_conn.execScript(m_savepoint.isEmpty() ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE ") + m_savepoint);
    m_done = true;
}

void Transaction::rollback()
{
    if (m_done)
        return;
    m_done = true;
    if (m_savepoint.isEmpty()) {
        if (m_conn.inTransaction())
            m_conn.execScript(QStringLiteral("ROLLBACK"));
    } else {
        m_conn.execScript(QStringLiteral("ROLLBACK TO ") + m_savepoint + QStringLiteral("; RELEASE ") + m_savepoint);
    }
}

void Steps::run(const QString &errorText, const std::function<void()> &step)
{
    m_current = errorText;
    try {
        step();
    } catch (const StepError &) {
        throw;
    } catch (const Error &e) {
        throw StepError(errorText, e.message(), e.code());
    }
}

} // namespace db
