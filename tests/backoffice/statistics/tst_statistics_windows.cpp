// The purchase and salesman statistics as a clerk uses them: opened from the main window's page
// 统计报表, filters chosen, 查找 pressed, the lists and footers read back; the printouts captured.
#include "backoffice/core/logic/data_module.h"
#include "platform/grid/gridprint.h"
#include "platform/grid/title_bands.h"
#include "tests/backoffice/clerk.h"
#include "tests/backoffice/purchasing/window_script.h"
#include "tests/backoffice/statistics/statistics_fixture.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QTabWidget>

using namespace statisticstest;
using testing::child;

namespace
{

// Checks statistics windows by comparing their lists, footers, labels and printouts with the rows
// that the fixture puts into a test shop. Each test builds one Statistics and calls open, which
// stores the test's lambda under the form name and then clicks the button; the lambda searches and
// compares. Message boxes, opened forms and print jobs collect in the struct, so they can be read
// inside the lambda or after it. Members are built in declaration order: f and dm need shop, and
// desk comes last. The print hook captures this, so the destructor clears it.
struct Statistics {
    testing::TestShop shop;
    Shop f{shop};
    DataModule dm{&shop.db()};
    clerk::Boxes boxes;
    testing::Script windows;
    QVector<grid::PrintJob> prints;
    clerk::AtMainWindow desk;

    Statistics()
    {
        f.addPurchases();
        f.addSales();
        grid::GridPrint::setHook([this](const grid::PrintJob &job) { prints << job; });
        desk.click("btn4"); // 统计报表
    }
    ~Statistics() { grid::GridPrint::setHook({}); }

    // Opens the window of `button` and acts on it.
    void open(const char *button, const char *form, const std::function<void(QDialog *)> &action)
    {
        // The action has to be registered before the click, because the click is what brings the
        // window up and the script looks for the action under the form's name.
        windows.on[QLatin1String(form)] = action;
        desk.click(button);
        // The comparisons live inside the action, so a window that never opened would skip them
        // all and the test would pass; this check turns that case into a failure.
        QVERIFY(windows.opened.contains(QLatin1String(form)));
    }
};

// Finds the footer by grid name and field name, so the expected text does not depend on the
// position of the column.
QString footer(QWidget *w, const char *grid, const char *column)
{
    return child<grid::DataGrid>(w, QLatin1String(grid))->footerText(QLatin1String(column));
}

} // namespace

class TestStatisticsWindows : public QObject
{
    Q_OBJECT
  private Q_SLOTS:
    // 商品采购统计: the month's lines by default; the supplier picked in Form51 (tag 12), the kind
    // 退货单 chosen; the print preview's header.
    void goodsPurchaseStatistics()
    {
        Statistics s;
        s.open("btn34", "Form21", [&](QDialog *w) {
            QCOMPARE(w->windowTitle(), QStringLiteral("商品采购统计"));
            QCOMPARE(child<QDateEdit>(w, "dtp1")->date(), MonthStart);
            QCOMPARE(child<QComboBox>(w, "cbb1")->currentText(), QStringLiteral("所有员工"));
            QCOMPARE(child<QComboBox>(w, "cbb2")->currentText(), QStringLiteral("所有仓库"));
            QVERIFY(!child<QComboBox>(w, "cbb3")->isEditable());
            clerk::click(w, "btn4");
            // CJ2 holds two equal lines and both must appear; a search that merged duplicates
            // would list three rows and lower both sums.
            QCOMPARE(testing::listed(w, "dbgrdh1", {"id", "sl", "zje"}),
                     (QStringList{"CJ1|10|100", "CJ2|5|15", "CJ2|5|15", "CT1|-2|-20"}));
            // The count is of listed lines, not of distinct documents: three document numbers give
            // four rows. The sums include the return with its minus sign, so 10 + 5 + 5 - 2 = 18
            // and 100 + 15 + 15 - 20 = 110.
            QCOMPARE(footer(w, "dbgrdh1", "id"), QStringLiteral("单据合计:4"));
            QCOMPARE(footer(w, "dbgrdh1", "sl"), QStringLiteral("18"));
            QCOMPARE(footer(w, "dbgrdh1", "zje"), QStringLiteral("110"));

            // The picker's action is set before btn3 is pressed, since it has to be there when
            // Form51 opens from within this window.
            s.windows.on[QStringLiteral("Form51")] = [](QDialog *picker) {
                clerk::doubleClick(picker, "dbgrdh1", QStringLiteral("ghsmc"), QStringLiteral("甲供货商"));
            };
            clerk::click(w, "btn3");
            QCOMPARE(child<QLineEdit>(w, "edt1")->text(), QStringLiteral("甲供货商"));
            clerk::click(w, "btn4");
            // With the supplier set, CJ1 and CT1 remain: 10 - 2 = 8 pieces and 100 - 20 = 80.
            QCOMPARE(footer(w, "dbgrdh1", "sl"), QStringLiteral("8"));
            QCOMPARE(footer(w, "dbgrdh1", "zje"), QStringLiteral("80"));
            // The supplier stays in the box, so this search applies both filters together.
            clerk::choose(w, "cbb3", QStringLiteral("退货单"));
            clerk::click(w, "btn4");
            QCOMPARE(testing::listed(w, "dbgrdh1", {"id", "sl", "zje"}), QStringList{"CT1|-2|-20"});

            clerk::click(w, "btn6");
            QCOMPARE(s.prints.size(), 1);
            QCOMPARE(s.prints[0].title, QStringLiteral("商品采购统计"));
            QCOMPARE(s.prints[0].dateText, QStringLiteral("业务范围:2026-03-01 至 2026-03-15"));
            QVERIFY(s.prints[0].rightText.startsWith(QStringLiteral("报表时间:")));
            clerk::click(w, "btn7");
            QVERIFY(!w->isVisible());
        });
        QVERIFY(s.boxes.shown.isEmpty());
    }

    // A failing search shows 0x210002 with the support address and leaves the list empty.
    void goodsPurchaseFailure()
    {
        Statistics s;
        s.open("btn34", "Form21", [&](QDialog *w) {
            // The table is renamed once the window is open, so that opening it succeeds and the
            // search is the step that meets the missing table.
            s.shop.exec(QStringLiteral("ALTER TABLE thsp RENAME TO thsp_gone"));
            clerk::click(w, "btn4");
            QCOMPARE(s.boxes.shown.size(), 1);
            // The text is compared by its beginning because an address follows it.
            QVERIFY(s.boxes.shown[0].text.startsWith(
                QStringLiteral("错误码: 0x210002\n\n数据查询错误，请将上面的错误码发送至:")));
            QVERIFY(testing::listed(w, "dbgrdh1", {"id"}).isEmpty());
        });
    }

    // 员工采购统计: a warehouse lists its documents and every voucher; the lines of a receipt; a
    // voucher leaves them shown.
    void employeePurchaseStatistics()
    {
        Statistics s;
        s.open("btn35", "Form22", [&](QDialog *w) {
            QCOMPARE(w->windowTitle(), QStringLiteral("员工采购统计"));
            QVERIFY(testing::listed(w, "dbgrdh1", {"dh"}).isEmpty()); // empty until 查找
            clerk::choose(w, "cbb1", QStringLiteral("一号库"));
            clerk::click(w, "btn4");
            // The return and the money paid stand in one list with the receipt: the return carries
            // negative amounts, and the voucher has nothing payable but 50 paid.
            QCOMPARE(testing::listed(w, "dbgrdh1", {"dh", "ywlx", "yfje", "sfje"}),
                     (QStringList{"CJ1|采购进货|100|60", "CT1|采购退货|-20|-20", "GF1|现金|0|50"}));
            QCOMPARE(footer(w, "dbgrdh1", "rq"), QStringLiteral("单据合计：3"));
            clerk::clickRow(w, "dbgrdh1", QStringLiteral("dh"), QStringLiteral("CT1"));
            // The lines of a return show positive quantity and amount, although the document list
            // above shows the same return as -20.
            QCOMPARE(testing::listed(w, "dbgrdh2", {"id", "sl", "zje"}), QStringList{"A001|2|20"});
            QCOMPARE(footer(w, "dbgrdh2", "id"), QStringLiteral("单据合计: 1"));
            clerk::clickRow(w, "dbgrdh1", QStringLiteral("dh"), QStringLiteral("GF1"));
            // The same row as before is expected here: a voucher has no goods lines, and selecting
            // it must not clear the lines of CT1. The salesman window differs, as its line list
            // goes empty for a payment.
            QCOMPARE(testing::listed(w, "dbgrdh2", {"id", "sl", "zje"}), QStringList{"A001|2|20"});
            clerk::choose(w, "cbb3", QStringLiteral("付款单"));
            clerk::click(w, "btn4");
            QCOMPARE(testing::listed(w, "dbgrdh1", {"dh"}), QStringList{"GF1"});
            clerk::click(w, "btn6");
            QCOMPARE(s.prints.size(), 1);
            QCOMPARE(s.prints[0].title, QStringLiteral("员工采购单"));
            QCOMPARE(s.prints[0].dateText, QStringLiteral("业务时间:2026-03-01 至 2026-03-15"));
        });
        QVERIFY(s.boxes.shown.isEmpty());
    }

    // 业务员销售统计, page 1: the documents with profit and margin, the lines and kind of the
    // current one; 付款单 greys out the warehouse; the landscape print.
    void salesmanDocuments()
    {
        Statistics s;
        s.open("btn39", "Form26", [&](QDialog *w) {
            QCOMPARE(w->windowTitle(), QStringLiteral("业务员销售统计"));
            clerk::click(w, "btn4");
            QCOMPARE(testing::listed(w, "dbgrdh1", {"id", "djsm", "ml", "mll"}),
                     (QStringList{"LS1|零售销售|12|40", "LS2|零售销售|12|1200", "PF1|批发销售|20|40",
                                  "XT1|商品退货|-8|40", "KF1|现金|0|0"}));
            QCOMPARE(footer(w, "dbgrdh1", "id"), QStringLiteral("单据合计：5"));
            // The return takes its profit off and the payment adds nothing: 12 + 12 + 20 - 8 + 0 =
            // 36.
            QCOMPARE(footer(w, "dbgrdh1", "ml"), QStringLiteral("36"));
            clerk::clickRow(w, "dbgrdh1", QStringLiteral("id"), QStringLiteral("PF1"));
            QCOMPARE(child<QLabel>(w, "lbl2")->text(), QStringLiteral("商品批发销售"));
            QCOMPARE(testing::listed(w, "dbgrdh2", {"spid", "sl", "zje"}), QStringList{"A001|5|50"});
            clerk::clickRow(w, "dbgrdh1", QStringLiteral("id"), QStringLiteral("KF1"));
            QCOMPARE(child<QLabel>(w, "lbl2")->text(), QStringLiteral("客户现金支付"));
            QVERIFY(testing::listed(w, "dbgrdh2", {"spid"}).isEmpty());

            // The warehouse is chosen before the kind, so 二号库 is still standing in the disabled
            // box when the payment is searched for.
            clerk::choose(w, "cbb1", QStringLiteral("二号库"));
            clerk::choose(w, "cbb3", QStringLiteral("付款单"));
            QVERIFY(!child<QComboBox>(w, "cbb1")->isEnabled());
            clerk::click(w, "btn4");
            QCOMPARE(testing::listed(w, "dbgrdh1", {"id"}), QStringList{"KF1"});

            s.windows.on[QStringLiteral("Form76")] = [](QDialog *picker) {
                clerk::doubleClick(picker, "dbgrdh1", QStringLiteral("khmc"), QStringLiteral("乙客户"));
            };
            clerk::click(w, "btn5");
            QCOMPARE(child<QLineEdit>(w, "edt1")->text(), QStringLiteral("乙客户"));

            clerk::click(w, "chk2");
            clerk::click(w, "btn1");
            QCOMPARE(s.prints.size(), 1);
            QCOMPARE(s.prints[0].title, QStringLiteral("销售明细"));
            QCOMPARE(s.prints[0].dateText, QStringLiteral("日期:2026-03-01 至 2026-03-15"));
            QVERIFY(s.prints[0].rightText.startsWith(QStringLiteral("报表日期:")));
            QVERIFY(s.prints[0].landscape);
        });
        QVERIFY(s.boxes.shown.isEmpty());
    }

    // Page 2: the salesman's summary under its two-level titles and per customer; printed with
    // the bands, upright unless 横向打印 is ticked.
    void salesmanPerformance()
    {
        Statistics s;
        s.open("btn39", "Form26", [&](QDialog *w) {
            child<QTabWidget>(w, "pgc1")->setCurrentIndex(1);
            QCOMPARE(child<QComboBox>(w, "cbb6")->currentText(), QStringLiteral("张三"));
            clerk::click(w, "btn8");
            // 张三: LS1 30/30 and LS2 30/0; the wholesale PF1 counts in nothing.
            QCOMPARE(testing::listed(w, "dbgrdh3", {"ygmc", "xsje", "tkje", "hjje", "yhsje", "whsje"}),
                     QStringList{"张三|60|0|60|30|30"});
            QCOMPARE(footer(w, "dbgrdh3", "ygmc"), QStringLiteral("单据汇总"));
            // The two retail sales of 张三 fall on one customer and are added into one row: 30 + 30
            // sold, 30 + 0 paid, which leaves 60 - 30 = 30 unpaid.
            QCOMPARE(testing::listed(w, "dbgrdh4", {"khmc", "xsje", "yhsje", "whsje", "bz"}),
                     QStringList{"甲客户|60|30|30|销售收入"});
            auto *bands = w->findChild<grid::TitleBands *>();
            QVERIFY(bands);
            QCOMPARE(bands->titles(), (QStringList{QStringLiteral("销售商品往来金额"), QStringLiteral("结账金额")}));

            // 李四 has a return and a receipt but no retail sale: no summary row.
            clerk::choose(w, "cbb6", QStringLiteral("李四"));
            clerk::click(w, "btn8");
            QVERIFY(testing::listed(w, "dbgrdh3", {"ygmc"}).isEmpty());
            // The return gives -20 sold and -20 paid, so nothing is open. The payment has no sale
            // behind it, so 0 - 40 leaves -40 in the unpaid column.
            QCOMPARE(testing::listed(w, "dbgrdh4", {"khmc", "xsje", "yhsje", "whsje", "bz"}),
                     (QStringList{"甲客户|-20|-20|0|销售收入", "乙客户|0|40|-40|客户付款"}));

            clerk::click(w, "btn3");
            QCOMPARE(s.prints.size(), 1);
            QCOMPARE(s.prints[0].title, QStringLiteral("业绩统计"));
            QCOMPARE(s.prints[0].bands.size(), 2);
            QCOMPARE(s.prints[0].bands[0].title, QStringLiteral("销售商品往来金额"));
            // Band ranges are column indexes counted from 0. The first band begins at 1, which
            // leaves column 0 without an upper title, and the second one ends at column 5.
            QCOMPARE(s.prints[0].bands[0].first, 1);
            QCOMPARE(s.prints[0].bands[1].last, 5);
            QVERIFY(!s.prints[0].landscape);
        });
        QVERIFY(s.boxes.shown.isEmpty());
        // Checked after the window has been worked: the statistics must leave no rows behind in
        // this table.
        QCOMPARE(s.shop.count(QStringLiteral("tempjbr")), 0);
    }
};

QTEST_MAIN(TestStatisticsWindows)
#include "tst_statistics_windows.moc"
