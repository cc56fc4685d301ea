// The statistics summaries as the saves of both programs keep them: after every step of a
// sequence of back-office sales, returns and deletions and till checkouts and returns, they
// equal a plain GROUP BY over the statistics lines; a failed save leaves them as they were.
#include "backoffice/sales/logic/customer_account_save.h"
#include "platform/db/error.h"
#include "tests/backoffice/sales/return_fixture.h"
#include "tests/support/statistics_summaries.h"
#include "till/logic/bill_save.h"
#include "till/logic/checkout_save.h"
#include "till/logic/return_save.h"

#include <QtTest>

using salestest::ReturnFixture;

namespace
{

const QString Cashier = QStringLiteral("张三");

struct Fixture : ReturnFixture {
    Fixture() { shop.setStock(QStringLiteral("G2"), main, 20, 2); }

    QStringList summaries(bool fromLines) { return testing::statisticsSummaries(shop, fromLines); }

    // A till bill of G1 2 × 6 and G2 1 × 3 at the rate 0.9, checked out paid.
    void tillCheckout(const QString &bill)
    {
        db::Connection &c = shop.db();
        QCOMPARE(till::writeLine(c, {bill, QStringLiteral("G1"), 6, QStringLiteral("2"), 1, Cashier}).message,
                 QString());
        QCOMPARE(till::writeLine(c, {bill, QStringLiteral("G2"), 3, QStringLiteral("1"), 0.9, Cashier}).message,
                 QString());
        QCOMPARE(
            till::saveCheckout(c, {bill, Cashier, QStringLiteral("小李"), QStringLiteral("主仓库"), {}, 20, 5.3, {}})
                .message,
            QString());
    }

    // One G1 of the till bill taken back at the till.
    void tillReturn(const QString &bill, const QString &number)
    {
        db::Connection &c = shop.db();
        const qint64 line =
            shop.value(QStringLiteral("SELECT min(id) FROM posxssp WHERE xsid = :b AND spid = 'G1'"), {{"b", bill}})
                .toLongLong();
        QCOMPARE(till::pickReturnLine(c, {number, bill, line, 1, Cashier}, true).message, QString());
        QCOMPARE(till::submitReturn(c, {number, bill, Cashier, QStringLiteral("小李"), QStringLiteral("主仓库"), {}})
                     .message,
                 QString());
    }

    void remove(const QString &number)
    {
        const shop::SaveResult r = sales::deleteCustomerDocument(shop.db(), number, QStringLiteral("管理员"));
        QVERIFY2(r.ok(), qPrintable(r.message));
    }
};

} // namespace

class tst_StatisticsSummaries : public QObject
{
    Q_OBJECT
  private slots:
    void keptByEverySave_data();
    void keptByEverySave();
    void aFailedDeletionLeavesThemAsTheyWere();
};

void tst_StatisticsSummaries::keptByEverySave_data()
{
    QTest::addColumn<QStringList>("steps");
    const auto steps = [](const char *text) { return QString::fromLatin1(text).split(QLatin1Char(' ')); };
    QTest::newRow("retail sale, its line return, both deleted") << steps("retail lineReturn deleteReturn deleteRetail");
    QTest::newRow("wholesale and retail sales on two days, one deleted")
        << steps("wholesale retailEarlier deleteWholesale");
    QTest::newRow("till bill, its return at the till, the bill deleted in the back office")
        << steps("till tillReturn deleteTill");
    QTest::newRow("both programs on one day, everything deleted")
        << steps("till retail wholesale lineReturn deleteRetail deleteTill deleteReturn deleteWholesale");
}

void tst_StatisticsSummaries::keptByEverySave()
{
    QFETCH(QStringList, steps);
    Fixture f;
    const QString bill = QStringLiteral("XS26031510203001");
    for (const QString &step : std::as_const(steps)) {
        if (step == QLatin1String("retail"))
            f.saveSale(sales::SaleKind::Retail, QStringLiteral("LS26031510203001"));
        else if (step == QLatin1String("retailEarlier"))
            f.saveSale(sales::SaleKind::Retail, QStringLiteral("LS26031010203001"), QDate(2026, 3, 10));
        else if (step == QLatin1String("wholesale"))
            f.saveSale(sales::SaleKind::Wholesale, QStringLiteral("PF26031510203001"));
        else if (step == QLatin1String("lineReturn"))
            QVERIFY(f.saveTypicalReturn().ok());
        else if (step == QLatin1String("till"))
            f.tillCheckout(bill);
        else if (step == QLatin1String("tillReturn"))
            f.tillReturn(bill, QStringLiteral("XT26031510203001"));
        else if (step == QLatin1String("deleteRetail"))
            f.remove(QStringLiteral("LS26031510203001"));
        else if (step == QLatin1String("deleteWholesale"))
            f.remove(QStringLiteral("PF26031510203001"));
        else if (step == QLatin1String("deleteReturn"))
            f.remove(f.retailReturn);
        else if (step == QLatin1String("deleteTill"))
            f.remove(bill);
        else
            QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(f.shop.count(QStringLiteral("tempxsph")) > 0 || step.startsWith(QLatin1String("delete")),
                 qPrintable(step));
        QCOMPARE(f.summaries(false), f.summaries(true));
    }
}

// A deletion that fails in its last step rolls the summaries back with the lines.
void tst_StatisticsSummaries::aFailedDeletionLeavesThemAsTheyWere()
{
    Fixture f;
    f.saveSale(sales::SaleKind::Retail, QStringLiteral("LS26031510203001"));
    const QStringList before = f.summaries(false);
    QCOMPARE(before.size(), 1);
    f.shop.db().execScript(
        QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE DELETE ON lsxsd BEGIN SELECT RAISE(ABORT, 'injected'); END"));
    QVERIFY(
        !sales::deleteCustomerDocument(f.shop.db(), QStringLiteral("LS26031510203001"), QStringLiteral("管理员")).ok());
    QCOMPARE(f.summaries(false), before);
    QCOMPARE(f.summaries(true), before);
}

QTEST_GUILESS_MAIN(tst_StatisticsSummaries)
#include "tst_statistics_summaries.moc"
