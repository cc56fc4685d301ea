// The returns window driven headless from the sale window's menu through the manager check:
// looking a sale up, picking lines with their quantities, submitting, and the take-backs of
// cancel and close.
#include "platform/grid/datagrid.h"
#include "tests/till/till_session.h"
#include "till/logic/checkout_save.h"
#include "till/logic/return_save.h"

#include <QAction>
#include <QPushButton>
#include <QTableView>
#include <QTreeWidget>

using testing::child;
using testing::Dialogs;
using testing::passCheck;
using testing::pressEnter;
using testing::pressEscape;
using testing::Till;
using testing::type;

namespace
{

// A signed-in till with its typed bill (2 × A at rate 1, 1 × B at rate 0.9) paid.
struct PaidTill : Till {
    QString sale;
    PaidTill()
    {
        if (!started)
            return;
        typeTheBill();
        sale = number();
        const till::Bill &b = window->bill();
        if (!till::saveCheckout(shop.db(),
                                {sale, b.cashierName(), b.employee(), b.warehouse(), QString(), 24.5, 0, QString()})
                 .ok())
            sale.clear();
        window->startNewBill();
    }
    double totalStock(const char *id)
    {
        return shop.value(QStringLiteral("SELECT kc FROM spxx WHERE id = :id"), {{"id", QLatin1String(id)}}).toDouble();
    }
    // Opens the returns from the menu; `act` works the returns window once it is shown.
    void openReturns(Dialogs &dialogs, const std::function<void(QDialog *)> &act)
    {
        dialogs.act[QStringLiteral("Form11")] = [](QDialog *d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("退货验证"));
            passCheck(d, QStringLiteral("店长甲"), QStringLiteral("boss"));
        };
        dialogs.act[QStringLiteral("Form13")] = act;
        child<QAction>(window.get(), "N10")->trigger();
    }
};

void lookUp(QDialog *returns, const QString &bill)
{
    auto *entry = child<QLineEdit>(returns, "edt1");
    entry->setFocus();
    entry->selectAll();
    type(bill);
    pressEnter();
}

// Picks the sale grid's row with the quantity window, typing `quantities` in turn (each with
// Enter) while it stays open.
void pick(Dialogs &dialogs, QDialog *returns, int row, const QStringList &quantities)
{
    dialogs.act[QStringLiteral("Form14")] = [quantities](QDialog *d) {
        auto *box = child<QLineEdit>(d, "edt1");
        for (const QString &q : quantities) {
            box->setFocus();
            box->clear();
            type(q);
            pressEnter();
        }
        if (d->isVisible())
            pressEscape();
    };
    auto *grid = child<grid::DataGrid>(returns, "dbgrdh1");
    grid->setCurrentRow(row);
    emit grid->rowActivated(row);
}

QStringList listRow(QDialog *returns, int row)
{
    QStringList texts;
    QTreeWidgetItem *item = child<QTreeWidget>(returns, "lv1")->topLevelItem(row);
    for (int i = 0; item && i < item->columnCount(); ++i)
        texts << item->text(i);
    return texts;
}

} // namespace

class TestReturnWindow : public QObject
{
    Q_OBJECT
  private Q_SLOTS:
    void lookUpPickAndSubmit()
    {
        PaidTill t;
        QVERIFY(!t.sale.isEmpty());
        Dialogs dialogs;
        t.shop.clearShown();
        bool shown = false;
        t.openReturns(dialogs, [&](QDialog *d) {
            shown = true;
            QCOMPARE(d->windowTitle(), QStringLiteral("退货"));
            const QString number = child<QLabel>(d, "lbl2")->text();
            QVERIFY(number.startsWith(QStringLiteral("XT")));
            auto *submit = child<QPushButton>(d, "btn1");
            QVERIFY(!submit->isEnabled());
            lookUp(d, QStringLiteral("  "));
            QCOMPARE(t.shop.lastMessage(), QStringLiteral("不能查询为空的单号。"));
            lookUp(d, QStringLiteral("XS0000"));
            QCOMPARE(t.shop.lastMessage(), QStringLiteral("该笔单号没有查到对应的销售商品。"));
            lookUp(d, t.sale);
            QCOMPARE(child<grid::DataGrid>(d, "dbgrdh1")->view()->model()->rowCount(), 2);
            QCOMPARE(child<QLabel>(d, "lbl6")->text(), QStringLiteral("2026-03-15 10:20:30"));
            QCOMPARE(child<QLabel>(d, "lbl5")->text(), QStringLiteral("会员编号："));

            // B (5.00 at 0.9): 3 is more than was sold, an empty box asks, 1 is taken.
            t.shop.clearShown();
            pick(dialogs, d, 1, {QStringLiteral("3"), QString(), QStringLiteral("1")});
            QCOMPARE(t.messages(), (QStringList{"退货数量不能大于售出数量。", "请输入退货数量"}));
            QCOMPARE(listRow(d, 0), (QStringList{"1", "面包", "10002", "5", "0.9", "1", "4.5"}));
            QCOMPARE(t.totalStock("10002"), 10.0);
            // A: both.
            pick(dialogs, d, 0, {QStringLiteral("2")});
            QCOMPARE(listRow(d, 1), (QStringList{"2", "可乐", "10001", "10", "1", "2", "20"}));
            QCOMPARE(child<QLabel>(d, "lbl8")->text(), QStringLiteral("24.5"));
            QCOMPARE(child<QLabel>(d, "lbl10")->text(), QStringLiteral("3"));
            // The return stays with the bill it began with.
            QVERIFY(child<QLineEdit>(d, "edt1")->isReadOnly());

            QVERIFY(submit->isEnabled());
            t.shop.clearShown();
            submit->click();
            QCOMPARE(t.messages(), QStringList{"本次合计退货金额为 24.5 元 ，确认退货吗？"});
            QVERIFY(!submit->isEnabled());
            QCOMPARE(t.shop.value(QStringLiteral("SELECT bz FROM posthd WHERE id = :id"), {{"id", number}}).toString(),
                     t.sale);
            // Closing a submitted return asks nothing and keeps everything.
            t.shop.clearShown();
            testing::activate(d);
            child<QLineEdit>(d, "edt1")->setFocus();
            pressEscape();
            QVERIFY(!d->isVisible());
            QVERIFY(t.messages().isEmpty());
        });
        QVERIFY(shown);
        QCOMPARE(t.shop.count("posthsp"), 2);
        QCOMPARE(t.totalStock("10001"), 10.0);
        QCOMPARE(t.shop.value(QStringLiteral("SELECT sl FROM kc WHERE spid = '10001'")).toDouble(), 10.0);
        QCOMPARE(t.shop.value(QStringLiteral("SELECT je FROM xjyh WHERE dlx = '前台退货'")).toDouble(), -24.5);
    }

    // Cancel, and a close answered with OK, take the picks back; a close answered with Cancel
    // keeps the window and its picks.
    void takeBacks_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("cancel") << QStringLiteral("cancel");
        QTest::newRow("close") << QStringLiteral("close");
    }
    void takeBacks()
    {
        QFETCH(QString, how);
        PaidTill t;
        QVERIFY(!t.sale.isEmpty());
        QStringList before; // once the check has stored the head's password hashed
        Dialogs dialogs;
        t.openReturns(dialogs, [&](QDialog *d) {
            before = testing::checkoutTables(t.shop);
            lookUp(d, t.sale);
            pick(dialogs, d, 0, {QStringLiteral("1")});
            QCOMPARE(t.totalStock("10001"), 9.0);
            QCOMPARE(t.shop.count("posthsp"), 1);
            t.shop.clearShown();
            if (how == QLatin1String("cancel")) {
                child<QPushButton>(d, "btn2")->click();
                QVERIFY(t.messages().isEmpty());
            } else {
                t.answers = {ui::Answer::Cancel};
                d->close();
                QVERIFY(d->isVisible());
                QCOMPARE(t.shop.count("posthsp"), 1);
                QCOMPARE(t.messages(), QStringList{"退货尚未完成，确认退出吗？\n\n同时将终止退货且不影响原有库存。"});
                d->close();
            }
            QVERIFY(!d->isVisible());
        });
        QCOMPARE(t.shop.count("posthsp"), 0);
        QCOMPARE(testing::checkoutTables(t.shop), before);
    }

    // The picks of a till stopped in the middle of a return are taken back at its next start; a
    // submitted return stays.
    void picksLeftByAStoppedTillAreTakenBack()
    {
        PaidTill t;
        QVERIFY(!t.sale.isEmpty());
        const qint64 line =
            t.shop.value(QStringLiteral("SELECT id FROM posxssp WHERE xsid = :b AND spid = '10001'"), {{"b", t.sale}})
                .toLongLong();
        QCOMPARE(till::pickReturnLine(t.shop.db(), {"XT-DONE", t.sale, line, 1, "张三"}, true).message, QString());
        QCOMPARE(till::submitReturn(t.shop.db(), {"XT-DONE", t.sale, "张三", t.window->bill().employee(),
                                                  t.window->bill().warehouse(), QString()})
                     .message,
                 QString());
        QCOMPARE(till::pickReturnLine(t.shop.db(), {"XT-LEFT", t.sale, line, 1, "张三"}, true).message, QString());
        QCOMPARE(t.totalStock("10001"), 10.0);
        // The till stops and starts again.
        t.window.reset();
        t.window = std::make_unique<till::SaleWindow>();
        QVERIFY(testing::startAs(*t.window, QStringLiteral("张三"), QStringLiteral("pw")));
        QCOMPARE(t.totalStock("10001"), 9.0);
        QCOMPARE(t.shop.count("posthsp", "xsid = 'XT-LEFT'"), 0);
        QCOMPARE(t.shop.count("posthsp", "xsid = 'XT-DONE'"), 1);
    }

    // The return is finished without the mouse: Tab leaves the sale grid for 提交 (once a line
    // is picked), Tab again for 取消; Enter or Space presses the button.
    void finishedFromTheKeyboard_data()
    {
        QTest::addColumn<int>("tabs");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("submitted");
        QTest::newRow("Tab, Enter on 提交") << 1 << int(Qt::Key_Return) << true;
        QTest::newRow("Tab, Space on 提交") << 1 << int(Qt::Key_Space) << true;
        QTest::newRow("Tab, Tab, Enter on 取消") << 2 << int(Qt::Key_Return) << false;
        QTest::newRow("Tab, Tab, Space on 取消") << 2 << int(Qt::Key_Space) << false;
    }
    void finishedFromTheKeyboard()
    {
        QFETCH(int, tabs);
        QFETCH(int, key);
        QFETCH(bool, submitted);
        PaidTill t;
        QVERIFY(!t.sale.isEmpty());
        Dialogs dialogs;
        bool closed = false;
        t.openReturns(dialogs, [&](QDialog *d) {
            lookUp(d, t.sale);
            auto *view = child<grid::DataGrid>(d, "dbgrdh1")->view();
            QCOMPARE(QApplication::focusWidget(), view);
            // Nothing picked: Tab passes the disabled 提交.
            testing::press(Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), child<QPushButton>(d, "btn2"));
            view->setFocus();
            pick(dialogs, d, 0, {QStringLiteral("1")});
            testing::activate(d);
            view->setFocus();
            for (int i = 0; i < tabs; ++i)
                testing::press(Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), child<QPushButton>(d, tabs == 1 ? "btn1" : "btn2"));
            t.shop.clearShown();
            testing::press(Qt::Key(key), Qt::NoModifier,
                           key == Qt::Key_Space ? QStringLiteral(" ") : QStringLiteral("\r"));
            QCOMPARE(t.messages(), submitted ? QStringList{"本次合计退货金额为 10 元 ，确认退货吗？"} : QStringList());
            closed = !d->isVisible();
        });
        QCOMPARE(closed, !submitted);
        QCOMPARE(t.shop.count("posthd"), submitted ? 1 : 0);
        QCOMPARE(t.shop.count("posthsp"), submitted ? 1 : 0);
        QCOMPARE(t.totalStock("10001"), submitted ? 9.0 : 8.0);
    }

    // A failed submit shows its step's text, writes nothing and leaves the window as it was.
    void failedSubmit()
    {
        PaidTill t;
        QVERIFY(!t.sale.isEmpty());
        Dialogs dialogs;
        t.openReturns(dialogs, [&](QDialog *d) {
            lookUp(d, t.sale);
            pick(dialogs, d, 0, {QStringLiteral("1")});
            t.shop.db().execScript(QStringLiteral(
                "CREATE TEMP TRIGGER refuse BEFORE INSERT ON main.xjyh BEGIN SELECT RAISE(ABORT, 'injected'); END"));
            const QStringList before = testing::checkoutTables(t.shop);
            t.shop.clearShown();
            child<QPushButton>(d, "btn1")->click();
            QCOMPARE(t.shop.lastMessage(), QStringLiteral("错误号: 0x0776A"));
            QCOMPARE(testing::checkoutTables(t.shop), before);
            QCOMPARE(t.shop.count("posthd"), 0);
            QVERIFY(child<QPushButton>(d, "btn1")->isEnabled());
            t.shop.db().execScript(QStringLiteral("DROP TRIGGER temp.refuse"));
            child<QPushButton>(d, "btn1")->click();
            QCOMPARE(t.shop.count("posthd"), 1);
            d->close();
        });
        QCOMPARE(t.totalStock("10001"), 9.0);
    }
};

QTEST_MAIN(TestReturnWindow)
#include "tst_return_window.moc"
