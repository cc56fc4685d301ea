#pragma once
#include <QString>
#include <stdexcept>

namespace db
{

// A failure reported by the database engine (or by the data layer itself).
class Error : public std::runtime_error
{
  public:
    explicit Error(const QString &message, int code = 0);
    QString message() const { return m_message; }
    int code() const { return m_code; }

  private:
    QString m_message;
    int m_code;
};

// Whether an engine result code (plain or extended) says that the disk is full.
bool isDiskFull(int code);
// What a save's message adds when the disk was full.
QString diskFullText();

// A failed step of a save: carries the step's own error text (what the window shows)
// and the engine's message behind it. When the disk was full, the step's text goes on to say
// so (diskFullText), so that every save's message tells it.
class StepError : public Error
{
  public:
    StepError(const QString &stepText, const QString &engineMessage, int code = 0);
    QString stepText() const { return m_stepText; }
    QString engineMessage() const { return message(); }

  private:
    QString m_stepText;
};

} // namespace db
