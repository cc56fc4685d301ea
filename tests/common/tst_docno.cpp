#include "common/docno.h"
#include "platform/db/error.h"
#include "platform/sys/clock.h"
#include "tests/support/testshop.h"

#include <QtTest>

using testing::TestShop;

namespace {
// The tables these tests write keys into (the shop schema has them; a missing one is made).
void ensureTables(TestShop &shop)
{
    shop.db().execScript(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS tmp (dh TEXT COLLATE NOCASE, idate TEXT COLLATE NOCASE);"
        "CREATE TABLE IF NOT EXISTS jhd (id TEXT COLLATE NOCASE PRIMARY KEY);"
        "CREATE TABLE IF NOT EXISTS lsxsd (id TEXT COLLATE NOCASE PRIMARY KEY);"
        "CREATE TABLE IF NOT EXISTS kcdbd (id TEXT COLLATE NOCASE PRIMARY KEY);"
        "CREATE TABLE IF NOT EXISTS bsd (id TEXT COLLATE NOCASE PRIMARY KEY);"
        "CREATE TABLE IF NOT EXISTS jhgl (jhid TEXT COLLATE NOCASE);"));
}

QDateTime at(int y, int mo, int d, int h, int mi, int s, int ms = 0) { return {QDate(y, mo, d), QTime(h, mi, s, ms)}; }
} // namespace

class TestDocNo : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyKindStartsWithTheClocksTime_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("expected");
        // The fixture's clock: 2026-03-15 10:20:30.045.
        const auto row = [](const shop::DocumentKind &k, const char *expected) {
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(k.prefix), QLatin1String(k.pattern))))
                << QString::fromLatin1(k.prefix) << QString::fromLatin1(k.pattern) << QString::fromLatin1(expected);
        };
        using namespace shop::documents;
        row(PurchaseReceipt, "CJ20260315102030");
        row(PurchaseReturn, "CT26031510203045");
        row(GiftRedemption, "DH260315102030045");
        row(CounterReturn, "XT260315102045");
        row(TransferOnOpen, "DB260315102030");
        row(TransferAfterSave, "DB26031510203045");
        row(Loss, "BS20260315102030");
        row(Loan, "JH26315102030");
        row(LoanReturn, "HH260315102030");
    }

    void everyKindStartsWithTheClocksTime()
    {
        QFETCH(QString, prefix);
        QFETCH(QString, pattern);
        QFETCH(QString, expected);
        TestShop shop;
        ensureTables(shop);
        QCOMPARE(shop::newDocumentNumber(shop.db(), prefix, pattern, QString()), expected);
    }

    // A number is never given twice, even when the clock has not moved (the second is drawn
    // a millisecond later, or as many as the pattern needs to change).
    void fixedClockTwiceInARow_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("third");
        QTest::newRow("milliseconds") << "yymmddhhnnssz" << "LS26031510203045" << "LS26031510203046"
                                      << "LS26031510203047";
        QTest::newRow("seconds") << "yyyymmddhhnnss" << "LS20260315102030" << "LS20260315102031"
                                 << "LS20260315102032";
        QTest::newRow("loan sale") << "yymdhns" << "LS26315102030" << "LS26315102031" << "LS26315102032";
    }

    void fixedClockTwiceInARow()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, third);
        TestShop shop;
        ensureTables(shop);
        const QString table = QStringLiteral("lsxsd");
        QCOMPARE(shop::newDocumentNumber(shop.db(), QStringLiteral("LS"), pattern, table), first);
        QCOMPARE(shop::newDocumentNumber(shop.db(), QStringLiteral("LS"), pattern, table), second);
        // Not saved yet: the first is still not handed out again.
        QCOMPARE(shop::newDocumentNumber(shop.db(), QStringLiteral("LS"), pattern, table), third);
    }

    void prefixesAndDatabasesDoNotShareTheirMemory()
    {
        {
            TestShop shop;
            ensureTables(shop);
            QCOMPARE(shop::newDocumentNumber(shop.db(), shop::documents::PurchaseReceipt), QStringLiteral("CJ20260315102030"));
            QCOMPARE(shop::newDocumentNumber(shop.db(), shop::documents::Loss), QStringLiteral("BS20260315102030"));
        }
        // Another shop at the same time starts from the clock again.
        TestShop other;
        ensureTables(other);
        QCOMPARE(shop::newDocumentNumber(other.db(), shop::documents::PurchaseReceipt), QStringLiteral("CJ20260315102030"));
    }

    void numberThatExistsInItsTableIsSkipped()
    {
        TestShop shop;
        ensureTables(shop);
        // Saved by another program (or before a restart): the numbers of this second and the next.
        shop.exec(QStringLiteral("INSERT INTO jhd (id) VALUES ('cj20260315102030'), ('CJ20260315102031')"));
        QCOMPARE(shop::newDocumentNumber(shop.db(), shop::documents::PurchaseReceipt), QStringLiteral("CJ20260315102032"));
    }

    void numberThatExistsAsAWorkingLineIsSkipped()
    {
        TestShop shop;
        ensureTables(shop);
        shop.exec(QStringLiteral("INSERT INTO tmp (dh) VALUES ('DB260315102030')"));
        QCOMPARE(shop::newDocumentNumber(shop.db(), shop::documents::TransferOnOpen), QStringLiteral("DB260315102031"));
    }

    // Without leading zeros, 2026-01-11 01:02:03 and 2026-11-01 01:02:03 both read 26111123.
    void loanPatternsWhereTwoTimesGiveTheSameText_data()
    {
        QTest::addColumn<QDateTime>("firstTime");
        QTest::addColumn<QDateTime>("secondTime");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("clash");
        QTest::addColumn<QString>("next");
        QTest::newRow("yymdhns month and day") << at(2026, 1, 11, 1, 2, 3) << at(2026, 11, 1, 1, 2, 3) << "yymdhns"
                                               << "JH26111123" << "JH26111124";
        QTest::newRow("yymdhns hour and minute") << at(2026, 3, 5, 1, 12, 3) << at(2026, 3, 5, 11, 2, 3) << "yymdhns"
                                                 << "JH26351123" << "JH26351124";
        QTest::newRow("yymmddhns hour and minute") << at(2026, 3, 5, 1, 12, 3) << at(2026, 3, 5, 11, 2, 3)
                                                   << "yymmddhns" << "JH2603051123" << "JH2603051124";
    }

    void loanPatternsWhereTwoTimesGiveTheSameText()
    {
        QFETCH(QDateTime, firstTime);
        QFETCH(QDateTime, secondTime);
        QFETCH(QString, pattern);
        QFETCH(QString, clash);
        QFETCH(QString, next);
        const QString prefix = QStringLiteral("JH");
        const QString table = QStringLiteral("jhgl");
        const QString key = QStringLiteral("jhid");
        {
            TestShop shop;
            ensureTables(shop);
            sys::Clock::set(firstTime);
            QCOMPARE(shop::newDocumentNumber(shop.db(), prefix, pattern, table, key), clash);
            sys::Clock::set(secondTime);
            QCOMPARE(shop::newDocumentNumber(shop.db(), prefix, pattern, table, key), next);
        }
        // Saved by another program: a fresh memory still finds it in the table.
        TestShop other;
        ensureTables(other);
        other.exec(QStringLiteral("INSERT INTO jhgl (jhid) VALUES (:id)"), {{QStringLiteral("id"), clash}});
        sys::Clock::set(secondTime);
        QCOMPARE(shop::newDocumentNumber(other.db(), prefix, pattern, table, key), next);
    }

    void tableAndColumnNamesAreChecked_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::newRow("statement in the table") << "jhd; DROP TABLE jhd" << "id";
        QTest::newRow("quote in the column") << "jhd" << "id' OR '1'='1";
        QTest::newRow("upper case") << "JHD" << "id";
        QTest::newRow("qualified") << "main.jhd" << "id";
        QTest::newRow("empty column") << "jhd" << "";
    }

    void tableAndColumnNamesAreChecked()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        TestShop shop;
        ensureTables(shop);
        QVERIFY_THROWS_EXCEPTION(db::Error,
                                 shop::newDocumentNumber(shop.db(), QStringLiteral("CJ"), QStringLiteral("yyyy"), table, column));
        QCOMPARE(shop.count(QStringLiteral("jhd")), 0);
        QVERIFY(shop.value(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'jhd'")).toInt() == 1);
    }

    void lineKeys()
    {
        TestShop shop;
        ensureTables(shop);
        // 46 ms is already a line of another document.
        shop.exec(QStringLiteral("INSERT INTO tmp (dh, idate) VALUES ('CJ1', '26031510203046')"));
        QCOMPARE(shop::newLineKey(shop.db()), QStringLiteral("26031510203045"));
        QCOMPARE(shop::newLineKey(shop.db()), QStringLiteral("26031510203047"));
        sys::Clock::advance(955); // 10:20:31.000
        QCOMPARE(shop::newLineKey(shop.db()), QStringLiteral("2603151020310"));
    }
};

QTEST_MAIN(TestDocNo)
#include "tst_docno.moc"
