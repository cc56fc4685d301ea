#include "common/sales_digest/source.h"
#include "platform/db/error.h"

#include <QDate>

namespace digest
{

Config &config()
{
    static Config c;
    return c;
}

const Source *findSource(std::string_view name)
{
    for (const Source &s : config().sources)
        if (std::string_view(s.name.constData(), size_t(s.name.size())) == name)
            return &s;
    return nullptr;
}

// The day after `day` (yyyy-MM-dd), or empty when `day` is not a date so written.
std::string nextDay(const std::string &day)
{
    const QDate d = QDate::fromString(QString::fromLatin1(day.data(), qsizetype(day.size())), Qt::ISODate);
    if (day.size() != 10 || !d.isValid())
        return {};
    return d.addDays(1).toString(Qt::ISODate).toStdString();
}

void check(sqlite3 *db, int rc, int ok)
{
    if (rc != ok)
        throw db::Error(QString::fromUtf8(sqlite3_errmsg(db)), rc);
}

} // namespace digest
