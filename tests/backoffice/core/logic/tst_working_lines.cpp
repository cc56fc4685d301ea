// The working-lines service: lines of documents being entered and the reservations they
// hold in the goods' total stock, read back from tmp and spxx.
#include "backoffice/core/logic/working_lines.h"
#include "platform/db/error.h"
#include "platform/db/transaction.h"
#include "tests/backoffice/core/two_goods.h"
#include "tests/support/testshop.h"

#include <QtTest>
#include <cmath>
#include <limits>

using testing::TestShop;

namespace
{

// Drives addLine, changeLine, deleteLine, confirmPending and discardLines against a shop database
// and checks the outcome in two tables: the rows of tmp and the goods' totals in spxx. Each test
// builds its own Fixture, so no test depends on what another left behind. Both goods start at a
// total of 100, and the expected totals are worked out from there. Tests of refusals and failures
// take a snapshot with state(), make the call and demand the same snapshot afterwards.
const QDate kDay(2026, 3, 15);

// Builds lines with sensible values and adds them through the service, so a test spells out only
// what it is about. The shop and total() come from the base.
struct Fixture : testing::TwoGoods {
    lines::NewLine line(const QString &dh, const QString &spid, double quantity, double price = 2.5)
    {
        // Fields not set here (price column, cost price, jm, bz, state) keep the defaults of
        // NewLine; a test that needs another value sets it on the returned line before adding it.
        lines::NewLine l;
        l.dh = dh;
        l.spid = spid;
        // Any spid other than G1 gets the second name, also one that is not in the shop, such as
        // GONE in addingRefuses.
        l.spmc = spid == QLatin1String("G1") ? QStringLiteral("矿泉水") : QStringLiteral("面包");
        l.dw = QStringLiteral("个");
        l.quantity = quantity;
        l.price = price;
        // A fixed day rather than the clock's, so that addingReserves can compare the stored date
        // with the literal 2026-03-15.
        l.rq = kDay;
        l.czy = QStringLiteral("张三");
        return l;
    }
    // Returns the key the service gave the line. Together with the document number it is what
    // changeLine and deleteLine need to find the line again.
    QString add(const lines::NewLine &l, lines::Direction d = lines::Direction::StockIn)
    {
        return lines::addLine(shop.db(), l, d);
    }
    // Everything the service may touch.
    QStringList state() { return shop.dump(QStringLiteral("tmp")) + shop.dump(QStringLiteral("spxx")); }
};

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data is not a test itself: it fills
// the table whose rows the slot of the same name is then run with, one run per row.
class tst_WorkingLines : public QObject
{
    Q_OBJECT
  private slots:
    void addingReserves_data();
    void addingReserves();
    void addingRefuses_data();
    void addingRefuses();
    void keysAreUnique();
    void changing_data();
    void changing();
    void changingAGoneLine();
    void deletingOneLine();
    void confirmingPending();
    void discarding_data();
    void discarding();
    void failuresLeaveLinesAndStock_data();
    void failuresLeaveLinesAndStock();
    void insideACallersTransaction();
};

void tst_WorkingLines::addingReserves_data()
{
    // Enums travel through the table as int and are cast back in the test, so they need no meta
    // type declaration.
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("column");
    QTest::addColumn<double>("total");
    QTest::addColumn<QString>("prices"); // jj|sj
    // The quantity is 3.5 in each row, so the total of 100 goes to 103.5 for stock-in, to 96.5 for
    // stock-out and stays at 100 when nothing is reserved.
    QTest::newRow("stock-in at a purchase price")
        << int(lines::Direction::StockIn) << int(lines::PriceColumn::Purchase) << 103.5 << "2.5|-";
    QTest::newRow("stock-out at a sale price")
        << int(lines::Direction::StockOut) << int(lines::PriceColumn::Sale) << 96.5 << "-|2.5";
    QTest::newRow("unreserved") << int(lines::Direction::Unreserved) << int(lines::PriceColumn::Purchase) << 100.0
                                << "2.5|-";
}

void tst_WorkingLines::addingReserves()
{
    QFETCH(int, direction);
    QFETCH(int, column);
    Fixture f;
    lines::NewLine l = f.line(QStringLiteral("CJ1"), QStringLiteral("G1"), 3.5);
    l.priceColumn = lines::PriceColumn(column);
    // Half a cent on purpose: it shows that the cost price is rounded when stored and not kept as
    // given.
    l.costPrice = 2.345;
    l.jm = QStringLiteral("KQS");
    const QString key = f.add(l, lines::Direction(direction));
    QVERIFY(!key.isEmpty());
    QTEST(f.total(QStringLiteral("G1")), "total");
    QCOMPARE(f.total(QStringLiteral("G2")), 100.0);
    // The columns are read by position below, so a column added or moved here shifts the indexes
    // of r.
    const auto rows =
        f.shop.rows(QStringLiteral("SELECT dh, idate, tag, bz, spid, spmc, jm, dw, sl, jj, sj, cbj, zje, rq, "
                                   "czy FROM tmp"));
    QCOMPARE(rows.size(), 1);
    const QVariantList &r = rows[0];
    // The returned key has to be the idate stored in the row. Joining neighbouring columns into
    // one string checks several of them in one comparison.
    QCOMPARE(r[0].toString() + r[1].toString(), QStringLiteral("CJ1") + key);
    QCOMPARE(r[2].toInt(), 0);
    // A line given no bz stores NULL. confirmingPending relies on this: such a line does not match
    // a filter by kind.
    QVERIFY(r[3].isNull());
    QCOMPARE(r[4].toString() + r[5].toString() + r[6].toString() + r[7].toString(), QStringLiteral("G1矿泉水KQS个"));
    QCOMPARE(r[8].toDouble(), 3.5);
    // NULL is shown as "-", so the price column that was not chosen must be really empty; a stored
    // 0 would fail.
    QTEST(QStringLiteral("%1|%2").arg(r[9].isNull() ? QStringLiteral("-") : r[9].toString(),
                                      r[10].isNull() ? QStringLiteral("-") : r[10].toString()),
          "prices");
    QCOMPARE(r[11].toDouble(), 2.35); // a cost price is money: to the cent
    // The amount is price times quantity: 2.5 × 3.5 = 8.75.
    QCOMPARE(r[12].toDouble(), 8.75);
    QCOMPARE(r[13].toString() + r[14].toString(), QStringLiteral("2026-03-15张三"));
}

void tst_WorkingLines::addingRefuses_data()
{
    QTest::addColumn<QString>("spid");
    QTest::addColumn<double>("quantity");
    QTest::addColumn<double>("price");
    QTest::addColumn<int>("part");
    QTest::newRow("negative quantity") << "G1" << -1.0 << 2.0 << int(lines::LineError::Part::Line);
    QTest::newRow("negative price") << "G1" << 1.0 << -2.0 << int(lines::LineError::Part::Line);
    // NaN needs its own row because comparing it with zero is false both ways: a check written as
    // "less than 0" would let it through.
    QTest::newRow("not a number") << "G1" << std::numeric_limits<double>::quiet_NaN() << 2.0
                                  << int(lines::LineError::Part::Line);
    // The line itself is valid here; it is the goods row in spxx that is missing, so the error
    // names the reservation.
    QTest::newRow("goods that does not exist") << "GONE" << 1.0 << 2.0 << int(lines::LineError::Part::Reservation);
}

void tst_WorkingLines::addingRefuses()
{
    QFETCH(QString, spid);
    QFETCH(double, quantity);
    QFETCH(double, price);
    QFETCH(int, part);
    // Unreserved is tried too: an unknown goods item is refused as a reservation error even when
    // the line would reserve nothing.
    for (const auto direction : {lines::Direction::StockIn, lines::Direction::Unreserved}) {
        Fixture f;
        const QStringList before = f.state();
        try {
            f.add(f.line(QStringLiteral("CJ1"), spid, quantity, price), direction);
            QFAIL("added");
        } catch (const lines::LineError &e) {
            QCOMPARE(int(e.part()), part);
        }
        // The refusal must come without a trace: no row in tmp and no moved total, whichever of
        // the two is written first.
        QCOMPARE(f.state(), before);
    }
}

void tst_WorkingLines::keysAreUnique()
{
    Fixture f;
    // The clock stands still in tests: every key is still its own.
    QSet<QString> keys;
    // Even turns go to CJ2 and odd ones to CJ1, three lines and two. All five keys must differ, so
    // a key is unique across documents and not just within one.
    for (int i = 0; i < 5; ++i)
        keys.insert(f.add(f.line(i % 2 ? QStringLiteral("CJ1") : QStringLiteral("CJ2"), QStringLiteral("G1"), 1)));
    QCOMPARE(keys.size(), 5);
    QCOMPARE(f.total(QStringLiteral("G1")), 105.0);
}

// Quantity 2 → new quantity, at a new price: the reservation follows the change.
void tst_WorkingLines::changing_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<double>("quantity");
    QTest::addColumn<double>("price");
    QTest::addColumn<double>("total");
    QTest::addColumn<double>("zje");
    const int in = int(lines::Direction::StockIn), out = int(lines::Direction::StockOut),
              none = int(lines::Direction::Unreserved);
    // The line of 2 was added first: stock-in 102, stock-out 98, unreserved 100.
    QTest::newRow("stock-in, more") << in << 5.0 << 2.5 << 105.0 << 12.5;
    QTest::newRow("stock-in, fewer") << in << 0.5 << 2.5 << 100.5 << 1.25;
    QTest::newRow("stock-out, more") << out << 5.0 << 2.5 << 95.0 << 12.5;
    // Zero is a valid quantity: the line gives back its 2 (98 to 100) but stays in tmp with an
    // amount of 0. Only negative quantities are refused.
    QTest::newRow("stock-out, to nothing") << out << 0.0 << 2.5 << 100.0 << 0.0;
    QTest::newRow("unreserved") << none << 5.0 << 2.5 << 100.0 << 12.5;
    // The price is rounded before it is multiplied: 3.333 becomes 3.33, and 3.33 × 2 = 6.66.
    // Multiplying first would give 6.666, rounded to 6.67.
    QTest::newRow("price only") << in << 2.0 << 3.333 << 102.0 << 6.66;
}

void tst_WorkingLines::changing()
{
    QFETCH(int, direction);
    QFETCH(double, quantity);
    QFETCH(double, price);
    Fixture f;
    const auto d = lines::Direction(direction);
    const QString key = f.add(f.line(QStringLiteral("CJ1"), QStringLiteral("G1"), 2, 1), d);
    // Another line of the document, of another goods item: untouched.
    f.add(f.line(QStringLiteral("CJ1"), QStringLiteral("G2"), 4, 1), d);
    // Dropping the first entry leaves just the other line, provided that dump() gives one entry
    // per line and the changed line, added first, comes first.
    const QStringList otherLine = f.shop.dump(QStringLiteral("tmp")).mid(1);
    const double otherTotal = f.total(QStringLiteral("G2"));
    // The braces hold price, quantity and cost price in that order. The direction is passed again
    // with the change and is the one the line was added with; the expected totals count on that.
    lines::changeLine(f.shop.db(), QStringLiteral("CJ1"), key, lines::PriceColumn::Purchase, {price, quantity, 9.876},
                      d);
    QTEST(f.total(QStringLiteral("G1")), "total");
    QCOMPARE(f.total(QStringLiteral("G2")), otherTotal);
    const auto r = f.shop.rows(QStringLiteral("SELECT sl, jj, zje, cbj, sj FROM tmp WHERE idate = :k"), {{"k", key}});
    QCOMPARE(r[0][0].toDouble(), quantity);
    QCOMPARE(r[0][1].toDouble(), std::round(price * 100) / 100);
    QTEST(r[0][2].toDouble(), "zje");
    QCOMPARE(r[0][3].toDouble(), 9.88);
    QVERIFY(r[0][4].isNull());
    QCOMPARE(f.shop.dump(QStringLiteral("tmp")).mid(1), otherLine);
    // Changed again without a cost price: the line keeps the one it has; the sale column.
    lines::changeLine(f.shop.db(), QStringLiteral("CJ1"), key, lines::PriceColumn::Sale, {4, quantity}, d);
    // 9.876 was stored as 9.88 and must survive a change that gives no cost price. SQLite writes a
    // real number as text with a decimal point, hence 4.0.
    QCOMPARE(f.shop.value(QStringLiteral("SELECT cbj || '|' || sj FROM tmp WHERE idate = :k"), {{"k", key}}).toString(),
             QStringLiteral("9.88|4.0"));
    // The quantity is the same as in the first change, so this second one must leave the total
    // where it was.
    QTEST(f.total(QStringLiteral("G1")), "total");
}

void tst_WorkingLines::changingAGoneLine()
{
    Fixture f;
    const QString key = f.add(f.line(QStringLiteral("CJ1"), QStringLiteral("G1"), 2));
    const QStringList before = f.state();
    // Takes the price before the quantity. QFAIL and QCOMPARE return from this lambda only, so
    // after a failed check the test still goes on to the next call.
    const auto expectLineError = [&](const QString &dh, const QString &idate, double price, double quantity) {
        try {
            lines::changeLine(f.shop.db(), dh, idate, lines::PriceColumn::Purchase, {price, quantity},
                              lines::Direction::StockIn);
            QFAIL("changed");
        } catch (const lines::LineError &e) {
            QCOMPARE(e.part(), lines::LineError::Part::Line);
        }
        QCOMPARE(f.state(), before);
    };
    // Changing a line that is not there is an error, whereas deleteLine lets it pass silently (see
    // deletingOneLine).
    expectLineError(QStringLiteral("CJ1"), QStringLiteral("no such key"), 1, 1);
    // A line is addressed by its document and its key together.
    expectLineError(QStringLiteral("CJ2"), key, 1, 1);
    expectLineError(QStringLiteral("CJ1"), key, 1, -1);
    expectLineError(QStringLiteral("CJ1"), key, -0.5, 1);
}

void tst_WorkingLines::deletingOneLine()
{
    Fixture f;
    const QString first = f.add(f.line(QStringLiteral("XS1"), QStringLiteral("G1"), 2), lines::Direction::StockOut);
    const QString second = f.add(f.line(QStringLiteral("XS1"), QStringLiteral("G1"), 3), lines::Direction::StockOut);
    QCOMPARE(f.total(QStringLiteral("G1")), 95.0);
    lines::deleteLine(f.shop.db(), QStringLiteral("XS1"), first, lines::Direction::StockOut);
    // Exactly that line's quantity comes back; the other line of the same goods stays.
    QCOMPARE(f.total(QStringLiteral("G1")), 97.0);
    // group_concat joins the keys of all the rows left, so equality with one key also proves that
    // a single row is left.
    QCOMPARE(f.shop.value(QStringLiteral("SELECT group_concat(idate) FROM tmp")).toString(), second);
    // Gone already, or of another document: nothing changes.
    const QStringList before = f.state();
    // A repeated delete must not give the stock back again: the total stays at 97 and does not
    // rise to 99.
    lines::deleteLine(f.shop.db(), QStringLiteral("XS1"), first, lines::Direction::StockOut);
    lines::deleteLine(f.shop.db(), QStringLiteral("XS2"), second, lines::Direction::StockOut);
    QCOMPARE(f.state(), before);
}

void tst_WorkingLines::confirmingPending()
{
    Fixture f;
    lines::NewLine confirmed = f.line(QStringLiteral("LS1"), QStringLiteral("G1"), 1);
    confirmed.state = lines::State::Confirmed;
    f.add(confirmed);
    f.add(f.line(QStringLiteral("LS1"), QStringLiteral("G1"), 2));
    lines::NewLine otherKind = f.line(QStringLiteral("LS1"), QStringLiteral("G2"), 3);
    // The only line here with a bz; the others leave it NULL, which makes the counts below tell
    // the filter apart.
    otherKind.bz = QStringLiteral("PF");
    f.add(otherKind);
    f.add(f.line(QStringLiteral("LS2"), QStringLiteral("G2"), 4));
    const double g1 = f.total(QStringLiteral("G1")), g2 = f.total(QStringLiteral("G2"));
    // The pending line of LS1 without a bz is not taken for an LS line, although its document
    // number starts that way: the filter looks at the stored bz alone.
    QCOMPARE(lines::confirmPending(f.shop.db(), QStringLiteral("LS1"), QStringLiteral("LS")), 0);
    QCOMPARE(lines::confirmPending(f.shop.db(), QStringLiteral("LS1"), QStringLiteral("PF")), 1);
    // Without a kind, whatever is still pending in the document is confirmed. The count is 1, the
    // G1 line of 2: lines confirmed earlier are not counted again.
    QCOMPARE(lines::confirmPending(f.shop.db(), QStringLiteral("LS1")), 1);
    // The subquery puts the rows in the order they were added. The last digit is the tag, 1 for
    // confirmed and 0 for pending; LS2 stays pending because it is another document.
    QCOMPARE(f.shop
                 .value(QStringLiteral("SELECT group_concat(dh || ':' || sl || ':' || tag, ' ') FROM "
                                       "(SELECT * FROM tmp ORDER BY rowid)"))
                 .toString(),
             QStringLiteral("LS1:1.0:1 LS1:2.0:1 LS1:3.0:1 LS2:4.0:0"));
    // Confirming moves no stock.
    QCOMPARE(f.total(QStringLiteral("G1")), g1);
    QCOMPARE(f.total(QStringLiteral("G2")), g2);
}

// Lines of CJ1: G1 × 2 confirmed, G1 × 3 pending, G2 × 4 pending; CJ2: G1 × 5 pending.
void tst_WorkingLines::discarding_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("gone");
    QTest::addColumn<double>("g1");
    QTest::addColumn<double>("g2");
    QTest::addColumn<QString>("left");
    const int pending = int(lines::Which::Pending), all = int(lines::Which::All);
    // All four lines bring G1 to 100 + 2 + 3 + 5 = 110 and G2 to 104. Discarding the pending ones
    // of CJ1 takes back 3 and 4, which leaves 107 and 100; the confirmed 2 keeps its reservation.
    QTest::newRow("stock-in, pending lines")
        << pending << int(lines::Direction::StockIn) << 2 << 107.0 << 100.0 << "CJ1:2.0 CJ2:5.0";
    QTest::newRow("stock-in, every line") << all << int(lines::Direction::StockIn) << 3 << 105.0 << 100.0 << "CJ2:5.0";
    // Stock-out runs the other way: G1 falls to 90 and gets back 2 + 3, giving 95. The 5 of CJ2
    // stay reserved.
    QTest::newRow("stock-out, every line") << all << int(lines::Direction::StockOut) << 3 << 95.0 << 100.0 << "CJ2:5.0";
    QTest::newRow("unreserved, every line")
        << all << int(lines::Direction::Unreserved) << 3 << 100.0 << 100.0 << "CJ2:5.0";
}

void tst_WorkingLines::discarding()
{
    QFETCH(int, which);
    QFETCH(int, direction);
    Fixture f;
    const auto d = lines::Direction(direction);
    lines::NewLine confirmed = f.line(QStringLiteral("CJ1"), QStringLiteral("G1"), 2);
    confirmed.state = lines::State::Confirmed;
    f.add(confirmed, d);
    f.add(f.line(QStringLiteral("CJ1"), QStringLiteral("G1"), 3), d);
    f.add(f.line(QStringLiteral("CJ1"), QStringLiteral("G2"), 4), d);
    f.add(f.line(QStringLiteral("CJ2"), QStringLiteral("G1"), 5), d);
    // The return value is the number of lines removed, not the quantity given back.
    QTEST(lines::discardLines(f.shop.db(), QStringLiteral("CJ1"), lines::Which(which), d), "gone");
    QTEST(f.total(QStringLiteral("G1")), "g1");
    QTEST(f.total(QStringLiteral("G2")), "g2");
    QTEST(
        f.shop
            .value(QStringLiteral("SELECT group_concat(dh || ':' || sl, ' ') FROM (SELECT * FROM tmp ORDER BY rowid)"))
            .toString(),
        "left");
}

// A statement that fails half-way (a trigger that aborts on one table) leaves the lines and
// the reservations as they were, and says which half failed.
void tst_WorkingLines::failuresLeaveLinesAndStock_data()
{
    QTest::addColumn<QString>("trigger");
    // An index into the calls array of the test below: 0 adds, 1 changes, 2 deletes, 3 confirms, 4
    // discards. Keep the two in step.
    QTest::addColumn<int>("call");
    QTest::addColumn<int>("part");
    // RAISE(ABORT) undoes the failing statement but keeps an open transaction and its earlier
    // statements. Whatever the call wrote before that must therefore be rolled back by the service
    // itself, which is what these rows check.
    const QString onStock =
        QStringLiteral("CREATE TEMP TRIGGER fail AFTER UPDATE ON spxx BEGIN SELECT RAISE(ABORT, 'injected'); END");
    const QString onInsert =
        QStringLiteral("CREATE TEMP TRIGGER fail AFTER INSERT ON tmp BEGIN SELECT RAISE(ABORT, 'injected'); END");
    const QString onUpdate =
        QStringLiteral("CREATE TEMP TRIGGER fail AFTER UPDATE ON tmp BEGIN SELECT RAISE(ABORT, 'injected'); END");
    const QString onDelete =
        QStringLiteral("CREATE TEMP TRIGGER fail AFTER DELETE ON tmp BEGIN SELECT RAISE(ABORT, 'injected'); END");
    const int reservation = int(lines::LineError::Part::Reservation), line = int(lines::LineError::Part::Line);
    QTest::newRow("add: reservation") << onStock << 0 << reservation;
    QTest::newRow("add: line") << onInsert << 0 << line;
    QTest::newRow("change: reservation") << onStock << 1 << reservation;
    QTest::newRow("change: line") << onUpdate << 1 << line;
    QTest::newRow("delete: reservation") << onStock << 2 << reservation;
    QTest::newRow("delete: line") << onDelete << 2 << line;
    // Confirming has no reservation row, as it does not touch the stock.
    QTest::newRow("confirm") << onUpdate << 3 << line;
    QTest::newRow("discard: reservation") << onStock << 4 << reservation;
    QTest::newRow("discard: lines") << onDelete << 4 << line;
}

void tst_WorkingLines::failuresLeaveLinesAndStock()
{
    QFETCH(QString, trigger);
    QFETCH(int, call);
    QFETCH(int, part);
    Fixture f;
    const QString key = f.add(f.line(QStringLiteral("CJ1"), QStringLiteral("G1"), 2));
    f.add(f.line(QStringLiteral("CJ1"), QStringLiteral("G2"), 3));
    const QStringList before = f.state();
    // Created only after the two lines are in, as the trigger would make those adds fail as well.
    f.shop.db().execScript(trigger);
    db::Connection &c = f.shop.db();
    const std::function<void()> calls[] = {
        [&] { lines::addLine(c, f.line(QStringLiteral("CJ1"), QStringLiteral("G1"), 1), lines::Direction::StockIn); },
        [&] {
            // The quantity goes from 2 to 7, so both the line and the reservation have to be
            // written and either trigger is reached.
            lines::changeLine(c, QStringLiteral("CJ1"), key, lines::PriceColumn::Purchase, {3, 7},
                              lines::Direction::StockIn);
        },
        [&] { lines::deleteLine(c, QStringLiteral("CJ1"), key, lines::Direction::StockIn); },
        [&] { lines::confirmPending(c, QStringLiteral("CJ1")); },
        [&] { lines::discardLines(c, QStringLiteral("CJ1"), lines::Which::All, lines::Direction::StockIn); },
    };
    try {
        calls[call]();
        QFAIL("no failure");
    } catch (const lines::LineError &e) {
        QCOMPARE(int(e.part()), part);
        // The database's own text must reach the caller inside the LineError. It also proves that
        // the injected failure was the one that struck, not some other refusal.
        QVERIFY2(e.message().contains(QStringLiteral("injected")), qPrintable(e.message()));
    }
    f.shop.db().execScript(QStringLiteral("DROP TRIGGER temp.fail"));
    QCOMPARE(f.state(), before);
    // A failed call must not leave its transaction open, or later writes on this connection would
    // become part of it.
    QVERIFY(!c.inTransaction());
}

// Inside a save's transaction a call is part of it: rolled back with it.
void tst_WorkingLines::insideACallersTransaction()
{
    Fixture f;
    const QStringList before = f.state();
    {
        // Never committed, so leaving the block rolls it back. SQLite does not nest BEGIN, so
        // addLine has to work inside the open transaction and must not commit it.
        db::Transaction t(f.shop.db());
        f.add(f.line(QStringLiteral("CJ1"), QStringLiteral("G1"), 2));
        // The same connection sees its own uncommitted reservation, which shows that the add took
        // effect before the rollback removed it.
        QCOMPARE(f.total(QStringLiteral("G1")), 102.0);
    }
    QCOMPARE(f.state(), before);
}

// Runs with a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(tst_WorkingLines)
#include "tst_working_lines.moc"
