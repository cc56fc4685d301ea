// The windows that act on the signed-in cashier, driven headless from the sale window: the
// shift change (F6), the lock (F3), the password change, and the printer settings with its
// port test against a real listener.
#include "common/errors.h"
#include "common/password.h"
#include "tests/till/till_session.h"
#include "till/port_test.h"

#include <QAction>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSerialPortInfo>
#include <QTcpServer>

using testing::child;
using testing::Dialogs;
using testing::pressEnter;
using testing::pressEscape;
using testing::Till;
using testing::type;

namespace
{

// Works through the focused control: type() sends its keys to whatever holds the focus, so the box
// is focused first. It is emptied too, so that a second attempt does not add to the first ("first"
// then "second" must not become "firstsecond"). The focus stays in the box, and callers rely on
// that when they press Enter next.
void typeInto(QDialog *d, const char *box, const QString &text)
{
    auto *edit = child<QLineEdit>(d, QLatin1String(box));
    edit->setFocus();
    edit->clear();
    type(text);
}

// Hands the till to `name` through the shift change.
void changeShift(Till &t, const QString &name, const QString &password)
{
    // Lives only for this call. Its destructor clears the one modal hook, so a test has to create
    // its own Dialogs after changeShift(), not before.
    Dialogs dialogs;
    dialogs.act[QStringLiteral("Form9")] = [&](QDialog *d) {
        child<QComboBox>(d, "cbb1")->setEditText(name);
        typeInto(d, "edt1", password);
        pressEnter();
    };
    // The handler above runs while the dialog is shown, within this call. Nothing here checks that
    // the shift did change; callers verify it themselves.
    t.pressOnWindow(Qt::Key_F6);
}

// Looks the row up by id because the name 店长乙 belongs to two operators, 06 and 07.
QString storedPassword(Till &t, const char *id)
{
    return t.shop.value(QStringLiteral("SELECT mm FROM czy WHERE id = :id"), {{"id", QLatin1String(id)}}).toString();
}

} // namespace

// Each window test builds its own Till, registers a handler under the dialog's object name, opens
// the dialog from the sale window and then checks what is left. A failed QVERIFY or QCOMPARE
// inside a handler returns from the handler only; the test function still runs on, though it
// counts as failed.
class TestCashierWindows : public QObject
{
    Q_OBJECT
  private Q_SLOTS:
    void shiftChange_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("cashier"); // empty: refused
        QTest::newRow("another cashier") << "李四"
                                         << "pw"
                                         << "李四";
        // Row 06 has the same name with the password "first", so "second" can match only row 07.
        // The expected name has no blanks: they are dropped from the typed one.
        QTest::newRow("the second row of a name, blanks around") << " 店长乙 "
                                                                 << "second"
                                                                 << "店长乙";
        QTest::newRow("wrong password") << "李四"
                                        << "boss"
                                        << "";
        // The password is the right one for 王五, so the refusal comes from the operator's row,
        // which was added without the flag that the others get.
        QTest::newRow("not a cashier") << "王五"
                                       << "boss"
                                       << "";
        QTest::newRow("nobody") << "赵六"
                                << "pw"
                                << "";
    }
    void shiftChange()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QString, cashier);
        Till t;
        QVERIFY(t.started);
        Dialogs dialogs;
        // Set inside the handler, because whether Enter closed the dialog can only be seen there,
        // before pressOnWindow() returns.
        bool stayed = false;
        dialogs.act[QStringLiteral("Form9")] = [&](QDialog *d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("换班"));
            // Drops the boxes shown so far, so that the messages compared later come from this
            // dialog alone.
            t.shop.clearShown();
            auto *names = child<QComboBox>(d, "cbb1");
            QVERIFY(names->currentText().isEmpty());
            QStringList listed;
            for (int i = 0; i < names->count(); ++i)
                listed << names->itemText(i);
            QVERIFY(listed.contains(QStringLiteral("李四")));
            QVERIFY(!listed.contains(QStringLiteral("王五")));
            // Enter on an empty name does nothing.
            typeInto(d, "edt1", password);
            pressEnter();
            QVERIFY(d->isVisible());
            QVERIFY(t.shop.shown.isEmpty());
            names->setEditText(name);
            typeInto(d, "edt1", password);
            pressEnter();
            stayed = d->isVisible();
        };
        t.pressOnWindow(Qt::Key_F6);
        // Also proves that the handler ran; otherwise stayed would keep its initial false and look
        // like an accepted change.
        QCOMPARE(dialogs.opened, QStringList{"Form9"});
        if (cashier.isEmpty()) {
            QVERIFY(stayed);
            // A wrong password, an operator who is no cashier and an unknown name all get this
            // same text.
            QCOMPARE(t.messages(), QStringList{"请核对用户名和密码是否正确。"});
            QCOMPARE(t.window->bill().cashierName(), QStringLiteral("张三"));
        } else {
            QVERIFY(!stayed);
            QVERIFY(t.messages().isEmpty());
            QCOMPARE(t.window->bill().cashierName(), cashier);
            QCOMPARE(child<QLabel>(t.window.get(), "lbl4")->text(), cashier);
        }
    }

    // A cashier list that cannot be read says so with the support address; a typed name still
    // changes the shift.
    void shiftChangeListFailure()
    {
        Till t;
        QVERIFY(t.started);
        // SQLite looks up an unqualified table name in the temp schema first, so this one-column
        // table hides the real czy and reading the names fails. It must come after the login of
        // the Till, which needs the real table.
        t.shop.db().execScript(QStringLiteral("CREATE TEMP TABLE czy (id TEXT)"));
        t.shop.clearShown();
        Dialogs dialogs;
        dialogs.act[QStringLiteral("Form9")] = [&](QDialog *d) {
            QCOMPARE(child<QComboBox>(d, "cbb1")->count(), 0);
            // Uncovers the real czy before Enter, so that the typed name and password can be
            // checked against it.
            t.shop.db().execScript(QStringLiteral("DROP TABLE temp.czy"));
            child<QComboBox>(d, "cbb1")->setEditText(QStringLiteral("李四"));
            typeInto(d, "edt1", QStringLiteral("pw"));
            pressEnter();
            QVERIFY(!d->isVisible());
        };
        t.pressOnWindow(Qt::Key_F6);
        // One box in all: the failed list reports itself once, and the shift change that follows
        // adds nothing.
        QCOMPARE(t.shop.shown.size(), 1);
        QCOMPARE(t.shop.shown.first().caption, QStringLiteral("提示"));
        QCOMPARE(t.shop.shown.first().text,
                 QStringLiteral("错误号：0x0739\n\n换班管理出现异常，请重试或将错误号\n发送至 ") +
                     shop::supportAddress() + QStringLiteral("！对此我们深表歉意。"));
        QCOMPARE(t.window->bill().cashierName(), QStringLiteral("李四"));
    }

    // Only the signed-in cashier's own password unlocks: not Esc, not the close, not another
    // row of the same name. A plain stored password is replaced by its hash on the way.
    void lock()
    {
        Till t;
        QVERIFY(t.started);
        changeShift(t, QStringLiteral("店长乙"), QStringLiteral("second"));
        // The name alone would not show which of the two rows is signed in, and the rest of the
        // test depends on its being 07.
        QCOMPARE(t.window->bill().cashierId(), QStringLiteral("07"));
        t.shop.clearShown();
        Dialogs dialogs;
        dialogs.act[QStringLiteral("Form8")] = [&](QDialog *d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("锁机"));
            QVERIFY(!(d->windowFlags() & Qt::WindowCloseButtonHint));
            QCOMPARE(child<QLabel>(d, "lbl1")->text(), QStringLiteral("当前操作员: 店长乙"));
            // A QDialog closes on Esc by default, so the lock has to hold this back, as it does
            // the close() below.
            pressEscape();
            QVERIFY(d->isVisible());
            d->close();
            QVERIFY(d->isVisible());
            // The password of row 06, which has the same name: a lock that checked by name would
            // open here.
            typeInto(d, "edt1", QStringLiteral("first"));
            pressEnter();
            QVERIFY(d->isVisible());
            // Exactly one message so far, so Esc and close() were ignored without a box.
            QCOMPARE(t.messages(), QStringList{"密码错误，请验证！"});
            typeInto(d, "edt1", QStringLiteral("second"));
            pressEnter();
            QVERIFY(!d->isVisible());
        };
        t.pressOnWindow(Qt::Key_F3);
        QCOMPARE(dialogs.opened, QStringList{"Form8"});
        QVERIFY(shop::isHashedPassword(storedPassword(t, "07")));
        // The row of the same name keeps its plain password: the hash is written by id.
        QCOMPARE(storedPassword(t, "06"), QStringLiteral("first"));
    }

    void passwordChange_data()
    {
        QTest::addColumn<QString>("old");
        QTest::addColumn<QString>("fresh");
        QTest::addColumn<QString>("repeated");
        QTest::addColumn<QString>("refusal"); // empty: changed
        QTest::newRow("changed") << "second"
                                 << "new1"
                                 << "new1"
                                 << "";
        QTest::newRow("wrong old password") << "wrong"
                                            << "new1"
                                            << "new1"
                                            << "原密码输入不正确。";
        QTest::newRow("the other row's password") << "first"
                                                  << "new1"
                                                  << "new1"
                                                  << "原密码输入不正确。";
        // The old password is right here, so only the comparison of the two new ones can refuse.
        QTest::newRow("repetition differs") << "second"
                                            << "new1"
                                            << "new2"
                                            << "新密码和验证码输入不一致";
        // The two new passwords agree, both being empty, so the refusal must come from the check
        // for emptiness.
        QTest::newRow("empty new password") << "second"
                                            << ""
                                            << ""
                                            << "新密码不能为空。";
    }
    void passwordChange()
    {
        QFETCH(QString, old);
        QFETCH(QString, fresh);
        QFETCH(QString, repeated);
        QFETCH(QString, refusal);
        Till t;
        QVERIFY(t.started);
        changeShift(t, QStringLiteral("店长乙"), QStringLiteral("second"));
        t.shop.clearShown();
        // Read after the shift change, so that whatever signing in did to the stored value is not
        // taken for the work of this dialog.
        const QString before = storedPassword(t, "07");
        Dialogs dialogs;
        bool stayed = false;
        dialogs.act[QStringLiteral("Form4")] = [&](QDialog *d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("修改密码"));
            QCOMPARE(child<QLabel>(d, "lbl4")->text(), QStringLiteral("当前操作员: 店长乙"));
            typeInto(d, "edt1", old);
            pressEnter(); // does nothing
            QVERIFY(d->isVisible());
            typeInto(d, "edt2", fresh);
            typeInto(d, "edt3", repeated);
            child<QPushButton>(d, "btn1")->click();
            stayed = d->isVisible();
        };
        child<QAction>(t.window.get(), "N6")->trigger();
        QCOMPARE(dialogs.opened, QStringList{"Form4"});
        QCOMPARE(storedPassword(t, "06"), QStringLiteral("first"));
        if (refusal.isEmpty()) {
            QVERIFY(!stayed);
            QVERIFY(t.messages().isEmpty());
            const QString stored = storedPassword(t, "07");
            QVERIFY(shop::isHashedPassword(stored));
            // The stored value is a hash and cannot be compared with the typed text, so the new
            // password is proved by checking it against the hash.
            QVERIFY(CheckPassword(fresh, stored).match);
        } else {
            QVERIFY(stayed);
            QCOMPARE(t.messages(), QStringList{refusal});
            // A refusal must leave the stored value exactly as it was, hashed or not.
            QCOMPARE(storedPassword(t, "07"), before);
        }
    }

    void portNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("port"); // -1: not a port
        QTest::newRow("COM3") << "COM3" << 3;
        QTest::newRow("com1") << "com1" << 1;
        // The prefix is dropped in either case and even when repeated: "cOm" and "COM" go, and 12
        // is left.
        QTest::newRow("mixed case, twice") << "cOmCOM12" << 12;
        QTest::newRow("8080") << "8080" << 8080;
        QTest::newRow("highest") << "65535" << 65535;
        // One more than a quint16 holds; it must be refused, not wrapped round to 0.
        QTest::newRow("too high") << "65536" << -1;
        // Digits with something after them are refused as a whole, not read as 3.
        QTest::newRow("letters after") << "COM3a" << -1;
        QTest::newRow("a device name") << "ttyS0" << -1;
        QTest::newRow("empty") << "" << -1;
        QTest::newRow("sign") << "-1" << -1;
    }
    void portNumbers()
    {
        QFETCH(QString, text);
        QFETCH(int, port);
        const std::optional<quint16> number = till::portNumber(text);
        // The column is an int so that -1 can stand for "no number", which a quint16 could not
        // express.
        QCOMPARE(number.has_value(), port >= 0);
        if (number)
            QCOMPARE(int(*number), port);
    }

    // The lists of the machine, and the port test against a port taken by a listener here and
    // free again once it closed.
    void printerSettings()
    {
        Till t;
        QVERIFY(t.started);
        QTcpServer listener;
        // Port 0 lets the system pick a free port, so the test cannot collide with one in use; the
        // number is known only after listen().
        QVERIFY(listener.listen(QHostAddress::AnyIPv4, 0));
        const QString port = QString::number(listener.serverPort());
        Dialogs dialogs;
        dialogs.act[QStringLiteral("Form17")] = [&](QDialog *d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("打印设置"));
            auto *printers = child<QComboBox>(d, "cbb1");
            // Compared with what the machine reports, not with a fixed number, so the test also
            // holds where there are no printers or serial ports.
            QCOMPARE(printers->count(), int(QPrinterInfo::availablePrinterNames().size()));
            auto *ports = child<QComboBox>(d, "cbb2");
            QCOMPARE(ports->count(), int(QSerialPortInfo::availablePorts().size()));
            for (const char *box : {"edt1", "edt2", "edt3", "edt4", "edt5", "edt6"})
                QVERIFY(child<QLineEdit>(d, QLatin1String(box))->text().isEmpty());
            auto *test = child<QPushButton>(d, "btn1");
            ports->setEditText(QStringLiteral("com") + port);
            test->click();
            // The text in the box stays the same between the two clicks; only the listener goes,
            // so the answer must turn from taken to free.
            listener.close();
            test->click();
            ports->setEditText(QStringLiteral("COM3a"));
            test->click();
        };
        child<QAction>(t.window.get(), "N5")->trigger();
        QCOMPARE(dialogs.opened, QStringList{"Form17"});
        // One message for each click, in order. The list is not cleared beforehand, so this also
        // requires that the start of the till showed no box.
        QCOMPARE(t.messages(), (QStringList{"该端口已被占用。", "该端口可用。", "“COM3a”不是有效的端口号。"}));
    }
};

// The moc include after this has to stay, because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestCashierWindows)
#include "tst_cashier_windows.moc"
