/*
 * Looks a member up together with its level, checks the typed password and hands back
 * display-ready texts. checkMember sends the points and the level's rate through numberText, so
 * callers get strings, not numbers.
 */
#include "till/logic/member_check.h"
#include "common/password.h"
#include "platform/db/query.h"

namespace till
{

QString numberText(double value)
{
    // The fixed six decimals guarantee a point, which stops the trimming: 100 becomes
    // "100.000000", then "100." and "100".
    QString text = QString::number(value, 'f', 6);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    // A tiny negative such as -0.0000001 rounds to "-0.000000" and is trimmed to "-0".
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

MemberCheck checkMember(db::Connection &c, const QString &number, const QString &password)
{
    const db::Rows rows = db::readAll(c,
                                      QStringLiteral("SELECT hyxx.id, hyxx.mc, hyxx.jb, hyxx.jf, hyxx.zt, hyxx.mm, "
                                                     "hyjbxx.zkl FROM hyjbxx INNER JOIN hyxx ON hyjbxx.jbid = hyxx.jb "
                                                     "WHERE hyxx.id = :id"),
                                      {{QStringLiteral("id"), number.trimmed()}});
    if (rows.isEmpty())
        return {};
    const db::Row &row = rows.first();
    const PasswordCheck check = CheckPassword(password, row.text(QStringLiteral("mm")));
    // A wrong password gives the same default NotFound as a missing row.
    if (!check.match)
        return {};
    if (!check.replacement.isEmpty())
        db::exec(c, QStringLiteral("UPDATE hyxx SET mm = :mm WHERE id = :id"),
                 {{QStringLiteral("mm"), check.replacement}, {QStringLiteral("id"), row.value(QStringLiteral("id"))}});
    // A level without a rate gives an empty text, distinct from "0".
    const QVariant rate = row.value(QStringLiteral("zkl"));
    Member member{row.text(QStringLiteral("id")), row.text(QStringLiteral("mc")), row.text(QStringLiteral("jb")),
                  numberText(row.number(QStringLiteral("jf"))),
                  rate.isNull() ? QString() : numberText(rate.toDouble())};
    return {row.flag(QStringLiteral("zt")) ? MemberStatus::Found : MemberStatus::Disabled, member};
}

} // namespace till
