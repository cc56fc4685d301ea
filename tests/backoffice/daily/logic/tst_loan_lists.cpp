// The loan lists: which lines each page shows with which filter, the cost price of the loan's
// own warehouse, the customer's owed amount once, return rows without a handler, pending lines
// never.
#include "tests/backoffice/daily/logic/loan_fixture.h"

#include "backoffice/daily/logic/loan_lists.h"
#include "platform/db/query.h"

#include <QtTest>

using loantest::LoanFixture;

namespace
{

// The rows of a statement as "a|b|c" texts of the given columns.
QStringList rowsOf(LoanFixture &f, const lists::Statement &s, const QStringList &columns)
{
    // Rows keep the order in which the statement returns them, so an expected list checks the
    // sorting too. A NULL comes out as an empty cell, which is how the missing cost price of H
    // shows further down.
    QStringList out;
    for (const db::Row &r : db::readAll(f.shop.db(), s.sql, s.params)) {
        QStringList cells;
        for (const QString &c : columns)
            cells << r.value(c).toString();
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

// Loans in these tests are dated 14 March 2026 and returns the 15th, so this period holds both,
// while an end moved to the 13th misses the loans. Cleared lines stay hidden until a test sets
// includeCleared.
loans::LoanFilter march()
{
    loans::LoanFilter f;
    f.from = QDate(2026, 3, 1);
    f.to = QDate(2026, 3, 15);
    return f;
}

} // namespace

// Each test builds its own LoanFixture, so no test sees another's loans and their order does not
// matter. Qt Test calls lineFilters once for each row added by lineFilters_data.
class tst_LoanLists : public QObject
{
    Q_OBJECT
  private slots:
    void lineFilters_data();
    void lineFilters();
    void costPriceOfTheLoansWarehouse();
    void byCustomerCountsOwedAmountOnce();
    void byGoodsAndDetails();
    void returnRowsWithoutHandler();
};

// Lines: A (G, W, 5 out), B (G, W2, cleared by a return), C (H, W, driven below zero), and a
// pending line that never shows.
void tst_LoanLists::lineFilters_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("expected");
    // A line is hidden when its quantity is exactly 0, not whenever it is below 1, so H at -1
    // stays in the list.
    QTest::newRow("query: cleared hidden, below zero shown") << "" << QStringList{"G|5", "H|-1"};
    QTest::newRow("cleared included") << "cleared" << QStringList{"G|5", "G|0", "H|-1"};
    QTest::newRow("warehouse W2") << "w2" << QStringList{"G|0"};
    QTest::newRow("customer name part") << "name" << QStringList{"G|5", "H|-1"};
    // The % counts as a plain character and finds no customer. Passed on as a wildcard it would
    // match every name.
    QTest::newRow("customer name as LIKE text") << "percent" << QStringList{};
    QTest::newRow("other handler") << "handler" << QStringList{};
    QTest::newRow("period before the loans") << "early" << QStringList{};
}

void tst_LoanLists::lineFilters()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, expected);
    LoanFixture f;
    f.lend(QStringLiteral("G"), 5);
    const qint64 b = f.lend(QStringLiteral("G"), 2, f.w2);
    // The return also writes a row of its own with jh 'h' and quantity -2, which must not turn up
    // in any of the expected lists.
    QVERIFY(loans::saveLoanReturn(f.shop.db(), f.giveBack(b, QStringLiteral("2"))).ok());
    const qint64 c = f.lend(QStringLiteral("H"), 1);
    f.shop.exec(QStringLiteral("UPDATE jhgl SET sl = -1 WHERE id = :id"), {{"id", c}});
    f.pending(QStringLiteral("JH9"), QStringLiteral("G"), 7);

    loans::LoanFilter lf = march();
    if (filter == QLatin1String("cleared"))
        lf.includeCleared = true;
    if (filter == QLatin1String("w2")) {
        // The one line lent from W2 is cleared, so without this the warehouse filter would return
        // an empty list and prove nothing.
        lf.includeCleared = true;
        lf.warehouseId = f.w2;
    }
    if (filter == QLatin1String("name"))
        lf.customerName = QStringLiteral("甲");
    if (filter == QLatin1String("percent"))
        lf.customerName = QStringLiteral("%");
    if (filter == QLatin1String("handler"))
        lf.handlerId = f.shop.addEmployee(QStringLiteral("老王"));
    if (filter == QLatin1String("early"))
        lf.to = QDate(2026, 3, 13);
    QCOMPARE(rowsOf(f, loans::loanLines(lf), {QStringLiteral("spid"), QStringLiteral("sl")}), expected);
}

void tst_LoanLists::costPriceOfTheLoansWarehouse()
{
    LoanFixture f;
    f.shop.exec(QStringLiteral("UPDATE kc SET cbj = 8 WHERE ck = :ck"), {{"ck", f.w2}});
    f.lend(QStringLiteral("G"), 1);
    f.lend(QStringLiteral("G"), 1, f.w2);
    f.lend(QStringLiteral("H"), 1, f.w2);
    // Lending H creates a stock row, so the row can be removed only afterwards. The loan line must
    // still be listed, with an empty cost price. The amount does not follow the cost price: one G
    // gives 6 in both warehouses, although cbj is 7 in one and 8 in the other.
    f.shop.exec(QStringLiteral("DELETE FROM kc WHERE spid = 'H'"));
    QCOMPARE(rowsOf(f, loans::loanLines(march()),
                    {QStringLiteral("spid"), QStringLiteral("ckmc"), QStringLiteral("cbj"), QStringLiteral("zje")}),
             QStringList({"G|W仓|7|6", "G|W2仓|8|6", "H|W2仓||2"}));
}

void tst_LoanLists::byCustomerCountsOwedAmountOnce()
{
    LoanFixture f;
    const qint64 other = f.shop.addCustomer(QStringLiteral("乙客户"));
    f.lend(QStringLiteral("G"), 2);
    f.lend(QStringLiteral("H"), 3);
    const qint64 line = f.lend(QStringLiteral("G"), 1);
    f.shop.exec(QStringLiteral("UPDATE jhgl SET khid = :k WHERE id = :id"), {{"k", other}, {"id", line}});
    const lists::Statement s = loans::loansByCustomer(march());
    // The first customer has 2 G at 6 and 3 H at 2, which makes 5 pieces and 12 + 6 = 18. The 50
    // owed belongs to the customer and not to a line; summed over both lines it would read 100.
    QCOMPARE(
        rowsOf(f, s, {QStringLiteral("khmc"), QStringLiteral("jhsl"), QStringLiteral("jhje"), QStringLiteral("lwje")}),
        QStringList({"乙客户|1|6|0", "甲客户|5|18|50"}));
    // The footer is built from the list statement, so it needs the same parameters. It adds up the
    // two customer rows: 1 + 5 = 6 pieces and 0 + 50 = 50 owed.
    const db::Row footer =
        db::readAll(f.shop.db(), lists::footerOf(s, {QStringLiteral("jhsl"), QStringLiteral("lwje")}).sql, s.params)
            .first();
    QCOMPARE(footer.number(QStringLiteral("n")), 2.0);
    QCOMPARE(footer.number(QStringLiteral("lwje")), 50.0);
    QCOMPARE(footer.number(QStringLiteral("jhsl")), 6.0);
}

void tst_LoanLists::byGoodsAndDetails()
{
    LoanFixture f;
    const qint64 a = f.lend(QStringLiteral("G"), 2);
    f.lend(QStringLiteral("G"), 3, f.w2);
    QVERIFY(loans::saveLoanReturn(f.shop.db(), f.giveBack(a, QStringLiteral("2"))).ok());
    QCOMPARE(rowsOf(f, loans::loansByGoods(march()), {QStringLiteral("spid"), QStringLiteral("jhsl")}),
             QStringList{"G|3"});
    loans::LoanFilter other = march();
    other.customerId = f.shop.addCustomer(QStringLiteral("乙客户"));
    QVERIFY(rowsOf(f, loans::loansByGoods(other), {QStringLiteral("spid")}).isEmpty());
    // The details list cleared lines too.
    QCOMPARE(rowsOf(f, loans::goodsLoans(QStringLiteral("G"), QDate(2026, 3, 1), QDate(2026, 3, 15)),
                    {QStringLiteral("khmc"), QStringLiteral("sl"), QStringLiteral("ckmc")}),
             QStringList({"甲客户|0|W仓", "甲客户|3|W2仓"}));
    QCOMPARE(rowsOf(f, loans::customerLoans(f.customer, QDate(2026, 3, 1), QDate(2026, 3, 15)),
                    {QStringLiteral("sl"), QStringLiteral("zje")}),
             QStringList({"0|0", "3|18"}));
    // Unlike the two detail lists above, this one leaves out the line that was returned in full.
    QCOMPARE(rowsOf(f, loans::outstandingLines(f.customer), {QStringLiteral("spid"), QStringLiteral("jhsl")}),
             QStringList{"G|3"});
}

// The returns and conversions of a customer's goods, also of other loans, and rows whose
// handler is gone.
void tst_LoanLists::returnRowsWithoutHandler()
{
    LoanFixture f;
    const qint64 a = f.lend(QStringLiteral("G"), 2);
    const qint64 b = f.lend(QStringLiteral("G"), 3);
    QVERIFY(loans::saveLoanReturn(f.shop.db(), f.giveBack(a, QStringLiteral("1"))).ok());
    QVERIFY(loans::convertLoan(f.shop.db(), f.sell(b, QStringLiteral("10"))).ok());
    // A plain return has no dj, while a conversion stores its selling price there, so the
    // condition takes the handler from the return row alone.
    f.shop.exec(QStringLiteral("UPDATE jhgl SET jbr = NULL WHERE jh = 'h' AND dj IS NULL"));
    // The quantity is shown positive although the rows store -1 and -3. The converted line is
    // valued at 3 x 6 = 18, not at the 30 it was sold for.
    QCOMPARE(rowsOf(f, loans::returnRows(f.customer, QStringLiteral("G"), QDate(2026, 3, 1), QDate(2026, 3, 15)),
                    {QStringLiteral("hsl"), QStringLiteral("zje"), QStringLiteral("ygmc")}),
             QStringList({"1|6|", "3|18|小李"}));
}

QTEST_GUILESS_MAIN(tst_LoanLists)
#include "tst_loan_lists.moc"
