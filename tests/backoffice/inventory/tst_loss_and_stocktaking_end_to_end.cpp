// Overflow, loss and stocktaking from end to end, as a clerk works them: from the main window's
// buttons into the windows, through their pickers and dialogs, every question answered by
// pressing its button; then the books read back.
#include "tests/backoffice/clerk.h"
#include "tests/backoffice/inventory/logic/inventory_fixture.h"
#include "tests/backoffice/purchasing/window_script.h"

#include "backoffice/core/logic/data_module.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

using testing::child;

namespace
{

// The inventory fixture's shop (warehouses A仓 and B仓, handler 王五, goods G1 矿泉水 and G2 面包)
// and the administrator's main window on its page 库存管理.
struct Inventory {
    // f comes first because dm takes its database's address, and desk last, so the main window is
    // the first member to go when a test ends.
    testing::InventoryFixture f;
    DataModule dm{&f.shop.db()};
    clerk::Boxes boxes;
    testing::Script windows;
    clerk::AtMainWindow desk;

    Inventory() { desk.click("btn3"); }
    QString rows(const QString &sql) { return f.shop.joinedRows(sql); }
};

} // namespace

class tst_LossAndStocktakingEndToEnd : public QObject
{
    Q_OBJECT
  private slots:
    void lossOfTwoGoods();
    void stocktakingWithGainsAndLosses();
};

// 报溢报损: A仓 and 王五 chosen, G1 3 and G2 1 picked (G2 first 2, then changed to 1), kept
// with 确定, saved with 确定 and its question answered 确定.
void tst_LossAndStocktakingEndToEnd::lossOfTwoGoods()
{
    Inventory p;
    p.f.shop.setStock(QStringLiteral("G1"), p.f.a, 10, 2);
    p.f.shop.setStock(QStringLiteral("G2"), p.f.a, 5, 4);
    // Stock of the same goods in the other warehouse, which the loss must leave alone: it stays 4
    // in kc and counts towards the total in spxx.
    p.f.shop.setStock(QStringLiteral("G1"), p.f.b, 4, 2);
    p.boxes.press = {{QStringLiteral("数据提交后将不能被修改，确认吗？"), QStringLiteral("确定")}};
    // Kept outside the handler, as the books are checked against it after the window has moved on
    // to another number and closed.
    QString number;
    p.windows.on[QStringLiteral("Form16")] = [&](QDialog *w) {
        QCOMPARE(w->windowTitle(), QStringLiteral("报溢报损"));
        number = child<QLabel>(w, "lbl6")->text();
        // BS for a loss, then the date and time to the second: 20260315 and 102030.
        QCOMPARE(number, QStringLiteral("BS20260315102030"));
        clerk::choose(w, "cbb2", QStringLiteral("A仓"));
        clerk::choose(w, "cbb3", QStringLiteral("王五"));
        p.windows.on[QStringLiteral("Form93")] = [&](QDialog *picker) {
            QCOMPARE(picker->windowTitle(), QStringLiteral("添加报损商品"));
            // Only A's stock is listed.
            QCOMPARE(testing::listed(picker, "dbgrdh1", {"id", "sl"}), (QStringList{"G1|10", "G2|5"}));
            p.windows.on[QStringLiteral("Form94")] = [](QDialog *d) {
                QCOMPARE(child<QLineEdit>(d, "edt1")->text(), QStringLiteral("10")); // the warehouse's stock
                clerk::type(d, "edt1", QStringLiteral("3"));
                clerk::click(d, "btn1");
            };
            clerk::doubleClick(picker, "dbgrdh1", QStringLiteral("id"), QStringLiteral("G1"));
            // The same form is opened three times, so its handler is replaced before each click
            // that opens it.
            p.windows.on[QStringLiteral("Form94")] = [](QDialog *d) {
                clerk::type(d, "edt1", QStringLiteral("2"));
                clerk::click(d, "btn1");
            };
            clerk::doubleClick(picker, "dbgrdh1", QStringLiteral("id"), QStringLiteral("G2"));
            // btn4 changes the line the cursor is on in dbgrdh2, so the row is chosen first. The 1
            // replaces the 2 instead of being added, giving G2|1 and not G2|3.
            clerk::clickRow(picker, "dbgrdh2", QStringLiteral("spid"), QStringLiteral("G2"));
            p.windows.on[QStringLiteral("Form94")] = [](QDialog *d) {
                QCOMPARE(child<QGroupBox>(d, "grp1")->title(), QStringLiteral("修改数量"));
                clerk::type(d, "edt1", QStringLiteral("1"));
                clerk::click(d, "btn1");
            };
            clerk::click(picker, "btn4");
            QCOMPARE(testing::listed(picker, "dbgrdh2", {"spid", "sl"}), (QStringList{"G1|3", "G2|1"}));
            clerk::click(picker, "btn2");
        };
        clerk::click(w, "btn1");
        QCOMPARE(testing::listed(w, "dbgrdh1", {"spid", "sl"}), (QStringList{"G1|3", "G2|1"}));
        // This remark ends up in the expense booked in yyfy; the document's own bz in bsd holds
        // 盘点库存报损 instead.
        clerk::type(w, "edt6", QStringLiteral("过期"));
        clerk::click(w, "btn2");
        QCOMPARE(testing::listed(w, "dbgrdh1", {"spid"}), QStringList());
        QVERIFY(child<QLabel>(w, "lbl6")->text() != number); // the next document's
        clerk::click(w, "btn3");                             // nothing left to ask about
        QVERIFY(!w->isVisible());
    };
    p.desk.click("btn29");
    QCOMPARE(p.windows.opened, (QStringList{"Form16", "Form93", "Form94", "Form94", "Form94"}));
    QCOMPARE(p.rows(QStringLiteral("SELECT id, bsrq, bz, czy FROM bsd")),
             number + QStringLiteral("|2026-03-15|盘点库存报损|系统管理员"));
    QCOMPARE(p.rows(QStringLiteral("SELECT spid, sl FROM bssp ORDER BY spid")), QStringLiteral("G1|3 / G2|1"));
    // A loses what was picked, 10 - 3 = 7 and 5 - 1 = 4. The totals in spxx are the sums over the
    // warehouses: 7 + 4 = 11 for G1.
    QCOMPARE(p.rows(QStringLiteral("SELECT spid, ck, sl FROM kc ORDER BY spid, ck")),
             QStringLiteral("G1|%1|7 / G1|%2|4 / G2|%1|4").arg(p.f.a).arg(p.f.b));
    QCOMPARE(p.rows(QStringLiteral("SELECT id, kc FROM spxx ORDER BY id")), QStringLiteral("G1|11 / G2|4"));
    // Booked as a negative amount. With the last arguments of setStock the loss would be 3 × 2 + 1
    // × 4 = 10, so the 11.5 is not valued from them.
    QCOMPARE(p.rows(QStringLiteral("SELECT lx, je, bz, sc FROM yyfy")), QStringLiteral("商品报损支出|-11.5|过期|费用"));
    QCOMPARE(p.rows(QStringLiteral("SELECT nr FROM rz WHERE nr LIKE '增加%'")),
             QStringLiteral("增加商品报损单") + number);
    QCOMPARE(p.f.shop.count(QStringLiteral("tmp")), 0);
}

// 库存盘点: G1 found by typing, its A仓 row chosen, counted 12; G2 counted 7; 盘盈盘亏 opened, 王五
// chosen and the stock corrected.
void tst_LossAndStocktakingEndToEnd::stocktakingWithGainsAndLosses()
{
    Inventory p;
    // The price the gain is valued at: 2 more of G1 at 3 make the 6 expected in Form91.
    p.f.shop.exec(QStringLiteral("UPDATE spxx SET jj = 3 WHERE id = 'G1'"));
    p.f.shop.setStock(QStringLiteral("G1"), p.f.a, 10, 3);
    p.f.shop.setStock(QStringLiteral("G1"), p.f.b, 6, 3);
    p.f.shop.setStock(QStringLiteral("G2"), p.f.a, 9, 4);
    // arg() writes a double without trailing zeros, so 10.0 becomes 10 and the text agrees with
    // the one in the box.
    const auto confirmText = [](const QString &goods, double stock, double counted) {
        return QStringLiteral("盘点商品：%1         \r\n\r\n盘点仓库：A仓\r\n\r\n库存数量：%2\r\n\r\n盘点数量：%3")
            .arg(goods)
            .arg(stock)
            .arg(counted);
    };
    p.boxes.press = {{confirmText(QStringLiteral("矿泉水"), 10, 12), QStringLiteral("确定")},
                     {confirmText(QStringLiteral("面包"), 9, 7), QStringLiteral("确定")},
                     {QStringLiteral("确认修正库存吗？"), QStringLiteral("确定")}};
    // The order matters: the search fills dbgrdh2, the row is chosen there, and Button3 takes it
    // over. The quantity is typed last because Button3 puts the stock into edt2.
    const auto countOf = [](QDialog *w, const QString &search, const QString &quantity) {
        clerk::type(w, "edt1", search);
        clerk::clickRow(w, "dbgrdh2", QStringLiteral("ckmc"), QStringLiteral("A仓"));
        clerk::click(w, "Button3");
        clerk::type(w, "edt2", quantity);
        clerk::click(w, "Button2");
    };
    p.windows.on[QStringLiteral("Form17")] = [&](QDialog *w) {
        countOf(w, QStringLiteral("矿泉"), QStringLiteral("12"));
        // The test did not choose this warehouse itself: taking over the A仓 row set it.
        QCOMPARE(child<QComboBox>(w, "cbb1")->currentText(), QStringLiteral("A仓"));
        countOf(w, QStringLiteral("面包"), QStringLiteral("7"));
        QCOMPARE(testing::listed(w, "dbgrdh1", {"spid", "kc", "pdsl"}), (QStringList{"G1|10|12", "G2|9|7"}));
        QCOMPARE(child<QLabel>(w, "lbl9")->text(), QStringLiteral("2"));
        QCOMPARE(child<QLabel>(w, "lbl11")->text(), QStringLiteral("2"));
        QCOMPARE(child<QLabel>(w, "lbl13")->text(), QStringLiteral("0"));
        p.windows.on[QStringLiteral("Form91")] = [&](QDialog *g) {
            // The difference is count minus stock: 12 - 10 = 2, times 3 gives 6; 7 - 9 = -2, times
            // 4 gives -8.
            QCOMPARE(testing::listed(g, "dbgrdh1", {"spid", "yksl", "ykje"}), (QStringList{"G1|2|6", "G2|-2|-8"}));
            clerk::choose(g, "cbb1", QStringLiteral("王五"));
            clerk::click(g, "btn1");
        };
        clerk::click(w, "btn3");
        clerk::click(w, "btn4");
    };
    p.desk.click("btn30");
    QCOMPARE(p.windows.opened, (QStringList{"Form17", "Form91"}));
    QCOMPARE(p.boxes.texts().last(), QStringLiteral("盘点库存修正完毕。"));
    // The one correction is split into two documents by sign: the gain goes to bysp and the
    // shortage to bssp, there as a positive 2.
    QCOMPARE(p.rows(QStringLiteral("SELECT spid, sl, bz, czy FROM bysp")),
             QStringLiteral("G1|2|盘点库存报溢|系统管理员"));
    QCOMPARE(p.rows(QStringLiteral("SELECT spid, sl, bz FROM bssp")), QStringLiteral("G2|2|盘点库存报损"));
    // A now holds the counted quantities. G1's 6 in B was not part of the count and stays, so its
    // total is 12 + 6 = 18.
    QCOMPARE(p.rows(QStringLiteral("SELECT spid, ck, sl FROM kc ORDER BY spid, ck")),
             QStringLiteral("G1|%1|12 / G1|%2|6 / G2|%1|7").arg(p.f.a).arg(p.f.b));
    QCOMPARE(p.rows(QStringLiteral("SELECT id, kc FROM spxx ORDER BY id")), QStringLiteral("G1|18 / G2|7"));
    // A single log entry names the warehouse and both documents; the numbers are left open by %.
    QCOMPARE(p.rows(QStringLiteral("SELECT count(*) FROM rz WHERE nr LIKE '库存盘点修正A仓,报溢单BY%,报损单BS%'")),
             QStringLiteral("1"));
}

QTEST_MAIN(tst_LossAndStocktakingEndToEnd)
#include "tst_loss_and_stocktaking_end_to_end.moc"
