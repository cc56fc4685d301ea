/*
 * Appends operation log rows through the caller's connection; the shorter overload looks up the
 * current operator and passes it to the other, which does the insert.
 */
#include "common/log.h"
#include "common/dateformat.h"
#include "common/session.h"
#include "platform/db/query.h"
#include "platform/sys/clock.h"

namespace shop
{

void writeLog(db::Connection &c, const QString &text)
{
    writeLog(c, text, currentOperator());
}

void writeLog(db::Connection &c, const QString &text, const QString &operatorName)
{
    // The year-first, fixed-width time text makes sorting by sj as text the same as sorting by
    // time.
    db::exec(c, QStringLiteral("insert into rz (sj,czy,nr) values (:sj,:czy,:nr)"),
             {{QStringLiteral("sj"), formatDateTime(sys::Clock::now(), QStringLiteral("yyyy-mm-dd hh:nn:ss"))},
              {QStringLiteral("czy"), operatorName},
              {QStringLiteral("nr"), text}});
}

} // namespace shop
