// Transfers, splits and bundles from end to end, as a clerk works them: from the main window's
// buttons into the windows, through their pickers and dialogs, every question answered by
// pressing its button; then the documents, the stock per warehouse and in total, the month's
// ledger and the log read back.
#include "tests/backoffice/clerk.h"
#include "tests/backoffice/purchasing/window_script.h"
#include "tests/support/testshop.h"

#include "backoffice/core/logic/data_module.h"

#include <QLabel>
#include <QPushButton>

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

QTEST_MAIN(tst_InventoryEndToEnd)
#include "tst_inventory_end_to_end.moc"
