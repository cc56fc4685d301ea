// The stock views from end to end, as a clerk works them: from the main window's buttons into
// the stock change view (a warehouse chosen, the list searched, a goods item's ledger opened
// and narrowed to one kind) and the stock level list (a minimum stock changed); then the
// tables read back: the views wrote nothing but the minimum stock.
#include "tests/backoffice/clerk.h"
#include "tests/backoffice/inventory/stock_shop.h"
#include "tests/backoffice/purchasing/window_script.h"

#include "backoffice/core/logic/data_module.h"
#include "backoffice/inventory/stock_level_window.h"
#include "platform/sys/clock.h"

#include <QLabel>
#include <QMenu>

using testing::child;

namespace
{

struct Inventory {
    testing::StockShop s;
    DataModule dm{&s.shop.db()};
    clerk::Boxes boxes;
    testing::Script windows;
    clerk::AtMainWindow desk;

    Inventory() { s.documents(); }
};

} // namespace

class tst_StockViewsEndToEnd : public QObject
{
    Q_OBJECT
  private slots:
    void init() { sys::Clock::set(QDateTime(QDate(2026, 3, 15), QTime(10, 20, 30, 45))); }

    void stockChangeAndLedger();
    void stockLevelAndMinimum();
};

void tst_StockViewsEndToEnd::stockChangeAndLedger()
{
    Inventory t;
    const QStringList before = t.s.shop.dump(QStringLiteral("kc")) + t.s.shop.dump(QStringLiteral("spxx"));
    QStringList ledger;
    QString caption;
    t.windows.on[QStringLiteral("Form89")] = [&](QDialog *d) {
        clerk::choose(d, "cbb1", QStringLiteral("W仓"));
        clerk::click(d, "btn4"); // 单据过滤
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QAction *sales = menu->findChild<QAction *>(QStringLiteral("N3"));
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(sales).center());
        caption = d->windowTitle();
        ledger = testing::listed(d, "dbgrdh1", {"djh", "sm", "cks"});
        clerk::click(d, "btn7");
    };
    t.windows.on[QStringLiteral("Form18")] = [&](QDialog *w) {
        clerk::choose(w, "cbb1", QStringLiteral("W仓"));
        clerk::type(w, "edt2", QStringLiteral("矿泉"));
        clerk::press(w, Qt::Key_Return);
        QCOMPARE(testing::listed(w, "dbgrdh1", {"spid", "sl"}), QStringList{"G1|0"});
        clerk::clickRow(w, "dbgrdh1", QStringLiteral("spid"), QStringLiteral("G1"));
        clerk::click(w, "btn6");
        clerk::click(w, "btn1");
    };
    t.desk.click("btn31");
    QCOMPARE(t.windows.opened, (QStringList{"Form18", "Form89"}));
    QCOMPARE(caption, QStringLiteral("商品明细表 - 销售出库单"));
    QCOMPARE(ledger, QStringList{"PF1|批发销售|3"});
    QCOMPARE(t.s.shop.dump(QStringLiteral("kc")) + t.s.shop.dump(QStringLiteral("spxx")), before);
    // The statistics page's button opens the same view.
    t.windows.on[QStringLiteral("Form18")] = [](QDialog *w) { clerk::click(w, "btn1"); };
    t.desk.click("btn37");
    QCOMPARE(t.windows.opened.last(), QStringLiteral("Form18"));
}

void tst_StockViewsEndToEnd::stockLevelAndMinimum()
{
    Inventory t;
    t.windows.on[QStringLiteral("Form92")] = [](QDialog *d) {
        clerk::type(d, "edt1", QStringLiteral("12"));
        clerk::click(d, "btn1");
    };
    QStringList lines;
    t.windows.on[QStringLiteral("Form19")] = [&](QDialog *w) {
        clerk::clickRow(w, "dbgrdh1", QStringLiteral("id"), QStringLiteral("G2"));
        static_cast<StockLevelWindow *>(w)->showPendingLines();
        lines = testing::listed(w, "dbgrdh2", {"djh", "sm", "cks"});
        clerk::click(w, "btn1");
        clerk::click(w, "btn4");
    };
    t.desk.click("btn32");
    QCOMPARE(t.windows.opened, (QStringList{"Form19", "Form92"}));
    QCOMPARE(lines, QStringList{"LS1|零售销售|1"});
    QCOMPARE(t.s.shop.joinedRows(QStringLiteral("SELECT id, zdkc FROM spxx")), QStringLiteral("G1|0 / G2|12 / G3|0"));
}

QTEST_MAIN(tst_StockViewsEndToEnd)
#include "tst_stock_views_end_to_end.moc"
