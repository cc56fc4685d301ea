#pragma once
#include <QString>

namespace db
{
class Connection;
}

namespace shop
{

// Writes one row of the operation log rz: sj = the clock's time "yyyy-mm-dd hh:nn:ss",
// czy = the operator, nr = the event text. Inside a save it is one of the save's steps (run
// it under the save's transaction and it is rolled back with it). Throws db::Error.
void writeLog(db::Connection &c, const QString &text);                              // current operator
void writeLog(db::Connection &c, const QString &text, const QString &operatorName); // explicit operator

} // namespace shop
