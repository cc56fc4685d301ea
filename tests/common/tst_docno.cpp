#include "common/dateformat.h"
#include "common/docno.h"
#include "common/running_program.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/sys/clock.h"
#include "tests/support/testshop.h"

#include <QProcess>
#include <QSysInfo>
#include <QtTest>
#include <cstdio>
#include <sqlite3.h>

using testing::TestShop;

namespace
{
// The tables these tests write keys into (the shop schema has them; a missing one is made).
void ensureTables(TestShop &shop)
{
    shop.db().execScript(
        QStringLiteral("CREATE TABLE IF NOT EXISTS tmp (dh TEXT COLLATE NOCASE, idate TEXT COLLATE NOCASE);"
                       "CREATE TABLE IF NOT EXISTS jhd (id TEXT COLLATE NOCASE PRIMARY KEY);"
                       "CREATE TABLE IF NOT EXISTS lsxsd (id TEXT COLLATE NOCASE PRIMARY KEY);"
                       "CREATE TABLE IF NOT EXISTS kcdbd (id TEXT COLLATE NOCASE PRIMARY KEY);"
                       "CREATE TABLE IF NOT EXISTS bsd (id TEXT COLLATE NOCASE PRIMARY KEY);"
                       "CREATE TABLE IF NOT EXISTS jhgl (jhid TEXT COLLATE NOCASE);"));
}

QDateTime at(int y, int mo, int d, int h, int mi, int s, int ms = 0)
{
    return {QDate(y, mo, d), QTime(h, mi, s, ms)};
}

// Draws as a save does: inside a write transaction.
QString drawn(db::Connection &c, const QString &prefix, const QString &pattern, const QString &table,
              const QString &key = QStringLiteral("id"))
{
    db::Transaction t(c);
    const QString number = shop::newDocumentNumber(c, prefix, pattern, table, key);
    t.commit();
    return number;
}
QString drawn(db::Connection &c, const shop::DocumentKind &kind)
{
    db::Transaction t(c);
    const QString number = shop::newDocumentNumber(c, kind);
    t.commit();
    return number;
}
QString lineKey(db::Connection &c)
{
    db::Transaction t(c);
    const QString key = shop::newLineKey(c);
    t.commit();
    return key;
}
} // namespace

class TestDocNo : public QObject
{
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
        QCOMPARE(drawn(shop.db(), prefix, pattern, QString()), expected);
    }

    // A number is never given twice, even when the clock has not moved (the second is drawn
    // a millisecond later, or as many as the pattern needs to change).
    void fixedClockTwiceInARow_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("third");
        QTest::newRow("milliseconds") << "yymmddhhnnssz"
                                      << "LS26031510203045"
                                      << "LS26031510203046"
                                      << "LS26031510203047";
        QTest::newRow("seconds") << "yyyymmddhhnnss"
                                 << "LS20260315102030"
                                 << "LS20260315102031"
                                 << "LS20260315102032";
        QTest::newRow("loan sale") << "yymdhns"
                                   << "LS26315102030"
                                   << "LS26315102031"
                                   << "LS26315102032";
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
        QCOMPARE(drawn(shop.db(), QStringLiteral("LS"), pattern, table), first);
        QCOMPARE(drawn(shop.db(), QStringLiteral("LS"), pattern, table), second);
        // Not saved yet: the first is still not handed out again.
        QCOMPARE(drawn(shop.db(), QStringLiteral("LS"), pattern, table), third);
    }

    void prefixesAndDatabasesDoNotShareTheirMemory()
    {
        {
            TestShop shop;
            ensureTables(shop);
            QCOMPARE(drawn(shop.db(), shop::documents::PurchaseReceipt), QStringLiteral("CJ20260315102030"));
            QCOMPARE(drawn(shop.db(), shop::documents::Loss), QStringLiteral("BS20260315102030"));
        }
        // Another shop at the same time starts from the clock again.
        TestShop other;
        ensureTables(other);
        QCOMPARE(drawn(other.db(), shop::documents::PurchaseReceipt), QStringLiteral("CJ20260315102030"));
    }

    void numberThatExistsInItsTableIsSkipped()
    {
        TestShop shop;
        ensureTables(shop);
        // Saved by another program (or before a restart): the numbers of this second and the next.
        shop.exec(QStringLiteral("INSERT INTO jhd (id) VALUES ('cj20260315102030'), ('CJ20260315102031')"));
        QCOMPARE(drawn(shop.db(), shop::documents::PurchaseReceipt), QStringLiteral("CJ20260315102032"));
    }

    void numberThatExistsAsAWorkingLineIsSkipped()
    {
        TestShop shop;
        ensureTables(shop);
        shop.exec(QStringLiteral("INSERT INTO tmp (dh) VALUES ('DB260315102030')"));
        QCOMPARE(drawn(shop.db(), shop::documents::TransferOnOpen), QStringLiteral("DB260315102031"));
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
                                               << "JH26111123"
                                               << "JH26111124";
        QTest::newRow("yymdhns hour and minute") << at(2026, 3, 5, 1, 12, 3) << at(2026, 3, 5, 11, 2, 3) << "yymdhns"
                                                 << "JH26351123"
                                                 << "JH26351124";
        QTest::newRow("yymmddhns hour and minute")
            << at(2026, 3, 5, 1, 12, 3) << at(2026, 3, 5, 11, 2, 3) << "yymmddhns"
            << "JH2603051123"
            << "JH2603051124";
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
            QCOMPARE(drawn(shop.db(), prefix, pattern, table, key), clash);
            sys::Clock::set(secondTime);
            QCOMPARE(drawn(shop.db(), prefix, pattern, table, key), next);
        }
        // Saved by another program: a fresh memory still finds it in the table.
        TestShop other;
        ensureTables(other);
        other.exec(QStringLiteral("INSERT INTO jhgl (jhid) VALUES (:id)"), {{QStringLiteral("id"), clash}});
        sys::Clock::set(secondTime);
        QCOMPARE(drawn(other.db(), prefix, pattern, table, key), next);
    }

    void tableAndColumnNamesAreChecked_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::newRow("statement in the table") << "jhd; DROP TABLE jhd"
                                                << "id";
        QTest::newRow("quote in the column") << "jhd"
                                             << "id' OR '1'='1";
        QTest::newRow("upper case") << "JHD"
                                    << "id";
        QTest::newRow("qualified") << "main.jhd"
                                   << "id";
        QTest::newRow("empty column") << "jhd"
                                      << "";
    }

    void tableAndColumnNamesAreChecked()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        TestShop shop;
        ensureTables(shop);
        QVERIFY_THROWS_EXCEPTION(db::Error,
                                 drawn(shop.db(), QStringLiteral("CJ"), QStringLiteral("yyyy"), table, column));
        QCOMPARE(shop.count(QStringLiteral("jhd")), 0);
        QVERIFY(shop.value(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'jhd'")).toInt() == 1);
    }

    void lineKeys()
    {
        TestShop shop;
        ensureTables(shop);
        // 46 ms is already a line of another document.
        shop.exec(QStringLiteral("INSERT INTO tmp (dh, idate) VALUES ('CJ1', '26031510203046')"));
        QCOMPARE(lineKey(shop.db()), QStringLiteral("26031510203045"));
        QCOMPARE(lineKey(shop.db()), QStringLiteral("26031510203047"));
        sys::Clock::advance(955); // 10:20:31.000
        QCOMPARE(lineKey(shop.db()), QStringLiteral("2603151020310"));
    }

    // Outside the write transaction that inserts them, numbers and line keys are not drawn:
    // another program could draw the same before the insert. A transaction that no
    // Transaction object owns does not count.
    void drawingNeedsTheWriteTransaction()
    {
        TestShop shop;
        QVERIFY_THROWS_EXCEPTION(db::Error, shop::newDocumentNumber(shop.db(), shop::documents::PurchaseReceipt));
        QVERIFY_THROWS_EXCEPTION(db::Error, shop::newLineKey(shop.db()));
        QVERIFY_THROWS_EXCEPTION(db::Error, shop::keepOrDrawDocumentNumber(shop.db(), shop::documents::GiftRedemption,
                                                                           QStringLiteral("DH1")));
        shop.db().execScript(QStringLiteral("BEGIN IMMEDIATE"));
        QVERIFY_THROWS_EXCEPTION(db::Error, shop::newLineKey(shop.db()));
        shop.db().execScript(QStringLiteral("ROLLBACK"));
        // A preview takes a write transaction of its own and holds the number it shows: a
        // save's draw moves past it.
        QCOMPARE(shop::previewDocumentNumber(shop.db(), shop::documents::PurchaseReceipt),
                 QStringLiteral("CJ20260315102030"));
        QCOMPARE(drawn(shop.db(), shop::documents::PurchaseReceipt), QStringLiteral("CJ20260315102031"));
    }

    // A window shows a preview; its save keeps it while no saved document holds it, and draws
    // again when another save took it meanwhile. A shown number is held until its save: the next
    // window shows another, and a save that has to draw passes it by.
    void saveKeepsThePreviewUnlessItWasTaken()
    {
        TestShop shop;
        db::Connection &c = shop.db();
        const QString shown = shop::previewDocumentNumber(c, shop::documents::GiftRedemption);
        QCOMPARE(shown, QStringLiteral("DH260315102030045"));
        const QString shownInTheNextWindow = shop::previewDocumentNumber(c, shop::documents::GiftRedemption);
        QCOMPARE(shownInTheNextWindow, QStringLiteral("DH260315102030046"));
        const auto save = [&](const QString &preview) {
            db::Transaction t(c);
            const QString kept = shop::keepOrDrawDocumentNumber(c, shop::documents::GiftRedemption, preview);
            db::exec(c, QStringLiteral("INSERT INTO dhd (id) VALUES (:id)"), {{QStringLiteral("id"), kept}});
            t.commit();
            return kept;
        };
        // The window's own working lines carry the preview: still its number.
        shop.exec(QStringLiteral("INSERT INTO tmp (dh, idate) VALUES (:dh, 'k1')"), {{QStringLiteral("dh"), shown}});
        QCOMPARE(save(shown), shown);
        QCOMPARE(shop.value(QStringLiteral("SELECT group_concat(dh) FROM dhyl")).toString(), shownInTheNextWindow);
        // Saved meanwhile: drawn again, past the number the other window holds.
        QCOMPARE(save(shown), QStringLiteral("DH260315102030047"));
        QCOMPARE(save(QString()), QStringLiteral("DH260315102030048"));
        QCOMPARE(shop::previewDocumentNumber(c, shop::documents::GiftRedemption), QStringLiteral("DH260315102030049"));
    }

    // Many numbers in a row while the clock stands still (a busy minute: the clock moves far less
    // than the numbers): each one is the next value the pattern can show, and a draw forms one
    // candidate for each number already taken, whatever the pattern's step (a pattern of whole
    // seconds does not try the 999 milliseconds that show the same text again).
    void numbersInARowFollowThePatternsStep_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("preview");
        QTest::addColumn<QDateTime>("first"); // the time the first number shows
        QTest::addColumn<int>("step");        // milliseconds from one number to the next
        QTest::newRow("whole seconds, drawn") << 0 << false << at(2026, 3, 15, 10, 20, 30) << 1000;
        QTest::newRow("whole seconds, shown") << 0 << true << at(2026, 3, 15, 10, 20, 30) << 1000;
        QTest::newRow("milliseconds") << 1 << false << at(2026, 3, 15, 10, 20, 30, 45) << 1;
        QTest::newRow("seconds without a leading zero") << 2 << false << at(2026, 3, 15, 10, 20, 30) << 1000;
    }
    void numbersInARowFollowThePatternsStep()
    {
        QFETCH(int, kind);
        QFETCH(bool, preview);
        QFETCH(QDateTime, first);
        QFETCH(int, step);
        const shop::DocumentKind kinds[] = {shop::documents::PurchaseReceipt, shop::documents::PurchaseReturn,
                                            shop::documents::TransferOnOpen};
        const shop::DocumentKind &k = kinds[kind];
        TestShop shop;
        QSet<QString> numbers;
        for (int i = 0; i < 40; ++i) {
            const QString number = preview ? shop::previewDocumentNumber(shop.db(), k) : drawn(shop.db(), k);
            QCOMPARE(number, QLatin1String(k.prefix) +
                                 shop::formatDateTime(first.addMSecs(qint64(i) * step), QLatin1String(k.pattern)));
            QCOMPARE(shop::candidatesOfLastDraw(), i + 1);
            numbers.insert(number);
        }
        QCOMPARE(numbers.size(), 40);
    }

    // The other program saves while this one's window searches a number to show: the search
    // holds no write lock (the other program begins its write at the first look-up without
    // waiting). The number found is looked at again under the lock: the other program saved a
    // document under it meanwhile, so the next one is shown and held.
    void previewSearchesWithoutTheWriteLock()
    {
        TestShop shop;
        const auto other = shop.openSecond();
        sqlite3_busy_timeout(other->handle(), 0); // a write lock held elsewhere fails it at once
        struct Watch {
            sqlite3 *other = nullptr;
            int beganDuringSearch = -1; // the other program's BEGIN IMMEDIATE at the first look-up
            bool committed = false;
        } watch;
        watch.other = other->handle();
        const auto trace = [](unsigned, void *context, void *, void *sqlText) -> int {
            auto *w = static_cast<Watch *>(context);
            const QByteArray sql(static_cast<const char *>(sqlText));
            if (sql.startsWith("SELECT EXISTS") && w->beganDuringSearch == -1) {
                w->beganDuringSearch = sqlite3_exec(w->other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
                if (w->beganDuringSearch == SQLITE_OK)
                    sqlite3_exec(w->other, "INSERT INTO jhd (id) VALUES ('CJ20260315102030')", nullptr, nullptr,
                                 nullptr);
            } else if (sql.startsWith("BEGIN IMMEDIATE") && w->beganDuringSearch == SQLITE_OK && !w->committed) {
                // This program now wants the lock for the hold: the other program's save ends first.
                w->committed = sqlite3_exec(w->other, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
            }
            return 0;
        };
        sqlite3_trace_v2(shop.db().handle(), SQLITE_TRACE_STMT, trace, &watch);
        QString shown;
        try {
            shown = shop::previewDocumentNumber(shop.db(), shop::documents::PurchaseReceipt);
        } catch (const db::Error &e) {
            shown = e.message();
        }
        sqlite3_trace_v2(shop.db().handle(), 0, nullptr, nullptr);
        if (watch.beganDuringSearch == SQLITE_OK && !watch.committed)
            sqlite3_exec(watch.other, "ROLLBACK", nullptr, nullptr, nullptr);
        QCOMPARE(watch.beganDuringSearch, SQLITE_OK);
        QVERIFY(watch.committed);
        QCOMPARE(shown, QStringLiteral("CJ20260315102031"));
        QCOMPARE(shop.value(QStringLiteral("SELECT group_concat(dh) FROM dhyl")).toString(), shown);
        QCOMPARE(shop.value(QStringLiteral("SELECT group_concat(id) FROM jhd")).toString(),
                 QStringLiteral("CJ20260315102030"));
    }

    // A shown number's hold names the program that shows it, so that a start after that program
    // stopped can tell. A day on, the hold of a number that carries working lines stays (its
    // lines still reserve stock); one without lines goes.
    void holdNamesItsProgram()
    {
        TestShop shop;
        const QString withLines = shop::previewDocumentNumber(shop.db(), shop::documents::PurchaseReceipt);
        const shop::ProgramIdentity me = shop::thisProgram();
        QCOMPARE(
            shop.value(QStringLiteral("SELECT jsj || '|' || jcid || '|' || jcqd || '|' || cx FROM dhyl")).toString(),
            QStringLiteral("%1|%2|%3|%4").arg(me.host).arg(me.pid).arg(me.started, me.program));
        QVERIFY(!me.started.isEmpty());
        shop.exec(QStringLiteral("INSERT INTO tmp (dh, idate) VALUES (:dh, 'k1')"),
                  {{QStringLiteral("dh"), withLines}});
        const QString withoutLines = shop::previewDocumentNumber(shop.db(), shop::documents::PurchaseReceipt);
        QCOMPARE(withoutLines, QStringLiteral("CJ20260315102031"));
        sys::Clock::set(QDateTime(QDate(2026, 3, 17), QTime(10, 20, 0)));
        const QString later = shop::previewDocumentNumber(shop.db(), shop::documents::PurchaseReceipt);
        QCOMPARE(
            shop.value(QStringLiteral("SELECT group_concat(dh) FROM (SELECT dh FROM dhyl ORDER BY dh)")).toString(),
            withLines + QLatin1Char(',') + later);
    }

    // Two programs whose windows open at the same moment (a number of whole seconds) show two
    // numbers, so their working lines never share one; a number held for more than a day (a
    // window closed without saving) is let go at the next preview.
    void twoProgramsShowingAtOnceShowTwoNumbers()
    {
        TestShop shop;
        const auto other = shop.openSecond();
        const QString first = shop::previewDocumentNumber(shop.db(), shop::documents::PurchaseReceipt);
        const QString second = shop::previewDocumentNumber(*other, shop::documents::PurchaseReceipt);
        QCOMPARE(first, QStringLiteral("CJ20260315102030"));
        QCOMPARE(second, QStringLiteral("CJ20260315102031"));
        // The first window's save keeps its number and lets it go; the second still holds its own.
        {
            db::Transaction t(shop.db());
            QCOMPARE(shop::keepOrDrawDocumentNumber(shop.db(), shop::documents::PurchaseReceipt, first), first);
            shop.exec(QStringLiteral("INSERT INTO jhd (id) VALUES (:id)"), {{QStringLiteral("id"), first}});
            t.commit();
        }
        QCOMPARE(shop.value(QStringLiteral("SELECT group_concat(dh) FROM dhyl")).toString(), second);
        // Within a day the second window's number is still held; a day later it is let go.
        sys::Clock::set(QDateTime(QDate(2026, 3, 16), QTime(10, 20, 29)));
        QCOMPARE(shop::previewDocumentNumber(shop.db(), shop::documents::PurchaseReceipt),
                 QStringLiteral("CJ20260316102029"));
        QCOMPARE(
            shop.value(QStringLiteral("SELECT group_concat(dh) FROM (SELECT dh FROM dhyl ORDER BY dh)")).toString(),
            second + QStringLiteral(",CJ20260316102029"));
        sys::Clock::set(QDateTime(QDate(2026, 3, 17), QTime(10, 20, 0)));
        shop::previewDocumentNumber(*other, shop::documents::PurchaseReceipt);
        QCOMPARE(
            shop.value(QStringLiteral("SELECT group_concat(dh) FROM (SELECT dh FROM dhyl ORDER BY dh)")).toString(),
            QStringLiteral("CJ20260316102029,CJ20260317102000"));
    }

    // Retail returns ("XT" + yymmddhhnnssz) and counter returns ("XT" + yymmddhhnnz) read the
    // same at some times (10:20:30.004 and 10:20:00.304 both give XT2603151020304): each
    // draw looks at both tables.
    void returnsOfBothKindsNeverShareANumber_data()
    {
        QTest::addColumn<bool>("retail");
        QTest::addColumn<QDateTime>("time");
        QTest::addColumn<QString>("savedIn");
        QTest::newRow("retail return after a counter return") << true << at(2026, 3, 15, 10, 20, 30, 4) << "posthd";
        QTest::newRow("counter return after a retail return") << false << at(2026, 3, 15, 10, 20, 0, 304) << "xsthd";
    }
    void returnsOfBothKindsNeverShareANumber()
    {
        QFETCH(bool, retail);
        QFETCH(QDateTime, time);
        QFETCH(QString, savedIn);
        TestShop shop;
        shop.exec(QStringLiteral("INSERT INTO %1 (id) VALUES ('XT2603151020304')").arg(savedIn));
        sys::Clock::set(time);
        QCOMPARE(drawn(shop.db(), retail ? shop::documents::RetailReturn : shop::documents::CounterReturn),
                 QStringLiteral("XT2603151020305"));
    }

    // Member numbers and goods codes are digits kept as text: the next one is the greatest
    // number plus one, not the greatest text ('9' > '10').
    void nextDigitKeyComparesNumbers_data()
    {
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QString>("next");
        QTest::newRow("9 and 10") << QStringList{"9", "10"} << "11";
        QTest::newRow("leading zeros") << QStringList{"007", "8"} << "9";
        QTest::newRow("letters ignored") << QStringList{"A12", "5", "12B"} << "6";
        QTest::newRow("none") << QStringList{} << "1";
        QTest::newRow("only letters") << QStringList{"VIP"} << "1";
        QTest::newRow("too large to add one") << QStringList{"9223372036854775807", "99999999999999999999", "3"} << "4";
    }
    void nextDigitKeyComparesNumbers()
    {
        QFETCH(QStringList, ids);
        QFETCH(QString, next);
        TestShop shop;
        for (const QString &id : ids)
            shop.exec(QStringLiteral("INSERT INTO hyxx (id, mc) VALUES (:id, 'x')"), {{QStringLiteral("id"), id}});
        QCOMPARE(shop::nextDigitKey(shop.db(), QStringLiteral("hyxx"), QStringLiteral("id"), QStringLiteral("1")),
                 next);
    }

    // Two programs at once, each drawing and inserting, one transaction per key or document:
    // no key and no number is given to both, and no save fails.
    void twoProgramsNeverDrawTheSameKey()
    {
        TestShop shop;
        const QStringList out = runTwoPrograms(shop, {QStringLiteral("keys"), 3000}, {QStringLiteral("keys"), 3000});
        QCOMPARE(out, (QStringList{QStringLiteral("3000"), QStringLiteral("3000")}));
        QCOMPARE(shop.count(QStringLiteral("tmp")), 6000);
        QCOMPARE(shop.value(QStringLiteral("SELECT count(DISTINCT idate) FROM tmp")).toInt(), 6000);
    }
    void twoProgramsNeverDrawTheSameNumber()
    {
        TestShop shop;
        const QStringList out =
            runTwoPrograms(shop, {QStringLiteral("retail"), 1500}, {QStringLiteral("retail+counter"), 750});
        QCOMPARE(out, (QStringList{QStringLiteral("1500"), QStringLiteral("750")}));
        QCOMPARE(shop.count(QStringLiteral("xsthd")), 2250);
        QCOMPARE(shop.count(QStringLiteral("posthd")), 750);
        QCOMPARE(shop.count(QStringLiteral("xsthd"), QStringLiteral("id IN (SELECT id FROM posthd)")), 0);
    }

  private:
    struct Program {
        QString work;
        int count;
    };
    // Starts this test program twice as another program of the shop (see drawingProgram) and
    // returns what each printed.
    static QStringList runTwoPrograms(TestShop &shop, const Program &first, const Program &second)
    {
        QVector<QProcess *> programs;
        for (const Program &p : {first, second}) {
            auto *process = new QProcess;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("SHOP_TEST_DRAW"), p.work);
            env.insert(QStringLiteral("SHOP_TEST_COUNT"), QString::number(p.count));
            env.insert(QStringLiteral("SHOP_TEST_DB"), shop.databasePath());
            env.insert(QStringLiteral("SHOP_TEST_KEY"), QString::fromLatin1(shop.key()));
            process->setProcessEnvironment(env);
            programs << process;
        }
        for (QProcess *p : programs)
            p->start(QCoreApplication::applicationFilePath(), {});
        QStringList out;
        for (QProcess *p : programs) {
            if (!p->waitForFinished(60000) || p->exitCode() != 0)
                out << QStringLiteral("failed: ") + QString::fromUtf8(p->readAllStandardError());
            else
                out << QString::fromUtf8(p->readAllStandardOutput());
            delete p;
        }
        return out;
    }
};

// Run with SHOP_TEST_DRAW set, this program is one of two programs of a shop saving at once:
// SHOP_TEST_COUNT times it draws a line key ("keys") or a retail return number ("retail"),
// and with "retail+counter" also a counter return number, and inserts it in the same
// transaction. Prints how many it saved.
static int drawingProgram()
{
    try {
        db::Connection c(qEnvironmentVariable("SHOP_TEST_DB"), qgetenv("SHOP_TEST_KEY"));
        // Commits need not reach the disk here: the test is about the lock, not durability.
        c.execScript(QStringLiteral("PRAGMA synchronous=NORMAL"));
        const QString work = qEnvironmentVariable("SHOP_TEST_DRAW");
        const int count = qEnvironmentVariableIntValue("SHOP_TEST_COUNT");
        const QString me = QString::number(QCoreApplication::applicationPid());
        for (int i = 0; i < count; ++i) {
            db::Transaction t(c);
            if (work == QLatin1String("keys")) {
                db::exec(c, QStringLiteral("INSERT INTO tmp (dh, idate) VALUES (:dh, :k)"),
                         {{QStringLiteral("dh"), me}, {QStringLiteral("k"), shop::newLineKey(c)}});
            } else {
                db::exec(c, QStringLiteral("INSERT INTO xsthd (id) VALUES (:id)"),
                         {{QStringLiteral("id"), shop::newDocumentNumber(c, shop::documents::RetailReturn)}});
                if (work.endsWith(QLatin1String("counter")))
                    db::exec(c, QStringLiteral("INSERT INTO posthd (id) VALUES (:id)"),
                             {{QStringLiteral("id"), shop::newDocumentNumber(c, shop::documents::CounterReturn)}});
            }
            t.commit();
        }
        std::fputs(QByteArray::number(count).constData(), stdout);
        return 0;
    } catch (const db::Error &e) {
        std::fputs(e.message().toUtf8().constData(), stderr);
        return 1;
    }
}

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsSet("SHOP_TEST_DRAW")) {
        QCoreApplication app(argc, argv);
        return drawingProgram();
    }
    QApplication app(argc, argv);
    TestDocNo test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_docno.moc"
