/*
 * Checks and writes the master data of the shop: employees, warehouses, suppliers, customers and
 * three simple name lists. Each save of the first four opens a transaction, tests the trimmed
 * name, clears a default flag held by other rows where one is being set, writes through writeRow()
 * and commits last. A refusal returns early with a message and the field at fault, whereas
 * database errors travel as exceptions. Deletions of those four share removeRow(), which repeats
 * the checks in its own transaction. Names of tables and columns are spliced into the SQL, so they
 * have to be constants.
 */
#include "backoffice/partners/logic/partners_save.h"
#include "common/numbers.h"
#include "common/pinyin.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QVariant>
#include <functional>
#include <optional>

namespace partners
{

namespace
{

// True when another row of `table` than `id` carries `name` in `column`, ignoring case.
bool nameTaken(db::Connection &c, const QString &table, const QString &column, const QString &name, qint64 id)
{
    // The row's own id is excluded, so saving an employee under an unchanged name passes. An add
    // gives -1, and then all stored rows count. NOCASE folds ASCII letters only: "abc" meets
    // "ABC", while other scripts must match exactly.
    const QString sql =
        QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = :name COLLATE NOCASE AND id <> :id").arg(table, column);
    return db::scalar(c, sql, {{QStringLiteral("name"), name}, {QStringLiteral("id"), id}}).toLongLong() > 0;
}

bool rowExists(db::Connection &c, const QString &table, qint64 id)
{
    return db::scalar(c, QStringLiteral("SELECT count(*) FROM %1 WHERE id = :id").arg(table),
                      {{QStringLiteral("id"), id}})
               .toLongLong() > 0;
}

// Whether any table of `tables` has a row whose `column` holds `id`.
bool usedIn(db::Connection &c, const QStringList &tables, const QString &column, qint64 id)
{
    for (const QString &t : tables) {
        // The inner LIMIT 1 ends the scan at the first match, so the count is 0 or 1 however many
        // documents refer to the row.
        const QString sql =
            QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM %1 WHERE %2 = :id LIMIT 1)").arg(t, column);
        if (db::scalar(c, sql, {{QStringLiteral("id"), id}}).toLongLong() > 0)
            return true;
    }
    return false;
}

// The balance box: empty counts as 0; anything else must be an amount of money.
std::optional<double> balance(const QString &text)
{
    // Blank text gives an optional that holds 0.0, while text that is no amount gives an empty
    // one. Callers must therefore test whether a value is present, not whether it is zero.
    if (text.trimmed().isEmpty())
        return 0.0;
    return shop::parseMoney(text);
}

// Runs a statement that must change the row it names; a row deleted meanwhile fails the save.
void execOnRow(db::Query &q)
{
    // Throwing, rather than returning a refusal, takes the save past its commit, so flags already
    // cleared on other rows are not committed either.
    if (q.exec() == 0)
        throw db::Error(QStringLiteral("要修改的记录已不存在。"));
}

using Fields = QVector<QPair<QString, QVariant>>;

// Inserts a row into `table` (id < 0) or updates the row with `id`, writing exactly `fields`.
// Table and column names are our own constants; the values are bound. Returns the row's id.
qint64 writeRow(db::Connection &c, const QString &table, qint64 id, const Fields &fields)
{
    // The three lists are built in step from the same names. Fields khmc and jm give "khmc, jm",
    // ":khmc, :jm" and "khmc = :khmc, jm = :jm". A field name doubles as its placeholder, so it
    // may occur once only, and "id" must stay out because the WHERE clause uses it.
    QStringList columns, values, sets;
    for (const auto &f : fields) {
        columns << f.first;
        values << QLatin1Char(':') + f.first;
        sets << f.first + QStringLiteral(" = :") + f.first;
    }
    db::Query q(c);
    if (id < 0) {
        q.setSql(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                     .arg(table, columns.join(QStringLiteral(", ")), values.join(QStringLiteral(", "))));
    } else {
        q.setSql(QStringLiteral("UPDATE %1 SET %2 WHERE id = :id").arg(table, sets.join(QStringLiteral(", "))));
        // Bound in this branch only, since the INSERT text has no :id placeholder.
        q.bind(QStringLiteral("id"), id);
    }
    for (const auto &f : fields)
        q.bind(f.first, f.second);
    execOnRow(q);
    // The new id is read straight after the insert on the same connection; another insert in
    // between would replace it.
    return id < 0 ? c.lastInsertId() : id;
}

Removal removeRow(db::Connection &c, const QString &table, qint64 id, const std::function<bool()> &isProtected,
                  const std::function<bool()> &inUse)
{
    // Checks and deletion share one transaction, so the answers still hold when the row goes. The
    // order sets the verdict: a missing row is reported before a protected one, and a protected
    // one before one in use. An empty function means the check does not apply, as for employees,
    // who have no protected row. Each early return leaves without a commit, having changed
    // nothing.
    db::Transaction t(c);
    if (!rowExists(c, table, id))
        return Removal::Missing;
    if (isProtected && isProtected())
        return Removal::Protected;
    if (inUse && inUse())
        return Removal::InUse;
    db::exec(c, QStringLiteral("DELETE FROM %1 WHERE id = :id").arg(table), {{QStringLiteral("id"), id}});
    t.commit();
    return Removal::Deleted;
}

} // namespace

// This text is compared with the name stored in the row, so changing it would leave existing
// databases with a supplier that is no longer recognised as reserved.
QString seedSupplierName()
{
    return QStringLiteral("普通供货商");
}
// Besides marking the reserved row for isSeedCustomer(), this name decides whether
// CustomerPickerDialog lets the name box be edited.
QString seedCustomerName()
{
    return QStringLiteral("普通客户");
}

// ---------------------------------------------------------------- employees

Saved saveEmployee(db::Connection &c, qint64 id, const Employee &e)
{
    // The checks run inside the transaction, which holds the write lock: no other program
    // can add the same name between the check and the write.
    db::Transaction t(c);
    // The trimmed name is used for the test, the short code and the stored value, so two names
    // cannot differ by outer spaces alone.
    const QString ygmc = e.ygmc.trimmed();
    if (ygmc.isEmpty())
        return Saved::refused(QStringLiteral("员工名称不能为空，请重新填写。"), Saved::Name);
    if (nameTaken(c, QStringLiteral("ygxx"), QStringLiteral("ygmc"), ygmc, id))
        return Saved::refused(QStringLiteral("已存在相同的员工名称，请重新填写。"), Saved::Name);

    Saved out;
    // The short code jm is derived from the name at every save, so a renamed employee is found
    // under the new initials.
    out.id = writeRow(c, QStringLiteral("ygxx"), id,
                      {{QStringLiteral("ygmc"), ygmc},
                       {QStringLiteral("jm"), GetPinyinInitials(ygmc)},
                       {QStringLiteral("zw"), e.zw},
                       {QStringLiteral("lxdz"), e.lxdz},
                       {QStringLiteral("lxdh"), e.lxdh},
                       {QStringLiteral("bz"), e.bz},
                       {QStringLiteral("cg"), e.cg},
                       {QStringLiteral("xs"), e.xs},
                       {QStringLiteral("kc"), e.kc}});
    t.commit();
    return out;
}

// Each table listed must have a column jbr, because employeeInUse() puts that name into the query
// for every one of them. A new kind of document that records an employee belongs here, or its
// employee could be deleted.
QStringList employeeUsageTables()
{
    return {QStringLiteral("bsd"),   QStringLiteral("byd"),   QStringLiteral("ghsfk"), QStringLiteral("jhd"),
            QStringLiteral("kcdbd"), QStringLiteral("khfk"),  QStringLiteral("lsxsd"), QStringLiteral("thd"),
            QStringLiteral("xsthd"), QStringLiteral("pfxsd"), QStringLiteral("cfd"),   QStringLiteral("kbd"),
            QStringLiteral("jhgl")};
}

bool employeeInUse(db::Connection &c, qint64 id)
{
    return usedIn(c, employeeUsageTables(), QStringLiteral("jbr"), id);
}

Removal removeEmployee(db::Connection &c, qint64 id)
{
    // The empty braces stand for the protection check, which employees do not have.
    return removeRow(c, QStringLiteral("ygxx"), id, {}, [&] { return employeeInUse(c, id); });
}

// ---------------------------------------------------------------- warehouses

Saved saveWarehouse(db::Connection &c, qint64 id, const Warehouse &w)
{
    // As for employees, the transaction opens before the name test so that the test and the write
    // belong together.
    db::Transaction t(c);
    const QString ckmc = w.ckmc.trimmed();
    if (ckmc.isEmpty())
        return Saved::refused(QStringLiteral("仓库名称不能为空，请重新填写。"), Saved::Name);
    if (nameTaken(c, QStringLiteral("ckxx"), QStringLiteral("ckmc"), ckmc, id))
        return Saved::refused(QStringLiteral("已存在相同的仓库名称，请重新填写。"), Saved::Name);

    const QString resetText = QStringLiteral("Error Code: 0x126070");
    const QString saveText = QStringLiteral("Error Code: 0x126093");
    db::Steps steps;
    // The flag is cleared on all rows before this one is written with it; in the opposite order
    // the new mark would be wiped too. An unticked box clears nothing elsewhere and writes false
    // to this row, so there may be no marked warehouse at all.
    if (w.mrck)
        steps.run(resetText, [&] { db::exec(c, QStringLiteral("UPDATE ckxx SET mrck = 0")); });
    // Handled apart from mrck, so the two marks can sit on different warehouses.
    if (w.posck)
        steps.run(resetText, [&] { db::exec(c, QStringLiteral("UPDATE ckxx SET posck = 0")); });
    Saved out;
    // The id is handed out through the captured variable, because the step's body returns nothing.
    steps.run(saveText, [&] {
        out.id = writeRow(c, QStringLiteral("ckxx"), id,
                          {{QStringLiteral("ckmc"), ckmc},
                           {QStringLiteral("jm"), GetPinyinInitials(ckmc)},
                           {QStringLiteral("fzr"), w.fzr},
                           {QStringLiteral("lxdh"), w.lxdh},
                           {QStringLiteral("dz"), w.dz},
                           {QStringLiteral("bz"), w.bz},
                           {QStringLiteral("mrck"), w.mrck},
                           {QStringLiteral("posck"), w.posck}});
    });
    t.commit();
    return out;
}

bool warehouseInUse(db::Connection &c, qint64 id)
{
    // Only the table kc is asked, through its column ck.
    return usedIn(c, {QStringLiteral("kc")}, QStringLiteral("ck"), id);
}

Removal removeWarehouse(db::Connection &c, qint64 id)
{
    return removeRow(c, QStringLiteral("ckxx"), id, {}, [&] { return warehouseInUse(c, id); });
}

// ---------------------------------------------------------------- suppliers

Saved saveSupplier(db::Connection &c, qint64 id, const Supplier &s)
{
    db::Transaction t(c);
    const QString ghsmc = s.ghsmc.trimmed();
    if (ghsmc.isEmpty())
        return Saved::refused(QStringLiteral("请输入供货商名称。"), Saved::Name);
    // Parsed before any query runs, so a wrong amount is refused without touching the database.
    // Blank text passes as 0.
    const std::optional<double> lwje = balance(s.lwje);
    if (!lwje)
        return Saved::refused(shop::notANumberText(QStringLiteral("期初应付")), Saved::Balance);
    // An add has no stored row to compare, hence the id test first. The reserved supplier can
    // still have its other fields changed, as long as the trimmed name stays the same.
    if (id >= 0 && isSeedSupplier(c, id) && ghsmc != seedSupplierName())
        return Saved::refused(QStringLiteral("“%1”是系统保留的供货商，不能改名。").arg(seedSupplierName()),
                              Saved::Name);
    if (nameTaken(c, QStringLiteral("ghsxx"), QStringLiteral("ghsmc"), ghsmc, id))
        return Saved::refused(QStringLiteral("已存在相同的供货商名称，请重新填写。"), Saved::Name);

    // Takes the mark from the previous default before this row receives it, so that one supplier
    // holds it afterwards.
    if (s.mrghs)
        db::exec(c, QStringLiteral("UPDATE ghsxx SET mrghs = 0 WHERE mrghs = 1"));
    // The default flag is written only when ticked; an unticked save leaves it as it was.
    Fields fields{{QStringLiteral("ghsmc"), ghsmc},
                  {QStringLiteral("lxr"), s.lxr},
                  {QStringLiteral("lxdh"), s.lxdh},
                  {QStringLiteral("lxdz"), s.lxdz},
                  {QStringLiteral("bz"), s.bz},
                  {QStringLiteral("lwje"), shop::roundMoney(*lwje)},
                  {QStringLiteral("jm"), GetPinyinInitials(ghsmc)}};
    // With the box unticked, mrghs is missing from the statement altogether: an update keeps the
    // stored value, and an insert leaves it to the column's default.
    if (s.mrghs)
        fields.append({QStringLiteral("mrghs"), 1});
    Saved out;
    out.id = writeRow(c, QStringLiteral("ghsxx"), id, fields);
    t.commit();
    return out;
}

// Each of these tables is queried by its column ghs, so a table added here must have one.
QStringList supplierUsageTables()
{
    return {QStringLiteral("jhd"),  QStringLiteral("thd"),   QStringLiteral("ghsfk"),
            QStringLiteral("htgl"), QStringLiteral("ghslx"), QStringLiteral("ghsbj")};
}

bool supplierInUse(db::Connection &c, qint64 id)
{
    return usedIn(c, supplierUsageTables(), QStringLiteral("ghs"), id);
}

// The reserved supplier is recognised by its stored name, not by a fixed id. saveSupplier()
// therefore has to refuse renaming it, or the protection would be lost with the name.
bool isSeedSupplier(db::Connection &c, qint64 id)
{
    return db::scalar(c, QStringLiteral("SELECT ghsmc FROM ghsxx WHERE id = :id"), {{QStringLiteral("id"), id}})
               .toString() == seedSupplierName();
}

Removal removeSupplier(db::Connection &c, qint64 id)
{
    return removeRow(
        c, QStringLiteral("ghsxx"), id, [&] { return isSeedSupplier(c, id); }, [&] { return supplierInUse(c, id); });
}

// Leaves the opened query with the caller, who reads the rows from q. Both joins are inner, so a
// contact whose employee or supplier row is gone does not appear. The name is bound as given and
// must equal the stored one.
void openSupplierContacts(db::Query &q, const QString &ghsmc)
{
    q.setSql(QStringLiteral(
        "SELECT ghslx.id, ghslx.rq, ghslx.nr, ygxx.ygmc FROM (ghslx INNER JOIN ghsxx ON ghslx.ghs = ghsxx.id) "
        "INNER JOIN ygxx ON ghslx.jbr = ygxx.id WHERE ghsxx.ghsmc = :ghs"));
    q.bind(QStringLiteral("ghs"), ghsmc);
    q.open();
}

// ---------------------------------------------------------------- customers

namespace
{

// Decides what an unticked default box does: FromValue writes the false, OnlyWhenTicked leaves the
// column out of the statement.
enum class FlagRule { FromValue, OnlyWhenTicked };

// Error texts for the steps of one save. They are filled by position and all have the same type,
// so a swapped pair would compile and show the wrong code.
struct CustomerTexts {
    QString nameCheck, reset, saveTicked, saveUnticked;
};

// The one path for all customer saves; callers differ only in the id, the flag rule and the error
// texts. Refusals come in a fixed order: empty name, bad balance, renamed reserved customer, name
// taken. The first that applies is the one shown.
Saved saveCustomerRow(db::Connection &c, qint64 id, const Customer &k, FlagRule rule, const CustomerTexts &texts)
{
    db::Transaction t(c);
    const QString khmc = k.khmc.trimmed();
    if (khmc.isEmpty())
        return Saved::refused(QStringLiteral("客户名称不能为空，请重新填写。"), Saved::Name);
    const std::optional<double> lwje = balance(k.lwje);
    if (!lwje)
        return Saved::refused(shop::notANumberText(QStringLiteral("期初应收")), Saved::Balance);
    if (id >= 0 && isSeedCustomer(c, id) && khmc != seedCustomerName())
        return Saved::refused(QStringLiteral("“%1”是系统保留的客户，不能改名。").arg(seedCustomerName()), Saved::Name);
    db::Steps steps;
    // Declared outside the step because a return inside the lambda would leave only the lambda,
    // not the save.
    bool taken = false;
    steps.run(texts.nameCheck, [&] { taken = nameTaken(c, QStringLiteral("khxx"), QStringLiteral("khmc"), khmc, id); });
    if (taken)
        return Saved::refused(QStringLiteral("客户名称已存在，请重新填写。"), Saved::Name);

    // A ticked box is written under both rules. Unticked, FromValue gives true and stores 0, while
    // OnlyWhenTicked gives false and mrkh stays as it was.
    const bool writeFlag = rule == FlagRule::FromValue || k.mrkh;
    // Runs before the row is written, otherwise it would clear the mark just set on this customer.
    if (k.mrkh)
        steps.run(texts.reset, [&] { db::exec(c, QStringLiteral("UPDATE khxx SET mrkh = 0 WHERE mrkh = 1")); });
    Saved out;
    steps.run(k.mrkh ? texts.saveTicked : texts.saveUnticked, [&] {
        Fields fields{{QStringLiteral("khmc"), khmc},
                      {QStringLiteral("jm"), GetPinyinInitials(khmc)},
                      {QStringLiteral("lxr"), k.lxr},
                      {QStringLiteral("lxdh"), k.lxdh},
                      {QStringLiteral("lxdz"), k.lxdz},
                      {QStringLiteral("bz"), k.bz},
                      {QStringLiteral("lwje"), shop::roundMoney(*lwje)}};
        if (writeFlag)
            fields.append({QStringLiteral("mrkh"), k.mrkh});
        out.id = writeRow(c, QStringLiteral("khxx"), id, fields);
    });
    t.commit();
    return out;
}

} // namespace

// The save of the customer list's dialog. Under FromValue, unticking the box on the default
// customer removes the mark, which the picker's saves do not do.
Saved saveCustomer(db::Connection &c, qint64 id, const Customer &k)
{
    return saveCustomerRow(
        c, id, k, FlagRule::FromValue,
        {QStringLiteral("Error Code: 0x12763"), QStringLiteral("Error Code: 0x127089"), QString(), QString()});
}

// The id -1 makes this an insert and also skips the test for the reserved customer, which needs an
// existing row.
Saved addCustomerFromPicker(db::Connection &c, const Customer &k)
{
    return saveCustomerRow(c, -1, k, FlagRule::OnlyWhenTicked,
                           {QString(), QStringLiteral("错误号: 0x800001"), QStringLiteral("错误号: 0x800002"),
                            QStringLiteral("错误号: 0x800003")});
}

// Clearing the old default and saving with the box ticked carry the same number here, so 0x790001
// covers either step; 0x790002 belongs to the unticked save.
Saved modifyCustomerFromPicker(db::Connection &c, qint64 id, const Customer &k)
{
    return saveCustomerRow(c, id, k, FlagRule::OnlyWhenTicked,
                           {QString(), QStringLiteral("错误号: 0x790001"), QStringLiteral("错误号: 0x790001"),
                            QStringLiteral("错误号: 0x790002")});
}

// The tables whose column kh refers to a customer. A row in one of them is enough to block the
// deletion.
QStringList customerUsageTables()
{
    return {QStringLiteral("lsxsd"), QStringLiteral("pfxsd"), QStringLiteral("xsthd"), QStringLiteral("khfk")};
}

bool customerInUse(db::Connection &c, qint64 id)
{
    return usedIn(c, customerUsageTables(), QStringLiteral("kh"), id);
}

bool isSeedCustomer(db::Connection &c, qint64 id)
{
    // The fixed id settles the question without a query; any other row is reserved only when it
    // carries the reserved name.
    if (id == seedCustomerId)
        return true;
    return db::scalar(c, QStringLiteral("SELECT khmc FROM khxx WHERE id = :id"), {{QStringLiteral("id"), id}})
               .toString() == seedCustomerName();
}

Removal removeCustomer(db::Connection &c, qint64 id)
{
    // Both checks are passed as functions, so they run inside removeRow()'s transaction and the
    // second only when the first says no.
    return removeRow(
        c, QStringLiteral("khxx"), id, [&] { return isSeedCustomer(c, id); }, [&] { return customerInUse(c, id); });
}

// ---------------------------------------------------------------- units, colours, payment methods

namespace
{

// Shared insert for the tables with a single name to fill. The name is trimmed and bound as a
// value; the returned id is that of the row just inserted on this connection.
qint64 addName(db::Connection &c, const QString &table, const QString &column, const QString &name)
{
    db::exec(c, QStringLiteral("INSERT INTO %1 (%2) VALUES (:name)").arg(table, column),
             {{QStringLiteral("name"), name.trimmed()}});
    return c.lastInsertId();
}

// Returns the number of rows deleted: 1 for an existing id, 0 when the row was already gone.
int removeName(db::Connection &c, const QString &table, qint64 id)
{
    return db::exec(c, QStringLiteral("DELETE FROM %1 WHERE id = :id").arg(table), {{QStringLiteral("id"), id}});
}

} // namespace

qint64 addUnit(db::Connection &c, const QString &dwmc)
{
    return addName(c, QStringLiteral("dw"), QStringLiteral("dwmc"), dwmc);
}
qint64 addColour(db::Connection &c, const QString &ys)
{
    // Table and column really have the same name here, as they do for fkfs below; dw with its
    // column dwmc is the exception.
    return addName(c, QStringLiteral("ys"), QStringLiteral("ys"), ys);
}
qint64 addPaymentMethod(db::Connection &c, const QString &fkfs)
{
    return addName(c, QStringLiteral("fkfs"), QStringLiteral("fkfs"), fkfs);
}
int removeUnit(db::Connection &c, qint64 id)
{
    return removeName(c, QStringLiteral("dw"), id);
}
int removeColour(db::Connection &c, qint64 id)
{
    return removeName(c, QStringLiteral("ys"), id);
}
int removePaymentMethod(db::Connection &c, qint64 id)
{
    return removeName(c, QStringLiteral("fkfs"), id);
}

} // namespace partners
