// Transfers, splits and bundles from end to end, as a clerk works them: from the main window's
// buttons into the windows, through their pickers and dialogs, every question answered by
// pressing its button; then the documents, the stock per warehouse and in total, the month's
// ledger and the log read back.
#include "tests/backoffice/clerk.h"
#include "tests/backoffice/purchasing/window_script.h"
#include "tests/support/testshop.h"

#include "backoffice/core/logic/data_module.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

using testing::child;

namespace
{

// Two warehouses (东仓 with 10 of A at cost 3, 西仓 with none), goods A and B, handler 张三, and
// the main window's inventory page.
struct Inventory {
    testing::TestShop shop;
    DataModule dm{&shop.db()};
    clerk::Boxes boxes;
    testing::Script windows;
    qint64 east = 0, west = 0;
    std::unique_ptr<clerk::AtMainWindow> desk;

    Inventory()
    {
        east = shop.addWarehouse(QStringLiteral("东仓"));
        west = shop.addWarehouse(QStringLiteral("西仓"));
        shop.addEmployee(QStringLiteral("张三"));
        shop.addGoods(QStringLiteral("A"), QStringLiteral("矿泉水"));
        shop.addGoods(QStringLiteral("B"), QStringLiteral("面包"), 10, 4);
        shop.setStock(QStringLiteral("A"), east, 10, 3);
        desk = std::make_unique<clerk::AtMainWindow>();
        desk->click("btn3");
    }

    QString rows(const QString &sql, const testing::Params &params = {}) { return shop.joinedRows(sql, params); }
};

} // namespace

class tst_InventoryEndToEnd : public QObject
{
    Q_OBJECT
  private slots:
    void transfer();
    void splitAndBundle();
};

// 库存调拨: 东仓 to 西仓; A picked twice (4, then 2 more) in the picker, saved with 确定; then a
// line of A entered and the window left with 退出, its question answered 是.
void tst_InventoryEndToEnd::transfer()
{
    Inventory t;
    t.boxes.press = {{QStringLiteral("本次调拨尚未完成，确定退出并取消仓库调拨吗？"), QStringLiteral("是")}};
    QString saved;
    bool closed = false;
    t.windows.on[QStringLiteral("Form14")] = [&](QDialog *w) {
        const QString number = child<QLabel>(w, "lbl8")->text();
        QVERIFY(number.startsWith(QStringLiteral("DB")));
        clerk::click(w, "Button1");
        QCOMPARE(t.boxes.texts().last(), QStringLiteral("请先选择调出仓库。"));
        clerk::choose(w, "cbb1", QStringLiteral("东仓"));
        clerk::choose(w, "cbb2", QStringLiteral("西仓"));
        clerk::choose(w, "cbb3", QStringLiteral("张三"));

        int quantities = 0;
        t.windows.on[QStringLiteral("Form85")] = [&](QDialog *q) {
            clerk::type(q, "edt1", quantities++ == 0 ? QStringLiteral("4") : QStringLiteral("2"));
            clerk::press(q, Qt::Key_Return);
            QVERIFY(!q->isVisible());
        };
        t.windows.on[QStringLiteral("Form12")] = [&](QDialog *picker) {
            clerk::doubleClick(picker, "dbgrdh1", QStringLiteral("spid"), QStringLiteral("A"));
            clerk::doubleClick(picker, "dbgrdh1", QStringLiteral("spid"), QStringLiteral("A"));
            clerk::click(picker, "btn2");
        };
        clerk::click(w, "Button1");
        QCOMPARE(testing::listed(w, "dbgrdh1", {"id", "sl"}), QStringList{QStringLiteral("A|6")});

        clerk::click(w, "Button2");
        QCOMPARE(testing::listed(w, "dbgrdh1", {"id"}), QStringList());
        saved = number;
        QVERIFY(child<QLabel>(w, "lbl8")->text() != number);

        // A new line, then 退出: the question, 是 deletes it.
        quantities = 1;
        t.windows.on[QStringLiteral("Form12")] = [&](QDialog *picker) {
            clerk::doubleClick(picker, "dbgrdh1", QStringLiteral("spid"), QStringLiteral("A"));
            clerk::press(picker, Qt::Key_Escape);
        };
        clerk::click(w, "Button1");
        QCOMPARE(testing::listed(w, "dbgrdh1", {"id", "sl"}), QStringList{QStringLiteral("A|2")});
        clerk::click(w, "Button3");
        closed = !w->isVisible();
    };
    t.desk->click("btn27");
    QVERIFY(closed);
    QCOMPARE(t.windows.opened, (QStringList{"Form14", "Form12", "Form85", "Form85", "Form12", "Form85"}));
    QCOMPARE(t.boxes.texts().last(), QStringLiteral("本次调拨尚未完成，确定退出并取消仓库调拨吗？"));

    QCOMPARE(t.rows(QStringLiteral("SELECT id, dcck, drck, dbrq, bz FROM kcdbd")),
             QStringLiteral("%1|%2|%3|2026-03-15|").arg(saved).arg(t.east).arg(t.west));
    QCOMPARE(t.rows(QStringLiteral("SELECT dbid, spid, sl FROM dbsp")), QStringLiteral("%1|A|6").arg(saved));
    QCOMPARE(t.rows(QStringLiteral("SELECT ck, sl, cbj FROM kc WHERE spid = 'A' ORDER BY ck")),
             QStringLiteral("%1|4|3 / %2|6|3").arg(t.east).arg(t.west));
    QCOMPARE(t.shop.value(QStringLiteral("SELECT kc FROM spxx WHERE id = 'A'")).toDouble(), 10.0);
    QCOMPARE(t.rows(QStringLiteral("SELECT ck, sl, zje FROM kcjs ORDER BY ck")),
             QStringLiteral("%1|4|12 / %2|6|18").arg(t.east).arg(t.west));
    QCOMPARE(t.shop.value(QStringLiteral("SELECT nr FROM rz ORDER BY rowid DESC LIMIT 1")).toString(),
             QStringLiteral("增加调拨单%1,共1种商品").arg(saved));
}

// 拆分捆绑: 2 of A split in 东仓 into B × 4 (picked from the component picker, its quantity
// typed), saved with 保存; then on the bundle page 1 of B bundled into 1 of A, saved; a third
// component line left unsaved and the window closed with Esc, its question answered 确定.
void tst_InventoryEndToEnd::splitAndBundle()
{
    Inventory t;
    t.shop.setStock(QStringLiteral("B"), t.east, 0, 0);
    t.boxes.press = {{QStringLiteral("数据尚未保存，确定退出并删除吗？"), QStringLiteral("确定")}};
    QString split, bundle;
    bool closed = false;
    QString quantity = QStringLiteral("4");
    t.windows.on[QStringLiteral("Form96")] = [&](QDialog *picker) {
        QCOMPARE(child<QLabel>(picker, "lbl2")->text(), QStringLiteral("东仓"));
        // The main goods is not offered.
        QCOMPARE(testing::listed(picker, "dbgrdh1", {"id"}), QStringList{QStringLiteral("B")});
        clerk::doubleClick(picker, "dbgrdh1", QStringLiteral("id"), QStringLiteral("B"));
        picker->reject();
    };
    t.windows.on[QStringLiteral("Form97")] = [&](QDialog *q) {
        clerk::type(q, "edt1", quantity);
        clerk::click(q, "btn1");
    };
    t.windows.on[QStringLiteral("Form15")] = [&](QDialog *w) {
        // Split: the main goods chosen from the panel.
        split = child<QLabel>(w, "lbl3")->text();
        QVERIFY(split.startsWith(QStringLiteral("CF")));
        clerk::choose(w, "cbb1", QStringLiteral("东仓"));
        clerk::choose(w, "cbb3", QStringLiteral("张三"));
        clerk::click(w, "btn1");
        clerk::doubleClick(w, "dbgrdh1", QStringLiteral("id"), QStringLiteral("A"));
        QCOMPARE(child<QLineEdit>(w, "edt1")->text(), QStringLiteral("A"));
        QCOMPARE(child<QLabel>(w, "lbl26")->text(), QStringLiteral("3"));
        clerk::type(w, "edt2", QStringLiteral("2"));
        clerk::click(w, "btn5");
        QCOMPARE(testing::listed(w, "dbgrdh2", {"spid", "sl", "zje"}), QStringList{QStringLiteral("B|4|16")});
        clerk::click(w, "btn3");
        QCOMPARE(testing::listed(w, "dbgrdh2", {"spid"}), QStringList());
        QVERIFY(child<QLabel>(w, "lbl3")->text() != split);

        // Bundle: B × 1 into 1 of A.
        child<QTabWidget>(w, "pgc1")->setCurrentIndex(1);
        bundle = child<QLabel>(w, "lbl4")->text();
        clerk::choose(w, "cbb2", QStringLiteral("东仓"));
        clerk::choose(w, "cbb4", QStringLiteral("张三"));
        clerk::type(w, "edt3", QStringLiteral("A"));
        clerk::type(w, "edt4", QStringLiteral("1"));
        clerk::type(w, "edt6", QStringLiteral("礼盒"));
        quantity = QStringLiteral("1");
        clerk::click(w, "btn9");
        clerk::click(w, "btn13");
        QCOMPARE(testing::listed(w, "dbgrdh3", {"spid"}), QStringList());

        // An unsaved line, then Esc: the question, 确定 deletes it.
        clerk::click(w, "btn9");
        QCOMPARE(t.shop.count(QStringLiteral("tmp")), 1);
        clerk::press(w, Qt::Key_Escape);
        closed = !w->isVisible();
    };
    t.desk->click("btn28");
    QVERIFY(closed);
    QCOMPARE(t.boxes.texts().last(), QStringLiteral("数据尚未保存，确定退出并删除吗？"));
    QCOMPARE(t.shop.count(QStringLiteral("tmp")), 0);
    QCOMPARE(t.rows(QStringLiteral("SELECT id, spid, cbj, sl FROM cfd")), QStringLiteral("%1|A|3|2").arg(split));
    QCOMPARE(t.rows(QStringLiteral("SELECT cfid, spid, dj, sl, zje FROM cfsp")),
             QStringLiteral("%1|B|4|4|16").arg(split));
    QCOMPARE(t.rows(QStringLiteral("SELECT id, spid, cbj, sl, bz FROM kbd")),
             QStringLiteral("%1|A|3|1|礼盒").arg(bundle));
    QCOMPARE(t.rows(QStringLiteral("SELECT kbid, spid, sl FROM kbsp")), QStringLiteral("%1|B|1").arg(bundle));
    // A: 10 − 2 + 1; B: 4 − 1, in 东仓 and in total.
    QCOMPARE(t.rows(QStringLiteral("SELECT spid, ck, sl FROM kc WHERE ck = :ck ORDER BY spid"), {{"ck", t.east}}),
             QStringLiteral("A|%1|9 / B|%1|3").arg(t.east));
    QCOMPARE(t.rows(QStringLiteral("SELECT id, kc FROM spxx WHERE id IN ('A', 'B') ORDER BY id")),
             QStringLiteral("A|9 / B|3"));
    QCOMPARE(t.rows(QStringLiteral("SELECT ck, sl, zje FROM kcjs")), QStringLiteral("%1|12|27").arg(t.east));
}

QTEST_MAIN(tst_InventoryEndToEnd)
#include "tst_inventory_end_to_end.moc"
