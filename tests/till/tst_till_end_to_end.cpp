// The till from end to end, as a cashier works it: keys in the code box, "*" or F5, the
// checkout dialog's keys, the head's consent in the manager check, the menus, Enter, End and
// Esc, each box answered by pressing its button; then every table the work was to change (and
// those it was to leave alone) read back. Last, the whole program run as tillfront runs it,
// from the login to Esc, and its end.
#include "platform/grid/datagrid.h"
#include "platform/sys/settings.h"
#include "platform/sys/single_instance.h"
#include "tests/till/till_session.h"
#include "till/logic/bill_save.h"
#include "till/logic/checkout_save.h"
#include "till/program.h"

#include <QAction>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTimer>
#include <QTreeWidget>
#include <cstdio>

Q_DECLARE_METATYPE(ui::Answer)

using testing::child;
using testing::Dialogs;
using testing::GoodsA;
using testing::GoodsB;
using testing::passCheck;
using testing::press;
using testing::pressEnter;
using testing::pressEscape;
using testing::scan;
using testing::TestShop;
using testing::Till;
using testing::type;

namespace
{

const QString Today = QStringLiteral("2026-03-15");
const QString Month = QStringLiteral("2026-03");

// A till whose goods A are stocked in a branch too (5 at cost 6), so that a sale from the main
// warehouse shows it leaves the branch alone.
struct Shop : Till {
    qint64 branch = shop.addWarehouse(QStringLiteral("分店"));
    explicit Shop(bool startNow = true) : Till(startNow) { shop.setStock(QStringLiteral("10001"), branch, 5, 6); }

    // Stock of a goods item: [main kc.sl, main kc.xssl, branch kc.sl, spxx.kc, spxx.xspl].
    QVariantList stock(const char *spid)
    {
        const QString id = QLatin1String(spid);
        const auto in = [&](qint64 ck, const char *column) {
            return shop.value(
                QStringLiteral("SELECT %1 FROM kc WHERE spid = :spid AND ck = :ck").arg(QLatin1String(column)),
                {{"spid", id}, {"ck", ck}});
        };
        return {in(main, "sl"), in(main, "xssl"), in(branch, "sl"),
                shop.value(QStringLiteral("SELECT kc FROM spxx WHERE id = :id"), {{"id", id}}),
                shop.value(QStringLiteral("SELECT ifnull(xspl, 0) FROM spxx WHERE id = :id"), {{"id", id}})};
    }
    // The month ledger of a warehouse: [sl, zje, xssl, xsje, xscb, xslr]; empty without a row.
    QVector<QVariantList> ledger(qint64 ck)
    {
        return shop.rows(QStringLiteral("SELECT sl, zje, xssl, xsje, xscb, xslr FROM kcjs WHERE rq = :rq AND ck = :ck"),
                         {{"rq", Month}, {"ck", ck}});
    }
    QVector<QVariantList> dayTotals()
    {
        return shop.rows(QStringLiteral("SELECT rq, xssl, xsje, xscb, xslr FROM tempyyfx"));
    }
    double cash() { return shop.value(QStringLiteral("SELECT zje FROM yhzh WHERE id = 1")).toDouble(); }
    QVector<QVariantList> log(const QString &like)
    {
        return shop.rows(QStringLiteral("SELECT czy, nr FROM rz WHERE nr LIKE :nr"), {{"nr", like}});
    }
    // Two of A, then one of B, at the rate the box shows: typed as a cashier does (a blank and
    // the quantity, Enter, then the scans).
    void typeTwoLines()
    {
        type(QStringLiteral(" 2"));
        pressEnter();
        scan(GoodsA);
        scan(GoodsB);
    }
    // F5 on the bill, F5 in the checkout dialog: paid as it stands.
    void payAsItStands()
    {
        Dialogs dialogs;
        dialogs.act[QStringLiteral("Form5")] = [](QDialog *) { press(Qt::Key_F5); };
        pressOnWindow(Qt::Key_F5);
    }
    // F5 on the bill, F6 in the checkout dialog, the head's consent, the rounding amount and
    // Enter, then F5: paid less `off`.
    void payRoundedOff(const QString &off)
    {
        Dialogs dialogs;
        dialogs.act[QStringLiteral("Form5")] = [](QDialog *d) {
            press(Qt::Key_F6);
            testing::activate(d);
            press(Qt::Key_F5);
        };
        dialogs.act[QStringLiteral("Form11")] = [](QDialog *d) {
            passCheck(d, QStringLiteral("店长甲"), QStringLiteral("boss"));
        };
        dialogs.act[QStringLiteral("Form16")] = [&off](QDialog *) {
            type(off);
            pressEnter();
        };
        pressOnWindow(Qt::Key_F5);
    }
};

// The tables a checkout writes, as text, but for the till's lines (posxssp).
QStringList tablesButLines(TestShop &shop)
{
    QStringList all;
    for (const char *t : {"kc", "kchz", "spxx", "yhzh", "kcjs", "lsxsd", "lsxssp", "posxsd", "rz", "tempspbd",
                          "tempxsph", "tempyyfx", "xjyh", "hyxsd", "hyxssp", "crk", "czy", "hyxx"})
        all << QString::fromLatin1(t) << shop.dump(QString::fromLatin1(t));
    return all;
}

// A till with a bill of two lines open (2 × A, 1 × B: 25), and the other tables as they were
// before anything was done to the bill.
struct OpenBill : Shop {
    QString bill;
    QStringList before;
    OpenBill()
    {
        if (!started)
            return;
        typeTwoLines();
        bill = number();
        before = tablesButLines(shop);
    }
};

QString labelText(QWidget *w, const char *name)
{
    return child<QLabel>(w, QLatin1String(name))->text();
}

// Clicks a row of a grid, as the mouse does.
void clickRow(grid::DataGrid *grid, int row)
{
    QTableView *view = grid->view();
    const QRect cell = view->visualRect(view->model()->index(row, 1));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
}

// Takes goods back from the paid bill `sale` as a cashier does: the menu 退货, the head's
// consent, the bill number and Enter; for each pick ("row:quantity", rows of the sale's grid)
// a click on the row, Enter and the quantity with Enter; then 提交 and the box's 确定. Returns
// what the window showed as the return's amount (lbl8) before the submit.
QString returnThroughTheWindow(Shop &t, const QString &sale, const QStringList &picks)
{
    Dialogs dialogs;
    QStringList quantities;
    QString offered;
    dialogs.act[QStringLiteral("Form11")] = [](QDialog *d) {
        passCheck(d, QStringLiteral("店长甲"), QStringLiteral("boss"));
    };
    dialogs.act[QStringLiteral("Form14")] = [&](QDialog *) {
        type(quantities.takeFirst());
        pressEnter();
    };
    dialogs.act[QStringLiteral("Form13")] = [&](QDialog *d) {
        type(sale);
        pressEnter();
        auto *sold = child<grid::DataGrid>(d, "dbgrdh1");
        for (const QString &p : picks) {
            quantities << p.section(QLatin1Char(':'), 1);
            clickRow(sold, p.section(QLatin1Char(':'), 0, 0).toInt());
            pressEnter();
            testing::activate(d);
        }
        QCOMPARE(child<QTreeWidget>(d, "lv1")->topLevelItemCount(), picks.size());
        offered = labelText(d, "lbl8");
        child<QPushButton>(d, "btn1")->setFocus();
        pressEnter();
        testing::activate(d);
        pressEscape();
        QVERIFY(!d->isVisible());
    };
    child<QAction>(t.window.get(), "N10")->trigger();
    return offered;
}

// Runs `work` on the sale window of tillfront's program once the message loop has shown it
// (after the login).
void whenTheSaleWindowShows(const std::function<void(till::SaleWindow *)> &work)
{
    QTimer::singleShot(0, [work] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *sale = qobject_cast<till::SaleWindow *>(w); sale && sale->isVisible())
                return work(sale);
        whenTheSaleWindowShows(work);
    });
}

// Run with TILL_TEST_STOPPED_IN naming a shop folder, this program is a till that stops in
// the middle of a bill: tillfront's program in that folder, the login of 张三, a bill of two
// of A and one of B typed, its number printed on a line of its own; then it waits for the
// end that the test gives it.
int tillStoppedMidBill()
{
    const QDir folder(qEnvironmentVariable("TILL_TEST_STOPPED_IN"));
    QDir::setCurrent(folder.path());
    sys::Settings::setPath(folder.filePath(QStringLiteral("shop.ini")));
    ui::setMessageHook([](QMessageBox &box, const ui::Shown &s) {
        std::fprintf(stderr, "box: %s\n", qPrintable(s.text));
        testing::pressAnswer(box, s, std::nullopt);
    });
    const auto typeTheBill = [](till::SaleWindow *window) {
        testing::activate(window);
        type(QStringLiteral(" 2"));
        pressEnter();
        scan(GoodsA);
        scan(GoodsB);
        std::printf("%s\n", qPrintable(window->bill().number()));
        std::fflush(stdout);
    };
    ui::setModalHook([&](QDialog *dialog) {
        if (auto *login = qobject_cast<till::LoginWindow *>(dialog)) {
            testing::activate(login);
            testing::logIn(login, QStringLiteral("张三"), QStringLiteral("pw"));
            whenTheSaleWindowShows(typeTheBill);
        }
    });
    return till::runProgram();
}

} // namespace

class TestTillEndToEnd : public QObject
{
    Q_OBJECT
  private Q_SLOTS:
    // A member's bill checked out with "*", rounded off by 0.5 with a head's consent (F6 in
    // the checkout dialog, the manager check, the rounding amount and Enter), saved with F5.
    void checkoutWithARounding()
    {
        Shop t;
        QVERIFY(t.started);
        Dialogs dialogs;
        dialogs.act[QStringLiteral("Form7")] = [](QDialog *) {
            type(QStringLiteral("M001"));
            pressEnter();
            type(QStringLiteral("123"));
            pressEnter();
        };
        t.pressOnWindow(Qt::Key_F2);
        QCOMPARE(t.rate()->text(), QStringLiteral("0.9"));
        t.typeTwoLines();
        QCOMPARE(t.total()->text(), QStringLiteral("22.5元"));
        const QString bill = t.number();

        dialogs.act[QStringLiteral("Form5")] = [&](QDialog *d) {
            press(Qt::Key_F6);
            testing::activate(d);
            QCOMPARE(child<QLineEdit>(d, "edt1")->text(), QStringLiteral("22"));
            QCOMPARE(child<QLineEdit>(d, "edt2")->text(), QStringLiteral("0"));
            QCOMPARE(child<QLineEdit>(d, "edt3")->text(), QStringLiteral("抹零金额 0.5 元"));
            press(Qt::Key_F5);
            QVERIFY(!d->isVisible());
        };
        dialogs.act[QStringLiteral("Form11")] = [](QDialog *d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("抹零"));
            passCheck(d, QStringLiteral("店长甲"), QStringLiteral("boss"));
        };
        dialogs.act[QStringLiteral("Form16")] = [](QDialog *d) {
            QCOMPARE(labelText(d, "lbl5"), QStringLiteral("22.5 "));
            type(QStringLiteral("0.5"));
            QCOMPARE(labelText(d, "lbl4"), QStringLiteral("22"));
            pressEnter();
        };
        t.pressOnWindow(Qt::Key_Asterisk, QStringLiteral("*"));
        QCOMPARE(dialogs.opened, (QStringList{"Form7", "Form5", "Form11", "Form16"}));
        QVERIFY(t.messages().isEmpty());

        // Stock: the main warehouse only, by both lines; the goods' totals and sale counts.
        QCOMPARE(t.stock("10001"), (QVariantList{8.0, 2.0, 5.0, 13.0, 1}));
        QCOMPARE(t.stock("10002"), (QVariantList{9.0, 1.0, QVariant(), 9.0, 1}));
        // The month: stock 8 × 6 + 9 × 3 left; sold 3 for the bill total 22.5 at cost 15.
        QCOMPARE(t.ledger(t.main), (QVector<QVariantList>{{17.0, 75.0, 3.0, 22.5, 15.0, 7.5}}));
        QVERIFY(t.ledger(t.branch).isEmpty());
        QCOMPARE(t.dayTotals(), (QVector<QVariantList>{{Today, 3.0, 22.5, 15.0, 7.5}}));
        // The money that changed hands: 22.
        QCOMPARE(t.cash(), 22.0);
        QCOMPARE(t.shop.rows(QStringLiteral("SELECT rq, did, dlx, je, jbr, gkmc, ckmc, kmmc, bz FROM xjyh")),
                 (QVector<QVariantList>{
                     {Today, bill, "前台销售", 22.0, "默认员工", "普通客户", "主仓库", "现金", "抹零金额 0.5 元"}}));
        // The sale: due 22.5, paid 22, 0.5 taken off.
        QCOMPARE(
            t.shop.rows(QStringLiteral("SELECT id, kh, ck, xsrq, yfje, sfje, yhje, jbr, bz, czy, hy FROM lsxsd")),
            (QVector<QVariantList>{{bill, 11, t.main, Today, 22.5, 22.0, 0.5, 1, "抹零金额 0.5 元", "张三", "M001"}}));
        const QVector<QVariantList> lines{{"10001", 10.0, 2.0, 18.0, 0.9, 18.0, "张三"},
                                          {"10002", 5.0, 1.0, 4.5, 0.9, 4.5, "张三"}};
        QCOMPARE(t.shop.rows(QStringLiteral("SELECT spid, dj, sl, zje, dzl, zhje, czy FROM lsxssp "
                                            "WHERE xsid = :xsid ORDER BY rowid"),
                             {{"xsid", bill}}),
                 lines);
        QCOMPARE(t.shop.rows(QStringLiteral("SELECT spid, dj, sl, zje, dzl, zhje, czy FROM posxssp "
                                            "WHERE xsid = :xsid ORDER BY id"),
                             {{"xsid", bill}}),
                 lines);
        QCOMPARE(t.shop.rows(QStringLiteral("SELECT id, hy, xsrq, yfje, sfje, bz, czy, jbr FROM posxsd")),
                 (QVector<QVariantList>{
                     {bill, "M001", "2026-03-15 10:20:30", 22.5, 22.0, "抹零金额 0.5 元", "张三", "默认员工"}}));
        QCOMPARE(t.log(QStringLiteral("增加前台销售单%")),
                 (QVector<QVariantList>{{"张三", QStringLiteral("增加前台销售单 %1 共2条记录").arg(bill)}}));
        // Statistics: one row per line, at the price after the rate.
        QCOMPARE(t.shop.rows(QStringLiteral("SELECT rq, spid, spmc, xs, czy FROM tempspbd ORDER BY rowid")),
                 (QVector<QVariantList>{{Today, "10001", "可乐", 2.0, "张三"}, {Today, "10002", "面包", 1.0, "张三"}}));
        QCOMPARE(t.shop.rows(QStringLiteral("SELECT bz, djh, kdrq, spid, dj, sl, zje, lr, jbr, czy, ck, ywf "
                                            "FROM tempxsph ORDER BY rowid")),
                 (QVector<QVariantList>{
                     {"xs", bill, Today, "10001", 9.0, 2.0, 18.0, 6.0, "默认员工", "张三", "主仓库", "普通客户"},
                     {"xs", bill, Today, "10002", 4.5, 1.0, 4.5, 1.5, "默认员工", "张三", "主仓库", "普通客户"}}));
        // The member's sale takes what was paid; the points stay.
        QCOMPARE(t.shop.rows(QStringLiteral("SELECT id, hy, je, ew, bz, czy FROM hyxsd")),
                 (QVector<QVariantList>{{bill, "M001", 22.0, 22.0, "抹零金额 0.5 元", "张三"}}));
        QCOMPARE(t.shop.count("hyxssp", "xsid = :xsid", {{"xsid", bill}}), 2);
        QCOMPARE(t.shop.value(QStringLiteral("SELECT jf FROM hyxx WHERE id = 'M001'")).toDouble(), 50.0);
        // A new bill, not rounded off; the member stays.
        QVERIFY(t.number() != bill);
        QCOMPARE(t.window->lineCount(), 0);
        QCOMPARE(t.total()->text(), QStringLiteral("0"));
        QVERIFY(!t.window->bill().isRoundedOff());
        QCOMPARE(labelText(t.window.get(), "lbl14"), QStringLiteral("M001"));
    }

    // A paid bill taken back in part: the menu 退货, the head's consent, the bill number and
    // Enter, Enter on each line with its quantity, Tab to 提交 and Enter, the box's 确定.
    void tillReturn()
    {
        Shop t;
        QVERIFY(t.started);
        t.typeTwoLines();
        const QString sale = t.number();
        t.payAsItStands();
        QCOMPARE(t.shop.count("lsxsd"), 1);
        QCOMPARE(t.cash(), 25.0);

        Dialogs dialogs;
        QString returned;
        dialogs.act[QStringLiteral("Form11")] = [](QDialog *d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("退货验证"));
            passCheck(d, QStringLiteral("店长甲"), QStringLiteral("boss"));
        };
        dialogs.act[QStringLiteral("Form14")] = [](QDialog *) {
            type(QStringLiteral("1"));
            pressEnter();
        };
        dialogs.act[QStringLiteral("Form13")] = [&](QDialog *d) {
            QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(d, "edt1"));
            type(sale);
            pressEnter();
            QTableView *sold = child<grid::DataGrid>(d, "dbgrdh1")->view();
            QCOMPARE(QApplication::focusWidget(), sold);
            pressEnter(); // A, the first line
            testing::activate(d);
            press(Qt::Key_Down);
            pressEnter(); // B
            testing::activate(d);
            QCOMPARE(child<QTreeWidget>(d, "lv1")->topLevelItemCount(), 2);
            QCOMPARE(labelText(d, "lbl8"), QStringLiteral("15"));
            QCOMPARE(labelText(d, "lbl10"), QStringLiteral("2"));
            returned = labelText(d, "lbl2");
            press(Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), child<QPushButton>(d, "btn1"));
            t.shop.clearShown();
            pressEnter();
            QCOMPARE(t.messages(), QStringList{"本次合计退货金额为 15 元 ，确认退货吗？"});
            testing::activate(d);
            pressEscape(); // a submitted return closes without a question
            QVERIFY(!d->isVisible());
        };
        child<QAction>(t.window.get(), "N10")->trigger();
        QCOMPARE(dialogs.opened, (QStringList{"Form11", "Form13", "Form14", "Form14"}));
        QCOMPARE(t.messages(), QStringList{"本次合计退货金额为 15 元 ，确认退货吗？"});
        QVERIFY(returned.startsWith(QStringLiteral("XT")));

        // One of each back into the main warehouse.
        QCOMPARE(t.stock("10001"), (QVariantList{9.0, 1.0, 5.0, 14.0, 1}));
        QCOMPARE(t.stock("10002"), (QVariantList{10.0, 0.0, QVariant(), 10.0, 1}));
        // The month and the day: the sale (3 for 25 at cost 15) less the return (2 for 15 at
        // cost 9, profit 6).
        QCOMPARE(t.ledger(t.main), (QVector<QVariantList>{{19.0, 84.0, 1.0, 10.0, 6.0, 4.0}}));
        QCOMPARE(t.dayTotals(), (QVector<QVariantList>{{Today, 1.0, 10.0, 6.0, 4.0}}));
        // 15 paid out of the till.
        QCOMPARE(t.cash(), 10.0);
        QCOMPARE(t.shop.rows(QStringLiteral("SELECT rq, did, dlx, je, jbr, gkmc, ckmc, kmmc, bz FROM xjyh "
                                            "WHERE did = :did"),
                             {{"did", returned}}),
                 (QVector<QVariantList>{
                     {Today, returned, "前台退货", -15.0, "默认员工", "普通客户", "主仓库", "现金", "前台退货"}}));
        QCOMPARE(
            t.shop.rows(QStringLiteral("SELECT id, hy, xsrq, yfje, sfje, bz, czy, jbr FROM posthd")),
            (QVector<QVariantList>{{returned, "", "2026-03-15 10:20:30", -15.0, -15.0, sale, "张三", "默认员工"}}));
        QCOMPARE(t.shop.rows(QStringLiteral("SELECT xsid, spid, dj, xssl, sl, zje, dzl, zhje, czy FROM posthsp "
                                            "ORDER BY rowid")),
                 (QVector<QVariantList>{{returned, "10001", 10.0, 2.0, 1.0, 20.0, 1.0, 10.0, "张三"},
                                        {returned, "10002", 5.0, 1.0, 1.0, 5.0, 1.0, 5.0, "张三"}}));
        QCOMPARE(t.log(QStringLiteral("增加前台退货单%")),
                 (QVector<QVariantList>{{"张三", QStringLiteral("增加前台退货单 %1 共2条记录").arg(returned)}}));
        QCOMPARE(t.shop.rows(QStringLiteral("SELECT rq, spid, spmc, xt, czy FROM tempspbd WHERE xt <> 0 "
                                            "ORDER BY rowid")),
                 (QVector<QVariantList>{{Today, "10001", "可乐", 1.0, "张三"}, {Today, "10002", "面包", 1.0, "张三"}}));
        QCOMPARE(
            t.shop.rows(QStringLiteral("SELECT bz, djh, kdrq, spid, jm, dw, dj, sl, zje, lr, jbr, czy, ck, ywf "
                                       "FROM tempxsph WHERE bz = 'xt' ORDER BY rowid")),
            (QVector<QVariantList>{
                {"xt", returned, Today, "10001", "", "", 10.0, -1.0, -10.0, -4.0, "默认员工", "张三", "主仓库", ""},
                {"xt", returned, Today, "10002", "", "", 5.0, -1.0, -5.0, -2.0, "默认员工", "张三", "主仓库", ""}}));
        // The sale itself stays as it was.
        QCOMPARE(t.shop.rows(QStringLiteral("SELECT yfje, sfje FROM lsxsd WHERE id = :id"), {{"id", sale}}),
                 (QVector<QVariantList>{{25.0, 25.0}}));
    }

    // A bill of 22.5 (two of A at 10, one of B at rate 0.5) rounded off to 22 with a head's
    // consent, then taken back through the returns window in one or more returns: the till pays
    // back each return's worth until what the bill kept is paid back, never more; the stock,
    // the month, the day and the statistics take back the goods' worth, as the sale booked it.
    void returnsOfARoundedBill_data()
    {
        QTest::addColumn<QStringList>("returns");   // each return's picks, "row:quantity" joined by ","
        QTest::addColumn<QStringList>("offered");   // what each return's window offers (lbl8)
        QTest::addColumn<QVector<double>>("worth"); // each return's lines' worth
        QTest::addColumn<double>("cashAfter");
        QTest::addColumn<QVariantList>("dayAfter"); // tempyyfx xssl, xsje, xscb, xslr
        const QVariantList nothing{0.0, 0.0, 0.0, 0.0};
        QTest::newRow("the whole bill at once")
            << QStringList{"0:2,1:1"} << QStringList{"22"} << QVector<double>{22.5} << 0.0 << nothing;
        QTest::newRow("a line worth 10, then the rest")
            << QStringList{"0:1", "0:1,1:1"} << QStringList{"10", "12"} << QVector<double>{10, 12.5} << 0.0 << nothing;
        QTest::newRow("the rest first, then a line worth 10")
            << QStringList{"0:1,1:1", "0:1"} << QStringList{"12.5", "9.5"} << QVector<double>{12.5, 10} << 0.0
            << nothing;
        QTest::newRow("one line only") << QStringList{"1:1"} << QStringList{"2.5"} << QVector<double>{2.5} << 19.5
                                       << QVariantList{2.0, 20.0, 12.0, 8.0};
    }
    void returnsOfARoundedBill()
    {
        QFETCH(QStringList, returns);
        QFETCH(QStringList, offered);
        QFETCH(QVector<double>, worth);
        QFETCH(double, cashAfter);
        QFETCH(QVariantList, dayAfter);
        Shop t;
        QVERIFY(t.started);
        type(QStringLiteral(" 2"));
        pressEnter();
        scan(GoodsA);
        t.rate()->setFocus();
        t.rate()->selectAll();
        type(QStringLiteral("0.5"));
        pressEnter();
        scan(GoodsB);
        QCOMPARE(t.total()->text(), QStringLiteral("22.5元"));
        const QString sale = t.number();
        t.payRoundedOff(QStringLiteral("0.5"));
        QCOMPARE(t.shop.rows(QStringLiteral("SELECT yfje, sfje, yhje FROM lsxsd WHERE id = :id"), {{"id", sale}}),
                 (QVector<QVariantList>{{22.5, 22.0, 0.5}}));
        QCOMPARE(t.cash(), 22.0);
        t.shop.clearShown();

        QStringList questions;
        for (int i = 0; i < returns.size(); ++i) {
            QCOMPARE(returnThroughTheWindow(t, sale, returns[i].split(QLatin1Char(','))), offered[i]);
            questions << QStringLiteral("本次合计退货金额为 %1 元 ，确认退货吗？").arg(offered[i]);
        }
        QCOMPARE(t.messages(), questions);

        // Each return: its lines' worth due, what was paid back paid, and that out of the till.
        QVector<QVariantList> headers, journal;
        double returnedWorth = 0;
        for (int i = 0; i < returns.size(); ++i) {
            headers.append(QVariantList{-worth[i], -offered[i].toDouble(), sale});
            journal.append(QVariantList{-offered[i].toDouble()});
            returnedWorth += worth[i];
        }
        QCOMPARE(t.shop.rows(QStringLiteral("SELECT yfje, sfje, bz FROM posthd ORDER BY rowid")), headers);
        QCOMPARE(t.shop.rows(QStringLiteral("SELECT je FROM xjyh WHERE dlx = '前台退货' ORDER BY rowid")), journal);
        QCOMPARE(t.cash(), cashAfter);
        QCOMPARE(t.shop.value(QStringLiteral("SELECT total(je) FROM xjyh")).toDouble(), cashAfter);
        QCOMPARE(t.shop.value(QStringLiteral("SELECT total(zhje) FROM posthsp")).toDouble(), returnedWorth);
        // The goods' figures take back the worth: the month and the day as the sale less them.
        QCOMPARE(t.dayTotals(), (QVector<QVariantList>{QVariantList{Today} + dayAfter}));
        const QVector<QVariantList> ledger = t.ledger(t.main);
        QCOMPARE(ledger.size(), 1);
        QCOMPARE(ledger[0].mid(2), dayAfter);
        QCOMPARE(t.shop.value(QStringLiteral("SELECT total(zje) FROM tempxsph WHERE bz = 'xt'")).toDouble(),
                 -returnedWorth);
        QCOMPARE(t.shop.value(QStringLiteral("SELECT total(zje) FROM tempxsph")).toDouble(), 22.5 - returnedWorth);
        // The sale stays as it was saved.
        QCOMPARE(t.shop.rows(QStringLiteral("SELECT yfje, sfje, yhje FROM lsxsd WHERE id = :id"), {{"id", sale}}),
                 (QVector<QVariantList>{{22.5, 22.0, 0.5}}));
    }

    // A till killed in the middle of a bill (tillfront run by a second process, which is
    // killed once the bill's lines stand) leaves the lines without a header; the next start
    // offers them back in a question box: 是 makes them the current bill, which checks out as
    // any; 否 deletes them with a log row. The paid and the suspended bills are not offered.
    void aBillLeftByAKilledTill_data()
    {
        QTest::addColumn<ui::Answer>("answer");
        QTest::newRow("是: the bill goes on") << ui::Answer::Yes;
        QTest::newRow("否: its lines are deleted") << ui::Answer::No;
    }
    void aBillLeftByAKilledTill()
    {
        QFETCH(ui::Answer, answer);
        Shop t(false);
        db::Connection &c = t.shop.db();
        QVERIFY(till::writeLine(c, {"XS1", "10002", 5, "1", 1, "李四"}).ok());
        QCOMPARE(till::saveCheckout(c, {"XS1", "李四", "默认员工", "主仓库", QString(), 5, 0, QString()}).message,
                 QString());
        QVERIFY(till::writeLine(c, {"XS2", "10002", 5, "2", 1, "李四"}).ok());
        till::suspendBill(c, QStringLiteral("XS2"), QStringLiteral("李四"));

        QProcess other;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TILL_TEST_STOPPED_IN"), t.shop.dir());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        other.setProcessEnvironment(env);
        other.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        other.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(other.waitForStarted());
        while (!other.canReadLine())
            QVERIFY2(other.waitForReadyRead(60000), "the other till typed no bill");
        const QString left = QString::fromUtf8(other.readLine()).trimmed();
        QVERIFY(left.startsWith(QStringLiteral("XS")));
        QCOMPARE(t.shop.count("posxssp", "xsid = :x", {{"x", left}}), 2);
        other.kill();
        QVERIFY(other.waitForFinished());
        QCOMPARE(other.exitStatus(), QProcess::CrashExit);
        // It went without giving up its lock or a header for its bill.
        QVERIFY(QFile::exists(QStringLiteral("data/tillfront.lock")));
        QCOMPARE(t.shop.count("posxsd", "id = :x", {{"x", left}}), 0);
        const auto others = [&t] {
            QStringList all;
            for (const char *table :
                 {"kc", "spxx", "yhzh", "kcjs", "lsxsd", "lsxssp", "posxsd", "tempxsph", "tempyyfx", "xjyh"})
                all << t.shop.dump(QString::fromLatin1(table));
            all << t.shop.dump(QStringLiteral("posxssp")).filter(QRegularExpression(QStringLiteral("\\|XS[12]\\|")));
            return all;
        };
        const QStringList before = others();
        const int logRows = t.shop.count("rz");

        t.answers = {answer};
        t.start();
        QVERIFY(t.started);
        QCOMPARE(t.shop.shown.size(), 1);
        QCOMPARE(t.shop.shown[0].text, QStringLiteral("上次收银中断时，销售单 %1 尚未结帐（2 条商品，合计 25 元）。\n"
                                                      "是否继续该单？选择“否”将删除这些商品。")
                                           .arg(left));
        QCOMPARE(t.shop.shown[0].caption, QStringLiteral("提示"));
        QCOMPARE(t.shop.shown[0].buttons, ui::Buttons::YesNo);
        QCOMPARE(QApplication::focusWidget(), t.code());
        if (answer == ui::Answer::No) {
            QCOMPARE(t.shop.count("posxssp", "xsid = :x", {{"x", left}}), 0);
            QCOMPARE(
                t.log(QStringLiteral("删除未结帐的前台销售单%")),
                (QVector<QVariantList>{{"张三", QStringLiteral("删除未结帐的前台销售单 %1 共2条记录").arg(left)}}));
            QCOMPARE(t.shop.count("rz"), logRows + 1);
            QVERIFY(t.number() != left);
            QCOMPARE(t.window->lineCount(), 0);
            QCOMPARE(t.total()->text(), QStringLiteral("0"));
            QCOMPARE(others(), before);
            return;
        }
        // The bill on the sale window, as it was typed.
        QCOMPARE(t.number(), left);
        QCOMPARE(labelText(t.window.get(), "lbl2"), left);
        QCOMPARE(t.window->lineCount(), 2);
        QCOMPARE(t.total()->text(), QStringLiteral("25元"));
        QVERIFY(t.window->bill().hasUnsavedLines());
        QCOMPARE(others(), before);
        QCOMPARE(t.shop.count("rz"), logRows);
        // Paid as it stands.
        t.payAsItStands();
        QCOMPARE(t.shop.rows(QStringLiteral("SELECT yfje, sfje, czy FROM lsxsd WHERE id = :id"), {{"id", left}}),
                 (QVector<QVariantList>{{25.0, 25.0, "张三"}}));
        QCOMPARE(t.shop.count("lsxssp", "xsid = :x", {{"x", left}}), 2);
        QCOMPARE(t.shop.count("posxsd", "id = :x", {{"x", left}}), 1);
        QCOMPARE(t.cash(), 30.0);
        QCOMPARE(t.stock("10001"), (QVariantList{8.0, 2.0, 5.0, 13.0, 1}));
        QVERIFY(t.number() != left);
        QCOMPARE(t.window->lineCount(), 0);
    }

    // Two bills left (their lines written as a stopped till leaves them): each is offered in
    // the order it was begun; 否 to the first deletes it, 是 to the second takes it, and one
    // taken ends the questions.
    void twoBillsLeft()
    {
        Shop t(false);
        db::Connection &c = t.shop.db();
        QVERIFY(till::writeLine(c, {"XS7", "10001", 10, "1", 1, "李四"}).ok());
        QVERIFY(till::writeLine(c, {"XS8", "10002", 5, "3", 0.9, "李四"}).ok());
        QVERIFY(till::writeLine(c, {"XS7", "10002", 5, "1", 1, "李四"}).ok());
        QVERIFY(till::writeLine(c, {"XS9", "10001", 10, "1", 1, "李四"}).ok());
        t.answers = {ui::Answer::No, ui::Answer::Yes};
        t.start();
        QVERIFY(t.started);
        QCOMPARE(t.messages(),
                 (QStringList{QStringLiteral("上次收银中断时，销售单 XS7 尚未结帐（2 条商品，合计 15 元）。\n"
                                             "是否继续该单？选择“否”将删除这些商品。"),
                              QStringLiteral("上次收银中断时，销售单 XS8 尚未结帐（1 条商品，合计 13.5 元）。\n"
                                             "是否继续该单？选择“否”将删除这些商品。")}));
        QCOMPARE(t.shop.count("posxssp", "xsid = 'XS7'"), 0);
        QCOMPARE(t.number(), QStringLiteral("XS8"));
        QCOMPARE(t.total()->text(), QStringLiteral("13.5元"));
        // The third waits for the next start.
        QCOMPARE(t.shop.count("posxssp", "xsid = 'XS9'"), 1);
        QCOMPARE(t.log(QStringLiteral("删除未结帐的前台销售单%")),
                 (QVector<QVariantList>{{"张三", "删除未结帐的前台销售单 XS7 共2条记录"}}));
    }

    // A member trades 30 points for an umbrella and takes two packs of tissues of no points:
    // the menu 兑换赠品, the member number and Enter, the gift list and Enter with each
    // quantity, Tab to 兑换 and Enter, the box's 确定.
    void giftRedemption()
    {
        Shop t;
        QVERIFY(t.started);
        t.shop.exec(QStringLiteral("INSERT INTO zpxx (zpid, zpmc, zpjf, zpsl) VALUES ('G', '雨伞', 30, 5), "
                                   "('F', '纸巾', 0, 4)"));
        const QStringList untouched = testing::checkoutTables(t.shop);
        Dialogs dialogs;
        QString number;
        QStringList quantities{QStringLiteral("1"), QStringLiteral("2")};
        dialogs.act[QStringLiteral("F_Form15")] = [&](QDialog *) {
            type(quantities.takeFirst());
            pressEnter();
        };
        dialogs.act[QStringLiteral("Form10")] = [&](QDialog *d) {
            number = labelText(d, "lbl3");
            QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(d, "edt1"));
            type(QStringLiteral("M001"));
            pressEnter();
            QCOMPARE(labelText(d, "lbl9"), QStringLiteral("50"));
            auto *gifts = child<grid::DataGrid>(d, "dbgrdh1");
            QCOMPARE(gifts->view()->model()->rowCount(), 2);
            const int umbrella = gifts->view()->model()->index(0, 1).data().toString() == QLatin1String("G") ? 0 : 1;
            clickRow(gifts, umbrella);
            QCOMPARE(QApplication::focusWidget(), gifts->view());
            pressEnter();
            testing::activate(d);
            clickRow(gifts, 1 - umbrella);
            pressEnter();
            testing::activate(d);
            QCOMPARE(labelText(d, "lbl15"), QStringLiteral("30"));
            QCOMPARE(labelText(d, "lbl18"), QStringLiteral("3"));
            press(Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), child<QPushButton>(d, "btn3"));
            pressEnter();
            // Redeemed: the member's points left, a new number, no lines.
            QCOMPARE(labelText(d, "lbl9"), QStringLiteral("20"));
            QVERIFY(labelText(d, "lbl3") != number);
            QCOMPARE(child<QTreeWidget>(d, "lv1")->topLevelItemCount(), 0);
            testing::activate(d);
            pressEscape();
        };
        child<QAction>(t.window.get(), "N7")->trigger();
        QCOMPARE(dialogs.opened, (QStringList{"Form10", "F_Form15", "F_Form15"}));
        QCOMPARE(t.messages(), QStringList{"确认兑换赠品吗？"});
        QVERIFY(number.startsWith(QStringLiteral("DH")));

        QCOMPARE(t.shop.value(QStringLiteral("SELECT jf FROM hyxx WHERE id = 'M001'")).toDouble(), 20.0);
        QCOMPARE(t.shop.rows(QStringLiteral("SELECT zpid, zpsl FROM zpxx ORDER BY zpid")),
                 (QVector<QVariantList>{{"F", 2.0}, {"G", 4.0}}));
        QCOMPARE(t.shop.rows(QStringLiteral("SELECT id, hy, dhrq, sl, jf, bz, czy FROM dhd")),
                 (QVector<QVariantList>{{number, "M001", Today, 3.0, 30.0, "积分兑换赠品", "张三"}}));
        QCOMPARE(t.shop.rows(QStringLiteral("SELECT dhid, zpid, zpjf, sl, jf, czy FROM dhzp ORDER BY rowid")),
                 (QVector<QVariantList>{{number, "G", 30.0, 1.0, 30.0, "张三"}, {number, "F", 0.0, 2.0, 0.0, "张三"}}));
        // Gifts move no goods, no money and no sale (the member's row only by its points).
        t.shop.exec(QStringLiteral("UPDATE hyxx SET jf = 50 WHERE id = 'M001'"));
        QCOMPARE(testing::checkoutTables(t.shop), untouched);
    }

    // End on a bill asks first; 确定 removes its lines (nothing else moves, and leaving the
    // till then asks nothing about them), 取消 keeps them.
    void endOnABill_data()
    {
        QTest::addColumn<ui::Answer>("answer");
        QTest::addColumn<int>("linesLeft");
        QTest::newRow("确定") << ui::Answer::Ok << 0;
        QTest::newRow("取消") << ui::Answer::Cancel << 2;
    }
    void endOnABill()
    {
        QFETCH(ui::Answer, answer);
        QFETCH(int, linesLeft);
        OpenBill t;
        QVERIFY(t.started);
        const QString &bill = t.bill;
        t.answers = {answer};
        t.pressOnWindow(Qt::Key_End);
        QCOMPARE(t.messages(), QStringList{"数据将被全清，请确认！"});
        QCOMPARE(t.shop.count("posxssp", "xsid = :xsid", {{"xsid", bill}}), linesLeft);
        QCOMPARE(t.window->lineCount(), linesLeft);
        QCOMPARE(t.total()->text(), linesLeft ? QStringLiteral("25元") : QStringLiteral("0元"));
        QCOMPARE(t.number(), bill);
        QCOMPARE(tablesButLines(t.shop), t.before);

        // Leaving the till: only a bill with lines asks whether to save them.
        t.shop.clearShown();
        t.answers = {ui::Answer::Ok, ui::Answer::No};
        t.pressOnWindow(Qt::Key_Escape, QStringLiteral("\x1b"));
        QVERIFY(!t.window->isVisible());
        QCOMPARE(t.messages().size(), linesLeft ? 2 : 1);
        QCOMPARE(t.shop.count("posxssp"), 0);
        QCOMPARE(t.shop.count("lsxsd"), 0);
    }

    // Esc with a bill open: the question to leave and the one to save, each answered with a
    // button; Yes saves the bill as paid in full, No drops its lines, Cancel (either) stays.
    void leavingByEsc_data()
    {
        QTest::addColumn<QVector<ui::Answer>>("answers");
        QTest::addColumn<int>("questions");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<int>("linesLeft");
        QTest::newRow("确定, 是: saved") << QVector<ui::Answer>{ui::Answer::Ok, ui::Answer::Yes} << 2 << true << true
                                         << 2;
        QTest::newRow("确定, 否: dropped")
            << QVector<ui::Answer>{ui::Answer::Ok, ui::Answer::No} << 2 << true << false << 0;
        QTest::newRow("确定, 取消: stays")
            << QVector<ui::Answer>{ui::Answer::Ok, ui::Answer::Cancel} << 2 << false << false << 2;
        QTest::newRow("取消: stays") << QVector<ui::Answer>{ui::Answer::Cancel} << 1 << false << false << 2;
    }
    void leavingByEsc()
    {
        QFETCH(QVector<ui::Answer>, answers);
        QFETCH(int, questions);
        QFETCH(bool, closed);
        QFETCH(bool, saved);
        QFETCH(int, linesLeft);
        OpenBill t;
        QVERIFY(t.started);
        const QString &bill = t.bill;
        t.answers = answers;
        t.pressOnWindow(Qt::Key_Escape, QStringLiteral("\x1b"));
        QCOMPARE(t.messages(),
                 (QStringList{"确定要退出栖禾前台POS系统吗？", "已添加新商品，是否保存？"}.mid(0, questions)));
        QCOMPARE(t.window->isVisible(), !closed);
        QCOMPARE(t.shop.count("posxssp", "xsid = :xsid", {{"xsid", bill}}), linesLeft);
        if (!saved) {
            QCOMPARE(tablesButLines(t.shop), t.before);
            return;
        }
        QCOMPARE(t.shop.rows(QStringLiteral("SELECT id, yfje, sfje, yhje, bz FROM lsxsd")),
                 (QVector<QVariantList>{{bill, 25.0, 25.0, 0.0, ""}}));
        QCOMPARE(t.shop.rows(QStringLiteral("SELECT id, yfje, sfje FROM posxsd")),
                 (QVector<QVariantList>{{bill, 25.0, 25.0}}));
        QCOMPARE(t.stock("10001"), (QVariantList{8.0, 2.0, 5.0, 13.0, 1}));
        QCOMPARE(t.stock("10002"), (QVariantList{9.0, 1.0, QVariant(), 9.0, 1}));
        QCOMPARE(t.ledger(t.main), (QVector<QVariantList>{{17.0, 75.0, 3.0, 25.0, 15.0, 10.0}}));
        QCOMPARE(t.dayTotals(), (QVector<QVariantList>{{Today, 3.0, 25.0, 15.0, 10.0}}));
        QCOMPARE(t.cash(), 25.0);
        QCOMPARE(t.shop.value(QStringLiteral("SELECT je FROM xjyh WHERE did = :did"), {{"did", bill}}).toDouble(),
                 25.0);
        QCOMPARE(t.shop.count("lsxssp", "xsid = :xsid", {{"xsid", bill}}), 2);
        QCOMPARE(t.shop.count("tempxsph", "djh = :djh", {{"djh", bill}}), 2);
        QCOMPARE(t.log(QStringLiteral("增加前台销售单%")).size(), 1);
    }

    // tillfront as it runs: the login (Enter in the name list, the password, Enter), a bill
    // typed, Esc answered with 确定 and then 是 or 否; the message loop ends, the sale window
    // goes before the data module, and the function returns normally with the bill saved or
    // dropped and the till's lock given up.
    void theProgramEndsCleanly_data()
    {
        QTest::addColumn<ui::Answer>("save");
        QTest::newRow("是: saved on exit") << ui::Answer::Yes;
        QTest::newRow("否: dropped") << ui::Answer::No;
    }
    void theProgramEndsCleanly()
    {
        QFETCH(ui::Answer, save);
        TestShop shop;
        shop.addGoods(QStringLiteral("10001"), QStringLiteral("可乐"), 10, 6, -1, GoodsA);
        shop.setStock(QStringLiteral("10001"), shop.defaultWarehouse(), 10, 6);
        shop.addOperator(QStringLiteral("02"), QStringLiteral("张三"), QStringLiteral("pw"), {}, true);
        QVector<ui::Answer> answers{ui::Answer::Ok, save};
        ui::setMessageHook([&](QMessageBox &box, const ui::Shown &s) {
            shop.shown.append(s);
            testing::pressAnswer(box, s, answers.isEmpty() ? std::nullopt : std::optional(answers.takeFirst()));
        });

        QPointer<till::SaleWindow> window;
        bool windowGoneBeforeConnection = false;
        QString bill;
        bool leftByEsc = false;
        // The cashier's work once the sale window shows (it shows after the login, when the
        // message loop runs).
        const auto work = [&](till::SaleWindow *shown) {
            window = shown;
            QObject::connect(till::DataModule::instance(), &QObject::destroyed,
                             [&] { windowGoneBeforeConnection = window.isNull(); });
            testing::activate(window);
            QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(window, "edt1"));
            type(QStringLiteral(" 3"));
            pressEnter();
            scan(GoodsA);
            bill = window->bill().number();
            QCOMPARE(window->lineCount(), 1);
            pressEscape();
            leftByEsc = !window->isVisible();
            if (!leftByEsc) // the loop would wait for a cashier that never comes
                QCoreApplication::exit(1);
        };
        ui::setModalHook([&](QDialog *dialog) {
            auto *login = qobject_cast<till::LoginWindow *>(dialog);
            if (!login)
                return;
            testing::activate(login);
            QVERIFY(child<QComboBox>(login, "cbb1")->hasFocus());
            pressEnter();
            type(QStringLiteral("pw"));
            pressEnter();
            whenTheSaleWindowShows(work);
        });
        const int code = till::runProgram();
        ui::setModalHook({});

        QVERIFY(leftByEsc);
        QCOMPARE(code, 0);
        QVERIFY(window.isNull());
        QVERIFY(windowGoneBeforeConnection);
        QVERIFY(!till::DataModule::instance());
        QCOMPARE(shop.shown.size(), 2);
        QCOMPARE(shop.shown[0].text, QStringLiteral("确定要退出栖禾前台POS系统吗？"));
        QCOMPARE(shop.shown[1].text, QStringLiteral("已添加新商品，是否保存？"));
        if (save == ui::Answer::Yes) {
            QCOMPARE(shop.rows(QStringLiteral("SELECT id, yfje, sfje, yhje, czy FROM lsxsd")),
                     (QVector<QVariantList>{{bill, 30.0, 30.0, 0.0, "张三"}}));
            QCOMPARE(shop.rows(QStringLiteral("SELECT id, sfje FROM posxsd")), (QVector<QVariantList>{{bill, 30.0}}));
            QCOMPARE(shop.value(QStringLiteral("SELECT sl FROM kc WHERE spid = '10001'")).toDouble(), 7.0);
            QCOMPARE(shop.value(QStringLiteral("SELECT kc FROM spxx WHERE id = '10001'")).toDouble(), 7.0);
            QCOMPARE(shop.value(QStringLiteral("SELECT zje FROM yhzh WHERE id = 1")).toDouble(), 30.0);
            QCOMPARE(shop.count("posxssp", "xsid = :xsid", {{"xsid", bill}}), 1);
        } else {
            QCOMPARE(shop.count("posxssp"), 0);
            QCOMPARE(shop.count("lsxsd"), 0);
            QCOMPARE(shop.value(QStringLiteral("SELECT kc FROM spxx WHERE id = '10001'")).toDouble(), 10.0);
        }
        // The till's single-copy lock was given up: the next start may claim it.
        sys::SingleInstance next(QDir::current().filePath(QStringLiteral("data/tillfront.lock")));
        QVERIFY(next.claim());
    }
};

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("TILL_TEST_STOPPED_IN"))
        return tillStoppedMidBill();
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestTillEndToEnd test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_till_end_to_end.moc"
