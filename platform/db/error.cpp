#include "platform/db/error.h"

namespace db {

Error::Error(const QString &message, int code)
    : std::runtime_error(message.toStdString()), m_message(message), m_code(code)
{
}

StepError::StepError(const QString &stepText, const QString &engineMessage, int code)
    : Error(engineMessage, code), m_stepText(stepText)
{
}

} // namespace db
