// The stock book: stock per warehouse and in total, the warehouse totals the schema keeps,
// the month ledger and day totals, the statistics rows and the cash journal, each read back
// from the tables.
#include "common/books/stock_book.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "tests/support/statistics_summaries.h"
#include "tests/support/testshop.h"

#include <QRandomGenerator>
#include <QtTest>
#include <algorithm>
#include <cmath>

using testing::TestShop;

Q_DECLARE_METATYPE(stock::Batch)

namespace
{

const QDate kDay(2026, 3, 15);

// A shop with goods G1..G3 and a second warehouse.
struct Fixture {
    TestShop shop;
    qint64 main = shop.defaultWarehouse();
    qint64 second = shop.addWarehouse(QStringLiteral("二号仓"));
    Fixture()
    {
        shop.addGoods(QStringLiteral("G1"), QStringLiteral("矿泉水"), 2, 1);
        shop.addGoods(QStringLiteral("G2"), QStringLiteral("面包"), 5, 3);
        shop.addGoods(QStringLiteral("G3"), QStringLiteral("牙膏"), 9, 6);
    }
    // One stock row as "sl|cbj|xssl", empty when there is none.
    QString stockRow(const QString &spid, qint64 ck)
    {
        const auto rows = shop.rows(QStringLiteral("SELECT sl, cbj, xssl FROM kc WHERE spid = :s AND ck = :c"),
                                    {{"s", spid}, {"c", ck}});
        if (rows.isEmpty())
            return {};
        return QStringLiteral("%1|%2|%3")
            .arg(rows[0][0].toDouble())
            .arg(rows[0][1].toDouble())
            .arg(rows[0][2].toDouble());
    }
    double total(const QString &spid)
    {
        return shop.value(QStringLiteral("SELECT kc FROM spxx WHERE id = :id"), {{"id", spid}}).toDouble();
    }
    // The full sums of a warehouse's rows and the kept totals.
    QPair<double, double> fullSums(qint64 ck)
    {
        const auto r =
            shop.rows(QStringLiteral("SELECT total(sl), total(sl * cbj) FROM kc WHERE ck = :ck"), {{"ck", ck}});
        return {r[0][0].toDouble(), r[0][1].toDouble()};
    }
};

// Every table a function of the stock book writes, as text: for "nothing written" checks.
QStringList bookedTables(TestShop &shop)
{
    QStringList all;
    for (const char *t :
         {"kc", "kchz", "spxx", "kcjs", "tempyyfx", "tempspbd", "tempxsph", "statistics_summary", "xjyh", "yhzh"})
        all << shop.dump(QString::fromLatin1(t));
    return all;
}

} // namespace

class tst_StockBook : public QObject
{
    Q_OBJECT
  private slots:
    void moveStock_data();
    void moveStock();
    void setBatchLeavesWhatRowsLeave_data();
    void setBatchLeavesWhatRowsLeave();
    void setBatchRefusesUnknownGoods();
    void movingRefusesUnknownGoods();
    void everyCallNeedsTheSaveTransaction_data();
    void everyCallNeedsTheSaveTransaction();
    void warehouseTotalsEqualTheFullSums();
    void ledgerRows();
    void dayTotals();
    void movements_data();
    void movements();
    void statisticsLines();
    void cash_data();
    void cash();
    void cashRefusesAnUnknownAccount();
    void reverseJournal_data();
    void reverseJournal();
    void statisticsLineFromARow_data();
    void statisticsLineFromARow();
    void summariesFollowTheLines();
    void headerDiscount_data();
    void headerDiscount();
};

// Each row: the changes (spid:quantity[:cost[:sold]] separated by blanks) into the main
// warehouse, whether the total moves, and the stock rows and totals afterwards. G1 starts
// with a row of 10 at cost 4 in the main warehouse and 2 in the second; spxx.kc of G1 is 12.
void tst_StockBook::moveStock_data()
{
    QTest::addColumn<QString>("changes");
    QTest::addColumn<bool>("moveTotal");
    QTest::addColumn<QString>("g1Main");
    QTest::addColumn<QString>("g2Main");
    QTest::addColumn<double>("g1Total");
    QTest::addColumn<double>("g2Total");
    QTest::newRow("a new row takes quantity and cost") << "G2:3:5" << false << "10|4|0"
                                                       << "3|5|0" << 12.0 << 0.0;
    QTest::newRow("a new row without cost starts at 0") << "G2:3" << false << "10|4|0"
                                                        << "3|0|0" << 12.0 << 0.0;
    QTest::newRow("an existing row adds and takes the new cost") << "G1:2.5:6" << false << "12.5|6|0"
                                                                 << "" << 12.0 << 0.0;
    QTest::newRow("without cost the row keeps its cost") << "G1:-3" << false << "7|4|0"
                                                         << "" << 12.0 << 0.0;
    QTest::newRow("two changes of one goods both count, the last cost stays") << "G1:2:5 G1:3:7" << false << "15|7|0"
                                                                              << "" << 12.0 << 0.0;
    QTest::newRow("a later change without cost keeps the earlier one") << "G1:2:5 G1:3" << false << "15|5|0"
                                                                       << "" << 12.0 << 0.0;
    QTest::newRow("a sale lowers the stock and counts as sold") << "G1:-4::4 G2:-1::1" << false << "6|4|4"
                                                                << "-1|0|1" << 12.0 << 0.0;
    QTest::newRow("with the total") << "G1:-4::4 G2:6:2" << true << "6|4|4"
                                    << "6|2|0" << 8.0 << 6.0;
    QTest::newRow("below zero") << "G1:-11" << true << "-1|4|0"
                                << "" << 1.0 << 0.0;
}

// Every row holds whether the batch is written by row or as a set.
void tst_StockBook::moveStock()
{
    QFETCH(QString, changes);
    QFETCH(bool, moveTotal);
    for (const stock::Batch batch : {stock::Batch::ByRow, stock::Batch::AsSet}) {
        Fixture f;
        f.shop.setStock(QStringLiteral("G1"), f.main, 10, 4);
        f.shop.setStock(QStringLiteral("G1"), f.second, 2, 3);
        QVector<stock::StockChange> list;
        for (const QString &item : changes.split(QLatin1Char(' '))) {
            const QStringList parts = item.split(QLatin1Char(':'));
            stock::StockChange change{parts[0], parts[1].toDouble()};
            if (parts.size() > 2 && !parts[2].isEmpty())
                change.costPrice = parts[2].toDouble();
            if (parts.size() > 3)
                change.sold = parts[3].toDouble();
            list << change;
        }
        {
            db::Transaction t(f.shop.db());
            stock::moveStock(f.shop.db(), f.main, list, moveTotal ? stock::TotalStock::Moved : stock::TotalStock::Kept,
                             batch);
            t.commit();
        }
        QTEST(f.stockRow(QStringLiteral("G1"), f.main), "g1Main");
        QTEST(f.stockRow(QStringLiteral("G2"), f.main), "g2Main");
        QTEST(f.total(QStringLiteral("G1")), "g1Total");
        QTEST(f.total(QStringLiteral("G2")), "g2Total");
        // The other warehouse is never touched.
        QCOMPARE(f.stockRow(QStringLiteral("G1"), f.second), QStringLiteral("2|3|0"));
        QCOMPARE(f.shop.count(QStringLiteral("kc"), QStringLiteral("ck = :ck"), {{"ck", f.second}}), 1);
    }
}

// A large batch written as a set leaves every figure as the same batch written by row: the
// stock rows with their quantities, cost prices and quantities sold, the totals of the goods,
// the warehouse totals the triggers keep (added up in the same order), and the month row.
// Quantities and prices are not whole, so a different order of additions would show.
void tst_StockBook::setBatchLeavesWhatRowsLeave_data()
{
    QTest::addColumn<stock::Batch>("batch");
    QTest::addColumn<bool>("moveTotal");
    QTest::newRow("as a set, with the totals") << stock::Batch::AsSet << true;
    QTest::newRow("as a set, warehouse only") << stock::Batch::AsSet << false;
    QTest::newRow("by its size, with the totals") << stock::Batch::Auto << true;
}

void tst_StockBook::setBatchLeavesWhatRowsLeave()
{
    QFETCH(stock::Batch, batch);
    QFETCH(bool, moveTotal);
    const auto total = moveTotal ? stock::TotalStock::Moved : stock::TotalStock::Kept;
    QVector<stock::StockChange> changes;
    QRandomGenerator rng(11);
    for (int i = 0; i < 3 * stock::SetBatchSize; ++i) {
        stock::StockChange change{QStringLiteral("H%1").arg(i), (rng.bounded(20000) - 8000) / 1000.0};
        if (i % 3 == 0)
            change.costPrice = rng.bounded(100000) / 100.0 + 1 / 3.0;
        if (i % 5 == 1)
            change.newRowCost = rng.bounded(1000) / 7.0;
        if (i % 4 == 2)
            change.sold = rng.bounded(100) / 10.0;
        changes << change;
    }
    std::reverse(changes.begin() + 20, changes.end()); // not in the order of the goods codes
    const auto run = [&](stock::Batch how) {
        Fixture f;
        for (int i = 0; i < changes.size(); ++i)
            f.shop.addGoods(QStringLiteral("H%1").arg(i), QStringLiteral("货%1").arg(i), 3, 1.1);
        // Every other goods item already has a row in the warehouse, some in the other one.
        for (int i = 0; i < changes.size(); i += 2)
            f.shop.setStock(QStringLiteral("H%1").arg(i), f.main, i * 0.7, 1.3 + i / 9.0);
        for (int i = 0; i < changes.size(); i += 3)
            f.shop.setStock(QStringLiteral("H%1").arg(i), f.second, 4, 2);
        db::Transaction t(f.shop.db());
        stock::moveStock(f.shop.db(), f.main, changes, total, how);
        stock::recomputeLedger(f.shop.db(), kDay, f.main);
        t.commit();
        QStringList tables;
        for (const char *table : {"kc", "kchz", "spxx", "kcjs"})
            tables << f.shop.dump(QString::fromLatin1(table));
        return tables;
    };
    const QStringList byRow = run(stock::Batch::ByRow);
    const QStringList asSet = run(batch);
    QCOMPARE(asSet.size(), byRow.size());
    for (int i = 0; i < byRow.size(); ++i)
        QCOMPARE(asSet[i], byRow[i]);
}

// A set batch that names a goods item that does not exist is refused with its code, the first
// such in the batch's order, and the rolled-back save leaves nothing; the next batch on the
// same connection starts clean.
void tst_StockBook::setBatchRefusesUnknownGoods()
{
    Fixture f;
    db::Connection &c = f.shop.db();
    f.shop.setStock(QStringLiteral("G1"), f.main, 10, 4);
    const QVector<stock::StockChange> changes = {{QStringLiteral("G2"), 2},
                                                 {QStringLiteral("GONE1"), 1},
                                                 {QStringLiteral("G1"), -3},
                                                 {QStringLiteral("GONE2"), 1}};
    const QStringList before = bookedTables(f.shop);
    for (const auto total : {stock::TotalStock::Kept, stock::TotalStock::Moved}) {
        db::Transaction t(c);
        try {
            stock::moveStock(c, f.main, changes, total, stock::Batch::AsSet);
            QFAIL("an unknown goods item was moved");
        } catch (const db::Error &e) {
            QVERIFY2(e.message().contains(QStringLiteral("GONE1")), qPrintable(e.message()));
        }
    }
    QCOMPARE(bookedTables(f.shop), before);
    {
        db::Transaction t(c);
        stock::moveStock(c, f.main, {{QStringLiteral("G2"), 2}, {QStringLiteral("G1"), -3}}, stock::TotalStock::Moved,
                         stock::Batch::AsSet);
        t.commit();
    }
    QCOMPARE(f.stockRow(QStringLiteral("G1"), f.main), QStringLiteral("7|4|0"));
    QCOMPARE(f.stockRow(QStringLiteral("G2"), f.main), QStringLiteral("2|0|0"));
    QCOMPARE(f.total(QStringLiteral("G1")), 7.0);
    QCOMPARE(f.total(QStringLiteral("G2")), 2.0);
}

void tst_StockBook::movingRefusesUnknownGoods()
{
    Fixture f;
    const QStringList before = bookedTables(f.shop);
    for (const auto total : {stock::TotalStock::Kept, stock::TotalStock::Moved}) {
        db::Transaction t(f.shop.db());
        QVERIFY_THROWS_EXCEPTION(
            db::Error,
            stock::moveStock(f.shop.db(), f.main, {{QStringLiteral("G1"), 1}, {QStringLiteral("GONE"), 1}}, total));
    }
    QCOMPARE(bookedTables(f.shop), before);
    db::Transaction t(f.shop.db());
    QVERIFY(!stock::moveTotalStock(f.shop.db(), QStringLiteral("GONE"), 1));
    QVERIFY(stock::moveTotalStock(f.shop.db(), QStringLiteral("G1"), 2.5));
    t.commit();
    QCOMPARE(f.total(QStringLiteral("G1")), 2.5);
}

void tst_StockBook::everyCallNeedsTheSaveTransaction_data()
{
    QTest::addColumn<int>("call");
    const char *names[] = {"moveStock",
                           "moveTotalStock",
                           "recomputeLedger",
                           "every warehouse's ledger",
                           "addToLedger",
                           "addToDayTotals",
                           "writeMovements",
                           "writeStatisticsLines",
                           "bookCash",
                           "moveAccountBalance",
                           "writeCashJournal",
                           "removeStatisticsLines",
                           "rebuildStatisticsSummaries",
                           "deleteJournalRows"};
    for (int i = 0; i < int(std::size(names)); ++i)
        QTest::newRow(names[i]) << i;
}

// Called outside a transaction, each function refuses before it writes anything: a save that
// forgot its transaction cannot book half of a document.
void tst_StockBook::everyCallNeedsTheSaveTransaction()
{
    QFETCH(int, call);
    Fixture f;
    db::Connection &c = f.shop.db();
    const QStringList before = bookedTables(f.shop);
    const std::function<void()> calls[] = {
        [&] {
            stock::moveStock(c, f.main, {{QStringLiteral("G1"), 1}});
        },
        [&] { stock::moveTotalStock(c, QStringLiteral("G1"), 1); },
        [&] { stock::recomputeLedger(c, kDay, f.main); },
        [&] { stock::recomputeLedgerOfEveryWarehouse(c, kDay); },
        [&] {
            stock::addToLedger(c, kDay, f.main, {1, 2});
        },
        [&] {
            stock::addToDayTotals(c, kDay, {1, 2});
        },
        [&] {
            stock::writeMovements(c, kDay, stock::Movement::Sale, {{QStringLiteral("G1"), QStringLiteral("x"), 1}}, {});
        },
        [&] { stock::writeStatisticsLines(c, {QStringLiteral("xs")}, {{QStringLiteral("G1")}}); },
        [&] {
            stock::bookCash(c, {kDay, QStringLiteral("X1"), QStringLiteral("商品销售"), 5});
        },
        [&] {
            stock::moveAccountBalance(c, {kDay, QStringLiteral("X1"), QStringLiteral("前台销售"), 5});
        },
        [&] {
            stock::writeCashJournal(c, {kDay, QStringLiteral("X1"), QStringLiteral("前台销售"), 5});
        },
        [&] { stock::removeStatisticsLines(c, QStringLiteral("X1")); },
        [&] { stock::rebuildStatisticsSummaries(c); },
        [&] { stock::deleteJournalRows(c, QStringLiteral("X1")); },
    };
    QVERIFY_THROWS_EXCEPTION(db::Error, calls[call]());
    QCOMPARE(bookedTables(f.shop), before);
}

// The totals the schema keeps per warehouse equal the full sums over the stock rows to the
// cent after many writes of every kind, from this code and from plain statements as another
// program writes them.
void tst_StockBook::warehouseTotalsEqualTheFullSums()
{
    Fixture f;
    db::Connection &c = f.shop.db();
    const qint64 third = f.shop.addWarehouse(QStringLiteral("三号仓"));
    const qint64 stores[] = {f.main, f.second, third};
    QStringList goods;
    for (int i = 0; i < 40; ++i)
        goods << f.shop.addGoods(QStringLiteral("H%1").arg(i), QStringLiteral("货%1").arg(i));
    QRandomGenerator rng(7);
    const auto quantity = [&] { return (rng.bounded(2000000) - 500000) / 1000.0; };        // three decimals
    const auto cost = [&] { return rng.bounded(1000000) / 100.0 + rng.bounded(3) / 3.0; }; // not whole cents
    for (int round = 0; round < 60; ++round) {
        db::Transaction t(c);
        for (int k = 0; k < 50; ++k) {
            const QString spid = goods[rng.bounded(int(goods.size()))];
            const qint64 ck = stores[rng.bounded(3)];
            const db::Params key{{"spid", spid}, {"ck", ck}};
            switch (rng.bounded(7)) {
            case 0:
            case 1: {
                stock::StockChange change{spid, quantity()};
                if (rng.bounded(2))
                    change.costPrice = cost();
                stock::moveStock(c, ck, {change});
                break;
            }
            case 2: // the till's checkout: a plain update of quantity and quantity sold
                db::exec(c,
                         QStringLiteral("UPDATE kc SET sl = sl - :q, xssl = xssl + :q WHERE spid = :spid AND ck = :ck"),
                         {{"q", quantity()}, {"spid", spid}, {"ck", ck}});
                break;
            case 3: // a new cost price alone
                db::exec(c, QStringLiteral("UPDATE kc SET cbj = :cbj WHERE spid = :spid AND ck = :ck"),
                         {{"cbj", cost()}, {"spid", spid}, {"ck", ck}});
                break;
            case 4: // a row moved to another warehouse (when the goods has none there)
                db::exec(c,
                         QStringLiteral("UPDATE kc SET ck = :to WHERE spid = :spid AND ck = :ck AND NOT EXISTS "
                                        "(SELECT 1 FROM kc WHERE spid = :spid AND ck = :to)"),
                         {{"to", stores[rng.bounded(3)]}, {"spid", spid}, {"ck", ck}});
                break;
            case 5: // data initialization removes rows
                db::exec(c, QStringLiteral("DELETE FROM kc WHERE spid = :spid AND ck = :ck"), key);
                break;
            case 6: // empty values
                db::exec(c, QStringLiteral("UPDATE kc SET cbj = NULL WHERE spid = :spid AND ck = :ck"), key);
                break;
            }
        }
        // Some rounds are rolled back: the totals go back with the rows.
        if (round % 7 != 3)
            t.commit();
    }
    QVERIFY(f.shop.count(QStringLiteral("kc")) > 60);
    for (qint64 ck : stores) {
        const QPair<double, double> full = f.fullSums(ck);
        db::Transaction t(c);
        const stock::WarehouseTotals kept = stock::warehouseTotals(c, ck);
        QVERIFY2(std::abs(kept.quantity - full.first) < 1e-9,
                 qPrintable(QStringLiteral("%1 / %2").arg(kept.quantity, 0, 'f', 12).arg(full.first, 0, 'f', 12)));
        QVERIFY2(std::abs(kept.value - full.second) < 0.005,
                 qPrintable(QStringLiteral("%1 / %2").arg(kept.value, 0, 'f', 6).arg(full.second, 0, 'f', 6)));
    }
    // A warehouse without stock rows has no totals: zero.
    db::Transaction t(c);
    QCOMPARE(stock::warehouseTotals(c, 999).quantity, 0.0);
}

void tst_StockBook::ledgerRows()
{
    Fixture f;
    db::Connection &c = f.shop.db();
    f.shop.setStock(QStringLiteral("G1"), f.main, 10, 1.003);
    f.shop.setStock(QStringLiteral("G2"), f.main, 2, 3.3333);
    f.shop.setStock(QStringLiteral("G1"), f.second, 4, 2.5);
    const auto ledger = [&](const QString &month, qint64 ck) {
        const auto r = f.shop.rows(QStringLiteral("SELECT sl, zje, cgsl, cgje, xssl, xsje, xscb, xslr FROM kcjs "
                                                  "WHERE rq = :rq AND ck = :ck"),
                                   {{"rq", month}, {"ck", ck}});
        if (r.isEmpty())
            return QString();
        QStringList cells;
        for (const QVariant &v : r[0])
            cells << QString::number(v.toDouble());
        return cells.join(QLatin1Char('|'));
    };
    {
        db::Transaction t(c);
        // One warehouse: only its row.
        stock::recomputeLedger(c, kDay, f.second);
        t.commit();
    }
    QCOMPARE(f.shop.count(QStringLiteral("kcjs")), 1);
    QCOMPARE(ledger(QStringLiteral("2026-03"), f.second), QStringLiteral("4|10|0|0|0|0|0|0"));
    {
        db::Transaction t(c);
        stock::addToLedger(c, kDay, f.second, {3, 0.1, 0, 0, 0, 0});
        stock::addToLedger(c, kDay, f.second, {1, 0.2, 2, 20, 12.345, 7.655});
        // A row created by an addition starts with the warehouse's stock: 10 × 1.003 + 2 × 3.3333,
        // its value to the cent.
        stock::addToLedger(c, QDate(2026, 4, 2), f.main, {0, 0, 1, 2, 1, 1});
        stock::recomputeLedgerOfEveryWarehouse(c, kDay);
        t.commit();
    }
    QCOMPARE(ledger(QStringLiteral("2026-03"), f.second), QStringLiteral("4|10|4|0.3|2|20|12.35|7.66"));
    QCOMPARE(ledger(QStringLiteral("2026-04"), f.main), QStringLiteral("12|16.7|0|0|1|2|1|1"));
    QCOMPARE(ledger(QStringLiteral("2026-03"), f.main), QStringLiteral("12|16.7|0|0|0|0|0|0"));
    // Every warehouse has its row of the month.
    QCOMPARE(f.shop.count(QStringLiteral("kcjs"), QStringLiteral("rq = '2026-03'")),
             f.shop.count(QStringLiteral("ckxx")));
    // The stock moves: a recompute takes the new figures, the purchase columns stay.
    {
        db::Transaction t(c);
        stock::moveStock(c, f.second, {{QStringLiteral("G2"), 5, 2}});
        stock::recomputeLedger(c, kDay, f.second);
        t.commit();
    }
    QCOMPARE(ledger(QStringLiteral("2026-03"), f.second), QStringLiteral("9|20|4|0.3|2|20|12.35|7.66"));
}

void tst_StockBook::dayTotals()
{
    Fixture f;
    db::Connection &c = f.shop.db();
    const auto day = [&] {
        const auto r =
            f.shop.rows(QStringLiteral("SELECT cgsl, cgje, xssl, xsje, xscb, xslr, czy FROM tempyyfx WHERE rq = "
                                       "'2026-03-15'"));
        QStringList cells;
        for (const QVariant &v : r.value(0))
            cells << (v.isNull() ? QStringLiteral("-") : v.toString());
        return cells.join(QLatin1Char('|'));
    };
    {
        db::Transaction t(c);
        stock::addToDayTotals(c, kDay, {0, 0, 2, 19.99, 12, 7.99});
        t.commit();
    }
    QCOMPARE(day(), QStringLiteral("0|0|2|19.99|12|7.99|-"));
    {
        db::Transaction t(c);
        stock::addToDayTotals(c, kDay, {3, 0.1, 0, 0, 0, 0}, QStringLiteral("张三"));
        stock::addToDayTotals(c, kDay, {1, 0.2, -1, -0.01, 0, 0});
        t.commit();
    }
    // Added to the one row of the day; the operator of the purchase stays.
    QCOMPARE(f.shop.count(QStringLiteral("tempyyfx")), 1);
    QCOMPARE(day(), QStringLiteral("4|0.3|1|19.98|12|7.99|张三"));
}

void tst_StockBook::movements_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("expected"); // cg|ct|xs|xt
    QTest::newRow("purchase") << int(stock::Movement::Purchase) << "2.5|0|0|0";
    QTest::newRow("purchase return") << int(stock::Movement::PurchaseReturn) << "0|2.5|0|0";
    QTest::newRow("sale") << int(stock::Movement::Sale) << "0|0|2.5|0";
    QTest::newRow("customer return") << int(stock::Movement::CustomerReturn) << "0|0|0|2.5";
}

void tst_StockBook::movements()
{
    QFETCH(int, kind);
    QFETCH(QString, expected);
    Fixture f;
    {
        db::Transaction t(f.shop.db());
        stock::writeMovements(
            f.shop.db(), kDay, stock::Movement(kind),
            {{QStringLiteral("G1"), QStringLiteral("矿泉水"), 2.5}, {QStringLiteral("G2"), QStringLiteral("面包"), -1}},
            QStringLiteral("张三"));
        t.commit();
    }
    const auto rows =
        f.shop.rows(QStringLiteral("SELECT rq, spid, spmc, cg, ct, xs, xt, czy FROM tempspbd ORDER BY rowid"));
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0][0].toString() + rows[0][1].toString() + rows[0][2].toString() + rows[0][7].toString(),
             QStringLiteral("2026-03-15G1矿泉水张三"));
    QCOMPARE(QStringLiteral("%1|%2|%3|%4")
                 .arg(rows[0][3].toDouble())
                 .arg(rows[0][4].toDouble())
                 .arg(rows[0][5].toDouble())
                 .arg(rows[0][6].toDouble()),
             expected);
    QCOMPARE(rows[1][3].toDouble() + rows[1][4].toDouble() + rows[1][5].toDouble() + rows[1][6].toDouble(), -1.0);
}

void tst_StockBook::statisticsLines()
{
    Fixture f;
    stock::StatisticsLine withColour{QStringLiteral("G1"),
                                     QStringLiteral("矿泉水"),
                                     QStringLiteral("KQS"),
                                     QStringLiteral("瓶"),
                                     QStringLiteral("500ml"),
                                     QStringLiteral("蓝色"),
                                     1.255,
                                     3,
                                     3.77,
                                     0.5,
                                     QStringLiteral("李四")};
    stock::StatisticsLine withoutColour = withColour;
    withoutColour.ys.reset();
    withoutColour.sl = -3;
    {
        db::Transaction t(f.shop.db());
        stock::writeStatisticsLines(f.shop.db(),
                                    {QStringLiteral("CJ"), QStringLiteral("CJ20260315102030"), kDay,
                                     QStringLiteral("王五"), QStringLiteral("主仓库"), QStringLiteral("供货甲")},
                                    {withColour, withoutColour});
        t.commit();
    }
    const auto rows = f.shop.rows(QStringLiteral(
        "SELECT bz, djh, kdrq, spid, spmc, jm, dw, ggxh, ys, dj, sl, zje, lr, jbr, czy, ck, ywf, fdbz FROM tempxsph "
        "ORDER BY rowid"));
    QCOMPARE(rows.size(), 2);
    QStringList cells;
    for (const QVariant &v : rows[0])
        cells << (v.isNull() ? QStringLiteral("-") : v.toString());
    QCOMPARE(
        cells.join(QLatin1Char('|')),
        QStringLiteral(
            "CJ|CJ20260315102030|2026-03-15|G1|矿泉水|KQS|瓶|500ml|蓝色|1.26|3|3.77|0.5|王五|李四|主仓库|供货甲|-"));
    QVERIFY(rows[1][8].isNull());
    QCOMPARE(rows[1][10].toDouble(), -3.0);
}

void tst_StockBook::cash_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<double>("journal");
    QTest::addColumn<double>("balance");
    // The journal row and the balance booked by the two halves, as a save with a step for each does.
    QTest::addColumn<bool>("halves");
    QTest::newRow("paid out") << -15.0 << -15.0 << 85.0 << false;
    QTest::newRow("received, to the cent") << 10.005 << 10.01 << 110.01 << false;
    QTest::newRow("nothing paid") << -0.0 << 0.0 << 100.0 << false;
    QTest::newRow("received, in two halves") << 10.005 << 10.01 << 110.01 << true;
    QTest::newRow("paid out, in two halves") << -15.0 << -15.0 << 85.0 << true;
}

void tst_StockBook::cash()
{
    QFETCH(double, amount);
    QFETCH(bool, halves);
    Fixture f;
    f.shop.exec(QStringLiteral("UPDATE yhzh SET zje = 100 WHERE id = 1"));
    f.shop.exec(QStringLiteral("INSERT INTO yhzh (kmlb, kmmc, zje) VALUES ('全部银行合计 ', '工商银行', 50)"));
    {
        db::Transaction t(f.shop.db());
        const stock::CashEntry entry{kDay,
                                     QStringLiteral("CJ1"),
                                     QStringLiteral("采购进货"),
                                     amount,
                                     QStringLiteral("王五"),
                                     QStringLiteral("供货甲"),
                                     QStringLiteral("主仓库"),
                                     QStringLiteral("备注")};
        if (halves) {
            stock::moveAccountBalance(f.shop.db(), entry);
            stock::writeCashJournal(f.shop.db(), entry);
        } else {
            stock::bookCash(f.shop.db(), entry);
        }
        t.commit();
    }
    const auto rows = f.shop.rows(QStringLiteral("SELECT rq, did, dlx, je, jbr, gkmc, ckmc, kmmc, bz, "
                                                 "printf('%.2f', je) FROM xjyh"));
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0][0].toString() + rows[0][1].toString() + rows[0][2].toString() + rows[0][4].toString() +
                 rows[0][5].toString() + rows[0][6].toString() + rows[0][7].toString() + rows[0][8].toString(),
             QStringLiteral("2026-03-15CJ1采购进货王五供货甲主仓库现金备注"));
    QTEST(rows[0][3].toDouble(), "journal");
    QVERIFY(!rows[0][9].toString().startsWith(QLatin1Char('-')) || rows[0][3].toDouble() < 0);
    QTEST(f.shop.value(QStringLiteral("SELECT zje FROM yhzh WHERE id = 1")).toDouble(), "balance");
    QCOMPARE(f.shop.value(QStringLiteral("SELECT zje FROM yhzh WHERE kmmc = '工商银行'")).toDouble(), 50.0);
}

void tst_StockBook::cashRefusesAnUnknownAccount()
{
    Fixture f;
    const QStringList before = bookedTables(f.shop);
    {
        db::Transaction t(f.shop.db());
        stock::CashEntry entry{kDay, QStringLiteral("CJ1"), QStringLiteral("采购进货"), -5};
        entry.account = 42;
        QVERIFY_THROWS_EXCEPTION(db::Error, stock::bookCash(f.shop.db(), entry));
        QVERIFY_THROWS_EXCEPTION(db::Error, stock::moveAccountBalance(f.shop.db(), entry));
        QVERIFY_THROWS_EXCEPTION(db::Error, stock::writeCashJournal(f.shop.db(), entry));
    }
    QCOMPARE(bookedTables(f.shop), before);
}

void tst_StockBook::reverseJournal_data()
{
    QTest::addColumn<bool>("byId");     // the journal row names its account by id
    QTest::addColumn<bool>("halves");   // read, reversed and deleted as three steps
    QTest::addColumn<double>("first");  // the first 工商银行 afterwards
    QTest::addColumn<double>("second"); // the second 工商银行 afterwards
    // Two accounts share a name; the document booked 30 to the second and 10 to 现金.
    QTest::newRow("booked by id") << true << false << 50.0 << 70.0;
    QTest::newRow("booked by id, in steps") << true << true << 50.0 << 70.0;
    // A row written before the journal named its account by id: the first account of its name.
    QTest::newRow("named only") << false << false << 20.0 << 100.0;
}

// Deleting a document takes back from each account exactly what the journal row booked there,
// when two accounts share a name.
void tst_StockBook::reverseJournal()
{
    QFETCH(bool, byId);
    QFETCH(bool, halves);
    Fixture f;
    db::Connection &c = f.shop.db();
    f.shop.exec(QStringLiteral("UPDATE yhzh SET zje = 100 WHERE id = 1"));
    f.shop.exec(QStringLiteral("INSERT INTO yhzh (kmlb, kmmc, zje) VALUES ('银行', '工商银行', 50), "
                               "('银行', '工商银行', 70)"));
    const qint64 second = f.shop.value(QStringLiteral("SELECT max(id) FROM yhzh WHERE kmmc = '工商银行'")).toLongLong();
    {
        db::Transaction t(c);
        stock::CashEntry entry{kDay, QStringLiteral("XS1"), QStringLiteral("商品销售"), 30};
        entry.account = second;
        stock::bookCash(c, entry);
        stock::bookCash(c, {kDay, QStringLiteral("XS1"), QStringLiteral("商品销售"), 10});
        stock::bookCash(c, {kDay, QStringLiteral("XS2"), QStringLiteral("商品销售"), 7});
        t.commit();
    }
    QCOMPARE(f.shop.value(QStringLiteral("SELECT zhid FROM xjyh WHERE did = 'XS1' AND je = 30")).toLongLong(), second);
    if (!byId)
        f.shop.exec(QStringLiteral("UPDATE xjyh SET zhid = NULL"));
    {
        db::Transaction t(c);
        if (halves) {
            const QVector<stock::JournalBooking> booked = stock::journalBookings(c, QStringLiteral("XS1"));
            QCOMPARE(booked.size(), 2);
            stock::deleteJournalRows(c, QStringLiteral("XS1"));
            stock::reverseBookings(c, booked);
        } else {
            stock::reverseJournal(c, QStringLiteral("XS1"));
        }
        t.commit();
    }
    QTEST(f.shop.value(QStringLiteral("SELECT zje FROM yhzh WHERE kmmc = '工商银行' ORDER BY id LIMIT 1")).toDouble(),
          "first");
    QTEST(f.shop.value(QStringLiteral("SELECT zje FROM yhzh WHERE id = :id"), {{"id", second}}).toDouble(), "second");
    QCOMPARE(f.shop.value(QStringLiteral("SELECT zje FROM yhzh WHERE id = 1")).toDouble(), 107.0);
    QCOMPARE(f.shop.rows(QStringLiteral("SELECT did FROM xjyh")).size(), 1);
    // Outside a save's transaction nothing is reversed.
    QVERIFY_THROWS_EXCEPTION(db::Error, stock::reverseJournal(c, QStringLiteral("XS2")));
    QCOMPARE(f.shop.rows(QStringLiteral("SELECT did FROM xjyh")).size(), 1);
}

void tst_StockBook::statisticsLineFromARow_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<double>("sign");
    QTest::addColumn<bool>("withColumns");
    QTest::addColumn<QString>("expected"); // spid|spmc|jm|dw|ggxh|ys|dj|sl|zje|lr|czy
    const QString goods = QStringLiteral("'G1' AS spid, '矿泉水' AS spmc, 'KQS' AS jm, '瓶' AS dw, '500ml' AS ggxh, ");
    QTest::newRow("purchase line") << goods + QStringLiteral("2.5 AS dj, 4 AS sl, 10 AS zje") << 1.0 << false
                                   << QStringLiteral("G1|矿泉水|KQS|瓶|500ml|-|2.5|4|10|0|王五");
    QTest::newRow("return, negated") << goods + QStringLiteral("2.5 AS dj, 4 AS sl, 10 AS zje") << -1.0 << false
                                     << QStringLiteral("G1|矿泉水|KQS|瓶|500ml|-|2.5|-4|-10|0|王五");
    QTest::newRow("sale with colour and profit")
        << goods + QStringLiteral("'蓝色' AS colour, 3 AS price, 2 AS sl, 6 AS zje, 1.5 AS gain") << 1.0 << true
        << QStringLiteral("G1|矿泉水|KQS|瓶|500ml|蓝色|3|2|6|1.5|王五");
    QTest::newRow("colour absent") << goods +
                                          QStringLiteral("NULL AS colour, 3 AS price, 2 AS sl, 6 AS zje, 1.5 AS gain")
                                   << -1.0 << true << QStringLiteral("G1|矿泉水|KQS|瓶|500ml|-|3|-2|-6|-1.5|王五");
}

void tst_StockBook::statisticsLineFromARow()
{
    QFETCH(QString, sql);
    QFETCH(double, sign);
    QFETCH(bool, withColumns);
    Fixture f;
    const db::Rows rows = db::readAll(f.shop.db(), QStringLiteral("SELECT ") + sql);
    const stock::StatisticsLine l =
        withColumns
            ? stock::statisticsLineFrom(rows.first(), QStringLiteral("王五"), sign,
                                        {QStringLiteral("price"), QStringLiteral("colour"), QStringLiteral("gain")})
            : stock::statisticsLineFrom(rows.first(), QStringLiteral("王五"), sign);
    QTEST(QStringList({l.spid, l.spmc, l.jm, l.dw, l.ggxh, l.ys.value_or(QStringLiteral("-")), QString::number(l.dj),
                       QString::number(l.sl), QString::number(l.zje), QString::number(l.lr), l.czy})
              .join(QLatin1Char('|')),
          "expected");
}

// The summaries equal a plain GROUP BY over the lines after every step of a sequence of
// documents written and deleted, on several days, of every kind, with and without names; a
// deletion of one kind of a number keeps the other kind's lines of that number.
void tst_StockBook::summariesFollowTheLines()
{
    Fixture f;
    db::Connection &c = f.shop.db();
    QRandomGenerator random(33);
    const QStringList kinds{QStringLiteral("CJ"), QStringLiteral("ct"), QStringLiteral("xs"), QStringLiteral("xt")};
    const QStringList handlers{QStringLiteral("王五"), QStringLiteral("李四"), QString()};
    const QStringList warehouses{QStringLiteral("主仓库"), QStringLiteral("二号仓")};
    const QStringList partners{QStringLiteral("甲客户"), QStringLiteral("供货甲"), QString()};
    QStringList written;
    for (int step = 0; step < 60; ++step) {
        db::Transaction t(c);
        if (!written.isEmpty() && random.bounded(3) == 0) {
            const QString number = written.takeAt(random.bounded(int(written.size())));
            // A sale number may carry a whole return's lines: delete one kind of it only.
            if (random.bounded(2) == 0)
                stock::removeStatisticsLines(c, number, QStringLiteral("xt"));
            else
                stock::removeStatisticsLines(c, number);
        } else {
            const QString kind = kinds[random.bounded(int(kinds.size()))];
            const QString number = QStringLiteral("D%1").arg(random.bounded(15));
            const double sign = kind == QLatin1String("ct") || kind == QLatin1String("xt") ? -1 : 1;
            QVector<stock::StatisticsLine> lines;
            for (int i = 0, n = 1 + random.bounded(3); i < n; ++i) {
                stock::StatisticsLine l;
                l.spid = QStringLiteral("G%1").arg(1 + random.bounded(3));
                l.sl = sign * (1 + random.bounded(9));
                l.dj = random.bounded(1000) / 100.0;
                l.zje = sign * random.bounded(10000) / 100.0;
                l.lr = kind.startsWith(QLatin1Char('x'), Qt::CaseInsensitive) ? sign * random.bounded(500) / 100.0 : 0;
                lines << l;
            }
            stock::writeStatisticsLines(
                c,
                {kind, number, kDay.addDays(random.bounded(3)), handlers[random.bounded(int(handlers.size()))],
                 warehouses[random.bounded(int(warehouses.size()))], partners[random.bounded(int(partners.size()))]},
                lines);
            written << number;
        }
        t.commit();
        QCOMPARE(testing::statisticsSummaries(f.shop, false), testing::statisticsSummaries(f.shop, true));
    }
    QVERIFY(!testing::statisticsSummaries(f.shop, false).isEmpty());
    // Every line gone: no summary row is left behind.
    {
        db::Transaction t(c);
        for (int n = 0; n < 15; ++n)
            stock::removeStatisticsLines(c, QStringLiteral("D%1").arg(n));
        t.commit();
    }
    QCOMPARE(f.shop.rows(QStringLiteral("SELECT * FROM statistics_summary")).size(), 0);
    // Made again from the lines, as an upgrade does.
    f.shop.exec(QStringLiteral("INSERT INTO tempxsph (bz, djh, kdrq, sl, zje, lr, jbr) VALUES "
                               "('xs', 'X1', '2026-03-01 10:00:00', 2, 5, 1, '王五'), ('xs', 'X2', '2026-03-01', 1, 3, "
                               "NULL, '王五'), ('CJ', 'C1', '2026-03-02', 4, 8, 0, NULL)"));
    {
        db::Transaction t(c);
        stock::rebuildStatisticsSummaries(c);
        t.commit();
    }
    QCOMPARE(testing::statisticsSummaries(f.shop, false),
             QStringList({QStringLiteral("2026-03-01|xs|王五|||3.00|8.00|7.00|1.00|2"),
                          QStringLiteral("2026-03-02|CJ||||4.00|8.00|8.00|0.00|1")}));
}

void tst_StockBook::headerDiscount_data()
{
    QTest::addColumn<double>("payable");
    QTest::addColumn<double>("paid");
    QTest::addColumn<int>("choice");
    QTest::addColumn<bool>("asks");
    QTest::addColumn<QString>("yhje"); // "-" for none
    const int none = int(stock::Shortfall::None), discount = int(stock::Shortfall::Discount),
              debt = int(stock::Shortfall::Debt);
    QTest::newRow("paid in full") << 15.0 << 15.0 << none << false << "0";
    QTest::newRow("paid in full, a choice left over") << 15.0 << 15.0 << discount << false << "0";
    QTest::newRow("short, discount") << 15.0 << 10.0 << discount << false << "5";
    QTest::newRow("short, debt") << 15.0 << 10.0 << debt << false << "0";
    QTest::newRow("short without a choice") << 15.0 << 10.0 << none << true << "-";
    QTest::newRow("more paid: none, whatever was chosen") << 15.0 << 20.0 << discount << false << "-";
    QTest::newRow("more paid, no choice") << 15.0 << 20.0 << none << false << "-";
    QTest::newRow("equal to the cent") << 0.1 + 0.2 << 0.3 << none << false << "0";
    QTest::newRow("short by a cent") << 10.01 << 10.0 << discount << false << "0.01";
}

void tst_StockBook::headerDiscount()
{
    QFETCH(double, payable);
    QFETCH(double, paid);
    QFETCH(int, choice);
    QTEST(stock::needsShortfallChoice(payable, paid, stock::Shortfall(choice)), "asks");
    const std::optional<double> yhje = stock::headerDiscount(payable, paid, stock::Shortfall(choice));
    QTEST(yhje ? QString::number(*yhje) : QStringLiteral("-"), "yhje");
}

QTEST_GUILESS_MAIN(tst_StockBook)
#include "tst_stock_book.moc"
