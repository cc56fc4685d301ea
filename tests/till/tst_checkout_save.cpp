// The checkout save, read back from every table it writes: the bill of two lines of the till
// (2 × 10.00 at rate 1, purchase price 6; 1 × 5.00 at rate 0.9, purchase price 3) saved as
// paid, rounded off and for a member; refusals; a failing commit; and the demo shop's till
// bills compared with what the save writes for the same lines.
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "tests/support/testshop.h"
#include "tests/till/till_session.h"
#include "till/logic/bill_save.h"
#include "till/logic/checkout_save.h"
#include "tools/makedb/demo.h"

#include <QtTest>
#include <cmath>

using testing::checkoutTables;
using testing::TestShop;

namespace
{

const QString Bill = QStringLiteral("XS1");
const QString Cashier = QStringLiteral("张三");
const QString Employee = QStringLiteral("小王");
const QString Main = QStringLiteral("主仓库");

// Goods A (10.00, purchase 6) and B (5.00, purchase 3), ten of each in the main warehouse at
// their purchase price and four of A in a branch; 100 in the cash account; the member M001.
struct Shop {
    TestShop shop;
    qint64 main = shop.defaultWarehouse();
    qint64 branch = shop.addWarehouse(QStringLiteral("分店"));
    qint64 employee = shop.addEmployee(Employee);

    Shop()
    {
        shop.addGoods(QStringLiteral("A"), QStringLiteral("可乐"), 10, 6);
        shop.addGoods(QStringLiteral("B"), QStringLiteral("面包"), 5, 3);
        shop.setStock(QStringLiteral("A"), main, 10, 6);
        shop.setStock(QStringLiteral("B"), main, 10, 3);
        shop.setStock(QStringLiteral("A"), branch, 4, 6);
        shop.exec(QStringLiteral("UPDATE yhzh SET zje = 100 WHERE id = 1"));
        shop.exec(QStringLiteral("INSERT INTO hyjbxx (jbid, jbmc, zkl) VALUES ('2', '金卡', 0.9)"));
        shop.exec(
            QStringLiteral("INSERT INTO hyxx (id, mc, jb, zt, jf, mm) VALUES ('M001', '王会员', '2', 1, 50, '')"));
    }

    void line(const QString &bill, const QString &goods, double price, const QString &quantity, double rate)
    {
        QVERIFY(till::writeLine(shop.db(), {bill, goods, price, quantity, rate, Cashier}).ok());
    }
    // The bill of the worked example.
    void writeBill(const QString &bill = Bill)
    {
        line(bill, QStringLiteral("A"), 10, QStringLiteral("2"), 1);
        line(bill, QStringLiteral("B"), 5, QStringLiteral("1"), 0.9);
    }
    till::Checkout checkout(double paid, double change, const QString &member = {}, const QString &note = {})
    {
        return {Bill, Cashier, Employee, Main, member, paid, change, note};
    }
    QVariantList row(const QString &sql) { return shop.rows(sql).value(0); }
};

} // namespace

class tst_CheckoutSave : public QObject
{
    Q_OBJECT
  private slots:
    void theBillInEveryTable_data();
    void theBillInEveryTable();
    void totalsToTheCent();
    void oneGoodsOnTwoLinesAndAnUnknownEmployee();
    void refusedBeforeAnythingIsWritten_data();
    void refusedBeforeAnythingIsWritten();
    void aFailingCommitLeavesNothing();
    void demoTillBillsAreWhatTheSaveWrites();
};

void tst_CheckoutSave::theBillInEveryTable_data()
{
    QTest::addColumn<double>("paid");
    QTest::addColumn<double>("change");
    QTest::addColumn<QString>("member");
    QTest::addColumn<QString>("note");
    QTest::addColumn<double>("kept");     // lsxsd.sfje, cash, hyxsd.je and ew
    QTest::addColumn<double>("discount"); // lsxsd.yhje
    QTest::newRow("paid 30, change 5.5") << 30.0 << 5.5 << QString() << QString() << 24.5 << 0.0;
    // The rounding flag plays no part: a stale flag with this money books the same.
    QTest::newRow("rounded off by 0.5") << 24.0 << 0.0 << QString() << QStringLiteral("抹零金额 0.5 元") << 24.0 << 0.5;
    QTest::newRow("member, paid exactly") << 24.5 << 0.0 << QStringLiteral("M001") << QString() << 24.5 << 0.0;
    QTest::newRow("member, rounded off") << 24.0 << 0.0 << QStringLiteral("M001") << QStringLiteral("抹零金额 0.5 元")
                                         << 24.0 << 0.5;
}

void tst_CheckoutSave::theBillInEveryTable()
{
    QFETCH(double, paid);
    QFETCH(double, change);
    QFETCH(QString, member);
    QFETCH(QString, note);
    QFETCH(double, kept);
    QFETCH(double, discount);
    Shop s;
    s.writeBill();
    const QVariant memberValue = member.isEmpty() ? QVariant() : QVariant(member);
    QCOMPARE(till::saveCheckout(s.shop.db(), s.checkout(paid, change, member, note)).message, QString());

    // Stock: only the sale's warehouse, both figures.
    QCOMPARE(s.shop.rows(QStringLiteral("SELECT spid, ck, sl, xssl FROM kc ORDER BY spid, ck")),
             (QVector<QVariantList>{{"A", s.main, 8.0, 2.0}, {"A", s.branch, 4.0, 0.0}, {"B", s.main, 9.0, 1.0}}));
    QCOMPARE(s.shop.rows(QStringLiteral("SELECT id, kc, xspl FROM spxx ORDER BY id")),
             (QVector<QVariantList>{{"A", 12.0, 1}, {"B", 9.0, 1}}));
    // Money: the cash account and the journal take what was kept.
    QCOMPARE(s.shop.value(QStringLiteral("SELECT zje FROM yhzh WHERE id = 1")).toDouble(), 100 + kept);
    QCOMPARE(s.row(QStringLiteral("SELECT rq, did, dlx, je, jbr, gkmc, ckmc, kmmc, bz FROM xjyh")),
             (QVariantList{"2026-03-15", Bill, "前台销售", kept, Employee, "普通客户", Main, "现金", note}));
    QCOMPARE(s.shop.count("xjyh"), 1);
    // The month ledger: the warehouse's stock now, the takings T = 24.5, cost S = 15, profit T − S.
    QCOMPARE(s.shop.rows(QStringLiteral("SELECT rq, ck, sl, zje, cgsl, cgje, xssl, xsje, xscb, xslr FROM kcjs")),
             (QVector<QVariantList>{{"2026-03", s.main, 17.0, 75.0, 0.0, 0.0, 3.0, 24.5, 15.0, 9.5}}));
    QCOMPARE(s.shop.rows(QStringLiteral("SELECT rq, cgsl, cgje, xssl, xsje, xscb, xslr, czy FROM tempyyfx")),
             (QVector<QVariantList>{{"2026-03-15", 0.0, 0.0, 3.0, 24.5, 15.0, 9.5, QVariant()}}));
    // The retail sale the back office reads, and its lines.
    QCOMPARE(s.row(QStringLiteral("SELECT id, kh, ck, xsrq, yfje, sfje, yhje, jbr, bz, czy, bid, hy, rjid FROM lsxsd")),
             (QVariantList{Bill, 11, s.main, "2026-03-15", 24.5, kept, discount, s.employee, note, Cashier, QVariant(),
                           memberValue, QVariant()}));
    QCOMPARE(s.shop.count("lsxsd"), 1);
    const QString lineColumns = QStringLiteral("xsid, spid, dj, sl, zje, czy, dzl, zhje");
    const QVector<QVariantList> lines{{Bill, "A", 10.0, 2.0, 20.0, Cashier, 1.0, 20.0},
                                      {Bill, "B", 5.0, 1.0, 4.5, Cashier, 0.9, 4.5}};
    QCOMPARE(s.shop.rows(QStringLiteral("SELECT %1 FROM lsxssp ORDER BY rowid").arg(lineColumns)), lines);
    // The till's own header; its lines stay.
    QCOMPARE(s.row(QStringLiteral("SELECT id, hy, xsrq, yfje, sfje, bz, czy, rjid, jbr FROM posxsd")),
             (QVariantList{Bill, memberValue, "2026-03-15 10:20:30", 24.5, paid, note, Cashier, "", Employee}));
    QCOMPARE(s.shop.rows(QStringLiteral("SELECT %1 FROM posxssp ORDER BY id").arg(lineColumns)), lines);
    QCOMPARE(s.shop.rows(QStringLiteral("SELECT sj, czy, nr FROM rz")),
             (QVector<QVariantList>{{"2026-03-15 10:20:30", Cashier, "增加前台销售单 XS1 共2条记录"}}));
    // Statistics: one movement and one line per bill line; the line's price after its rate and
    // profit over the goods' purchase price.
    QCOMPARE(s.shop.rows(QStringLiteral("SELECT rq, spid, spmc, cg, ct, xs, xt, czy FROM tempspbd ORDER BY rowid")),
             (QVector<QVariantList>{{"2026-03-15", "A", "可乐", 0.0, 0.0, 2.0, 0.0, Cashier},
                                    {"2026-03-15", "B", "面包", 0.0, 0.0, 1.0, 0.0, Cashier}}));
    QCOMPARE(
        s.shop.rows(QStringLiteral("SELECT bz, djh, kdrq, spid, spmc, jm, dw, ggxh, ys, dj, sl, zje, lr, jbr, czy, "
                                   "ck, ywf, fdbz FROM tempxsph ORDER BY rowid")),
        (QVector<QVariantList>{{"xs", Bill, "2026-03-15", "A", "可乐", "KL", "个", "", "", 10.0, 2.0, 20.0, 8.0,
                                Employee, Cashier, Main, "普通客户", QVariant()},
                               {"xs", Bill, "2026-03-15", "B", "面包", "MB", "个", "", "", 4.5, 1.0, 4.5, 1.5, Employee,
                                Cashier, Main, "普通客户", QVariant()}}));
    // The member's sale, for a member only; the member's points stay.
    if (member.isEmpty()) {
        QCOMPARE(s.shop.count("hyxsd") + s.shop.count("hyxssp"), 0);
    } else {
        QCOMPARE(s.row(QStringLiteral("SELECT id, hy, xsrq, je, jf, ye, bz, czy, zh, ew FROM hyxsd")),
                 (QVariantList{Bill, member, "2026-03-15 10:20:30", kept, QVariant(), QVariant(), note, Cashier,
                               QVariant(), kept}));
        QCOMPARE(s.shop.rows(QStringLiteral("SELECT id, %1 FROM hyxssp ORDER BY id").arg(lineColumns)),
                 s.shop.rows(QStringLiteral("SELECT id, %1 FROM posxssp ORDER BY id").arg(lineColumns)));
        QCOMPARE(s.shop.count("hyxssp"), 2);
    }
    QCOMPARE(s.shop.value(QStringLiteral("SELECT jf FROM hyxx WHERE id = 'M001'")).toDouble(), 50.0);
}

// T is the sum of the lines' amounts as the footer shows it: each line to the cent when it is
// written (12.5 × 0.85 = 10.625 gives 10.63), the sum to the cent.
void tst_CheckoutSave::totalsToTheCent()
{
    Shop s;
    s.line(Bill, QStringLiteral("A"), 12.5, QStringLiteral("1"), 0.85);
    s.line(Bill, QStringLiteral("B"), 0.1, QStringLiteral("3"), 1);
    s.line(QStringLiteral("XS2"), QStringLiteral("B"), 5, QStringLiteral("7"), 1);
    const till::BillTotals totals = till::billTotals(s.shop.db(), Bill);
    QCOMPARE(totals.amount, 10.93);
    QCOMPARE(totals.quantity, 4.0);
    QCOMPARE(totals.cost, 6.0 + 3 * 3.0);
    QCOMPARE(totals.lines, 2);
    QCOMPARE(till::saveCheckout(s.shop.db(), s.checkout(20, 9.07)).message, QString());
    QCOMPARE(s.row(QStringLiteral("SELECT yfje, sfje, yhje FROM lsxsd")), (QVariantList{10.93, 10.93, 0.0}));
    QCOMPARE(s.row(QStringLiteral("SELECT dj, zje, lr FROM tempxsph WHERE spid = 'A'")),
             (QVariantList{10.63, 10.63, 4.63}));
    QCOMPARE(s.row(QStringLiteral("SELECT xsje, xscb, xslr FROM tempyyfx")), (QVariantList{10.93, 15.0, -4.07}));
    // The other bill's line is not part of this sale.
    QCOMPARE(s.shop.count("lsxssp"), 2);
}

// Two lines of one goods item both count; a sale whose employee is not found has none (0)
// while the other rows carry the name.
void tst_CheckoutSave::oneGoodsOnTwoLinesAndAnUnknownEmployee()
{
    Shop s;
    s.line(Bill, QStringLiteral("A"), 10, QStringLiteral("1"), 1);
    s.line(Bill, QStringLiteral("A"), 10, QStringLiteral("2"), 1);
    till::Checkout checkout = s.checkout(30, 0);
    checkout.employee = QStringLiteral("离职员工");
    QCOMPARE(till::saveCheckout(s.shop.db(), checkout).message, QString());
    QCOMPARE(s.row(QStringLiteral("SELECT sl, xssl FROM kc WHERE spid = 'A' AND ck = %1").arg(s.main)),
             (QVariantList{7.0, 3.0}));
    QCOMPARE(s.row(QStringLiteral("SELECT kc, xspl FROM spxx WHERE id = 'A'")), (QVariantList{11.0, 2}));
    QCOMPARE(s.shop.value(QStringLiteral("SELECT jbr FROM lsxsd")).toLongLong(), 0LL);
    QCOMPARE(s.shop.value(QStringLiteral("SELECT jbr FROM posxsd")).toString(), checkout.employee);
    QCOMPARE(s.shop.value(QStringLiteral("SELECT jbr FROM xjyh")).toString(), checkout.employee);
    QCOMPARE(s.shop.value(QStringLiteral("SELECT nr FROM rz")).toString(),
             QStringLiteral("增加前台销售单 XS1 共2条记录"));
}

void tst_CheckoutSave::refusedBeforeAnythingIsWritten_data()
{
    QTest::addColumn<QString>("bill");
    QTest::addColumn<QString>("warehouse");
    QTest::addColumn<double>("paid");
    QTest::addColumn<double>("change");
    QTest::addColumn<QString>("text");
    QTest::newRow("no lines") << QStringLiteral("XS9") << Main << 0.0 << 0.0 << QStringLiteral("当前销售单没有商品。");
    QTest::newRow("unknown warehouse") << Bill << QStringLiteral("旧仓库") << 24.5 << 0.0
                                       << QStringLiteral("仓库“旧仓库”不存在，请重新选择。");
    QTest::newRow("change below zero") << Bill << Main << 20.0 << -4.5 << QStringLiteral("实付金额不能小于应付金额。");
    QTest::newRow("more kept than due") << Bill << Main << 30.0 << 0.0 << QStringLiteral("实收金额不能大于应付金额。");
    QTest::newRow("rounded below nothing")
        << Bill << Main << -1.0 << 0.0 << QStringLiteral("抹零金额不能大于应付金额。");
    // Twenty nines paid: its change differs from it by less than a double can tell there, so
    // what it keeps would be 0 and the whole bill a discount.
    QTest::newRow("paid beyond what a money column holds")
        << Bill << Main << 99999999999999999999.0 << 99999999999999999999.0 - 24.5
        << QStringLiteral("“付款金额”必须是数字，请重新输入。");
    QTest::newRow("paid at the money bound")
        << Bill << Main << 1e11 << 1e11 - 24.5 << QStringLiteral("“付款金额”必须是数字，请重新输入。");
    QTest::newRow("change not a number") << Bill << Main << 24.5 << std::nan("")
                                         << QStringLiteral("“付款金额”必须是数字，请重新输入。");
}

void tst_CheckoutSave::refusedBeforeAnythingIsWritten()
{
    QFETCH(QString, bill);
    QFETCH(QString, warehouse);
    QFETCH(double, paid);
    QFETCH(double, change);
    QFETCH(QString, text);
    Shop s;
    s.writeBill();
    const QStringList before = checkoutTables(s.shop);
    till::Checkout checkout = s.checkout(paid, change, QStringLiteral("M001"));
    checkout.billNumber = bill;
    checkout.warehouse = warehouse;
    QCOMPARE(till::saveCheckout(s.shop.db(), checkout).message, text);
    QCOMPARE(checkoutTables(s.shop), before);
    QVERIFY(!s.shop.db().inTransaction());
}

// A commit that the engine refuses (here a deferred constraint that a row of the save breaks)
// reports the engine's message, not a step's text, and leaves nothing behind.
void tst_CheckoutSave::aFailingCommitLeavesNothing()
{
    Shop s;
    s.writeBill();
    s.shop.db().execScript(QStringLiteral(
        "PRAGMA foreign_keys = ON;"
        "CREATE TEMP TABLE owner (id TEXT PRIMARY KEY);"
        "CREATE TEMP TABLE owned (ref TEXT REFERENCES owner (id) DEFERRABLE INITIALLY DEFERRED);"
        "CREATE TEMP TRIGGER orphan AFTER INSERT ON main.posxsd BEGIN INSERT INTO owned VALUES (new.id); END;"));
    const QStringList before = checkoutTables(s.shop);
    const shop::SaveResult result = till::saveCheckout(s.shop.db(), s.checkout(24.5, 0));
    // Not a step's failure: the engine's own message.
    QCOMPARE(result.status, shop::SaveResult::Status::Error);
    QVERIFY2(result.message.contains(QStringLiteral("FOREIGN KEY")), qPrintable(result.message));
    QVERIFY(!s.shop.db().inTransaction());
    s.shop.db().execScript(QStringLiteral("DROP TRIGGER temp.orphan; PRAGMA foreign_keys = OFF;"));
    QCOMPARE(checkoutTables(s.shop), before);
    // The same bill saves once the obstacle is gone.
    QCOMPARE(till::saveCheckout(s.shop.db(), s.checkout(24.5, 0)).message, QString());
    QCOMPARE(s.shop.count("lsxsd"), 1);
}

// The demo shop writes till bills as this save does: a demo bill's lines, saved again under a
// new number with the same employee, warehouse, member and money, give the same rows.
void tst_CheckoutSave::demoTillBillsAreWhatTheSaveWrites()
{
    TestShop shop;
    shop::fillDemo(shop.db(), 60, 1);
    db::Connection &c = shop.db();
    const QString member =
        QStringLiteral("SELECT id FROM posxsd WHERE hy IS NOT NULL AND id IN (SELECT xsid FROM posxssp WHERE dzl <> 1) "
                       "ORDER BY id LIMIT 1");
    const QString ordinary =
        QStringLiteral("SELECT id FROM posxsd WHERE hy IS NULL AND sfje > yfje AND "
                       "(SELECT count(*) FROM posxssp WHERE xsid = posxsd.id) > 1 ORDER BY id LIMIT 1");
    for (const QString &pick : {member, ordinary}) {
        const QString demo = shop.value(pick).toString();
        QVERIFY2(!demo.isEmpty(), qPrintable(pick));
        const QString again = QStringLiteral("XS-AGAIN-") + demo;
        shop.exec(QStringLiteral("INSERT INTO posxssp (xsid, spid, dj, sl, dzl, zhje, zje, czy) SELECT :again, spid, "
                                 "dj, sl, dzl, zhje, zje, czy FROM posxssp WHERE xsid = :demo ORDER BY id"),
                  {{"again", again}, {"demo", demo}});
        const QVariantList header =
            shop.rows(QStringLiteral("SELECT p.czy, p.jbr, c.ckmc, ifnull(p.hy, ''), p.sfje, p.sfje - p.yfje, p.bz "
                                     "FROM posxsd p JOIN lsxsd l ON l.id = p.id JOIN ckxx c ON c.id = l.ck "
                                     "WHERE p.id = :id"),
                      {{"id", demo}})
                .value(0);
        QVERIFY(!header.isEmpty());
        const till::Checkout checkout{again,
                                      header[0].toString(),
                                      header[1].toString(),
                                      header[2].toString(),
                                      header[3].toString(),
                                      header[4].toDouble(),
                                      header[5].toDouble(),
                                      header[6].toString()};
        QCOMPARE(till::saveCheckout(c, checkout).message, QString());
        // Each table's rows of the two bills, keys, times and line ids left out.
        const std::pair<const char *, const char *> tables[] = {
            {"lsxsd", "SELECT kh, ck, yfje, sfje, yhje, jbr, bz, czy, bid, hy, rjid FROM lsxsd WHERE id = :id"},
            {"lsxssp", "SELECT spid, dj, sl, zje, czy, dzl, zhje FROM lsxssp WHERE xsid = :id ORDER BY rowid"},
            {"posxsd", "SELECT hy, yfje, sfje, bz, czy, rjid, jbr FROM posxsd WHERE id = :id"},
            {"hyxsd", "SELECT hy, je, jf, ye, bz, czy, zh, ew FROM hyxsd WHERE id = :id"},
            {"hyxssp", "SELECT spid, dj, sl, zje, czy, dzl, zhje FROM hyxssp WHERE xsid = :id ORDER BY rowid"},
            {"tempxsph", "SELECT bz, spid, spmc, jm, dw, ggxh, ys, dj, sl, zje, lr, jbr, czy, ck, ywf, fdbz "
                         "FROM tempxsph WHERE djh = :id ORDER BY rowid"},
            {"xjyh", "SELECT dlx, je, jbr, gkmc, ckmc, kmmc, bz FROM xjyh WHERE did = :id"},
            {"rz", "SELECT czy, replace(nr, :id, 'B') FROM rz WHERE nr LIKE '% ' || :id || ' %'"},
        };
        for (const auto &[table, sql] : tables) {
            const auto of = [&](const QString &id) { return shop.rows(QString::fromUtf8(sql), {{"id", id}}); };
            QVERIFY2(of(demo) == of(again), table);
        }
        QVERIFY(shop.count("hyxsd", "id = :id", {{"id", again}}) == (header[3].toString().isEmpty() ? 0 : 1));
        QVERIFY(shop.count("tempxsph", "djh = :id", {{"id", again}}) > 0);
    }
}

QTEST_MAIN(tst_CheckoutSave)
#include "tst_checkout_save.moc"
