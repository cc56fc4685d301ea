/*
 * Writes the two goods lists that share the table ckjth, told apart by the letter in jt. Typed
 * quantities are checked before a statement is built, so a refused text changes nothing. Changes
 * and deletions are limited by the plan's letter, so work on one plan leaves the other alone.
 */
#include "backoffice/purchasing/logic/plans.h"

#include "common/numbers.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"

namespace purchasing
{

namespace
{

// Sets the message only on refusal; blank text, spaces included, gets a different wording from
// text that does not parse.
std::optional<double> typedQuantity(const QString &quantity, QString *message)
{
    if (quantity.trimmed().isEmpty()) {
        *message = QStringLiteral("请输入一个有效数值。");
        return std::nullopt;
    }
    const std::optional<double> value = shop::parseQuantity(quantity);
    if (!value)
        *message = shop::notANumberText(QStringLiteral("参考数量"));
    return value;
}

} // namespace

// planLines() in purchase_queries.cpp writes these letters itself, so change both together.
QString planLetter(Plan plan)
{
    return plan == Plan::Purchase ? QStringLiteral("j") : QStringLiteral("t");
}

bool addToPlan(db::Connection &c, Plan plan, const QString &spid, const QString &quantity, QString *message)
{
    const std::optional<double> value = typedQuantity(quantity, message);
    if (!value)
        return false;
    db::Query q(c, QStringLiteral("INSERT INTO ckjth (spid, cksl, jt) VALUES (:spid, :cksl, :jt)"));
    q.bind(QStringLiteral("spid"), spid);
    q.bindNumber(QStringLiteral("cksl"), *value);
    q.bind(QStringLiteral("jt"), planLetter(plan));
    q.exec();
    return true;
}

// True means the quantity was accepted; the number of rows updated is not looked at.
bool changePlanQuantity(db::Connection &c, Plan plan, const QString &spid, const QString &quantity, QString *message)
{
    const std::optional<double> value = typedQuantity(quantity, message);
    if (!value)
        return false;
    db::Query q(c, QStringLiteral("UPDATE ckjth SET cksl = :cksl WHERE spid = :id AND jt = :jt"));
    q.bindNumber(QStringLiteral("cksl"), *value);
    q.bind(QStringLiteral("id"), spid);
    q.bind(QStringLiteral("jt"), planLetter(plan));
    q.exec();
    return true;
}

void deletePlanLine(db::Connection &c, Plan plan, const QString &spid)
{
    db::exec(c, QStringLiteral("DELETE FROM ckjth WHERE spid = :id AND jt = :jt"),
             {{QStringLiteral("id"), spid}, {QStringLiteral("jt"), planLetter(plan)}});
}

void clearPlan(db::Connection &c, Plan plan)
{
    db::exec(c, QStringLiteral("DELETE FROM ckjth WHERE jt = :jt"), {{QStringLiteral("jt"), planLetter(plan)}});
}

} // namespace purchasing
