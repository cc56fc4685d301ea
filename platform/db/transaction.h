#pragma once
#include <QString>
#include <functional>

namespace db
{

class Connection;

// One write transaction, or a savepoint inside one.
//
// The outermost Transaction of a connection begins IMMEDIATE in its constructor (it takes
// the write lock at once, so two programs saving together wait for each other instead of
// failing half-way); a Transaction made while another one is alive on the same connection is
// a savepoint of it, so a helper that runs its own transaction can be called from a larger
// save. Each rolls back in its destructor unless commit() ran.
//
// The connection counts its Transaction objects that are not yet committed or rolled back,
// and refuses what would make a save vanish:
// - a transaction that no Transaction object owns (begun by hand, or left open by a failed
//   ending) makes the next Transaction throw; it is rolled back first, so the other program
//   is not kept waiting for the write lock;
// - a rollback that fails marks the connection broken: every later statement throws (see
//   Connection::requireUsable), nothing is swallowed;
// - when the engine rolled the transaction back by itself (disk full, I/O error) and the
//   caller goes on, the next statement and commit() throw "transaction lost" instead of
//   running outside any transaction.
class Transaction
{
  public:
    explicit Transaction(Connection &connection);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    void commit();
    void rollback();

  private:
    void run(const QString &sql);
    Connection &m_conn;
    QString m_savepoint; // empty for an outermost transaction
    bool m_done = false;
};

// The steps of a save: each statement is run under its own error text; the first failure
// throws StepError with that text and the engine's message.
class Steps
{
  public:
    void run(const QString &errorText, const std::function<void()> &step);
    QString current() const { return m_current; }

  private:
    QString m_current;
};

} // namespace db
