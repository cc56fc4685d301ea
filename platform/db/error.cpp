/*
 * Builds the data layer's exceptions; a StepError settles its full text at construction, from the
 * engine code.
 */
#include "platform/db/error.h"

#include <sqlite3.h>

namespace db
{

Error::Error(const QString &message, int code)
    : std::runtime_error(message.toStdString()), m_message(message), m_code(code)
{
}

bool isDiskFull(int code)
{
    // An extended code keeps its primary code in the low byte: 266 gives 10 (SQLITE_IOERR), so
    // false.
    return (code & 0xff) == SQLITE_FULL;
}

QString diskFullText()
{
    return QStringLiteral("磁盘已满，本次保存的内容均未写入。请腾出磁盘空间后再试。");
}

StepError::StepError(const QString &stepText, const QString &engineMessage, int code)
    : Error(engineMessage, code),
      m_stepText(isDiskFull(code) ? stepText + QLatin1String("\n\n") + diskFullText() : stepText)
{
}

} // namespace db
