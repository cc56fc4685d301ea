/*
 * Holds one operator text and id for the whole process, both empty until set.
 */
#include "common/session.h"

namespace shop
{

namespace
{
struct Session {
    QString text;
    QString id;
};

Session &session()
{
    static Session s;
    return s;
}
} // namespace

void setOperatorText(const QString &statusText)
{
    session().text = statusText;
}

QString operatorText()
{
    return session().text;
}

QString currentOperator()
{
    QString name = session().text;
    // Edits a copy, so operatorText() keeps its prefix: "操作员:01" gives "01" here.
    name.remove(QStringLiteral("操作员:"), Qt::CaseInsensitive);
    return name;
}

void setOperatorId(const QString &id)
{
    session().id = id;
}

QString operatorId()
{
    return session().id;
}

} // namespace shop
