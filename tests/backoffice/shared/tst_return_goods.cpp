// The return goods search Form66 and its quantity dialog Form67 for the three kinds of return,
// driven headless through their controls; read back from the tables.
#include "backoffice/core/logic/data_module.h"
#include "backoffice/shared/return_goods_search.h"
#include "common/session.h"
#include "platform/db/rowsmodel.h"
#include "platform/grid/datagrid.h"
#include "platform/ui/modal.h"
#include "tests/backoffice/purchasing/window_script.h"
#include "tests/support/testshop.h"
#include "tests/support/ui/widgets.h"

#include <QApplication>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>
#include <functional>

using lists::ReturnKind;
using testing::child;
using testing::rowsOf;
using testing::Script;

namespace
{

// Makes the goods row `spid` current in the search's list and double-clicks it.
bool pick(QWidget *w, const QString &spid)
{
    // Setting the current row and emitting the signal stands in for a real double click. The
    // quantity dialog is answered by the script before the emit returns, so callers can check the
    // result at once. False means that the goods item is not in the list as now filtered, which is
    // why callers wrap the call in QVERIFY.
    db::RowsModel *rows = rowsOf(w, "dbgrdh1");
    for (int r = 0; r < rows->rowCount(); ++r) {
        if (rows->rawValue(r, QStringLiteral("id")).toString() == spid) {
            auto *g = child<grid::DataGrid>(w, QStringLiteral("dbgrdh1"));
            g->setCurrentRow(r);
            emit g->rowActivated(r);
            return true;
        }
    }
    return false;
}

// The quantity dialog: types quantity and price (when given) and confirms.
std::function<void(QDialog *)> quantityDialog(const QString &quantity, const QString &price = {})
{
    // Captures by value, since the returned function runs long after the arguments are gone. A
    // null price leaves the offered one in the field, whereas an empty but non-null price clears
    // it; the "no price" case depends on that difference.
    return [=](QDialog *d) {
        child<QLineEdit>(d, QStringLiteral("edt1"))->setText(quantity);
        if (!price.isNull())
            child<QLineEdit>(d, QStringLiteral("edt2"))->setText(price);
        testing::click(d, "btn1");
    };
}

// A return window as the dialogs see it.
struct Opener : lists::ReturnLinesOpener {
    QString number = QStringLiteral("CT2603151020304");
    // Counts how often the search asks the return window to show its lines again: once per written
    // line and not at all for a refused one.
    int reloads = 0;
    QString returnNumber() const override { return number; }
    QDate returnDate() const override { return QDate(2026, 3, 15); }
    void reloadLines() override { ++reloads; }
};

// A shop with goods G (purchase price 4, retail 9, wholesale 7) stocked 3 in W and 2 in V.
struct Fixture {
    // Members are initialised in the order of declaration: the data module and both warehouses use
    // the shop, so it has to stay first.
    testing::TestShop shop;
    DataModule dm{&shop.db()};
    qint64 w = shop.addWarehouse(QStringLiteral("W"));
    qint64 v = shop.addWarehouse(QStringLiteral("V"));
    Opener opener;
    Fixture()
    {
        // The written lines carry only the part after the colon as their operator.
        shop::setOperatorText(QStringLiteral("操作员:录入员"));
        shop.addGoods(QStringLiteral("G"), QStringLiteral("矿泉水"), 9, 4);
        shop.addGoods(QStringLiteral("H"), QStringLiteral("面包"), 6, 3);
        shop.exec(QStringLiteral("UPDATE spxx SET pf = 7, sccs = '甲厂', ggxh = '500ml' WHERE id = 'G'"));
        shop.setStock(QStringLiteral("G"), w, 3);
        shop.setStock(QStringLiteral("G"), v, 2);
    }
    // Reads the total kept on the goods record, the column kc of spxx. The table kc, with a row
    // per warehouse, is a different thing and is not changed by adding a return line.
    double total(const QString &spid)
    {
        return shop.value(QStringLiteral("SELECT kc FROM spxx WHERE id = :id"), {{"id", spid}}).toDouble();
    }
    QStringList lines()
    {
        // Each line becomes 14 fields joined by "|", in the order they were inserted. An unset
        // price gives an empty field, which shows whether a price went to jj (purchase) or sj
        // (sale). jm stays out of the text.
        QStringList all;
        for (const QVariantList &r :
             shop.rows(QStringLiteral("SELECT spid, dh, sl, jj, sj, zje, spmc, jm, ggxh, dw, sccs, rq, czy, tag, "
                                      "ifnull(bz, '') FROM tmp ORDER BY rowid")))
            all << r[0].toString() + QLatin1Char('|') + r[1].toString() + QLatin1Char('|') + r[2].toString() +
                       QLatin1Char('|') + r[3].toString() + QLatin1Char('|') + r[4].toString() + QLatin1Char('|') +
                       r[5].toString() + QLatin1Char('|') + r[6].toString() + QLatin1Char('|') + r[8].toString() +
                       QLatin1Char('|') + r[9].toString() + QLatin1Char('|') + r[10].toString() + QLatin1Char('|') +
                       r[11].toString() + QLatin1Char('|') + r[12].toString() + QLatin1Char('|') + r[13].toString() +
                       QLatin1Char('|') + r[14].toString();
        return all;
    }
    // Opens the search with `kind` and lets `act` work on it while it is shown.
    void openSearch(ReturnKind kind, Script &s, const std::function<void(QDialog *)> &act)
    {
        // The action has to be registered before the dialog is shown, because it runs while the
        // dialog is open. Each action in these tests ends by closing the search itself.
        s.on[QStringLiteral("Form66")] = act;
        ui::showModal(new ReturnGoodsSearch(kind, &opener));
    }
};

} // namespace

class TestReturnGoods : public QObject
{
    Q_OBJECT
  private slots:
    void eachKindWritesItsLine_data();
    void eachKindWritesItsLine();
    void purchaseReturnIsCheckedAgainstTheTotalStock_data();
    void purchaseReturnIsCheckedAgainstTheTotalStock();
    void badEntriesWriteNothing_data();
    void badEntriesWriteNothing();
    void aFailedLineLeavesTheStockAsItWas();
    void searchFindsByPartAndStaysOpenForMoreLines();
    void keysMoveBetweenSearchAndList();
};

// A purchase return sends goods back and lowers the total, 5 - 2 = 3; the two sales returns bring
// goods in, 5 + 2 = 7. The amount is quantity times the offered price: 2 x 4 = 8, 2 x 9 = 18 and 2
// x 7 = 14.
void TestReturnGoods::eachKindWritesItsLine_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("priceTitle");
    QTest::addColumn<QString>("offered");
    QTest::addColumn<QString>("line");
    QTest::addColumn<double>("stockAfter");
    // G stands at 5 in total; two at the price offered.
    QTest::newRow("purchase") << 0 << "采购退货(添加退货商品)"
                              << "参考进价"
                              << "4"
                              << "G|CT2603151020304|2|4||8|矿泉水|500ml|个|甲厂|2026-03-15|录入员|1|" << 3.0;
    QTest::newRow("retail") << 1 << "零售退货（添加退货商品）"
                            << "零售售价"
                            << "9"
                            << "G|CT2603151020304|2||9|18|矿泉水|500ml|个|甲厂|2026-03-15|录入员|1|" << 7.0;
    QTest::newRow("wholesale") << 2 << "批发退货（添加退货商品）"
                               << "批发售价"
                               << "7"
                               << "G|CT2603151020304|2||7|14|矿泉水|500ml|个|甲厂|2026-03-15|录入员|1|" << 7.0;
}

void TestReturnGoods::eachKindWritesItsLine()
{
    QFETCH(int, kind);
    QFETCH(QString, caption);
    QFETCH(QString, priceTitle);
    QFETCH(QString, offered);
    QFETCH(QString, line);
    QFETCH(double, stockAfter);
    Fixture f;
    Script s;
    QString shownCaption, shownTitle, shownPrice, shownStock, shownName;
    // The offered price, the stock and the name are read before anything is typed, then the
    // quantity alone is changed, so the written line proves that the offered price was used.
    s.on[QStringLiteral("Form67")] = [&](QDialog *d) {
        shownPrice = child<QLineEdit>(d, QStringLiteral("edt2"))->text();
        shownStock = child<QLabel>(d, QStringLiteral("lbl3"))->text();
        shownName = child<QLabel>(d, QStringLiteral("lbl2"))->text();
        QCOMPARE(d->windowTitle(), QStringLiteral("修改数量"));
        QCOMPARE(child<QLineEdit>(d, QStringLiteral("edt1"))->text(), QStringLiteral("1"));
        quantityDialog(QStringLiteral("2"))(d);
    };
    f.openSearch(ReturnKind(kind), s, [&](QDialog *d) {
        shownCaption = d->windowTitle();
        // Column 5 shows the price that belongs to the kind of return, so its title changes with
        // the kind.
        shownTitle = rowsOf(d, "dbgrdh1")->headerData(5, Qt::Horizontal).toString();
        QVERIFY(pick(d, QStringLiteral("G")));
        // The list shows the new total stock.
        db::RowsModel *rows = rowsOf(d, "dbgrdh1");
        for (int r = 0; r < rows->rowCount(); ++r)
            if (rows->rawValue(r, QStringLiteral("id")).toString() == QLatin1String("G"))
                QCOMPARE(rows->rawValue(r, QStringLiteral("kc")).toDouble(), stockAfter);
        // Adding a line does not close the search, so it has to be closed here.
        d->reject();
    });
    QCOMPARE(shownCaption, caption);
    QCOMPARE(shownTitle, priceTitle);
    QCOMPARE(shownPrice, offered);
    QCOMPARE(shownName, QStringLiteral("退货商品：矿泉水"));
    QCOMPARE(shownStock, QStringLiteral("当 前 库 存 量：5 个"));
    QCOMPARE(f.lines(), QStringList{line});
    QCOMPARE(f.total(QStringLiteral("G")), stockAfter);
    // The stock rows move only when the return is saved.
    QCOMPARE(f.shop.value(QStringLiteral("SELECT total(sl) FROM kc WHERE spid = 'G'")).toDouble(), 5.0);
    // One line was written, so the return window was asked to reload exactly once.
    QCOMPARE(f.opener.reloads, 1);
}

void TestReturnGoods::purchaseReturnIsCheckedAgainstTheTotalStock_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<bool>("written");
    // 5 in total (3 in W, 2 in V): more than any one warehouse holds is still accepted.
    QTest::newRow("purchase, all of it") << 0 << "5" << true;
    // Four is more than the 3 in W and the 2 in V, but less than the 5 in both. A check against a
    // single warehouse would refuse it.
    QTest::newRow("purchase, more than one warehouse holds") << 0 << "4" << true;
    QTest::newRow("purchase, more than there is") << 0 << "5.5" << false;
    // Sales returns bring goods in, so the stock sets no limit: 50 returned to a stock of 5 gives
    // 55.
    QTest::newRow("retail, more than there is") << 1 << "50" << true;
    QTest::newRow("wholesale, more than there is") << 2 << "50" << true;
}

void TestReturnGoods::purchaseReturnIsCheckedAgainstTheTotalStock()
{
    QFETCH(int, kind);
    QFETCH(QString, quantity);
    QFETCH(bool, written);
    Fixture f;
    Script s;
    bool stayedOpen = false;
    s.on[QStringLiteral("Form67")] = [&](QDialog *d) {
        quantityDialog(quantity)(d);
        // Read between confirming and rejecting: an accepted quantity has closed the dialog by
        // now, a refused one keeps it open for correction.
        stayedOpen = d->isVisible();
        d->reject();
    };
    f.openSearch(ReturnKind(kind), s, [&](QDialog *d) {
        QVERIFY(pick(d, QStringLiteral("G")));
        d->reject();
    });
    QCOMPARE(f.shop.count(QStringLiteral("tmp")), written ? 1 : 0);
    QCOMPARE(stayedOpen, !written);
    // A refused return moves nothing, so one formula covers both outcomes: 5 - 4 = 1 for an
    // accepted purchase return, 5 - 0 = 5 for the refused 5.5.
    const double moved = written ? quantity.toDouble() : 0;
    QCOMPARE(f.total(QStringLiteral("G")), kind == 0 ? 5 - moved : 5 + moved);
    if (!written)
        QCOMPARE(f.shop.lastMessage(), QStringLiteral("退货数量大于现有库存，请重新调整数量。"));
}

// Each row has one bad entry beside a good one, so the message can only come from that entry. A
// bad quantity gives the same text for both kinds tried here, while a bad price gives a number
// that differs between purchase and retail.
void TestReturnGoods::badEntriesWriteNothing_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("message");
    QTest::newRow("no quantity") << 0 << ""
                                 << "4"
                                 << "请正确输入退货数量。";
    QTest::newRow("a lone point") << 0 << "."
                                  << "4"
                                  << "请正确输入退货数量。";
    QTest::newRow("a barcode, retail") << 1 << "6901234567890"
                                       << "4"
                                       << "请正确输入退货数量。";
    QTest::newRow("no price, purchase") << 0 << "1"
                                        << ""
                                        << "错误号: 0x96456";
    QTest::newRow("a lone point as price, retail") << 1 << "1"
                                                   << "."
                                                   << "错误号: 0x96457";
    QTest::newRow("a price beyond the money bound, purchase") << 0 << "1"
                                                              << "100000000000"
                                                              << "错误号: 0x96456";
}

void TestReturnGoods::badEntriesWriteNothing()
{
    QFETCH(int, kind);
    QFETCH(QString, quantity);
    QFETCH(QString, price);
    QFETCH(QString, message);
    Fixture f;
    const QStringList before = f.shop.dump(QStringLiteral("spxx"));
    Script s;
    s.on[QStringLiteral("Form67")] = [&](QDialog *d) {
        quantityDialog(quantity, price)(d);
        // The dialog must remain open after a refusal; it is then closed by hand so that the
        // search gets control back.
        QVERIFY(d->isVisible());
        d->reject();
    };
    f.openSearch(ReturnKind(kind), s, [&](QDialog *d) {
        QVERIFY(pick(d, QStringLiteral("G")));
        d->reject();
    });
    QVERIFY(f.shop.lastMessage().startsWith(message));
    QCOMPARE(f.shop.count(QStringLiteral("tmp")), 0);
    // The whole goods table is compared, so a changed stock total would show here even though no
    // line was written.
    QCOMPARE(f.shop.dump(QStringLiteral("spxx")), before);
    QCOMPARE(f.opener.reloads, 0);
}

void TestReturnGoods::aFailedLineLeavesTheStockAsItWas()
{
    Fixture f;
    // Adding a line both inserts into tmp and updates the stock in spxx. Each trigger makes one of
    // the two fail, so whichever runs first, one round fails after the other write has already
    // succeeded. RAISE(ABORT) undoes only its own statement, so the earlier write disappears only
    // if the whole step is rolled back.
    for (const char *trigger :
         {"CREATE TRIGGER fail BEFORE INSERT ON tmp BEGIN SELECT RAISE(ABORT, 'injected'); END",
          "CREATE TRIGGER fail BEFORE UPDATE OF kc ON spxx BEGIN SELECT RAISE(ABORT, 'injected'); END"}) {
        f.shop.exec(QLatin1String(trigger));
        const QStringList before = f.shop.dump(QStringLiteral("spxx"));
        const lists::ReturnLineAdded added = lists::addReturnLine(
            ReturnKind::Purchase, f.opener.number, f.opener.returnDate(),
            {QStringLiteral("G"), QStringLiteral("矿泉水"), {}, {}, QStringLiteral("个"), {}, 5, 4},
            QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("录入员"));
        QVERIFY(!added.ok);
        QVERIFY(added.message.startsWith(QStringLiteral("错误号: 0x96456")));
        QCOMPARE(f.shop.count(QStringLiteral("tmp")), 0);
        QCOMPARE(f.shop.dump(QStringLiteral("spxx")), before);
        // The next round creates a trigger with the same name, which would fail while this one
        // exists.
        f.shop.exec(QStringLiteral("DROP TRIGGER fail"));
    }
}

void TestReturnGoods::searchFindsByPartAndStaysOpenForMoreLines()
{
    Fixture f;
    f.shop.exec(QStringLiteral("UPDATE spxx SET tm = '6901' WHERE id = 'H'"));
    Script s;
    s.on[QStringLiteral("Form67")] = quantityDialog(QStringLiteral("1"));
    QVector<int> found;
    f.openSearch(ReturnKind::Retail, s, [&](QDialog *d) {
        auto *search = child<QLineEdit>(d, QStringLiteral("edt1"));
        QCOMPARE(rowsOf(d, "dbgrdh1")->rowCount(), 2);
        // The texts match in turn the name of G, the barcode of H, the short code of H, nothing,
        // and the code of G. The count is read straight after setText, so the list must be
        // filtered at once, without a key press.
        for (const char *text : {"矿泉", "690", "mb", "%", "G"}) {
            search->setText(QString::fromUtf8(text));
            found << rowsOf(d, "dbgrdh1")->rowCount();
        }
        // The last text left only G in the list; clearing it brings H back, which is picked below.
        search->clear();
        QVERIFY(pick(d, QStringLiteral("G")));
        QVERIFY(pick(d, QStringLiteral("G")));
        QVERIFY(pick(d, QStringLiteral("H")));
        QVERIFY(d->isVisible());
        d->reject();
    });
    // Name, barcode, short code; "%" is a plain character; the code.
    QCOMPARE(found, (QVector<int>{1, 1, 1, 0, 1}));
    QCOMPARE(f.shop.count(QStringLiteral("tmp")), 3);
    // Three lines added in quick succession, two of them for the same goods item, must still have
    // three different idate values.
    QCOMPARE(f.shop.value(QStringLiteral("SELECT count(DISTINCT idate) FROM tmp")).toInt(), 3);
    // Picking G twice writes two lines of 1 rather than replacing the first: 5 + 1 + 1 = 7.
    QCOMPARE(f.total(QStringLiteral("G")), 7.0);
    QCOMPARE(f.opener.reloads, 3);
}

void TestReturnGoods::keysMoveBetweenSearchAndList()
{
    Fixture f;
    Script s;
    s.on[QStringLiteral("Form67")] = quantityDialog(QStringLiteral("1"));
    f.openSearch(ReturnKind::Purchase, s, [&](QDialog *d) {
        auto *search = child<QLineEdit>(d, QStringLiteral("edt1"));
        auto *view = child<grid::DataGrid>(d, QStringLiteral("dbgrdh1"))->view();
        // Qt reports a focus widget only for the active window, so without this and the wait after
        // it the focus checks would fail whatever the keys did.
        QApplication::setActiveWindow(d);
        QVERIFY(QTest::qWaitForWindowActive(d));
        search->setFocus();
        QTest::keyClick(search, Qt::Key_Down);
        // QCOMPARE needs both sides to have the same type, hence the cast to QWidget.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(view));
        QTest::keyClick(view, Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(search));
        // Narrows the list to G, so that Return in the list is sure to pick it. The scripted
        // dialog then confirms a quantity of 1.
        search->setText(QStringLiteral("矿泉水"));
        QTest::keyClick(search, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(view));
        QTest::keyClick(view, Qt::Key_Return);
        QCOMPARE(f.shop.count(QStringLiteral("tmp")), 1);
        // Escape in the list closes the search, so unlike the other tests this one needs no
        // reject().
        QTest::keyClick(view, Qt::Key_Escape);
        QVERIFY(!d->isVisible());
    });
    // One piece returned to the supplier: 5 - 1 = 4.
    QCOMPARE(f.total(QStringLiteral("G")), 4.0);
}

QTEST_MAIN(TestReturnGoods)
#include "tst_return_goods.moc"
