// The bookings of the finance window by their effect on the tables: accounts and their
// balances, the cash journal, the income and expense journal, the fixed-asset journal and
// totals; and what a refusal or a failure at any step leaves behind: nothing.
#include "backoffice/finance/logic/finance_save.h"
#include "tests/support/testshop.h"

#include <QtTest>

namespace
{

// A fixed day instead of the system date, so the expected journal rows can spell out 2026-03-15 as
// text.
const QDate Today(2026, 3, 15);

// A new shop with one employee and one bank account of 1000. The order of the members matters: C++
// initialises them as declared, and handler and bank both run statements on shop. Account 1 is the
// cash account that the shop brings along, with a balance of 0.
struct Fixture {
    testing::TestShop shop;
    qint64 handler = shop.addEmployee(QStringLiteral("王五"));
    qint64 bank = addBank(QStringLiteral("工行"), 1000);

    // Writes the account straight into yhzh instead of calling finance::addAccount, so that it can
    // start with a balance and still have no journal row. The blank at the end of the kmlb text
    // belongs to the value: addAccount stores the same text, as accounts() checks.
    qint64 addBank(const QString &name, double balance)
    {
        shop.exec(QStringLiteral("INSERT INTO yhzh (kmlb, kmmc, zje, bz) VALUES ('全部银行合计 ', :n, :z, '')"),
                  {{"n", name}, {"z", balance}});
        // The highest id is the new row's because nothing else inserts between the two statements.
        return shop.value(QStringLiteral("SELECT max(id) FROM yhzh")).toLongLong();
    }
    double balance(qint64 id)
    {
        return shop.value(QStringLiteral("SELECT zje FROM yhzh WHERE id = :id"), {{"id", id}}).toDouble();
    }
    // The contents of the six money tables as one list of text. A test takes it before and after a
    // call, and equality shows that no row was added, changed or lost in them. ygxx is not among
    // them, so a change to the employees does not show here.
    QStringList money()
    {
        return shop.dump(QStringLiteral("yhzh")) + shop.dump(QStringLiteral("xjyh")) +
               shop.dump(QStringLiteral("yyfy")) + shop.dump(QStringLiteral("zcmx")) +
               shop.dump(QStringLiteral("gdzc")) + shop.dump(QStringLiteral("fylx"));
    }
    // A complete entry that should be accepted as it stands; the refusal tests then spoil one
    // field of it. The amount stays the text a clerk would type and carries no sign, since turning
    // an expense negative is the job of the code under test.
    finance::IncomeExpenseEntry booking(finance::Direction direction, const QString &amount)
    {
        finance::IncomeExpenseEntry e;
        e.direction = direction;
        e.type = direction == finance::Direction::Income ? QStringLiteral("房租收入") : QStringLiteral("水电费");
        e.amount = amount;
        e.handler = handler;
        e.account = bank;
        e.remark = QStringLiteral("三月");
        e.date = Today;
        e.operatorName = QStringLiteral("系统管理员");
        return e;
    }
};

using Status = shop::SaveResult::Status;

} // namespace

// The test slots build their own Fixture, so they can run alone or in another order. Qt Test pairs
// a slot with the one of the same name ending in _data and runs it once for each row given there.
class FinanceSave : public QObject
{
    Q_OBJECT
  private Q_SLOTS:
    void incomeAndExpense_data();
    void incomeAndExpense();
    void incomeExpenseRefusals_data();
    void incomeExpenseRefusals();
    void incomeExpenseFailureAtEachStep_data();
    void incomeExpenseFailureAtEachStep();
    void payments_data();
    void payments();
    void paymentRefusalsAndFailures();
    void accounts();
    void renameCarriesTheJournal();
    void openingBalance();
    void types();
    void fixedAssets();
    void fixedAssetFailures();
};

// The direction travels as an int and is cast back in the test: 1 is income, 0 is expense. The
// balance column is what the bank account holds afterwards, starting from the fixture's 1000.
void FinanceSave::incomeAndExpense_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("journal");
    QTest::addColumn<QString>("yyfy");
    QTest::addColumn<double>("balance");
    QTest::newRow("income 100 into the bank") << 1 << "100"
                                              << "2026-03-15|收入收款|100|王五|工行|三月"
                                              << "2026-03-15|房租收入|100|收入|系统管理员" << 1100.0;
    // The clerk types 100 and both journals hold -100, so the balance is 1000 - 100 = 900.
    QTest::newRow("expense 100 out of it, negated as a number") << 0 << "100"
                                                                << "2026-03-15|费用付款|-100|王五|工行|三月"
                                                                << "2026-03-15|水电费|-100|费用|系统管理员" << 900.0;
    // Text without a leading zero has to be read as a number before it is negated: '.5' becomes
    // -0.5 and leaves 999.5. Putting a minus sign before the text would store '-.5' instead.
    QTest::newRow("expense of 0.5 typed '.5'") << 0 << ".5"
                                               << "2026-03-15|费用付款|-0.5|王五|工行|三月"
                                               << "2026-03-15|水电费|-0.5|费用|系统管理员" << 999.5;
}

void FinanceSave::incomeAndExpense()
{
    QFETCH(int, direction);
    QFETCH(QString, amount);
    QFETCH(QString, journal);
    QFETCH(QString, yyfy);
    QFETCH(double, balance);
    Fixture f;
    const auto saved = finance::saveIncomeExpense(f.shop.db(), f.booking(finance::Direction(direction), amount));
    QVERIFY2(saved.ok(), qPrintable(saved.message));
    // joinedRows puts the cells of a row together with '|' and the rows with ' / ', so a second
    // journal row would fail this comparison as well.
    QCOMPARE(f.shop.joinedRows(QStringLiteral("SELECT rq, dlx, je, jbr, kmmc, bz FROM xjyh")), journal);
    QCOMPARE(f.shop.value(QStringLiteral("SELECT zhid FROM xjyh")).toLongLong(), f.bank);
    QCOMPARE(f.shop.joinedRows(QStringLiteral("SELECT rq, lx, je, sc, czy FROM yyfy")), yyfy);
    // The two journals keep the handler differently: xjyh.jbr holds the name 王五, compared above,
    // while yyfy.jbr holds the employee's id.
    QCOMPARE(f.shop.value(QStringLiteral("SELECT jbr FROM yyfy")).toLongLong(), f.handler);
    QCOMPARE(f.balance(f.bank), balance);
    // Account 1 is cash. A booking on the bank must leave it at 0.
    QCOMPARE(f.balance(1), 0.0);
}

// The field column is a keyword that tells the test which part of a good entry to spoil. The
// messages are compared to the last character, including the full stop, which is '.' for a missing
// account and '。' in the other rows.
void FinanceSave::incomeExpenseRefusals_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("message");
    QTest::newRow("no type") << 1 << "type"
                             << "请选择收入名称。";
    QTest::newRow("no expense type") << 0 << "type"
                                     << "请选择费用名称。";
    QTest::newRow("no amount") << 1 << "amount"
                               << "请输入收入金额。";
    // A dot alone is not empty, so a check for empty text would let it through; it has to be
    // refused because it holds no number.
    QTest::newRow("a dot alone") << 0 << "dot"
                                 << "请输入费用金额。";
    QTest::newRow("no handler") << 1 << "handler"
                                << "请选择经办人。";
    QTest::newRow("no account") << 1 << "account"
                                << "请选择收款方式.";
    QTest::newRow("no expense account") << 0 << "account"
                                        << "请选择付款方式.";
    // Here the entry still carries an id, but the employee's row is deleted. The refusal therefore
    // needs a look into the table and not just at the entry.
    QTest::newRow("a handler that is gone") << 1 << "gone"
                                            << "经办人不合法，请重新选择。";
}

void FinanceSave::incomeExpenseRefusals()
{
    QFETCH(int, direction);
    QFETCH(QString, field);
    QFETCH(QString, message);
    Fixture f;
    auto e = f.booking(finance::Direction(direction), QStringLiteral("100"));
    // The chain changes one field for the keyword of the row. The last branch stands for 'gone',
    // so a new keyword without a branch of its own would delete the employee instead.
    if (field == QLatin1String("type"))
        e.type.clear();
    else if (field == QLatin1String("amount"))
        e.amount.clear();
    else if (field == QLatin1String("dot"))
        e.amount = QStringLiteral(".");
    else if (field == QLatin1String("handler"))
        e.handler.reset();
    else if (field == QLatin1String("account"))
        e.account.reset();
    else
        f.shop.exec(QStringLiteral("DELETE FROM ygxx WHERE id = :id"), {{"id", f.handler}});
    // Taken after the entry has been spoiled, so that the comparison at the end covers the call to
    // saveIncomeExpense alone.
    const QStringList before = f.money();
    const auto saved = finance::saveIncomeExpense(f.shop.db(), e);
    QCOMPARE(saved.status, Status::Refused);
    QCOMPARE(saved.message, message);
    QCOMPARE(f.money(), before);
}

// Two directions times three statements make six rows. The error code depends on the direction and
// not on the statement that failed, which is why it is worked out once per direction.
void FinanceSave::incomeExpenseFailureAtEachStep_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<QString>("event");
    QTest::addColumn<QString>("error");
    for (int d : {0, 1}) {
        const QString code = d ? QStringLiteral("Error Code: 0x1010001") : QStringLiteral("Error Code: 0x1000001");
        const QString dir = d ? QStringLiteral("income: ") : QStringLiteral("expense: ");
        QTest::newRow(qPrintable(dir + "journal row")) << d << "INSERT ON xjyh" << code;
        QTest::newRow(qPrintable(dir + "balance")) << d << "UPDATE ON yhzh" << code;
        QTest::newRow(qPrintable(dir + "yyfy row")) << d << "INSERT ON yyfy" << code;
    }
}

// Makes one of the three writes of a booking fail and expects the others to be undone. If the yyfy
// row fails after the journal row and the balance were written, both have to be rolled back for
// the two dumps to agree.
void FinanceSave::incomeExpenseFailureAtEachStep()
{
    QFETCH(int, direction);
    QFETCH(QString, event);
    QFETCH(QString, error);
    Fixture f;
    const QStringList before = f.money();
    f.shop.failOn(event);
    const auto saved = finance::saveIncomeExpense(f.shop.db(), f.booking(finance::Direction(direction), "100"));
    // Failing is switched off before the checks, so the tables are read in their normal state.
    f.shop.stopFailing();
    QCOMPARE(saved.status, Status::Failed);
    QCOMPARE(saved.message, error);
    QCOMPARE(f.money(), before);
}

// Mode 0 is the pay-out and mode 1 the pay-in. As with expenses, the typed amount has no sign and
// the journal holds -50 for money that leaves.
void FinanceSave::payments_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("journal");
    QTest::addColumn<double>("balance");
    QTest::newRow("pay-out of 50") << 0 << "现金银行付款|-50|王五|工行" << 950.0;
    QTest::newRow("pay-in of 50") << 1 << "现金银行收款|50|王五|工行" << 1050.0;
}

void FinanceSave::payments()
{
    QFETCH(int, mode);
    QFETCH(QString, journal);
    QFETCH(double, balance);
    Fixture f;
    // The values go in by position: mode, account, handler, amount, an empty fifth field, date.
    // Account and handler are both plain ids, so the compiler would not notice if they were
    // swapped.
    finance::PaymentEntry p{finance::PaymentMode(mode), f.bank, f.handler, QStringLiteral("50"), {}, Today};
    const auto saved = finance::savePayment(f.shop.db(), p);
    QVERIFY2(saved.ok(), qPrintable(saved.message));
    QCOMPARE(f.shop.joinedRows(QStringLiteral("SELECT dlx, je, jbr, kmmc FROM xjyh")), journal);
    QCOMPARE(f.balance(f.bank), balance);
    // Moving money in or out of an account is neither income nor expense, so it leaves no row in
    // yyfy.
    QCOMPARE(f.shop.count(QStringLiteral("yyfy")), 0);

    // More than the balance is taken: balances may go below zero.
    p = {finance::PaymentMode::PayOut, f.bank, f.handler, QStringLiteral("5000"), {}, Today};
    QVERIFY(finance::savePayment(f.shop.db(), p).ok());
    // The second payment works on the result of the first: 950 - 5000 = -4050 after the pay-out
    // row, 1050 - 5000 = -3950 after the pay-in row.
    QCOMPARE(f.balance(f.bank), balance - 5000);
}

// The cases share one fixture and one snapshot taken at the start. The comparison at the end
// therefore holds for the whole series, and a case that is meant to succeed would break it.
void FinanceSave::paymentRefusalsAndFailures()
{
    Fixture f;
    const QStringList before = f.money();
    using finance::PaymentMode;
    // An entry with one thing wrong, and the message it has to bring. The wording differs by mode
    // even for the same gap, as with the missing account.
    struct Case {
        finance::PaymentEntry entry;
        QString message;
    };
    const QVector<Case> refusals = {
        {{PaymentMode::PayOut, std::nullopt, f.handler, "50", {}, Today}, QStringLiteral("请选择出款帐户。")},
        {{PaymentMode::PayIn, std::nullopt, f.handler, "50", {}, Today}, QStringLiteral("请选择入款账户。")},
        {{PaymentMode::PayIn, f.bank, std::nullopt, "50", {}, Today}, QStringLiteral("请选择经办人。")},
        {{PaymentMode::PayOut, f.bank, f.handler, "", {}, Today}, QStringLiteral("请输入出款金额。")},
        {{PaymentMode::PayIn, f.bank, f.handler, ".", {}, Today}, QStringLiteral("请输入入款金额。")},
        {{PaymentMode::PayIn, f.bank, 999, "5", {}, Today}, QStringLiteral("经办人不合法，请重新选择。")},
    };
    for (const Case &c : refusals) {
        const auto saved = finance::savePayment(f.shop.db(), c.entry);
        QCOMPARE(saved.status, Status::Refused);
        QCOMPARE(saved.message, c.message);
    }
    // Two steps are enough here, as a payment writes the journal and the balance but no yyfy row.
    for (const char *event : {"INSERT ON xjyh", "UPDATE ON yhzh"}) {
        f.shop.failOn(QLatin1String(event));
        const auto saved = finance::savePayment(f.shop.db(), {PaymentMode::PayIn, f.bank, f.handler, "50", {}, Today});
        f.shop.stopFailing();
        QCOMPARE(saved.status, Status::Failed);
        QCOMPARE(saved.message, QStringLiteral("Error Code: 0x1030001"));
    }
    // An account that is gone changes no balance: the booking rolls back.
    const auto gone = finance::savePayment(f.shop.db(), {PaymentMode::PayIn, 999, f.handler, "50", {}, Today});
    // No statement is made to fail in this case. An UPDATE for id 999 succeeds in SQL and touches
    // no row, so the booking has to notice that itself, or a journal row without a balance would
    // remain. The result is the same code as for a failed statement.
    QCOMPARE(gone.status, Status::Failed);
    QCOMPARE(gone.message, QStringLiteral("Error Code: 0x1030001"));
    QCOMPARE(f.money(), before);
}

void FinanceSave::accounts()
{
    Fixture f;
    auto &c = f.shop.db();
    // A name made of blanks counts as no name.
    QCOMPARE(finance::addAccount(c, QStringLiteral("  "), {}).message, QStringLiteral("请输入银行名称。"));
    QCOMPARE(finance::addAccount(c, QStringLiteral("工行"), {}).message,
             QStringLiteral("科目名称已存在，请重新输入。"));
    QVERIFY(finance::addAccount(c, QStringLiteral("农行"), QStringLiteral("基本户")).ok());
    // A new account starts at 0 and is filed under the same kmlb text, blank at the end included,
    // that the fixture uses for its bank.
    QCOMPARE(f.shop.joinedRows(QStringLiteral("SELECT kmlb, kmmc, zje, bz FROM yhzh WHERE kmmc = '农行'")),
             QStringLiteral("全部银行合计 |农行|0|基本户"));
    const qint64 farm = f.shop.value(QStringLiteral("SELECT id FROM yhzh WHERE kmmc = '农行'")).toLongLong();

    // The cash account stays; a name the account already has is taken.
    QCOMPARE(finance::renameAccount(c, 1, QStringLiteral("零钱"), {}).message, QStringLiteral("现金科目不能被修改。"));
    QCOMPARE(finance::deleteAccount(c, 1).message, QStringLiteral("现金科目不能被删除。"));
    // The name is the account's own, and the check does not leave that account out. A caller who
    // wants to change the remark and passes the old name is refused too.
    QCOMPARE(finance::renameAccount(c, farm, QStringLiteral("农行"), {}).message,
             QStringLiteral("科目名称已存在，请重新输入。"));

    // An account with business is not deleted; one without is.
    QVERIFY(finance::savePayment(c, {finance::PaymentMode::PayIn, f.bank, f.handler, "1", {}, Today}).ok());
    QVERIFY(finance::hasBusiness(c, f.bank));
    QVERIFY(!finance::hasBusiness(c, farm));
    const auto refused = finance::deleteAccount(c, f.bank);
    QCOMPARE(refused.status, Status::Refused);
    QCOMPARE(refused.message, QStringLiteral("工行已产生业务不能被删除。"));
    QVERIFY(finance::deleteAccount(c, farm).ok());
    QCOMPARE(f.shop.count(QStringLiteral("yhzh"), QStringLiteral("kmmc = '农行'")), 0);
}

// xjyh keeps the account's name in kmmc next to its id in zhid, so a rename has to change two
// tables together. If it changed yhzh alone, old journal rows would go on showing 工行.
void FinanceSave::renameCarriesTheJournal()
{
    Fixture f;
    auto &c = f.shop.db();
    QVERIFY(finance::savePayment(c, {finance::PaymentMode::PayIn, f.bank, f.handler, "1", {}, Today}).ok());
    // A booking on cash as a control: its journal row must still say 现金 after the bank has been
    // renamed.
    QVERIFY(finance::savePayment(c, {finance::PaymentMode::PayIn, 1, f.handler, "2", {}, Today}).ok());
    QVERIFY(finance::renameAccount(c, f.bank, QStringLiteral("建行"), QStringLiteral("新户")).ok());
    QCOMPARE(f.shop.joinedRows(QStringLiteral("SELECT kmmc, bz FROM yhzh WHERE id = :id"), {{"id", f.bank}}),
             QStringLiteral("建行|新户"));
    QCOMPARE(f.shop.joinedRows(QStringLiteral("SELECT kmmc, je FROM xjyh ORDER BY rowid")),
             QStringLiteral("建行|1 / 现金|2"));
    // The link between account and journal has to survive the new name, or the renamed account
    // could suddenly be deleted.
    QVERIFY(finance::hasBusiness(c, f.bank));
    QCOMPARE(finance::deleteAccount(c, f.bank).message, QStringLiteral("建行已产生业务不能被删除。"));

    // A failed rename leaves name and journal as they were.
    const QStringList before = f.money();
    f.shop.failOn(QStringLiteral("UPDATE ON yhzh"));
    // A failed rename reports Status::Error, whereas the failed bookings above report
    // Status::Failed; callers that look at the status have to know both.
    QCOMPARE(finance::renameAccount(c, f.bank, QStringLiteral("招行"), {}).status, Status::Error);
    f.shop.stopFailing();
    QCOMPARE(f.money(), before);
}

// An opening balance replaces what the account holds and is allowed as long as the account has no
// business. The fixture's 1000 went in without a journal row, so the bank still qualifies.
void FinanceSave::openingBalance()
{
    Fixture f;
    auto &c = f.shop.db();
    QCOMPARE(finance::setOpeningBalance(c, f.bank, {}).message, QStringLiteral("请输入期初金额。"));
    QCOMPARE(finance::setOpeningBalance(c, f.bank, QStringLiteral(".")).message, QStringLiteral("请输入期初金额。"));
    QVERIFY(finance::setOpeningBalance(c, f.bank, QStringLiteral("500")).ok());
    QVERIFY(finance::setOpeningBalance(c, f.bank, QStringLiteral("700.255")).ok()); // again: overwritten
    // The amount is rounded to two places, 700.255 to 700.26, and it replaces the 500 instead of
    // adding to it.
    QCOMPARE(f.balance(f.bank), 700.26);
    QVERIFY(finance::setOpeningBalance(c, 1, QStringLiteral("80")).ok()); // cash too, while it has no business
    QCOMPARE(f.balance(1), 80.0);
    QVERIFY(finance::savePayment(c, {finance::PaymentMode::PayOut, f.bank, f.handler, "1", {}, Today}).ok());
    const auto refused = finance::setOpeningBalance(c, f.bank, QStringLiteral("5"));
    QCOMPARE(refused.message, QStringLiteral("工行已产生业务，不能进行期初建账。"));
    // 700.26 less the pay-out of 1; the refused 5 has left no mark.
    QCOMPARE(f.balance(f.bank), 699.26);
}

void FinanceSave::types()
{
    Fixture f;
    auto &c = f.shop.db();
    QCOMPARE(finance::addType(c, finance::Direction::Income, QStringLiteral(" "), {}).message,
             QStringLiteral("请输入类型名称。"));
    QVERIFY(finance::addType(c, finance::Direction::Income, QStringLiteral("租金"), QStringLiteral("门面")).ok());
    QVERIFY(finance::addType(c, finance::Direction::Expense, QStringLiteral("工资"), {}).ok());
    // The condition id > 2 passes over the types the shop starts with. fyfx holds the direction: 1
    // for income, 0 for expense.
    QCOMPARE(f.shop.joinedRows(QStringLiteral("SELECT lxmc, fyfx, bz FROM fylx WHERE id > 2 ORDER BY id")),
             QStringLiteral("租金|1|门面 / 工资|0|"));
    const qint64 id = f.shop.value(QStringLiteral("SELECT id FROM fylx WHERE lxmc = '租金'")).toLongLong();
    QVERIFY(finance::deleteType(c, id).ok());
    QCOMPARE(f.shop.count(QStringLiteral("fylx"), QStringLiteral("lxmc = '租金'")), 0);
}

void FinanceSave::fixedAssets()
{
    Fixture f;
    auto &c = f.shop.db();
    using finance::AssetChange;
    QCOMPARE(finance::bookOpeningAssets(c, {}, Today).message, QStringLiteral("请输入固定资产期初金额。"));
    QVERIFY(finance::bookOpeningAssets(c, QStringLiteral("9000"), Today).ok());
    // Allowed because no increase or decrease has been booked yet. The journal below shows a
    // single opening row of 10000 and no trace of the 9000.
    QVERIFY(finance::bookOpeningAssets(c, QStringLiteral("10000"), Today).ok()); // replaces the first
    QCOMPARE(finance::bookAssetChange(c, AssetChange::Increase, {}, f.handler, {}, Today).message,
             QStringLiteral("请输入增加资产金额。"));
    QCOMPARE(finance::bookAssetChange(c, AssetChange::Decrease, QStringLiteral("."), f.handler, {}, Today).message,
             QStringLiteral("请输入减少资产金额。"));
    QCOMPARE(finance::bookAssetChange(c, AssetChange::Decrease, QStringLiteral("1"), std::nullopt, {}, Today).message,
             QStringLiteral("请选择经办人。"));
    QVERIFY(finance::bookAssetChange(c, AssetChange::Increase, QStringLiteral("500"), f.handler, QStringLiteral("货架"),
                                     Today)
                .ok());
    QVERIFY(finance::bookAssetChange(c, AssetChange::Decrease, QStringLiteral("200"), f.handler, {}, Today).ok());
    QCOMPARE(f.shop.joinedRows(QStringLiteral("SELECT rq, lx, je, jbr, bz FROM zcmx ORDER BY rowid")),
             QStringLiteral("2026-03-15|期初资产|10000|-|- / 2026-03-15|资产增加|500|王五|货架 / "
                            "2026-03-15|资产减少|-200|王五|"));
    // gdzc is one row with id 1: qcje is the opening amount and ljje the running total. 10000 +
    // 500 - 200 = 10300, and the changes leave qcje alone.
    QCOMPARE(f.shop.joinedRows(QStringLiteral("SELECT id, qcje, ljje FROM gdzc")), QStringLiteral("1|10000|10300"));
    const auto refused = finance::bookOpeningAssets(c, QStringLiteral("1"), Today);
    // Once a change is booked the opening is closed. Replacing it then would leave a total that no
    // longer fits the changes.
    QCOMPARE(refused.message, finance::openingAfterChangesText());
    QCOMPARE(f.shop.joinedRows(QStringLiteral("SELECT qcje, ljje FROM gdzc")), QStringLiteral("10000|10300"));
}

void FinanceSave::fixedAssetFailures()
{
    Fixture f;
    auto &c = f.shop.db();
    // A missing totals row is made again.
    f.shop.exec(QStringLiteral("DELETE FROM gdzc"));
    QVERIFY(finance::bookOpeningAssets(c, QStringLiteral("100"), Today).ok());
    QCOMPARE(f.shop.joinedRows(QStringLiteral("SELECT id, qcje, ljje FROM gdzc")), QStringLiteral("1|100|100"));
    f.shop.exec(QStringLiteral("DELETE FROM gdzc"));
    QVERIFY(finance::bookAssetChange(c, finance::AssetChange::Increase, "5", f.handler, {}, Today).ok());
    // A change that finds no totals row makes one with an opening amount of 0, so the total is
    // just the 5 of this change.
    QCOMPARE(f.shop.joinedRows(QStringLiteral("SELECT id, qcje, ljje FROM gdzc")), QStringLiteral("1|0|5"));

    const QStringList before = f.money();
    for (const char *event : {"INSERT ON zcmx", "INSERT ON gdzc", "UPDATE ON gdzc"}) {
        f.shop.exec(QStringLiteral("DELETE FROM gdzc")); // so that the totals row is inserted again
        // The state to return to lacks the totals row. That way the comparison also catches a row
        // inserted by the failed call and not rolled back.
        const QStringList without = f.money();
        f.shop.failOn(QLatin1String(event));
        const auto change = finance::bookAssetChange(c, finance::AssetChange::Decrease, "5", f.handler, {}, Today);
        f.shop.stopFailing();
        QVERIFY2(change.failed(), event);
        QCOMPARE(f.money(), without);
        // Puts the totals row back exactly as it was before the loop, opening 0 and total 5; the
        // comparison after the loop relies on it.
        f.shop.exec(QStringLiteral("INSERT INTO gdzc (id, qcje, ljje) VALUES (1, 0, 5)"));
    }
    QCOMPARE(f.money(), before);
    // The opening entry: its journal row and its totals go together, or neither.
    f.shop.exec(QStringLiteral("DELETE FROM zcmx"));
    const QStringList clean = f.money();
    for (const char *event : {"DELETE ON zcmx", "INSERT ON zcmx", "UPDATE ON gdzc"}) {
        // An older opening entry gives the DELETE a row to work on. It also makes the test
        // stricter: when a later step fails, this deleted row of 1 has to be back.
        f.shop.exec(QStringLiteral("INSERT INTO zcmx (rq, je, lx) VALUES ('2026-03-01', 1, '期初资产')"));
        const QStringList with = f.money();
        f.shop.failOn(QLatin1String(event));
        const auto opening = finance::bookOpeningAssets(c, "77", Today);
        f.shop.stopFailing();
        QVERIFY2(opening.failed(), event);
        QCOMPARE(f.money(), with);
        // Removes the old entry by hand, since a failed call must have kept it. Without this the
        // next pass would start with two opening rows.
        f.shop.exec(QStringLiteral("DELETE FROM zcmx"));
    }
    QCOMPARE(f.money(), clean);
}

// The tests work on tables alone, so no application object is created. The .moc file is included
// next because the Q_OBJECT class is defined in this .cpp.
QTEST_APPLESS_MAIN(FinanceSave)
#include "tst_finance_save.moc"
