// The salesman overview as a clerk uses it: opened from the main window's page 日常管理, a
// salesman found by name or in the picker panel, the totals, documents and lines read, the note
// saved and the work log kept through Form109; the tables read back.
#include "backoffice/core/logic/data_module.h"
#include "tests/backoffice/clerk.h"
#include "tests/backoffice/purchasing/window_script.h"
#include "tests/backoffice/statistics/statistics_fixture.h"

#include <QDateEdit>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>

using namespace statisticstest;
using testing::child;

namespace
{

struct Overview {
    testing::TestShop shop;
    Shop f{shop};
    DataModule dm{&shop.db()};
    clerk::Boxes boxes;
    testing::Script windows;
    clerk::AtMainWindow desk;

    Overview()
    {
        f.addSalesmanDocuments();
        desk.click("btn5"); // 日常管理
    }

    void open(const std::function<void(QDialog *)> &action)
    {
        windows.on[QStringLiteral("Form32")] = action;
        desk.click("btn45");
        QVERIFY(windows.opened.contains(QStringLiteral("Form32")));
    }
};

// Types into a memo in place of what it holds.
void typeMemo(QWidget *w, const QString &text)
{
    auto *memo = child<QPlainTextEdit>(w, "mmo1");
    clerk::bringForward(memo);
    memo->setFocus();
    memo->selectAll();
    clerk::keys(memo, text);
}

QStringList values(QWidget *w)
{
    QStringList out;
    for (int i = 10; i <= 17; ++i)
        out << child<QLabel>(w, QStringLiteral("lbl%1").arg(i))->text();
    return out;
}

} // namespace

class TestSalesmanWindow : public QObject
{
    Q_OBJECT
  private Q_SLOTS:
    // Found by name: the data, the four totals of every date, the documents (wholesale left out)
    // and the lines of the one clicked; a voucher closes the lines.
    void findByName()
    {
        Overview o;
        o.open([&](QDialog *w) {
            QCOMPARE(w->windowTitle(), QStringLiteral("业务员管理"));
            clerk::type(w, "edt1", QStringLiteral("王五"));
            clerk::click(w, "btn1");
            QCOMPARE(o.boxes.texts(), QStringList{QStringLiteral("“王五”不是有效业务员，请检查后重新输入。")});
            QCOMPARE(o.boxes.shown[0].icon, ui::Icon::Error);
            QCOMPARE(child<QLabel>(w, "lbl10")->text(), QString());

            clerk::type(w, "edt1", QStringLiteral("张三"));
            clerk::click(w, "btn1");
            QCOMPARE(values(w), (QStringList{"张三", "", "", "", "800元", "700元", "400元", "400元"}));
            QCOMPARE(testing::listed(w, "dbgrdh1", {"djh", "yfje", "sfje", "djlx"}),
                     (QStringList{"CJ1|1000|600|采购进货", "CT1|-200|-200|采购退货", "GF1|0|300|现金",
                                  "LS1|500|450|商品销售", "KF1|0|50|现金", "XT1|-100|-100|销售退货"}));
            QCOMPARE(child<grid::DataGrid>(w, "dbgrdh1")->footerText(QStringLiteral("djh")),
                     QStringLiteral("记录数：6"));
            clerk::clickRow(w, "dbgrdh1", QStringLiteral("djh"), QStringLiteral("XT1"));
            QCOMPARE(testing::listed(w, "dbgrdh2", {"spid", "sl", "zje"}), QStringList{"B002|20|100"});
            clerk::clickRow(w, "dbgrdh1", QStringLiteral("djh"), QStringLiteral("KF1"));
            QVERIFY(testing::listed(w, "dbgrdh2", {"spid"}).isEmpty());
        });
        QCOMPARE(o.boxes.shown.size(), 1);
    }

    // The picker panel: 取消 keeps the salesman shown, so the note goes to him; a front-counter
    // bill of the salesman chosen shows its lines.
    void pickerAndNote()
    {
        Overview o;
        o.open([&](QDialog *w) {
            clerk::click(w, "btn7");
            QCOMPARE(o.boxes.texts(), QStringList{QStringLiteral("请选择业务员。")});
            clerk::click(w, "btn1"); // empty name: the picker
            QVERIFY(child<QWidget>(w, "pnl1")->isVisible());
            clerk::doubleClick(w, "dbgrdh3", QStringLiteral("ygmc"), QStringLiteral("李四"));
            QVERIFY(!child<QWidget>(w, "pnl1")->isVisible());
            QCOMPARE(child<QLabel>(w, "lbl10")->text(), QStringLiteral("李四"));
            QCOMPARE(child<QLabel>(w, "lbl16")->text(), QStringLiteral("5元"));
            clerk::clickRow(w, "dbgrdh1", QStringLiteral("djh"), QStringLiteral("XS1"));
            QCOMPARE(testing::listed(w, "dbgrdh2", {"spid", "sl", "zje"}), QStringList{"A001|1|10"});

            clerk::click(w, "btn1");
            clerk::clickRow(w, "dbgrdh3", QStringLiteral("ygmc"), QStringLiteral("张三"));
            clerk::click(w, "btn6"); // 取消
            QCOMPARE(child<QLabel>(w, "lbl10")->text(), QStringLiteral("李四"));
            child<QTabWidget>(w, "pgc1")->setCurrentIndex(1);
            typeMemo(w, QStringLiteral("常驻北区"));
            clerk::click(w, "btn7");
            QCOMPARE(o.boxes.texts().last(), QStringLiteral("备注修改成功。"));
        });
        QCOMPARE(o.shop.joinedRows(QStringLiteral("SELECT ygmc, bz FROM ygxx WHERE id IN (:a, :b) ORDER BY id"),
                                   {{"a", o.f.zhang}, {"b", o.f.li}}),
                 QStringLiteral("张三| / 李四|常驻北区"));
    }

    // The work log: 增加 before any salesman says so; an entry added, changed without touching
    // its date (which stays), an empty text refused with the dialog left open; deleted after
    // 确定, kept after 取消.
    void workLog()
    {
        Overview o;
        o.shop.exec(QStringLiteral("INSERT INTO ywyrz (rq, nr, ywy) VALUES ('2026-01-02', '旧日志', :y)"),
                    {{"y", o.f.zhang}});
        o.boxes.press = {{QStringLiteral("确定删除吗？"), QStringLiteral("取消")}};
        o.open([&](QDialog *w) {
            child<QTabWidget>(w, "pgc1")->setCurrentIndex(1);
            clerk::click(w, "btn8");
            QCOMPARE(o.boxes.texts(), QStringList{QStringLiteral("请选择业务员。")});
            QVERIFY(!o.windows.opened.contains(QStringLiteral("Form109")));
            clerk::type(w, "edt1", QStringLiteral("张三"));
            clerk::click(w, "btn1");
            QCOMPARE(testing::listed(w, "dbgrdh4", {"rq", "nr"}), QStringList{"2026-01-02|旧日志"});

            o.windows.on[QStringLiteral("Form109")] = [&](QDialog *d) {
                QCOMPARE(d->windowTitle(), QStringLiteral("新建日志"));
                QCOMPARE(child<QDateEdit>(d, "dtp1")->date(), Today);
                clerk::click(d, "btn1");
                QCOMPARE(o.boxes.texts().last(), QStringLiteral("请输入日志内容。"));
                QVERIFY(d->isVisible());
                typeMemo(d, QStringLiteral("拜访甲客户"));
                clerk::click(d, "btn1");
                QVERIFY(!d->isVisible());
            };
            clerk::click(w, "btn8");
            QCOMPARE(testing::listed(w, "dbgrdh4", {"rq", "nr"}),
                     (QStringList{"2026-01-02|旧日志", "2026-03-15|拜访甲客户"}));

            o.windows.on[QStringLiteral("Form109")] = [&](QDialog *d) {
                QCOMPARE(d->windowTitle(), QStringLiteral("修改日志"));
                QCOMPARE(child<QDateEdit>(d, "dtp1")->date(), QDate(2026, 1, 2));
                QCOMPARE(child<QPlainTextEdit>(d, "mmo1")->toPlainText(), QStringLiteral("旧日志"));
                typeMemo(d, QStringLiteral("改过的日志"));
                clerk::click(d, "btn1");
            };
            clerk::clickRow(w, "dbgrdh4", QStringLiteral("nr"), QStringLiteral("旧日志"));
            clerk::click(w, "btn9");
            clerk::clickRow(w, "dbgrdh4", QStringLiteral("nr"), QStringLiteral("改过的日志"));
            clerk::click(w, "btn10"); // 取消
            QCOMPARE(testing::listed(w, "dbgrdh4", {"nr"}).size(), 2);
            o.boxes.press[QStringLiteral("确定删除吗？")] = QStringLiteral("确定");
            clerk::click(w, "btn10");
            QCOMPARE(testing::listed(w, "dbgrdh4", {"nr"}), QStringList{"拜访甲客户"});
        });
        QCOMPARE(o.shop.joinedRows(QStringLiteral("SELECT rq, nr, ywy FROM ywyrz")),
                 QStringLiteral("2026-03-15|拜访甲客户|%1").arg(o.f.zhang));
    }

    // 业绩管理 drops down 采购业绩 and 销售业绩, which open Form22 and Form26; an operator without
    // the right of 业务员采购 is refused.
    void performanceMenu()
    {
        Overview o;
        o.open([&](QDialog *w) {
            auto *menu = child<QMenu>(w, "pm1");
            menu->findChild<QAction *>(QStringLiteral("mniN1"))->trigger();
            menu->findChild<QAction *>(QStringLiteral("mniN2"))->trigger();
            QCOMPARE(o.windows.opened.mid(1), (QStringList{"Form22", "Form26"}));
            o.shop.addOperator(QStringLiteral("02"), QStringLiteral("店员"), QStringLiteral("x"),
                               {QString(), QString(), QString(), QStringLiteral("000000000000"),
                                QStringLiteral("1111111111"), QString()});
            shop::setOperatorId(QStringLiteral("02"));
            menu->findChild<QAction *>(QStringLiteral("mniN1"))->trigger();
            QCOMPARE(o.windows.opened.size(), 3);
            QCOMPARE(o.boxes.shown.size(), 1);
            shop::setOperatorId(QStringLiteral("01"));
        });
    }
};

QTEST_MAIN(TestSalesmanWindow)
#include "tst_salesman_window.moc"
