#pragma once
#include "till/logic/bill.h"

#include <QString>

namespace db
{
class Connection;
}

namespace till
{

enum class MemberStatus {
    Found,    // the card is enabled: the bill takes the member and its level's rate
    Disabled, // the password is right but the card is suspended (hyxx.zt 0)
    NotFound, // no such member, a member without its level row, or a wrong password
};

struct MemberCheck {
    MemberStatus status = MemberStatus::NotFound;
    Member member; // as the sale window shows it (Found and Disabled)
};

// The member choice's check: the member whose hyxx.id is `number`, with its level (hyjbxx),
// and the typed password verified against hyxx.mm as the back office stores it. When the
// stored password is in an older form, its replacement is written into that row (by its id).
// Throws db::Error.
MemberCheck checkMember(db::Connection &c, const QString &number, const QString &password);

// A number as the till's labels and boxes show rates, points and quantities: plain decimal
// notation, no trailing zeros ("0.85", "1", "120.5").
QString numberText(double value);

} // namespace till
