/*
 * Exercises saving a warehouse transfer: the stock it moves, what it refuses, what a failure
 * leaves behind and which number it ends up with. Goods lines are stored first, under the
 * transfer's number, by addTransferLine; saveTransfer then gets just the header data and finds the
 * lines through that number. Tests that need data build a TransferShop of their own, and the
 * refusal and failure tests compare table dumps taken before and after the save. The line
 * functions, the quantity parser and the number preview are checked separately at the end.
 */
#include <QtTest>

#include "backoffice/inventory/logic/quantity.h"
#include "backoffice/inventory/logic/transfer_save.h"
#include "common/docno.h"
#include "tests/support/testshop.h"

using inventory::Choice;
using inventory::TransferEntry;

namespace
{

// The link between the lines added by line() and the header built by entry(): both must use the
// same number, or the save finds no lines.
const QString Number = QStringLiteral("DB2603151020");

// Two warehouses, an employee and three goods: A stocked in both, B only in the out-warehouse,
// C in neither.
struct TransferShop {
    testing::TestShop shop;
    qint64 out = 0, in = 0, handler = 0;

    TransferShop()
    {
        // The order fixes the ids: 东仓 becomes 2 and 西仓 3. failedStepChangesNothing checks both and
        // has them written into its trigger conditions, so another warehouse added ahead of these
        // would break it.
        out = shop.addWarehouse(QStringLiteral("东仓"));
        in = shop.addWarehouse(QStringLiteral("西仓"));
        handler = shop.addEmployee(QStringLiteral("张三"));
        shop.addGoods(QStringLiteral("A"), QStringLiteral("甲"));
        shop.addGoods(QStringLiteral("B"), QStringLiteral("乙"));
        shop.addGoods(QStringLiteral("C"), QStringLiteral("丙"));
        // Quantity, then cost price. The warehouses hold A at different costs, 3 and 5, so a test
        // can see which one a row keeps.
        shop.setStock(QStringLiteral("A"), out, 10, 3);
        shop.setStock(QStringLiteral("A"), in, 2, 5);
        shop.setStock(QStringLiteral("B"), out, 7, 4);
    }

    // A complete entry that saves as it stands. Each choice carries an id and a name; refuses()
    // overwrites just the name, so there the two disagree.
    TransferEntry entry() const
    {
        TransferEntry e;
        e.number = Number;
        e.out = {out, QStringLiteral("东仓")};
        e.in = {in, QStringLiteral("西仓")};
        e.handler = {handler, QStringLiteral("张三")};
        e.remark = QStringLiteral("补货");
        e.operatorName = QStringLiteral("管理员");
        return e;
    }

    void line(const QString &spid, double sl)
    {
        inventory::addTransferLine(shop.db(), Number, spid, sl, QStringLiteral("管理员"));
    }

    // Stock of a goods item in a warehouse as "sl@cbj", "-" without a row.
    QString stockOf(const QString &spid, qint64 ck)
    {
        QString row = shop.joinedRows(QStringLiteral("SELECT sl, cbj FROM kc WHERE spid = :spid AND ck = :ck"),
                                      {{"spid", spid}, {"ck", ck}});
        return row.isEmpty() ? QStringLiteral("-") : row.replace(QLatin1Char('|'), QLatin1Char('@'));
    }
    double total(const QString &spid)
    {
        // kc is here a column of spxx, the total per goods item, stored apart from the table kc
        // with its rows per warehouse; a save has to keep both right.
        return shop.value("SELECT kc FROM spxx WHERE id = :id", {{"id", spid}}).toDouble();
    }

    // A snapshot for the "nothing changed" checks, compared as a whole, so the tables must come in
    // the same order each time. A change to any other table goes unnoticed: if a save starts
    // writing to a further one, add it here.
    QStringList everything()
    {
        QStringList all;
        for (const char *table : {"kcdbd", "dbsp", "kc", "spxx", "kcjs", "rz", "dhyl"})
            all << shop.dump(QLatin1String(table));
        return all;
    }
};

} // namespace

class TransferSaveTest : public QObject
{
    Q_OBJECT

  private slots:
    // Two warehouses: A moves between existing rows, B is new to the in-warehouse (its new row
    // takes the out row's cost price), C has no row in the out-warehouse (it goes negative there).
    void savesBetweenTwoWarehouses()
    {
        TransferShop t;
        t.line(QStringLiteral("A"), 4);
        t.line(QStringLiteral("B"), 5);
        t.line(QStringLiteral("C"), 1.5);
        const int logBefore = t.shop.count(QStringLiteral("rz"));

        const inventory::SaveResult result = inventory::saveTransfer(t.shop.db(), t.entry());
        QVERIFY2(result.ok(), qPrintable(result.message));
        QCOMPARE(result.number, Number);

        // A: 10 − 4 = 6 and 2 + 4 = 6. Each row keeps its own cost price; the in-warehouse stays
        // at 5 and is not averaged with the incoming 3.
        QCOMPARE(t.stockOf(QStringLiteral("A"), t.out), QStringLiteral("6@3"));
        QCOMPARE(t.stockOf(QStringLiteral("A"), t.in), QStringLiteral("6@5"));
        QCOMPARE(t.stockOf(QStringLiteral("B"), t.out), QStringLiteral("2@4"));
        QCOMPARE(t.stockOf(QStringLiteral("B"), t.in), QStringLiteral("5@4"));
        // C has no cost price to take over, so both new rows carry 0. Its −1.5 and 1.5 cancel out,
        // which keeps the total at 0.
        QCOMPARE(t.stockOf(QStringLiteral("C"), t.out), QStringLiteral("-1.5@0"));
        QCOMPARE(t.stockOf(QStringLiteral("C"), t.in), QStringLiteral("1.5@0"));
        // The goods' total stock stays.
        QCOMPARE(t.total(QStringLiteral("A")), 12.0);
        QCOMPARE(t.total(QStringLiteral("B")), 7.0);
        QCOMPARE(t.total(QStringLiteral("C")), 0.0);

        // entry() sets no date, yet the saved header must carry 2026-03-15.
        QCOMPARE(t.shop.joinedRows(QStringLiteral("SELECT id, dcck, drck, dbrq, jbr, bz, czy FROM kcdbd")),
                 QStringLiteral("%1|%2|%3|2026-03-15|%4|补货|管理员").arg(Number).arg(t.out).arg(t.in).arg(t.handler));
        // The month figures checked next follow from the stock above. 东仓: 6 + 2 − 1.5 = 6.5
        // pieces, worth 6 × 3 + 2 × 4 = 26. 西仓: 6 + 5 + 1.5 = 12.5 pieces, worth 6 × 5 + 5 × 4 =
        // 50. C counts in the quantity but adds no value, as its cost is 0.
        QCOMPARE(t.shop.count(QStringLiteral("dbsp"), QStringLiteral("dbid = :n"), {{"n", Number}}), 3);
        // The month rows of both warehouses: quantity and value of their stock now.
        QCOMPARE(t.shop.joinedRows(QStringLiteral("SELECT rq, ck, sl, zje FROM kcjs ORDER BY ck")),
                 QStringLiteral("2026-03|%1|6.5|26 / 2026-03|%2|12.5|50").arg(t.out).arg(t.in));
        QCOMPARE(t.shop.value(QStringLiteral("SELECT nr FROM rz ORDER BY rowid DESC LIMIT 1")).toString(),
                 QStringLiteral("增加调拨单%1,共3种商品").arg(Number));
        QCOMPARE(t.shop.count(QStringLiteral("rz")), logBefore + 1);
    }

    // A number a saved transfer already holds: the save draws another and takes its lines along.
    void movesItsLinesToANewNumberWhenTheShownOneIsTaken()
    {
        TransferShop t;
        t.shop.exec(QStringLiteral("INSERT INTO kcdbd (id, dcck, drck, dbrq) VALUES (:id, 1, 2, '2026-03-01')"),
                    {{"id", Number}});
        t.line(QStringLiteral("A"), 4);
        const TransferEntry e = t.entry();

        const inventory::SaveResult result = inventory::saveTransfer(t.shop.db(), e);
        QVERIFY2(result.ok(), qPrintable(result.message));
        QVERIFY(result.number != Number);
        QVERIFY(result.number.startsWith(QStringLiteral("DB")));
        QCOMPARE(t.shop.joinedRows(QStringLiteral("SELECT spid, sl FROM dbsp WHERE dbid = :n"), {{"n", result.number}}),
                 QStringLiteral("A|4"));
        // A line left behind would count as part of the transfer that already holds the old
        // number.
        QCOMPARE(t.shop.count(QStringLiteral("dbsp"), QStringLiteral("dbid = :n"), {{"n", Number}}), 0);
    }

    void refuses_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("withLines");
        QTest::addColumn<QString>("message");
        // The in-warehouse keeps the id of 西仓 and gets only the name 东仓, so the refusal depends on
        // the names being equal.
        QTest::newRow("same warehouses") << "in"
                                         << "东仓" << true << "调出和调入仓库不能相同。";
        // Two empty names are equal as well, but the missing out-warehouse must be reported first.
        // This row pins down the order of the checks.
        QTest::newRow("both empty") << "both"
                                    << "" << true << "请选择调出仓库。";
        QTest::newRow("no out-warehouse") << "out"
                                          << "" << true << "请选择调出仓库。";
        // 南仓 is not in the shop, so a name without a warehouse behind it is treated like no
        // choice, even though the entry still holds a valid id. The stale handler below works the
        // same way.
        QTest::newRow("stale out-warehouse") << "out"
                                             << "南仓" << true << "请选择调出仓库。";
        QTest::newRow("no in-warehouse") << "in"
                                         << "" << true << "请选择调入仓库。";
        QTest::newRow("no handler") << "handler"
                                    << "" << true << "请选择经办人。";
        QTest::newRow("stale handler") << "handler"
                                       << "李四" << true << "请选择经办人。";
        QTest::newRow("no lines") << ""
                                  << "" << false << "没有选择调拨商品。";
    }
    void refuses()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(bool, withLines);
        QFETCH(QString, message);
        TransferShop t;
        if (withLines)
            t.line(QStringLiteral("A"), 4);
        TransferEntry e = t.entry();
        if (field == QLatin1String("out") || field == QLatin1String("both"))
            e.out.name = value;
        if (field == QLatin1String("in") || field == QLatin1String("both"))
            e.in.name = value;
        if (field == QLatin1String("handler"))
            e.handler.name = value;
        // Taken after the line is added, so the comparison also shows that a refusal keeps the
        // lines already entered.
        const QStringList before = t.everything();
        const inventory::SaveResult result = inventory::saveTransfer(t.shop.db(), e);
        QCOMPARE(result.status, inventory::SaveResult::Status::Refused);
        QCOMPARE(result.message, message);
        QCOMPARE(t.everything(), before);
    }

    // A failure forced at each step leaves every table, the lines and the number as they were.
    void failedStepChangesNothing_data()
    {
        QTest::addColumn<QString>("event");
        QTest::addColumn<QString>("message");
        QTest::newRow("header") << "INSERT ON kcdbd"
                                << "错误号：0x140001";
        // A and B together reach all three kc triggers: both update their rows in 东仓 (2), while in
        // 西仓 (3) B inserts a row and A updates one.
        QTest::newRow("out-warehouse") << "UPDATE ON kc WHEN NEW.ck = 2"
                                       << "错误号：0x140002";
        QTest::newRow("in-warehouse, new row") << "INSERT ON kc WHEN NEW.ck = 3"
                                               << "错误号：0x140003";
        QTest::newRow("in-warehouse, existing row") << "UPDATE ON kc WHEN NEW.ck = 3"
                                                    << "错误号：0x140003";
        QTest::newRow("month row") << "INSERT ON kcjs"
                                   << "错误号：0x140004";
        QTest::newRow("log") << "INSERT ON rz"
                             << "错误号：0x140004";
    }
    void failedStepChangesNothing()
    {
        QFETCH(QString, event);
        QFETCH(QString, message);
        TransferShop t;
        // The data rows name the warehouse ids as literals. With other ids the kc triggers would
        // not fire, and the save would succeed where a failure is expected.
        QCOMPARE(t.out, qint64(2));
        QCOMPARE(t.in, qint64(3));
        t.line(QStringLiteral("A"), 4);
        t.line(QStringLiteral("B"), 5);
        const QStringList before = t.everything();
        t.shop.failOn(event);
        const inventory::SaveResult result = inventory::saveTransfer(t.shop.db(), t.entry());
        // Lifted before the retry below, which must succeed with the lines still in place, without
        // entering them again.
        t.shop.stopFailing();
        QCOMPARE(result.status, inventory::SaveResult::Status::Failed);
        QCOMPARE(result.message, message);
        QCOMPARE(t.everything(), before);
        // Saved again once the cause is gone, under the same number.
        const inventory::SaveResult again = inventory::saveTransfer(t.shop.db(), t.entry());
        QVERIFY2(again.ok(), qPrintable(again.message));
        QCOMPARE(again.number, Number);
    }

    // One line per goods item: a second entry adds to it and keeps the first operator.
    void linesAddChangeAndDelete()
    {
        TransferShop t;
        inventory::addTransferLine(t.shop.db(), Number, QStringLiteral("A"), 5, QStringLiteral("甲员"));
        inventory::addTransferLine(t.shop.db(), Number, QStringLiteral("A"), 3, QStringLiteral("乙员"));
        inventory::addTransferLine(t.shop.db(), Number, QStringLiteral("B"), 1, QStringLiteral("乙员"));
        QCOMPARE(t.shop.joinedRows(QStringLiteral("SELECT spid, sl, czy FROM dbsp ORDER BY rowid")),
                 QStringLiteral("A|8|甲员 / B|1|乙员"));
        // Adding sums up, 5 + 3 = 8, whereas changing replaces: 8 becomes 2.5, not 10.5.
        inventory::changeTransferLine(t.shop.db(), Number, QStringLiteral("A"), 2.5);
        inventory::deleteTransferLine(t.shop.db(), Number, QStringLiteral("B"));
        QCOMPARE(t.shop.joinedRows(QStringLiteral("SELECT spid, sl FROM dbsp")), QStringLiteral("A|2.5"));
        inventory::discardTransferLines(t.shop.db(), Number);
        QCOMPARE(t.shop.count(QStringLiteral("dbsp")), 0);
    }

    void quantities_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("number") << "1.5"
                                << "";
        QTest::newRow("empty") << ""
                               << "“调拨数量”必须是数字，请重新输入。";
        QTest::newRow("a point") << "."
                                 << "“调拨数量”必须是数字，请重新输入。";
        QTest::newRow("letters") << "abc"
                                 << "“调拨数量”必须是数字，请重新输入。";
        // Zero and negative input does parse as a number, so it gets the second message instead of
        // the first.
        QTest::newRow("zero") << "0"
                              << "调拨数量必须大于0，请重新输入。";
        QTest::newRow("negative") << "-2"
                                  << "调拨数量必须大于0，请重新输入。";
    }
    void quantities()
    {
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        const inventory::Quantity q = inventory::parseQuantity(typed, QStringLiteral("调拨数量"));
        QCOMPARE(q.refusal, refusal);
        // The result holds either a value or a refusal, never both and never neither.
        QCOMPARE(q.value.has_value(), refusal.isEmpty());
    }

    // A transfer number is never drawn while another window's lines stand under it.
    void numbersAvoidOpenLines()
    {
        TransferShop t;
        const QString shown = shop::previewDocumentNumber(t.shop.db(), shop::documents::TransferOnOpen);
        // Clearing dhyl leaves the line inserted next as the reason for a different number;
        // otherwise the rows in dhyl could account for it. That line has no header in kcdbd, as
        // with a transfer still being entered, and must block the number by itself.
        t.shop.exec(QStringLiteral("DELETE FROM dhyl"));
        t.shop.exec(QStringLiteral("INSERT INTO dbsp (dbid, spid, sl) VALUES (:n, 'A', 1)"), {{"n", shown}});
        QVERIFY(shop::previewDocumentNumber(t.shop.db(), shop::documents::TransferOnOpen) != shown);
    }
};

QTEST_GUILESS_MAIN(TransferSaveTest)
#include "tst_transfer_save.moc"
