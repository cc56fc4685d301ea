#pragma once
#include <QString>

namespace db
{
class Connection;
}

// The purchase plan ('j') and the return plan ('t') in ckjth: goods with a reference quantity,
// at most once per plan. Nothing else reads them; they move no stock.
namespace purchasing
{

enum class Plan { Purchase, Return };

// The plan's letter in ckjth.jt.
QString planLetter(Plan plan);

// Adds a goods item to a plan with the quantity typed. Refused (false, with `message`) for an
// empty quantity or one that is not a number. Throws db::Error (a goods item already in the plan
// is refused by the key).
bool addToPlan(db::Connection &c, Plan plan, const QString &spid, const QString &quantity, QString *message);
// Changes the quantity of a plan line; refused like addToPlan. Throws db::Error.
bool changePlanQuantity(db::Connection &c, Plan plan, const QString &spid, const QString &quantity, QString *message);
// Throws db::Error.
void deletePlanLine(db::Connection &c, Plan plan, const QString &spid);
void clearPlan(db::Connection &c, Plan plan);

} // namespace purchasing
