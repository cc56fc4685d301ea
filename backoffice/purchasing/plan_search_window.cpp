/*
 * Finds goods worth adding to a purchase or return plan, by sales and stock, by goods name or by
 * supplier. Each of the three pages has its own search method and result grid, and the grids share
 * their columns, so one addCurrent() serves them all through the visible page. The plan given at
 * construction sets the captions, the starting values and the direction of the sales search.
 * Adding opens the quantity dialog, which does the writing and has the opener reload its plan;
 * this window stays open for further goods.
 */
#include "backoffice/purchasing/plan_search_window.h"
#include "backoffice/core/logic/data_module.h"
#include "backoffice/goods/category_popup.h"
#include "backoffice/partners/supplier_picker.h"
#include "backoffice/purchasing/logic/purchase_queries.h"
#include "backoffice/purchasing/plan_quantity_dialog.h"
#include "backoffice/shared/query_controls.h"
#include "backoffice/shared/query_grid.h"
#include "common/numbers.h"
#include "common/search_text.h"
#include "platform/db/error.h"
#include "platform/sys/clock.h"
#include "platform/ui/form_parts.h"
#include "platform/ui/modal.h"
#include "platform/ui/msg.h"
#include "platform/ui/numedit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

using purchasing::Plan;

namespace
{

// This text in the category field stands for no category filter. searchBySales() compares against
// it, so the field must start with the same constant.
const QString AllCategories = QStringLiteral("全部类别");

// The three grids get the same columns, and currentGoods() relies on each of them having "id". The
// format "0.##" drops needless decimals: 12.50 shows as 12.5 and 3.00 as 3.
lists::QueryGrid *resultGrid(QWidget *parent, const char *name)
{
    return new lists::QueryGrid(parent, name,
                                {{"id", "商品编号"},
                                 {"spmc", "商品名称"},
                                 {"name", "所属类别"},
                                 {"dw", "单位"},
                                 {"ggxh", "规格型号"},
                                 {"ys", "颜色"},
                                 {"sl", "销售数量", "0.##"},
                                 {"kc", "库存数量", "0.##"}});
}

} // namespace

// Builds all three pages at once and leaves their starting values to the first show event. `plans`
// is not used here but passed on to each quantity dialog.
PlanSearchWindow::PlanSearchWindow(Plan plan, purchasing::PlanListOpener *plans, QWidget *parent)
    : QDialog(parent), m_plan(plan), m_plans(plans)
{
    setObjectName(QStringLiteral("Form74"));
    setWindowTitle(QStringLiteral("查询添加"));
    const bool purchase = plan == Plan::Purchase;
    const QString addText = purchase ? QStringLiteral("添加到计划进货表") : QStringLiteral("添加到计划退货表");

    auto *modes = new QGroupBox(QStringLiteral("查询条件"), this);
    modes->setObjectName(QStringLiteral("rg1"));
    m_mode = new QButtonGroup(this);
    auto *modeRow = new QHBoxLayout(modes);
    const QString titles[] = {QStringLiteral("按条件查询"), QStringLiteral("按商品查询"),
                              QStringLiteral("按供货商查询")};
    // The button id is also the page index, so idClicked can go straight to choosePage(). The
    // pages must therefore be added to the stack in the order of these titles.
    for (int i = 0; i < 3; ++i) {
        auto *radio = new QRadioButton(titles[i], modes);
        radio->setObjectName(QStringLiteral("rg1_%1").arg(i));
        m_mode->addButton(radio, i);
        modeRow->addWidget(radio);
    }

    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("pgc1"));
    // page 0: by sales and stock
    auto *bySales = new QWidget(m_pages);
    m_from = lists::dateEdit(bySales, "dtp1");
    m_to = lists::dateEdit(bySales, "dtp2");
    m_category = ui::form::edit(bySales, "edt1", AllCategories);
    // Read-only, so that the text can come only from the category popup or be the constant for all
    // categories.
    m_category->setReadOnly(true);
    // The two plans look for opposite goods: a purchase wants high sales and low stock, a return
    // wants low sales and high stock. The captions here and below follow that.
    m_salesLabel = ui::form::label(bySales, "lbl4", purchase ? QStringLiteral("销量大于") : QStringLiteral("销量小于"));
    m_quantity = new ui::NumEdit(bySales);
    m_quantity->setObjectName(QStringLiteral("edt2"));
    m_connector = new QComboBox(bySales);
    m_connector->setObjectName(QStringLiteral("cbb1"));
    // The order matters: index 1 means that both conditions must hold. searchBySales() and the
    // category handler below use the index and not the text.
    m_connector->addItems({QStringLiteral("或者"), QStringLiteral("并且")});
    m_stockLabel = ui::form::label(bySales, "lbl5", purchase ? QStringLiteral("库存小于") : QStringLiteral("库存大于"));
    m_stock = new ui::NumEdit(bySales);
    m_stock->setObjectName(QStringLiteral("edt3"));
    QPushButton *salesSearch = ui::form::button(bySales, "Button1", QStringLiteral("查找"));
    QPushButton *salesAdd = ui::form::button(bySales, "Button2", addText);
    m_results[0] = resultGrid(bySales, "dbgrdh1");
    auto *salesRow1 = new QHBoxLayout;
    salesRow1->addWidget(new QLabel(QStringLiteral("起始日："), bySales));
    salesRow1->addWidget(m_from);
    salesRow1->addWidget(new QLabel(QStringLiteral("结束日："), bySales));
    salesRow1->addWidget(m_to);
    salesRow1->addWidget(new QLabel(QStringLiteral("商品类别："), bySales));
    salesRow1->addWidget(m_category, 1);
    auto *salesRow2 = new QHBoxLayout;
    for (QWidget *w :
         {static_cast<QWidget *>(m_salesLabel), static_cast<QWidget *>(m_quantity), static_cast<QWidget *>(m_connector),
          static_cast<QWidget *>(m_stockLabel), static_cast<QWidget *>(m_stock), static_cast<QWidget *>(salesSearch),
          static_cast<QWidget *>(salesAdd)})
        salesRow2->addWidget(w);
    auto *salesLayout = new QVBoxLayout(bySales);
    salesLayout->addLayout(salesRow1);
    salesLayout->addLayout(salesRow2);
    salesLayout->addWidget(m_results[0]->grid(), 1);
    m_pages->addWidget(bySales);
    // page 1: by goods
    auto *byGoods = new QWidget(m_pages);
    m_goodsText = ui::form::edit(byGoods, "edt6");
    m_goodsText->setMaxLength(shop::MaxSearchLength);
    m_belowMinimum = ui::form::check(byGoods, "chk1", QStringLiteral("库存低于预警值"));
    QPushButton *goodsSearch = ui::form::button(byGoods, "btn1", QStringLiteral("查找"));
    QPushButton *goodsAdd = ui::form::button(byGoods, "btn2", addText);
    m_results[1] = resultGrid(byGoods, "dbgrdh2");
    auto *goodsRow = new QHBoxLayout;
    goodsRow->addWidget(new QLabel(QStringLiteral("输入商品名称："), byGoods));
    goodsRow->addWidget(m_goodsText, 1);
    goodsRow->addWidget(m_belowMinimum);
    goodsRow->addWidget(goodsSearch);
    goodsRow->addWidget(goodsAdd);
    auto *goodsLayout = new QVBoxLayout(byGoods);
    goodsLayout->addLayout(goodsRow);
    goodsLayout->addWidget(m_results[1]->grid(), 1);
    m_pages->addWidget(byGoods);
    // page 2: by supplier
    auto *bySupplier = new QWidget(m_pages);
    m_supplier = ui::form::edit(bySupplier, "edt4");
    QPushButton *supplierSearch = ui::form::button(bySupplier, "btn3", QStringLiteral("查找"));
    QPushButton *supplierAdd = ui::form::button(bySupplier, "btn4", addText);
    m_results[2] = resultGrid(bySupplier, "dbgrdh3");
    auto *supplierRow = new QHBoxLayout;
    supplierRow->addWidget(new QLabel(QStringLiteral("输入或选择供货商："), bySupplier));
    supplierRow->addWidget(m_supplier, 1);
    supplierRow->addWidget(supplierSearch);
    supplierRow->addWidget(supplierAdd);
    auto *supplierLayout = new QVBoxLayout(bySupplier);
    supplierLayout->addLayout(supplierRow);
    supplierLayout->addWidget(m_results[2]->grid(), 1);
    m_pages->addWidget(bySupplier);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(modes);
    layout->addWidget(m_pages, 1);
    setFixedSize(820, 520);
    m_categoryTree = new goods::CategoryPopup(this, m_category);
    // A plain line edit has no clicked signal, so the supplier field is watched through
    // eventFilter().
    m_supplier->installEventFilter(this);
    connect(m_mode, &QButtonGroup::idClicked, this, &PlanSearchWindow::choosePage);
    // A category without children joins the conditions with 并且.
    connect(m_categoryTree, &goods::CategoryPopup::chosen, this, [this](const QString &, qint64, bool leaf) {
        // A category with children leaves the connector as it is, including a setting made by an
        // earlier choice.
        if (leaf)
            m_connector->setCurrentIndex(1);
    });
    connect(salesSearch, &QPushButton::clicked, this, &PlanSearchWindow::searchBySales);
    connect(goodsSearch, &QPushButton::clicked, this, &PlanSearchWindow::searchByGoods);
    connect(supplierSearch, &QPushButton::clicked, this, &PlanSearchWindow::searchBySupplier);
    for (QPushButton *add : {salesAdd, goodsAdd, supplierAdd})
        connect(add, &QPushButton::clicked, this, &PlanSearchWindow::addCurrent);
    // Activating a row does the same as the add button of its page. The row belongs to the visible
    // grid, which is the one addCurrent() asks.
    for (lists::QueryGrid *result : m_results)
        connect(result->grid(), &grid::DataGrid::rowActivated, this, &PlanSearchWindow::addCurrent);
}

// The starting values are set once only; a later show event keeps the user's dates, limits and
// page.
void PlanSearchWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        prepareFirstShow();
    }
}

// The period reaches back 31 days from today: on 31 May it starts on 30 April. With the default
// limits a purchase looks for sales above 0 or stock below 1, a return for sales below 1 or stock
// above 1.
void PlanSearchWindow::prepareFirstShow()
{
    const QDate today = sys::Clock::today();
    m_from->setDate(today.addDays(-31));
    m_to->setDate(today);
    m_quantity->setText(m_plan == Plan::Purchase ? QStringLiteral("0") : QStringLiteral("1"));
    m_stock->setText(QStringLiteral("1"));
    // Checking the button from code does not emit idClicked, so the page has to be chosen by the
    // separate call that follows.
    m_mode->button(0)->setChecked(true);
    choosePage(0);
}

void PlanSearchWindow::choosePage(int page)
{
    m_pages->setCurrentIndex(page);
}

// Each left press on the supplier field brings up the picker, while reaching it by keyboard does
// not, which leaves room for typing a name. The press is then passed on to the base class and not
// swallowed.
bool PlanSearchWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_supplier && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
        pickSupplier();
    return QDialog::eventFilter(watched, event);
}

// The stack reports -1 when it has no current page. The bounds turn that into 0 and keep the index
// within the three grids.
lists::QueryGrid *PlanSearchWindow::currentResult() const
{
    return m_results[qBound(0, m_pages->currentIndex(), 2)];
}

// Reads the goods id from the current row of the visible grid. addCurrent() first makes sure that
// the grid has rows.
QString PlanSearchWindow::currentGoods() const
{
    const lists::QueryGrid *result = currentResult();
    return result->value(result->currentRow(), QStringLiteral("id")).toString();
}

// Turns the fields of the first page into a search description. The same two limits serve both
// plans; `returns` tells the query which way to compare them.
void PlanSearchWindow::searchBySales()
{
    purchasing::PlanSalesSearch search;
    search.returns = m_plan == Plan::Return;
    search.both = m_connector->currentIndex() == 1;
    search.from = m_from->date();
    search.to = m_to->date();
    // For all categories search.category keeps its default, so the constant's text is never
    // searched for as a category name.
    if (m_category->text() != AllCategories)
        search.category = m_category->text();
    const std::optional<double> quantity = shop::parseNumber(m_quantity->text());
    const std::optional<double> stock = shop::parseNumber(m_stock->text());
    // Both limits must be readable numbers. If one is not, no query runs, the grid keeps its
    // earlier rows and the user sees the same error number as for a failed query.
    if (!quantity || !stock) {
        ui::information(this, QStringLiteral("错误号: 0x74001"));
        return;
    }
    search.quantity = *quantity;
    search.stock = *stock;
    try {
        m_results[0]->load(purchasing::planSalesSearch(search));
    } catch (const db::Error &) {
        ui::information(this, QStringLiteral("错误号: 0x74001"));
    }
}

// The goods text and the minimum stock box are passed on together, and an empty text is not
// stopped here.
void PlanSearchWindow::searchByGoods()
{
    try {
        m_results[1]->load(purchasing::planGoodsSearch(DataModule::instance()->connection(), m_goodsText->text(),
                                                       m_belowMinimum->isChecked()));
    } catch (const db::Error &) {
        // A failure shows no message but empties the grid, so rows of an earlier search cannot be
        // taken for the new result and added to the plan.
        m_results[1]->clear();
    }
}

// An empty supplier field ends the search without a message and leaves the grid unchanged. Unlike
// the goods search, a database error is shown to the user.
void PlanSearchWindow::searchBySupplier()
{
    if (m_supplier->text().isEmpty())
        return;
    try {
        m_results[2]->load(purchasing::planSupplierSearch(m_supplier->text()));
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}

// The opener value tells the picker that it was called from this window and not from another one
// that uses it.
void PlanSearchWindow::pickSupplier()
{
    auto *picker = new SupplierPicker(this);
    picker->setOpener(SupplierPicker::Opener::PlanSearch);
    ui::showModal(picker);
}

// Reached from the three add buttons and from an activated row. With no rows in the visible grid
// there is no goods id to add, so nothing opens.
void PlanSearchWindow::addCurrent()
{
    if (!currentResult()->hasRows())
        return;
    // The plan is translated into one of the two adding modes. The quantity starts empty because
    // the line does not exist yet, and m_plans goes along so that the dialog can refresh the plan
    // list by itself.
    ui::showModal(new PlanQuantityDialog(m_plan == Plan::Purchase ? PlanQuantityDialog::Mode::AddPurchase
                                                                  : PlanQuantityDialog::Mode::AddReturn,
                                         currentGoods(), QString(), m_plans, this));
}
