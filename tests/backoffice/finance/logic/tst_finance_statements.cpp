// The figures of the finance window's statements and charts over a small shop: the business
// statement (sales income, other income, the cost the sales booked, other expenses, profit),
// the balance sheet of a month, the type summary and the chart bars.
#include "backoffice/finance/logic/finance_save.h"
#include "backoffice/finance/logic/finance_statements.h"
#include "tests/backoffice/sales/sale_fixture.h"

#include "common/numbers.h"
#include "platform/db/query.h"

#include <QtTest>

namespace
{

// The day the fixture's sale carries in the expected rows. Bookings made with it fall on the same
// day as the sale.
const QDate Day(2026, 3, 15);

// One string for the whole statement: cells joined by '|', rows by ' / '. A heading has no figures
// and so reads '[收入类]||'.
QString rowsText(const QVector<finance::StatementRow> &rows)
{
    QStringList out;
    for (const auto &r : rows)
        out << r.text + QLatin1Char('|') + r.inRange + QLatin1Char('|') + r.overall;
    return out.join(QStringLiteral(" / "));
}

// Runs a statement the way a list would and writes its rows as text. The parameters are bound by
// name before the query is opened.
QString statementRows(db::Connection &c, const lists::Statement &s)
{
    db::Query q(c, s.sql);
    for (const auto &p : s.params)
        q.bind(p.first, p.second);
    q.open();
    QStringList out;
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < q.columnCount(); ++i) {
            const QVariant v = q.value(q.at(), i);
            // NULL becomes '-' so that it can be told from empty text: '小李|-' ends in a NULL,
            // '小李|' in an empty cell.
            cells << (v.isNull() ? QStringLiteral("-") : v.toString());
        }
        out << cells.join(QLatin1Char('|'));
    }
    return out.join(QStringLiteral(" / "));
}

// Writes a bar as label=value@colour, for example 房租=30@150. The three lists of Bars run in
// parallel, and the labels set the count, so values and colours must be at least as long.
QString barsText(const finance::Bars &b)
{
    QStringList out;
    for (int i = 0; i < b.labels.size(); ++i)
        out << QStringLiteral("%1=%2@%3").arg(b.labels[i]).arg(b.values[i]).arg(b.colours[i]);
    return out.join(QLatin1Char(' '));
}

// A sale of 10 × G1 for 100 on 2026-03-15 (cost 4 each when saved), a customer return of 20
// (cost 8) in range and one of 5 in February, income 30 (房租) and an expense of 50 (水电) in
// range, an expense of 7 in February.
struct Shop : salestest::SaleFixture {
    // The order of the steps matters. The sale is saved first, while the cost price is still 4,
    // and books a cost of 10 × 4 = 40; only then is the price raised to 9. A statement that used
    // the current price would get 90 for the sale and fail.
    Shop()
    {
        addLine(sales::SaleKind::Retail, QStringLiteral("G1"), 10, 10);
        const auto saved = sales::saveSale(shop.db(), entry(sales::SaleKind::Retail, QStringLiteral("100")));
        // A set-up that goes wrong ends the run at once, so the tests do not compare figures of a
        // half-filled shop.
        if (!saved.ok())
            qFatal("sale not saved: %s", qPrintable(saved.message));
        // The returns are written directly into the tables and carry negative amounts, so adding
        // them to the sales lowers the income. Because saveSale is not used, their cost has to be
        // added to tempyyfx by hand.
        shop.exec(QStringLiteral("INSERT INTO xsthd (id, kh, ck, xsrq, yfje, sfje, jbr) VALUES "
                                 "('XT1', :kh, :ck, '2026-03-16 09:00:00', -20, -20, :jbr), "
                                 "('XT0', :kh, :ck, '2026-02-10 09:00:00', -5, -5, :jbr)"),
                  {{"kh", customer}, {"ck", main}, {"jbr", handler}});
        // The cost the returns booked in the day totals.
        shop.exec(QStringLiteral("INSERT INTO tempyyfx (rq, xsje, xscb) VALUES ('2026-03-16', -20, -8), "
                                 "('2026-02-10', -5, -4)"));
        // Today's cost price is no part of what the sale booked.
        shop.exec(QStringLiteral("UPDATE kc SET cbj = 9"));
        book(finance::Direction::Income, QStringLiteral("房租"), "30", Day);
        book(finance::Direction::Expense, QStringLiteral("水电"), "50", Day);
        book(finance::Direction::Expense, QStringLiteral("水电"), "7", QDate(2026, 2, 3));
    }
    // Goes through the real booking, so it also writes the cash journal and moves the balance of
    // account 1, which is cash. The account journal and the balance sheet below see these entries
    // too.
    void book(finance::Direction d, const QString &type, const char *amount, const QDate &date)
    {
        finance::IncomeExpenseEntry e;
        e.direction = d;
        e.type = type;
        e.amount = QLatin1String(amount);
        e.handler = handler;
        e.account = 1;
        e.date = date;
        if (!finance::saveIncomeExpense(shop.db(), e).ok())
            qFatal("not booked");
    }
};

} // namespace

class FinanceStatements : public QObject
{
    Q_OBJECT
  private Q_SLOTS:
    void businessStatement();
    void businessDetails();
    void balanceSheet_data();
    void balanceSheet();
    void typeSummary();
    void partners();
    void charts();
    void monthKeys();
};

void FinanceStatements::businessStatement()
{
    Shop s;
    auto &c = s.shop.db();
    // The return is dated 09:00 on the last day of the range. It has to count, so the end date
    // stands for the whole day.
    const auto f = finance::businessFigures(c, QDate(2026, 3, 1), QDate(2026, 3, 16));
    QCOMPARE(f.salesIncome, 80.0);
    QCOMPARE(f.otherIncome, 30.0);
    QCOMPARE(f.otherExpense, 50.0);
    QCOMPARE(f.salesCost, 32.0); // 10 × 4 less the return's 8
    // The second figure of a row is taken over all dates. Income is 100 - 20 - 5 = 75, cost 40 - 8
    // - 4 = 28, expenses 50 + 7 = 57. Profit is 80 + 30 - 32 - 50 = 28 in range and 75 + 30 - 28 -
    // 57 = 20 overall.
    QCOMPARE(rowsText(finance::businessRows(f)),
             QStringLiteral("[收入类]|| /    销售收入|80|75 /    其它收入|30|30 / [支出类]|| /    销售成本|32|28 / "
                            "   其它费用|50|57 /    利润|28|20"));
    // With no sales at all, 0 in both columns.
    testing::TestShop empty;
    // Sums over no rows are NULL in SQL, yet the statement has to show 0. Row 1 is the sales
    // income and row 4 the sales cost.
    const auto none = finance::businessRows(finance::businessFigures(empty.db(), QDate(2026, 3, 1), Day));
    QCOMPARE(none.at(1).inRange, QStringLiteral("0"));
    QCOMPARE(none.at(4).overall, QStringLiteral("0"));
}

// A row's details are found by its text exactly as the statement shows it, leading blanks
// included. Changing a caption or its indent in one place therefore breaks the lookup.
void FinanceStatements::businessDetails()
{
    Shop s;
    auto &c = s.shop.db();
    const QDate from(2026, 3, 1), to(2026, 3, 16);
    QCOMPARE(statementRows(c, *finance::businessDetail(QStringLiteral("   销售收入"), from, to)),
             QStringLiteral("2026-03-15|商品销售|100|小李|门市 / 2026-03-16|销售退货|-20|小李|-"));
    // The detail keeps the sign of the journal, -50, while the statement shows the same expense as
    // 50.
    QCOMPARE(statementRows(c, *finance::businessDetail(QStringLiteral("   其它费用"), from, to)),
             QStringLiteral("2026-03-15|水电|-50|小李|"));
    QCOMPARE(statementRows(c, *finance::businessDetail(QStringLiteral("   其它收入"), from, to)),
             QStringLiteral("2026-03-15|房租|30|小李|"));
    // Profit is worked out from other rows and a heading has no figure, so neither has details and
    // the result is empty.
    QVERIFY(!finance::businessDetail(QStringLiteral("   利润"), from, to));
    QVERIFY(!finance::businessDetail(QStringLiteral("[收入类]"), from, to));
}

void FinanceStatements::balanceSheet_data()
{
    QTest::addColumn<int>("month");
    QTest::addColumn<QString>("receivable");
    QTest::addColumn<QString>("payable");
    // March: the sale was paid in full, the return of 20 was paid back; a receipt owing 30 less
    // a discount of 5, a payment voucher of 10, a customer voucher of 4.
    QTest::newRow("March") << 3 << "-4"
                           << "15";
    // The April receipt still owes 9, yet May shows 0. The two totals take the documents dated in
    // the month and carry nothing over from earlier ones.
    QTest::newRow("May: nothing dated in it") << 5 << "0"
                                              << "0";
}

void FinanceStatements::balanceSheet()
{
    QFETCH(int, month);
    QFETCH(QString, receivable);
    QFETCH(QString, payable);
    Shop s;
    auto &c = s.shop.db();
    const qint64 supplier = s.shop.addSupplier(QStringLiteral("供货甲"));
    // Clears the stock the fixture brought along, so the value is known: 10 × 2 + 5 × 4 = 40.
    s.shop.exec(QStringLiteral("DELETE FROM kc"));
    s.shop.addGoods(QStringLiteral("G3"), QStringLiteral("毛巾"));
    s.shop.setStock(QStringLiteral("G1"), s.main, 10, 2);
    s.shop.setStock(QStringLiteral("G3"), s.main, 5, 4);
    s.shop.exec(QStringLiteral("INSERT INTO jhd (id, ghs, ck, jhrq, yfje, sfje, yhje) VALUES "
                               "('CJ1', :g, 1, '2026-03-02', 50, 20, 5), ('CJ0', :g, 1, '2026-04-01', 9, 0, NULL)"),
                {{"g", supplier}});
    // Dated in the evening of 31 March, so that a month ending at midnight before its last day
    // would miss the payment and show 25.
    s.shop.exec(QStringLiteral("INSERT INTO ghsfk (id, ghs, fkrq, fkje) VALUES ('GF1', :g, '2026-03-31 18:00:00', 10)"),
                {{"g", supplier}});
    s.shop.exec(QStringLiteral("INSERT INTO khfk (id, kh, fkrq, fkje) VALUES ('KF1', :k, '2026-03-03', 4)"),
                {{"k", s.customer}});
    s.shop.exec(QStringLiteral("UPDATE gdzc SET qcje = 10000, ljje = 10300"));
    s.shop.exec(QStringLiteral("INSERT INTO yhzh (kmlb, kmmc, zje) VALUES ('全部银行合计 ', '工行', 12.345)"));
    // Read from the table because the sale and the bookings of Shop have already moved the cash
    // balance.
    const double cash = s.shop.value(QStringLiteral("SELECT zje FROM yhzh WHERE id = 1")).toDouble();
    QCOMPARE(
        rowsText(finance::balanceRows(c, 2026, month)),
        QStringLiteral("[资产类]|| /    库存商品总值|40| /    固定资产总值|10300| /    现金|%1| /    工行|12.35| / "
                       "   应收款合计|%2| / [负债类]|| /    应付款合计|%3|")
            .arg(shop::moneyText(cash), receivable, payable));
}

void FinanceStatements::typeSummary()
{
    Shop s;
    auto &c = s.shop.db();
    // Two rows with the same name. A plain join would count each expense twice and give -114
    // instead of -57; the expected remark is that of the first row.
    s.shop.exec(QStringLiteral("INSERT INTO fylx (lxmc, fyfx, bz) VALUES ('水电', 0, '月结'), ('水电', 0, '重复')"));
    const QDate from(2026, 2, 1), to(2026, 3, 31);
    // A type named twice doubles nothing; 房租 has no fylx row and still counts.
    QCOMPARE(statementRows(c, finance::typeSummary(from, to)), QStringLiteral("水电|-57|费用|月结 / 房租|30|收入|-"));
    // With no employees left, the detail must still list its rows, now with '-' for the name. A
    // join that dropped them would lose expenses from the list.
    s.shop.exec(QStringLiteral("DELETE FROM ygxx"));
    const auto detail = finance::typeDetail(from, to, QStringLiteral("水电"), QStringLiteral("费用"));
    QCOMPARE(statementRows(c, detail), QStringLiteral("2026-02-03|-7|-|| / 2026-03-15|-50|-||"));
    // The footer is built from the detail statement itself: the number of rows, then the sum of
    // je, -7 - 50 = -57.
    QCOMPARE(statementRows(c, lists::footerOf(detail, {QStringLiteral("je")})), QStringLiteral("2|-57"));
    // The cash journal starts on 1 March, so February's 7 is missing. 小李 still appears although
    // ygxx is empty, as xjyh stores the handler's name and not a reference.
    QCOMPARE(statementRows(c, finance::accountJournal(QDate(2026, 3, 1), to, QStringLiteral("现金"))),
             QStringLiteral("2026-03-15|LS26031510203045|商品销售|100|小李|甲客户|门市 / 2026-03-15||收入收款|30|小李||"
                            " / 2026-03-15||费用付款|-50|小李||"));
}

void FinanceStatements::partners()
{
    Shop s;
    auto &c = s.shop.db();
    s.shop.exec(QStringLiteral("DELETE FROM khxx WHERE id <> :id"), {{"id", s.customer}});
    // With one name on both sides, a list grouped by name alone would merge the two. They have to
    // stay apart by kind, and the documents are asked for by kind and name.
    const qint64 supplier = s.shop.addSupplier(QStringLiteral("甲客户")); // the same name as the customer
    s.shop.exec(QStringLiteral("DELETE FROM ghsxx WHERE id <> :id"), {{"id", supplier}});
    s.shop.exec(QStringLiteral("UPDATE ghsxx SET lwje = 500"));
    s.shop.exec(QStringLiteral("UPDATE khxx SET lwje = 500"));
    // The same 500 in lwje lands in different columns: what a customer owes is 500 in the first,
    // what is owed to a supplier is -500 in the second.
    QCOMPARE(statementRows(c, finance::partnerList()), QStringLiteral("甲客户|供货商|0|-500 / 甲客户|客户|500|0"));
    QCOMPARE(statementRows(c, finance::partnerDocuments(QStringLiteral("客户"), QStringLiteral("甲客户"),
                                                        QDate(2026, 3, 1), Day)),
             QStringLiteral("2026-03-15|LS26031510203045|商品销售付款|100|100|系统管理员|小李|门市"));
}

void FinanceStatements::charts()
{
    Shop s;
    auto &c = s.shop.db();
    // The income bars use the overall figures of the statement, 75 for the sales and not the 80 of
    // March.
    QCOMPARE(barsText(finance::incomeBars(c)), QStringLiteral("销售收入=75@255 房租=30@150"));
    // Dated on the last day of the month, to show that the end month is taken to its end.
    s.shop.exec(QStringLiteral("INSERT INTO yyfy (rq, lx, je, sc) VALUES ('2026-03-31', '工资', -100, '费用')"));
    QCOMPARE(barsText(finance::expenseBars(c)), QStringLiteral("销售成本=28@155 工资=-100@150 水电=-57@200"));
    // January to March takes every day of March.
    QCOMPARE(barsText(finance::monthlyExpenses(c, QStringLiteral("2026-01"), QStringLiteral("2026-03"))),
             QStringLiteral("工资=-100@255 水电=-57@255"));
    // March alone leaves out the 7 of February, so 水电 falls from -57 to -50.
    QCOMPARE(barsText(finance::monthlyExpenses(c, QStringLiteral("2026-03"), QStringLiteral("2026-03"))),
             QStringLiteral("工资=-100@255 水电=-50@255"));
    s.shop.exec(QStringLiteral("UPDATE kcjs SET xslr = 60"));
    // January lies in the range asked for and December 2025 before it, so the 9 must not appear.
    // February has no row and gets no bar, not one of 0.
    s.shop.exec(QStringLiteral("INSERT INTO kcjs (rq, ck, xslr) VALUES ('2026-01', 1, 5), ('2025-12', 1, 9)"));
    QCOMPARE(barsText(finance::monthlyProfit(c, QStringLiteral("2026-01"), QStringLiteral("2026-03"))),
             QStringLiteral("2026-01=5@255 2026-03=60@255"));
}

void FinanceStatements::monthKeys()
{
    // The month is padded to two digits, so keys compared as text fall in the order of the
    // calendar: '2026-03' comes before '2026-12'.
    QCOMPARE(finance::monthKey(2026, 3), QStringLiteral("2026-03"));
    QCOMPARE(finance::monthKey(2026, 12), QStringLiteral("2026-12"));
}

QTEST_APPLESS_MAIN(FinanceStatements)
#include "tst_finance_statements.moc"
