// Every search box that builds a LIKE condition, driven through its window: "%", "_" and "\"
// find only the rows that hold them, and a box takes at most 200 characters, so no pasted
// text reaches the engine's limits.
#include "backoffice/admin/document_query_window.h"
#include "backoffice/admin/maintenance_window.h"
#include "backoffice/core/logic/data_module.h"
#include "backoffice/goods/goods_window.h"
#include "backoffice/goods/price_adjustment_window.h"
#include "backoffice/members/gift_redemption_window.h"
#include "backoffice/members/members_window.h"
#include "backoffice/partners/customer_picker.h"
#include "backoffice/partners/customers_window.h"
#include "backoffice/partners/employees_window.h"
#include "backoffice/partners/supplier_picker.h"
#include "backoffice/partners/suppliers_window.h"
#include "backoffice/partners/warehouses_window.h"
#include "common/session.h"
#include "platform/grid/datagrid.h"
#include "tests/support/testshop.h"
#include "tests/support/ui/widgets.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>
#include <memory>

using testing::child;
using testing::TestShop;

namespace
{

// The names every searched table holds: one with each character LIKE would read as a
// pattern, and one with none.
const QStringList Names = {QStringLiteral("甲%乙"), QStringLiteral("甲_乙"), QStringLiteral("甲\\乙"),
                           QStringLiteral("甲乙")};

// Writes one row per name into the tables the searches read, with the jm columns left empty so
// that a hit there can come from the name alone. The numbers run from 9001 to 9004 and hold no
// pattern character, so they cannot add a match for "%", "_" or "\".
void seed(TestShop &shop)
{
    const QString when = QStringLiteral("2026-03-10 09:00:00");
    shop.exec(QStringLiteral("INSERT INTO hyjbxx (jbid, jbmc, zkl, jfxx, jfsx) VALUES ('01', '普通', 1, 0, 100)"));
    int n = 0;
    for (const QString &name : Names) {
        ++n;
        const QString number = QString::number(9000 + n);
        shop.exec(QStringLiteral("INSERT INTO ygxx (ygmc, jm) VALUES (:n, '')"), {{QStringLiteral("n"), name}});
        shop.exec(QStringLiteral("INSERT INTO ckxx (ckmc, jm) VALUES (:n, '')"), {{QStringLiteral("n"), name}});
        shop.exec(QStringLiteral("INSERT INTO ghsxx (ghsmc, jm) VALUES (:n, '')"), {{QStringLiteral("n"), name}});
        shop.exec(QStringLiteral("INSERT INTO khxx (khmc, jm) VALUES (:n, '')"), {{QStringLiteral("n"), name}});
        shop.exec(QStringLiteral("INSERT INTO hyxx (id, mc, jb, zt) VALUES (:id, :n, '01', 1)"),
                  {{QStringLiteral("id"), number}, {QStringLiteral("n"), name}});
        shop.exec(QStringLiteral("INSERT INTO zpxx (zpid, zpmc, zpsl) VALUES (:id, :n, 5)"),
                  {{QStringLiteral("id"), number}, {QStringLiteral("n"), name}});
        // The name is stored both as the document's id and as its remark, so one row per name
        // serves the search by number and the search by remark alike.
        shop.exec(QStringLiteral("INSERT INTO jhd (id, jhrq, bz) VALUES (:n, '2026-03-10', :n)"),
                  {{QStringLiteral("n"), name}});
        shop.exec(QStringLiteral("INSERT INTO rz (sj, czy, nr) VALUES (:sj, '小王', :n)"),
                  {{QStringLiteral("sj"), when}, {QStringLiteral("n"), name}});
        shop.addGoods(number, name);
        shop.exec(QStringLiteral("INSERT INTO spdjb (djrq, spid, spmc, nr) VALUES (:sj, :id, :n, '调价')"),
                  {{QStringLiteral("sj"), when}, {QStringLiteral("id"), number}, {QStringLiteral("n"), name}});
    }
}

// The test data carries these values as int and open() casts them back to pick a window. A new
// value needs a case in open() and a row in boxes().
enum Box {
    Employees,
    Warehouses,
    Suppliers,
    Customers,
    SupplierPicking,
    CustomerPicking,
    Members,
    Gifts,
    DocumentsByRemark,
    DocumentsByNumber,
    Log,
    Goods,
    PriceGoods,
    PriceLog
};

// One window with its search box, the grid it fills and how a search runs.
struct Window {
    // Owns the window; box and grid point at widgets inside it, so they are valid only while this
    // pointer holds it. Moving a Window keeps them valid, because the widget itself stays where it
    // is.
    std::unique_ptr<QWidget> widget;
    QLineEdit *box = nullptr;
    QTableView *grid = nullptr;
    bool asTyped = false; // searched on every change, else on Enter

    // Replaces the whole text of the box. Where the search runs as typed, the change made by
    // setText() starts it, and Qt reports no change when the same text is set twice, so successive
    // searches have to use different texts.
    void search(const QString &text)
    {
        box->setText(text);
        if (!asTyped)
            QTest::keyClick(box, Qt::Key_Return);
    }
    // The rows listed, each as the texts of its cells.
    QStringList rows() const
    {
        QStringList out;
        QAbstractItemModel *m = grid->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            QString row;
            // Closing each cell with "|" keeps neighbouring texts apart: cells 9001 and 甲%乙 read
            // as 9001|甲%乙|, so a match for a whole name cannot be pieced together from two cells.
            for (int c = 0; c < m->columnCount(); ++c)
                row += m->index(r, c).data().toString() + QLatin1Char('|');
            out << row;
        }
        return out;
    }
};

// Starts from the names edt1 and dbgrdh1 that several windows share and lets a case replace them
// where the search sits elsewhere. The tests seed the shop and create the DataModule first, so
// both exist before a window is built.
Window open(Box kind)
{
    Window w;
    const char *box = "edt1";
    const char *grid = "dbgrdh1";
    switch (kind) {
    case Employees:
        w.widget = std::make_unique<EmployeesWindow>();
        break;
    case Warehouses:
        w.widget = std::make_unique<WarehousesWindow>();
        break;
    case Suppliers:
        w.widget = std::make_unique<SuppliersWindow>();
        break;
    case Customers:
        w.widget = std::make_unique<CustomersWindow>();
        break;
    case SupplierPicking:
        w.widget = std::make_unique<SupplierPicker>();
        w.asTyped = true;
        break;
    case CustomerPicking:
        w.widget = std::make_unique<CustomerPicker>();
        w.asTyped = true;
        break;
    case Members:
        w.widget = std::make_unique<MembersWindow>();
        break;
    case Gifts:
        w.widget = std::make_unique<GiftRedemptionWindow>();
        box = "edt2";
        break;
    case DocumentsByRemark:
    case DocumentsByNumber:
        w.widget = std::make_unique<DocumentQueryWindow>();
        // One window and one box serve both kinds; the check box decides the field searched:
        // checked for the remark, unchecked for the number.
        child<QCheckBox>(w.widget.get(), "chk1")->setChecked(kind == DocumentsByRemark);
        break;
    case Log:
        shop::setOperatorId(QStringLiteral("01"));
        w.widget = std::make_unique<MaintenanceWindow>();
        w.widget->show();
        // The page is chosen by its widget ts3, so its place among the tabs does not matter here.
        child<QTabWidget>(w.widget.get(), "pgc1")->setCurrentWidget(child<QWidget>(w.widget.get(), "ts3"));
        box = "edt4";
        break;
    case Goods:
        w.widget = std::make_unique<GoodsWindow>();
        box = "Edit1";
        break;
    case PriceGoods:
        w.widget = std::make_unique<PriceAdjustmentWindow>();
        break;
    case PriceLog:
        w.widget = std::make_unique<PriceAdjustmentWindow>();
        child<QTabWidget>(w.widget.get(), "pgc1")->setCurrentIndex(1); // the log, this month
        box = "edt2";
        grid = "dbgrdh2";
        break;
    }
    // Looked up after the switch, once box and grid hold their final names. view() gives the table
    // inside the DataGrid, whose model rows() reads.
    w.box = child<QLineEdit>(w.widget.get(), QLatin1String(box));
    w.grid = child<grid::DataGrid>(w.widget.get(), QLatin1String(grid))->view();
    return w;
}

} // namespace

// boxes() stands above the private slots, so Qt Test does not run it as a test; the two _data
// slots call it, and each test therefore runs once per box.
class TestSearchBoxes : public QObject
{
    Q_OBJECT

    void boxes()
    {
        QTest::addColumn<int>("box");
        QTest::newRow("employees") << int(Employees);
        QTest::newRow("warehouses") << int(Warehouses);
        QTest::newRow("suppliers") << int(Suppliers);
        QTest::newRow("customers") << int(Customers);
        QTest::newRow("supplier picker") << int(SupplierPicking);
        QTest::newRow("customer picker") << int(CustomerPicking);
        QTest::newRow("members") << int(Members);
        QTest::newRow("gifts") << int(Gifts);
        QTest::newRow("documents by remark") << int(DocumentsByRemark);
        QTest::newRow("documents by number") << int(DocumentsByNumber);
        QTest::newRow("log") << int(Log);
        QTest::newRow("goods") << int(Goods);
        QTest::newRow("price adjustment goods") << int(PriceGoods);
        QTest::newRow("price log") << int(PriceLog);
    }

  private Q_SLOTS:
    void patternCharactersFindOnlyThemselves_data() { boxes(); }
    void patternCharactersFindOnlyThemselves()
    {
        QFETCH(int, box);
        TestShop shop;
        seed(shop);
        // Order matters at both ends: the rows are there before the window is built, and at the
        // end of the test the window is destroyed first, then the DataModule, then the shop.
        DataModule dm(&shop.db());
        Window w = open(Box(box));

        // As a pattern "%" would match the four names, and so would "_", since each name has at
        // least one character. Read literally, each finds one name, such as 甲%乙 for "%".
        for (const QString &typed : {QStringLiteral("%"), QStringLiteral("_"), QStringLiteral("\\")}) {
            w.search(typed);
            const QStringList rows = w.rows();
            QVERIFY2(rows.size() == 1, qPrintable(typed + QStringLiteral(": ") + rows.join(QLatin1Char(' '))));
            QVERIFY2(rows[0].contains(QStringLiteral("甲") + typed + QStringLiteral("乙")), qPrintable(rows[0]));
        }
        // Plain text still finds every row that holds it.
        w.search(QStringLiteral("甲"));
        // Four rows: the three names with a pattern character and 甲乙, which shows that ordinary
        // searches still find them together.
        QCOMPARE(w.rows().size(), Names.size());
        QVERIFY(shop.shown.isEmpty());
    }

    void searchTextIsCappedAt200Characters_data() { boxes(); }
    void searchTextIsCappedAt200Characters()
    {
        QFETCH(int, box);
        TestShop shop;
        seed(shop);
        DataModule dm(&shop.db());
        Window w = open(Box(box));
        QCOMPARE(w.box->maxLength(), 200);
        // A pasted text far beyond the engine's limit on patterns is cut by the box.
        w.search(QString(60000, QLatin1Char('%')));
        QCOMPARE(w.box->text().size(), 200);
        QVERIFY2(shop.shown.isEmpty(), qPrintable(shop.lastMessage()));
        // The 200 characters left are taken literally, and no seeded name holds more than one "%",
        // so nothing is listed. Read as wildcards they would match the whole list.
        QCOMPARE(w.rows().size(), 0);
    }
};

// Creates the application object the widgets need before the tests run.
QTEST_MAIN(TestSearchBoxes)
#include "tst_search_boxes.moc"
