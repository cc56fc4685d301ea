#pragma once
#include <QString>
#include <QStringList>
#include <optional>

namespace db
{
class Connection;
}

namespace till
{

// An operator row of czy as the till's checks find it.
struct Operator {
    QString id;
    QString name;         // czy.mc as stored
    bool cashier = false; // pos ("POS收银员")
    bool head = false;    // gz ("POS柜长")
};

// What a check asks of the row besides its name and password.
enum class Requirement {
    None,    // the signed-in cashier's own row (lock, password change)
    Cashier, // pos (login, shift change)
    Head,    // pos and gz (manager check)
};

// The operator check of the till's login, shift change, manager check, lock and password
// change: the name and the typed password are trimmed; every czy row of that name that meets
// `required` is tried, and the first whose stored credential accepts the password is the
// result. When that credential is in an older form, its replacement is written into that row
// (by its id). An empty name or password matches no row. Throws db::Error.
std::optional<Operator> checkOperator(db::Connection &c, const QString &name, const QString &password,
                                      Requirement required);

// The lock's check: whether the password is that of the operator row `id` (the signed-in
// cashier), whose older credential form is replaced as above. Throws db::Error.
bool checkOwnPassword(db::Connection &c, const QString &id, const QString &password);

// The password change of the operator row `id`, in one transaction: the old password must be
// the row's, the new one typed twice alike and not empty; it is stored hashed. Returns the
// text to show when refused (nothing changed). Throws db::Error.
std::optional<QString> changeOwnPassword(db::Connection &c, const QString &id, const QString &oldPassword,
                                         const QString &newPassword, const QString &repeated);

// The names of the cashiers (pos), in the order of their rows: what the shift change offers.
// Throws db::Error.
QStringList cashierNames(db::Connection &c);

// The names of the front-counter heads (pos and gz), in the order of their rows: the only
// names the manager check offers. Throws db::Error.
QStringList headNames(db::Connection &c);

} // namespace till
