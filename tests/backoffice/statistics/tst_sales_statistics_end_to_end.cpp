// The stock cost statistics (Form23), the goods sales statistics (Form27), the goods sales
// ranking (Form28) and the sales business analysis (Form29), opened from the main window's
// buttons and worked as a clerk works them: the filters set, the search pressed, the pages and
// charts looked at and printed; the lists, charts and figures compared with the shop's rows.
#include "tests/backoffice/clerk.h"
#include "tests/backoffice/purchasing/window_script.h"
#include "tests/support/testshop.h"

#include "backoffice/core/logic/data_module.h"
#include "platform/grid/gridprint.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDateEdit>
#include <QLabel>
#include <QLineSeries>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeView>

using testing::child;

namespace
{

// Bars of a chart as "label=value" texts, in order.
QStringList bars(QWidget *window, const char *chart)
{
    QChart *c = child<QChartView>(window, QLatin1String(chart))->chart();
    QStringList out;
    const auto series = c->series();
    auto *barSeries = series.isEmpty() ? nullptr : qobject_cast<QBarSeries *>(series.first());
    if (!barSeries || barSeries->barSets().isEmpty())
        return out;
    QBarSet *set = barSeries->barSets().first();
    const auto axes = c->axes(Qt::Horizontal);
    const auto *labels = axes.isEmpty() ? nullptr : qobject_cast<QBarCategoryAxis *>(axes.first());
    for (int i = 0; i < set->count(); ++i)
        out << (labels ? labels->at(i) : QString()) + QLatin1Char('=') + QString::number(set->at(i));
    return out;
}

QStringList linePoints(QWidget *window, const char *chart)
{
    QChart *c = child<QChartView>(window, QLatin1String(chart))->chart();
    QStringList out;
    const auto series = c->series();
    if (auto *line = series.isEmpty() ? nullptr : qobject_cast<QLineSeries *>(series.first()))
        for (const QPointF &p : line->points())
            out << QString::number(p.y());
    return out;
}

// Cells of a list: the `fields` of every row, "a|b" joined by " / ".
QString cells(QWidget *window, const char *list, const QStringList &fields)
{
    db::RowsModel *rows = testing::shownRows(window, list);
    if (!rows)
        return QString();
    QStringList out;
    for (int r = 0; r < rows->rowCount(); ++r) {
        QStringList row;
        for (const QString &f : fields)
            row << rows->data(rows->index(r, rows->columnOf(f))).toString();
        out << row.join(QLatin1Char('|'));
    }
    return out.join(QStringLiteral(" / "));
}

QString footer(QWidget *window, const char *list, const char *field)
{
    return child<grid::DataGrid>(window, QLatin1String(list))->footerText(QLatin1String(field));
}

// A shop with goods X and Y (purchase price 6), none naming a supplier; warehouses W1 and W2;
// X's cost price 7 in W1. On 2026-03-15 (today) a retail sale of 3 × X at 10 from W1; in the
// statistics rows X sold 3 and 2 at 10 (profit 12 and 8) and Y for 100 (profit 5); the ledger of
// 2026-04 holds W1 (10, 100) and W2 (4, 50).
struct Statistics {
    testing::TestShop shop;
    DataModule dm{&shop.db()};
    clerk::Boxes boxes;
    testing::Script windows;
    qint64 w1 = shop.addWarehouse(QStringLiteral("W1"));
    qint64 w2 = shop.addWarehouse(QStringLiteral("W2"));
    std::vector<grid::PrintJob> printed;
    std::unique_ptr<clerk::AtMainWindow> desk;

    Statistics()
    {
        shop.addGoods(QStringLiteral("X"), QStringLiteral("X"), 10, 6);
        shop.addGoods(QStringLiteral("Y"), QStringLiteral("Y"), 10, 6);
        shop.setStock(QStringLiteral("X"), w1, 20, 7);
        const qint64 kh = shop.addCustomer(QStringLiteral("张三"));
        shop.exec(QStringLiteral("INSERT INTO lsxsd (id, kh, ck, xsrq, yfje, sfje, jbr) VALUES ('R1', :kh, :ck, "
                                 "'2026-03-15', 30, 30, 1)"),
                  {{"kh", kh}, {"ck", w1}});
        shop.exec(QStringLiteral("INSERT INTO lsxssp (xsid, spid, dj, sl, zje, dzl) VALUES ('R1', 'X', 10, 3, 30, 1)"));
        stat(QStringLiteral("2026-03-02"), QStringLiteral("X"), 3, 30, 12);
        stat(QStringLiteral("2026-03-03"), QStringLiteral("X"), 2, 20, 8);
        stat(QStringLiteral("2026-03-04"), QStringLiteral("Y"), 1, 100, 5);
        shop.exec(QStringLiteral("INSERT INTO kcjs (rq, ck, sl, zje) VALUES ('2026-04', :a, 10, 100), "
                                 "('2026-04', :b, 4, 50)"),
                  {{"a", w1}, {"b", w2}});
        grid::GridPrint::setHook([this](const grid::PrintJob &job) { printed.push_back(job); });
        desk = std::make_unique<clerk::AtMainWindow>();
        desk->click("btn4");
    }
    ~Statistics() { grid::GridPrint::setHook({}); }

    void stat(const QString &date, const QString &spid, double sl, double zje, double lr)
    {
        shop.exec(QStringLiteral("INSERT INTO tempxsph (bz, djh, kdrq, spid, spmc, sl, zje, lr, ck) VALUES ('xs', "
                                 "'R', :d, :s, :s, :sl, :zje, :lr, 'W1')"),
                  {{"d", date}, {"s", spid}, {"sl", sl}, {"zje", zje}, {"lr", lr}});
    }
};

} // namespace

class tst_SalesStatisticsEndToEnd : public QObject
{
    Q_OBJECT
  private Q_SLOTS:
    void stockCost();
    void goodsSalesStatistics();
    void goodsSalesRanking();
    void salesAnalysis();
    void categoryTree();
};

// 库存成本统计: the months 2026-04 to 2026-04 searched for every warehouse and for W2; the chart
// page shows one bar of the month's stock value and prints it.
void tst_SalesStatisticsEndToEnd::stockCost()
{
    Statistics s;
    s.windows.on[QStringLiteral("Form23")] = [&](QDialog *w) {
        QCOMPARE(child<QSpinBox>(w, "se2")->text(), QStringLiteral("03"));
        child<QSpinBox>(w, "se1")->setValue(2026);
        child<QSpinBox>(w, "se2")->setValue(4);
        child<QSpinBox>(w, "se4")->setValue(4);
        QCOMPARE(child<QSpinBox>(w, "se2")->text(), QStringLiteral("04"));
        clerk::click(w, "btn1");
        QCOMPARE(cells(w, "dbgrdh1", {"rq", "ckmc", "sl", "zje"}), QStringLiteral("2026-04|所有仓库|14|150"));
        QCOMPARE(footer(w, "dbgrdh1", "rq"), QStringLiteral("单据合计：1"));
        clerk::choose(w, "cbbckk", QStringLiteral("W2"));
        clerk::click(w, "btn1");
        QCOMPARE(cells(w, "dbgrdh1", {"rq", "ckmc", "sl", "zje"}), QStringLiteral("2026-04|W2|4|50"));
        child<QComboBox>(w, "cbbckk")->setCurrentIndex(0);
        child<QTabWidget>(w, "pgc1")->setCurrentIndex(1);
        QCOMPARE(bars(w, "cht1"), QStringList{QStringLiteral("2026-04=150")});
        QCOMPARE(child<QChartView>(w, "cht1")->chart()->title(), QStringLiteral("库存成本统计 - 所有仓库"));
        // 搜索 on the chart page leaves the table as it was.
        child<QSpinBox>(w, "se2")->setValue(1);
        child<QSpinBox>(w, "se4")->setValue(1);
        clerk::click(w, "btn1");
        QVERIFY(bars(w, "cht1").isEmpty());
        QCOMPARE(cells(w, "dbgrdh1", {"rq", "ckmc", "zje"}), QStringLiteral("2026-04|W2|50"));
        clerk::click(w, "btn3");
        QCOMPARE(s.printed.size(), size_t(1));
        QVERIFY(!s.printed[0].picture.isNull());
        QCOMPARE(s.printed[0].title, QStringLiteral("库存成本统计"));
        QCOMPARE(s.printed[0].dateText, QStringLiteral("统计时间:2026-01 至 2026-01"));
        clerk::click(w, "btn2");
    };
    s.desk->click("btn36");
    QCOMPARE(s.windows.opened, QStringList{QStringLiteral("Form23")});
    QVERIFY(s.boxes.shown.isEmpty());
}

// 商品销售统计: the summary and category pages of this month; the chart page draws the
// category's bar; a kind typed that is none of the list's fails with its error code; the detail
// lists the retail line of goods without a supplier.
void tst_SalesStatisticsEndToEnd::goodsSalesStatistics()
{
    Statistics s;
    s.windows.on[QStringLiteral("Form27")] = [&](QDialog *w) {
        auto *pages = child<QTabWidget>(w, "pgc2");
        clerk::click(w, "btn2");
        QCOMPARE(cells(w, "dbgrdh1", {"dh", "spid", "ghsmc", "sl", "zje", "lr", "lrl", "ckmc"}),
                 QStringLiteral("R1|X||3|30|12|40|W1"));
        QCOMPARE(footer(w, "dbgrdh1", "lrl"), QStringLiteral("40"));
        pages->setCurrentIndex(1);
        QVERIFY(!child<QComboBox>(w, "cbb1")->isEnabled());
        clerk::click(w, "btn2");
        QCOMPARE(cells(w, "dbgrdh2", {"spid", "sl", "zje", "lr", "lrl"}),
                 QStringLiteral("X|5|50|20|40 / Y|1|100|94|94"));
        QCOMPARE(footer(w, "dbgrdh2", "spmc"), QStringLiteral("商品合计2项"));
        pages->setCurrentIndex(3);
        QCOMPARE(bars(w, "cht1").size(), 1);
        QVERIFY(bars(w, "cht1").first().endsWith(QStringLiteral("=150")));
        clerk::click(w, "btn5");
        QCOMPARE(s.printed.size(), size_t(1));
        QVERIFY(!s.printed[0].picture.isNull());
        pages->setCurrentIndex(2);
        clerk::click(w, "btn5");
        QCOMPARE(s.printed.size(), size_t(2));
        QCOMPARE(s.printed[1].rows.size(), 1);
        pages->setCurrentIndex(0);
        clerk::choose(w, "cbb3", QStringLiteral("别的单据"));
        clerk::click(w, "btn2");
        QCOMPARE(s.boxes.texts(), QStringList{QStringLiteral("Error Code: 0x270001")});
        clerk::click(w, "btn1");
    };
    s.desk->click("btn40");
    QCOMPARE(s.windows.opened, QStringList{QStringLiteral("Form27")});
}

// 商品销售排行: X (profit 20, margin 40) ranks before Y (profit 5) although no goods item names a
// supplier; the chart's first bar is X's sales amount; the plan buttons open the plan window.
void tst_SalesStatisticsEndToEnd::goodsSalesRanking()
{
    Statistics s;
    s.windows.on[QStringLiteral("Form28")] = [&](QDialog *w) {
        clerk::click(w, "btn1");
        QCOMPARE(cells(w, "dbgrdh1", {"spid", "sl", "zje", "lr", "lrl"}), QStringLiteral("X|5|50|20|40 / Y|1|100|5|5"));
        QCOMPARE(footer(w, "dbgrdh1", "spmc"), QStringLiteral("品种合计：2"));
        QCOMPARE(bars(w, "cht1"), (QStringList{QStringLiteral("X=50"), QStringLiteral("Y=100")}));
        QCOMPARE(child<QChartView>(w, "cht1")->chart()->title(), QStringLiteral("2026-03-01 至 2026-03-15 总销售额"));
        // A warehouse text none of the list's: every warehouse and every goods name.
        clerk::type(w, "edt1", QStringLiteral("Y"));
        clerk::choose(w, "cbb1", QStringLiteral("无此仓库"));
        clerk::click(w, "btn1");
        QCOMPARE(cells(w, "dbgrdh1", {"spid"}), QStringLiteral("X / Y"));
        clerk::choose(w, "cbb1", QStringLiteral("W1"));
        clerk::click(w, "btn1");
        QCOMPARE(cells(w, "dbgrdh1", {"spid"}), QStringLiteral("Y"));
        // The plan window on its purchase page, then on its return page.
        child<QPushButton>(w, "btn2")->click();
        child<QPushButton>(w, "btn5")->click();
        child<QPushButton>(w, "btn3")->click();
    };
    QStringList planPages;
    s.windows.on[QStringLiteral("Form73")] = [&](QDialog *plans) {
        planPages << child<QTabWidget>(plans, "pgc1")->tabText(child<QTabWidget>(plans, "pgc1")->currentIndex());
        plans->close();
    };
    s.desk->click("btn41");
    QCOMPARE(s.windows.opened,
             (QStringList{QStringLiteral("Form28"), QStringLiteral("Form73"), QStringLiteral("Form73")}));
    QCOMPARE(planPages, (QStringList{QStringLiteral("进货计划"), QStringLiteral("退货计划")}));
    QVERIFY(s.boxes.shown.isEmpty());
}

// 销售营业分析: opened on today's composite figures (one retail sale of 3 × X at 10, cost price 7:
// cost 21, profit 9, margin 30%); the day view as a line chart; the month view printed.
void tst_SalesStatisticsEndToEnd::salesAnalysis()
{
    Statistics s;
    s.shop.exec(QStringLiteral("INSERT INTO tempyyfx (rq, xssl, xsje, xscb, xslr) VALUES ('2026-03-14', 1, 10, 6, 4), "
                               "('2026-03-15', 3, 30, 21, 9)"));
    s.windows.on[QStringLiteral("Form29")] = [&](QDialog *w) {
        QCOMPARE(child<QLabel>(w, "lbe60")->text(), QStringLiteral("21"));
        QCOMPARE(child<QLabel>(w, "lbe62")->text(), QStringLiteral("9"));
        QCOMPARE(child<QLabel>(w, "lbe64")->text(), QStringLiteral("30%"));
        QCOMPARE(child<QLabel>(w, "lbe14")->text(), QStringLiteral("1"));
        QCOMPARE(child<QLabel>(w, "lbl3")->text(), QStringLiteral("统计时间：2026-03-15 至 2026-03-15"));
        QCOMPARE(child<QLabel>(w, "lbl4")->text(), QStringLiteral("当前时间：2026-03-15 10:20:30 星期日"));
        // A single warehouse computes nothing.
        clerk::choose(w, "cbb1", QStringLiteral("W1"));
        child<QDateEdit>(w, "dtp1")->setDate(QDate(2026, 1, 1));
        clerk::click(w, "btn1");
        QCOMPARE(child<QLabel>(w, "lbl3")->text(), QStringLiteral("统计时间：2026-01-01 至 2026-03-15"));
        QCOMPARE(child<QLabel>(w, "lbe14")->text(), QStringLiteral("1"));
        child<QTabWidget>(w, "pgc1")->setCurrentIndex(1);
        clerk::click(w, "btn7");
        QCOMPARE(cells(w, "dbgrdh4", {"rq", "xsje", "lrl"}), QStringLiteral("2026-03-14|10|40 / 2026-03-15|30|30"));
        clerk::click(w, "chk1");
        QCOMPARE(linePoints(w, "cht1"), (QStringList{QStringLiteral("10"), QStringLiteral("30")}));
        clerk::click(w, "btn5");
        QCOMPARE(s.printed.size(), size_t(1));
        QVERIFY(!s.printed[0].picture.isNull());
        QVERIFY(s.printed[0].landscape);
        QCOMPARE(s.printed[0].title, QStringLiteral("按日销售营业分析"));
        child<QTabWidget>(w, "pgc1")->setCurrentIndex(2);
        QCOMPARE(child<QSpinBox>(w, "se1")->text(), QStringLiteral("2025"));
        child<QSpinBox>(w, "se4")->setValue(4);
        clerk::click(w, "btn10");
        QCOMPARE(cells(w, "dbgrdh5", {"tjrq", "sl", "zje"}), QStringLiteral("2026-04|14|150"));
        clerk::click(w, "btn8");
        QCOMPARE(s.printed.size(), size_t(2));
        QCOMPARE(s.printed[1].dateText, QStringLiteral("日期范围:2025-03 至 2026-04"));
        QCOMPARE(s.printed[1].rows.size(), 1);
        clerk::click(w, "btn9");
    };
    s.desk->click("btn42");
    QCOMPARE(s.windows.opened, QStringList{QStringLiteral("Form29")});
    QVERIFY(s.boxes.shown.isEmpty());
}

// The category tree of 按供货商统计: read-only; a double click on a category without children
// takes its name, on the root "全部类别", on one with children and a parent nothing.
void tst_SalesStatisticsEndToEnd::categoryTree()
{
    Statistics s;
    const qint64 root = s.shop.defaultCategory();
    s.shop.exec(QStringLiteral("INSERT INTO lb (name, parentid) VALUES ('食品', :p)"), {{"p", root}});
    const qint64 food = s.shop.value(QStringLiteral("SELECT id FROM lb WHERE name = '食品'")).toLongLong();
    s.shop.exec(QStringLiteral("INSERT INTO lb (name, parentid) VALUES ('饼干', :p)"), {{"p", food}});
    s.windows.on[QStringLiteral("Form27")] = [&](QDialog *w) {
        child<QTabWidget>(w, "pgc1")->setCurrentIndex(1);
        auto *box = child<QLineEdit>(w, "edt2");
        QCOMPARE(box->text(), QStringLiteral("全部类别"));
        // The tree shown over the window once the box is clicked.
        QTreeView *tree = nullptr;
        auto pick = [&](const QString &name) {
            QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
            tree = nullptr;
            for (QTreeView *t : w->findChildren<QTreeView *>(QStringLiteral("DBTV1")))
                if (t->isVisible() && t->parentWidget()->objectName() == QLatin1String("pnl3"))
                    tree = t;
            QVERIFY(tree);
            QCOMPARE(tree->editTriggers(), QAbstractItemView::NoEditTriggers);
            tree->expandAll();
            const QModelIndexList found =
                tree->model()->match(tree->model()->index(0, 0), Qt::DisplayRole, name, 1, Qt::MatchRecursive);
            QCOMPARE(found.size(), 1);
            tree->setCurrentIndex(found.first());
            emit tree->doubleClicked(found.first());
        };
        pick(QStringLiteral("饼干"));
        QCOMPARE(box->text(), QStringLiteral("饼干"));
        pick(QStringLiteral("食品"));
        QCOMPARE(box->text(), QStringLiteral("饼干"));
        QVERIFY(tree->isVisible());
        pick(s.shop.value(QStringLiteral("SELECT name FROM lb WHERE id = :r"), {{"r", root}}).toString());
        QCOMPARE(box->text(), QStringLiteral("全部类别"));
        w->close();
    };
    s.desk->click("btn40");
}

QTEST_MAIN(tst_SalesStatisticsEndToEnd)
#include "tst_sales_statistics_end_to_end.moc"
