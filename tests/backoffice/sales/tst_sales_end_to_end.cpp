// Sales from end to end, as a clerk works it: from the main window's buttons into the retail
// and wholesale sale windows, the customer return window and the customer accounts window,
// through their pickers and dialogs with the mouse and the keyboard, every question answered by
// pressing its button; then the books read back: the documents and their lines, the stock per
// warehouse and in total, the month's ledger, the statistics rows, the day's totals, the cash
// journal and account, the log.
#include "tests/backoffice/clerk.h"
#include "tests/backoffice/purchasing/window_script.h"
#include "tests/backoffice/sales/return_fixture.h"

#include "backoffice/core/logic/data_module.h"

#include <QLabel>
#include <QPushButton>
#include <QStatusBar>

using testing::child;

namespace
{

// The sale shop (goods G1 矿泉水 at 6, wholesale 5.5, bought at 4, 10 of them in 主仓库; G2 面包
// at 3, wholesale 2.8, bought at 2, no stock row; the default customer 甲客户 and 乙客户; the
// handler 小李; 100 in cash) and the main window of its administrator, on the page 销售.
struct Sales {
    salestest::ReturnFixture f;
    qint64 other = f.shop.addCustomer(QStringLiteral("乙客户"));
    DataModule dm{&f.shop.db()};
    clerk::Boxes boxes;
    testing::Script windows;
    clerk::AtMainWindow desk;

    Sales() { desk.click("btn2"); }

    // Opens a window with its button on the main window's page 销售.
    void open(const char *button) { desk.click(button); }

    QString rows(const QString &sql, const testing::Params &params = {}) { return f.rowsOf(sql, params); }
    QString inMain(const QString &sql) { return rows(sql, {{QStringLiteral("ck"), f.main}}); }
};

QString status(const QWidget *w)
{
    return child<QStatusBar>(w, "stat1")->currentMessage();
}

QStringList listed(const QWidget *w, const char *list, const QStringList &fields)
{
    QStringList out;
    auto *rows = qobject_cast<db::RowsModel *>(child<grid::DataGrid>(w, QLatin1String(list))->model());
    if (!rows)
        return out;
    grid::fetchAllRows(rows);
    for (int r = 0; r < rows->rowCount(); ++r) {
        QStringList cells;
        for (const QString &field : fields)
            cells << rows->rawValue(r, field).toString();
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

// In the sales goods picker: the one goods item found by `search` (Enter opens its quantity
// dialog), given a quantity (and a price) and confirmed with Enter.
void pickIntoSale(QDialog *picker, testing::Script &windows, const QString &search, const QString &quantity,
                  const QString &price = {})
{
    windows.on[QStringLiteral("Form78")] = [=](QDialog *dialog) {
        if (!price.isEmpty())
            clerk::type(dialog, "edt1", price);
        clerk::type(dialog, "edt2", quantity);
        clerk::press(dialog, Qt::Key_Return);
        QVERIFY(!dialog->isVisible());
    };
    clerk::type(picker, "edt1", search);
    clerk::press(picker, Qt::Key_Return);
}

// In the return goods search: the goods found by `search`, Enter to the list, Enter opens its
// quantity dialog; a quantity and a price, Enter.
void enterReturnLine(QDialog *search, testing::Script &windows, const QString &text, const QString &quantity,
                     const QString &price)
{
    windows.on[QStringLiteral("Form67")] = [=](QDialog *q) {
        clerk::type(q, "edt1", quantity);
        clerk::type(q, "edt2", price);
        clerk::press(q, Qt::Key_Return);
        QVERIFY(!q->isVisible());
    };
    clerk::type(search, "edt1", text);
    clerk::press(search, Qt::Key_Return);
    clerk::press(search, Qt::Key_Return);
}

} // namespace

class tst_SalesEndToEnd : public QObject
{
    Q_OBJECT
  private slots:
    void retailSale();
    void wholesaleSale();
    void customerLineReturn();
    void wholeReturn();
};

// 零售销售: G1 3 × 6 and G2 2 × 3 picked (a third pick deleted in the picker with 是), one more
// 面包 picked and deleted from the list's menu with 确定; 20 of 24 received, 优惠处理; saved with
// 是 on "确认保存数据吗？".
void tst_SalesEndToEnd::retailSale()
{
    Sales s;
    s.boxes.press = {{QStringLiteral("确定要删除 矿泉水 吗？"), QStringLiteral("是")},
                     {QStringLiteral("确认删除商品“面包”吗？"), QStringLiteral("确定")},
                     {QStringLiteral("确认保存数据吗？"), QStringLiteral("是")}};
    QString number;
    bool closed = false;
    s.windows.on[QStringLiteral("Form7")] = [&](QDialog *w) {
        number = child<QLabel>(w, "lbl3")->text();
        QCOMPARE(number, s.f.retailNumber);
        QCOMPARE(child<QLineEdit>(w, "edt1")->text(), QStringLiteral("甲客户"));
        QCOMPARE(child<QComboBox>(w, "cbb1")->currentText(), QStringLiteral("主仓库"));
        clerk::choose(w, "cbb2", QStringLiteral("小李"));

        // F2: three picks, the last deleted again; F5 confirms.
        s.windows.on[QStringLiteral("Form77")] = [&](QDialog *picker) {
            QCOMPARE(picker->windowTitle(), QStringLiteral("选择零售销售商品"));
            pickIntoSale(picker, s.windows, QStringLiteral("G1"), QStringLiteral("3"));
            pickIntoSale(picker, s.windows, QStringLiteral("面包"), QStringLiteral("2"));
            pickIntoSale(picker, s.windows, QStringLiteral("G1"), QStringLiteral("1"));
            QCOMPARE(s.f.total(QStringLiteral("G1")), 6.0);
            clerk::clickRow(picker, "dbgrdh2", QStringLiteral("sl"), QStringLiteral("1"));
            clerk::click(picker, "btn2");
            QCOMPARE(listed(picker, "dbgrdh2", {"spmc", "sj", "sl"}), (QStringList{"矿泉水|6|3", "面包|3|2"}));
            QCOMPARE(s.f.total(QStringLiteral("G1")), 7.0);
            clerk::press(picker, Qt::Key_F5);
        };
        clerk::type(w, "edt6", QStringLiteral("门市"));
        clerk::press(w, Qt::Key_F2);
        QCOMPARE(status(w), QStringLiteral("准备销售"));
        QCOMPARE(listed(w, "dbgrdh1", {"spid", "sj", "sl", "zje"}), (QStringList{"G1|6|3|18", "G2|3|2|6"}));
        QCOMPARE(child<QLineEdit>(w, "edt2")->text(), QStringLiteral("24"));
        QCOMPARE(s.f.total(QStringLiteral("G2")), -2.0);

        // One more 面包, deleted from the list's menu.
        s.windows.on[QStringLiteral("Form77")] = [&](QDialog *picker) {
            pickIntoSale(picker, s.windows, QStringLiteral("面包"), QStringLiteral("5"));
            clerk::click(picker, "btn3");
        };
        clerk::press(w, Qt::Key_F2);
        QCOMPARE(child<QLineEdit>(w, "edt2")->text(), QStringLiteral("39"));
        clerk::menuItem(w, "dbgrdh1", QStringLiteral("sl"), QStringLiteral("5"), "mniN4");
        QCOMPARE(listed(w, "dbgrdh1", {"spid", "sl"}), (QStringList{"G1|3", "G2|2"}));
        QCOMPARE(s.f.total(QStringLiteral("G2")), -2.0);
        QCOMPARE(child<QLineEdit>(w, "edt3")->text(), QStringLiteral("24"));

        // 20 received: the choice is asked for, 优惠处理, F5, 是.
        clerk::type(w, "edt3", QStringLiteral("20"));
        clerk::press(w, Qt::Key_F5);
        QCOMPARE(s.boxes.texts().last(), QStringLiteral("实收金额小于应收金额，请选择处理方式。"));
        clerk::click(w, "rg1_1");
        clerk::press(w, Qt::Key_F5);
        QCOMPARE(s.boxes.texts().last(), QStringLiteral("确认保存数据吗？"));
        QCOMPARE(status(w), QStringLiteral("零售销售数据保存完成。"));
        QVERIFY(child<QLabel>(w, "lbl3")->text() != number);
        QCOMPARE(listed(w, "dbgrdh1", {"spid"}), QStringList());

        clerk::press(w, Qt::Key_F4);
        closed = !w->isVisible();
    };
    s.open("btn20");
    QCOMPARE(s.windows.opened, (QStringList{"Form7", "Form77", "Form78", "Form78", "Form78", "Form77", "Form78"}));
    QVERIFY(closed);
    QCOMPARE(
        s.boxes.texts(),
        (QStringList{QStringLiteral("确定要删除 矿泉水 吗？"), QStringLiteral("确认删除商品“面包”吗？"),
                     QStringLiteral("实收金额小于应收金额，请选择处理方式。"), QStringLiteral("确认保存数据吗？")}));

    const QString main = QString::number(s.f.main);
    QCOMPARE(s.rows(QStringLiteral("SELECT id, kh, ck, jbr, xsrq, yfje, sfje, yhje, bz, czy FROM lsxsd")),
             QStringLiteral("%1|%2|%3|%4|2026-03-15|24|20|4|门市|系统管理员")
                 .arg(number)
                 .arg(s.f.customer)
                 .arg(main)
                 .arg(s.f.handler));
    QCOMPARE(s.rows(QStringLiteral("SELECT xsid, spid, dj, sl, zje FROM lsxssp ORDER BY rowid")),
             QStringLiteral("%1|G1|6|3|18 / %1|G2|3|2|6").arg(number));
    // The stock: out of 主仓库 (G2 gets its row there), in total as the picks reserved it.
    QCOMPARE(s.rows(QStringLiteral("SELECT spid, ck, sl, xssl FROM kc ORDER BY spid, ck")),
             QStringLiteral("G1|%1|7|3 / G2|%1|-2|2").arg(main));
    QCOMPARE(s.rows(QStringLiteral("SELECT id, kc FROM spxx ORDER BY id")), QStringLiteral("G1|7 / G2|-2"));
    // Ledger and day: 5 sold for 24, at a cost of 3 × 4 + 2 × 2.
    QCOMPARE(s.inMain(QStringLiteral("SELECT sl, xssl, xsje, xscb, xslr FROM kcjs WHERE rq = '2026-03' AND ck = :ck")),
             QStringLiteral("5|5|24|16|8"));
    QCOMPARE(s.rows(QStringLiteral("SELECT rq, xssl, xsje, xscb, xslr FROM tempyyfx")),
             QStringLiteral("2026-03-15|5|24|16|8"));
    QCOMPARE(s.rows(QStringLiteral("SELECT rq, spid, xs FROM tempspbd ORDER BY rowid")),
             QStringLiteral("2026-03-15|G1|3 / 2026-03-15|G2|2"));
    QCOMPARE(s.rows(QStringLiteral("SELECT bz, djh, kdrq, spid, dj, sl, zje, lr, jbr, ck, ywf FROM tempxsph ORDER BY "
                                   "rowid")),
             QStringLiteral(
                 "xs|%1|2026-03-15|G1|6|3|18|6|小李|主仓库|甲客户 / xs|%1|2026-03-15|G2|3|2|6|2|小李|主仓库|甲客户")
                 .arg(number));
    // The cash: the 20 received.
    QCOMPARE(s.rows(QStringLiteral("SELECT rq, did, dlx, je, kmmc, gkmc FROM xjyh")),
             QStringLiteral("2026-03-15|%1|商品销售|20|现金|甲客户").arg(number));
    QCOMPARE(s.f.cash(), 120.0);
    QCOMPARE(s.rows(QStringLiteral("SELECT (SELECT pl FROM khxx WHERE khmc = '甲客户'), "
                                   "(SELECT xss FROM ygxx WHERE ygmc = '小李')")),
             QStringLiteral("1|1"));
    QCOMPARE(s.rows(QStringLiteral("SELECT sj, czy, nr FROM rz WHERE nr <> '登录'")),
             QStringLiteral("2026-03-15 10:20:30|系统管理员|增加销售单%1,共2种商品.").arg(number));
    QCOMPARE(s.f.shop.count(QStringLiteral("tmp")), 0);
}

// 批发销售: 乙客户 picked, G1 4 × 5.5 (the wholesale price offered) and G2 1 picked and deleted
// from the list's menu with 确定; 10 of 22 paid; saved with 是.
void tst_SalesEndToEnd::wholesaleSale()
{
    Sales s;
    s.boxes.press = {{QStringLiteral("确认删除商品 面包 吗？"), QStringLiteral("确定")},
                     {QStringLiteral("确认保存数据吗？"), QStringLiteral("是")}};
    QString number;
    bool closed = false;
    s.windows.on[QStringLiteral("Form8")] = [&](QDialog *w) {
        number = child<QLabel>(w, "lbl3")->text();
        QCOMPARE(number, s.f.wholesaleNumber);
        s.windows.on[QStringLiteral("Form76")] = [](QDialog *picker) {
            clerk::doubleClick(picker, "dbgrdh1", QStringLiteral("khmc"), QStringLiteral("乙客户"));
        };
        clerk::click(w, "btn1");
        QCOMPARE(child<QLineEdit>(w, "edt1")->text(), QStringLiteral("乙客户"));
        clerk::choose(w, "cbb2", QStringLiteral("小李"));
        s.windows.on[QStringLiteral("Form77")] = [&](QDialog *picker) {
            QCOMPARE(picker->windowTitle(), QStringLiteral("选择批发销售商品"));
            pickIntoSale(picker, s.windows, QStringLiteral("G1"), QStringLiteral("4"));
            pickIntoSale(picker, s.windows, QStringLiteral("G2"), QStringLiteral("1"));
            clerk::click(picker, "btn3");
        };
        clerk::click(w, "btn2");
        QCOMPARE(listed(w, "dbgrdh1", {"spid", "sj", "sl", "zje"}), (QStringList{"G1|5.5|4|22", "G2|2.8|1|2.8"}));
        clerk::menuItem(w, "dbgrdh1", QStringLiteral("spid"), QStringLiteral("G2"), "mniN4");
        QCOMPARE(listed(w, "dbgrdh1", {"spid"}), QStringList{"G1"});
        QCOMPARE(s.f.total(QStringLiteral("G2")), 0.0);
        QCOMPARE(child<QLineEdit>(w, "edt2")->text(), QStringLiteral("22"));
        clerk::type(w, "edt3", QStringLiteral("10"));
        clerk::click(w, "btn3");
        QCOMPARE(status(w), QStringLiteral("批发销售数据保存完成。"));
        clerk::click(w, "btn4");
        closed = !w->isVisible();
    };
    s.open("btn21");
    QCOMPARE(s.windows.opened, (QStringList{"Form8", "Form76", "Form77", "Form78", "Form78"}));
    QVERIFY(closed);
    QCOMPARE(s.boxes.texts(),
             (QStringList{QStringLiteral("确认删除商品 面包 吗？"), QStringLiteral("确认保存数据吗？")}));

    const QString main = QString::number(s.f.main);
    QCOMPARE(
        s.rows(QStringLiteral("SELECT id, kh, ck, jbr, xsrq, yfje, sfje, czy FROM pfxsd")),
        QStringLiteral("%1|%2|%3|%4|2026-03-15|22|10|系统管理员").arg(number).arg(s.other).arg(main).arg(s.f.handler));
    QCOMPARE(s.rows(QStringLiteral("SELECT xsid, spid, dj, sl, zje FROM pfxssp")),
             QStringLiteral("%1|G1|5.5|4|22").arg(number));
    QCOMPARE(s.rows(QStringLiteral("SELECT spid, ck, sl, xssl FROM kc ORDER BY spid, ck")),
             QStringLiteral("G1|%1|6|4").arg(main));
    QCOMPARE(s.rows(QStringLiteral("SELECT id, kc FROM spxx ORDER BY id")), QStringLiteral("G1|6 / G2|0"));
    QCOMPARE(s.inMain(QStringLiteral("SELECT sl, zje, xssl, xsje, xscb, xslr FROM kcjs WHERE rq = '2026-03' AND "
                                     "ck = :ck")),
             QStringLiteral("6|24|4|22|16|6"));
    QCOMPARE(s.rows(QStringLiteral("SELECT xssl, xsje, xscb, xslr FROM tempyyfx")), QStringLiteral("4|22|16|6"));
    QCOMPARE(s.rows(QStringLiteral("SELECT spid, xs FROM tempspbd")), QStringLiteral("G1|4"));
    QCOMPARE(s.rows(QStringLiteral("SELECT bz, djh, spid, dj, sl, zje, lr, jbr, ck, ywf FROM tempxsph")),
             QStringLiteral("xs|%1|G1|5.5|4|22|6|小李|主仓库|乙客户").arg(number));
    // The 10 paid came into the cash; the 12 left are owed.
    QCOMPARE(s.rows(QStringLiteral("SELECT did, dlx, je, gkmc FROM xjyh")),
             QStringLiteral("%1|商品销售|10|乙客户").arg(number));
    QCOMPARE(s.f.cash(), 110.0);
    QCOMPARE(s.rows(QStringLiteral("SELECT pl FROM khxx WHERE khmc = '乙客户'")), QStringLiteral("1"));
    QCOMPARE(s.rows(QStringLiteral("SELECT nr FROM rz WHERE nr <> '登录'")),
             QStringLiteral("增加销售单%1,共1种商品.").arg(number));
    QCOMPARE(s.f.shop.count(QStringLiteral("tmp")), 0);
}

// 顾客退货 of lines: G1 2 × 6 and G2 1 × 3 taken back (one more 面包 entered and deleted with
// 确定), saved with 确定 on "确认销售退货吗？".
void tst_SalesEndToEnd::customerLineReturn()
{
    Sales s;
    s.boxes.press = {{QStringLiteral("确认删除商品“面包”吗？"), QStringLiteral("确定")},
                     {QStringLiteral("确认销售退货吗？"), QStringLiteral("确定")}};
    QString number;
    bool closed = false;
    s.windows.on[QStringLiteral("Form9")] = [&](QDialog *w) {
        number = child<QLabel>(w, "lbl3")->text();
        QCOMPARE(number, s.f.retailReturn);
        clerk::choose(w, "cbb2", QStringLiteral("小李"));
        s.windows.on[QStringLiteral("Form66")] = [&](QDialog *search) {
            QCOMPARE(search->windowTitle(), QStringLiteral("零售退货（添加退货商品）"));
            enterReturnLine(search, s.windows, QStringLiteral("G1"), QStringLiteral("2"), QStringLiteral("6"));
            enterReturnLine(search, s.windows, QStringLiteral("面包"), QStringLiteral("1"), QStringLiteral("3"));
            enterReturnLine(search, s.windows, QStringLiteral("G2"), QStringLiteral("5"), QStringLiteral("3"));
            clerk::click(search, "Button1");
        };
        clerk::click(w, "btn4");
        QCOMPARE(s.f.total(QStringLiteral("G2")), 6.0);
        clerk::clickRow(w, "dbgrdh1", QStringLiteral("sl"), QStringLiteral("5"));
        clerk::click(w, "btn7");
        QCOMPARE(listed(w, "dbgrdh1", {"spid", "dj", "sl", "zje"}), (QStringList{"G1|6|2|12", "G2|3|1|3"}));
        QCOMPARE(s.f.total(QStringLiteral("G2")), 1.0);
        QCOMPARE(child<QLineEdit>(w, "edt2")->text(), QStringLiteral("15"));
        QCOMPARE(child<QLineEdit>(w, "edt3")->text(), QStringLiteral("15"));
        clerk::type(w, "edt5", QStringLiteral("退货"));
        clerk::click(w, "btn2");
        QCOMPARE(status(w), QStringLiteral("退货操作成功"));
        QCOMPARE(listed(w, "dbgrdh1", {"spid"}), QStringList());
        clerk::click(w, "btn3");
        closed = !w->isVisible();
    };
    s.open("btn22");
    QCOMPARE(s.windows.opened, (QStringList{"Form9", "Form66", "Form67", "Form67", "Form67"}));
    QVERIFY(closed);
    QCOMPARE(s.boxes.texts(),
             (QStringList{QStringLiteral("确认删除商品“面包”吗？"), QStringLiteral("确认销售退货吗？")}));

    const QString main = QString::number(s.f.main);
    QCOMPARE(s.rows(QStringLiteral("SELECT id, kh, ck, jbr, xsrq, yfje, sfje, bz, czy FROM xsthd")),
             QStringLiteral("%1|%2|%3|%4|2026-03-15|-15|-15|退货|系统管理员")
                 .arg(number)
                 .arg(s.f.customer)
                 .arg(main)
                 .arg(s.f.handler));
    QCOMPARE(s.rows(QStringLiteral("SELECT xsid, spid, dj, sl, zje FROM xsthsp ORDER BY rowid")),
             QStringLiteral("%1|G1|6|2|12 / %1|G2|3|1|3").arg(number));
    // Back into 主仓库 (G2 gets its row there) and into the total stock.
    QCOMPARE(s.rows(QStringLiteral("SELECT spid, ck, sl FROM kc ORDER BY spid, ck")),
             QStringLiteral("G1|%1|12 / G2|%1|1").arg(main));
    QCOMPARE(s.rows(QStringLiteral("SELECT id, kc FROM spxx ORDER BY id")), QStringLiteral("G1|12 / G2|1"));
    // Ledger and day: 3 sold less, for 15, at a cost of 2 × 4 + 1 × 2.
    QCOMPARE(s.inMain(QStringLiteral("SELECT sl, xssl, xsje, xscb, xslr FROM kcjs WHERE rq = '2026-03' AND ck = :ck")),
             QStringLiteral("13|-3|-15|-10|-5"));
    QCOMPARE(s.rows(QStringLiteral("SELECT xssl, xsje, xscb, xslr FROM tempyyfx")), QStringLiteral("-3|-15|-10|-5"));
    QCOMPARE(s.rows(QStringLiteral("SELECT spid, xt FROM tempspbd ORDER BY rowid")), QStringLiteral("G1|2 / G2|1"));
    QCOMPARE(s.rows(QStringLiteral("SELECT bz, djh, spid, dj, sl, zje, lr, jbr, ck, ywf FROM tempxsph ORDER BY rowid")),
             QStringLiteral("xt|%1|G1|6|2|12|4|小李|主仓库|甲客户 / xt|%1|G2|3|1|3|1|小李|主仓库|甲客户").arg(number));
    // The 15 refunded left the cash.
    QCOMPARE(s.rows(QStringLiteral("SELECT did, dlx, je, kmmc FROM xjyh ORDER BY rowid")),
             QStringLiteral("%1|顾客退货|-12|现金 / %1|顾客退货|-3|现金").arg(number));
    QCOMPARE(s.f.cash(), 85.0);
    QCOMPARE(s.rows(QStringLiteral("SELECT xss FROM ygxx WHERE ygmc = '小李'")), QStringLiteral("1"));
    QCOMPARE(s.rows(QStringLiteral("SELECT nr FROM rz WHERE nr <> '登录'")),
             QStringLiteral("增加销售退货单%1共2种商品").arg(number));
    QCOMPARE(s.f.shop.count(QStringLiteral("tmp")), 0);
}

// 整单退货 from the customer accounts window: the retail sale of the day before listed, clicked,
// returned whole with 确定 on "确认销售退货吗？"; the sale is gone, the return listed instead.
void tst_SalesEndToEnd::wholeReturn()
{
    Sales s;
    const QString sale = s.f.saveSale(sales::SaleKind::Retail, QStringLiteral("LS2603140900001"), QDate(2026, 3, 14));
    QCOMPARE(s.rows(QStringLiteral("SELECT spid, sl FROM kc ORDER BY spid")), QStringLiteral("G1|7 / G2|-2"));
    QCOMPARE(s.f.cash(), 124.0);
    s.boxes.press = {{QStringLiteral("确认销售退货吗？"), QStringLiteral("确定")}};
    QString number;
    bool closed = false;
    s.windows.on[QStringLiteral("Form10")] = [&](QDialog *accounts) {
        clerk::click(accounts, "btn9");
        clerk::clickRow(accounts, "dbgrdh1", QStringLiteral("id"), sale);
        s.windows.on[QStringLiteral("Form9")] = [&](QDialog *w) {
            QCOMPARE(child<QLabel>(w, "lbl1")->text(), QStringLiteral("顾客退货（零售）"));
            number = child<QLabel>(w, "lbl3")->text();
            QCOMPARE(listed(w, "dbgrdh1", {"spid", "dj", "sl", "zje"}), (QStringList{"G1|6|3|18", "G2|3|2|6"}));
            QCOMPARE(child<QLineEdit>(w, "edt3")->text(), QStringLiteral("24"));
            clerk::choose(w, "cbb2", QStringLiteral("小李"));
            clerk::click(w, "btn2");
            QCOMPARE(status(w), QStringLiteral("操作完成"));
            clerk::click(w, "btn3");
            QVERIFY(!w->isVisible());
        };
        clerk::click(accounts, "btn5");
        QCOMPARE(listed(accounts, "dbgrdh1", {"id", "lx"}), QStringList{number + QStringLiteral("|销售退货支出")});
        clerk::click(accounts, "btn7");
        closed = !accounts->isVisible();
    };
    s.open("btn23");
    QCOMPARE(s.windows.opened, (QStringList{"Form10", "Form9"}));
    QVERIFY(closed);
    QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("确认销售退货吗？")});

    const QString main = QString::number(s.f.main);
    QCOMPARE(s.f.shop.count(QStringLiteral("lsxsd")), 0);
    QCOMPARE(s.f.shop.count(QStringLiteral("lsxssp")), 0);
    QCOMPARE(s.rows(QStringLiteral("SELECT id, kh, ck, jbr, xsrq, yfje, sfje, czy FROM xsthd")),
             QStringLiteral("%1|%2|%3|%4|2026-03-15|-24|-24|系统管理员")
                 .arg(number)
                 .arg(s.f.customer)
                 .arg(main)
                 .arg(s.f.handler));
    QCOMPARE(s.rows(QStringLiteral("SELECT xsid, spid, dj, sl, zje FROM xsthsp ORDER BY rowid")),
             QStringLiteral("%1|G1|6|3|18 / %1|G2|3|2|6").arg(number));
    // Everything sold is back.
    QCOMPARE(s.rows(QStringLiteral("SELECT spid, sl FROM kc ORDER BY spid")), QStringLiteral("G1|10 / G2|0"));
    QCOMPARE(s.rows(QStringLiteral("SELECT id, kc FROM spxx ORDER BY id")), QStringLiteral("G1|10 / G2|0"));
    QCOMPARE(s.inMain(QStringLiteral("SELECT sl, xssl, xsje, xscb, xslr FROM kcjs WHERE rq = '2026-03' AND ck = :ck")),
             QStringLiteral("10|0|0|0|0"));
    QCOMPARE(s.rows(QStringLiteral("SELECT rq, xssl, xsje, xscb, xslr FROM tempyyfx ORDER BY rq")),
             QStringLiteral("2026-03-14|5|24|16|8 / 2026-03-15|-5|-24|-16|-8"));
    // The sale's own statistics rows stay; the return's carry the sale's number.
    QCOMPARE(s.rows(QStringLiteral("SELECT bz, djh, spid, sl, zje FROM tempxsph ORDER BY rowid")),
             QStringLiteral("xs|%1|G1|3|18 / xs|%1|G2|2|6 / xt|%1|G1|3|18 / xt|%1|G2|2|6").arg(sale));
    QCOMPARE(s.rows(QStringLiteral("SELECT did, dlx, je FROM xjyh ORDER BY rowid")),
             QStringLiteral("%1|商品销售|24 / %2|顾客退货|-18 / %2|顾客退货|-6").arg(sale, number));
    QCOMPARE(s.f.cash(), 100.0);
    QCOMPARE(s.rows(QStringLiteral("SELECT nr FROM rz WHERE nr LIKE '增加销售退货单%'")),
             QStringLiteral("增加销售退货单%1共2种商品").arg(number));
}

QTEST_MAIN(tst_SalesEndToEnd)
#include "tst_sales_end_to_end.moc"
