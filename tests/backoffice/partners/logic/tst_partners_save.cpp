// Saves, usage checks and deletes of the master lists, tested by their effect on the tables.
#include "backoffice/partners/logic/partners_save.h"
#include "common/numbers.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "tests/support/testshop.h"

#include <QtTest>
#include <cmath>

using testing::TestShop;
using namespace partners;

namespace
{

// Returns the id of the new row, which the tests pass on as the key for saves, removals and the
// jbr column of documents.
qint64 employee(TestShop &shop, const QString &name)
{
    return shop.addEmployee(name);
}

// Table and assignments are pasted into the statement because SQL cannot bind identifiers or a SET
// list; the id is bound. The id is handed back unchanged so that a caller can create a row, set
// its flags and return it in one expression.
qint64 withFlags(TestShop &shop, const QString &table, qint64 id, const QString &assignments)
{
    // With no assignments the statement would read "SET  WHERE", which is a syntax error, so an
    // empty string skips the update and leaves the row as it was inserted.
    if (!assignments.isEmpty())
        shop.exec(QStringLiteral("UPDATE %1 SET %2 WHERE id = :id").arg(table, assignments),
                  {{QStringLiteral("id"), id}});
    return id;
}
// Both flags are written even when false, so the row's state does not depend on what addWarehouse
// stored. The update touches this row alone: a flag set here is not taken from another warehouse,
// so a test that needs a single holder has to clear the others first.
qint64 warehouse(TestShop &shop, const QString &name, bool mrck = false, bool posck = false)
{
    return withFlags(shop, QStringLiteral("ckxx"), shop.addWarehouse(name),
                     QStringLiteral("mrck = %1, posck = %2").arg(int(mrck)).arg(int(posck)));
}
// Unlike warehouse(), a false flag writes nothing and leaves the column as addSupplier filled it.
// A true flag goes straight to the table, past the reset that saveSupplier makes.
qint64 supplier(TestShop &shop, const QString &name, bool mrghs = false)
{
    return withFlags(shop, QStringLiteral("ghsxx"), shop.addSupplier(name),
                     mrghs ? QStringLiteral("mrghs = 1") : QString());
}
// Same contract as supplier(): true sets mrkh on this row without clearing it elsewhere, false
// leaves the inserted value.
qint64 customer(TestShop &shop, const QString &name, bool mrkh = false)
{
    return withFlags(shop, QStringLiteral("khxx"), shop.addCustomer(name),
                     mrkh ? QStringLiteral("mrkh = 1") : QString());
}

// Names of the rows that hold a flag, in id order.
QStringList flagged(TestShop &shop, const QString &table, const QString &nameColumn, const QString &flag)
{
    // An empty list means that no row holds the flag, which some tests expect as the right
    // outcome. Two names mean that the reset missed a row.
    QStringList out;
    for (const QVariantList &r :
         shop.rows(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = 1 ORDER BY id").arg(nameColumn, table, flag)))
        out << r[0].toString();
    return out;
}

// Turns the outcome of a save into one string, so that a test can compare the step text directly.
// Exceptions other than the two database types pass through and fail the test by themselves.
QString stepText(const std::function<void()> &f)
{
    try {
        // StepError is tried before db::Error so that a failure with a step text yields that text.
        // A failure without one comes back behind a marker, which cannot equal an expected text
        // and still shows the database's message in the test log.
        f();
    } catch (const db::StepError &e) {
        return e.stepText();
    } catch (const db::Error &e) {
        return QStringLiteral("<no step text> ") + e.message();
    }
    // Reached when nothing was thrown. A save that wrongly succeeds then fails the comparison with
    // a readable value instead of an empty string.
    return QStringLiteral("<no failure>");
}

} // namespace

// Runs the save, usage and delete functions against a TestShop database and judges them by the
// returned result and by the rows left behind. QtTest calls each private slot, and a slot ending
// in _data supplies the rows for the slot of the same name. Every test builds its own shop, so
// dropped tables, triggers and moved flags do not reach the next one. Two kinds of failure are
// kept apart: refused input comes back as a message and a field in Saved, while a database failure
// is thrown. Tables are dumped before the call and compared afterwards.
class TestMasterdataSave : public QObject
{
    Q_OBJECT
  private Q_SLOTS:
    // ---------------------------------------------------------------- employees

    void employeeAddStoresRolesShortCodeAndZeroCounters()
    {
        TestShop shop;
        Employee e;
        e.ygmc = QStringLiteral("张三");
        e.zw = QStringLiteral("采购员");
        e.lxdh = QStringLiteral("123");
        e.lxdz = QStringLiteral("北京");
        e.bz = QStringLiteral("备注");
        e.cg = true;
        // An id of -1 asks for a new row, and a real id modifies that row. For an add, the id in
        // the result is the way to find what was stored.
        const Saved s = saveEmployee(shop.db(), -1, e);
        QVERIFY(s.ok());
        const auto row = shop.rows(
            QStringLiteral("SELECT ygmc, jm, zw, lxdh, lxdz, bz, cg, xs, kc, cgs, xss FROM ygxx WHERE id = :id"),
            {{QStringLiteral("id"), s.id}});
        QCOMPARE(row.size(), 1);
        // The short code is built from the name: 张三 gives ZS. The last five values follow the
        // column order of the query, so cg is 1, the unticked roles xs and kc are 0, and the
        // counters cgs and xss start at 0.
        QCOMPARE(row[0],
                 (QVariantList{QStringLiteral("张三"), QStringLiteral("ZS"), QStringLiteral("采购员"),
                               QStringLiteral("123"), QStringLiteral("北京"), QStringLiteral("备注"), 1, 0, 0, 0, 0}));

        // Unticking a role in modify mode clears it; the counters stay.
        shop.exec(QStringLiteral("UPDATE ygxx SET cgs = 4 WHERE id = :id"), {{QStringLiteral("id"), s.id}});
        e.cg = false;
        e.kc = true;
        QVERIFY(saveEmployee(shop.db(), s.id, e).ok());
        // The counter was set to 4 by hand first, because a save that wrote counters back would
        // otherwise put 0 over 0 and go unnoticed. Expected is cg cleared, kc set and cgs still 4.
        QCOMPARE(
            shop.rows(QStringLiteral("SELECT cg, kc, cgs FROM ygxx WHERE id = :id"), {{QStringLiteral("id"), s.id}})[0],
            (QVariantList{0, 1, 4}));
    }

    void employeeNameRules_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("modifyOther"); // modify the second employee instead of adding
        // An empty refusal means that the save has to succeed. The test uses it both as the
        // expected message and to choose what it checks next.
        QTest::addColumn<QString>("refusal");
        QTest::newRow("empty") << QString() << false << QStringLiteral("员工名称不能为空，请重新填写。");
        QTest::newRow("existing") << QStringLiteral("Tom") << false
                                  << QStringLiteral("已存在相同的员工名称，请重新填写。");
        QTest::newRow("existing in other case")
            << QStringLiteral("TOM") << false << QStringLiteral("已存在相同的员工名称，请重新填写。");
        // Ann is renamed to "tom" while Tom exists, so the duplicate check has to run for
        // modifications too and must ignore case.
        QTest::newRow("renamed to another's name")
            << QStringLiteral("tom") << true << QStringLiteral("已存在相同的员工名称，请重新填写。");
        // The row being modified has to be left out of the duplicate check. Without that, Ann
        // could not be saved under her unchanged name, nor have its case corrected as in the next
        // row.
        QTest::newRow("own name kept") << QStringLiteral("Ann") << true << QString();
        QTest::newRow("own name in other case") << QStringLiteral("ANN") << true << QString();
        QTest::newRow("new name") << QStringLiteral("Bob") << false << QString();
    }

    void employeeNameRules()
    {
        QFETCH(QString, name);
        QFETCH(bool, modifyOther);
        QFETCH(QString, refusal);
        TestShop shop;
        employee(shop, QStringLiteral("Tom"));
        const qint64 ann = employee(shop, QStringLiteral("Ann"));
        // Taken after both employees exist, so any difference later comes from the save under
        // test.
        const QStringList before = shop.dump(QStringLiteral("ygxx"));
        Employee e;
        e.ygmc = name;
        const Saved s = saveEmployee(shop.db(), modifyOther ? ann : -1, e);
        // A successful save carries an empty message, so one comparison serves accepted and
        // refused names alike.
        QCOMPARE(s.result.message, refusal);
        if (!refusal.isEmpty()) {
            // The field tells the caller which input the refusal is about, so it has to point at
            // the name as well as carry the right text.
            QCOMPARE(s.result.fieldAs<Saved::Field>(), Saved::Name);
            QCOMPARE(shop.dump(QStringLiteral("ygxx")), before);
        } else {
            // The name is compared in its exact case: "ANN" saved over "Ann" must be stored as
            // "ANN". Ignoring case applies to the duplicate check and not to the stored value.
            QCOMPARE(shop.value(QStringLiteral("SELECT ygmc FROM ygxx WHERE id = :id"), {{QStringLiteral("id"), s.id}})
                         .toString(),
                     name);
        }
    }

    void employeeInUseByEveryDocumentTable_data()
    {
        QTest::addColumn<QString>("table");
        // Each table gets its own data row, so if the usage check misses one, the failing test
        // name says which.
        for (const QString &t :
             {"bsd", "byd", "ghsfk", "jhd", "kcdbd", "khfk", "lsxsd", "thd", "xsthd", "pfxsd", "cfd", "kbd"})
            QTest::newRow(qPrintable(t)) << t;
        QTest::newRow("jhgl") << QStringLiteral("jhgl");
    }

    void employeeInUseByEveryDocumentTable()
    {
        QFETCH(QString, table);
        TestShop shop;
        const qint64 used = employee(shop, QStringLiteral("经办人"));
        const qint64 free = employee(shop, QStringLiteral("闲人"));
        // The row for jhgl is inserted without an id, while the other tables get the document id
        // 'D1' along with the employee in jbr.
        if (table == QLatin1String("jhgl"))
            shop.exec(QStringLiteral("INSERT INTO jhgl (jbr) VALUES (:j)"), {{QStringLiteral("j"), used}});
        else
            shop.exec(QStringLiteral("INSERT INTO %1 (id, jbr) VALUES ('D1', :j)").arg(table),
                      {{QStringLiteral("j"), used}});

        // The check is called on its own first and then through removeEmployee, which has to reach
        // the same answer before it deletes. The second employee shows that the check looks at the
        // id and not just at whether the table has rows.
        QVERIFY(employeeInUse(shop.db(), used));
        QVERIFY(!employeeInUse(shop.db(), free));
        QCOMPARE(removeEmployee(shop.db(), used), Removal::InUse);
        QCOMPARE(shop.count(QStringLiteral("ygxx"), QStringLiteral("id = :id"), {{QStringLiteral("id"), used}}), 1);
        QCOMPARE(removeEmployee(shop.db(), free), Removal::Deleted);
        QCOMPARE(shop.count(QStringLiteral("ygxx"), QStringLiteral("id = :id"), {{QStringLiteral("id"), free}}), 0);
        // The employee was deleted two lines above, so a repeated removal has to report Missing. A
        // caller can thus tell a row that is already gone from one it has just deleted.
        QCOMPARE(removeEmployee(shop.db(), free), Removal::Missing);
    }

    // When the usage check cannot run, nothing is deleted.
    void failedUsageCheckDeletesNothing()
    {
        TestShop shop;
        const qint64 e = employee(shop, QStringLiteral("张三"));
        const qint64 s = supplier(shop, QStringLiteral("供货商甲"));
        const qint64 k = customer(shop, QStringLiteral("客户甲"));
        const qint64 w = warehouse(shop, QStringLiteral("东库"));
        // One table is dropped for each list: kbd for employees, ghsbj for suppliers, khfk for
        // customers and kc for warehouses. The usage query then fails on the absent table, and
        // that failure must not be taken for "not in use".
        shop.exec(QStringLiteral("DROP TABLE kbd"));
        shop.exec(QStringLiteral("DROP TABLE ghsbj"));
        shop.exec(QStringLiteral("DROP TABLE khfk"));
        shop.exec(QStringLiteral("DROP TABLE kc"));
        QVERIFY_THROWS_EXCEPTION(db::Error, removeEmployee(shop.db(), e));
        QVERIFY_THROWS_EXCEPTION(db::Error, removeSupplier(shop.db(), s));
        QVERIFY_THROWS_EXCEPTION(db::Error, removeCustomer(shop.db(), k));
        QVERIFY_THROWS_EXCEPTION(db::Error, removeWarehouse(shop.db(), w));
        // The exceptions alone do not show when they were thrown. Counting the rows afterwards
        // proves that no delete ran before the check failed.
        QCOMPARE(shop.count(QStringLiteral("ygxx"), QStringLiteral("id = :id"), {{QStringLiteral("id"), e}}), 1);
        QCOMPARE(shop.count(QStringLiteral("ghsxx"), QStringLiteral("id = :id"), {{QStringLiteral("id"), s}}), 1);
        QCOMPARE(shop.count(QStringLiteral("khxx"), QStringLiteral("id = :id"), {{QStringLiteral("id"), k}}), 1);
        QCOMPARE(shop.count(QStringLiteral("ckxx"), QStringLiteral("id = :id"), {{QStringLiteral("id"), w}}), 1);
    }

    // ---------------------------------------------------------------- warehouses

    void warehouseFlagsStayWithOneRow()
    {
        TestShop shop;
        // A new shop already has a warehouse holding the default flag. Clearing both flags
        // everywhere leaves the rows of this test as the sole holders, so the expected lists
        // contain a single name.
        shop.exec(QStringLiteral("UPDATE ckxx SET mrck = 0, posck = 0"));
        const qint64 east = warehouse(shop, QStringLiteral("东库"), true, true);
        Warehouse w;
        w.ckmc = QStringLiteral("西库");
        w.fzr = QStringLiteral("李四");
        w.dz = QStringLiteral("西路");
        w.mrck = true;
        w.posck = true;
        // Both flags are on the east warehouse at this point. Adding the west one with both ticked
        // has to clear them there as well as set them on the new row.
        const Saved s = saveWarehouse(shop.db(), -1, w);
        QVERIFY(s.ok());
        QCOMPARE(flagged(shop, QStringLiteral("ckxx"), QStringLiteral("ckmc"), QStringLiteral("mrck")),
                 QStringList{QStringLiteral("西库")});
        QCOMPARE(flagged(shop, QStringLiteral("ckxx"), QStringLiteral("ckmc"), QStringLiteral("posck")),
                 QStringList{QStringLiteral("西库")});
        QCOMPARE(
            shop.rows(QStringLiteral("SELECT jm, fzr, dz FROM ckxx WHERE id = :id"), {{QStringLiteral("id"), s.id}})[0],
            (QVariantList{QStringLiteral("XK"), QStringLiteral("李四"), QStringLiteral("西路")}));

        // Ticking only the front-counter flag on the east warehouse moves that flag alone.
        Warehouse e;
        // East lost both flags to the save above, so leaving mrck unset here changes nothing. If
        // the save reset the two flags together instead of one by one, the west warehouse would
        // lose its default now.
        e.ckmc = QStringLiteral("东库");
        e.posck = true;
        QVERIFY(saveWarehouse(shop.db(), east, e).ok());
        QCOMPARE(flagged(shop, QStringLiteral("ckxx"), QStringLiteral("ckmc"), QStringLiteral("mrck")),
                 QStringList{QStringLiteral("西库")});
        QCOMPARE(flagged(shop, QStringLiteral("ckxx"), QStringLiteral("ckmc"), QStringLiteral("posck")),
                 QStringList{QStringLiteral("东库")});

        // Unticking the default on the default warehouse leaves no default.
        w.mrck = false;
        w.posck = false;
        // For warehouses an unticked box is written to the row itself: the west warehouse gives up
        // mrck and nobody takes it over. saveSupplier treats an unticked box differently.
        QVERIFY(saveWarehouse(shop.db(), s.id, w).ok());
        QCOMPARE(flagged(shop, QStringLiteral("ckxx"), QStringLiteral("ckmc"), QStringLiteral("mrck")), QStringList());
    }

    void warehouseNamesAreUniqueIgnoringCase()
    {
        TestShop shop;
        // This id lets the test save the same name twice: "MAIN" is refused as a new warehouse and
        // accepted as a respelling of this row.
        const qint64 a = warehouse(shop, QStringLiteral("Main"));
        Warehouse w;
        w.ckmc = QStringLiteral("MAIN");
        QCOMPARE(saveWarehouse(shop.db(), -1, w).result.message, QStringLiteral("已存在相同的仓库名称，请重新填写。"));
        QVERIFY(saveWarehouse(shop.db(), a, w).ok()); // its own name in another case
        w.ckmc.clear();
        // The empty name is refused for an existing warehouse too, so a modification cannot blank
        // a name.
        QCOMPARE(saveWarehouse(shop.db(), a, w).result.message, QStringLiteral("仓库名称不能为空，请重新填写。"));
    }

    // A failure after the flag reset leaves the flags as they were.
    void warehouseSaveFailureKeepsTheFlags()
    {
        TestShop shop;
        // The helper writes both flags as 0 here, so the default stays with the warehouse that
        // came with the shop. That is the row whose flag the failing save would take away.
        warehouse(shop, QStringLiteral("东库"));
        // RAISE(ABORT) undoes just the failing statement in SQLite and leaves earlier ones of the
        // same transaction in place. The flag reset that ran before the insert therefore survives
        // unless the save rolls back as a whole.
        shop.exec(
            QStringLiteral("CREATE TRIGGER boom BEFORE INSERT ON ckxx BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
        const QStringList before = shop.dump(QStringLiteral("ckxx"));
        // Guards the test itself: if no row held the flag, the reset would change nothing and the
        // comparison of the dumps would pass without proving a rollback.
        QVERIFY(!flagged(shop, QStringLiteral("ckxx"), QStringLiteral("ckmc"), QStringLiteral("mrck")).isEmpty());
        Warehouse w;
        w.ckmc = QStringLiteral("西库");
        w.mrck = true;
        w.posck = true;
        // The failing insert must report the code of its own step. A reset failure, tried below,
        // has a different one.
        QCOMPARE(stepText([&] { saveWarehouse(shop.db(), -1, w); }), QStringLiteral("Error Code: 0x126093"));
        QCOMPARE(shop.dump(QStringLiteral("ckxx")), before);

        // The second trigger reuses the name, so the first has to go before it can be created. The
        // insert would now succeed, which leaves the flag reset as the step that fails.
        shop.exec(QStringLiteral("DROP TRIGGER boom"));
        shop.exec(QStringLiteral(
            "CREATE TRIGGER boom BEFORE UPDATE OF mrck ON ckxx BEGIN SELECT RAISE(ABORT, 'locked'); END"));
        QCOMPARE(stepText([&] { saveWarehouse(shop.db(), -1, w); }), QStringLiteral("Error Code: 0x126070"));
        // The first dump is still the right reference, because the earlier failure was shown to
        // leave the table unchanged.
        QCOMPARE(shop.dump(QStringLiteral("ckxx")), before);
    }

    // Any stock row keeps a warehouse, whatever its quantity; documents alone do not.
    void warehouseInUseByStockRows()
    {
        TestShop shop;
        const qint64 empty = warehouse(shop, QStringLiteral("空库"));
        const qint64 zero = warehouse(shop, QStringLiteral("零库"));
        // A quantity of 0 is the edge case: a check that summed the stock or looked for sl > 0
        // would let this warehouse go.
        shop.exec(QStringLiteral("INSERT INTO kc (spid, ck, sl) VALUES ('G1', :ck, 0)"),
                  {{QStringLiteral("ck"), zero}});
        // The warehouse without stock gets a document that refers to it. Its removal still has to
        // succeed, which fixes that documents do not count as use here, unlike for employees.
        shop.exec(QStringLiteral("INSERT INTO bsd (id, ck, jbr) VALUES ('BS1', :ck, 1)"),
                  {{QStringLiteral("ck"), empty}});
        QCOMPARE(removeWarehouse(shop.db(), zero), Removal::InUse);
        QCOMPARE(removeWarehouse(shop.db(), empty), Removal::Deleted);
        QCOMPARE(shop.count(QStringLiteral("ckxx"), QStringLiteral("id = :id"), {{QStringLiteral("id"), zero}}), 1);
        QCOMPARE(shop.count(QStringLiteral("ckxx"), QStringLiteral("id = :id"), {{QStringLiteral("id"), empty}}), 0);
    }

    // ---------------------------------------------------------------- suppliers

    void supplierDefaultFlag()
    {
        TestShop shop;
        // The flag is set directly in the table, so there is a holder for the save below to take
        // it from.
        const qint64 a = supplier(shop, QStringLiteral("供货商甲"), true);
        Supplier s;
        s.ghsmc = QStringLiteral("供货商乙");
        s.mrghs = true;
        // Adding with the box ticked has to clear the flag on 供货商甲 and set it on the new row,
        // leaving one holder.
        const Saved b = saveSupplier(shop.db(), -1, s);
        QVERIFY(b.ok());
        QCOMPARE(flagged(shop, QStringLiteral("ghsxx"), QStringLiteral("ghsmc"), QStringLiteral("mrghs")),
                 QStringList{QStringLiteral("供货商乙")});

        // An unticked box leaves the row's own flag as it was.
        s.mrghs = false;
        s.lxr = QStringLiteral("王五");
        // 供货商乙 is saved with the box unticked and keeps the default. The flag thus leaves a
        // supplier when another one is saved with the box ticked, not by unticking.
        QVERIFY(saveSupplier(shop.db(), b.id, s).ok());
        QCOMPARE(flagged(shop, QStringLiteral("ghsxx"), QStringLiteral("ghsmc"), QStringLiteral("mrghs")),
                 QStringList{QStringLiteral("供货商乙")});
        Supplier other;
        other.ghsmc = QStringLiteral("供货商甲");
        // Saving a supplier that is not the default, with the box unticked, must neither give it
        // the flag nor run the reset that would take it from 供货商乙.
        QVERIFY(saveSupplier(shop.db(), a, other).ok());
        QCOMPARE(flagged(shop, QStringLiteral("ghsxx"), QStringLiteral("ghsmc"), QStringLiteral("mrghs")),
                 QStringList{QStringLiteral("供货商乙")});
    }

    void supplierSaveFailureKeepsTheFlags_data()
    {
        QTest::addColumn<bool>("modify");
        QTest::newRow("insert fails") << false;
        QTest::newRow("update fails") << true;
    }

    void supplierSaveFailureKeepsTheFlags()
    {
        QFETCH(bool, modify);
        TestShop shop;
        supplier(shop, QStringLiteral("供货商甲"), true);
        const qint64 b = supplier(shop, QStringLiteral("供货商乙"));
        // The update trigger fires only when the new name is 'boom'. The flag reset is an update
        // too, but the rows it clears keep their names, so it passes and the write of the supplier
        // itself fails afterwards. A trigger without the condition would stop the reset and leave
        // nothing to roll back.
        shop.exec(modify
                      ? QStringLiteral("CREATE TRIGGER boom BEFORE UPDATE ON ghsxx WHEN NEW.ghsmc = 'boom' "
                                       "BEGIN SELECT RAISE(ABORT, 'disk full'); END")
                      : QStringLiteral(
                            "CREATE TRIGGER boom BEFORE INSERT ON ghsxx BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
        const QStringList before = shop.dump(QStringLiteral("ghsxx"));
        Supplier s;
        s.ghsmc = QStringLiteral("boom");
        s.mrghs = true;
        // The default belongs to 供货商甲, so with the box ticked both variants reach a reset that has
        // to be undone.
        QVERIFY_THROWS_EXCEPTION(db::Error, saveSupplier(shop.db(), modify ? b : -1, s));
        QCOMPARE(shop.dump(QStringLiteral("ghsxx")), before);
    }

    void supplierBalanceIsParsed_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("stored");
        QTest::newRow("decimal") << "12.5" << true << 12.5;
        // The text has three decimals and is rounded to two, halves going up: 12.345 becomes
        // 12.35.
        QTest::newRow("rounded to the cent") << "12.345" << true << 12.35;
        // -0.125 is exact in binary, so this is a true tie. Rounding away from zero gives -0.13,
        // where rounding up or to the even digit would give -0.12.
        QTest::newRow("negative rounded away from zero") << "-0.125" << true << -0.13;
        QTest::newRow("empty counts as 0") << "" << true << 0.0;
        // The whole text has to be a number. A parser that stops at the first bad character would
        // store 12 here.
        QTest::newRow("letters") << "12abc" << false << 0.0;
        QTest::newRow("currency sign") << "￥0.00" << false << 0.0;
        QTest::newRow("two points") << "1.2.3" << false << 0.0;
        // This is the last accepted amount: one cent further from zero is -100000000000, which the
        // next row expects to be refused.
        QTest::newRow("largest") << "-99999999999.99" << true << -99999999999.99;
        QTest::newRow("beyond what a money column holds") << "-100000000000" << false << 0.0;
    }

    void supplierBalanceIsParsed()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(double, stored);
        TestShop shop;
        const QStringList before = shop.dump(QStringLiteral("ghsxx"));
        Supplier s;
        s.ghsmc = QStringLiteral("供货商甲");
        s.lwje = text;
        const Saved r = saveSupplier(shop.db(), -1, s);
        QCOMPARE(r.ok(), ok);
        if (ok) {
            const QVariant v =
                shop.value(QStringLiteral("SELECT lwje FROM ghsxx WHERE id = :id"), {{QStringLiteral("id"), r.id}});
            QCOMPARE(v.typeId(), int(QMetaType::Double));
            QCOMPARE(v.toDouble(), stored);
        } else {
            // The message is built from the label 期初应付, the one for suppliers; customers use 期初应收.
            // The field has to be Balance so that the refusal is not attributed to the name.
            QCOMPARE(r.result.message, shop::notANumberText(QStringLiteral("期初应付")));
            QCOMPARE(r.result.fieldAs<Saved::Field>(), Saved::Balance);
            QCOMPARE(shop.dump(QStringLiteral("ghsxx")), before);
        }
    }

    // A stored balance is offered for editing as the grid shows it, and saving that text
    // back keeps the balance; one beyond what a money column holds to the cent is shown in
    // full but refused when saved, and stays as it was until a sound figure is typed.
    void balanceShownForEditing_data()
    {
        QTest::addColumn<QString>("stored"); // SQL expression
        QTest::addColumn<QString>("shown");
        // The sum is calculated in binary floating point and does not come out as exactly 30.3.
        // The text shown has to hide that difference.
        QTest::newRow("summed from payments") << "10.1 + 20.2"
                                              << "30.3";
        QTest::newRow("fraction") << "12.5"
                                  << "12.5";
        QTest::newRow("whole") << "8"
                               << "8";
        QTest::newRow("negative") << "0 - 5.25"
                                  << "-5.25";
        QTest::newRow("large") << "1234567.89"
                               << "1234567.89";
        // The result is a tiny positive number instead of 0. It has to appear as plain "0",
        // without an exponent or trailing decimals.
        QTest::newRow("float residue") << "0.1 + 0.2 - 0.3"
                                       << "0";
        // The double nearest to 1.005 lies slightly below it, so simple rounding to cents would
        // give 1.00. The expected 1.01 requires rounding by the decimal value a user would read.
        QTest::newRow("beyond the cent") << "1.005"
                                         << "1.01";
        // The amount is beyond the bound for saving but still has to be shown digit by digit,
        // since an exponent would hide from the user what is stored.
        QTest::newRow("exponent range") << "1e17"
                                        << "100000000000000000";
        // NULL is shown as empty text. Saving that text stores 0, as an empty balance counts as 0,
        // so here the round trip replaces NULL with a number.
        QTest::newRow("none") << "NULL"
                              << "";
    }

    void balanceShownForEditing()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        TestShop shop;
        const qint64 id = supplier(shop, QStringLiteral("供货商甲"));
        // The expression is pasted in so that the database calculates it and keeps the
        // floating-point residue. Bound as a parameter it would be stored as the literal text
        // "10.1 + 20.2".
        shop.exec(QStringLiteral("UPDATE ghsxx SET lwje = %1 WHERE id = :id").arg(stored),
                  {{QStringLiteral("id"), id}});
        const QVariant lwje =
            shop.value(QStringLiteral("SELECT lwje FROM ghsxx WHERE id = :id"), {{QStringLiteral("id"), id}});
        QCOMPARE(shop::moneyText(lwje), shown);

        Supplier s;
        s.ghsmc = QStringLiteral("供货商甲");
        s.lwje = shop::moneyText(lwje);
        // Of the data rows, 1e17 alone reaches this branch. Its text is a valid number, yet the
        // save has to refuse it and leave the stored balance untouched; the checks for a
        // successful save below do not apply to it.
        if (std::abs(shown.toDouble()) >= shop::MoneyBound) {
            const QStringList before = shop.dump(QStringLiteral("ghsxx"));
            QCOMPARE(saveSupplier(shop.db(), id, s).result.message, shop::notANumberText(QStringLiteral("期初应付")));
            QCOMPARE(shop.dump(QStringLiteral("ghsxx")), before);
            return;
        }
        QVERIFY(saveSupplier(shop.db(), id, s).ok());
        // The comparison is with the text shown and not with the original value, because saving
        // rounds: a stored 1.005 is 1.01 afterwards, and the residue of 0.1 + 0.2 - 0.3 becomes 0.
        QCOMPARE(shop.value(QStringLiteral("SELECT lwje FROM ghsxx WHERE id = :id"), {{QStringLiteral("id"), id}})
                     .toDouble(),
                 shown.toDouble());
    }

    void supplierNamesAndShortCode()
    {
        TestShop shop;
        Supplier s;
        s.ghsmc = QStringLiteral("Acme");
        const Saved a = saveSupplier(shop.db(), -1, s);
        QVERIFY(a.ok());
        // The same Supplier object is sent again with just the name changed, and the id -1 makes
        // it an add. The name that differs by case has to be refused as a duplicate.
        s.ghsmc = QStringLiteral("ACME");
        QCOMPARE(saveSupplier(shop.db(), -1, s).result.message, QStringLiteral("已存在相同的供货商名称，请重新填写。"));
        s.ghsmc.clear();
        QCOMPARE(saveSupplier(shop.db(), -1, s).result.message, QStringLiteral("请输入供货商名称。"));
        QCOMPARE(shop.count(QStringLiteral("ghsxx"), QStringLiteral("ghsmc = 'Acme'")), 1);

        // A rename recomputes the short code.
        s.ghsmc = QStringLiteral("华东公司");
        QVERIFY(saveSupplier(shop.db(), a.id, s).ok());
        // The code has to follow the new name: 华东公司 gives HDGS. Had the save left jm alone, it
        // would still hold the code made for "Acme".
        QCOMPARE(shop.value(QStringLiteral("SELECT jm FROM ghsxx WHERE id = :id"), {{QStringLiteral("id"), a.id}})
                     .toString(),
                 QStringLiteral("HDGS"));
    }

    void seedSupplierIsKept()
    {
        TestShop shop;
        // The built-in supplier is looked up by name because its id is not assumed here.
        // toLongLong() gives 0 when no row is found, which the next check catches before 0 is used
        // as an id.
        const qint64 seed = shop.value(QStringLiteral("SELECT id FROM ghsxx WHERE ghsmc = '普通供货商'")).toLongLong();
        QVERIFY(seed > 0);
        QVERIFY(isSeedSupplier(shop.db(), seed));
        // Protected is a result of its own: no document refers to this supplier in the test, so
        // the refusal does not come from the usage check.
        QCOMPARE(removeSupplier(shop.db(), seed), Removal::Protected);
        Supplier s;
        s.ghsmc = QStringLiteral("改名");
        // The rename is refused through the result and not by an exception. With the name left as
        // it was, the same row can be saved, as shown next.
        QVERIFY(!saveSupplier(shop.db(), seed, s).ok());
        s.ghsmc = QStringLiteral("普通供货商");
        s.lxdh = QStringLiteral("555");
        QVERIFY(saveSupplier(shop.db(), seed, s).ok()); // its other fields can change
        QCOMPARE(shop.count(QStringLiteral("ghsxx"), QStringLiteral("ghsmc = '普通供货商' AND lxdh = '555'")), 1);
    }

    void supplierInUseByEveryTable_data()
    {
        QTest::addColumn<QString>("table");
        for (const QString &t : {"jhd", "thd", "ghsfk", "htgl", "ghslx", "ghsbj"})
            QTest::newRow(qPrintable(t)) << t;
    }

    void supplierInUseByEveryTable()
    {
        QFETCH(QString, table);
        TestShop shop;
        const qint64 used = supplier(shop, QStringLiteral("供货商甲"));
        const qint64 free = supplier(shop, QStringLiteral("供货商乙"));
        // These three tables get an explicit document id 'D1'. The other three are inserted
        // without an id, so the statement has to differ in its column list.
        const bool textKey =
            table == QLatin1String("jhd") || table == QLatin1String("thd") || table == QLatin1String("ghsfk");
        shop.exec(textKey ? QStringLiteral("INSERT INTO %1 (id, ghs, jbr) VALUES ('D1', :g, 1)").arg(table)
                          : QStringLiteral("INSERT INTO %1 (ghs, jbr) VALUES (:g, 1)").arg(table),
                  {{QStringLiteral("g"), used}});
        QVERIFY(supplierInUse(shop.db(), used));
        QCOMPARE(removeSupplier(shop.db(), used), Removal::InUse);
        QCOMPARE(removeSupplier(shop.db(), free), Removal::Deleted);
        // One row left out of the two ids, together with Deleted for the unused supplier, shows
        // that the one in use is still there.
        QCOMPARE(shop.count(QStringLiteral("ghsxx"), QStringLiteral("id IN (:a, :b)"),
                            {{QStringLiteral("a"), used}, {QStringLiteral("b"), free}}),
                 1);
    }

    void supplierContactsOfTheNamedSupplier()
    {
        TestShop shop;
        const qint64 a = supplier(shop, QStringLiteral("供货商甲"));
        const qint64 b = supplier(shop, QStringLiteral("供货商乙"));
        const qint64 e = employee(shop, QStringLiteral("张三"));
        // Both suppliers get a contact with the same employee, so a query that forgot to filter by
        // supplier would return two rows. The parameter :e is used twice and bound once.
        shop.exec(QStringLiteral("INSERT INTO ghslx (ghs, rq, nr, jbr) VALUES (:a, '2026-03-01', '询价', :e), (:b, "
                                 "'2026-03-02', 'other', :e)"),
                  {{QStringLiteral("a"), a}, {QStringLiteral("b"), b}, {QStringLiteral("e"), e}});
        db::Query q(shop.db());
        // The supplier is given by name and not by id. The function fills the query passed in,
        // which then stands before its first row, so next() is needed before reading.
        openSupplierContacts(q, QStringLiteral("供货商甲"));
        QVERIFY(q.next());
        QCOMPARE(q.text(QStringLiteral("nr")), QStringLiteral("询价"));
        // ghslx holds the employee's id in jbr, so the name has to come from a join with ygxx.
        QCOMPARE(q.text(QStringLiteral("ygmc")), QStringLiteral("张三"));
        QCOMPARE(q.text(QStringLiteral("rq")), QStringLiteral("2026-03-01"));
        // A further row would be the contact of 供货商乙.
        QVERIFY(!q.next());
    }

    // ---------------------------------------------------------------- customers

    void customerListSaveTakesTheFlagFromTheBox()
    {
        TestShop shop;
        Customer k;
        k.khmc = QStringLiteral("客户甲");
        k.lwje = QStringLiteral("100");
        k.mrkh = true;
        // The balance is handed over as text, as typed into a dialog, and has to arrive in the
        // table as the number 100.
        const Saved a = saveCustomer(shop.db(), -1, k);
        QVERIFY(a.ok());
        QCOMPARE(flagged(shop, QStringLiteral("khxx"), QStringLiteral("khmc"), QStringLiteral("mrkh")),
                 QStringList{QStringLiteral("客户甲")});
        QCOMPARE(shop.value(QStringLiteral("SELECT lwje FROM khxx WHERE id = :id"), {{QStringLiteral("id"), a.id}})
                     .toDouble(),
                 100.0);
        // Unticked on the default customer: no default customer remains.
        k.mrkh = false;
        // saveCustomer writes the box as it stands, so unticking clears the flag on the row.
        // modifyCustomerFromPicker keeps the flag for the same input.
        QVERIFY(saveCustomer(shop.db(), a.id, k).ok());
        QCOMPARE(flagged(shop, QStringLiteral("khxx"), QStringLiteral("khmc"), QStringLiteral("mrkh")), QStringList());
    }

    void customerPickerSaveTouchesTheFlagOnlyWhenTicked()
    {
        TestShop shop;
        Customer k;
        k.khmc = QStringLiteral("客户甲");
        k.mrkh = true;
        const Saved a = addCustomerFromPicker(shop.db(), k);
        QVERIFY(a.ok());
        QCOMPARE(flagged(shop, QStringLiteral("khxx"), QStringLiteral("khmc"), QStringLiteral("mrkh")),
                 QStringList{QStringLiteral("客户甲")});
        k.mrkh = false;
        k.lxr = QStringLiteral("联系人");
        // The box is unticked on the current default customer and the flag stays. A change to
        // another field through the picker thus cannot remove the default by accident.
        QVERIFY(modifyCustomerFromPicker(shop.db(), a.id, k).ok());
        QCOMPARE(flagged(shop, QStringLiteral("khxx"), QStringLiteral("khmc"), QStringLiteral("mrkh")),
                 QStringList{QStringLiteral("客户甲")});
        Customer b;
        b.khmc = QStringLiteral("客户乙");
        b.mrkh = true;
        // The add with a ticked box has to take the flag from 客户甲, so that one holder remains.
        const Saved bs = addCustomerFromPicker(shop.db(), b);
        QCOMPARE(flagged(shop, QStringLiteral("khxx"), QStringLiteral("khmc"), QStringLiteral("mrkh")),
                 QStringList{QStringLiteral("客户乙")});
        k.mrkh = true;
        // Ticking on an existing row has to move the flag back from 客户乙, which shows that
        // modifying resets the other rows just as adding does.
        QVERIFY(modifyCustomerFromPicker(shop.db(), a.id, k).ok());
        QCOMPARE(flagged(shop, QStringLiteral("khxx"), QStringLiteral("khmc"), QStringLiteral("mrkh")),
                 QStringList{QStringLiteral("客户甲")});
        Q_UNUSED(bs);
    }

    void customerNameRules_data()
    {
        QTest::addColumn<int>("path"); // 0 list dialog, 1 picker add, 2 picker modify
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("refusal");
        const QString empty = QStringLiteral("客户名称不能为空，请重新填写。");
        const QString taken = QStringLiteral("客户名称已存在，请重新填写。");
        // Six names on three paths give 18 rows. The path number starts each row's name, which
        // keeps the names distinct and shows in the log which entry point failed.
        for (int path = 0; path < 3; ++path) {
            const QByteArray p = QByteArray::number(path);
            QTest::newRow(p + " empty") << path << QString() << empty;
            QTest::newRow(p + " taken") << path << QStringLiteral("Acme") << taken;
            QTest::newRow(p + " taken in other case") << path << QStringLiteral("acme") << taken;
            QTest::newRow(p + " free") << path << QStringLiteral("Zeta") << QString();
            QTest::newRow(p + " blanks only") << path << QStringLiteral("  ") << empty;
            QTest::newRow(p + " taken with blanks around") << path << QStringLiteral(" acme ") << taken;
        }
    }

    void customerNameRules()
    {
        QFETCH(int, path);
        QFETCH(QString, name);
        QFETCH(QString, refusal);
        TestShop shop;
        customer(shop, QStringLiteral("Acme"));
        // This is the row that path 2 renames. On the two add paths it is just a second existing
        // customer.
        const qint64 other = customer(shop, QStringLiteral("Other"));
        const QStringList before = shop.dump(QStringLiteral("khxx"));
        Customer k;
        k.khmc = name;
        // The three entry points have to apply the same name rules with the same texts, so the
        // result is checked by common code below.
        const Saved s = path == 0   ? saveCustomer(shop.db(), -1, k)
                        : path == 1 ? addCustomerFromPicker(shop.db(), k)
                                    : modifyCustomerFromPicker(shop.db(), other, k);
        QCOMPARE(s.result.message, refusal);
        if (!refusal.isEmpty())
            QCOMPARE(shop.dump(QStringLiteral("khxx")), before);
    }

    void customerBalanceIsParsed()
    {
        TestShop shop;
        const QStringList before = shop.dump(QStringLiteral("khxx"));
        Customer k;
        k.khmc = QStringLiteral("客户甲");
        k.lwje = QStringLiteral("abc");
        // Both saves run before the loop body starts, since the list is built first. The second
        // one uses the same name and still has to complain about the balance, not about a
        // duplicate, which also shows that the first stored nothing.
        for (const Saved &s : {saveCustomer(shop.db(), -1, k), addCustomerFromPicker(shop.db(), k)}) {
            QCOMPARE(s.result.message, shop::notANumberText(QStringLiteral("期初应收")));
            QCOMPARE(s.result.fieldAs<Saved::Field>(), Saved::Balance);
        }
        QCOMPARE(shop.dump(QStringLiteral("khxx")), before);
    }

    // Each step reports its own text, and nothing of the save is left behind.
    void customerStepTexts_data()
    {
        QTest::addColumn<int>("path"); // 0 list dialog, 1 picker add, 2 picker modify
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<QString>("failing"); // "reset" or "save"
        QTest::addColumn<QString>("text");
        QTest::newRow("list reset") << 0 << true << "reset"
                                    << "Error Code: 0x127089";
        QTest::newRow("picker add reset") << 1 << true << "reset"
                                          << "错误号: 0x800001";
        // Adding from the picker has separate codes for a failed insert with the box ticked
        // (0x800002) and unticked (0x800003), so the text tells which branch was taken.
        QTest::newRow("picker add insert ticked") << 1 << true << "save"
                                                  << "错误号: 0x800002";
        QTest::newRow("picker add insert") << 1 << false << "save"
                                           << "错误号: 0x800003";
        QTest::newRow("picker modify reset") << 2 << true << "reset"
                                             << "错误号: 0x790001";
        // When modifying with the box ticked, the reset and the update share the code 0x790001.
        // The unticked update has its own, 0x790002.
        QTest::newRow("picker modify update ticked") << 2 << true << "save"
                                                     << "错误号: 0x790001";
        QTest::newRow("picker modify update") << 2 << false << "save"
                                              << "错误号: 0x790002";
    }

    void customerStepTexts()
    {
        QFETCH(int, path);
        QFETCH(bool, ticked);
        QFETCH(QString, failing);
        QFETCH(QString, text);
        TestShop shop;
        const qint64 other = customer(shop, QStringLiteral("Other"));
        // This trigger reacts to a flag going from 1 to 0, which is what the reset does to the
        // current default customer. It needs such a row to fire; the shop brings one, since
        // customer() sets no flag here.
        if (failing == QLatin1String("reset"))
            shop.exec(QStringLiteral("CREATE TRIGGER boom BEFORE UPDATE ON khxx WHEN OLD.mrkh = 1 AND NEW.mrkh = 0 "
                                     "BEGIN SELECT RAISE(ABORT, 'locked'); END"));
        else
            shop.exec(QStringLiteral("CREATE TRIGGER boom BEFORE %1 ON khxx WHEN NEW.khmc = 'boom' "
                                     "BEGIN SELECT RAISE(ABORT, 'disk full'); END")
                          .arg(path == 2 ? QStringLiteral("UPDATE") : QStringLiteral("INSERT")));
        // The dump is taken after the trigger is in place and before the save, so it includes the
        // default flag that a ticked save resets before its own write fails.
        const QStringList before = shop.dump(QStringLiteral("khxx"));
        Customer k;
        k.khmc = QStringLiteral("boom");
        k.mrkh = ticked;
        // The lambda is there so that stepText() can catch what the save throws. Called directly,
        // the exception would leave the test function before any comparison.
        QCOMPARE(stepText([&] {
                     if (path == 0)
                         saveCustomer(shop.db(), -1, k);
                     else if (path == 1)
                         addCustomerFromPicker(shop.db(), k);
                     else
                         modifyCustomerFromPicker(shop.db(), other, k);
                 }),
                 text);
        // In the cases where the box is ticked and the write fails, the reset has already run.
        // Equal dumps prove that it was rolled back together with the write.
        QCOMPARE(shop.dump(QStringLiteral("khxx")), before);
    }

    void seedCustomerIsKept()
    {
        TestShop shop;
        // Fixes the id 11 for the customer 普通客户, so that the constant seedCustomerId can be used
        // below in place of a lookup by name as for the supplier.
        QCOMPARE(shop.value(QStringLiteral("SELECT khmc FROM khxx WHERE id = 11")).toString(),
                 QStringLiteral("普通客户"));
        QCOMPARE(removeCustomer(shop.db(), seedCustomerId), Removal::Protected);
        Customer k;
        k.khmc = QStringLiteral("改名");
        // Both ways to modify a customer have to refuse the rename. A guard in just one of them
        // would leave the other open.
        QVERIFY(!saveCustomer(shop.db(), seedCustomerId, k).ok());
        QVERIFY(!modifyCustomerFromPicker(shop.db(), seedCustomerId, k).ok());
        QCOMPARE(shop.value(QStringLiteral("SELECT khmc FROM khxx WHERE id = 11")).toString(),
                 QStringLiteral("普通客户"));
    }

    void customerInUseByEveryTable_data()
    {
        QTest::addColumn<QString>("table");
        for (const QString &t : {"lsxsd", "pfxsd", "xsthd", "khfk"})
            QTest::newRow(qPrintable(t)) << t;
    }

    void customerInUseByEveryTable()
    {
        QFETCH(QString, table);
        TestShop shop;
        const qint64 used = customer(shop, QStringLiteral("客户甲"));
        const qint64 free = customer(shop, QStringLiteral("客户乙"));
        // These four tables all take a text id, so one statement serves them and no case split as
        // for suppliers is needed.
        shop.exec(QStringLiteral("INSERT INTO %1 (id, kh, jbr) VALUES ('D1', :k, 1)").arg(table),
                  {{QStringLiteral("k"), used}});
        QCOMPARE(removeCustomer(shop.db(), used), Removal::InUse);
        QCOMPARE(removeCustomer(shop.db(), free), Removal::Deleted);
        QCOMPARE(shop.count(QStringLiteral("khxx"), QStringLiteral("id = :id"), {{QStringLiteral("id"), used}}), 1);
        QCOMPARE(shop.count(QStringLiteral("khxx"), QStringLiteral("id = :id"), {{QStringLiteral("id"), free}}), 0);
    }

    // ---------------------------------------------------------------- names

    // Every master list trims a name before it checks it: a name of blanks is refused with
    // the dialog's own text, blanks around an existing name do not make it new, and a new
    // name is stored without them.
    void namesAreTrimmedBeforeTheyAreChecked_data()
    {
        // This number is the index into the arrays of texts, tables and columns and also selects
        // the save function, so the order has to be the same in all of them.
        QTest::addColumn<int>("kind"); // 0 employee, 1 warehouse, 2 supplier, 3 customer
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("refusal");
        const char *kinds[] = {"employee", "warehouse", "supplier", "customer"};
        const QString empty[] = {QStringLiteral("员工名称不能为空，请重新填写。"),
                                 QStringLiteral("仓库名称不能为空，请重新填写。"), QStringLiteral("请输入供货商名称。"),
                                 QStringLiteral("客户名称不能为空，请重新填写。")};
        const QString taken[] = {
            QStringLiteral("已存在相同的员工名称，请重新填写。"), QStringLiteral("已存在相同的仓库名称，请重新填写。"),
            QStringLiteral("已存在相同的供货商名称，请重新填写。"), QStringLiteral("客户名称已存在，请重新填写。")};
        for (int kind = 0; kind < 4; ++kind) {
            const QByteArray k(kinds[kind]);
            QTest::newRow(k + ": blanks only") << kind << QStringLiteral(" \t ") << empty[kind];
            // U+3000 is the blank that a Chinese input method produces. It has to count as white
            // space, or a name that looks empty could be saved.
            QTest::newRow(k + ": full-width blank") << kind << QStringLiteral("\u3000") << empty[kind];
            // The name 甲方 already exists when the save runs. Comparing before trimming would find
            // no match and store a second row that looks the same.
            QTest::newRow(k + ": existing name with blanks") << kind << QStringLiteral("  甲方 ") << taken[kind];
            QTest::newRow(k + ": new name with blanks") << kind << QStringLiteral(" 乙方  ") << QString();
        }
    }
    void namesAreTrimmedBeforeTheyAreChecked()
    {
        QFETCH(int, kind);
        QFETCH(QString, name);
        QFETCH(QString, refusal);
        TestShop shop;
        const QString tables[] = {QStringLiteral("ygxx"), QStringLiteral("ckxx"), QStringLiteral("ghsxx"),
                                  QStringLiteral("khxx")};
        const QString columns[] = {QStringLiteral("ygmc"), QStringLiteral("ckmc"), QStringLiteral("ghsmc"),
                                   QStringLiteral("khmc")};
        const QString existing = QStringLiteral("甲方");
        // The existing row is created through the helpers and not through the save functions, so
        // the duplicate does not depend on the code under test.
        if (kind == 0)
            employee(shop, existing);
        else if (kind == 1)
            warehouse(shop, existing);
        else if (kind == 2)
            supplier(shop, existing);
        else
            customer(shop, existing);
        const QStringList before = shop.dump(tables[kind]);
        // Filled by whichever case runs. The four lists have separate record types but return the
        // same Saved, so the checks after the switch need no case split.
        Saved s;
        switch (kind) {
        case 0: {
            Employee e;
            e.ygmc = name;
            s = saveEmployee(shop.db(), -1, e);
            break;
        }
        case 1: {
            Warehouse w;
            w.ckmc = name;
            s = saveWarehouse(shop.db(), -1, w);
            break;
        }
        case 2: {
            Supplier p;
            p.ghsmc = name;
            s = saveSupplier(shop.db(), -1, p);
            break;
        }
        default: {
            Customer k;
            k.khmc = name;
            s = saveCustomer(shop.db(), -1, k);
        }
        }
        QCOMPARE(s.result.message, refusal);
        if (!refusal.isEmpty()) {
            QCOMPARE(s.result.fieldAs<Saved::Field>(), Saved::Name);
            QCOMPARE(shop.dump(tables[kind]), before);
        } else {
            // The row is found by the returned id. value(0) gives an empty value when there is no
            // such row, so the test then fails on the comparison instead of reading past the end
            // of the list.
            const auto row =
                shop.rows(QStringLiteral("SELECT %1, jm FROM %2 WHERE id = :id").arg(columns[kind], tables[kind]),
                          {{QStringLiteral("id"), s.id}});
            QCOMPARE(row.value(0).value(0).toString(), QStringLiteral("乙方"));
            // " 乙方  " gives exactly YF, so the blanks leave no trace in the short code either.
            QCOMPARE(row.value(0).value(1).toString(), QStringLiteral("YF"));
        }
    }

    void namesAreStoredTrimmedAndMayRepeat()
    {
        TestShop shop;
        const qint64 a = addUnit(shop.db(), QStringLiteral(" 个 "));
        addUnit(shop.db(), QStringLiteral("个"));
        // Units have no check for duplicates: " 个 " is trimmed to 个 and the second 个 is added
        // beside it, which makes two equal rows.
        QCOMPARE(shop.count(QStringLiteral("dw"), QStringLiteral("dwmc = '个'")), 2);
        // The unit is removed by id, so its twin with the same name stays. The return value 1 is
        // the number of rows removed, not a Removal as for the larger lists.
        QCOMPARE(removeUnit(shop.db(), a), 1);
        // Counting without a condition also shows that a new shop starts with no units of its own.
        QCOMPARE(shop.count(QStringLiteral("dw")), 1);
        addColour(shop.db(), QStringLiteral("红"));
        addPaymentMethod(shop.db(), QStringLiteral("现金"));
        // In this table and in fkfs the name column is called the same as the table, so the first
        // ys is the table and the second the column.
        QCOMPARE(shop.count(QStringLiteral("ys"), QStringLiteral("ys = '红'")), 1);
        QCOMPARE(shop.count(QStringLiteral("fkfs"), QStringLiteral("fkfs = '现金'")), 1);
    }
};

// The guiless variant starts a QCoreApplication, so the tests run without a display. The include
// that follows is needed because the Q_OBJECT class is defined in a source file, and its generated
// code has to be compiled together with it.
QTEST_GUILESS_MAIN(TestMasterdataSave)
#include "tst_partners_save.moc"
