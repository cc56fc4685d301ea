#pragma once
#include <QString>
#include <QStringList>
#include <optional>

namespace db
{
class Connection;
}

// Operators (czy) and their rights (qx): the statements behind the operators window.
namespace admin
{

// The administrator: ships with the database, holds every right, cannot be changed or
// deleted from the operators window.
inline constexpr const char *AdministratorId = "01";

struct OperatorRecord {
    QString id;         // exactly two characters
    QString mc;         // name, used to log in
    QString zw;         // job title
    bool pos = false;   // front-counter cashier
    bool gz = false;    // front-counter head
    QStringList rights; // the six qx strings in the order of rights::groups()
};

// Six strings of "0", one character per item of each rights group.
QStringList noRights();
// Whether the six strings have the lengths of the rights groups and hold only "0"/"1".
bool rightsWellFormed(const QStringList &rights);

// Whether an operator row with this id exists.
bool operatorExists(db::Connection &connection, const QString &id);

// Inserts the operator and its rights row in one transaction. A rights row left behind by
// an earlier operator with the same id is replaced. The name is stored trimmed (the login
// looks it up so). An empty password (blanks around are not part of a password) is stored
// empty, and the login then asks for a new one; any other is stored as its hash.
// Throws db::Error; on failure nothing is written.
void addOperator(db::Connection &connection, const OperatorRecord &record, const QString &password);

// Updates the operator and its rights in one transaction; the password changes only when
// one is given. A missing rights row is inserted. Refuses the administrator.
// Throws db::Error; on failure nothing is written.
void modifyOperator(db::Connection &connection, const OperatorRecord &record, const std::optional<QString> &password);

// Deletes the operator and its rights row in one transaction. Refuses the administrator.
void deleteOperator(db::Connection &connection, const QString &id);

} // namespace admin
