// Price adjustment: the price view, the price change dialog with its log rows, the log page,
// and the single-item discount windows, driven headless through their controls.
#include "backoffice/core/data_module.h"
#include "backoffice/goods/single_item_discounts_window.h"
#include "backoffice/goods/category_model.h"
#include "backoffice/goods/price_adjustment_window.h"
#include "backoffice/goods/price_change_dialog.h"
#include "backoffice/goods/single_item_rate_dialog.h"
#include "platform/db/rowsmodel.h"
#include "platform/grid/datagrid.h"
#include "platform/grid/gridprint.h"
#include "platform/sys/clock.h"
#include "platform/ui/modal.h"
#include "tests/support/testshop.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTimeEdit>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QtTest>

using testing::TestShop;

namespace
{

struct Shop {
    TestShop shop;
    DataModule dm{&shop.db()};
    Shop()
    {
        shop.addGoods(QStringLiteral("1001"), QStringLiteral("可乐"), 12.5, 6);
        shop.addGoods(QStringLiteral("1002"), QStringLiteral("雪碧"), 10, 6);
        shop.exec(QStringLiteral("UPDATE spxx SET dzll = 1"));
        shop.exec(QStringLiteral("DELETE FROM hyjbxx"));
        shop.exec(
            QStringLiteral("INSERT INTO hyjbxx (jbid, jbmc, zkl) VALUES ('01', '银卡', 0.9), ('02', '金卡', 0.85)"));
    }
};

void selectGoods(PriceAdjustmentWindow &w, const QString &id)
{
    db::RowsModel *m = w.goodsModel();
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->rawValue(r, QStringLiteral("id")).toString() == id) {
            w.dbgrdh1->setCurrentRow(r);
            return;
        }
    QFAIL("goods not listed");
}

QStringList viewRow(PriceAdjustmentWindow &w, int row)
{
    QStringList cells;
    for (int c = 0; c < w.priceViewModel()->columnCount(); ++c)
        cells << w.priceViewModel()->index(row, c).data().toString();
    return cells;
}

QStringList line(QTreeWidget *list, int row)
{
    QStringList cells;
    for (int c = 0; c < 5; ++c)
        cells << list->topLevelItem(row)->text(c);
    return cells;
}

// Types into an edit as the user does (the edit then counts as edited).
void type(QLineEdit *edit, const QString &text)
{
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

} // namespace

class TestGoodsPrice : public QObject
{
    Q_OBJECT
  private Q_SLOTS:
    void priceViewOfTheClickedGoods()
    {
        Shop s;
        s.shop.exec(QStringLiteral("INSERT INTO dxdz (spid, jbid, dxdz) VALUES ('1001', '02', 0.8)"));
        PriceAdjustmentWindow w;
        QCOMPARE(w.dbgrdh1->footerText(QStringLiteral("spmc")), QStringLiteral("商品合计：2"));
        selectGoods(w, QStringLiteral("1001"));
        w.dbgrdh1CellClick();
        QCOMPARE(w.priceViewModel()->rowCount(), 3);
        QCOMPARE(viewRow(w, 0), (QStringList{"普通客户", "可乐", "12.5", "1", "1", "无", "1", "否", "0", "12.5"}));
        QCOMPARE(viewRow(w, 1), (QStringList{"银卡", "可乐", "12.5", "1", "0.9", "无", "0.9", "否", "0", "11.25"}));
        QCOMPARE(viewRow(w, 2), (QStringList{"金卡", "可乐", "12.5", "1", "0.85", "0.8", "0.8", "否", "0", "10"}));
    }

    void searchAndCategory()
    {
        Shop s;
        PriceAdjustmentWindow w;
        w.edt1->setText(QStringLiteral("碧"));
        w.btn1->click();
        QCOMPARE(w.goodsModel()->rowCount(), 1);
        QCOMPARE(w.dbgrdh1->footerText(QStringLiteral("spmc")), QStringLiteral("商品合计：1"));
        w.DBTV1->setCurrentIndex(w.categories()->index(0, 0));
        w.DBTV1Click();
        QCOMPARE(w.goodsModel()->rowCount(), 2);
    }

    void priceChangeWritesItsLogRow()
    {
        Shop s;
        PriceAdjustmentWindow w;
        selectGoods(w, QStringLiteral("1002"));
        w.dbgrdh1CellClick();
        QCOMPARE(viewRow(w, 0).at(9), QStringLiteral("10"));
        ui::setModalHook([&](QDialog *d) {
            auto *f = qobject_cast<PriceChangeDialog *>(d);
            QVERIFY(f);
            QCOMPARE(f->edt4->text(), QStringLiteral("10"));
            QVERIFY(!f->edt6->isEnabled());
            QVERIFY(!f->chk3->isEnabled());
            type(f->edt4, QStringLiteral("12"));
            f->btn2->click();
        });
        w.dbgrdh1DblClick();
        QVERIFY(s.shop.shown.isEmpty());
        const auto log = s.shop.rows(QStringLiteral("SELECT djrq, spid, spmc, nr FROM spdjb"));
        QCOMPARE(log.size(), 1);
        QCOMPARE(log[0][3].toString(), QStringLiteral("商品售价由10改为12"));
        QCOMPARE(s.shop.value(QStringLiteral("SELECT sj FROM spxx WHERE id = '1002'")).toDouble(), 12.0);
        // The list shows the new price on the same row.
        QCOMPARE(w.goodsModel()->rawValue(w.dbgrdh1->currentRow(), QStringLiteral("sj")).toDouble(), 12.0);
        // So does the price view of the goods item.
        QCOMPARE(viewRow(w, 0).at(2), QStringLiteral("12"));
        QCOMPARE(viewRow(w, 1).at(9), QStringLiteral("10.8"));
    }

    void specialPriceAndRefusals()
    {
        Shop s;
        PriceAdjustmentWindow w;
        selectGoods(w, QStringLiteral("1001"));
        ui::setModalHook([&](QDialog *d) {
            auto *f = qobject_cast<PriceChangeDialog *>(d);
            QVERIFY(f);
            type(f->edt5, QStringLiteral("1.5"));
            f->btn2->click();
            QVERIFY(f->isVisible());
            type(f->edt5, QStringLiteral("0.9"));
            f->chk2->click();
            QVERIFY(f->edt6->isEnabled());
            type(f->edt6, QStringLiteral("9"));
            f->chk3->click();
            QVERIFY(f->dtp1->isEnabled());
            f->dtp1->setDate(QDate(2026, 3, 20));
            f->dtp2->setTime(QTime(9, 0, 0));
            f->dtp3->setDate(QDate(2026, 3, 31));
            f->dtp4->setTime(QTime(18, 30, 0));
            f->btn1->click(); // no single-item discount for special goods
            f->btn2->click();
        });
        w.dbgrdh1DblClick();
        QCOMPARE(s.shop.shown.size(), 2);
        QCOMPARE(s.shop.shown[0].text, QStringLiteral("请在 0 到 1 之间选择折扣率。"));
        QCOMPARE(s.shop.shown[1].text, QStringLiteral("不能针对特价商品进行单项打折。"));
        QCOMPARE(
            s.shop.value(QStringLiteral("SELECT nr FROM spdjb")).toString(),
            QStringLiteral("商品折扣由1改为0.9调为特价商品.商品特价由0改为9特价调为有时效:期限为2026/3/209:00:00 至 "
                           "2026/3/3118:30:00"));
        const auto g =
            s.shop.rows(QStringLiteral("SELECT dzll, tjsp, tj, tjqx, ks, js FROM spxx WHERE id = '1001'"))[0];
        QCOMPARE(g[0].toDouble(), 0.9);
        QCOMPARE(g[1].toInt(), 1);
        QCOMPARE(g[2].toDouble(), 9.0);
        QCOMPARE(g[3].toInt(), 1);
        QCOMPARE(g[4].toString(), QStringLiteral("2026-03-20 09:00:00"));
        QCOMPARE(g[5].toString(), QStringLiteral("2026-03-31 18:30:00"));

        // Opened again: the stored period is shown; clearing the special flag clears the period.
        s.shop.clearShown();
        ui::setModalHook([&](QDialog *d) {
            auto *f = qobject_cast<PriceChangeDialog *>(d);
            QCOMPARE(f->dtp1->date(), QDate(2026, 3, 20));
            QCOMPARE(f->dtp4->time(), QTime(18, 30, 0));
            QVERIFY(f->chk3->isChecked());
            f->chk2->click();
            QVERIFY(!f->chk3->isChecked());
            f->btn2->click();
        });
        w.dbgrdh1DblClick();
        QCOMPARE(s.shop.value(QStringLiteral("SELECT nr FROM spdjb ORDER BY rowid DESC LIMIT 1")).toString(),
                 QStringLiteral("取消特价商品"));
    }

    void logPage()
    {
        Shop s;
        s.shop.exec(QStringLiteral("INSERT INTO spdjb (djrq, spid, spmc, nr) VALUES "
                                   "('2026-02-28 23:59:59', '1001', '可乐', '旧'), "
                                   "('2026-03-01 00:00:00', '1001', '可乐', '一'), "
                                   "('2026-03-10 12:00:00', '1002', '雪碧', '二')"));
        PriceAdjustmentWindow w;
        w.pgc1->setCurrentIndex(1);
        QCOMPARE(w.dtp1->dateTime(), QDateTime(QDate(2026, 3, 1), QTime(0, 0, 0)));
        QCOMPARE(w.logModel()->rowCount(), 2);
        QCOMPARE(w.dbgrdh2->footerText(QStringLiteral("djrq")), QStringLiteral("日志合计：2"));
        w.edt2->setText(QStringLiteral("雪"));
        w.btn7->click();
        QCOMPARE(w.logModel()->rowCount(), 1);
        QCOMPARE(w.logModel()->rawValue(0, QStringLiteral("nr")).toString(), QStringLiteral("二"));
        w.edt2->setText(QStringLiteral("1001"));
        w.btn7->click();
        QCOMPARE(w.logModel()->rowCount(), 1);

        grid::PrintJob printed;
        grid::GridPrint::setHook([&](const grid::PrintJob &job) { printed = job; });
        w.btn2->click();
        grid::GridPrint::setHook({});
        QCOMPARE(printed.title, QStringLiteral("调价列表"));
        QVERIFY(printed.rightText.startsWith(QStringLiteral("报表日期:")));
        QCOMPARE(printed.rows.size(), 1);
    }

    void logPageHoldsTheWholeLastDay()
    {
        Shop s;
        // The clock says 10:20:30; changes later that day and on the last chosen day count.
        s.shop.exec(QStringLiteral("INSERT INTO spdjb (djrq, spid, spmc, nr) VALUES "
                                   "('2026-03-10 23:30:00', '1001', '可乐', '十日晚'), "
                                   "('2026-03-11 00:00:00', '1001', '可乐', '十一日'), "
                                   "('2026-03-15 18:00:00', '1002', '雪碧', '今晚')"));
        PriceAdjustmentWindow w;
        w.pgc1->setCurrentIndex(1);
        QCOMPARE(w.logModel()->rowCount(), 3);
        w.dtp2->setDate(QDate(2026, 3, 10));
        w.btn7->click();
        QCOMPARE(w.logModel()->rowCount(), 1);
        QCOMPARE(w.logModel()->rawValue(0, QStringLiteral("nr")).toString(), QStringLiteral("十日晚"));
        QCOMPARE(w.dbgrdh2->footerText(QStringLiteral("djrq")), QStringLiteral("日志合计：1"));
    }

    // The discount window opened a second time from the same price change dialog shows the
    // flag its first opening saved (saving it again would otherwise undo it).
    void discountFlagShownAsSavedOnReopening()
    {
        Shop s;
        PriceAdjustmentWindow w;
        selectGoods(w, QStringLiteral("1001"));
        QList<bool> shownTicked;
        ui::setModalHook([&](QDialog *d) {
            if (auto *f = qobject_cast<PriceChangeDialog *>(d)) {
                f->btn1->click();
                f->btn1->click();
                f->btn3->click();
            } else if (auto *f = qobject_cast<SingleItemDiscountsWindow *>(d)) {
                shownTicked << f->chk1->isChecked();
                if (shownTicked.size() == 1)
                    f->chk1->click();
                f->btn2->click();
            }
        });
        w.dbgrdh1DblClick();
        QCOMPARE(shownTicked, (QList<bool>{false, true}));
        QCOMPARE(s.shop.value(QStringLiteral("SELECT dxdz FROM spxx WHERE id = '1001'")).toInt(), 1);
    }

    void singleItemDiscounts()
    {
        Shop s;
        PriceAdjustmentWindow w;
        selectGoods(w, QStringLiteral("1001"));
        w.dbgrdh1CellClick();
        QStringList before, afterRefused, after;
        QString rateShown, priceShown, caption;
        bool editsEnabled = true;
        ui::setModalHook([&](QDialog *d) {
            if (auto *f = qobject_cast<PriceChangeDialog *>(d)) {
                f->btn1->click();
            } else if (auto *f = qobject_cast<SingleItemDiscountsWindow *>(d)) {
                QCOMPARE(f->lbl2->text(), QStringLiteral("可乐"));
                QCOMPARE(f->lbl1->text(), QStringLiteral("12.5"));
                QVERIFY(!f->btn1->isEnabled());
                f->chk1->click();
                QVERIFY(f->btn1->isEnabled());
                f->btn1->click(); // nothing selected yet
                before = line(f->lv1, 2);
                f->lv1->setCurrentItem(f->lv1->topLevelItem(2));
                f->btn1->click(); // opens the rate dialog twice: refused, then saved
                afterRefused = line(f->lv1, 2);
                f->btn1->click();
                after = line(f->lv1, 2);
                f->btn2->click();
            } else if (auto *f = qobject_cast<SingleItemRateDialog *>(d)) {
                caption = f->chk1->text();
                editsEnabled = f->edt1->isEnabled();
                f->chk1->click();
                type(f->edt1, QStringLiteral("0.85"));
                priceShown = f->edt2->text();
                type(f->edt2, QStringLiteral("10"));
                rateShown = f->edt1->text();
                if (afterRefused.isEmpty()) {
                    type(f->edt1, QStringLiteral("1.5"));
                    f->btn1->click(); // refused: the line keeps its texts
                    f->reject();
                } else {
                    f->btn1->click();
                }
            }
        });
        w.dbgrdh1DblClick();
        QCOMPARE(caption, QStringLiteral("对 金卡 启用单项打折"));
        QVERIFY(!editsEnabled); // no rate yet: the box is cleared and the edits disabled
        QCOMPARE(priceShown, QStringLiteral("10.63"));
        QCOMPARE(rateShown, QStringLiteral("0.8"));
        QCOMPARE(s.shop.shown[0].text, QStringLiteral("请先选择打折项目。"));
        QCOMPARE(s.shop.shown[1].text, QStringLiteral("请在 0 到 1 之间选择折扣率。"));
        QCOMPARE(before, (QStringList{"金卡", "0.85", "无", "0.85", "10.625"}));
        QCOMPARE(afterRefused, before);
        QCOMPARE(after, (QStringList{"金卡", "0.85", "0.8", "0.8", "10"}));
        QCOMPARE(s.shop.value(QStringLiteral("SELECT dxdz FROM dxdz WHERE spid = '1001' AND jbid = '02'")).toDouble(),
                 0.8);
        QCOMPARE(s.shop.count(QStringLiteral("dxdz")), 1);
        QCOMPARE(s.shop.value(QStringLiteral("SELECT dxdz FROM spxx WHERE id = '1001'")).toInt(), 1);
        // The price view follows the saved rate.
        QCOMPARE(viewRow(w, 2).at(9), QStringLiteral("10"));
    }

    void noRetailPriceNoRateFromPrice()
    {
        Shop s;
        SingleItemDiscountsWindow list;
        list.goodsId = QStringLiteral("1001");
        list.lbl1->setText(QStringLiteral("0"));
        SingleItemRateDialog f(&list);
        f.lbl2->setText(QStringLiteral("0"));
        f.chk1->setChecked(true);
        f.show();
        f.edt1->setText(QStringLiteral("0.5"));
        type(f.edt2, QStringLiteral("3"));
        QCOMPARE(f.edt1->text(), QStringLiteral("0.5"));
        type(f.edt1, QStringLiteral("0.9"));
        QCOMPARE(f.edt2->text(), QStringLiteral("0"));
    }
};

QTEST_MAIN(TestGoodsPrice)
#include "tst_goods_price.moc"
