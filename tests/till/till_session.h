#pragma once
// Helpers of the till's window tests: start the sale window through its login, and type
// into whatever control has the focus, as a keyboard or a scanner does.
#include "platform/ui/modal.h"
#include "tests/support/testshop.h"
#include "tests/support/widgets.h"
#include "till/login_window.h"
#include "till/sale_window.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QtTest>
#include <functional>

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

} // namespace testing
