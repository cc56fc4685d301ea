/*
 * Checks typed passwords against the operator rows of czy, changes a password and lists operator
 * names. checkOperator selects candidates by name and role and checkOwnPassword by id; both leave
 * the comparison to firstAccepting, so the renewal of older credentials lives in one place.
 * changeOwnPassword runs checkOwnPassword inside its own transaction.
 */
#include "till/logic/operator_check.h"
#include "common/password.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

namespace till
{

namespace
{

// The first row of an opened query (id, mc, mm, pos, gz) whose stored credential accepts the
// typed password; a credential in an older form is replaced in that row.
std::optional<Operator> firstAccepting(db::Connection &c, db::Query &q, const QString &typed)
{
    q.open();
    while (q.next()) {
        const PasswordCheck check = CheckPassword(typed, q.text(QStringLiteral("mm")));
        // Several rows may share a name, so a mismatch moves on to the next row instead of ending
        // the check.
        if (!check.match)
            continue;
        Operator found{q.text(QStringLiteral("id")), q.text(QStringLiteral("mc")), q.flag(QStringLiteral("pos")),
                       q.flag(QStringLiteral("gz"))};
        if (!check.replacement.isEmpty())
            db::exec(c, QStringLiteral("UPDATE czy SET mm = :mm WHERE id = :id"),
                     {{QStringLiteral("mm"), check.replacement}, {QStringLiteral("id"), found.id}});
        // Returning straight after the update means the open query is not stepped over a table
        // that has just been changed.
        return found;
    }
    return std::nullopt;
}

} // namespace

std::optional<Operator> checkOperator(db::Connection &c, const QString &name, const QString &password,
                                      Requirement required)
{
    const QString trimmedName = name.trimmed();
    const QString typed = shop::enteredPassword(password);
    // Both are tested after trimming, so a name of blanks is turned away without a query.
    if (trimmedName.isEmpty() || typed.isEmpty())
        return std::nullopt;
    QString sql = QStringLiteral("SELECT id, mc, mm, pos, gz FROM czy WHERE mc = :mc");
    if (required == Requirement::Cashier)
        sql += QStringLiteral(" AND pos <> 0");
    else if (required == Requirement::Head)
        sql += QStringLiteral(" AND pos <> 0 AND gz <> 0");
    // The row order settles which operator wins when two of the same name have the same password.
    sql += QStringLiteral(" ORDER BY rowid");
    db::Query q(c, sql);
    q.bind(QStringLiteral("mc"), trimmedName);
    return firstAccepting(c, q, typed);
}

bool checkOwnPassword(db::Connection &c, const QString &id, const QString &password)
{
    const QString typed = shop::enteredPassword(password);
    if (typed.isEmpty())
        return false;
    db::Query q(c, QStringLiteral("SELECT id, mc, mm, pos, gz FROM czy WHERE id = :id"));
    q.bind(QStringLiteral("id"), id);
    return firstAccepting(c, q, typed).has_value();
}

std::optional<QString> changeOwnPassword(db::Connection &c, const QString &id, const QString &oldPassword,
                                         const QString &newPassword, const QString &repeated)
{
    // Opened before the check because checkOwnPassword may itself write a replacement credential;
    // a refusal below returns without the commit, so that write is not kept either.
    db::Transaction t(c);
    if (!checkOwnPassword(c, id, oldPassword))
        return QStringLiteral("原密码输入不正确。");
    if (shop::enteredPassword(newPassword) != shop::enteredPassword(repeated))
        return QStringLiteral("新密码和验证码输入不一致");
    if (shop::enteredPassword(newPassword).isEmpty())
        return QStringLiteral("新密码不能为空。");
    // Exactly one row must change; any other count throws before the commit.
    if (db::exec(c, QStringLiteral("UPDATE czy SET mm = :mm WHERE id = :id"),
                 {{QStringLiteral("mm"), HashPassword(newPassword)}, {QStringLiteral("id"), id}}) != 1)
        throw db::Error(QStringLiteral("操作员（编号 %1）不存在。").arg(id));
    t.commit();
    return std::nullopt;
}

namespace
{

QStringList names(db::Connection &c, const QString &sql)
{
    QStringList found;
    for (const db::Row &row : db::readAll(c, sql))
        found << row.text(QStringLiteral("mc"));
    return found;
}

} // namespace

QStringList cashierNames(db::Connection &c)
{
    // The role conditions here and in headNames match those checkOperator adds for Cashier and
    // Head, so an offered name has a row that the check will consider.
    return names(c, QStringLiteral("SELECT mc FROM czy WHERE pos <> 0 ORDER BY rowid"));
}

QStringList headNames(db::Connection &c)
{
    return names(c, QStringLiteral("SELECT mc FROM czy WHERE pos <> 0 AND gz <> 0 ORDER BY rowid"));
}

} // namespace till
