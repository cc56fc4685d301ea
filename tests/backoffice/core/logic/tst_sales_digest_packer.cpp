// The back office packs the sales lines digest of past days on a thread of its own while the
// program goes on: today stays unpacked, a save of the program's own connection meanwhile goes
// through, and closing the program mid-round ends the round.
#include "backoffice/core/logic/data_module.h"
#include "backoffice/core/logic/sales_digest_packer.h"
#include "platform/sys/clock.h"
#include "tests/support/testshop.h"

#include <QtTest>

using testing::TestShop;

namespace
{

// A bill with one line on each of the last `days` days up to today.
void addBills(TestShop &shop, int days)
{
    for (int d = 0; d < days; ++d) {
        const QString id = QStringLiteral("XS%1").arg(d);
        const QString date = sys::Clock::today().addDays(-d).toString(Qt::ISODate) + QStringLiteral(" 10:00:00");
        shop.exec(QStringLiteral("INSERT INTO posxsd (id, xsrq) VALUES (:id, :d)"), {{"id", id}, {"d", date}});
        shop.exec(QStringLiteral("INSERT INTO posxssp (xsid, spid, sl, dj, zje) VALUES (:id, 'A', 1, 2, 2)"),
                  {{"id", id}});
    }
}

} // namespace

class TestSalesDigestPacker : public QObject
{
    Q_OBJECT
  private Q_SLOTS:
    void packsThePastDaysBesideASave()
    {
        TestShop shop;
        addBills(shop, 30);
        SalesDigestPacker packer(shop.databasePath(), db::Cipher::rawKey(shop.key()));
        packer.start();
        // The program's own connection saves while the round runs.
        shop.exec(QStringLiteral("INSERT INTO posxsd (id, xsrq) VALUES ('NOW', :now)"),
                  {{"now", sys::Clock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))}});
        packer.waitForRound();
        QCOMPARE(packer.packedDays(), 29);
        QCOMPARE(shop.count(QStringLiteral("sales_digest_blocks"), QStringLiteral("ly = 'posxssp'")), 29);
        QCOMPARE(shop.count(QStringLiteral("sales_digest_blocks"), QStringLiteral("ly = 'posxssp' AND rq = :d"),
                            {{"d", sys::Clock::today().toString(Qt::ISODate)}}),
                 0);
        QCOMPARE(shop.value(QStringLiteral("SELECT n FROM line_totals('posxssp', '2000-01-01', '2100-01-01')")).toInt(),
                 30);
        // A second round finds nothing left to pack.
        packer.start();
        packer.waitForRound();
        QCOMPARE(packer.packedDays(), 29);
    }

    // Two programs pack the same file at once (two back offices, or a round and a new one): each
    // day is packed once or packed again whole, the keys are numbered once, and the totals are
    // those of the lines.
    void twoPackersAtOnce()
    {
        TestShop shop;
        addBills(shop, 120);
        for (int d = 0; d < 120; d += 3)
            shop.exec(QStringLiteral("INSERT INTO posxssp (xsid, spid, sl, dj, zje) VALUES (:id, :g, 2, 3, 6)"),
                      {{"id", QStringLiteral("XS%1").arg(d)}, {"g", QStringLiteral("B%1").arg(d % 7)}});
        {
            SalesDigestPacker first(shop.databasePath(), db::Cipher::rawKey(shop.key()));
            SalesDigestPacker second(shop.databasePath(), db::Cipher::rawKey(shop.key()));
            first.start();
            second.start();
            first.waitForRound();
            second.waitForRound();
            QVERIFY(first.packedDays() + second.packedDays() >= 119);
        }
        QCOMPARE(shop.count(QStringLiteral("sales_digest_blocks"), QStringLiteral("ly = 'posxssp'")), 119);
        QCOMPARE(shop.value(QStringLiteral("SELECT count(*) = count(DISTINCT lower(spid)) FROM sales_digest_keys "
                                           "WHERE ly = 'posxssp'"))
                     .toInt(),
                 1);
        QCOMPARE(shop.count(QStringLiteral("sales_digest_keys"), QStringLiteral("ly = 'posxssp'")), 8);
        const QString digest = QStringLiteral("SELECT group_concat(spid || ':' || n || ':' || sl || ':' || zje, ' ') "
                                              "FROM line_totals('posxssp', '2000-01-01', '2100-01-01')");
        const QString lines =
            QStringLiteral("SELECT group_concat(spid || ':' || n || ':' || sl || ':' || zje, ' ') FROM "
                           "(SELECT l.spid, count(*) AS n, sum(l.sl) AS sl, sum(l.zje) AS zje FROM posxsd d "
                           "JOIN posxssp l ON l.xsid = d.id GROUP BY l.spid ORDER BY l.spid)");
        QCOMPARE(shop.value(digest).toString(), shop.value(lines).toString());
    }

    void closingEndsARound()
    {
        TestShop shop;
        addBills(shop, 400);
        {
            SalesDigestPacker packer(shop.databasePath(), db::Cipher::rawKey(shop.key()));
            packer.start();
        }
        // Whatever was packed is whole: the totals are those of the lines.
        QCOMPARE(shop.value(QStringLiteral("SELECT n FROM line_totals('posxssp', '2000-01-01', '2100-01-01')")).toInt(),
                 400);
        QVERIFY(shop.count(QStringLiteral("sales_digest_blocks")) < 399);
    }

    // The back office's data module packs over a connection of its own; over a borrowed one
    // (tests) it leaves that to the owner.
    void theProgramsDataModulePacks()
    {
        TestShop shop;
        addBills(shop, 5);
        {
            DataModule borrowed(&shop.db());
            borrowed.packSalesDigest();
            QTest::qWait(100);
            QCOMPARE(shop.count(QStringLiteral("sales_digest_blocks")), 0);
        }
        DataModule program; // opens data/data.mdb under the current directory
        program.packSalesDigest();
        QTRY_COMPARE(shop.count(QStringLiteral("sales_digest_blocks"), QStringLiteral("ly = 'posxssp'")), 4);
    }

    void aShopThatCannotBeOpenedLeavesNothing()
    {
        SalesDigestPacker packer(QStringLiteral("/nonexistent/data.mdb"), db::Cipher::plain());
        packer.start();
        packer.waitForRound();
        QCOMPARE(packer.packedDays(), 0);
    }
};

QTEST_MAIN(TestSalesDigestPacker)
#include "tst_sales_digest_packer.moc"
