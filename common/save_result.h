#pragma once
#include <QString>

#include <functional>
#include <optional>
#include <stdexcept>

namespace db
{
class Steps;
}

namespace shop
{

// How a save ended, as every save of both programs reports it to its window.
struct SaveResult {
    enum class Status {
        Saved,   // written and committed
        Refused, // nothing written: the input needs correcting (message, field)
        Failed,  // nothing written: a step failed; message is that step's error text ("错误号：0x070002")
        Error,   // nothing written: the database failed outside any named step; message is the engine's
    };
    Status status = Status::Saved;
    QString number;  // saved: the document number drawn or kept; empty when the save draws none
    QString message; // refused, failed or error: the text the window shows
    int field = 0;   // refused: the control to go back to, as the area's own enum of controls (0: none)

    bool ok() const { return status == Status::Saved; }
    // A database failure of either kind (the window shows it as an error, not as a refusal).
    bool failed() const { return status == Status::Failed || status == Status::Error; }
    template <typename Field> Field fieldAs() const { return static_cast<Field>(field); }

    static SaveResult saved(const QString &number = {}) { return {Status::Saved, number, {}, 0}; }
    template <typename Field = int> static SaveResult refused(const QString &message, Field field = Field{})
    {
        return {Status::Refused, {}, message, static_cast<int>(field)};
    }
    static SaveResult failed(const QString &stepText) { return {Status::Failed, {}, stepText, 0}; }
    static SaveResult error(const QString &engineMessage) { return {Status::Error, {}, engineMessage, 0}; }
};

// Thrown by a save's body to refuse from inside its transaction (which then rolls back); the
// runner turns it into a Refused result.
class SaveRefusal : public std::runtime_error
{
  public:
    template <typename Field = int>
    explicit SaveRefusal(const QString &message, Field field = Field{})
        : std::runtime_error(message.toStdString()), m_message(message), m_field(static_cast<int>(field))
    {
    }
    QString message() const { return m_message; }
    int field() const { return m_field; }

  private:
    QString m_message;
    int m_field;
};

// Runs a save's body and turns what it throws into its result:
// - SaveRefusal: Refused with its message and field;
// - db::StepError: Failed with the step's error text (the engine's message if the step named none);
// - any other db::Error (the transaction could not begin or end, a statement outside the steps):
//   Failed with the text of the step that was due (`steps->current()`), else with `unstepped`
//   when given (even empty); otherwise Error with the engine's message.
// What the body returns is the result when it throws nothing.
SaveResult runSave(const std::function<SaveResult()> &body, const db::Steps *steps = nullptr,
                   const std::optional<QString> &unstepped = std::nullopt);

// The same for a body that reports nothing but what it throws: Saved when it returns.
SaveResult runWrite(const std::function<void()> &body, const db::Steps *steps = nullptr,
                    const std::optional<QString> &unstepped = std::nullopt);

// A Failed result with its step text put into the area's sentence (say "保存失败，" + text);
// any other result as it is.
SaveResult wordFailure(SaveResult result, const std::function<QString(const QString &)> &wording);

} // namespace shop
