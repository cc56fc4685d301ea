#pragma once
#include "common/save_result.h"

#include <QString>
#include <QStringList>

class QVariant;

namespace db
{
class Connection;
class Query;
} // namespace db

// Saves, usage checks and deletes of the master lists (employees, warehouses, suppliers,
// customers) and the pick lists (units, colours, payment methods). They take values, not
// widgets; the windows call them and show what they return.
//
// Every function throws db::Error (db::StepError where a step has its own error text)
// when a statement fails; a save then leaves nothing behind. Names are saved trimmed, and a
// name of blanks is refused with the dialog's own text, as an empty one is; balances (lwje)
// are written rounded to the cent.
namespace partners
{

// What a save did: saved, or refused with the text to show and the box the window should put
// the focus on (result.field, a Field), and the row it saved.
struct Saved {
    enum Field { None, Name, Balance };
    shop::SaveResult result;
    qint64 id = -1; // the saved row
    bool ok() const { return result.ok(); }
    static Saved refused(const QString &text, Field field) { return {shop::SaveResult::refused(text, field)}; }
};

// What a delete did. Usage and seed rows are checked again inside the delete, so a
// document written in between (by the till, say) still refuses it.
enum class Removal { Deleted, InUse, Protected, Missing };

// Names of the seed rows a new database holds; they cannot be deleted or renamed.
QString seedSupplierName(); // "普通供货商"
QString seedCustomerName(); // "普通客户"
constexpr qint64 seedCustomerId = 11;

// ---- Employees (ygxx) ----
struct Employee {
    QString ygmc, zw, lxdh, lxdz, bz;
    bool cg = false, xs = false, kc = false;
};
// id < 0 adds. Refuses an empty name and a name another employee has (ignoring case).
Saved saveEmployee(db::Connection &c, qint64 id, const Employee &e);
// Tables whose `jbr` names the employee; any row there keeps the employee.
QStringList employeeUsageTables();
bool employeeInUse(db::Connection &c, qint64 id);
Removal removeEmployee(db::Connection &c, qint64 id);

// ---- Warehouses (ckxx) ----
struct Warehouse {
    QString ckmc, fzr, lxdh, dz, bz;
    bool mrck = false, posck = false;
};
// Both flags are saved from the values on every save; a set flag is first cleared on every
// other row, in the same transaction. Steps: "Error Code: 0x126070" (flag resets),
// "Error Code: 0x126093" (insert or update).
Saved saveWarehouse(db::Connection &c, qint64 id, const Warehouse &w);
bool warehouseInUse(db::Connection &c, qint64 id); // any stock row, whatever its quantity
Removal removeWarehouse(db::Connection &c, qint64 id);

// ---- Suppliers (ghsxx) ----
struct Supplier {
    QString ghsmc, lxr, lxdh, lxdz, bz;
    QString lwje; // the balance as typed; empty counts as 0
    bool mrghs = false;
};
// A ticked default flag is cleared on every row first and set on this one; an unticked box
// leaves the row's flag as it was. The short code is recomputed on every save.
Saved saveSupplier(db::Connection &c, qint64 id, const Supplier &s);
QStringList supplierUsageTables(); // tables whose `ghs` names the supplier
bool supplierInUse(db::Connection &c, qint64 id);
bool isSeedSupplier(db::Connection &c, qint64 id);
Removal removeSupplier(db::Connection &c, qint64 id);
// The contact records of a supplier (by name) for the supplier overview's contact list:
// columns id, rq, nr, ygmc.
void openSupplierContacts(db::Query &q, const QString &ghsmc);

// ---- Customers (khxx) ----
struct Customer {
    QString khmc, lxr, lxdh, lxdz, bz;
    QString lwje; // the balance as typed; empty counts as 0
    bool mrkh = false;
};
// The customer list's dialog: the default flag is saved from the value (unticking clears it
// on the saved row). Steps: "Error Code: 0x12763" (name check), "Error Code: 0x127089" (flag
// reset); the insert or update has no text of its own (the engine's message is shown).
Saved saveCustomer(db::Connection &c, qint64 id, const Customer &k);
// The picker's add and modify dialogs: only a ticked box touches the flag. Steps of the add:
// "错误号: 0x800001" (reset), "错误号: 0x800002" (insert with the flag), "错误号: 0x800003"
// (insert without); of the modify: "错误号: 0x790001" (ticked), "错误号: 0x790002".
Saved addCustomerFromPicker(db::Connection &c, const Customer &k);
Saved modifyCustomerFromPicker(db::Connection &c, qint64 id, const Customer &k);
QStringList customerUsageTables(); // tables whose `kh` names the customer
bool customerInUse(db::Connection &c, qint64 id);
bool isSeedCustomer(db::Connection &c, qint64 id);
Removal removeCustomer(db::Connection &c, qint64 id);

// ---- Units, colours, payment methods ----
// Names are stored trimmed (the dialogs refuse one of blanks); the same name may be added twice.
qint64 addUnit(db::Connection &c, const QString &dwmc);
qint64 addColour(db::Connection &c, const QString &ys);
qint64 addPaymentMethod(db::Connection &c, const QString &fkfs);
int removeUnit(db::Connection &c, qint64 id);
int removeColour(db::Connection &c, qint64 id);
int removePaymentMethod(db::Connection &c, qint64 id);

} // namespace partners
