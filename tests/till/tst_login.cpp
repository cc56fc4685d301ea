/*
 * Checks the till's login twice over: checkOperator called directly against the czy table, and the
 * login window worked by simulated keys and clicks. The window tests build a shop, fill it with
 * the operators of addOperators, create a DataModule on its database and then a SaleWindow.
 * testing::startWith hands the login window to a lambda that plays the cashier, and its result
 * tells whether the till started. What the lambda sees is copied to locals outside it where it is
 * compared after the login has ended. Messages raised on the way are collected in shop.shown.
 */
#include "common/password.h"
#include "tests/till/till_session.h"
#include "till/data_module.h"
#include "till/logic/operator_check.h"
#include "till/login_window.h"
#include "till/sale_window.h"

#include <QLabel>
#include <QPushButton>

using testing::child;
using testing::TestShop;

namespace
{

// Cashiers and others, stored the ways the back office leaves them.
void addOperators(TestShop &shop)
{
    // The password is stored in plain text, so a successful login has something to convert. The
    // trailing true makes the row a cashier; 04 below lacks it and is refused as one.
    shop.addOperator(QStringLiteral("02"), QStringLiteral("张三"), QStringLiteral("pw"), {}, true);
    // Already hashed, unlike the others. With gz set to 1 by the next statement it is the row that
    // passes the Head requirement.
    shop.addOperator(QStringLiteral("03"), QStringLiteral("李四"), HashPassword(QStringLiteral("secret")), {}, true);
    shop.exec(QStringLiteral("UPDATE czy SET gz = 1 WHERE id = '03'"));
    shop.addOperator(QStringLiteral("04"), QStringLiteral("王五"), QStringLiteral("pw"));
    // Shares its name with 02 but not its password, so a check that stopped at the first row of a
    // name would refuse "other".
    shop.addOperator(QStringLiteral("05"), QStringLiteral("张三"), QStringLiteral("other"), {}, true);
    // Nothing is stored as the password; an empty entry must still not count as a match.
    shop.addOperator(QStringLiteral("06"), QStringLiteral("赵六"), QString(), {}, true);
}

// Keeps the order and the duplicates of the list, so that a comparison covers both.
QStringList items(QComboBox *box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

} // namespace

// Qt Test runs a slot once for each row its _data slot adds, and each run builds a fresh shop.
class TestLogin : public QObject
{
    Q_OBJECT
  private Q_SLOTS:
    // The id column names the czy row that must be found, or none where the check must refuse. The
    // names and passwords refer to the rows written by addOperators.
    void operatorCheck_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("requirement");
        QTest::addColumn<QString>("id");
        // The requirement travels through the table as an int and is cast back in operatorCheck.
        const int none = int(till::Requirement::None), cashier = int(till::Requirement::Cashier),
                  head = int(till::Requirement::Head);
        QTest::newRow("cashier") << "张三"
                                 << "pw" << cashier << "02";
        // Both entries must lose their blanks before they are compared: " pw " is accepted for the
        // stored "pw".
        QTest::newRow("blanks around name and password") << " 张三 "
                                                         << " pw " << cashier << "02";
        QTest::newRow("the second row of a name") << "张三"
                                                  << "other" << cashier << "05";
        // A plain stored password matches whatever its case. The hash written afterwards must
        // accept "PW" as it was typed.
        QTest::newRow("plain password in another case") << "张三"
                                                        << "PW" << cashier << "02";
        QTest::newRow("wrong password") << "张三"
                                        << "pw2" << cashier << "";
        QTest::newRow("not a cashier") << "王五"
                                       << "pw" << cashier << "";
        // The same operator and password as in the row above; only the requirement differs, so the
        // refusal there comes from the missing cashier flag.
        QTest::newRow("own row needs no flag") << "王五"
                                               << "pw" << none << "04";
        QTest::newRow("head") << "李四"
                              << "secret" << head << "03";
        // Password and cashier flag are right for 02, but its gz was not set to 1.
        QTest::newRow("cashier who is no head") << "张三"
                                                << "pw" << head << "";
        QTest::newRow("empty password, even when stored empty") << "赵六"
                                                                << "" << cashier << "";
        QTest::newRow("empty name") << ""
                                    << "pw" << cashier << "";
        QTest::newRow("unknown name") << "钱七"
                                      << "pw" << cashier << "";
    }
    // A match must return the right row and leave a hash in it; a refusal must leave czy exactly
    // as it was. Both are judged against a dump taken before the check, because the check itself
    // may write.
    void operatorCheck()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(int, requirement);
        QFETCH(QString, id);
        TestShop shop;
        addOperators(shop);
        const QStringList before = shop.dump(QStringLiteral("czy"));
        const auto found = till::checkOperator(shop.db(), name, password, till::Requirement(requirement));
        QCOMPARE(found ? found->id : QString(), id);
        if (!found) {
            // Covers the refusals with a correct password too: for a non-cashier the plain "pw"
            // must not be converted.
            QCOMPARE(shop.dump(QStringLiteral("czy")), before);
            return;
        }
        // The name comes from the table and not from the entry, so " 张三 " gives the name without
        // blanks.
        QCOMPARE(found->name, shop.value("SELECT mc FROM czy WHERE id = :id", {{"id", id}}).toString());
        // A plain stored password is replaced by its hash in the matched row only.
        const QString stored = shop.value("SELECT mm FROM czy WHERE id = :id", {{"id", id}}).toString();
        QVERIFY(shop::isHashedPassword(stored));
        // Trimmed because the check ignores blanks around the password, so the hash stands for the
        // trimmed text.
        QVERIFY(CheckPassword(password.trimmed(), stored).match);
        // A dumped row starts with its id and a bar. Matching the bar as well keeps a longer id
        // with the same beginning in the list. The list is taken by value, so the caller's dump is
        // not changed.
        auto others = [&id](QStringList rows) {
            rows.removeIf([&id](const QString &row) { return row.startsWith(id + QLatin1Char('|')); });
            return rows;
        };
        // When 05 logs in, 02 of the same name must keep its plain password, and the other way
        // round.
        QCOMPARE(others(shop.dump(QStringLiteral("czy"))), others(before));
    }

    // Reads the window's initial state, then rejects it so that startWith can return without a
    // login.
    void listsTheCashiers()
    {
        TestShop shop;
        addOperators(shop);
        till::DataModule dm(&shop.db());
        till::SaleWindow window;
        QStringList listed;
        QString current;
        testing::startWith(window, [&](till::LoginWindow *login) {
            auto *names = child<QComboBox>(login, "cbb1");
            listed = items(names);
            current = names->currentText();
            QVERIFY(names->isEditable());
            QVERIFY(!child<QLabel>(login, "lbl3")->isVisible());
            QCOMPARE(child<QLineEdit>(login, "edt1")->echoMode(), QLineEdit::Password);
            QCOMPARE(login->windowTitle(), QStringLiteral("澄岚电子POS端"));
            login->reject();
        });
        // 王五 is missing because he is no cashier. 张三 stands there twice: rows with equal names are
        // not merged, and the password decides between them.
        QCOMPARE(listed, (QStringList{"张三", "李四", "张三", "赵六"}));
        QCOMPARE(current, QStringLiteral("张三"));
    }

    // The name typed with blanks is looked up without them; the cashier of the till is
    // the row found, so every record carries the stored name.
    void logsInByKeyboard()
    {
        TestShop shop;
        addOperators(shop);
        till::DataModule dm(&shop.db());
        till::SaleWindow window;
        const bool started = testing::startWith(window, [](till::LoginWindow *login) {
            auto *names = child<QComboBox>(login, "cbb1");
            names->setFocus();
            // The box opens with the first cashier's name in it; emptied, it holds just what is
            // typed next.
            names->setEditText(QString());
            testing::type(QStringLiteral(" 李四 "));
            // Return in the name box only moves on to the password; the login is sent by the
            // second Return below.
            testing::press(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
            QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(login, "edt1"));
            testing::type(QStringLiteral("secret"));
            testing::press(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        });
        QVERIFY(started);
        QCOMPARE(window.bill().cashierName(), QStringLiteral("李四"));
        // The id shows that row 03 was matched, which the name alone would not prove in a table
        // with repeated names.
        QCOMPARE(window.bill().cashierId(), QStringLiteral("03"));
        QCOMPARE(child<QLabel>(&window, "lbl4")->text(), QStringLiteral("李四"));
        QVERIFY(window.isVisible());
        QVERIFY(shop.shown.isEmpty());
    }

    // The window opens in the name list: Enter there moves on to the password and spends no
    // try, so three wrong passwords after it still leave the window open for the right one.
    void startsInTheNameList()
    {
        TestShop shop;
        addOperators(shop);
        till::DataModule dm(&shop.db());
        till::SaleWindow window;
        QStringList hints;
        const bool started = testing::startWith(window, [&](till::LoginWindow *login) {
            QVERIFY(child<QComboBox>(login, "cbb1")->hasFocus());
            testing::pressEnter();
            auto *password = child<QLineEdit>(login, "edt1");
            QCOMPARE(QApplication::focusWidget(), password);
            auto *hint = child<QLabel>(login, "lbl3");
            // Still hidden after the first Enter, so that press was not counted as a try.
            QVERIFY(!hint->isVisible());
            for (int i = 0; i < 3; ++i) {
                // A wrong password stays in the field after a refusal, so it is cleared before the
                // next one is typed.
                password->clear();
                testing::type(QStringLiteral("wrong"));
                testing::pressEnter();
                hints << hint->text();
            }
            password->clear();
            testing::type(QStringLiteral("pw"));
            testing::pressEnter();
        });
        QVERIFY(started);
        // Had the Enter in the name list counted, these would read 2 and 3, and the third wrong
        // password would have been the fourth try, which ends the login.
        QCOMPARE(hints, (QStringList{"输入错误 1 次.", "输入错误 2 次.", "输入错误 3 次."}));
        QCOMPARE(window.bill().cashierName(), QStringLiteral("张三"));
        QVERIFY(shop.shown.isEmpty());
    }

    // Three wrong tries are still allowed; the fourth press may succeed. After each refusal the
    // window must keep the password, put the focus back on it and show the count.
    void threeWrongTriesThenTheRightOne()
    {
        TestShop shop;
        addOperators(shop);
        till::DataModule dm(&shop.db());
        till::SaleWindow window;
        QStringList hints;
        const bool started = testing::startWith(window, [&](till::LoginWindow *login) {
            auto *hint = child<QLabel>(login, "lbl3");
            for (int i = 0; i < 3; ++i) {
                testing::logIn(login, QStringLiteral("张三"), QStringLiteral("wrong"));
                QVERIFY(hint->isVisible());
                hints << hint->text();
                QCOMPARE(child<QLineEdit>(login, "edt1")->text(), QStringLiteral("wrong"));
                QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(login, "edt1"));
            }
            testing::type(QStringLiteral("x"));
            QVERIFY(!hint->isVisible()); // hidden as soon as the password is edited
            testing::logIn(login, QStringLiteral("张三"), QStringLiteral("pw"));
        });
        QVERIFY(started);
        QCOMPARE(hints, (QStringList{"输入错误 1 次.", "输入错误 2 次.", "输入错误 3 次."}));
        QVERIFY(shop.shown.isEmpty());
        QCOMPARE(window.bill().cashierName(), QStringLiteral("张三"));
    }

    void theFourthWrongTryEnds()
    {
        TestShop shop;
        addOperators(shop);
        till::DataModule dm(&shop.db());
        const QStringList before = shop.dump(QStringLiteral("czy"));
        till::SaleWindow window;
        // Counts the logins sent while the window was still open.
        int tries = 0;
        const bool started = testing::startWith(window, [&](till::LoginWindow *login) {
            // Wrong name, not a cashier, empty password, wrong password.
            const QStringList names{"钱七", "王五", "张三", "张三"};
            const QStringList passwords{"pw", "pw", "", "nope"};
            // The loop stops as soon as the window closes, so a count of 4 proves that none of the
            // first three tries ended it.
            for (int i = 0; i < 4 && login->isVisible(); ++i, ++tries)
                testing::logIn(login, names[i], passwords[i]);
            // Tells this end apart from a cancelled login, which also leaves the till unstarted.
            QVERIFY(login->triesExhausted());
        });
        QVERIFY(!started);
        QCOMPARE(tries, 4);
        QCOMPARE(shop.shown.size(), 1);
        QCOMPARE(shop.lastMessage(), QStringLiteral("多次登录错误,请稍候再试!"));
        QVERIFY(!window.isVisible());
        // The second try had the right password of a non-cashier, and even that must not have been
        // rewritten as a hash.
        QCOMPARE(shop.dump(QStringLiteral("czy")), before);
    }

    void cancelOrCloseEnds_data()
    {
        QTest::addColumn<bool>("cancelButton");
        QTest::newRow("取消") << true;
        QTest::newRow("close box") << false;
    }
    // Both ways out must leave the till unstarted and the operators, bill headers, bill lines and
    // log unchanged.
    void cancelOrCloseEnds()
    {
        QFETCH(bool, cancelButton);
        TestShop shop;
        addOperators(shop);
        till::DataModule dm(&shop.db());
        const QStringList tables{"czy", "posxsd", "posxssp", "rz"};
        QStringList before;
        for (const QString &t : tables)
            before << shop.dump(t);
        till::SaleWindow window;
        const bool started = testing::startWith(window, [&](till::LoginWindow *login) {
            if (cancelButton)
                QTest::mouseClick(child<QPushButton>(login, "btn2"), Qt::LeftButton);
            else
                login->close();
        });
        QVERIFY(!started);
        QVERIFY(!window.isVisible());
        QStringList after;
        for (const QString &t : tables)
            after << shop.dump(t);
        QCOMPARE(after, before);
    }

    // A second copy ends with its message before any login; the first keeps its cashier.
    void oneCopyAtATime()
    {
        TestShop shop;
        addOperators(shop);
        till::DataModule dm(&shop.db());
        // Held by pointer so that the first copy can be ended before the third one starts.
        auto first = std::make_unique<till::SaleWindow>();
        QVERIFY(testing::startAs(*first, QStringLiteral("张三"), QStringLiteral("pw")));
        int logins = 0;
        {
            // Scoped so that the refused copy is gone before the checks and before the third
            // start.
            till::SaleWindow second;
            // The lambda must not run at all: the refusal comes before the login window.
            QVERIFY(!testing::startWith(second, [&](till::LoginWindow *) { ++logins; }));
        }
        QCOMPARE(logins, 0);
        QCOMPARE(shop.shown.size(), 1);
        QCOMPARE(shop.shown[0].text, QStringLiteral("程序正在运行，请勿重复开启！"));
        QCOMPARE(shop.shown[0].caption, QStringLiteral("系统提示"));
        QCOMPARE(shop.shown[0].icon, ui::Icon::Error);
        QVERIFY(first->isVisible());
        QCOMPARE(first->bill().cashierName(), QStringLiteral("张三"));
        // Once the first copy has ended, the till starts again.
        first.reset();
        till::SaleWindow third;
        QVERIFY(testing::startAs(third, QStringLiteral("张三"), QStringLiteral("pw")));
    }

    // A database failure during the check shows the engine's text; the press counts and the
    // window stays open.
    void failureDuringTheCheck()
    {
        TestShop shop;
        addOperators(shop);
        till::DataModule dm(&shop.db());
        till::SaleWindow window;
        QString hint;
        bool stayed = false;
        const bool started = testing::startWith(window, [&](till::LoginWindow *login) {
            // With czy renamed the check's query fails, and the engine's text names the table,
            // which is looked for below.
            shop.exec(QStringLiteral("ALTER TABLE czy RENAME TO czy_away"));
            testing::logIn(login, QStringLiteral("张三"), QStringLiteral("pw"));
            // Noted here and compared after the login, when the window has closed.
            stayed = login->isVisible();
            // The table must be back before the next try, or that one would fail in the same way
            // instead of being refused.
            shop.exec(QStringLiteral("ALTER TABLE czy_away RENAME TO czy"));
            testing::logIn(login, QStringLiteral("张三"), QStringLiteral("wrong"));
            hint = child<QLabel>(login, "lbl3")->text();
            testing::logIn(login, QStringLiteral("张三"), QStringLiteral("pw"));
        });
        QVERIFY(started);
        QVERIFY(stayed);
        QCOMPARE(shop.shown.size(), 1);
        QCOMPARE(shop.shown[0].caption, QStringLiteral("错误"));
        QVERIFY2(shop.shown[0].text.contains(QStringLiteral("czy")), qPrintable(shop.shown[0].text));
        // The failed check counted as the first try, so the wrong password after it shows 2.
        QCOMPARE(hint, QStringLiteral("输入错误 2 次."));
    }
};

// The tests show widgets, so they need the QApplication that this macro creates.
QTEST_MAIN(TestLogin)
#include "tst_login.moc"
