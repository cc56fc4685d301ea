// Purchasing from end to end, as a clerk works it: from the main window's buttons into the
// purchase receipt and purchase return windows, through their pickers and dialogs with the
// mouse and the keyboard, every question answered by pressing its button; then the books read
// back: the documents and their lines, the stock per warehouse and in total, the month's
// ledger, the statistics rows, the day's totals, the cash journal and account, the log.
#include "tests/backoffice/clerk.h"
#include "tests/backoffice/purchasing/return_fixture.h"
#include "tests/backoffice/purchasing/window_script.h"

#include "backoffice/core/logic/data_module.h"

#include <QLabel>
#include <QPushButton>

using testing::child;

namespace
{

// The shop of the receipt fixture (goods G1 矿泉水 and G2 面包, warehouses 主仓库 and W仓,
// supplier 供货甲, handler 王五) with 100 in cash, and the main window of its administrator.
struct Purchasing {
    testing::ReturnFixture f;
    DataModule dm{&f.shop.db()};
    clerk::Boxes boxes;
    testing::Script windows;
    clerk::AtMainWindow desk;

    Purchasing() { f.shop.exec(QStringLiteral("UPDATE yhzh SET zje = 100 WHERE id = 1")); }

    // Every row of a statement, as "a|b|c" lines joined by " / " (NULL as "-").
    QString rows(const QString &sql, const testing::Params &params = {}) { return f.shop.joinedRows(sql, params); }
    QString inW(const QString &sql) { return rows(sql, {{QStringLiteral("w"), f.w}}); }

    // The supplier picker Form51, opened by `button`: 供货甲 double-clicked.
    void pickSupplier(QWidget *window, const char *button)
    {
        windows.on[QStringLiteral("Form51")] = [](QDialog *picker) {
            clerk::doubleClick(picker, "dbgrdh1", QStringLiteral("ghsmc"), QStringLiteral("供货甲"));
        };
        clerk::click(window, button);
        QVERIFY(windows.opened.endsWith(QStringLiteral("Form51")));
    }
};

// In the receipt goods picker: the goods found by `search`, opened with Enter, its line dialog
// given a price and a quantity and confirmed with Enter.
void pickIntoReceipt(QDialog *picker, testing::Script &windows, const QString &search, const QString &price,
                     const QString &quantity)
{
    windows.on[QStringLiteral("Form55")] = [=](QDialog *line) {
        clerk::type(line, "edt1", price);
        clerk::type(line, "edt2", quantity);
        clerk::press(line, Qt::Key_Return);
        QVERIFY(!line->isVisible());
    };
    clerk::type(picker, "edt1", search);
    clerk::press(picker, Qt::Key_Return); // to the goods found
    clerk::press(picker, Qt::Key_Return); // their line dialog
}

} // namespace

class tst_PurchasingEndToEnd : public QObject
{
    Q_OBJECT
  private slots:
    void purchaseReceipt();
    void purchaseReturn();
};

// 采购进货: G1 3 × 5.5 and G2 2 × 4 picked and kept with 确定 when the picker is left with Esc;
// a third line picked and deleted again from the list's menu with 确定; the supplier, the
// warehouse and the handler chosen; 20 of 24.5 paid, 欠款处理; saved with 确定.
void tst_PurchasingEndToEnd::purchaseReceipt()
{
    Purchasing p;
    p.boxes.press = {{QStringLiteral("数据尚未保存，是否需要保存？"), QStringLiteral("确定")},
                     {QStringLiteral("确认删除商品“面包”吗？"), QStringLiteral("确定")},
                     {QStringLiteral("将保存采购进货单，确认吗？"), QStringLiteral("确定")}};
    QString number;
    bool closed = false;
    p.windows.on[QStringLiteral("Form2")] = [&](QDialog *w) {
        QCOMPARE(w->windowTitle(), QStringLiteral("采购进货"));
        number = child<QLabel>(w, "lbl2")->text();
        QCOMPARE(number, QStringLiteral("CJ20260315102030"));
        p.pickSupplier(w, "btn1");
        QCOMPARE(child<QLineEdit>(w, "edt1")->text(), QStringLiteral("供货甲"));
        clerk::choose(w, "cbb1", QStringLiteral("W仓"));
        clerk::choose(w, "cbb2", QStringLiteral("王五"));
        QCOMPARE(child<QComboBox>(w, "cbb2")->currentText(), QStringLiteral("王五"));

        // F2: two lines picked, the picker left with Esc and its question answered 确定.
        p.windows.on[QStringLiteral("Form54")] = [&](QDialog *picker) {
            pickIntoReceipt(picker, p.windows, QStringLiteral("G1"), QStringLiteral("5.5"), QStringLiteral("3"));
            pickIntoReceipt(picker, p.windows, QStringLiteral("面包"), QStringLiteral("4"), QStringLiteral("2"));
            QCOMPARE(testing::listed(picker, "dbgrdh2", {"spmc", "sl"}), (QStringList{"矿泉水|3", "面包|2"}));
            clerk::press(picker, Qt::Key_Escape);
            QVERIFY(!picker->isVisible());
        };
        clerk::type(w, "edt6", QStringLiteral("首批"));
        clerk::press(w, Qt::Key_F2);
        QCOMPARE(p.boxes.texts(), QStringList{QStringLiteral("数据尚未保存，是否需要保存？")});
        QCOMPARE(testing::listed(w, "dbgrdh1", {"spid", "jj", "sl", "zje"}),
                 (QStringList{"G1|5.5|3|16.5", "G2|4|2|8"}));
        QCOMPARE(child<QLineEdit>(w, "edt2")->text(), QStringLiteral("24.5"));
        QCOMPARE(p.f.total(QStringLiteral("G1")), 3.0);
        QCOMPARE(p.f.total(QStringLiteral("G2")), 2.0);

        // 添加已有商品(F2) again: one more 面包, confirmed with F5; then deleted from the list.
        p.windows.on[QStringLiteral("Form54")] = [&](QDialog *picker) {
            pickIntoReceipt(picker, p.windows, QStringLiteral("G2"), QStringLiteral("4"), QStringLiteral("1"));
            clerk::press(picker, Qt::Key_F5);
        };
        clerk::click(w, "btn2");
        QCOMPARE(p.f.total(QStringLiteral("G2")), 3.0);
        QCOMPARE(child<QLineEdit>(w, "edt2")->text(), QStringLiteral("28.5"));
        clerk::menuItem(w, "dbgrdh1", QStringLiteral("sl"), QStringLiteral("1"), "mniN4");
        QCOMPARE(p.boxes.texts().last(), QStringLiteral("确认删除商品“面包”吗？"));
        QCOMPARE(testing::listed(w, "dbgrdh1", {"spid", "sl"}), (QStringList{"G1|3", "G2|2"}));
        QCOMPARE(p.f.total(QStringLiteral("G2")), 2.0);
        QCOMPARE(child<QLineEdit>(w, "edt3")->text(), QStringLiteral("24.5"));

        // 20 paid: the shortfall is asked for, 欠款处理 chosen, F5, 确定.
        clerk::type(w, "edt5", QStringLiteral("S-88"));
        clerk::type(w, "edt3", QStringLiteral("20"));
        clerk::press(w, Qt::Key_F5);
        QCOMPARE(p.boxes.texts().last(), QStringLiteral("实付金额小于应付金额，请选择处理方式。"));
        QCOMPARE(p.f.shop.count(QStringLiteral("jhd")), 0);
        clerk::click(w, "rg1_1");
        clerk::press(w, Qt::Key_F5);
        QCOMPARE(p.boxes.texts().last(), QStringLiteral("将保存采购进货单，确认吗？"));
        QCOMPARE(child<QLabel>(w, "lbl12")->text(), QStringLiteral("商品入库成功"));
        QCOMPARE(testing::listed(w, "dbgrdh1", {"spid"}), QStringList());
        QVERIFY(child<QLabel>(w, "lbl2")->text() != number);

        // 退出(F4) on an empty receipt closes at once.
        clerk::press(w, Qt::Key_F4);
        closed = !w->isVisible();
    };
    p.desk.click("btn15");
    QCOMPARE(p.windows.opened, (QStringList{"Form2", "Form51", "Form54", "Form55", "Form55", "Form54", "Form55"}));
    QVERIFY(closed);
    QCOMPARE(p.boxes.shown.size(), 4);

    const QString w = QString::number(p.f.w);
    QCOMPARE(p.rows(QStringLiteral("SELECT id, ghs, ck, jhrq, yfje, sfje, yhje, jbr, bz, bid, czy FROM jhd")),
             QStringLiteral("%1|%2|%3|2026-03-15|24.5|20|0|%4|首批|S-88|系统管理员")
                 .arg(number)
                 .arg(p.f.supplier)
                 .arg(w)
                 .arg(p.f.handler));
    QCOMPARE(p.rows(QStringLiteral("SELECT jhid, spid, dj, sl, zje FROM jhsp ORDER BY rowid")),
             QStringLiteral("%1|G1|5.5|3|16.5 / %1|G2|4|2|8").arg(number));
    // The stock: in W with the cost price of the line; in total as the lines reserved it.
    QCOMPARE(p.rows(QStringLiteral("SELECT spid, ck, sl, cbj FROM kc ORDER BY spid, ck")),
             QStringLiteral("G1|%1|3|5.5 / G2|%1|2|4").arg(w));
    QCOMPARE(p.rows(QStringLiteral("SELECT id, kc, cgpl FROM spxx ORDER BY id")), QStringLiteral("G1|3|1 / G2|2|1"));
    // The month's ledger: every warehouse's stock, W's purchases.
    QCOMPARE(p.inW(QStringLiteral("SELECT ck = :w, sl, zje, cgsl, cgje FROM kcjs WHERE rq = '2026-03' ORDER BY ck")),
             QStringLiteral("0|0|0|0|0 / 1|5|24.5|5|24.5"));
    QCOMPARE(p.rows(QStringLiteral("SELECT rq, spid, cg FROM tempspbd ORDER BY rowid")),
             QStringLiteral("2026-03-15|G1|3 / 2026-03-15|G2|2"));
    QCOMPARE(
        p.rows(QStringLiteral("SELECT bz, djh, kdrq, spid, dj, sl, zje, jbr, ck, ywf FROM tempxsph ORDER BY rowid")),
        QStringLiteral("CJ|%1|2026-03-15|G1|5.5|3|16.5|王五|W仓|供货甲 / CJ|%1|2026-03-15|G2|4|2|8|王五|W仓|供货甲")
            .arg(number));
    QCOMPARE(p.rows(QStringLiteral("SELECT rq, cgsl, cgje FROM tempyyfx")), QStringLiteral("2026-03-15|5|24.5"));
    // The cash: the 20 paid left it; the rest is owed to the supplier.
    QCOMPARE(p.rows(QStringLiteral("SELECT rq, did, dlx, je, kmmc, gkmc FROM xjyh")),
             QStringLiteral("2026-03-15|%1|采购进货|-20|现金|供货甲").arg(number));
    QCOMPARE(p.f.cash(), 80.0);
    QCOMPARE(p.rows(QStringLiteral("SELECT pl FROM ghsxx WHERE ghsmc = '供货甲'")), QStringLiteral("1"));
    QCOMPARE(p.rows(QStringLiteral("SELECT cgs FROM ygxx WHERE ygmc = '王五'")), QStringLiteral("1"));
    QCOMPARE(p.rows(QStringLiteral("SELECT sj, czy, nr FROM rz WHERE nr <> '登录'")),
             QStringLiteral("2026-03-15 10:20:30|系统管理员|增加进货单%1,共2种商品").arg(number));
    QCOMPARE(p.f.shop.count(QStringLiteral("tmp")), 0);
}

// 采购退货: from the main window, G1 4 × 5 and G2 1 × 4 found and entered, one more 面包 entered
// and deleted with 确定, saved with 确定; then 整单退货 of the stored receipt chosen in the
// receipt list (whose 单据类型 reads 采购进货), saved with 确定.
void tst_PurchasingEndToEnd::purchaseReturn()
{
    Purchasing p;
    // The stock to return: a receipt of G1 10 × 5 and G2 6 × 4 into W, paid in full (50 + 24).
    const QString receipt = p.f.saveReceipt({{QStringLiteral("G1"), 10, 5}, {QStringLiteral("G2"), 6, 4}},
                                            QStringLiteral("CJ20260310080000"));
    p.f.shop.exec(QStringLiteral("UPDATE yhzh SET zje = 100 WHERE id = 1"));
    QCOMPARE(p.rows(QStringLiteral("SELECT rq, cgsl, cgje FROM tempyyfx")), QStringLiteral("2026-03-15|16|74"));
    p.boxes.press = {{QStringLiteral("确认删除商品面包吗？"), QStringLiteral("确定")},
                     {QStringLiteral("确认退货吗？"), QStringLiteral("确定")}};
    QStringList numbers;
    bool closed = false;
    p.windows.on[QStringLiteral("Form3")] = [&](QDialog *w) {
        QCOMPARE(w->windowTitle(), QStringLiteral("采购退货"));
        numbers << child<QLabel>(w, "lbl3")->text();
        p.pickSupplier(w, "btn1");
        clerk::choose(w, "cbb1", QStringLiteral("W仓"));
        clerk::choose(w, "cbb2", QStringLiteral("王五"));

        // 添加退货商品: each goods item found, Enter, its quantity and price, Enter.
        p.windows.on[QStringLiteral("Form66")] = [&](QDialog *search) {
            const auto enter = [&](const QString &text, const QString &quantity, const QString &price) {
                p.windows.on[QStringLiteral("Form67")] = [=](QDialog *q) {
                    clerk::type(q, "edt1", quantity);
                    clerk::type(q, "edt2", price);
                    clerk::press(q, Qt::Key_Return);
                    QVERIFY(!q->isVisible());
                };
                clerk::type(search, "edt1", text);
                clerk::press(search, Qt::Key_Return);
                clerk::press(search, Qt::Key_Return);
            };
            enter(QStringLiteral("矿泉水"), QStringLiteral("4"), QStringLiteral("5"));
            enter(QStringLiteral("G2"), QStringLiteral("1"), QStringLiteral("4"));
            enter(QStringLiteral("G2"), QStringLiteral("2"), QStringLiteral("4"));
            clerk::click(search, "Button1");
        };
        clerk::click(w, "btn4");
        QCOMPARE(p.f.total(QStringLiteral("G1")), 6.0);
        QCOMPARE(p.f.total(QStringLiteral("G2")), 3.0);
        QCOMPARE(child<QLineEdit>(w, "edt2")->text(), QStringLiteral("32"));
        clerk::clickRow(w, "dbgrdh1", QStringLiteral("数量"), QStringLiteral("2"));
        clerk::click(w, "btn7");
        QCOMPARE(p.boxes.texts().last(), QStringLiteral("确认删除商品面包吗？"));
        QCOMPARE(p.f.total(QStringLiteral("G2")), 5.0);
        QCOMPARE(child<QLineEdit>(w, "edt2")->text(), QStringLiteral("24"));
        QCOMPARE(child<QLineEdit>(w, "edt3")->text(), QStringLiteral("24"));
        clerk::type(w, "edt5", QStringLiteral("破损"));
        clerk::click(w, "btn2");
        QCOMPARE(p.boxes.texts().mid(1),
                 (QStringList{QStringLiteral("确认退货吗？"), QStringLiteral("单号：%1 退货完成。").arg(numbers[0])}));
        numbers << child<QLabel>(w, "lbl3")->text();
        QVERIFY(numbers[1] != numbers[0]);

        // 整单退货: the receipt found in the receipt list and chosen; saved.
        p.windows.on[QStringLiteral("Form68")] = [&](QDialog *list) {
            clerk::click(list, "btn4");
            auto *receipts = child<grid::DataGrid>(list, "dbgrdh1");
            const int row = clerk::rowWith(receipts, QStringLiteral("id"), receipt);
            QVERIFY(row >= 0);
            const QAbstractItemModel *shown = receipts->model();
            const int kind = qobject_cast<db::RowsModel *>(receipts->model())->columnOf(QStringLiteral("djlx"));
            QCOMPARE(shown->headerData(kind, Qt::Horizontal).toString(), QStringLiteral("单据类型"));
            QCOMPARE(shown->index(row, kind).data().toString(), QStringLiteral("采购进货"));
            clerk::clickRow(list, "dbgrdh1", QStringLiteral("id"), receipt);
            clerk::click(list, "btn2");
        };
        clerk::click(w, "btn5");
        QCOMPARE(child<grid::DataGrid>(w, "dbgrdh1")->model()->rowCount(), 2);
        QCOMPARE(child<QLineEdit>(w, "edt2")->text(), QStringLiteral("74"));
        clerk::click(w, "btn2");
        QCOMPARE(p.boxes.texts().mid(3),
                 (QStringList{QStringLiteral("确认退货吗？"), QStringLiteral("单号：%1 退货完成。").arg(numbers[1])}));

        clerk::click(w, "btn3");
        closed = !w->isVisible();
    };
    p.desk.click("btn16");
    QCOMPARE(p.windows.opened, (QStringList{"Form3", "Form51", "Form66", "Form67", "Form67", "Form67", "Form68"}));
    QVERIFY(closed);

    const QString w = QString::number(p.f.w);
    QCOMPARE(
        p.rows(QStringLiteral("SELECT id, ghs, ck, thrq, yfje, sfje, jbr, bz, czy FROM thd ORDER BY rowid")),
        QStringLiteral("%1|%2|%3|2026-03-15|-24|-24|%4|破损|系统管理员 / %5|%2|%3|2026-03-15|-74|-74|%4||系统管理员")
            .arg(numbers[0])
            .arg(p.f.supplier)
            .arg(w)
            .arg(p.f.handler)
            .arg(numbers[1]));
    QCOMPARE(p.rows(QStringLiteral("SELECT thid, spid, dj, sl, zje FROM thsp ORDER BY rowid")),
             QStringLiteral("%1|G1|5|4|20 / %1|G2|4|1|4 / %2|G1|5|10|50 / %2|G2|4|6|24").arg(numbers[0], numbers[1]));
    // The whole receipt and 5 more went back: W holds what the line return left less the receipt.
    QCOMPARE(p.rows(QStringLiteral("SELECT spid, ck, sl FROM kc ORDER BY spid, ck")),
             QStringLiteral("G1|%1|-4 / G2|%1|-1").arg(w));
    QCOMPARE(p.rows(QStringLiteral("SELECT id, kc FROM spxx ORDER BY id")), QStringLiteral("G1|-4 / G2|-1"));
    QCOMPARE(p.inW(QStringLiteral("SELECT sl, cgsl, cgje FROM kcjs WHERE rq = '2026-03' AND ck = :w")),
             QStringLiteral("-5|-5|-24"));
    QCOMPARE(p.rows(QStringLiteral("SELECT spid, cg FROM tempspbd WHERE cg < 0 ORDER BY rowid")),
             QStringLiteral("G1|-4 / G2|-1 / G1|-10 / G2|-6"));
    QCOMPARE(p.rows(QStringLiteral("SELECT bz, djh, spid, dj, sl, zje, jbr, ck, ywf FROM tempxsph WHERE bz = 'ct' "
                                   "ORDER BY rowid")),
             QStringLiteral("ct|%1|G1|5|-4|-20|王五|W仓|供货甲 / ct|%1|G2|4|-1|-4|王五|W仓|供货甲 / "
                            "ct|%2|G1|5|-10|-50|王五|W仓|供货甲 / ct|%2|G2|4|-6|-24|王五|W仓|供货甲")
                 .arg(numbers[0], numbers[1]));
    QCOMPARE(p.rows(QStringLiteral("SELECT rq, cgsl, cgje FROM tempyyfx")), QStringLiteral("2026-03-15|-5|-24"));
    // The refunds came into the cash.
    QCOMPARE(p.rows(QStringLiteral("SELECT did, dlx, je, kmmc, gkmc FROM xjyh WHERE dlx = '采购退货' ORDER BY rowid")),
             QStringLiteral("%1|采购退货|24|现金|供货甲 / %2|采购退货|74|现金|供货甲").arg(numbers[0], numbers[1]));
    QCOMPARE(p.f.cash(), 198.0);
    QCOMPARE(p.rows(QStringLiteral("SELECT nr FROM rz WHERE nr LIKE '增加采购退货单%' ORDER BY rowid")),
             QStringLiteral("增加采购退货单%1共2种商品 / 增加采购退货单%2共2种商品").arg(numbers[0], numbers[1]));
    QCOMPARE(p.f.shop.count(QStringLiteral("tmp")), 0);
}

QTEST_MAIN(tst_PurchasingEndToEnd)
#include "tst_purchasing_end_to_end.moc"
