/*
 * Drives the document query window through its widgets against a seeded shop and checks which
 * documents it lists, how they sort and what lines a clicked document shows. Each window test
 * seeds a new shop, opens the window and presses the search button; after that the helpers read
 * rows back by column name through the grid models. The order matters, because the document grid
 * has no row model until a search has run and the lines grid stays empty until a document is
 * clicked. The last test needs neither shop nor window and checks the generated SQL text directly.
 */
#include "backoffice/admin/document_query_window.h"
#include "backoffice/admin/logic/document_query.h"
#include "backoffice/core/logic/data_module.h"
#include "platform/db/rowsmodel.h"
#include "platform/grid/datagrid.h"
#include "tests/support/testshop.h"
#include "tests/support/ui/widgets.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

using testing::child;
using testing::TestShop;

namespace
{

// One document of each kind. Afterwards the wholesale customer, the second warehouse and
// the transfer's handler are deleted, and goods B is gone from the goods list.
void seedDocuments(TestShop &shop)
{
    const qint64 main = shop.defaultWarehouse();
    const qint64 second = shop.addWarehouse(QStringLiteral("二号库"));
    const qint64 supplier = shop.addSupplier(QStringLiteral("甲供应"));
    const qint64 customer = shop.addCustomer(QStringLiteral("乙客户"));
    const qint64 handler = shop.addEmployee(QStringLiteral("小王"));
    const qint64 leaver = shop.addEmployee(QStringLiteral("离职员工"));
    shop.addGoods(QStringLiteral("A"), QStringLiteral("苹果"));
    shop.addGoods(QStringLiteral("B"), QStringLiteral("香蕉"));
    // The order of these pairs matters: run() picks them by position, so 0 is the supplier, 1 the
    // customer, 2 and 3 the two warehouses, 4 the handler and 5 the employee deleted later. The
    // DELETE statements at the end use the same positions, so a new pair belongs at the end.
    const testing::Params p = {{"g", supplier}, {"k", customer}, {"c", main},
                               {"c2", second},  {"j", handler},  {"l", leaver}};
    // Binds just the pairs whose positions are listed, so each call must list exactly the
    // placeholders its SQL names. For example {0, 2, 4} binds :g, :c and :j.
    auto run = [&](const char *sql, std::initializer_list<int> use) {
        testing::Params bound;
        for (int i : use)
            bound << p[i];
        shop.exec(QString::fromUtf8(sql), bound);
    };
    run("INSERT INTO jhd (id, ghs, ck, jhrq, yfje, sfje, jbr, bz, czy, bid) VALUES "
        "('CJ20260301080000', :g, :c, '2026-03-01', 72, 70, :j, '月初进货', 'x', 'P-1')",
        {0, 2, 4});
    // The two line amounts, 6 x 10 = 60 and 4 x 3 = 12, add up to the 72 in the header's yfje. The
    // sort and footer checks rely on that 72, so header and lines have to change together.
    shop.exec(QStringLiteral("INSERT INTO jhsp (jhid, spid, dj, sl, zje) VALUES ('CJ20260301080000', 'A', 6, 10, 60), "
                             "('CJ20260301080000', 'B', 4, 3, 12)"));
    // No remark is given here, unlike in the other headers. That makes this the one document an
    // empty remark search leaves out. The amounts are negative in the header but positive on the
    // line below.
    run("INSERT INTO thd (id, ghs, ck, thrq, yfje, sfje, jbr, czy) VALUES "
        "('CT2603050900001', :g, :c, '2026-03-05', -6, -6, :j, 'x')",
        {0, 2, 4});
    shop.exec(QStringLiteral("INSERT INTO thsp (thid, spid, dj, sl, zje) VALUES ('CT2603050900001', 'A', 6, 1, 6)"));
    // Customer 11 is not created here; the list is expected to show it as 普通客户.
    run("INSERT INTO lsxsd (id, kh, ck, xsrq, yfje, sfje, jbr, bz, czy) VALUES "
        "('XS2603061000123', 11, :c, '2026-03-06', 20, 20, :j, '', '收银员')",
        {2, 4});
    shop.exec(
        QStringLiteral("INSERT INTO lsxssp (xsid, spid, dj, sl, zje) VALUES ('XS2603061000123', 'A', 10, 2, 20)"));
    run("INSERT INTO pfxsd (id, kh, ck, xsrq, yfje, sfje, jbr, bz, czy) VALUES "
        "('PF2603071100045', :k, :c, '2026-03-07', 16, 10, :j, '批发给乙', 'x')",
        {1, 2, 4});
    shop.exec(QStringLiteral("INSERT INTO pfxssp (xsid, spid, dj, sl, zje) VALUES ('PF2603071100045', 'A', 8, 2, 16)"));
    run("INSERT INTO xsthd (id, kh, ck, xsrq, yfje, sfje, jbr, bz, czy) VALUES "
        "('XT2603081200001', :k, :c, '2026-03-08', -10, -10, :j, '顾客退货', 'x')",
        {1, 2, 4});
    shop.exec(
        QStringLiteral("INSERT INTO xsthsp (xsid, spid, dj, sl, zje) VALUES ('XT2603081200001', 'A', 10, 1, 10)"));
    // A transfer has two warehouses and no amount columns. It is also the only document handled by
    // the employee who gets deleted, so it loses both its target warehouse and its handler name.
    run("INSERT INTO kcdbd (id, dcck, drck, dbrq, jbr, bz, czy) VALUES "
        "('DB26030913000', :c, :c2, '2026-03-09', :l, '调往二号库', 'x')",
        {2, 3, 5});
    shop.exec(QStringLiteral(
        "INSERT INTO dbsp (dbid, spid, sl) VALUES ('DB26030913000', 'A', 4), ('DB26030913000', 'B', 1)"));
    run("INSERT INTO bsd (id, ck, bsrq, jbr, bz, czy) VALUES ('BS20260310140000', :c2, '2026-03-10', :j, '破损', 'x')",
        {3, 4});
    shop.exec(QStringLiteral("INSERT INTO bssp (bsid, spid, sl) VALUES ('BS20260310140000', 'A', 1)"));
    run("INSERT INTO byd (id, ck, byrq, jbr, bz, czy) VALUES ('BY20260311150000', :c, '2026-03-11', :j, '盘盈', 'x')",
        {2, 4});
    shop.exec(QStringLiteral("INSERT INTO bysp (byid, spid, sl) VALUES ('BY20260311150000', 'B', 2)"));

    // The deletions come last because the documents must keep ids that no longer lead anywhere. A
    // list that dropped rows without a matching partner, warehouse or employee would lose the
    // wholesale, transfer and loss documents.
    shop.exec(QStringLiteral("DELETE FROM khxx WHERE id = :k"), {p[1]});
    shop.exec(QStringLiteral("DELETE FROM ckxx WHERE id = :c2"), {p[3]});
    shop.exec(QStringLiteral("DELETE FROM ygxx WHERE id = :l"), {p[5]});
    shop.exec(QStringLiteral("DELETE FROM spxx WHERE id = 'B'"));
}

// The rows of the document list (dbgrdh1) and of the lines list (dbgrdh2); null before a search.
db::RowsModel *documentRows(DocumentQueryWindow &w)
{
    return qobject_cast<db::RowsModel *>(child<grid::DataGrid>(&w, "dbgrdh1")->model());
}

db::RowsModel *lineRows(DocumentQueryWindow &w)
{
    return qobject_cast<db::RowsModel *>(child<grid::DataGrid>(&w, "dbgrdh2")->model());
}

// Sorting makes the result independent of the order in the grid, so expected lists must be written
// in ascending string order. Without a model the result is an empty list.
QStringList numbers(DocumentQueryWindow &w)
{
    QStringList out;
    db::RowsModel *m = documentRows(w);
    for (int r = 0; m && r < m->rowCount(); ++r)
        out << m->rawValue(r, QStringLiteral("djh")).toString();
    out.sort();
    return out;
}

// Call this only after a search, since the model is used without a null check. Gives -1 when the
// number is not listed.
int rowOf(DocumentQueryWindow &w, const QString &number)
{
    for (int r = 0; r < documentRows(w)->rowCount(); ++r)
        if (documentRows(w)->rawValue(r, QStringLiteral("djh")).toString() == number)
            return r;
    return -1;
}

} // namespace

// A test slot paired with a _data slot runs once for each row that slot adds, and every such run
// builds its own shop, so no row sees changes made by another.
class TestAdminDocQuery : public QObject
{
    Q_OBJECT
  private Q_SLOTS:
    void emptyNumberListsEveryDocumentEvenWithMissingPartners()
    {
        TestShop shop;
        seedDocuments(shop);
        DataModule dm(&shop.db());
        // The window is handed no database itself. The data module is built on the shop's database
        // before it and, as locals are destroyed in reverse order, also outlives it.
        DocumentQueryWindow w;
        QVERIFY(!documentRows(w));
        QVERIFY(child<grid::DataGrid>(&w, "dbgrdh2")
                    ->hasFooter()); // sums row of the lines, empty until a document is clicked
        child<QPushButton>(&w, "btn1")->click();
        QCOMPARE(numbers(w), (QStringList{"BS20260310140000", "BY20260311150000", "CJ20260301080000", "CT2603050900001",
                                          "DB26030913000", "PF2603071100045", "XS2603061000123", "XT2603081200001"}));
        db::RowsModel *m = documentRows(w);
        auto field = [&](const QString &number, const char *column) {
            return m->rawValue(rowOf(w, number), QString::fromLatin1(column)).toString();
        };
        QCOMPARE(field("CJ20260301080000", "djlx"), QStringLiteral("采购进货单"));
        QCOMPARE(field("CJ20260301080000", "gk"), QStringLiteral("甲供应"));
        QCOMPARE(field("CJ20260301080000", "ckmc"), QStringLiteral("主仓库"));
        QCOMPARE(field("CJ20260301080000", "ygmc"), QStringLiteral("小王"));
        QCOMPARE(field("CJ20260301080000", "bid"), QStringLiteral("P-1"));
        QCOMPARE(field("CJ20260301080000", "yfje"), QStringLiteral("72"));
        QCOMPARE(field("CJ20260301080000", "sfje"), QStringLiteral("70"));
        QCOMPARE(field("CJ20260301080000", "djrq"), QStringLiteral("2026-03-01"));
        QCOMPARE(field("CT2603050900001", "djlx"), QStringLiteral("采购退货单"));
        QCOMPARE(field("XS2603061000123", "djlx"), QStringLiteral("零售销售单"));
        QCOMPARE(field("XS2603061000123", "gk"), QStringLiteral("普通客户"));
        QCOMPARE(field("PF2603071100045", "djlx"), QStringLiteral("批发销售单"));
        QCOMPARE(field("PF2603071100045", "gk"), QString()); // customer deleted
        QCOMPARE(field("XT2603081200001", "djlx"), QStringLiteral("销售退货单"));
        QCOMPARE(field("DB26030913000", "djlx"), QStringLiteral("库存调拨单"));
        // The name is built as source, " 转 ", target. With the target deleted the separator stays,
        // including its trailing space.
        QCOMPARE(field("DB26030913000", "ckmc"), QStringLiteral("主仓库 转 ")); // in-warehouse deleted
        QCOMPARE(field("DB26030913000", "ygmc"), QString());                    // handler deleted
        // Transfers store no amount, and the list shows 0 for them rather than an empty cell.
        QCOMPARE(field("DB26030913000", "yfje"), QStringLiteral("0"));
        QCOMPARE(field("BS20260310140000", "djlx"), QStringLiteral("库存报损单"));
        QCOMPARE(field("BS20260310140000", "ckmc"), QString()); // warehouse deleted
        QCOMPARE(field("BY20260311150000", "djlx"), QStringLiteral("库存报溢单"));
        QCOMPARE(field("BY20260311150000", "ckmc"), QStringLiteral("主仓库"));
    }

    void titleClickSortsTheList()
    {
        TestShop shop;
        seedDocuments(shop);
        DataModule dm(&shop.db());
        DocumentQueryWindow w;
        // The window has to be shown because the clicks below are aimed at positions taken from
        // the laid-out header and view.
        w.show();
        child<QPushButton>(&w, "btn1")->click();
        QTableView *view = child<grid::DataGrid>(&w, "dbgrdh1")->view();
        QHeaderView *header = view->horizontalHeader();
        QCOMPARE(header->sortIndicatorSection(), 0);
        QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);
        // Reads column 0, which holds the document number, so it tells which document is on top
        // whatever column is sorted.
        auto firstNumber = [&] { return view->model()->index(0, 0).data().toString(); };
        QCOMPARE(firstNumber(), QStringLiteral("BS20260310140000"));
        const int amount = documentRows(w)->columnOf(QStringLiteral("yfje"));
        // The middle of the amount title in viewport coordinates. Aiming at the centre keeps the
        // click away from the section edges, where a header takes a press as the start of
        // resizing.
        const QPoint title(header->sectionViewportPosition(amount) + header->sectionSize(amount) / 2,
                           header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, title);
        QCOMPARE(header->sortIndicatorSection(), amount);
        const QString ascending = firstNumber();
        // A second click on the same title reverses the direction; the first one on a new column
        // sorts ascending.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, title);
        const QString descending = firstNumber();
        QCOMPARE(ascending, QStringLiteral("XT2603081200001"));   // -10 is the smallest amount
        QCOMPARE(descending, QStringLiteral("CJ20260301080000")); // 72 the largest
        // The lines follow the row clicked, whatever the order.
        const QModelIndex top = view->model()->index(0, 0);
        // The top row is now the purchase receipt, whose lines sum to 60 + 12 = 72. Were the click
        // resolved by the original order, it would open BS20260310140000, which has no amounts.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(top).center());
        QCOMPARE(lineRows(w)->rawValue(0, QStringLiteral("spid")).toString(), QStringLiteral("A"));
        QCOMPARE(child<grid::DataGrid>(&w, "dbgrdh2")->footerText(QStringLiteral("zje")), QStringLiteral("72"));
    }

    void searchByNumberOrRemark_data()
    {
        QTest::addColumn<bool>("byRemark");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("date part of the numbers") << false << "260308" << QStringList{"XT2603081200001"};
        // The text may stand anywhere in the number: CJ20260301080000 holds 2603 after the century
        // digits, while CT2603050900001 has it right after the prefix.
        QTest::newRow("month part of every number")
            << false << "2603"
            << QStringList{"BS20260310140000", "BY20260311150000", "CJ20260301080000", "CT2603050900001",
                           "DB26030913000",    "PF2603071100045",  "XS2603061000123",  "XT2603081200001"};
        QTest::newRow("prefix in another letter case") << false << "pf" << QStringList{"PF2603071100045"};
        QTest::newRow("no such number") << false << "ZZ" << QStringList{};
        // The purchase return has 退货 in its kind name but no remark, so it must not appear: only
        // the remark itself is searched.
        QTest::newRow("remark fragment") << true << "退货" << QStringList{"XT2603081200001"};
        QTest::newRow("remark of a document without partner") << true << "批发" << QStringList{"PF2603071100045"};
        QTest::newRow("empty remark finds empty remarks, not missing ones")
            << true << "" << QStringList{"BS20260310140000", "BY20260311150000", "CJ20260301080000", "DB26030913000",
                                         "PF2603071100045",  "XS2603061000123",  "XT2603081200001"};
        // Spliced into the SQL, this text would close the string literal and add a condition that
        // is always true. Bound as a value it matches no remark, so the list stays empty.
        QTest::newRow("quote in the text is just text") << true << "' OR 1=1 --" << QStringList{};
    }
    void searchByNumberOrRemark()
    {
        QFETCH(bool, byRemark);
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        TestShop shop;
        seedDocuments(shop);
        shop.exec(QStringLiteral("UPDATE lsxsd SET bz = '' WHERE id = 'XS2603061000123'"));
        DataModule dm(&shop.db());
        DocumentQueryWindow w;
        child<QCheckBox>(&w, "chk1")->setChecked(byRemark);
        QCOMPARE(child<QLabel>(&w, "lbe1")->text(),
                 byRemark ? QStringLiteral("输入备注：") : QStringLiteral("输入单据号："));
        child<QLineEdit>(&w, "edt1")->setText(text);
        child<QPushButton>(&w, "btn1")->click();
        QCOMPARE(numbers(w), expected);
    }

    void clickedDocumentShowsItsLines_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("amount");
        // Each line reads code|name|price|quantity|amount. Deleted goods keep their line with an
        // empty name, and still count in the footers: 10 + 3 = 13 and 60 + 12 = 72.
        QTest::newRow("purchase receipt, goods B gone")
            << "CJ20260301080000" << QStringList{"A|苹果|6|10|60", "B||4|3|12"} << "13"
            << "72";
        QTest::newRow("front-counter bill") << "XS2603061000123" << QStringList{"A|苹果|10|2|20"} << "2"
                                            << "20";
        QTest::newRow("transfer: no prices") << "DB26030913000" << QStringList{"A|苹果|0|4|0", "B||0|1|0"} << "5"
                                             << "0";
        QTest::newRow("wholesale") << "PF2603071100045" << QStringList{"A|苹果|8|2|16"} << "2"
                                   << "16";
    }
    void clickedDocumentShowsItsLines()
    {
        QFETCH(QString, number);
        QFETCH(QStringList, lines);
        QFETCH(QString, quantity);
        QFETCH(QString, amount);
        TestShop shop;
        seedDocuments(shop);
        DataModule dm(&shop.db());
        DocumentQueryWindow w;
        w.show();
        child<QPushButton>(&w, "btn1")->click();
        const int row = rowOf(w, number);
        QVERIFY(row >= 0);
        // Making the row current lets the view supply its index, whose rectangle then gives the
        // point to click. The real mouse click is what is under test, so it must not be replaced
        // by the selection alone.
        child<grid::DataGrid>(&w, "dbgrdh1")->setCurrentRow(row);
        QTableView *view = child<grid::DataGrid>(&w, "dbgrdh1")->view();
        const QModelIndex index = view->currentIndex();
        QVERIFY(index.isValid());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
        QVERIFY(lineRows(w));
        QStringList shown;
        for (int r = 0; r < lineRows(w)->rowCount(); ++r) {
            QStringList cells;
            for (const char *c : {"spid", "spmc", "dj", "sl", "zje"})
                cells << lineRows(w)->rawValue(r, QString::fromLatin1(c)).toString();
            shown << cells.join(QLatin1Char('|'));
        }
        QCOMPARE(shown, lines);
        QCOMPARE(child<grid::DataGrid>(&w, "dbgrdh2")->footerText(QStringLiteral("sl")), quantity);
        QCOMPARE(child<grid::DataGrid>(&w, "dbgrdh2")->footerText(QStringLiteral("zje")), amount);
    }

    void listSqlSortsOnlyByItsOwnColumns()
    {
        // A column name cannot be bound as a parameter, so it ends up in the SQL text itself. A
        // name outside the list's own columns falls back to djh ascending, while djrq is accepted
        // along with its direction.
        const QString sql = admin::documentListSql(admin::DocumentSearch::All, QStringLiteral("1; DROP TABLE jhd"));
        QVERIFY(sql.endsWith(QStringLiteral("ORDER BY djh ASC")));
        QVERIFY(admin::documentListSql(admin::DocumentSearch::All, QStringLiteral("djrq"), true)
                    .endsWith(QStringLiteral("ORDER BY djrq DESC")));
        // An unknown kind gives an empty string instead of a statement, so callers can test for
        // it. The eight kinds match the eight documents seeded above.
        QVERIFY(admin::documentLinesSql(QStringLiteral("未知单据")).isEmpty());
        QCOMPARE(admin::documentKinds().size(), 8);
    }
};

// Supplies main(), which creates the application object the widgets need and runs the slots. The
// moc include must follow because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestAdminDocQuery)
#include "tst_document_query.moc"
