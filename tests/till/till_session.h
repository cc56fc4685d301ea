#pragma once
// Helpers of the till's window tests: start the sale window through its login, and type
// into whatever control has the focus, as a keyboard or a scanner does.
#include "platform/ui/modal.h"
#include "tests/support/testshop.h"
#include "tests/support/ui/boxes.h"
#include "tests/support/ui/widgets.h"
#include "till/data_module.h"
#include "till/login_window.h"
#include "till/sale_window.h"

#include <QApplication>
#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>
#include <functional>
#include <memory>

namespace testing
{

inline bool activate(QWidget *w)
{
    QApplication::setActiveWindow(w);
    return QTest::qWaitForWindowActive(w);
}

// Sends one key to the focused control, as the keyboard does.
inline void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString &text = {})
{
    QWidget *focus = QApplication::focusWidget();
    QVERIFY2(focus, "no control has the focus");
    QTest::sendKeyEvent(QTest::Press, focus, key, text, modifiers);
    if (QWidget *now = QApplication::focusWidget())
        QTest::sendKeyEvent(QTest::Release, now, key, text, modifiers);
}

// Types text into the focused control one character at a time (the focus may move on the way).
inline void type(const QString &text)
{
    for (const QChar c : text) {
        const ushort u = c.unicode();
        const Qt::Key key = u >= 'a' && u <= 'z' ? Qt::Key(Qt::Key_A + (u - 'a'))
                            : u < 0x80           ? Qt::Key(u)
                                                 : Qt::Key_unknown;
        press(key, Qt::NoModifier, QString(c));
    }
}

inline void pressEnter()
{
    press(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
}

inline void pressEscape()
{
    press(Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
}

// A code followed by Enter, as a scanner sends it.
inline void scan(const QString &code)
{
    type(code);
    press(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
}

// Starts the sale window, letting `act` work the login window while it is shown.
inline bool startWith(till::SaleWindow &window, const std::function<void(till::LoginWindow *)> &act)
{
    ui::setModalHook([&act](QDialog *dialog) {
        if (auto *login = qobject_cast<till::LoginWindow *>(dialog)) {
            activate(login);
            act(login);
        }
    });
    const bool started = window.start();
    ui::setModalHook({});
    if (started)
        activate(&window);
    return started;
}

// Picks or types the name and the password and presses Enter in the password box.
inline void logIn(till::LoginWindow *login, const QString &name, const QString &password)
{
    auto *names = child<QComboBox>(login, "cbb1");
    names->setEditText(name);
    auto *box = child<QLineEdit>(login, "edt1");
    box->setFocus();
    box->setText(password);
    press(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
}

inline bool startAs(till::SaleWindow &window, const QString &name, const QString &password)
{
    return startWith(window, [&](till::LoginWindow *login) { logIn(login, name, password); });
}

// Every table a checkout writes or must leave alone, as text: for "nothing written" checks.
inline QStringList checkoutTables(TestShop &shop)
{
    QStringList all;
    for (const char *t : {"kc", "kchz", "spxx", "yhzh", "kcjs", "lsxsd", "lsxssp", "posxsd", "posxssp", "rz",
                          "tempspbd", "tempxsph", "tempyyfx", "xjyh", "hyxsd", "hyxssp", "crk", "czy", "hyxx"})
        all << shop.dump(QString::fromLatin1(t));
    return all;
}

// ---- a signed-in till for the window tests

inline const QString GoodsA = QStringLiteral("6900000000011"); // 可乐 10.00, purchase price 6
inline const QString GoodsB = QStringLiteral("6900000000028"); // 面包 5.00, purchase price 3

// Acts on the dialogs as they are shown, by object name; nested dialogs come through too.
struct Dialogs {
    QHash<QString, std::function<void(QDialog *)>> act;
    QStringList opened;
    Dialogs()
    {
        ui::setModalHook([this](QDialog *dialog) {
            opened << dialog->objectName();
            testing::activate(dialog);
            if (const auto handler = act.value(dialog->objectName()))
                handler(dialog);
        });
    }
    ~Dialogs() { ui::setModalHook({}); }
};

// A signed-in till: the goods A and B in the main warehouse, the cashier 张三, the heads
// 店长甲 and 店长乙 (two rows of that name), members M001 (gold card, rate 0.9, password 123),
// M002 (suspended) and M003 (a level that no longer exists).
struct Till {
    TestShop shop;
    qint64 main = shop.defaultWarehouse();
    till::DataModule dataModule{&shop.db()};
    std::unique_ptr<till::SaleWindow> window;
    QVector<ui::Answer> answers;
    bool started = false;

    // `startNow` false: the shop is made, the sale window not yet started (see start()).
    explicit Till(bool startNow = true)
    {
        shop.addGoods(QStringLiteral("10001"), QStringLiteral("可乐"), 10, 6, -1, GoodsA);
        shop.addGoods(QStringLiteral("10002"), QStringLiteral("面包"), 5, 3, -1, GoodsB);
        shop.setStock(QStringLiteral("10001"), main, 10, 6);
        shop.setStock(QStringLiteral("10002"), main, 10, 3);
        shop.addOperator(QStringLiteral("02"), QStringLiteral("张三"), QStringLiteral("pw"), {}, true);
        shop.addOperator(QStringLiteral("03"), QStringLiteral("店长甲"), QStringLiteral("boss"), {}, true);
        shop.addOperator(QStringLiteral("04"), QStringLiteral("李四"), QStringLiteral("pw"), {}, true);
        shop.addOperator(QStringLiteral("05"), QStringLiteral("王五"), QStringLiteral("boss"));
        shop.addOperator(QStringLiteral("06"), QStringLiteral("店长乙"), QStringLiteral("first"), {}, true);
        shop.addOperator(QStringLiteral("07"), QStringLiteral("店长乙"), QStringLiteral("second"), {}, true);
        shop.exec(QStringLiteral("UPDATE czy SET gz = 1 WHERE id IN ('03', '05', '06', '07')"));
        shop.exec(QStringLiteral("INSERT INTO hyjbxx (jbid, jbmc, zkl) VALUES ('2', '金卡', 0.9)"));
        shop.exec(QStringLiteral("INSERT INTO hyxx (id, mc, jb, zt, jf, mm) VALUES "
                                 "('M001', '王会员', '2', 1, 50, '123'), ('M002', '停卡会员', '2', 0, 0, '456'), "
                                 "('M003', '旧会员', '9', 1, 0, '789')"));
        ui::setMessageHook([this](QMessageBox &box, const ui::Shown &s) {
            shop.shown.append(s);
            testing::pressAnswer(box, s, answers.isEmpty() ? std::nullopt : std::optional(answers.takeFirst()));
        });
        if (startNow)
            start();
    }
    // Starts the sale window through its login as 张三; the boxes the start shows take the
    // answers queued.
    void start()
    {
        window = std::make_unique<till::SaleWindow>();
        started = testing::startAs(*window, QStringLiteral("张三"), QStringLiteral("pw"));
        if (started)
            code()->setFocus();
    }
    ~Till() { window.reset(); }

    QLineEdit *code() { return child<QLineEdit>(window.get(), "edt1"); }
    QLineEdit *rate() { return child<QLineEdit>(window.get(), "edt3"); }
    QLabel *total() { return child<QLabel>(window.get(), "lbl10"); }
    QString number() { return window->bill().number(); }
    QStringList messages() const
    {
        QStringList texts;
        for (const ui::Shown &s : shop.shown)
            texts << s.text;
        return texts;
    }

    // The bill of the worked example, typed as a cashier does: two of A at rate 1, then one
    // of B at rate 0.9 (T = 24.5).
    void typeTheBill()
    {
        type(QStringLiteral(" 2"));
        pressEnter();
        scan(GoodsA);
        rate()->setFocus();
        rate()->selectAll();
        type(QStringLiteral("0.9"));
        pressEnter();
        scan(GoodsB);
        rate()->setFocus();
        rate()->selectAll();
        type(QStringLiteral("1"));
        pressEnter();
    }
    // Presses a key of the sale window; the window is active again when the dialogs it opened
    // have closed.
    void pressOnWindow(Qt::Key key, const QString &text = {})
    {
        testing::activate(window.get());
        code()->setFocus();
        press(key, Qt::NoModifier, text);
        if (window->isVisible())
            testing::activate(window.get());
    }
};

// Picks a head and types the password into the manager check, then Enter.
inline void passCheck(QDialog *check, const QString &name, const QString &password)
{
    child<QComboBox>(check, "cbb1")->setCurrentText(name);
    child<QLineEdit>(check, "edt1")->setFocus();
    type(password);
    pressEnter();
}

} // namespace testing
