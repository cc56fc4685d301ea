/*
 * Finds the operator for a name and password in the czy table, and lists the names of the
 * operators with both pos and gz set. The SQL narrows the rows by name and required flags; the
 * password is compared in code, row by row, by CheckPassword.
 */
#include "till/operator_check.h"
#include "common/password.h"
#include "platform/db/query.h"

namespace till
{

std::optional<Operator> checkOperator(db::Connection &c, const QString &name, const QString &password,
                                      Requirement required)
{
    const QString trimmedName = name.trimmed();
    const QString typed = password.trimmed();
    if (trimmedName.isEmpty() || typed.isEmpty())
        return std::nullopt;
    QString sql = QStringLiteral("SELECT id, mc, mm, pos, gz FROM czy WHERE mc = :mc");
    if (required == Requirement::Cashier)
        sql += QStringLiteral(" AND pos <> 0");
    else if (required == Requirement::Head)
        sql += QStringLiteral(" AND pos <> 0 AND gz <> 0");
    sql += QStringLiteral(" ORDER BY rowid");
    db::Query q(c, sql);
    q.bind(QStringLiteral("mc"), trimmedName);
    q.open();
    // Several rows may share a name: a row with another password is passed over, and the first
    // match in rowid order is returned.
    while (q.next()) {
        const PasswordCheck check = CheckPassword(typed, q.text(QStringLiteral("mm")));
        if (!check.match)
            continue;
        Operator found{q.text(QStringLiteral("id")), q.text(QStringLiteral("mc")), q.flag(QStringLiteral("pos")),
                       q.flag(QStringLiteral("gz"))};
        // CheckPassword may hand back a new stored form; it replaces mm in this row alone, by id.
        if (!check.replacement.isEmpty())
            db::exec(c, QStringLiteral("UPDATE czy SET mm = :mm WHERE id = :id"),
                     {{QStringLiteral("mm"), check.replacement}, {QStringLiteral("id"), found.id}});
        return found;
    }
    return std::nullopt;
}

QStringList headNames(db::Connection &c)
{
    QStringList names;
    for (const db::Row &row :
         db::readAll(c, QStringLiteral("SELECT mc FROM czy WHERE pos <> 0 AND gz <> 0 ORDER BY rowid")))
        names << row.text(QStringLiteral("mc"));
    return names;
}

} // namespace till
