// Stocktaking: counts as they are entered, changed and cleared, the lists of a warehouse's
// counts and of its stock rows without one, and the correction of the stock to the counts, read
// back from every table it writes; a failure at each step leaves nothing behind.
#include "backoffice/inventory/logic/stocktaking.h"
#include "tests/backoffice/inventory/logic/inventory_fixture.h"

#include <QMap>
#include <QtTest>

using testing::InventoryFixture;

namespace
{

// Enters a first count through the code under test, so a refusal shows up with its message.
// QVERIFY2 returns from this helper alone: the calling test is marked failed but runs on, and
// later mismatches may only follow from the missing count.
void count(InventoryFixture &f, const QString &spid, qint64 ck, const QString &quantity,
           const QString &who = QStringLiteral("点货员"))
{
    const shop::SaveResult entered = inventory::enterCount(f.shop.db(), spid, ck, quantity, who);
    QVERIFY2(entered.ok(), qPrintable(entered.message));
}

// Builds the entry that correctStock takes for one warehouse. Any warehouse other than f.a is
// given the name B仓, so it suits only the fixture's two. The operator named here differs from
// those who counted, which lets the tests tell whose name lands in headers and whose in lines.
inventory::CorrectionEntry correctionOf(const InventoryFixture &f, qint64 ck)
{
    return {ck, ck == f.a ? QStringLiteral("A仓") : QStringLiteral("B仓"), f.handler, QStringLiteral("系统管理员"),
            f.today};
}

// Runs a list statement as a subquery, so a test picks the columns it compares by name. Both texts
// go into one arg call: with chained calls, a percent sign and digit inside the first text could
// be taken for a placeholder by the second.
QString listed(InventoryFixture &f, const lists::Statement &s, const QString &columns)
{
    return f.shop.joinedRows(QStringLiteral("SELECT %1 FROM (%2)").arg(columns, s.sql), s.params);
}

} // namespace

// Each test function builds its own InventoryFixture, and a data-driven one runs once per row, so
// no row sees another's data. Qt Test pairs a function with its _data slot by name, so the two
// must be renamed together.
class tst_Stocktaking : public QObject
{
    Q_OBJECT
  private slots:
    void countsAreEnteredAddedAndChanged();
    void changeTakesNumbersOfAtLeastZero_data();
    void changeTakesNumbersOfAtLeastZero();
    void progressAndClearingOfOneWarehouse();
    void gainsAndLossesOfOneWarehouse();
    void goodsHeldInTwoWarehousesCountedInOne();
    void countsEqualToTheBooks();
    void aLargeCorrectionMovesEveryCount();
    void failureAtEveryStep_data();
    void failureAtEveryStep();
    void notCountedList_data();
    void notCountedList();
};

void tst_Stocktaking::countsAreEnteredAddedAndChanged()
{
    InventoryFixture f;
    count(f, QStringLiteral("G1"), f.a, QString()); // empty is 0
    count(f, QStringLiteral("G1"), f.b, QStringLiteral("5"));
    QVERIFY(inventory::hasCount(f.shop.db(), QStringLiteral("G1"), f.a));
    QVERIFY(!inventory::hasCount(f.shop.db(), QStringLiteral("G2"), f.a));
    // 5 + 3 gives the 8 expected below. No operator is passed here, and the row keeps the name
    // from its first entry.
    QVERIFY(inventory::addToCount(f.shop.db(), QStringLiteral("G1"), f.b, QStringLiteral("3")).ok());
    QCOMPARE(f.shop.joinedRows(QStringLiteral("SELECT spid, ck, pdsl, czy FROM kcpd ORDER BY ck")),
             QStringLiteral("G1|%1|0|点货员 / G1|%2|8|点货员").arg(f.a).arg(f.b));
    // Text that is not a number is Refused, as distinct from the Failed of a database error, and
    // adds no row.
    const shop::SaveResult refused =
        inventory::enterCount(f.shop.db(), QStringLiteral("G2"), f.a, QStringLiteral("1a"), {});
    QCOMPARE(refused.status, shop::SaveResult::Status::Refused);
    QCOMPARE(f.shop.count(QStringLiteral("kcpd")), 2);
    // A second first count of the same goods and warehouse fails under its own text.
    QCOMPARE(inventory::enterCount(f.shop.db(), QStringLiteral("G1"), f.a, QStringLiteral("1"), {}).message,
             QStringLiteral("错误号：0x170003"));
    // Goods and warehouse together name the count, so G1's count in B survives.
    QVERIFY(inventory::deleteCount(f.shop.db(), QStringLiteral("G1"), f.a).ok());
    QCOMPARE(f.shop.count(QStringLiteral("kcpd")), 1);
}

// An empty "stored" marks input that must be refused. Empty input is among it, although enterCount
// takes the same input as 0.
void tst_Stocktaking::changeTakesNumbersOfAtLeastZero_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("number") << QStringLiteral("7.5") << QStringLiteral("7.5");
    QTest::newRow("zero") << QStringLiteral("0") << QStringLiteral("0");
    QTest::newRow("negative") << QStringLiteral("-1") << QString();
    QTest::newRow("text") << QStringLiteral("abc") << QString();
    QTest::newRow("empty") << QString() << QString();
}

void tst_Stocktaking::changeTakesNumbersOfAtLeastZero()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    InventoryFixture f;
    count(f, QStringLiteral("G1"), f.a, QStringLiteral("3"));
    const shop::SaveResult changed = inventory::changeCount(f.shop.db(), QStringLiteral("G1"), f.a, typed);
    // "stored" doubles as the expected outcome: filled means accepted, empty means refused with
    // the earlier 3 left in place.
    QCOMPARE(changed.ok(), !stored.isEmpty());
    if (!changed.ok())
        QCOMPARE(changed.message, QStringLiteral("错误号:0x00090"));
    QCOMPARE(f.shop.value(QStringLiteral("SELECT pdsl FROM kcpd")).toString(),
             stored.isEmpty() ? QStringLiteral("3") : stored);
}

void tst_Stocktaking::progressAndClearingOfOneWarehouse()
{
    // G1 lies in both warehouses and is counted in both, so a query that forgot the warehouse
    // would give other figures: for A there are two goods, one of them counted and one open.
    InventoryFixture f;
    f.shop.setStock(QStringLiteral("G1"), f.a, 10);
    f.shop.setStock(QStringLiteral("G2"), f.a, 3);
    f.shop.setStock(QStringLiteral("G1"), f.b, 4);
    count(f, QStringLiteral("G1"), f.a, QStringLiteral("9"));
    count(f, QStringLiteral("G1"), f.b, QStringLiteral("4"));
    inventory::Progress p = inventory::progressOf(f.shop.db(), f.a);
    QCOMPARE(p.goods, 2);
    QCOMPARE(p.counted, 1);
    QCOMPARE(p.open(), 1);
    // The counts list shows the warehouse's own stock as the book quantity.
    QCOMPARE(listed(f, inventory::countList(f.a), QStringLiteral("spid, kc, pdsl, ckmc")),
             QStringLiteral("G1|10|9|A仓"));
    // Clearing goes by warehouse: A's progress falls back to 0 counted, while the other
    // stocktaking goes on undisturbed.
    QVERIFY(inventory::clearCounts(f.shop.db(), f.a).ok());
    QCOMPARE(inventory::progressOf(f.shop.db(), f.a).counted, 0);
    QCOMPARE(f.shop.count(QStringLiteral("kcpd")), 1); // B's count stays
}

// Follows one gain and one loss from the list through the correction into slips, stock, totals,
// log and month row, then corrects again to show that nothing is booked twice.
void tst_Stocktaking::gainsAndLossesOfOneWarehouse()
{
    InventoryFixture f;
    f.shop.exec(QStringLiteral("UPDATE spxx SET jj = 3 WHERE id = 'G1'"));
    f.shop.setStock(QStringLiteral("G1"), f.a, 10, 3);
    f.shop.setStock(QStringLiteral("G2"), f.a, 9, 4);
    count(f, QStringLiteral("G1"), f.a, QStringLiteral("12"), QStringLiteral("甲"));
    count(f, QStringLiteral("G2"), f.a, QStringLiteral("7"), QStringLiteral("乙"));
    // The difference is count − book and keeps its sign: G1 has 12 − 10 = 2, worth 2 × 3 = 6; G2
    // has 7 − 9 = −2, worth −2 × 4 = −8.
    QCOMPARE(
        listed(f, inventory::gainsAndLosses(f.a, QStringLiteral("yksl")), QStringLiteral("spid, kc, pdsl, yksl, ykje")),
        QStringLiteral("G1|10|12|2|6 / G2|9|7|-2|-8"));

    inventory::Correction written;
    const shop::SaveResult saved = inventory::correctStock(f.shop.db(), correctionOf(f, f.a), &written);
    QVERIFY2(saved.ok(), qPrintable(saved.message));
    // Both slips carry the same digits, which begin with the day of the correction, so the prefix
    // alone tells a gain slip from a loss slip.
    QCOMPARE(written.overflow, QStringLiteral("BY20260315102030"));
    QCOMPARE(written.loss, QStringLiteral("BS20260315102030"));
    QCOMPARE(f.row(QStringLiteral("SELECT id, ck, byrq, jbr, bz, czy FROM byd")),
             QStringLiteral("BY20260315102030|%1|2026-03-15|%2|盘点库存报溢|系统管理员").arg(f.a).arg(f.handler));
    // The line names the person who counted (甲), while the header above names the operator who ran
    // the correction.
    QCOMPARE(f.row(QStringLiteral("SELECT byid, spid, sl, bz, czy FROM bysp")),
             QStringLiteral("BY20260315102030|G1|2|盘点库存报溢|甲"));
    QCOMPARE(f.row(QStringLiteral("SELECT id, ck, bsrq, jbr, bz, czy FROM bsd")),
             QStringLiteral("BS20260315102030|%1|2026-03-15|%2|盘点库存报损|系统管理员").arg(f.a).arg(f.handler));
    // Loss lines hold the missing quantity as a positive number: the difference of −2 is stored as
    // 2, and the table gives the direction.
    QCOMPARE(f.row(QStringLiteral("SELECT bsid, spid, sl, bz, czy FROM bssp")),
             QStringLiteral("BS20260315102030|G2|2|盘点库存报损|乙"));
    QCOMPARE(f.stockIn(QStringLiteral("G1"), f.a), 12.0);
    QCOMPARE(f.stockIn(QStringLiteral("G2"), f.a), 7.0);
    QCOMPARE(f.total(QStringLiteral("G1")), 12.0);
    QCOMPARE(f.total(QStringLiteral("G2")), 7.0);
    QCOMPARE(f.row(QStringLiteral("SELECT nr FROM rz")),
             QStringLiteral("库存盘点修正A仓,报溢单BY20260315102030,报损单BS20260315102030"));
    // The month row is taken after the stock has moved: 12 + 7 = 19 pieces, worth 12 × 3 + 7 × 4 =
    // 64. With the old books it would be 19 pieces too, but worth 66, so the value is what proves
    // the order.
    QCOMPARE(f.row(QStringLiteral("SELECT rq, ck, sl, zje FROM kcjs")), QStringLiteral("2026-03|%1|19|64").arg(f.a));
    QCOMPARE(f.shop.count(QStringLiteral("kcpd")), 2); // the counts stay
    QCOMPARE(f.shop.count(QStringLiteral("yyfy")), 0);

    // A second correction finds nothing to book.
    QVERIFY(inventory::correctStock(f.shop.db(), correctionOf(f, f.a), &written).ok());
    // "written" still held the first run's numbers, so this also shows that correctStock empties
    // them when it writes no slip.
    QVERIFY(written.overflow.isEmpty() && written.loss.isEmpty());
    // The two lines are the gain and the loss of the first run. The counts are still there but now
    // equal the stock, so they give no difference.
    QCOMPARE(f.shop.count(QStringLiteral("bysp")) + f.shop.count(QStringLiteral("bssp")), 2);
}

void tst_Stocktaking::goodsHeldInTwoWarehousesCountedInOne()
{
    InventoryFixture f;
    f.shop.setStock(QStringLiteral("G1"), f.a, 10);
    f.shop.setStock(QStringLiteral("G1"), f.b, 5);
    f.shop.setStock(QStringLiteral("G2"), f.a, 2);
    count(f, QStringLiteral("G1"), f.a, QStringLiteral("8"));
    count(f, QStringLiteral("G2"), f.a, QStringLiteral("3"));
    // If the correction of A picked this count up, it would book a loss of 4 in B. It must stay as
    // entered until B itself is corrected.
    count(f, QStringLiteral("G1"), f.b, QStringLiteral("1")); // another warehouse's stocktaking
    QVERIFY(inventory::correctStock(f.shop.db(), correctionOf(f, f.a)).ok());
    // The loss is A's 2, not 15 − 8; B keeps its 5 and the total is the sum again.
    QCOMPARE(f.row(QStringLiteral("SELECT spid, sl FROM bssp")), QStringLiteral("G1|2"));
    QCOMPARE(f.row(QStringLiteral("SELECT spid, sl FROM bysp")), QStringLiteral("G2|1"));
    QCOMPARE(f.stockIn(QStringLiteral("G1"), f.a), 8.0);
    QCOMPARE(f.stockIn(QStringLiteral("G1"), f.b), 5.0);
    // The total moves by A's difference alone: 15 − 2 = 13, which is again 8 in A plus 5 in B.
    QCOMPARE(f.total(QStringLiteral("G1")), 13.0);
    QCOMPARE(f.total(QStringLiteral("G2")), 3.0);
    QCOMPARE(f.row(QStringLiteral("SELECT pdsl FROM kcpd WHERE ck = :b"), {{"b", f.b}}), QStringLiteral("1"));
}

void tst_Stocktaking::countsEqualToTheBooks()
{
    InventoryFixture f;
    f.shop.setStock(QStringLiteral("G1"), f.a, 10, 1);
    count(f, QStringLiteral("G1"), f.a, QStringLiteral("10"));
    // A count of 0 for goods without a stock row there equals its book too.
    count(f, QStringLiteral("G2"), f.a, QStringLiteral("0"));
    // Whole tables are kept for comparison, so a needless stock row for G2 with quantity 0 would
    // be noticed as well as a changed quantity.
    const QStringList stock = f.shop.dump(QStringLiteral("kc")) + f.shop.dump(QStringLiteral("spxx"));
    QVERIFY(inventory::correctStock(f.shop.db(), correctionOf(f, f.a)).ok());
    for (const char *table : {"byd", "bysp", "bsd", "bssp"})
        QCOMPARE(f.shop.count(QString::fromLatin1(table)), 0);
    QCOMPARE(f.shop.dump(QStringLiteral("kc")) + f.shop.dump(QStringLiteral("spxx")), stock);
    // A correction without differences is still logged, but the text leaves out the slip numbers,
    // as there are no slips.
    QCOMPARE(f.row(QStringLiteral("SELECT nr FROM rz")), QStringLiteral("库存盘点修正A仓"));
    // The month row is written even when no stock moves: 10 pieces at 1 make 10.
    QCOMPARE(f.row(QStringLiteral("SELECT rq, sl, zje FROM kcjs")), QStringLiteral("2026-03|10|10"));
}

// A correction of many counts (its stock moves as one set) books each count as a few do: the
// stock row becomes the count, the total moves by count − book, the lines hold |count − book|
// with their counting operator, and the month row holds the warehouse's stock.
void tst_Stocktaking::aLargeCorrectionMovesEveryCount()
{
    InventoryFixture f;
    f.shop.setStock(QStringLiteral("G1"), f.b, 5, 2); // B's stock is never touched
    // Expected results are worked out here independently of the database. All quantities are
    // multiples of 0.5, which a double holds exactly, so the maps can be compared for equality.
    QMap<QString, double> gains, losses, totals;
    double stockOfA = 0, valueOfA = 0;
    for (int i = 0; i < 150; ++i) {
        // The number is padded to three digits, as in M007. The operator check further down reads
        // it back out of the code.
        const QString spid =
            f.shop.addGoods(QStringLiteral("M%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("货%1").arg(i), 3, 1);
        const double book = i % 3 == 0 ? 0 : i * 0.5; // every third without a stock row in A
        if (book != 0)
            f.shop.setStock(spid, f.a, book, 2);
        // Every seventh goods also has 4 in B, so its total has to differ from its stock in A.
        if (i % 7 == 0)
            f.shop.setStock(spid, f.b, 4, 2);
        // Odd numbers gain 3 or 6, even ones lose 0.5 or 1.5. For example, i = 4 has book 2 and
        // off −0.5, so 1.5 is counted.
        double off = (i % 2 ? 1.5 : -0.5) * (i % 4 + 1);
        // A count must not be negative, so such a loss becomes a gain of 1: i = 2 has book 1 and
        // off −1.5, and ends with a count of 2.
        if (book + off < 0)
            off = 1;
        // Every fifth count equals its book and must give no line. That leaves 120 of the 150
        // goods with a difference.
        const double counted = i % 5 == 0 ? book : book + off;
        // The operator follows from whether i is odd, so each line can later be checked against
        // its own goods.
        count(f, spid, f.a, QString::number(counted), i % 2 ? QStringLiteral("甲") : QStringLiteral("乙"));
        if (counted > book)
            gains[spid] = counted - book;
        else if (counted < book)
            losses[spid] = book - counted;
        totals[spid] = counted + (i % 7 == 0 ? 4 : 0);
        stockOfA += counted;
        // A stock row that the correction creates carries no value, so goods without a book add
        // quantity to the month row but 0 to its value.
        valueOfA += counted * (book != 0 ? 2 : 0);
    }
    // Guards the test itself: if the numbers above are changed, the correction must still be a
    // large one, or it would no longer exercise the stock moving as one set.
    QVERIFY(gains.size() + losses.size() >= 100);

    inventory::Correction written;
    const shop::SaveResult saved = inventory::correctStock(f.shop.db(), correctionOf(f, f.a), &written);
    QVERIFY2(saved.ok(), qPrintable(saved.message));
    // The count is looked up by goods alone, which is unambiguous because this test enters counts
    // for A only.
    for (const QString &spid : totals.keys()) {
        QCOMPARE(f.stockIn(spid, f.a),
                 f.shop.value(QStringLiteral("SELECT pdsl FROM kcpd WHERE spid = :s"), {{"s", spid}}).toDouble());
        QCOMPARE(f.total(spid), totals[spid]);
    }
    QStringList otherOperators;
    // Reads the lines of one slip into a map of goods to quantity. Wrong operators are collected
    // and compared afterwards, because QCOMPARE leaves with a plain return, which a lambda
    // returning a map cannot have.
    const auto lines = [&](const QString &table, const QString &key, const QString &number) {
        QMap<QString, double> out;
        for (const QVariantList &r : f.shop.rows(
                 QStringLiteral("SELECT spid, sl, czy FROM %1 WHERE %2 = :n").arg(table, key), {{"n", number}})) {
            out[r[0].toString()] = r[1].toDouble();
            if (r[2].toString() != (r[0].toString().mid(1).toInt() % 2 ? QStringLiteral("甲") : QStringLiteral("乙")))
                otherOperators << r[0].toString();
        }
        return out;
    };
    QCOMPARE(lines(QStringLiteral("bysp"), QStringLiteral("byid"), written.overflow), gains);
    QCOMPARE(lines(QStringLiteral("bssp"), QStringLiteral("bsid"), written.loss), losses);
    QCOMPARE(otherOperators, QStringList());
    QCOMPARE(f.stockIn(QStringLiteral("G1"), f.b), 5.0);
    // Goods whose number divides by 15 have neither a book nor a count above 0 and get no stock
    // row: 150 / 3 / 5 = 10 of them, so 140 rows remain, 100 from before and 40 new.
    QCOMPARE(f.shop.count(QStringLiteral("kc"), QStringLiteral("ck = :a"), {{"a", f.a}}), 150 - 150 / 3 / 5);
    // arg prints a double with up to six significant digits. Both sums stay below 10000 and end in
    // whole or half numbers, so nothing is rounded away; larger test quantities could break this.
    QCOMPARE(f.row(QStringLiteral("SELECT rq, ck, sl, zje FROM kcjs")),
             QStringLiteral("2026-03|%1|%2|%3").arg(f.a).arg(stockOfA).arg(valueOfA));
    QCOMPARE(f.row(QStringLiteral("SELECT nr FROM rz")),
             QStringLiteral("库存盘点修正A仓,报溢单%1,报损单%2").arg(written.overflow, written.loss));
    // Each figure is kept in two columns, and only their sum is compared, so the test does not
    // depend on how the correction splits it.
    QCOMPARE(f.row(QStringLiteral("SELECT sl + slwc, zje + zjewc FROM kchz WHERE ck = :a"), {{"a", f.a}}),
             QStringLiteral("%1|%2").arg(stockOfA).arg(valueOfA));
}

// Each row names the write that is made to fail, whether the month row exists beforehand, the
// expected text and whether the correction is a large one. The three stock writes share one text,
// for few counts and for many.
void tst_Stocktaking::failureAtEveryStep_data()
{
    QTest::addColumn<QString>("event");
    QTest::addColumn<bool>("ledgerRow");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("many");
    const auto step = [](int n) { return QStringLiteral("错误号:0x91000%1 更新数据失败。").arg(n); };
    QTest::newRow("overflow header") << QStringLiteral("INSERT ON byd") << false << step(6) << false;
    QTest::newRow("loss header") << QStringLiteral("INSERT ON bsd") << false << step(7) << false;
    QTest::newRow("overflow lines") << QStringLiteral("INSERT ON bysp") << false << step(8) << false;
    QTest::newRow("loss lines") << QStringLiteral("INSERT ON bssp") << false << step(9) << false;
    QTest::newRow("total stock") << QStringLiteral("UPDATE ON spxx") << false << step(1) << false;
    QTest::newRow("warehouse stock") << QStringLiteral("UPDATE ON kc") << false << step(1) << false;
    QTest::newRow("new stock row") << QStringLiteral("INSERT ON kc") << false << step(1) << false;
    QTest::newRow("log") << QStringLiteral("INSERT ON rz") << false << step(3) << false;
    QTest::newRow("new ledger row") << QStringLiteral("INSERT ON kcjs") << false << step(4) << false;
    QTest::newRow("ledger row") << QStringLiteral("UPDATE ON kcjs") << true << step(5) << false;
    // Enough counts off the book that the stock moves as one set.
    QTest::newRow("many counts: total stock") << QStringLiteral("UPDATE ON spxx") << false << step(1) << true;
    QTest::newRow("many counts: warehouse stock") << QStringLiteral("UPDATE ON kc") << false << step(1) << true;
    QTest::newRow("many counts: new stock row") << QStringLiteral("INSERT ON kc") << false << step(1) << true;
    QTest::newRow("many counts: ledger row") << QStringLiteral("UPDATE ON kcjs") << true << step(5) << true;
}

// Makes one write of the correction fail and checks that the writes before it are undone too.
void tst_Stocktaking::failureAtEveryStep()
{
    QFETCH(QString, event);
    QFETCH(bool, ledgerRow);
    QFETCH(QString, text);
    QFETCH(bool, many);
    InventoryFixture f;
    f.shop.setStock(QStringLiteral("G1"), f.a, 10, 1);
    // G1 is a loss on an existing row and G2 a gain needing a new one. Together they make the
    // correction reach both slips as well as the update and the insert of stock; without either,
    // some rows would have no write to fail.
    count(f, QStringLiteral("G1"), f.a, QStringLiteral("7"));
    count(f, QStringLiteral("G2"), f.a, QStringLiteral("2")); // no stock row in A yet
    // Adds nothing unless "many" is set. Odd goods have book i and count i + 1, even ones have no
    // stock row, so all 100 are off the book and both kinds of stock write occur in the large
    // correction too.
    for (int i = 0; many && i < 100; ++i) {
        const QString spid = f.shop.addGoods(QStringLiteral("M%1").arg(i), QStringLiteral("货%1").arg(i), 3, 1);
        if (i % 2)
            f.shop.setStock(spid, f.a, i, 1);
        count(f, spid, f.a, QString::number(i + 1));
    }
    // With a row for the fixture's month already present, the correction has to update it;
    // otherwise it inserts one.
    if (ledgerRow)
        f.shop.exec(QStringLiteral("INSERT INTO kcjs (rq, ck) VALUES ('2026-03', :a)"), {{"a", f.a}});
    // The snapshot comes after all preparation and before the failure is switched on, since the
    // preparation writes to some of the same tables.
    const QStringList before = f.everything();
    f.shop.failOn(event);
    const shop::SaveResult saved = inventory::correctStock(f.shop.db(), correctionOf(f, f.a));
    // Failing ends before the tables are read again, so the comparison works on an ordinary
    // database.
    f.shop.stopFailing();
    QCOMPARE(saved.status, shop::SaveResult::Status::Failed);
    QCOMPARE(saved.message, text);
    QCOMPARE(f.everything(), before);
}

// An empty "text" means no text filter, and an empty "rows" means no hits. The failure text
// depends on which filters are set; category with text shares its text with all three together.
void tst_Stocktaking::notCountedList_data()
{
    QTest::addColumn<bool>("oneWarehouse");
    QTest::addColumn<bool>("oneCategory");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("failure");
    // G1 is counted in B only; G3 lies in another category.
    QTest::newRow("all") << false << false << QString() << QStringLiteral("G1|A仓 / G2|A仓 / G3|A仓")
                         << QStringLiteral("错误号: 0x170006");
    QTest::newRow("warehouse") << true << false << QString() << QStringLiteral("G1|A仓 / G2|A仓 / G3|A仓")
                               << QStringLiteral("错误号: 0x170007");
    QTest::newRow("category") << false << true << QString() << QStringLiteral("G3|A仓")
                              << QStringLiteral("错误号: 0x170008");
    // The text is looked for within the goods' name; the row after this one shows that it also
    // finds the goods' code.
    QTest::newRow("text") << false << false << QStringLiteral("面") << QStringLiteral("G2|A仓")
                          << QStringLiteral("错误号: 0x170009");
    QTest::newRow("code") << false << false << QStringLiteral("G1") << QStringLiteral("G1|A仓")
                          << QStringLiteral("错误号: 0x170009");
    QTest::newRow("all three") << true << true << QStringLiteral("果") << QStringLiteral("G3|A仓")
                               << QStringLiteral("错误号: 0x170010");
    // 水 occurs in the category's name 水果 but not in the goods' name 苹果, so the empty result shows
    // that category names are not searched.
    QTest::newRow("category and text") << false << true << QStringLiteral("水") << QString()
                                       << QStringLiteral("错误号: 0x170010");
    QTest::newRow("warehouse and category")
        << true << true << QString() << QStringLiteral("G3|A仓") << QStringLiteral("错误号: 0x170011");
    QTest::newRow("warehouse and text") << true << false << QStringLiteral("矿") << QStringLiteral("G1|A仓")
                                        << QStringLiteral("错误号: 0x170012");
}

void tst_Stocktaking::notCountedList()
{
    QFETCH(bool, oneWarehouse);
    QFETCH(bool, oneCategory);
    QFETCH(QString, text);
    QFETCH(QString, rows);
    QFETCH(QString, failure);
    InventoryFixture f;
    // The category is created under the default one and its id read back, because the database
    // assigns it.
    f.shop.exec(QStringLiteral("INSERT INTO lb (name, parentid) VALUES ('水果', :root)"),
                {{"root", f.shop.defaultCategory()}});
    const qint64 fruit = f.shop.value(QStringLiteral("SELECT id FROM lb WHERE name = '水果'")).toLongLong();
    f.shop.addGoods(QStringLiteral("G3"), QStringLiteral("苹果"), 3, 2, fruit);
    for (const char *spid : {"G1", "G2", "G3"})
        f.shop.setStock(QString::fromLatin1(spid), f.a, 5);
    // G1 and G2 are also stocked and counted in B. A list that matched counts by goods alone would
    // wrongly drop their uncounted rows in A.
    f.shop.setStock(QStringLiteral("G1"), f.b, 5);
    f.shop.setStock(QStringLiteral("G2"), f.b, 5);
    count(f, QStringLiteral("G1"), f.b, QStringLiteral("5"));
    count(f, QStringLiteral("G2"), f.b, QStringLiteral("5"));
    // Fields left untouched do not restrict the list, so each row sets only the filters it names.
    inventory::NotCountedFilter filter;
    if (oneWarehouse)
        filter.warehouse = f.a;
    if (oneCategory)
        filter.category = fruit;
    filter.text = text;
    const lists::Statement s = inventory::notCountedList(filter);
    // Every variant leaves out B's counted rows, so all rows listed are A's.
    QCOMPARE(listed(f, s, QStringLiteral("id, ckmc")), rows);
    // The text comes from the filter alone, so it can be checked without making a query fail.
    QCOMPARE(inventory::notCountedFailureText(filter), failure);
}

// The tests need no window, so the main function sets up a QCoreApplication and runs without a
// display. The moc file has to be included after it because the Q_OBJECT class is declared in this
// source file, not in a header.
QTEST_GUILESS_MAIN(tst_Stocktaking)
#include "tst_stocktaking.moc"
