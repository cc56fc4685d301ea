/*
 * Tests the way from the login window to the main window: who is listed, which passwords open it,
 * what a login stores and logs, and how an unusable or old database is reported. Dialogs open
 * modally, so the tests watch and operate them through ui::setModalHook, set before the click and
 * removed afterwards where it refers to local variables. A login with an empty stored password
 * goes through NewPasswordDialog first, while other successful logins lead straight to MainWindow.
 * Passwords set in other windows are tried at the login as well, because setting and checking must
 * treat the text alike. The last tests change files and settings and then start a DataModule
 * without a given connection, as the program does.
 */
#include "backoffice/admin/logic/maintenance_save.h"
#include "backoffice/admin/maintenance_window.h"
#include "backoffice/admin/operator_dialog.h"
#include "backoffice/admin/operators_window.h"
#include "backoffice/app/login_window.h"
#include "backoffice/app/main_window.h"
#include "backoffice/core/logic/data_module.h"
#include "common/password.h"
#include "common/schema.h"
#include "common/session.h"
#include "platform/db/query.h"
#include "platform/db/rowsmodel.h"
#include "platform/grid/datagrid.h"
#include "platform/sys/settings.h"
#include "platform/ui/modal.h"
#include "tests/support/testshop.h"
#include "tests/support/ui/widgets.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

using testing::child;
using testing::TestShop;

namespace
{

// Returns the entries in display order, so that a comparison checks the sorting as well as the
// selection.
QStringList items(QComboBox *box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

// Hashes the whole content, so that comparing two calls shows whether a single byte of the
// database file changed.
QByteArray fileHash(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// What one login attempt opened.
struct Opened {
    // The defaults describe an attempt that opened nothing: a refused login returns 0 windows and
    // an empty operator number.
    int mainWindows = 0;
    QString operatorId;
    QString panel;
    // Has to be read while the main window is open; after it closes the login window may be
    // visible again.
    bool loginHidden = false;
};

// Logs in through the window; records the main window it opened (closed again at once).
Opened logIn(LoginWindow &login, const QString &name, const QString &password)
{
    Opened opened;
    // The values are taken inside the hook because the main window exists only during the click
    // below. Dialogs of another type are passed over and are not counted.
    ui::setModalHook([&](QDialog *w) {
        if (auto *main = qobject_cast<MainWindow *>(w)) {
            ++opened.mainWindows;
            opened.operatorId = main->operatorId();
            opened.panel = main->panelText(1);
            opened.loginHidden = !login.isVisible();
        }
    });
    auto *operators = child<QComboBox>(&login, "cbb1");
    // findText gives the first entry with this text, or -1 for a name that is not listed, which
    // leaves the box without a selection.
    operators->setCurrentIndex(operators->findText(name));
    child<QLineEdit>(&login, "edt1")->setText(password);
    QTest::mouseClick(child<QPushButton>(&login, "btn1"), Qt::LeftButton);
    // The hook refers to the local variable opened, so it has to be removed before this function
    // returns.
    ui::setModalHook({});
    return opened;
}

} // namespace

// The tests use a TestShop with a DataModule on its connection, except for those that check how
// the program opens the file itself.
class TestLogin : public QObject
{
    Q_OBJECT
  private Q_SLOTS:
    // A cashier must not appear in the list. The others come in the order of their numbers, the
    // first one is preselected, and the password stays masked.
    void listsOnlyBackOfficeOperators()
    {
        TestShop shop;
        DataModule dm(&shop.db());
        shop.addOperator(QStringLiteral("02"), QStringLiteral("张三"), QStringLiteral("pw"));
        // The last argument makes 03 a cashier, who belongs to the point of sale and not to the
        // back office.
        shop.addOperator(QStringLiteral("03"), QStringLiteral("收银员"), QStringLiteral("pw"), {}, true);
        LoginWindow login;
        login.show();
        QCOMPARE(login.windowTitle(), QStringLiteral("身份确认"));
        auto *operators = child<QComboBox>(&login, "cbb1");
        QCOMPARE(items(operators), (QStringList{QStringLiteral("系统管理员"), QStringLiteral("张三")}));
        QCOMPARE(operators->currentIndex(), 0);
        QVERIFY(shop.shown.isEmpty());
        auto *password = child<QLineEdit>(&login, "edt1");
        QCOMPARE(password->echoMode(), QLineEdit::Password);
        password->setText(QStringLiteral("pw"));
        QCOMPARE(password->displayText(), QStringLiteral("**"));
    }

    // With nobody to choose from, the window opens with an empty list and shows one hint instead
    // of an error.
    void withoutBackOfficeOperatorsShowsTheFirstLoginHint()
    {
        TestShop shop;
        DataModule dm(&shop.db());
        // Turns every operator, including the administrator, into a cashier.
        shop.exec(QStringLiteral("UPDATE czy SET pos = 1"));
        LoginWindow login;
        login.show();
        QCOMPARE(child<QComboBox>(&login, "cbb1")->count(), 0);
        QCOMPARE(shop.shown.size(), 1);
        QCOMPARE(shop.shown[0].text, QStringLiteral("系统首次登录，进入后请指定登录名称和登录口令。"));
        QCOMPARE(shop.shown[0].caption, QStringLiteral("提示"));
        // Enter in the password edit with an empty list does nothing.
        shop.clearShown();
        QTest::keyClick(child<QLineEdit>(&login, "edt1"), Qt::Key_Return);
        QVERIFY(shop.shown.isEmpty());
    }

    void loginCheck_data()
    {
        QTest::addColumn<QString>("stored");    // password of operator 02 "张三"
        QTest::addColumn<QString>("cashierPw"); // a cashier 03 of the same name, or none
        QTest::addColumn<QString>("entered");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QString>("nowMatches"); // a password the stored value accepts afterwards
        QTest::addColumn<QString>("nowRefuses"); // one it refuses afterwards
        // A hashed password is checked with its letter case: "Pw1" opens and "pw1" does not.
        QTest::newRow("hashed password") << HashPassword(QStringLiteral("Pw1")) << QString() << "Pw1" << true << "Pw1"
                                         << "pw1";
        QTest::newRow("blanks around are dropped")
            << HashPassword(QStringLiteral("Pw1")) << QString() << "  Pw1 " << true << "Pw1"
            << "x";
        QTest::newRow("wrong password") << HashPassword(QStringLiteral("Pw1")) << QString() << "Pw2" << false << "Pw1"
                                        << "Pw2";
        // A password still stored as plain text is compared without regard to case, so "sECRET"
        // opens "Secret". That login replaces it with a hash of the text as entered, and from then
        // on only "sECRET" matches.
        QTest::newRow("plain password, other case, is hashed") << "Secret" << QString() << "sECRET" << true << "sECRET"
                                                               << "Secret";
        // "Secrets" is wrong, so the plain text must stay in the table; it therefore still accepts
        // "secret" in another case.
        QTest::newRow("wrong plain password stays") << "Secret" << QString() << "Secrets" << false << "secret"
                                                    << "Secrets";
        // The cashier has the same name as operator 02, and the cashier's password is correct for
        // that row. It must still be refused, because the check looks at back-office operators
        // only.
        QTest::newRow("cashier's password does not open the back office")
            << HashPassword(QStringLiteral("Pw1")) << "cash"
            << "cash" << false << "Pw1"
            << "cash";
    }
    // Makes one login attempt per row and checks both outcomes in full: what opened, what was
    // shown, what is now stored, what was logged and what the login window still contains.
    void loginCheck()
    {
        QFETCH(QString, stored);
        QFETCH(QString, cashierPw);
        QFETCH(QString, entered);
        QFETCH(bool, opens);
        QFETCH(QString, nowMatches);
        QFETCH(QString, nowRefuses);
        TestShop shop;
        DataModule dm(&shop.db());
        shop.addOperator(QStringLiteral("02"), QStringLiteral("张三"), stored);
        if (!cashierPw.isEmpty())
            shop.addOperator(QStringLiteral("03"), QStringLiteral("张三"), cashierPw, {}, true);
        LoginWindow login;
        login.show();
        // The log is dumped before the attempt, so that a refused login can be shown to leave no
        // entry.
        const QStringList logBefore = shop.dump(QStringLiteral("rz"));

        const Opened opened = logIn(login, QStringLiteral("张三"), entered);
        // Read after the attempt, because a successful login may rewrite the stored password.
        const QString mm = shop.value(QStringLiteral("SELECT mm FROM czy WHERE id = '02'")).toString();
        QVERIFY(CheckPassword(nowMatches, mm).match);
        QVERIFY(!CheckPassword(nowRefuses, mm).match);
        if (opens) {
            QVERIFY(shop.shown.isEmpty());
            QCOMPARE(opened.mainWindows, 1);
            QCOMPARE(opened.operatorId, QStringLiteral("02"));
            QCOMPARE(opened.panel, QStringLiteral("操作员:张三"));
            QVERIFY(opened.loginHidden);
            // Whatever form the password had before, it is stored as a hash after a successful
            // login.
            QVERIFY(shop::isHashedPassword(mm));
            // The login also sets the name and number of the operator for the session, from which
            // other windows read who is working.
            QCOMPARE(shop::currentOperator(), QStringLiteral("张三"));
            QCOMPARE(shop::operatorId(), QStringLiteral("02"));
            QCOMPARE(shop.count(QStringLiteral("rz"), QStringLiteral("nr = '登录' AND czy = '张三'")), 1);
        } else {
            QCOMPARE(opened.mainWindows, 0);
            QCOMPARE(shop.shown.size(), 1);
            QCOMPARE(shop.shown[0].text, QStringLiteral("用户名或密码错误！"));
            QCOMPARE(shop.shown[0].caption, QStringLiteral("错误"));
            QCOMPARE(shop.shown[0].icon, ui::Icon::Error);
            // A refused attempt must not touch the stored value, not even to turn plain text into
            // a hash.
            QCOMPARE(mm, stored);
            QCOMPARE(shop.dump(QStringLiteral("rz")), logBefore);
            QVERIFY(login.isVisible());
            QCOMPARE(child<QLineEdit>(&login, "edt1")->text(), entered); // the entries stay
        }
    }

    // A password is stored as the login checks it, whichever window set it: " 1234 " set on
    // each path (confirmed as "1234") logs in with "1234" and with " 1234 ".
    void passwordSetOnEveryPathLogsIn_data()
    {
        // The path picks the branch that sets the password. The checks after the branches are
        // shared and are meant to be the same for each path.
        QTest::addColumn<QString>("path");
        QTest::newRow("operators window, adding") << "add";
        QTest::newRow("operators window, modifying") << "modify";
        QTest::newRow("password page") << "page";
        QTest::newRow("new password at the first login") << "first";
        QTest::newRow("administrator password of the data initialization") << "init";
    }
    void passwordSetOnEveryPathLogsIn()
    {
        QFETCH(QString, path);
        TestShop shop;
        DataModule dm(&shop.db());
        // The two entries differ only in the blanks around them. The windows accept them as equal
        // only if they trim both before comparing.
        const QString typed = QStringLiteral(" 1234 ");
        const QString confirmed = QStringLiteral("1234");
        QString name = QStringLiteral("张三");
        QString id = QStringLiteral("02");
        // When adding, the operator must not exist yet, or number 02 would be refused as taken.
        // The other paths start with the password "old", which has to stop working.
        if (path != QLatin1String("add"))
            shop.addOperator(id, name, HashPassword(QStringLiteral("old")));

        if (path == QLatin1String("add") || path == QLatin1String("modify")) {
            OperatorsWindow list;
            const bool adding = path == QLatin1String("add");
            if (!adding) {
                // Modifying needs the operator as the current row; adding works without a
                // selection.
                auto *grid = child<grid::DataGrid>(&list, "dbgrdh1");
                auto *model = qobject_cast<db::RowsModel *>(grid->model());
                for (int r = 0; r < model->rowCount(); ++r)
                    if (model->rawValue(r, QStringLiteral("id")).toString() == id)
                        grid->setCurrentRow(r);
            }
            ui::setModalHook([&](QDialog *w) {
                auto *d = qobject_cast<OperatorDialog *>(w);
                QVERIFY(d);
                if (adding) {
                    child<QLineEdit>(d, "edt1")->setText(id);
                    child<QLineEdit>(d, "edt2")->setText(QStringLiteral(" 张三 ")); // the name is trimmed too
                }
                child<QLineEdit>(d, "edt4")->setText(typed);
                child<QLineEdit>(d, "edt5")->setText(confirmed);
                child<QPushButton>(d, "btn1")->click();
                QVERIFY(!d->isVisible());
            });
            child<QPushButton>(&list, adding ? "btn4" : "btn3")->click();
            QCOMPARE(shop.lastMessage(), QStringLiteral("操作员保存成功。"));
        } else if (path == QLatin1String("page")) {
            // The password page changes the password of the operator of the session, so the
            // session has to be set before the window is created.
            shop::setOperatorId(id);
            shop::setOperatorText(QStringLiteral("操作员:") + name);
            MaintenanceWindow w;
            w.show();
            child<QTabWidget>(&w, "pgc1")->setCurrentWidget(child<QWidget>(&w, "ts4"));
            // The old password is entered with blanks as well, since it must be trimmed like the
            // new one.
            child<QLineEdit>(&w, "edt5")->setText(QStringLiteral(" old "));
            child<QLineEdit>(&w, "edt6")->setText(typed);
            child<QLineEdit>(&w, "edt7")->setText(confirmed);
            child<QPushButton>(&w, "btn10")->click();
            QCOMPARE(shop.lastMessage(), QStringLiteral("密码修改成功。"));
        } else if (path == QLatin1String("first")) {
            // An empty stored password makes the login ask for a new one, and this is the dialog
            // the path is about.
            shop.exec(QStringLiteral("UPDATE czy SET mm = '' WHERE id = :id"), {{QStringLiteral("id"), id}});
            LoginWindow first;
            first.show();
            auto *operators = child<QComboBox>(&first, "cbb1");
            operators->setCurrentIndex(operators->findText(name));
            // After this dialog the main window opens in the same click and reaches the hook too;
            // the cast skips it.
            ui::setModalHook([&](QDialog *w) {
                if (auto *d = qobject_cast<NewPasswordDialog *>(w)) {
                    child<QLineEdit>(d, "edt1")->setText(typed);
                    child<QLineEdit>(d, "edt2")->setText(confirmed);
                    child<QPushButton>(d, "btn1")->click();
                    QVERIFY(!d->isVisible());
                }
            });
            child<QPushButton>(&first, "btn1")->click();
        } else {
            // The initialization sets the password of the administrator, so the checks below have
            // to log in as 01 and not as 02.
            name = QStringLiteral("系统管理员");
            id = QStringLiteral("01");
            shop::setOperatorId(id);
            MaintenanceWindow w;
            w.show();
            child<QTabWidget>(&w, "pgc1")->setCurrentWidget(child<QWidget>(&w, "ts2"));
            child<QButtonGroup>(&w, "rg1")->button(admin::ClearAll)->setChecked(true);
            // Agrees to the questions asked before the data is cleared; without it the password
            // dialog might not be reached.
            shop.answer = ui::Answer::Ok;
            ui::setModalHook([&](QDialog *d) {
                auto *ask = qobject_cast<AdminPasswordDialog *>(d);
                QVERIFY(ask);
                child<QLineEdit>(ask, "edt1")->setText(typed);
                child<QLineEdit>(ask, "edt2")->setText(confirmed);
                child<QPushButton>(ask, "btn1")->click();
            });
            child<QPushButton>(&w, "btn6")->click();
            QCOMPARE(shop.lastMessage(), QStringLiteral("操作成功。"));
        }
        // The hook refers to variables of the branch that has just ended, so it must not be called
        // any more.
        ui::setModalHook({});
        // Clears the messages of the branch, so that a failure below reports the message of the
        // login and not of the save.
        shop.clearShown();

        const QString mm =
            shop.value(QStringLiteral("SELECT mm FROM czy WHERE id = :id"), {{QStringLiteral("id"), id}}).toString();
        QVERIFY(shop::isHashedPassword(mm));
        QVERIFY(!CheckPassword(QStringLiteral("old"), mm).match);
        // The trimmed and the blank-padded entry both have to open the main window, each in a new
        // login window.
        for (const QString &entered : {confirmed, typed}) {
            LoginWindow login;
            login.show();
            const Opened opened = logIn(login, name, entered);
            QVERIFY2(opened.mainWindows == 1, qPrintable(entered + QLatin1Char(' ') + shop.lastMessage()));
            QCOMPARE(opened.operatorId, id);
        }
    }

    // A hash of an older, weaker work factor still logs in, and that login rewrites the
    // operator's own row (by id) with the current one; another row of the same name stays.
    void weakerHashIsRewrittenAtTheLogin()
    {
        TestShop shop;
        DataModule dm(&shop.db());
        // Builds a stored password with 4096 iterations, its five parts separated by $: scheme,
        // hash, iteration count, then salt and key in Base64.
        auto weak = [](const QByteArray &salt, const char *hex) {
            return QStringLiteral("pbkdf2$sha256$4096$%1$%2")
                .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(QByteArray::fromHex(hex).toBase64()));
        };
        // "password" with the salt "salt", 4096 iterations.
        const QString mine = weak("salt", "c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a");
        // Belongs to operator 02, who has the same name and the lower number. The entered password
        // does not match it, so the login has to go on to 03.
        const QString other = weak("pepper", "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff");
        shop.addOperator(QStringLiteral("02"), QStringLiteral("李四"), other);
        shop.addOperator(QStringLiteral("03"), QStringLiteral("李四"), mine);
        LoginWindow login;
        login.show();
        QCOMPARE(logIn(login, QStringLiteral("李四"), QStringLiteral("password")).operatorId, QStringLiteral("03"));
        const QString mm = shop.value(QStringLiteral("SELECT mm FROM czy WHERE id = '03'")).toString();
        // The count has gone from 4096 to 600000 while the password stays the same, as the next
        // check confirms.
        QVERIFY(mm.startsWith(QStringLiteral("pbkdf2$sha256$600000$")));
        QVERIFY(CheckPassword(QStringLiteral("password"), mm).match);
        // An update by name would have overwritten this row too and given 02 the password of 03.
        QCOMPARE(shop.value(QStringLiteral("SELECT mm FROM czy WHERE id = '02'")).toString(), other);
    }

    // The name does not identify an operator, so the password is checked against each row of that
    // name. "b" does not fit 02 and must log in 03.
    void twoOperatorsOfOneNameTheFirstMatchingLogsIn()
    {
        TestShop shop;
        DataModule dm(&shop.db());
        shop.addOperator(QStringLiteral("02"), QStringLiteral("李四"), HashPassword(QStringLiteral("a")));
        shop.addOperator(QStringLiteral("03"), QStringLiteral("李四"), HashPassword(QStringLiteral("b")));
        LoginWindow login;
        login.show();
        QCOMPARE(logIn(login, QStringLiteral("李四"), QStringLiteral("b")).operatorId, QStringLiteral("03"));
    }

    // The administrator of a fresh shop has an empty password. The main window may open only after
    // a new one is stored, and the dialog has to refuse an empty entry and two different ones.
    void emptyPasswordMustBeReplacedBeforeTheMainWindow()
    {
        TestShop shop;
        DataModule dm(&shop.db());
        LoginWindow login;
        login.show();
        // Collects the dialogs in the order they open, which proves that the password comes before
        // the main window and is asked for once.
        QStringList steps;
        ui::setModalHook([&](QDialog *w) {
            if (auto *dialog = qobject_cast<NewPasswordDialog *>(w)) {
                steps << QStringLiteral("new password");
                // Nothing stored yet, nothing logged.
                QCOMPARE(shop.value(QStringLiteral("SELECT mm FROM czy WHERE id = '01'")).toString(), QString());
                auto *ok = child<QPushButton>(dialog, "btn1");
                auto *again = child<QLineEdit>(dialog, "edt2");
                QTest::mouseClick(ok, Qt::LeftButton); // empty
                child<QLineEdit>(dialog, "edt1")->setText(QStringLiteral("Neu-1"));
                again->setText(QStringLiteral("Neu-2"));
                QTest::mouseClick(ok, Qt::LeftButton); // not the same
                QVERIFY(dialog->isVisible());
                again->setText(QStringLiteral("Neu-1"));
                QTest::mouseClick(ok, Qt::LeftButton);
                QVERIFY(!dialog->isVisible());
            } else if (qobject_cast<MainWindow *>(w)) {
                steps << QStringLiteral("main window");
            }
        });
        child<QLineEdit>(&login, "edt1")->clear();
        QTest::mouseClick(child<QPushButton>(&login, "btn1"), Qt::LeftButton);
        ui::setModalHook({});
        QCOMPARE(steps, (QStringList{QStringLiteral("new password"), QStringLiteral("main window")}));
        // Three clicks on OK give two messages: one for the empty entry and one for the difference
        // between Neu-1 and Neu-2. The third click succeeds silently.
        QCOMPARE(shop.shown.size(), 2);
        QCOMPARE(shop.shown[0].text, QStringLiteral("密码不能为空！"));
        QCOMPARE(shop.shown[1].text, QStringLiteral("两次输入的密码不一致！"));
        const QString mm = shop.value(QStringLiteral("SELECT mm FROM czy WHERE id = '01'")).toString();
        QVERIFY(shop::isHashedPassword(mm));
        QVERIFY(CheckPassword(QStringLiteral("Neu-1"), mm).match);
        // The empty password that started this must no longer be accepted.
        QVERIFY(!CheckPassword(QString(), mm).match);
    }

    // Cancelling has to leave things as they were before the login: no main window, no password,
    // no log entry, and the login window still open for another attempt.
    void cancellingTheNewPasswordOpensNothing()
    {
        TestShop shop;
        DataModule dm(&shop.db());
        LoginWindow login;
        login.show();
        int mainWindows = 0;
        ui::setModalHook([&](QDialog *w) {
            if (auto *dialog = qobject_cast<NewPasswordDialog *>(w))
                QTest::mouseClick(child<QPushButton>(dialog, "btn2"), Qt::LeftButton);
            else if (qobject_cast<MainWindow *>(w))
                ++mainWindows;
        });
        QTest::mouseClick(child<QPushButton>(&login, "btn1"), Qt::LeftButton);
        ui::setModalHook({});
        QCOMPARE(mainWindows, 0);
        QCOMPARE(shop.value(QStringLiteral("SELECT mm FROM czy WHERE id = '01'")).toString(), QString());
        QCOMPARE(shop.count(QStringLiteral("rz")), 0);
        QVERIFY(login.isVisible());
    }

    void enterMovesFromListToPasswordAndLogsIn()
    {
        TestShop shop;
        DataModule dm(&shop.db());
        shop.addOperator(QStringLiteral("02"), QStringLiteral("张三"), HashPassword(QStringLiteral("pw")));
        LoginWindow login;
        login.show();
        // A widget reports focus only in an active window, so without this the wait for hasFocus()
        // below could fail.
        QApplication::setActiveWindow(&login);
        auto *operators = child<QComboBox>(&login, "cbb1");
        auto *password = child<QLineEdit>(&login, "edt1");
        // Index 0 is the administrator, index 1 is 张三.
        operators->setCurrentIndex(1);
        operators->setFocus();
        QTest::keyClick(operators, Qt::Key_Return);
        // The focus may move only when events are processed, so the check is repeated for a while
        // instead of being made once.
        QTRY_VERIFY(password->hasFocus());
        int mainWindows = 0;
        ui::setModalHook([&](QDialog *w) { mainWindows += qobject_cast<MainWindow *>(w) ? 1 : 0; });
        QTest::keyClicks(password, QStringLiteral("pw"));
        QTest::keyClick(password, Qt::Key_Return);
        ui::setModalHook({});
        QCOMPARE(mainWindows, 1);
    }

    // If the main window fails while starting, the user gets a message with the support address,
    // and the login window stays open instead of the program ending.
    void aMainWindowThatCannotStartIsReported()
    {
        TestShop shop;
        DataModule dm(&shop.db());
        shop.addOperator(QStringLiteral("02"), QStringLiteral("张三"), HashPassword(QStringLiteral("pw")));
        sys::Settings::setValue(sys::Settings::SupportAddress, QStringLiteral("help@example.com"));
        LoginWindow login;
        login.show();
        // The table is dropped after the login window is up, so the list still loads and the
        // failure comes only when the login is to be logged.
        shop.exec(QStringLiteral("DROP TABLE rz"));
        const Opened opened = logIn(login, QStringLiteral("张三"), QStringLiteral("pw"));
        QCOMPARE(opened.mainWindows, 0);
        QCOMPARE(shop.shown.size(), 1);
        QCOMPARE(
            shop.shown[0].text,
            QStringLiteral("错误号：0016\n\n资源释放异常，请与help@example.com联系，由此带来的不便我们深表抱歉！"));
        QCOMPARE(shop.shown[0].caption, QStringLiteral("错误"));
        QCOMPARE(shop.shown[0].icon, ui::Icon::Warning);
        QVERIFY(login.isVisible());
    }

    void cancelClosesTheWindow()
    {
        TestShop shop;
        DataModule dm(&shop.db());
        LoginWindow login;
        login.show();
        // The spy must be connected before the click, or it would miss the signal.
        QSignalSpy finished(&login, &QDialog::finished);
        QTest::mouseClick(child<QPushButton>(&login, "btn2"), Qt::LeftButton);
        QVERIFY(!login.isVisible());
        QCOMPARE(finished.size(), 1); // the program block ends the program on it
    }

    // Started where there is no shop database, with the wrong key, or on a file that is not
    // the shop: the reason is shown, no file is created or changed, and nobody can log in.
    void unusableDatabase_data()
    {
        // reason is only a part of the expected message, because the full text may contain more
        // than this.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing file") << "missing" << QStringLiteral("不存在");
        QTest::newRow("wrong key") << "key" << QStringLiteral("无法读取");
        QTest::newRow("zero bytes") << "empty" << QStringLiteral("数据库文件是空的");
        QTest::newRow("no shop tables") << "foreign" << QStringLiteral("没有本系统的数据表");
    }
    // Prepares one kind of unusable database, opens it as the program does and checks that there
    // is one clear message, no operator to choose and no trace on the disk.
    void unusableDatabase()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        TestShop shop;
        // Moves the content of the write-ahead log into the database file and empties the log.
        // Otherwise opening the file later could change it through a checkpoint, and the hash
        // comparison would fail without a real fault.
        shop.db().execScript(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        const QString elsewhere = QDir(shop.dir()).filePath(QStringLiteral("elsewhere"));
        QDir().mkpath(elsewhere);
        // The file whose hash is compared. For "missing" and "key" it is the shop's own database,
        // for the other two the file created below.
        QString database = shop.databasePath();
        if (kind == QLatin1String("missing")) {
            // This folder has no data subfolder, so the relative path leads nowhere.
            QDir::setCurrent(elsewhere);
        } else if (kind == QLatin1String("key")) {
            sys::Settings::setValue(sys::Settings::DatabasePassword, QStringLiteral("not the key"));
        } else {
            // Another shop folder whose data.mdb is not the shop.
            QDir().mkpath(QDir(elsewhere).filePath(QStringLiteral("data")));
            database = QDir(elsewhere).filePath(QStringLiteral("data/data.mdb"));
            if (kind == QLatin1String("empty")) {
                // Opening for writing creates a file of zero bytes, and nothing is put into it.
                QFile f(database);
                QVERIFY(f.open(QIODevice::WriteOnly));
            } else {
                // Created with the shop's own key, so that it can be read and the missing tables
                // are the only thing wrong with it.
                auto other = db::Connection::create(database, shop.key());
                // The DELETE journal mode keeps SQLite from leaving a write-ahead log beside the
                // file, so the folder holds only data.mdb when the test looks at it.
                other->execScript(QStringLiteral("PRAGMA journal_mode=DELETE; CREATE TABLE notes (t TEXT)"));
            }
            QDir::setCurrent(elsewhere);
        }
        // Taken after the preparation is complete and before the DataModule opens the file.
        const QByteArray before = fileHash(database);

        DataModule dm; // opens data/data.mdb under the current directory
        LoginWindow login;
        login.show();
        QCOMPARE(child<QComboBox>(&login, "cbb1")->count(), 0);
        QCOMPARE(shop.shown.size(), 1);
        QCOMPARE(shop.shown[0].caption, QStringLiteral("错误"));
        QVERIFY2(shop.shown[0].text.contains(reason), qPrintable(shop.shown[0].text));
        // The message may name the reason but must not give away the key that was tried.
        QVERIFY(!shop.shown[0].text.contains(QStringLiteral("not the key")));
        shop.clearShown();
        // Trying to log in again without a usable database must show an error once more and not a
        // silent failure.
        QTest::mouseClick(child<QPushButton>(&login, "btn1"), Qt::LeftButton);
        QCOMPARE(shop.shown.size(), 1);
        QCOMPARE(shop.shown[0].caption, QStringLiteral("错误"));

        if (kind == QLatin1String("missing")) {
            QVERIFY(!QFile::exists(QDir(elsewhere).filePath(QStringLiteral("data/data.mdb"))));
            // SQLite creates a file that does not exist when it may; neither the file nor the
            // folder for it may appear here.
            QVERIFY(!QDir(elsewhere).exists(QStringLiteral("data")));
        } else {
            QCOMPARE(fileHash(database), before);
        }
        if (kind == QLatin1String("empty") || kind == QLatin1String("foreign"))
            QCOMPARE(QDir(QDir(elsewhere).filePath(QStringLiteral("data"))).entryList(QDir::Files | QDir::Hidden),
                     QStringList{QStringLiteral("data.mdb")}); // nothing written beside it
    }

    // A shop made before the format change opens converted at the first start, which says so
    // once; its operators log in as before.
    void oldShopIsConvertedAtStartAndSaysSoOnce()
    {
        // This TestShop supplies the folder, the path and the settings. Its database file is
        // replaced below by one in the old format.
        TestShop shop;
        const QString old = QDir(shop.dir()).filePath(QStringLiteral("old.mdb"));
        const QByteArray passphrase = "5dbd2fc57ae25e164975f873ef779639";
        {
            // The connection lives only in this block, because the file has to be closed before it
            // is renamed.
            auto c = db::Connection::create(old, db::Cipher::legacy(passphrase));
            shop::createShopDatabase(*c);
            // Operator 07 does not exist in a fresh shop, so finding the name in the login list
            // proves that the data came from the old file.
            db::exec(*c, QStringLiteral("INSERT INTO czy (id, mc, mm, pos, gz) VALUES ('07', '老店员', '', 0, 0)"));
        }
        const QString database = shop.databasePath();
        // QFile::rename does not overwrite an existing file, so the current database has to go
        // first.
        QVERIFY(QFile::remove(database));
        QVERIFY(QFile::rename(old, database));
        // The settings must hold the passphrase of the old file, or it would be refused like a
        // database with the wrong key.
        sys::Settings::setValue(sys::Settings::DatabasePassword, QString::fromLatin1(passphrase));

        {
            // The conversion runs in this constructor. The block ends the first start, so that the
            // second one below opens the file anew.
            DataModule dm;
            QVERIFY(dm.isOpen());
            QCOMPARE(shop.shown.size(), 1);
            // The message names the file with the ending .v3 that is left beside the database; its
            // existence is checked after the block.
            QVERIFY(shop.shown[0].text.contains(QStringLiteral("data.mdb.v3")));
            LoginWindow login;
            login.show();
            QVERIFY(items(child<QComboBox>(&login, "cbb1")).contains(QStringLiteral("老店员")));
        }
        QVERIFY(QFile::exists(database + QStringLiteral(".v3")));
        // The passphrase set above has 32 characters, so a length of 64 shows that the conversion
        // stored a new key in the settings.
        QCOMPARE(sys::Settings::value(sys::Settings::DatabasePassword).size(), 64);
        shop.clearShown();
        // The second start finds a database that is already converted and must open it without a
        // message.
        DataModule again;
        QVERIFY(again.isOpen());
        QVERIFY(shop.shown.isEmpty());
    }
};

// Supplies main() for this test program; the .moc file follows the class because it refers to its
// members.
QTEST_MAIN(TestLogin)
#include "tst_login.moc"
