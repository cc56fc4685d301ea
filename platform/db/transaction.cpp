#include "platform/db/transaction.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"

#include <atomic>
#include <sqlite3.h>

namespace db
{

Transaction::Transaction(Connection &connection) : m_conn(connection)
{
    m_conn.requireUsable();
    if (m_conn.m_transactions > 0) {
        static std::atomic<int> counter{0};
        m_savepoint = QStringLiteral("sp%1").arg(++counter);
        run(QStringLiteral("SAVEPOINT ") + m_savepoint);
    } else {
        if (m_conn.inTransaction()) {
            // Nothing owns this transaction: a save run inside it would never be committed.
            try {
                run(QStringLiteral("ROLLBACK"));
            } catch (const Error &) {
                m_conn.m_broken = true;
                throw Error(brokenConnectionText());
            }
            throw Error(QStringLiteral("数据库中有一个不属于任何保存的事务，它已被回滚。请重新保存。"));
        }
        // Lists still being read hold the file as it was: they carry on after the write.
        m_conn.suspendPendingReads();
        run(QStringLiteral("BEGIN IMMEDIATE"));
    }
    ++m_conn.m_transactions;
}

Transaction::~Transaction()
{
    if (!m_done) {
        try {
            rollback();
        } catch (const Error &) {
            // rollback() marked the connection broken: its next statement says so.
        }
    }
}

void Transaction::run(const QString &sql)
{
    char *err = nullptr;
    const int rc = sqlite3_exec(m_conn.handle(), sql.toUtf8().constData(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        const QString msg = err ? QString::fromUtf8(err) : engineMessage(m_conn.handle());
        sqlite3_free(err);
        throw Error(msg, rc);
    }
}

void Transaction::commit()
{
    if (m_done)
        return;
    m_conn.requireUsable();
    run(m_savepoint.isEmpty() ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE ") + m_savepoint);
    m_done = true;
    --m_conn.m_transactions;
}

void Transaction::rollback()
{
    if (m_done)
        return;
    m_done = true;
    --m_conn.m_transactions;
    // The engine may have rolled back already (disk full, I/O error): nothing is left to end.
    if (!m_conn.inTransaction() || m_conn.m_broken)
        return;
    try {
        if (m_savepoint.isEmpty())
            run(QStringLiteral("ROLLBACK"));
        else
            run(QStringLiteral("ROLLBACK TO ") + m_savepoint + QStringLiteral("; RELEASE ") + m_savepoint);
    } catch (const Error &) {
        m_conn.m_broken = true;
        throw Error(brokenConnectionText());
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
