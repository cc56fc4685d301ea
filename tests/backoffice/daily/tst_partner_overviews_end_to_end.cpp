// The supplier overview, the customer overview and the gift stock as a clerk works them: from
// the main window's buttons through their pickers and dialogs, every box answered by pressing
// its button; then the tables read back.
#include "tests/backoffice/clerk.h"
#include "tests/backoffice/purchasing/window_script.h"
#include "tests/support/testshop.h"

#include "backoffice/core/logic/data_module.h"
#include "platform/sys/shell.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTemporaryFile>

using testing::child;

namespace
{

// A shop with 供货商甲 and 客户甲 and the documents of the overviews' examples: receipt
// 1000/600, return −200/−200, voucher 300; sale 100/60, return −20/−20, receipt 30.
struct Overviews {
    // Members are built in this order and destroyed in reverse: `shop` comes first because `dm`
    // takes the address of its database and the id fields below call its add functions.
    testing::TestShop shop;
    DataModule dm{&shop.db()};
    clerk::Boxes boxes;
    testing::Script windows;
    qint64 supplier = shop.addSupplier(QStringLiteral("供货商甲"));
    qint64 customer = shop.addCustomer(QStringLiteral("客户甲"));
    qint64 handler = shop.addEmployee(QStringLiteral("张三"));
    qint64 warehouse = shop.addWarehouse(QStringLiteral("一号库"));
    clerk::AtMainWindow desk;

    // Writes the documents straight into the tables, so the overviews read rows that no window
    // made. Returns carry negative amounts, which lets a plain sum subtract them.
    Overviews()
    {
        shop.addGoods(QStringLiteral("G1"), QStringLiteral("毛巾"));
        // The sets share the placeholder names: `:o` is the supplier here and the customer in `k`,
        // and the column in each INSERT (ghs or kh) decides which is meant.
        const testing::Params s{
            {QStringLiteral("o"), supplier}, {QStringLiteral("j"), handler}, {QStringLiteral("c"), warehouse}};
        const testing::Params k{
            {QStringLiteral("o"), customer}, {QStringLiteral("j"), handler}, {QStringLiteral("c"), warehouse}};
        // Vouchers have no warehouse column in their INSERT, so these two sets leave out `:c`.
        const testing::Params sv{{QStringLiteral("o"), supplier}, {QStringLiteral("j"), handler}};
        const testing::Params kv{{QStringLiteral("o"), customer}, {QStringLiteral("j"), handler}};
        shop.exec(
            QStringLiteral("INSERT INTO jhd (id, ghs, ck, jbr, yfje, sfje) VALUES ('JH1', :o, :c, :j, 1000, 600)"), s);
        // One goods line of 10 × 100 = 1000, equal to the receipt's yfje. Keep the two in step
        // when changing the amounts.
        shop.exec(QStringLiteral("INSERT INTO jhsp (jhid, spid, dj, sl, zje) VALUES ('JH1', 'G1', 10, 100, 1000)"));
        shop.exec(
            QStringLiteral("INSERT INTO thd (id, ghs, ck, jbr, yfje, sfje) VALUES ('TH1', :o, :c, :j, -200, -200)"), s);
        shop.exec(QStringLiteral("INSERT INTO ghsfk (id, ghs, jbr, fkje) VALUES ('FK1', :o, :j, 300)"), sv);
        shop.exec(QStringLiteral("INSERT INTO lsxsd (id, kh, ck, jbr, yfje, sfje) VALUES ('XS1', :o, :c, :j, 100, 60)"),
                  k);
        shop.exec(QStringLiteral("INSERT INTO lsxssp (xsid, spid, dj, sl, zje) VALUES ('XS1', 'G1', 10, 10, 100)"));
        shop.exec(
            QStringLiteral("INSERT INTO xsthd (id, kh, ck, jbr, yfje, sfje) VALUES ('PT1', :o, :c, :j, -20, -20)"), k);
        shop.exec(QStringLiteral("INSERT INTO khfk (id, kh, jbr, fkje) VALUES ('KF1', :o, :j, 30)"), kv);
    }

    static QString label(QWidget *w, const char *name) { return child<QLabel>(w, QLatin1String(name))->text(); }
    // Columns come back joined by "|" and rows by " / ", the form the expected strings below are
    // written in.
    QString row(const QString &sql) { return shop.joinedRows(sql); }
};

} // namespace

// Each test builds its own `Overviews` and registers a handler per window name before pressing the
// button that opens that window. The handler does the clerk's work while the dialog is open. A
// failed check inside a handler returns from the handler only, so the test function carries on
// after it.
class TestPartnerOverviewsEndToEnd : public QObject
{
    Q_OBJECT

  private Q_SLOTS:
    // Qt Test runs this after every test function, failed ones too. The hook set in
    // supplierOverview refers to a local list, so it must not stay installed for the next test.
    void cleanup() { sys::Shell::setHook({}); }

    // 客户综合管理: the customer found by name, the totals, the lines of a front-counter bill, the
    // customer window opened and closed (it moves the data module's current customer), then the
    // note and a contact entry written for the customer shown.
    void customerOverview()
    {
        Overviews o;
        // A second customer for the current one to move to; a note or contact entry saved under
        // the wrong id would show up in the read-back.
        const qint64 other = o.shop.addCustomer(QStringLiteral("客户乙"));
        o.windows.on[QStringLiteral("Form34")] = [&](QDialog *w) {
            clerk::click(w, "btn1"); // empty box: the picker panel
            QVERIFY(child<QWidget>(w, "pnl1")->isVisible());
            clerk::doubleClick(w, "dbgrdh1", QStringLiteral("khmc"), QStringLiteral("客户甲"));
            QVERIFY(!child<QWidget>(w, "pnl1")->isVisible());
            QCOMPARE(Overviews::label(w, "lbl8"), QStringLiteral("客户甲"));
            // Owed is 100 − 20 = 80, paid is 60 − 20 + 30 = 70 with the separate receipt counted,
            // and the balance is 80 − 70 = 10.
            QCOMPARE(Overviews::label(w, "lbl11"), QStringLiteral("80"));
            QCOMPARE(Overviews::label(w, "lbl12"), QStringLiteral("70"));
            QCOMPARE(Overviews::label(w, "lbl13"), QStringLiteral("10"));
            clerk::clickRow(w, "dbgrdh2", QStringLiteral("djh"), QStringLiteral("XS1"));
            QCOMPARE(
                clerk::rowWith(child<grid::DataGrid>(w, "dbgrdh3"), QStringLiteral("spmc"), QStringLiteral("毛巾")), 0);

            // The customer window moves the current customer; the overview keeps its own.
            o.windows.on[QStringLiteral("Form43")] = [&](QDialog *) { o.dm.currentCustomerId = other; };
            // From here the data module points at 客户乙, so the note and the contact entry below
            // prove that the window writes with the customer it shows.
            clerk::click(w, "btn2");
            QVERIFY(o.windows.opened.contains(QStringLiteral("Form43")));
            // The blanks at both ends are deliberate: the read-back expects the note without them.
            child<QPlainTextEdit>(w, "mmo1")->setPlainText(QStringLiteral("  月底结账  "));
            // The customer window took the focus away: the note is saved with a click on 保存.
            child<QPushButton>(w, "btn7")->click();
            QCOMPARE(o.boxes.texts().last(), QStringLiteral("客户备注更新完成"));

            o.windows.on[QStringLiteral("Form111")] = [&](QDialog *d) {
                QCOMPARE(d->windowTitle(), QStringLiteral("添加客户联系记录"));
                // An unknown name is refused and the dialog stays open, so the same handler can
                // choose 张三 and press the button again.
                child<QComboBox>(d, "cbb1")->setEditText(QStringLiteral("无名"));
                child<QPlainTextEdit>(d, "mmo1")->setPlainText(QStringLiteral("回访"));
                clerk::click(d, "btn1");
                QCOMPARE(o.boxes.texts().last(), QStringLiteral("经办人不合法，请重新选择。"));
                clerk::choose(d, "cbb1", QStringLiteral("张三"));
                clerk::click(d, "btn1");
            };
            child<QPushButton>(w, "btn8")->click();
            QCOMPARE(clerk::rowWith(child<grid::DataGrid>(w, "dbgrdh"), QStringLiteral("nr"), QStringLiteral("回访")),
                     0);
            child<QPushButton>(w, "btn4")->click();
        };
        o.desk.click("btn5");
        o.desk.click("btn47");
        // Without this check the test could pass with the window never opened, since the
        // comparisons inside the handler would simply not run.
        QVERIFY(o.windows.opened.contains(QStringLiteral("Form34")));
        QCOMPARE(o.row(QStringLiteral("SELECT khmc, bz FROM khxx WHERE bz <> '' ORDER BY id")),
                 QStringLiteral("客户甲|月底结账"));
        // No date is entered in the dialog, so the entry must carry the test day, 2026-03-15.
        QCOMPARE(o.row(QStringLiteral("SELECT kh, rq, nr, jbr FROM khlx")),
                 QStringLiteral("%1|2026-03-15|回访|%2").arg(o.customer).arg(o.handler));
    }

    // 供应商管理: the supplier picked, the totals, a contract refused for an unknown handler, then
    // added and opened; a file that is missing is said so.
    void supplierOverview()
    {
        Overviews o;
        // Opening the temporary file creates it on disk, and it lives until the function ends, so
        // the contract's path is valid when it is double-clicked.
        QTemporaryFile file;
        QVERIFY(file.open());
        QStringList opened;
        sys::Shell::setHook([&](const QString &target) { opened << target; });
        o.windows.on[QStringLiteral("Form30")] = [&](QDialog *w) {
            o.windows.on[QStringLiteral("Form51")] = [](QDialog *picker) {
                clerk::doubleClick(picker, "dbgrdh1", QStringLiteral("ghsmc"), QStringLiteral("供货商甲"));
            };
            clerk::click(w, "btn1");
            QCOMPARE(Overviews::label(w, "lbl3"), QStringLiteral("供货商甲"));
            // Owed is 1000 − 200 = 800, paid is 600 − 200 + 300 = 700 with the voucher, leaving
            // 100.
            QCOMPARE(Overviews::label(w, "lbl11"), QStringLiteral("800"));
            QCOMPARE(Overviews::label(w, "lbl13"), QStringLiteral("700"));
            QCOMPARE(Overviews::label(w, "lbl15"), QStringLiteral("100"));

            child<QTabWidget>(w, "pgc1")->setCurrentIndex(2);
            clerk::type(w, "edt2", QStringLiteral("供货合同"));
            child<QLineEdit>(w, "edt3")->setText(file.fileName());
            child<QComboBox>(w, "cbb1")->setEditText(QStringLiteral("无名"));
            clerk::click(w, "btn9");
            QCOMPARE(o.boxes.texts().last(), QStringLiteral("经办人不合法，请重新选择。"));
            QCOMPARE(o.shop.count(QStringLiteral("htgl")), 0);
            // Only the handler is changed after the refusal; the name and path typed before must
            // still be in their boxes for this second press to add the contract.
            clerk::choose(w, "cbb1", QStringLiteral("张三"));
            clerk::click(w, "btn9");
            clerk::doubleClick(w, "dbgrdh4", QStringLiteral("htmc"), QStringLiteral("供货合同"));
            QCOMPARE(opened, QStringList{file.fileName()});

            // A contract whose file is gone says so.
            o.shop.exec(QStringLiteral("UPDATE htgl SET lj = '/nope/合同.pdf'"));
            child<QTabWidget>(w, "pgc1")->setCurrentIndex(0);
            child<QTabWidget>(w, "pgc1")->setCurrentIndex(2);
            clerk::click(w, "btn9"); // a second contract, to reload the list
            // The UPDATE ran before the second contract was added, so only the first row has the
            // missing path, and searching by lj tells apart two rows of the same name.
            clerk::doubleClick(w, "dbgrdh4", QStringLiteral("lj"), QStringLiteral("/nope/合同.pdf"));
            QCOMPARE(o.boxes.texts().last(), QStringLiteral("合同文件不存在或不能打开：/nope/合同.pdf"));
            // Still one entry: the missing file is reported without reaching the shell hook.
            QCOMPARE(opened.size(), 1);
            clerk::click(w, "btn4");
        };
        o.desk.click("btn5");
        o.desk.click("btn43");
        QVERIFY(o.windows.opened.contains(QStringLiteral("Form30")));
        // Both contracts read alike because the path is not selected; each `arg` fills both places
        // of its marker.
        QCOMPARE(o.row(QStringLiteral("SELECT rq, htmc, htjm, jbr, ghs FROM htgl ORDER BY id")),
                 QStringLiteral("2026-03-15|供货合同|GHHT|%1|%2 / 2026-03-15|供货合同|GHHT|%1|%2")
                     .arg(o.handler)
                     .arg(o.supplier));
    }

    // 赠品管理: a new gift, a stock-in of 5, a till redemption of 2: movements "进货 5" and "兑换 −2",
    // footer 3.
    void giftStock()
    {
        Overviews o;
        o.windows.on[QStringLiteral("Form33")] = [&](QDialog *w) {
            o.windows.on[QStringLiteral("Form110")] = [](QDialog *d) {
                clerk::type(d, "edt1", QStringLiteral("Z1"));
                clerk::type(d, "edt2", QStringLiteral("雨伞"));
                clerk::type(d, "edt4", QStringLiteral("50"));
                clerk::click(d, "btn1");
            };
            clerk::click(w, "btn4");
            // Replaces the handler above, since the same Form110 serves both the new gift and the
            // stock-in. `edt4` held the points (50) before and takes the quantity (5) now.
            o.windows.on[QStringLiteral("Form110")] = [](QDialog *d) {
                QCOMPARE(child<QLabel>(d, "lbl4")->text(), QStringLiteral("进货数量："));
                QVERIFY(!child<QLineEdit>(d, "edt1")->isEnabled());
                clerk::type(d, "edt4", QStringLiteral("5"));
                clerk::click(d, "btn1");
            };
            // The gift's row is clicked first because the stock-in is booked for the selected
            // gift.
            clerk::clickRow(w, "dbgrdh1", QStringLiteral("zpid"), QStringLiteral("Z1"));
            clerk::click(w, "btn1");
            // The redemption is written directly as a header and one line, 2 × 50 = 100 points.
            // Its quantity is stored as plus 2; the movement list shows it as -2.
            o.shop.exec(QStringLiteral(
                "INSERT INTO dhd (id, hy, dhrq, sl, jf, czy) VALUES ('DH1', '', '2026-03-15', 2, 100, '收银员')"));
            o.shop.exec(QStringLiteral(
                "INSERT INTO dhzp (dhid, zpid, zpjf, sl, jf, czy) VALUES ('DH1', 'Z1', 50, 2, 100, '收银员')"));
            clerk::click(w, "btn6"); // search again: the list and the movements reload
            auto *moves = child<grid::DataGrid>(w, "dbgrdh2");
            QCOMPARE(clerk::rowWith(moves, QStringLiteral("ywlx"), QStringLiteral("进货")) >= 0, true);
            QCOMPARE(clerk::rowWith(moves, QStringLiteral("ywl"), QStringLiteral("-2")) >= 0, true);
            // The footer adds the movements: 5 − 2 = 3.
            QCOMPARE(moves->footerText(4), QStringLiteral("3"));
            clerk::click(w, "btn5");
        };
        o.desk.click("btn5");
        o.desk.click("btn46");
        // zpsl stays at 5, as the redemption's rows went into dhd and dhzp alone; the 3 is found
        // only in the movements' footer.
        QCOMPARE(o.row(QStringLiteral("SELECT zpid, zpmc, zpsl, zpjf FROM zpxx")), QStringLiteral("Z1|雨伞|5|50"));
        QCOMPARE(o.row(QStringLiteral("SELECT zpid, sl, czy FROM zpjh")), QStringLiteral("Z1|5|系统管理员"));
    }
};

QTEST_MAIN(TestPartnerOverviewsEndToEnd)
#include "tst_partner_overviews_end_to_end.moc"
