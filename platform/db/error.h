#pragma once
#include <QString>
#include <stdexcept>

namespace db {

// A failure reported by the database engine (or by the data layer itself).
class Error : public std::runtime_error {
public:
    explicit Error(const QString &message, int code = 0);
    QString message() const { return m_message; }
    int code() const { return m_code; }

private:
    QString m_message;
    int m_code;
};

// A failed step of a save: carries the step's own error text (what the window shows)
// and the engine's message behind it.
class StepError : public Error {
public:
    StepError(const QString &stepText, const QString &engineMessage, int code = 0);
    QString stepText() const { return m_stepText; }
    QString engineMessage() const { return message(); }

private:
    QString m_stepText;
};

} // namespace db
