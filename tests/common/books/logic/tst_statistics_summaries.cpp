// The statistics summaries as the saves of both programs keep them: after every step of a
// sequence of back-office sales, returns and deletions, till checkouts and returns, and goods
// moved to another category, renumbered, deleted or added, they equal a plain GROUP BY over the
// statistics lines (the sums per customer and goods category: over the lines joined with their
// goods); a failed save leaves them as they were.
#include "backoffice/goods/logic/goods_save.h"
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

// One cashier for the till lines, the checkout and the return, so every till call for a bill
// carries the same name.
const QString Cashier = QStringLiteral("张三");

// Each helper performs one step of a sequence on the shared test shop and checks or returns its
// outcome. The till helpers depend on order: a bill must be checked out before one of its lines is
// taken back.
struct Fixture : ReturnFixture {
    // The till bill sells G2 as well as G1, so G2's stock is set before any step runs.
    Fixture() { shop.setStock(QStringLiteral("G2"), main, 20, 2); }

    // With false this reads the summaries as stored, with true it works them out from the
    // statistics lines. Both give a list of strings, so one QCOMPARE covers missing, extra and
    // differing rows.
    QStringList summaries(bool fromLines) { return testing::statisticsSummaries(shop, fromLines); }
    QStringList categorySummaries(bool fromLines) { return testing::customerCategorySummaries(shop, fromLines); }

    // A second category, 零食.
    qint64 snacks()
    {
        // Looking the name up first makes repeated calls return the same id instead of inserting a
        // second 零食.
        const QVariant id = shop.value(QStringLiteral("SELECT id FROM lb WHERE name = '零食'"));
        if (!id.isNull())
            return id.toLongLong();
        shop.exec(QStringLiteral("INSERT INTO lb (name, parentid) VALUES ('零食', :p)"),
                  {{"p", shop.defaultCategory()}});
        return shop.value(QStringLiteral("SELECT id FROM lb WHERE name = '零食'")).toLongLong();
    }

    // G1 2 × 5.5 and G2 1 × 2.8 returned on the wholesale side.
    shop::SaveResult saveWholesaleReturn()
    {
        addReturnLine(sales::SaleKind::Wholesale, QStringLiteral("G1"), 2, 5.5);
        addReturnLine(sales::SaleKind::Wholesale, QStringLiteral("G2"), 1, 2.8);
        // The amount matches the lines: 2 × 5.5 + 1 × 2.8 = 13.8.
        return sales::saveLineReturn(shop.db(), returnEntry(sales::SaleKind::Wholesale, QStringLiteral("13.8")));
    }

    // G1 moved to 零食 by the goods window's modify save.
    shop::SaveResult moveG1()
    {
        goods::GoodsEntry e;
        e.id = QStringLiteral("G1");
        e.categoryName = QStringLiteral("零食");
        // Creates the category if it is not there yet, so a caller that needs the move itself to
        // fail should have called snacks() beforehand.
        e.pickedCategory = snacks();
        e.spmc = QStringLiteral("矿泉水");
        e.dw = QStringLiteral("个");
        e.jj = QStringLiteral("4");
        e.sj = QStringLiteral("6");
        e.pf = QStringLiteral("5.5");
        return goods::modifyGoods(shop.db(), e);
    }

    // A till bill of G1 2 × 6 and G2 1 × 3 at the rate 0.9, checked out paid.
    void tillCheckout(const QString &bill)
    {
        db::Connection &c = shop.db();
        // An empty message means the call succeeded; comparing it, rather than a flag, puts the
        // save's own message in the test output.
        QCOMPARE(till::writeLine(c, {bill, QStringLiteral("G1"), 6, QStringLiteral("2"), 1, Cashier}).message,
                 QString());
        QCOMPARE(till::writeLine(c, {bill, QStringLiteral("G2"), 3, QStringLiteral("1"), 0.9, Cashier}).message,
                 QString());
        // The figures follow from the lines: 2 × 6 × 1 = 12 and 1 × 3 × 0.9 = 2.7 make 14.7, and
        // 20 paid less 5.3 change is 14.7.
        QCOMPARE(
            till::saveCheckout(c, {bill, Cashier, QStringLiteral("小李"), QStringLiteral("主仓库"), {}, 20, 5.3, {}})
                .message,
            QString());
    }

    // One G1 of the till bill taken back at the till.
    void tillReturn(const QString &bill, const QString &number)
    {
        db::Connection &c = shop.db();
        // The return refers to a bill line by its row id, which is known only once the bill is
        // written; min(id) settles on one line if G1 stands on several.
        const qint64 line =
            shop.value(QStringLiteral("SELECT min(id) FROM posxssp WHERE xsid = :b AND spid = 'G1'"), {{"b", bill}})
                .toLongLong();
        // The line is picked under the return's number first, and submitting then uses that same
        // number and bill.
        QCOMPARE(till::pickReturnLine(c, {number, bill, line, 1, Cashier}, true).message, QString());
        QCOMPARE(till::submitReturn(c, {number, bill, Cashier, QStringLiteral("小李"), QStringLiteral("主仓库"), {}})
                     .message,
                 QString());
    }

    void remove(const QString &number)
    {
        // Sales, returns and till bills all go through this one deletion, told apart by the number
        // alone.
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
    void aFailedSaveLeavesThemAsTheyWere_data();
    void aFailedSaveLeavesThemAsTheyWere();
};

void tst_StatisticsSummaries::keptByEverySave_data()
{
    QTest::addColumn<QStringList>("steps");
    // A sequence is one string split at single spaces. Where a literal runs over two source lines,
    // the first part must end in a space, or two step names merge into an unknown one.
    const auto steps = [](const char *text) { return QString::fromLatin1(text).split(QLatin1Char(' ')); };
    QTest::newRow("retail sale, its line return, both deleted") << steps("retail lineReturn deleteReturn deleteRetail");
    QTest::newRow("wholesale and retail sales on two days, one deleted")
        << steps("wholesale retailEarlier deleteWholesale");
    QTest::newRow("till bill, its return at the till, the bill deleted in the back office")
        << steps("till tillReturn deleteTill");
    // Here the retail sale is deleted while its return still exists, the reverse of the first
    // row's order.
    QTest::newRow("both programs on one day, everything deleted")
        << steps("till retail wholesale lineReturn deleteRetail deleteTill deleteReturn deleteWholesale");
    // G1 has lines from before and after its move. The category sums join lines with goods, so the
    // earlier sums must change category too, and later deletions must come off the new one.
    QTest::newRow("goods moved to another category, then sold and deleted")
        << steps("retail till moveG1 wholesale lineReturn wholesaleReturn deleteRetail deleteTill "
                 "deleteWholesaleReturn");
    // Apart from addG2, the goods steps run plain SQL on spxx with no save function involved, so
    // the summaries have to follow changes of the goods table itself.
    QTest::newRow("goods renumbered, deleted, added again, left without a category")
        << steps("retail lineReturn renumberG1 deleteG2 addG2 renumberG1Back retailEarlier noCategoryG2 "
                 "deleteRetail deleteReturn");
}

void tst_StatisticsSummaries::keptByEverySave()
{
    QFETCH(QStringList, steps);
    Fixture f;
    // The till sale, its return and its deletion share this number. Document numbers are fixed per
    // step, so a row should name each saving step only once.
    const QString bill = QStringLiteral("XS26031510203001");
    // The comparison runs inside the loop, so a difference shows up at the step that caused it and
    // cannot be cancelled out by a later one.
    for (const QString &step : std::as_const(steps)) {
        if (step == QLatin1String("retail"))
            f.saveSale(sales::SaleKind::Retail, QStringLiteral("LS26031510203001"));
        else if (step == QLatin1String("retailEarlier"))
            f.saveSale(sales::SaleKind::Retail, QStringLiteral("LS26031010203001"), QDate(2026, 3, 10));
        else if (step == QLatin1String("wholesale"))
            f.saveSale(sales::SaleKind::Wholesale, QStringLiteral("PF26031510203001"));
        else if (step == QLatin1String("lineReturn"))
            QVERIFY(f.saveTypicalReturn().ok());
        else if (step == QLatin1String("wholesaleReturn"))
            QVERIFY(f.saveWholesaleReturn().ok());
        else if (step == QLatin1String("deleteWholesaleReturn"))
            f.remove(f.wholesaleReturn);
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
        else if (step == QLatin1String("moveG1"))
            QVERIFY(f.moveG1().ok());
        else if (step == QLatin1String("renumberG1"))
            f.shop.exec(QStringLiteral("UPDATE spxx SET id = 'G9' WHERE id = 'G1'"));
        else if (step == QLatin1String("renumberG1Back"))
            f.shop.exec(QStringLiteral("UPDATE spxx SET id = 'G1' WHERE id = 'G9'"));
        else if (step == QLatin1String("deleteG2"))
            f.shop.exec(QStringLiteral("DELETE FROM spxx WHERE id = 'G2'"));
        else if (step == QLatin1String("addG2"))
            f.shop.addGoods(QStringLiteral("G2"), QStringLiteral("面包"), 3, 2, f.snacks());
        else if (step == QLatin1String("noCategoryG2"))
            f.shop.exec(QStringLiteral("UPDATE spxx SET lbid = NULL WHERE id = 'G2'"));
        else
            QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
        // A failed check inside a helper returns only from that helper, so the loop has to stop
        // here itself.
        if (QTest::currentTestFailed())
            return;
        // Two empty results would compare equal and prove nothing, so statistics lines must exist
        // after a step. Steps starting with "delete" are exempt, as they may remove the last line.
        QVERIFY2(f.shop.count(QStringLiteral("tempxsph")) > 0 || step.startsWith(QLatin1String("delete")),
                 qPrintable(step));
        QCOMPARE(f.summaries(false), f.summaries(true));
        QCOMPARE(f.categorySummaries(false), f.categorySummaries(true));
    }
}

// A save that fails after its statistics lines were written (a sale at its log row, a deletion
// in its last step, a goods item's move while its sums go to the new category) rolls the
// summaries back with the lines.
void tst_StatisticsSummaries::aFailedSaveLeavesThemAsTheyWere_data()
{
    QTest::addColumn<QString>("save");
    QTest::addColumn<QString>("failing");
    // The first column picks the branch in the test, the second names the table operation that is
    // made to fail.
    QTest::newRow("a retail sale") << "sale"
                                   << "INSERT ON rz";
    QTest::newRow("a deletion") << "deletion"
                                << "DELETE ON lsxsd";
    QTest::newRow("a goods item moved to another category") << "move"
                                                            << "INSERT ON customer_category_summary";
}

void tst_StatisticsSummaries::aFailedSaveLeavesThemAsTheyWere()
{
    QFETCH(QString, save);
    QFETCH(QString, failing);
    Fixture f;
    // Gives the summaries something to lose, and is the document that the deletion case tries to
    // delete.
    f.saveSale(sales::SaleKind::Retail, QStringLiteral("LS26031510203001"));
    // Created before the failure is armed, so that moveG1 finds the category and only its save can
    // fail.
    f.snacks();
    const QStringList before = f.summaries(false);
    const QStringList categoriesBefore = f.categorySummaries(false);
    // Exactly one row in each summary shows that the later comparisons are not between empty
    // lists.
    QCOMPARE(before.size(), 1);
    QCOMPARE(categoriesBefore.size(), 1);
    const QStringList linesBefore = f.shop.dump(QStringLiteral("tempxsph"));
    // Armed only after the setup, which has to save a sale successfully itself.
    f.shop.failOn(failing);
    if (save == QLatin1String("sale")) {
        // One G1 at 6 agrees with the total and the payable amount of 6 below, leaving the armed
        // failure as the intended reason for refusal.
        f.addLine(sales::SaleKind::Retail, QStringLiteral("G1"), 1, 6);
        sales::SaleEntry e = f.entry(sales::SaleKind::Retail, QStringLiteral("6"), stock::Shortfall::None);
        e.payable = QStringLiteral("6");
        QVERIFY(!sales::saveSale(f.shop.db(), e).ok());
    } else if (save == QLatin1String("deletion")) {
        QVERIFY(
            !sales::deleteCustomerDocument(f.shop.db(), QStringLiteral("LS26031510203001"), QStringLiteral("管理员"))
                 .ok());
    } else {
        QVERIFY(!f.moveG1().ok());
        // The goods row must be back in its old category as well, since the sums worked out from
        // the lines read the category from it.
        QCOMPARE(f.shop.value(QStringLiteral("SELECT lbid FROM spxx WHERE id = 'G1'")).toLongLong(),
                 f.shop.defaultCategory());
    }
    f.shop.stopFailing();
    QCOMPARE(f.shop.dump(QStringLiteral("tempxsph")), linesBefore);
    QCOMPARE(f.summaries(false), before);
    // Working the sums out again and comparing with the earlier stored ones also confirms that
    // those were right to begin with.
    QCOMPARE(f.summaries(true), before);
    QCOMPARE(f.categorySummaries(false), categoriesBefore);
    // Unchanged lines alone would not satisfy this: had G1 stayed in 零食, the join would put its
    // sums under that category.
    QCOMPARE(f.categorySummaries(true), categoriesBefore);
}

// The test needs no GUI application. The .moc include below is required because the Q_OBJECT class
// is declared in this source file.
QTEST_GUILESS_MAIN(tst_StatisticsSummaries)
#include "tst_statistics_summaries.moc"
