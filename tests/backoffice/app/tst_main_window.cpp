/*
 * Drives the main window with clicks, key presses and timer signals against a test shop's
 * database, then checks both what the user sees and what lands in the tables. A test sets up the
 * TestShop, a DataModule on its connection and last the window; rights go straight into table qx
 * and backup settings into bf. The login row is written by show(), not by the constructor, so most
 * checks follow that call. Message boxes are collected in shop.shown, while modal dialogs and
 * external opens reach the two hooks, which cleanup() removes again. Backups are checked by firing
 * the window's timer by hand and then opening the copy or reading the log table rz.
 */
#include "backoffice/app/login_window.h"
#include "backoffice/app/main_window.h"
#include "backoffice/app/navigation.h"
#include "backoffice/core/logic/data_module.h"
#include "backoffice/core/logic/rights.h"
#include "common/password.h"
#include "common/session.h"
#include "common/ui/about_box.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/sys/settings.h"
#include "platform/sys/shell.h"
#include "platform/ui/modal.h"
#include "tests/support/testshop.h"
#include "tests/support/ui/httpsserver.h"
#include "tests/support/ui/widgets.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QtTest>
#include <climits>

using testing::child;
using testing::TestShop;

namespace
{

// The table gets the hash, while a test that logs in types the plain text, as
// reLoginStacksAnotherMainWindow() does with "pw".
void addOperator(TestShop &shop, const QString &id, const QString &name, const QString &password)
{
    shop.addOperator(id, name, HashPassword(password));
}

// Sets an operator's rights; every group not named is all "0".
void setRights(TestShop &shop, const QString &id, const QHash<QString, QString> &flags)
{
    // The old row goes first so that a test can call this twice for one operator and still leave
    // exactly one row, as rightIsReadAtTheClick() does.
    shop.exec(QStringLiteral("DELETE FROM qx WHERE czyid = :id"), {{QStringLiteral("id"), id}});
    // Values are bound by name: czyid here, then one for each rights group. The group columns from
    // rights::groups() therefore have to match the placeholders in the INSERT below; a new group
    // needs a change there too.
    QVector<QPair<QString, QVariant>> params{{QStringLiteral("czyid"), id}};
    // The default has one "0" for each item of the group, so it is always of full length. Flags
    // that are passed in go through unchanged, which lets a case store a string that is too short.
    for (const rights::Group &g : rights::groups())
        params << qMakePair(g.column, QVariant(flags.value(g.column, QString(g.items.size(), QLatin1Char('0')))));
    shop.exec(QStringLiteral("INSERT INTO qx (czyid, cggl, xsgl, kcgl, tjbb, rcgl, qtcz) "
                             "VALUES (:czyid, :cggl, :xsgl, :kcgl, :tjbb, :rcgl, :qtcz)"),
              params);
}

// This updates the row with id 1 and inserts nothing, so it relies on a new shop already having
// that row. Call it before the window is made, as the tests here do.
void setBackup(TestShop &shop, bool on, const QVariant &hours, const QString &path)
{
    shop.exec(QStringLiteral("UPDATE bf SET zdbf = :zdbf, sj = :sj, lj = :lj WHERE id = 1"),
              {{QStringLiteral("zdbf"), on ? 1 : 0}, {QStringLiteral("sj"), hours}, {QStringLiteral("lj"), path}});
}

// A file that cannot be opened reads as empty, so a comparison with known content fails just as it
// would for lost content.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Lets the automatic backup's timer run out (the tests arm it for one hour, a single run),
// and the backup it starts run to its end.
void runBackupTimer(MainWindow &w)
{
    auto *timer = child<QTimer>(&w, "tmr1");
    QVERIFY(timer->isActive());
    // timeout is a private signal of QTimer and cannot be emitted from here, but it can be invoked
    // by name. This runs the window's handler at once instead of after an hour.
    QVERIFY(QMetaObject::invokeMethod(timer, "timeout"));
    // The check keeps the event loop turning while it waits, which lets the backup report its end.
    // The minute is only an upper limit.
    QTRY_VERIFY_WITH_TIMEOUT(!w.isBackingUp(), 60000);
}

} // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data fills the table for
// the slot it is named after, which then runs once per row with a shop and window of its own.
class TestMainWindow : public QObject
{
    Q_OBJECT
  private Q_SLOTS:
    // Runs after every test and every data row, also when a check has failed and left the test
    // early. The hooks capture local variables by reference, so one left in place would reach into
    // a test that has already returned.
    void cleanup()
    {
        sys::Shell::setHook({});
        ui::setModalHook({});
    }

    void showWritesTheLoginRowAndFillsTheWindow()
    {
        TestShop shop;
        shop.exec(QStringLiteral("UPDATE gsxx SET gsjc = '澄岚小店'"));
        DataModule dm(&shop.db());
        MainWindow w(QStringLiteral("01"), QStringLiteral("系统管理员"));
        // Constructing the window must not log anything yet; only showing it counts as a login.
        QCOMPARE(shop.count(QStringLiteral("rz")), 0);
        w.show();
        // The whole row is compared, time included, so this depends on the test shop's clock
        // standing still. The first panel below shows the day from that same clock.
        QCOMPARE(shop.rows(QStringLiteral("SELECT sj, czy, nr FROM rz")),
                 (QVector<QVariantList>{
                     {QStringLiteral("2026-03-15 10:20:30"), QStringLiteral("系统管理员"), QStringLiteral("登录")}}));
        // The part after the dash is the gsjc value stored before the window was made.
        QCOMPARE(w.windowTitle(), QStringLiteral("澄岚电子销售管理系统——澄岚小店"));
        QCOMPARE(w.panelText(0), QStringLiteral("今天是2026年03月15日"));
        QCOMPARE(w.panelText(1), QStringLiteral("操作员:系统管理员"));
        // Shown again (after a hide) it writes no second row.
        w.hide();
        w.show();
        QCOMPARE(shop.count(QStringLiteral("rz")), 1);
        QVERIFY(shop.shown.isEmpty());
        QVERIFY(!child<QTimer>(&w, "tmr1")->isActive()); // a new shop has no automatic backup
    }

    void unreadableBackupSettingsAreReported()
    {
        TestShop shop;
        DataModule dm(&shop.db());
        // Dropped after the DataModule is up, so that only the reading of the backup settings
        // fails. The window has to report it once, leave the timer off, and still log the login
        // and stay open.
        shop.exec(QStringLiteral("DROP TABLE bf"));
        MainWindow w(QStringLiteral("01"), QStringLiteral("系统管理员"));
        w.show();
        QCOMPARE(shop.shown.size(), 1);
        QCOMPARE(shop.shown[0].text, QStringLiteral("Error Code: 0x10742"));
        QVERIFY(!child<QTimer>(&w, "tmr1")->isActive());
        QCOMPARE(shop.count(QStringLiteral("rz"), QStringLiteral("nr = '登录'")), 1);
        QVERIFY(w.isVisible());
    }

    void pagesAndTabs()
    {
        TestShop shop;
        DataModule dm(&shop.db());
        MainWindow w(QStringLiteral("01"), QStringLiteral("系统管理员"));
        w.show();
        // Entry i of both arrays belongs to page i: the plain button selects the page, and its
        // twin takes its place while that page is in front. The names follow no pattern (btn2
        // pairs with btn14), hence the tables.
        const char *tabs[] = {"btn1", "btn2", "btn3", "btn4", "btn5", "btn6"};
        const char *twins[] = {"btn61", "btn14", "btn62", "btn63", "btn64", "btn65"};
        auto *pages = child<QTabWidget>(&w, "pgc1");
        QCOMPARE(pages->currentIndex(), 0);
        for (int page = 0; page < 6; ++page) {
            QTest::mouseClick(w.findChild<QPushButton *>(tabs[page]), Qt::LeftButton);
            QCOMPARE(pages->currentIndex(), page);
            for (int i = 0; i < 6; ++i) {
                // In each pair exactly one button may show. With page 2 in front, btn3 is hidden
                // and btn62 visible, and the other five pairs are the other way round.
                QCOMPARE(w.findChild<QPushButton *>(tabs[i])->isVisible(), i != page);
                QCOMPARE(w.findChild<QPushButton *>(twins[i])->isVisible(), i == page);
            }
        }
        // Every large button is there with its caption, on its page.
        const int firstOfPage[] = {15, 20, 27, 33, 43, 51, 61};
        // Each page owns the numbers from its own entry up to, but not including, the next one:
        // page 0 has btn15 to btn19 and page 5 has btn51 to btn60. The final 61 only closes the
        // last range.
        for (int page = 0; page < 6; ++page) {
            for (int n = firstOfPage[page]; n < firstOfPage[page + 1]; ++n) {
                const QString name = QStringLiteral("btn%1").arg(n);
                auto *b = w.findChild<QPushButton *>(name);
                QVERIFY2(b, qPrintable(name));
                // The expected text comes from the rights table, whose caption is also used in the
                // refusal message, so button and message cannot drift apart. Every button in the
                // ranges needs an entry there, as the result is dereferenced.
                QCOMPARE(b->text(), rights::taskForButton(name)->caption);
                QVERIFY(pages->widget(page)->isAncestorOf(b));
            }
        }
        // One caption is spelled out as well, because the loop would not notice a wrong text in
        // the table itself.
        QCOMPARE(w.findChild<QPushButton *>("btn26")->text(), QStringLiteral("POS 查询"));
    }

    // The right is read at the click: refused with a hint, or allowed (then, in this build,
    // the window that is not there yet is announced, never faked).
    void rightsCheck_data()
    {
        // The flags hold one digit per right, and the numbers in the row names count them from 1:
        // in "000010" the fifth right is granted.
        QTest::addColumn<QString>("operatorId");
        QTest::addColumn<bool>("hasRightsRow");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("flags");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("allowed");
        // Operator 01 is let through whatever qx holds. This row has no rights record at all, and
        // the next one has a record with every flag at "0".
        QTest::newRow("01 without a rights row opens all") << "01" << false << ""
                                                           << ""
                                                           << "btn59" << true;
        QTest::newRow("01 with nothing granted opens all") << "01" << true << ""
                                                           << ""
                                                           << "btn9" << true;
        QTest::newRow("purchase receipt granted") << "02" << true << "cggl"
                                                  << "10000"
                                                  << "btn15" << true;
        QTest::newRow("purchase return not granted") << "02" << true << "cggl"
                                                     << "10000"
                                                     << "btn16" << false;
        // This row and the next store the same rights and differ only in the button. btn19 looks
        // at the fifth flag of cggl, which setRights() leaves at "0", while btn25 looks at the
        // fifth flag of xsgl.
        QTest::newRow("stock query page 1 needs cggl 5") << "02" << true << "xsgl"
                                                         << "000010"
                                                         << "btn19" << false;
        QTest::newRow("stock query page 2 needs xsgl 5") << "02" << true << "xsgl"
                                                         << "000010"
                                                         << "btn25" << true;
        QTest::newRow("last flag of a group") << "02" << true << "qtcz"
                                              << "0000000001"
                                              << "btn59" << true;
        // btn59 needs the tenth flag, and this string has just one character. A flag beyond the
        // end counts as not granted, and reading it must not fail.
        QTest::newRow("short flag string") << "02" << true << "qtcz"
                                           << "1"
                                           << "btn59" << false;
        // Either of two rights opens btn60: the eighth flag here or the ninth in the next row. The
        // third row grants all the others and still has to be refused.
        QTest::newRow("maintenance by backup right") << "02" << true << "qtcz"
                                                     << "0000000100"
                                                     << "btn60" << true;
        QTest::newRow("maintenance by log right") << "02" << true << "qtcz"
                                                  << "0000000010"
                                                  << "btn60" << true;
        QTest::newRow("maintenance without either") << "02" << true << "qtcz"
                                                    << "1111111001"
                                                    << "btn60" << false;
        // Two buttons share the ninth flag of tjbb. btn9 is refused with everything but that flag,
        // and btn42 opens with nothing but that flag.
        QTest::newRow("toolbar analysis needs tjbb 9") << "02" << true << "tjbb"
                                                       << "1111111101"
                                                       << "btn9" << false;
        QTest::newRow("page 4 analysis by tjbb 9") << "02" << true << "tjbb"
                                                   << "0000000010"
                                                   << "btn42" << true;
        // A missing record counts as nothing granted for an ordinary operator. The three rows
        // after it show the buttons that need no right and so open even then.
        QTest::newRow("no rights row refuses") << "02" << false << ""
                                               << ""
                                               << "btn15" << false;
        QTest::newRow("no rights row: split needs none") << "02" << false << ""
                                                         << ""
                                                         << "btn28" << true;
        QTest::newRow("no rights row: members need none") << "02" << false << ""
                                                          << ""
                                                          << "btn54" << true;
        QTest::newRow("no rights row: document query needs none") << "02" << false << ""
                                                                  << ""
                                                                  << "btn8" << true;
    }
    void rightsCheck()
    {
        QFETCH(QString, operatorId);
        QFETCH(bool, hasRightsRow);
        QFETCH(QString, group);
        QFETCH(QString, flags);
        QFETCH(QString, button);
        QFETCH(bool, allowed);
        TestShop shop;
        DataModule dm(&shop.db());
        addOperator(shop, QStringLiteral("02"), QStringLiteral("张三"), QStringLiteral("pw"));
        // Clears whatever the new shop has in qx, so that the cases without a rights row really
        // have none.
        shop.exec(QStringLiteral("DELETE FROM qx"));
        // An empty group passes no flags at all, which stores a row of zeros. That is a different
        // case from having no row.
        if (hasRightsRow)
            setRights(shop, operatorId,
                      group.isEmpty() ? QHash<QString, QString>{} : QHash<QString, QString>{{group, flags}});
        MainWindow w(operatorId,
                     operatorId == QLatin1String("01") ? QStringLiteral("系统管理员") : QStringLiteral("张三"));
        w.show();
        int opened = 0;
        // The hook sees dialogs only; message boxes are collected in shop.shown. That is why a
        // refusal below has one message and a count of 0.
        ui::setModalHook([&](QDialog *) { ++opened; });
        auto *b = w.findChild<QPushButton *>(button);
        QVERIFY(b);
        // The event goes to the button itself, so this also works for a button on a page that is
        // not in front, such as btn59 on the last page.
        QTest::mouseClick(b, Qt::LeftButton);
        const QString caption = rights::taskForButton(button)->caption;
        // Three outcomes are possible: the window opens without a message, a granted button
        // without a window says so, or the click is refused. Asking nav::hasWindow() here means
        // that a newly wired button moves to the first outcome without a change to the table.
        if (allowed && nav::hasWindow(button)) {
            QCOMPARE(opened, 1);
            QVERIFY(shop.shown.isEmpty());
            return;
        }
        QCOMPARE(shop.shown.size(), 1);
        QCOMPARE(shop.shown[0].caption, QStringLiteral("提示"));
        if (allowed) {
            QCOMPARE(opened, 0);
            QCOMPARE(shop.shown[0].text, nav::notAvailableText(caption));
        } else {
            QCOMPARE(opened, 0);
            QCOMPARE(shop.shown[0].text, rights::refusalText(caption));
        }
    }

    // Each wired button opens its own window, modally, for an operator holding the right.
    void buttonsOpenTheirWindows_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("windowClass");
        QTest::newRow("purchase receipt") << "btn15"
                                          << "PurchaseReceiptWindow";
        QTest::newRow("goods") << "btn51"
                               << "GoodsWindow";
        QTest::newRow("suppliers") << "btn52"
                                   << "SuppliersWindow";
        QTest::newRow("operators") << "btn53"
                                   << "OperatorsWindow";
        QTest::newRow("members") << "btn54"
                                 << "MembersWindow";
        QTest::newRow("settings") << "btn55"
                                  << "SystemSettingsWindow";
        QTest::newRow("warehouses") << "btn56"
                                    << "WarehousesWindow";
        QTest::newRow("customers") << "btn57"
                                   << "CustomersWindow";
        QTest::newRow("employees") << "btn58"
                                   << "EmployeesWindow";
        QTest::newRow("price adjustment") << "btn59"
                                          << "PriceAdjustmentWindow";
        QTest::newRow("maintenance") << "btn60"
                                     << "MaintenanceWindow";
        QTest::newRow("document query") << "btn8"
                                        << "DocumentQueryWindow";
        QTest::newRow("retail sale") << "btn20"
                                     << "RetailSaleWindow";
        QTest::newRow("wholesale sale") << "btn21"
                                        << "WholesaleSaleWindow";
        QTest::newRow("sales query") << "btn24"
                                     << "SalesQueryWindow";
        QTest::newRow("front-counter sales query") << "btn26"
                                                   << "CounterSalesQueryWindow";
        QTest::newRow("customer return") << "btn22"
                                         << "CustomerReturnWindow";
        QTest::newRow("customer accounts") << "btn23"
                                           << "CustomerAccountsWindow";
        // The class name cannot tell apart two buttons that share a window, as btn23 and btn38 do
        // here. For btn17 and btn33 the captions are compared in supplierAccountsCaptions().
        QTest::newRow("customer sales statistics") << "btn38"
                                                   << "CustomerAccountsWindow";
        QTest::newRow("supplier accounts") << "btn17"
                                           << "SupplierAccountsWindow";
        QTest::newRow("supplier statistics") << "btn33"
                                             << "SupplierAccountsWindow";
        QTest::newRow("purchase document query") << "btn18"
                                                 << "PurchaseQueryWindow";
        QTest::newRow("stock query of purchasing") << "btn19"
                                                   << "StockQueryWindow";
        QTest::newRow("stock query of sales") << "btn25"
                                              << "StockQueryWindow";
    }
    void buttonsOpenTheirWindows()
    {
        QFETCH(QString, button);
        QFETCH(QString, windowClass);
        TestShop shop;
        DataModule dm(&shop.db());
        // Operator 01 passes every rights check, so only the wiring of the button decides the
        // result.
        MainWindow w(QStringLiteral("01"), QStringLiteral("系统管理员"));
        w.show();
        QStringList opened;
        // The name comes from the meta object, so each window class needs its own Q_OBJECT;
        // without it the name of its base class would appear here.
        ui::setModalHook([&](QDialog *d) { opened << QString::fromLatin1(d->metaObject()->className()); });
        QTest::mouseClick(w.findChild<QPushButton *>(button), Qt::LeftButton);
        // Comparing the whole list also fails when no dialog opens, or when one click opens two.
        QCOMPARE(opened, QStringList{windowClass});
        QVERIFY(shop.shown.isEmpty());
    }

    // 供应商统计 opens the supplier accounts under its own caption; 往来业务 under the window's.
    void supplierAccountsCaptions()
    {
        TestShop shop;
        DataModule dm(&shop.db());
        MainWindow w(QStringLiteral("01"), QStringLiteral("系统管理员"));
        w.show();
        QStringList captions;
        // Name and title are copied as text while the dialog is still alive. Both entries start
        // with Form4, so one window serves both buttons and only its title differs.
        ui::setModalHook([&](QDialog *d) { captions << d->objectName() + QLatin1Char(' ') + d->windowTitle(); });
        // btn33 goes first, so a special caption that stuck for later openings would show up in
        // the second entry.
        QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("btn33")), Qt::LeftButton);
        QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("btn17")), Qt::LeftButton);
        QCOMPARE(captions, (QStringList{QStringLiteral("Form4 供应商统计"), QStringLiteral("Form4 采购往来业务")}));
    }

    void rightIsReadAtTheClick()
    {
        TestShop shop;
        DataModule dm(&shop.db());
        addOperator(shop, QStringLiteral("02"), QStringLiteral("张三"), QStringLiteral("pw"));
        // Without any flags this stores a row of zeros, so the first click on btn27 has to be
        // refused.
        setRights(shop, QStringLiteral("02"), {});
        MainWindow w(QStringLiteral("02"), QStringLiteral("张三"));
        w.show();
        // Brings the page with btn27 to the front.
        child<QPushButton>(&w, "btn3")->click();
        QStringList opened;
        ui::setModalHook([&](QDialog *d) { opened << d->objectName(); });
        QTest::mouseClick(w.findChild<QPushButton *>("btn27"), Qt::LeftButton);
        // Grants the first flag of kcgl while the window stays open. A window that kept the rights
        // it read at the start would refuse the second click as well.
        setRights(shop, QStringLiteral("02"), {{QStringLiteral("kcgl"), QStringLiteral("100000")}});
        QTest::mouseClick(w.findChild<QPushButton *>("btn27"), Qt::LeftButton);
        ui::setModalHook({});
        // One message for two clicks: the refusal belongs to the first, and the second has to pass
        // silently.
        QCOMPARE(shop.shown.size(), 1);
        QCOMPARE(shop.shown[0].text, rights::refusalText(QStringLiteral("库存调拨")));
        // The right given after the first click opens the transfer window.
        QCOMPARE(opened, QStringList{QStringLiteral("Form14")});
    }

    void exitQuestion_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("yes");
        // Three ways to leave times two answers make six rows, and all three ways have to end in
        // the same question.
        for (const char *how : {"frame", "exit button", "Esc"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1, No").arg(QLatin1String(how)))) << how << false;
            QTest::newRow(qPrintable(QStringLiteral("%1, Yes").arg(QLatin1String(how)))) << how << true;
        }
    }
    void exitQuestion()
    {
        QFETCH(QString, how);
        QFETCH(bool, yes);
        TestShop shop;
        DataModule dm(&shop.db());
        MainWindow w(QStringLiteral("01"), QStringLiteral("系统管理员"));
        w.show();
        // The answer has to be in place before the window is closed, because the question is
        // answered during the close and nobody is there to click.
        shop.answer = yes ? ui::Answer::Yes : ui::Answer::No;
        if (how == QLatin1String("frame"))
            w.close();
        else if (how == QLatin1String("exit button"))
            QTest::mouseClick(child<QPushButton>(&w, "btn11"), Qt::LeftButton);
        else
            QTest::keyClick(&w, Qt::Key_Escape);
        // Exactly one question is expected. The exit button and Esc must not ask on their own and
        // then once more when the window closes.
        QCOMPARE(shop.shown.size(), 1);
        QCOMPARE(shop.shown[0].text, QStringLiteral("是否确认退出？"));
        QCOMPARE(shop.shown[0].caption, QStringLiteral("提示"));
        QCOMPARE(shop.shown[0].buttons, ui::Buttons::YesNo);
        // "No" leaves the window visible with no end requested; "Yes" hides it and sets the
        // request.
        QCOMPARE(w.isVisible(), !yes);
        QCOMPARE(w.endRequested(), yes);
    }

    void reLoginStacksAnotherMainWindow()
    {
        TestShop shop;
        DataModule dm(&shop.db());
        addOperator(shop, QStringLiteral("02"), QStringLiteral("张三"), QStringLiteral("pw"));
        MainWindow first(QStringLiteral("01"), QStringLiteral("系统管理员"));
        first.show();
        QStringList seen;
        // Plays the user for both dialogs that follow the click on btn7. The login window is
        // filled in and confirmed; the main window that comes after it only has its operator panel
        // noted.
        ui::setModalHook([&](QDialog *w) {
            if (auto *login = qobject_cast<LoginWindow *>(w)) {
                seen << QStringLiteral("login");
                auto *operators = child<QComboBox>(login, "cbb1");
                // The list offers names, not ids. findText() gives -1 for an unknown name, which
                // would leave nobody selected and make the login fail.
                operators->setCurrentIndex(operators->findText(QStringLiteral("张三")));
                child<QLineEdit>(login, "edt1")->setText(QStringLiteral("pw"));
                QTest::mouseClick(child<QPushButton>(login, "btn1"), Qt::LeftButton);
            } else if (auto *main = qobject_cast<MainWindow *>(w)) {
                seen << main->panelText(1);
                QVERIFY(first.isVisible()); // the first stays open beneath
            }
        });
        QTest::mouseClick(child<QPushButton>(&first, "btn7"), Qt::LeftButton);
        // The order matters too: the second main window may appear only after the login, and it
        // has to carry the new operator's name.
        QCOMPARE(seen, (QStringList{QStringLiteral("login"), QStringLiteral("操作员:张三")}));
        // The session follows the latest login, although the first operator's window is still
        // open.
        QCOMPARE(shop::currentOperator(), QStringLiteral("张三"));
        // Sorted by rowid, the order of writing, because the time column may hold the same value
        // in both rows.
        QCOMPARE(shop.rows(QStringLiteral("SELECT czy FROM rz WHERE nr = '登录' ORDER BY rowid")),
                 (QVector<QVariantList>{{QStringLiteral("系统管理员")}, {QStringLiteral("张三")}}));
    }

    // --- automatic backup ---

    void backupTimerArming_data()
    {
        // An expected interval of 0 means that the timer must not run, whether the backup is off
        // or its hours make no usable interval.
        QTest::addColumn<bool>("on");
        QTest::addColumn<QVariant>("hours");
        QTest::addColumn<qint64>("interval");
        QTest::newRow("off") << false << QVariant(5) << qint64(0);
        QTest::newRow("on, two hours") << true << QVariant(2) << qint64(7200000);
        QTest::newRow("on, zero hours arms nothing") << true << QVariant(0) << qint64(0);
        QTest::newRow("on, negative hours arms nothing") << true << QVariant(-3) << qint64(0);
        // 1000 hours are 3,600,000,000 ms, while an int ends at 2,147,483,647. The full interval
        // therefore needs 64 bits and does not fit QTimer's int interval.
        QTest::newRow("on, 1000 hours (over the int range)") << true << QVariant(1000) << qint64(3600000000);
        // The cast comes before the product so that it is worked out in 64 bits: 31,536,000,000
        // ms.
        QTest::newRow("on, a year") << true << QVariant(8760) << qint64(8760) * 3600000;
    }
    void backupTimerArming()
    {
        QFETCH(bool, on);
        QFETCH(QVariant, hours);
        QFETCH(qint64, interval);
        TestShop shop;
        DataModule dm(&shop.db());
        setBackup(shop, on, hours, QStringLiteral("backup"));
        MainWindow w(QStringLiteral("01"), QStringLiteral("系统管理员"));
        w.show();
        // The window reports the whole interval here, while the timer holds only the first stretch
        // of it.
        QCOMPARE(w.backupIntervalMs(), interval);
        auto *timer = child<QTimer>(&w, "tmr1");
        QCOMPARE(timer->isActive(), interval > 0);
        if (interval > 0) {
            // Catches an interval that became zero or negative when it was narrowed to an int.
            QVERIFY(timer->interval() > 0);
            // One run lasts a day at most: two hours stay 7,200,000 ms, while 1000 hours start
            // with a run of 86,400,000 ms.
            QCOMPARE(qint64(timer->interval()), std::min<qint64>(interval, 24LL * 3600 * 1000));
        }
    }

    // An interval longer than one timer run is chained: the backup comes after the whole
    // interval, then the chain starts again.
    void longIntervalIsChained()
    {
        TestShop shop;
        DataModule dm(&shop.db());
        const QString target = QDir(shop.dir()).filePath(QStringLiteral("long.dbak"));
        setBackup(shop, true, 1000, target);
        MainWindow w(QStringLiteral("01"), QStringLiteral("系统管理员"));
        w.show();
        auto *timer = child<QTimer>(&w, "tmr1");
        qint64 elapsed = 0;
        int ticks = 0;
        // The loop ends as soon as a tick starts the backup. This works because isBackingUp() is
        // already true when the invoked signal returns, without a turn of the event loop. The
        // limit of 100 stops a chain that never gets there.
        while (!w.isBackingUp() && ticks < 100) {
            QVERIFY(timer->isActive());
            // Read before the tick, because the handler sets the timer to the next stretch.
            elapsed += timer->interval();
            QVERIFY(QMetaObject::invokeMethod(timer, "timeout"));
            ++ticks;
        }
        QTRY_VERIFY_WITH_TIMEOUT(!w.isBackingUp(), 60000);
        QVERIFY(QFile::exists(target));
        // The stretches have to add up to the configured time exactly, with nothing lost or added
        // at the joints.
        QCOMPARE(elapsed, qint64(1000) * 3600 * 1000);
        // 41 days are 984 hours, which leaves a last run of 16 hours.
        QCOMPARE(ticks, 42); // 41 whole days and the rest
        // The next round has begun and again opens with a full day, not with the 16 hours of the
        // last stretch.
        QVERIFY(timer->isActive());
        QCOMPARE(timer->interval(), 24 * 3600 * 1000);
    }

    void backupWritesACopyThatOpensWithTheKey()
    {
        TestShop shop;
        DataModule dm(&shop.db());
        // The target folder is made up front, so the test does not depend on the backup creating
        // it.
        QDir(shop.dir()).mkpath(QStringLiteral("bak"));
        setBackup(shop, true, 1, QDir(shop.dir()).filePath(QStringLiteral("bak/shop")));
        MainWindow w(QStringLiteral("01"), QStringLiteral("系统管理员"));
        w.show();
        const QString target = QDir(shop.dir()).filePath(QStringLiteral("bak/shop.dbak"));
        QCOMPARE(w.backupTarget(), target);
        runBackupTimer(w);
        {
            // A block of its own closes this connection before the next tick replaces the file. On
            // Windows, for one, a file that is still open may refuse to be replaced.
            db::Connection copy(target, shop.key());
            // The login row was written by this window's show(), so finding it proves that the
            // copy holds current data.
            QCOMPARE(db::scalar(copy, QStringLiteral("SELECT count(*) FROM rz WHERE nr = '登录'")).toInt(), 1);
        }
        // The same file opened with the shop's key just before, so a failure here shows that the
        // key matters and not that the file is damaged.
        QVERIFY_THROWS_EXCEPTION(db::Error, db::Connection(target, "another key"));
        // The next tick replaces it with the current state.
        addOperator(shop, QStringLiteral("02"), QStringLiteral("张三"), QStringLiteral("pw"));
        // The helper first checks that the timer is active, so this second call also proves that
        // it was armed again after the first backup. The new shop's one operator and the added one
        // make the 2 below.
        runBackupTimer(w);
        {
            db::Connection copy(target, shop.key());
            QCOMPARE(db::scalar(copy, QStringLiteral("SELECT count(*) FROM czy")).toInt(), 2);
        }
        QCOMPARE(QDir(shop.dir()).entryList({QStringLiteral("*.part")}, QDir::Files | QDir::Hidden).size(), 0);
        // Failures go to the log and not to the screen, so an empty result here is what shows that
        // both runs succeeded.
        QCOMPARE(shop.count(QStringLiteral("rz"), QStringLiteral("nr LIKE '自动备份失败%'")), 0);
    }

    void backupTargetNames_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("target");
        // The extension is added only when the file name has none of its own.
        QTest::newRow("no extension") << "b/shop"
                                      << "b/shop.dbak";
        QTest::newRow("own extension kept") << "b/shop.bak"
                                            << "b/shop.bak";
        // Only the part after the last slash is examined, so the dot in "b.v2" does not count as
        // an extension.
        QTest::newRow("dot in the folder only") << "b.v2/shop"
                                                << "b.v2/shop.dbak";
        // With no name at all the extension alone remains; emptyPathBacksUpIntoTheCurrentFolder()
        // runs a backup to that target.
        QTest::newRow("empty path") << ""
                                    << ".dbak";
    }
    void backupTargetNames()
    {
        QFETCH(QString, path);
        QFETCH(QString, target);
        TestShop shop;
        DataModule dm(&shop.db());
        setBackup(shop, true, 1, path);
        MainWindow w(QStringLiteral("01"), QStringLiteral("系统管理员"));
        w.show();
        // The timer is never fired here, so the folders in the table need not exist.
        QCOMPARE(w.backupTarget(), target);
    }

    void emptyPathBacksUpIntoTheCurrentFolder()
    {
        TestShop shop;
        DataModule dm(&shop.db());
        setBackup(shop, true, 1, QString());
        MainWindow w(QStringLiteral("01"), QStringLiteral("系统管理员"));
        w.show();
        runBackupTimer(w);
        // A relative target is resolved against the process's current folder. The copy is looked
        // for in shop.dir(), so the test holds only while that is the current folder.
        db::Connection copy(QDir(shop.dir()).filePath(QStringLiteral(".dbak")), shop.key());
        QCOMPARE(db::scalar(copy, QStringLiteral("SELECT count(*) FROM czy")).toInt(), 1);
    }

    // The temporary name is taken by a folder that is not empty, so it can neither be opened for
    // writing nor removed like a plain file. The run then has to fail before it touches the
    // target.
    void failedBackupKeepsTheOldOneAndIsLogged()
    {
        TestShop shop;
        DataModule dm(&shop.db());
        const QString target = QDir(shop.dir()).filePath(QStringLiteral("old.dbak"));
        {
            // The inner block closes the file, so the old content is on disk before the backup
            // starts.
            QFile old(target);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("previous backup");
        }
        // The copy is made in a temporary file beside the target: block that name.
        QVERIFY(QDir(shop.dir()).mkpath(QStringLiteral("old.dbak.part/x")));
        setBackup(shop, true, 1, target);
        MainWindow w(QStringLiteral("01"), QStringLiteral("系统管理员"));
        w.show();
        runBackupTimer(w);
        QCOMPARE(readAll(target), QByteArray("previous backup"));
        // The log row names the file and says why.
        const QVector<QVariantList> logged = shop.rows(QStringLiteral("SELECT sj, czy, nr FROM rz WHERE nr <> '登录'"));
        QCOMPARE(logged.size(), 1);
        // Time and operator are compared exactly. The text after them ends in a reason that may
        // vary, so below only its start up to the file name is fixed.
        QCOMPARE(logged[0].mid(0, 2),
                 (QVariantList{QStringLiteral("2026-03-15 10:20:30"), QStringLiteral("系统管理员")}));
        QVERIFY2(logged[0][2].toString().startsWith(QStringLiteral("自动备份失败：") + target + QStringLiteral("，")),
                 qPrintable(logged[0][2].toString()));
        QVERIFY(shop.shown.isEmpty()); // nothing is shown
    }

    void backupNeverOverwritesTheDatabase()
    {
        TestShop shop;
        DataModule dm(&shop.db());
        // The detour through ".." makes the path differ as text from the plain one, so only a
        // comparison of resolved paths can tell that it is the live database. It has an extension
        // already, so none is added.
        setBackup(shop, true, 1, QStringLiteral("data/../data/data.mdb"));
        MainWindow w(QStringLiteral("01"), QStringLiteral("系统管理员"));
        w.show();
        addOperator(shop, QStringLiteral("02"), QStringLiteral("张三"), QStringLiteral("pw"));
        runBackupTimer(w);
        // Added after the refused backup to show that the live database still takes writes. With
        // the new shop's own operator and the one added before the tick, a fresh connection has to
        // count 3.
        addOperator(shop, QStringLiteral("03"), QStringLiteral("李四"), QStringLiteral("pw"));
        QCOMPARE(shop.count(QStringLiteral("rz"), QStringLiteral("nr LIKE '自动备份失败%'")), 1);
        db::Connection again(shop.databasePath(), shop.key());
        QCOMPARE(db::scalar(again, QStringLiteral("SELECT count(*) FROM czy")).toInt(), 3);
    }

    // --- toolbar ---

    void helpOpensTheFileOrTheVideoPage()
    {
        TestShop shop;
        DataModule dm(&shop.db());
        sys::Settings::setValue(sys::Settings::HelpVideoAddress, QStringLiteral("https://example.com/video"));
        MainWindow w(QStringLiteral("01"), QStringLiteral("系统管理员"));
        w.show();
        QStringList opened;
        // Records the targets instead of opening a browser or a help viewer on the test machine.
        sys::Shell::setHook([&](const QString &t) { opened << t; });
        const QString help = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("help.chm"));
        // A file left by an earlier run would send the first click to the help file. Without it
        // the click has to fall back to the video address.
        QFile::remove(help);
        QTest::mouseClick(child<QPushButton>(&w, "btn10"), Qt::LeftButton);
        {
            // An empty file is enough, because only its presence decides where the button leads.
            QFile f(help);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        QTest::mouseClick(child<QPushButton>(&w, "btn10"), Qt::LeftButton);
        // Removed before the comparison, since a failed check returns at once and would leave the
        // file beside the test program.
        QFile::remove(help);
        QCOMPARE(opened, (QStringList{QStringLiteral("https://example.com/video"), help}));
    }

    void aboutOpensModally()
    {
        TestShop shop;
        DataModule dm(&shop.db());
        MainWindow w(QStringLiteral("01"), QStringLiteral("系统管理员"));
        w.show();
        QString title;
        // Any other dialog leaves the title empty, so the comparison below checks the class as
        // well as the caption.
        ui::setModalHook([&](QDialog *d) {
            if (qobject_cast<AboutBox *>(d))
                title = d->windowTitle();
        });
        QTest::mouseClick(child<QPushButton>(&w, "btn12"), Qt::LeftButton);
        QCOMPARE(title, QStringLiteral("关于"));
    }

    void webPageIsCreatedOnFirstShow()
    {
        TestShop shop;
        DataModule dm(&shop.db());
        MainWindow w(QStringLiteral("01"), QStringLiteral("系统管理员"));
        w.show();
        // The web view must not exist before its page is first asked for, so opening the main
        // window does not pay for starting the web engine.
        QVERIFY(!w.findChild<QWebEngineView *>());
        auto *webButton = child<QPushButton>(&w, "btn13");
        auto *pages = child<QTabWidget>(&w, "pgc1");
        auto *webPage = child<QWidget>(&w, "ts7");
        QTest::mouseClick(webButton, Qt::LeftButton);
        QCOMPARE(pages->currentWidget(), webPage);
        // Page 7 has no tab: every tab button shows, none of the selected twins.
        for (const char *tab : {"btn1", "btn2", "btn3", "btn4", "btn5", "btn6"})
            QVERIFY2(child<QPushButton>(&w, tab)->isVisible(), tab);
        for (const char *twin : {"btn61", "btn14", "btn62", "btn63", "btn64", "btn65"})
            QVERIFY2(!child<QPushButton>(&w, twin)->isVisible(), twin);
        auto *view = w.findChild<QWebEngineView *>();
        QVERIFY(view);
        QVERIFY(webPage->isAncestorOf(view));
        QVERIFY(view->url().isEmpty()); // no article address: nothing is fetched
        QTest::mouseClick(webButton, Qt::LeftButton);
        // The second click has to reuse the view and not add another one to the page.
        QCOMPARE(w.findChildren<QWebEngineView *>().size(), 1);
        // With an address it navigates there.
        sys::Settings::setValue(sys::Settings::ArticleAddress, QStringLiteral("https://127.0.0.1:9/article.html"));
        // The address was stored while the view already existed, so this click proves that it is
        // read each time and not just when the view is made.
        QTest::mouseClick(webButton, Qt::LeftButton);
        // The requested address is compared, not the loaded one, so nothing has to answer at that
        // port. The check is repeated because navigation runs through the event loop.
        QTRY_COMPARE(view->page()->requestedUrl(), QUrl(QStringLiteral("https://127.0.0.1:9/article.html")));
        // The page shown before the web page can be chosen again.
        QTest::mouseClick(child<QPushButton>(&w, "btn1"), Qt::LeftButton);
        // Coming back from the web page also has to restore the swap of btn1 and its twin.
        QCOMPARE(pages->currentIndex(), 0);
        QVERIFY(!child<QPushButton>(&w, "btn1")->isVisible());
        QVERIFY(child<QPushButton>(&w, "btn61")->isVisible());
    }

    void bannerFromTheWebInformation()
    {
        TestShop shop;
        testing::HttpsServer server;
        if (!server.ready())
            QSKIP("no local HTTPS server");
        // The local server's certificate has to be accepted before the window starts to fetch,
        // otherwise the HTTPS connection would be refused. untrustAll() takes this back at the
        // end.
        server.trust();
        // Returns the address of the information file, through which the window learns the
        // picture, its link and the version. It has to be in the settings before the window is
        // made.
        const QString info = server.serveBanner(testing::pngPicture(600, 158), QStringLiteral("https://example.com/ad"),
                                                QStringLiteral("2.1"));
        sys::Settings::setValue(sys::Settings::InfoFileAddress, info);
        DataModule dm(&shop.db());
        MainWindow w(QStringLiteral("01"), QStringLiteral("系统管理员"));
        QStringList opened;
        sys::Shell::setHook([&](const QString &t) { opened << t; });
        auto *banner = child<QLabel>(&w, "Image1");
        QTest::mouseClick(banner, Qt::LeftButton); // no picture yet: nothing
        w.show();
        // The fetch needs the event loop, which has not turned since show(), so the banner is
        // still hidden.
        QVERIFY(!banner->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(banner->isVisible(), 20000);
        // The served picture is 600 by 158, and the banner shows it at half that size in both
        // directions.
        QCOMPARE(banner->size(), QSize(300, 79));
        QCOMPARE(banner->cursor().shape(), Qt::PointingHandCursor);
        // Also covers the click made before the picture arrived, which must have opened nothing.
        QVERIFY(opened.isEmpty());
        QTest::mouseClick(banner, Qt::LeftButton);
        QCOMPARE(opened, QStringList{QStringLiteral("https://example.com/ad")});
        // value(0) gives an empty request when none came in, so the comparison fails instead of
        // reading past the end. The first 26 characters reach just to the leading version digit,
        // so later digits may change freely.
        QCOMPARE(
            QString::fromUtf8(server.requestsFor(QStringLiteral("update.txt")).value(0).headers.value("user-agent"))
                .left(26),
            QStringLiteral("tessaro POS Admin for PC/2"));
        testing::HttpsServer::untrustAll();
    }
};

// Written out instead of using QTEST_MAIN, because an attribute has to be set before the
// application object exists.
int main(int argc, char *argv[])
{
    // Qt WebEngine needs shared OpenGL contexts when its view is created after the application, as
    // it is here at the first click on btn13. Setting this after QApplication is constructed would
    // be too late.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TestMainWindow test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_main_window.moc"
