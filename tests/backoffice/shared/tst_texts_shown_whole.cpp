// The texts of the purchasing and sales windows are shown whole, in the house style and fonts,
// at each window's first size: the footers of their lists, the cells and titles of the list
// columns, the captions of their buttons and their labels. Each window is opened the way a
// clerk opens it, with rows in its lists.
#include "tests/backoffice/purchasing/return_fixture.h"
#include "tests/backoffice/purchasing/window_script.h"
#include "tests/backoffice/sales/return_fixture.h"
#include "tests/backoffice/sales/sale_windows.h"

#include "backoffice/purchasing/purchase_receipt_window.h"
#include "backoffice/purchasing/purchase_return_window.h"
#include "backoffice/sales/customer_accounts_window.h"
#include "backoffice/sales/customer_return_window.h"
#include "backoffice/sales/retail_sale_window.h"
#include "backoffice/sales/wholesale_sale_window.h"
#include "platform/ui/style.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QLabel>
#include <QStyleOptionButton>

namespace
{

// A list column never opens wider than this: a longer cell (a remark) is cut there.
constexpr int WidestColumn = 320;

// What `window` shows cut short, one line per text: "control: text".
QStringList cutTexts(const QWidget *window)
{
    QStringList cut;
    for (const grid::DataGrid *g : window->findChildren<grid::DataGrid *>()) {
        if (!g->isVisible() || !g->model())
            continue;
        const QAbstractItemView *view = g->view();
        const QHeaderView *header = g->view()->horizontalHeader();
        for (int c = 0; c < header->count(); ++c) {
            if (header->isSectionHidden(c))
                continue;
            const QString title = g->model()->headerData(c, Qt::Horizontal).toString();
            if (g->shownFooterText(c) != g->footerText(c))
                cut << QStringLiteral("%1 footer of %2: %3 shown as %4")
                           .arg(g->objectName(), title, g->footerText(c), g->shownFooterText(c));
            const int needed = qMin(WidestColumn, qMax(view->sizeHintForColumn(c), header->sectionSizeHint(c)));
            if (header->sectionSize(c) < needed)
                cut << QStringLiteral("%1 column %2: %3 wide, its cells need %4")
                           .arg(g->objectName(), title)
                           .arg(header->sectionSize(c))
                           .arg(needed);
        }
    }
    for (const QPushButton *b : window->findChildren<QPushButton *>()) {
        if (!b->isVisible() || b->text().isEmpty())
            continue;
        QStyleOptionButton option;
        option.initFrom(b);
        option.text = b->text();
        option.icon = b->icon();
        option.iconSize = b->iconSize();
        const QRect room = b->style()->subElementRect(QStyle::SE_PushButtonContents, &option, b);
        const int needed = b->fontMetrics().horizontalAdvance(QString(b->text()).remove(QLatin1Char('&')));
        if (room.width() < needed)
            cut << QStringLiteral("%1 button %2: room %3, needs %4")
                       .arg(b->objectName(), b->text())
                       .arg(room.width())
                       .arg(needed);
    }
    for (const QLabel *l : window->findChildren<QLabel *>()) {
        if (!l->isVisible() || l->text().isEmpty() || l->wordWrap() || Qt::mightBeRichText(l->text()))
            continue;
        const int needed = l->fontMetrics().horizontalAdvance(l->text());
        if (l->contentsRect().width() < needed)
            cut << QStringLiteral("%1 label %2: room %3, needs %4")
                       .arg(l->objectName(), l->text())
                       .arg(l->contentsRect().width())
                       .arg(needed);
    }
    return cut;
}

// Shows a window at its first size, laid out, and lists what it shows cut short.
QStringList cutWhenShown(QWidget *window)
{
    window->show();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    return cutTexts(window);
}

// The texts cut short in the windows looked at, each named by its window.
struct CutTexts {
    QStringList found;
    void look(QWidget *window)
    {
        for (const QString &cut : cutWhenShown(window))
            found << window->objectName() + QStringLiteral(": ") + cut;
    }
};

#define VERIFY_NONE_CUT(cut) QVERIFY2((cut).found.isEmpty(), qPrintable((cut).found.join(QStringLiteral("; "))))

// The window of a shop with one stored receipt of G1 (the line dialog's history) and G2.
struct PurchaseShop {
    testing::ReturnFixture f;
    DataModule dm{&f.shop.db()};
    testing::Script s;
    PurchaseShop()
    {
        shop::setOperatorText(QStringLiteral("操作员:系统管理员"));
        f.saveReceipt({{QStringLiteral("G1"), 12.5, 1234.56}, {QStringLiteral("G2"), 3, 4}},
                      QStringLiteral("CJ20260301090000"));
    }
    ~PurchaseShop() { shop::setOperatorText(QString()); }
};

bool activateRow(QWidget *w, const char *gridName, const QString &column, const QString &value)
{
    auto *g = testing::child<grid::DataGrid>(w, QLatin1String(gridName));
    db::RowsModel *rows = testing::rowsOf(w, gridName);
    for (int r = 0; r < rows->rowCount(); ++r) {
        if (rows->rawValue(r, column).toString() == value) {
            g->setCurrentRow(r);
            emit g->rowActivated(r);
            return true;
        }
    }
    return false;
}

} // namespace

class tst_TextsShownWhole : public QObject
{
    Q_OBJECT
  private slots:
    void initTestCase() { ui::applyStyle(*qApp); }
    void purchaseReceiptWindows();
    void purchaseReturnWindows();
    void saleWindows_data();
    void saleWindows();
    void customerWindows();
};

// The receipt window, empty and with a line; its goods picker before and after a line is
// picked; the line dialog over a goods item with a stored receipt.
void tst_TextsShownWhole::purchaseReceiptWindows()
{
    CutTexts cut;
    PurchaseShop p;
    PurchaseReceiptWindow w;
    cut.look(&w);
    p.s.on[QStringLiteral("Form54")] = [&](QDialog *picker) {
        cut.look(picker);
        p.s.on[QStringLiteral("Form55")] = [&cut](QDialog *line) {
            QCOMPARE(testing::rowsOf(line, "dbgrdh1")->rowCount(), 1);
            cut.look(line);
            testing::click(line, "btn1");
        };
        QVERIFY(activateRow(picker, "dbgrdh1", QStringLiteral("id"), QStringLiteral("G1")));
        QCOMPARE(testing::rowsOf(picker, "dbgrdh2")->rowCount(), 1);
        cut.look(picker);
        testing::click(picker, "btn3");
    };
    testing::click(&w, "btn2");
    QCOMPARE(p.s.opened, (QStringList{"Form54", "Form55"}));
    QCOMPARE(testing::rowsOf(&w, "dbgrdh1")->rowCount(), 1);
    cut.look(&w);
    VERIFY_NONE_CUT(cut);
}

// The return window, empty and with a line; the return goods search and its quantity dialog;
// the receipt list with the stored receipt listed.
void tst_TextsShownWhole::purchaseReturnWindows()
{
    CutTexts cut;
    PurchaseShop p;
    PurchaseReturnWindow w;
    cut.look(&w);
    p.s.on[QStringLiteral("Form66")] = [&](QDialog *search) {
        cut.look(search);
        p.s.on[QStringLiteral("Form67")] = [&cut](QDialog *quantity) {
            cut.look(quantity);
            testing::click(quantity, "btn1");
        };
        QVERIFY(activateRow(search, "dbgrdh1", QStringLiteral("id"), QStringLiteral("G2")));
        search->reject();
    };
    testing::click(&w, "btn4");
    QCOMPARE(w.findChild<grid::DataGrid *>(QStringLiteral("dbgrdh1"))->model()->rowCount(), 1);
    cut.look(&w);
    testing::child<QTabWidget>(&w, QStringLiteral("pgc1"))->setCurrentIndex(1);
    cut.look(&w);
    testing::child<QTabWidget>(&w, QStringLiteral("pgc1"))->setCurrentIndex(0);

    // The receipt list, opened from a return without lines.
    PurchaseReturnWindow whole;
    whole.show();
    p.s.on[QStringLiteral("Form68")] = [&cut](QDialog *list) {
        testing::click(list, "btn4");
        QCOMPARE(testing::rowsOf(list, "dbgrdh1")->rowCount(), 1);
        cut.look(list);
    };
    testing::click(&whole, "btn5");
    QCOMPARE(p.s.opened.last(), QStringLiteral("Form68"));
    VERIFY_NONE_CUT(cut);
}

void tst_TextsShownWhole::saleWindows_data()
{
    QTest::addColumn<bool>("retail");
    QTest::newRow("retail") << true;
    QTest::newRow("wholesale") << false;
}

// A sale window, empty and with lines; its goods picker and quantity dialog (with the goods'
// sales history).
void tst_TextsShownWhole::saleWindows()
{
    CutTexts cut;
    QFETCH(bool, retail);
    salestest::WindowFixtureOf<salestest::ReturnFixture> f;
    f.saveSale(sales::SaleKind::Retail, QStringLiteral("LS2603010900001"), QDate(2026, 3, 1));
    f.retailNumber = QStringLiteral("LS26031510203045");
    std::unique_ptr<QDialog> w;
    if (retail)
        w = std::make_unique<RetailSaleWindow>();
    else
        w = std::make_unique<WholesaleSaleWindow>();
    cut.look(w.get());
    f.then([&f, &cut](QDialog *picker) {
        cut.look(picker);
        f.then([&cut](QDialog *quantity) {
            cut.look(quantity);
            salestest::click(quantity, "btn1");
        });
        auto *box = salestest::control<QLineEdit>(picker, "edt1");
        box->setText(QStringLiteral("G1"));
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(salestest::rowCount(salestest::gridOf(picker, "dbgrdh2")), 1);
        cut.look(picker);
        salestest::click(picker, "btn3");
    });
    salestest::click(w.get(), "btn2");
    QCOMPARE(f.opened, (QStringList{"Form77", "Form78"}));
    QCOMPARE(salestest::rowCount(salestest::gridOf(w.get(), "dbgrdh1")), 1);
    cut.look(w.get());
    VERIFY_NONE_CUT(cut);
}

// The customer return window and the customer accounts window with a sale listed.
void tst_TextsShownWhole::customerWindows()
{
    CutTexts cut;
    salestest::WindowFixtureOf<salestest::ReturnFixture> f;
    f.saveSale(sales::SaleKind::Retail, QStringLiteral("LS2603010900001"), QDate(2026, 3, 1));
    CustomerReturnWindow returns;
    cut.look(&returns);
    CustomerAccountsWindow accounts;
    accounts.show();
    salestest::click(&accounts, "btn9");
    QVERIFY(salestest::rowCount(salestest::gridOf(&accounts, "dbgrdh1")) > 0);
    cut.look(&accounts);
    VERIFY_NONE_CUT(cut);
}

QTEST_MAIN(tst_TextsShownWhole)
#include "tst_texts_shown_whole.moc"
