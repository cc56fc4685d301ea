#pragma once
#include <QString>
#include <functional>

namespace db {

class Connection;

// Begins in its constructor, rolls back in its destructor unless commit() ran.
// Inside another transaction it becomes a savepoint, so a helper that runs its own
// transaction can be called from a larger save.
class Transaction {
public:
    explicit Transaction(Connection &connection);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    void commit();
    void rollback();

private:
    Connection &m_conn;
    QString m_savepoint; // empty for an outermost transaction
    bool m_done = false;
};

// The steps of a save: each statement is run under its own error text; the first failure
// throws StepError with that text and the engine's message.
class Steps {
public:
    void run(const QString &errorText, const std::function<void()> &step);
    QString current() const { return m_current; }

private:
    QString m_current;
};

} // namespace db
