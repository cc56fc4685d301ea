/*
 * Shows the stock list in a window with filters for warehouse, category and text, and opens the
 * windows that work on that list. The three ways to fill it, search(), showAll() and showStock(),
 * end in a load of the same grid, so whichever ran last decides what is listed, printed and handed
 * on as the current goods. The category filter lives in two places, the text of the box and
 * m_categoryId, which have to be changed together. Red rows are not part of the query: a delegate
 * asks isMarked() while painting, so ticking the box needs a repaint but no reload.
 */
#include "backoffice/purchasing/stock_query_window.h"
#include "backoffice/core/logic/data_module.h"
#include "backoffice/goods/category_popup.h"
#include "backoffice/purchasing/goods_detail_window.h"
#include "backoffice/purchasing/logic/purchase_queries.h"
#include "backoffice/purchasing/plan_window.h"
#include "backoffice/purchasing/supplier_stock_search.h"
#include "backoffice/shared/query_controls.h"
#include "backoffice/shared/query_grid.h"
#include "common/search_text.h"
#include "platform/db/error.h"
#include "platform/grid/gridprint.h"
#include "platform/ui/form_parts.h"
#include "platform/ui/modal.h"
#include "platform/ui/msg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

using grid::Footer;

namespace
{

// Both a display text and a marker: search() compares the category box with it to tell whether a
// category is set.
const QString AllCategories = QStringLiteral("全部类别");
const QString AllWarehouses = QStringLiteral("所有仓库");

// Draws the rows a test names in red.
class MarkDelegate : public QStyledItemDelegate
{
  public:
    // The window is asked again at painting time, so nothing about the marking is stored here. The
    // pointer is not owned.
    MarkDelegate(const StockQueryWindow *window, QObject *parent) : QStyledItemDelegate(parent), m_window(window) {}

  protected:
    // The base call fills the option from the model, colours included, so the red has to be set
    // after it. Both palette roles are changed because a selected row is drawn with
    // HighlightedText and would otherwise lose its mark.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (m_window->isMarked(index.row())) {
            option->palette.setColor(QPalette::Text, Qt::red);
            option->palette.setColor(QPalette::HighlightedText, Qt::red);
        }
    }

  private:
    const StockQueryWindow *m_window;
};

} // namespace

StockQueryWindow::StockQueryWindow(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form6"));
    setWindowTitle(QStringLiteral("当前仓库库存查询"));
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("pnl3"));
    QPushButton *close = ui::form::pictureButton(panel, "btn10", QStyle::SP_DialogCloseButton, QStringLiteral("关闭"));
    QPushButton *find =
        ui::form::pictureButton(panel, "btn11", QStyle::SP_FileDialogContentsView, QStringLiteral("多条件搜索"));
    QPushButton *all =
        ui::form::pictureButton(panel, "btn12", QStyle::SP_FileDialogListView, QStringLiteral("查看全部库存"));
    QPushButton *detail =
        ui::form::pictureButton(panel, "btn1", QStyle::SP_FileDialogInfoView, QStringLiteral("查看产品明细"));
    QPushButton *print = ui::form::pictureButton(panel, "btn2", QStyle::SP_FileIcon, QStringLiteral("打印列表"));
    QPushButton *purchasePlan =
        ui::form::pictureButton(panel, "btn3", QStyle::SP_FileDialogNewFolder, QStringLiteral("进货计划"));
    QPushButton *returnPlan = ui::form::pictureButton(panel, "btn4", QStyle::SP_ArrowBack, QStringLiteral("退货计划"));
    auto *tools = new QHBoxLayout(panel);
    tools->setContentsMargins(0, 0, 0, 0);
    // The order in this list is the order on screen, left to right; the order of creation above
    // has no effect on it.
    for (QPushButton *b : {close, find, all, detail, print, purchasePlan, returnPlan})
        tools->addWidget(b);
    tools->addStretch(1);

    auto *group = new QGroupBox(this);
    group->setObjectName(QStringLiteral("grp1"));
    m_warehouse = new QComboBox(group);
    m_warehouse->setObjectName(QStringLiteral("cbb1"));
    m_category = ui::form::edit(group, "edt1", AllCategories);
    // Read-only stops typing but not setText(), so the box changes through code alone. That is why
    // eventFilter() has to handle the delete keys itself.
    m_category->setReadOnly(true);
    m_text = ui::form::edit(group, "edt2");
    m_text->setMaxLength(shop::MaxSearchLength);
    QPushButton *search = ui::form::button(group, "btn6", QStringLiteral("查询"));
    m_markEmpty = ui::form::check(group, "chk1", QStringLiteral("色差标识库存为零的商品"));
    auto *filters = new QHBoxLayout(group);
    filters->addWidget(ui::form::label(group, "lbl1", QStringLiteral("仓库：")));
    filters->addWidget(m_warehouse);
    filters->addWidget(ui::form::label(group, "lbl2", QStringLiteral("商品类别：")));
    filters->addWidget(m_category);
    filters->addWidget(ui::form::label(group, "lbl3", QStringLiteral("商品编号或名称：")));
    filters->addWidget(m_text, 1);
    filters->addWidget(search);
    filters->addWidget(m_markEmpty);

    // Each entry starts with the column key, then the title, the number format and the footer. The
    // keys id and sl are also used by currentGoods() and isMarked(), so renaming them here means
    // changing those methods too.
    m_stock = new lists::QueryGrid(this, "dbgrdh1",
                                   {{"id", "商品编号"},
                                    {"spmc", "商品名称", nullptr, Footer::Count, "商品合计 %1 项"},
                                    {"sl", "库存量", "0.##", Footer::Sum},
                                    {"xssl", "销售总量", "0.##"},
                                    {"scjj", "上次进价", "0.##"},
                                    {"cbj", "成本均价", "0.##"},
                                    {"sj", "预设售价", "0.##"},
                                    {"kczz", "库存总值", "0.##", Footer::Sum},
                                    {"dw", "单位"},
                                    {"ggxh", "规格型号"},
                                    {"ys", "颜色"},
                                    {"sccs", "生产厂商"},
                                    {"bz", "备注"}});
    // A view does not take ownership of its delegate, so the second argument makes the window its
    // parent; the first is the window it asks about rows.
    m_stock->grid()->view()->setItemDelegate(new MarkDelegate(this, this));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(panel);
    layout->addWidget(group);
    layout->addWidget(m_stock->grid(), 1);
    setFixedSize(1000, 640);
    // The category tree stands over the list while a category is chosen; the list is filtered
    // by the category shown in the box.
    m_categoryTree = new goods::CategoryPopup(this, m_category);
    // Qt calls the filter installed last first, so the window sees a key before any filter the
    // popup may have put on the box in its constructor.
    m_category->installEventFilter(this);
    // This handler takes over the id and leaves the text of the box alone.
    connect(m_categoryTree, &goods::CategoryPopup::chosen, this,
            [this](const QString &, qint64 id, bool) { m_categoryId = id; });
    connect(search, &QPushButton::clicked, this, &StockQueryWindow::search);
    connect(m_text, &QLineEdit::returnPressed, this, &StockQueryWindow::search);
    connect(all, &QPushButton::clicked, this, &StockQueryWindow::showAll);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    connect(print, &QPushButton::clicked, this, &StockQueryWindow::print);
    // The window passes itself as the opener as well as the parent; the search hands its result
    // back through showStock().
    connect(find, &QPushButton::clicked, this, [this] { ui::showModal(new SupplierStockSearch(this, this)); });
    connect(detail, &QPushButton::clicked, this, [this] {
        if (m_stock->hasRows())
            ui::showModal(new GoodsDetailWindow(currentGoods(), this));
    });
    connect(purchasePlan, &QPushButton::clicked, this, [this] { openPlans(0); });
    connect(returnPlan, &QPushButton::clicked, this, [this] { openPlans(1); });
    // The tick changes no model data, so the view would not redraw by itself; painting again makes
    // the delegate ask isMarked() anew.
    connect(m_markEmpty, &QCheckBox::toggled, this, [this] { m_stock->grid()->view()->viewport()->update(); });
}

void StockQueryWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A show event also comes when a hidden window is shown again. The flag keeps the warehouse
    // list from being filled a second time.
    if (!m_shown) {
        m_shown = true;
        prepareFirstShow();
    }
}

void StockQueryWindow::prepareFirstShow()
{
    // A failure leaves the list empty.
    try {
        // search() takes index 0 as no restriction, so the entry for all warehouses has to stay
        // first. An empty combo box has index -1, which search() treats the same way, so searching
        // still works if the names could not be read.
        lists::fillNames(m_warehouse, AllWarehouses, QStringLiteral("SELECT ckmc FROM ckxx ORDER BY id"));
    } catch (const db::Error &) {
    }
}

bool StockQueryWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Backspace or Delete in the category box removes the category filter as a whole instead of
    // single characters. Text and id are reset together, and true is returned so that the box does
    // not get the key as well.
    if (watched == m_category && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Backspace || key == Qt::Key_Delete) {
            m_categoryTree->hide();
            m_category->setText(AllCategories);
            m_categoryId = -1;
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void StockQueryWindow::search()
{
    // Index 0 and index -1 both give an empty name, which stands for no restriction by warehouse.
    const QString warehouse = m_warehouse->currentIndex() > 0 ? m_warehouse->currentText() : QString();
    // The text of the box decides first: while it shows the text for all categories, -1 is passed
    // whatever m_categoryId holds.
    const qint64 category = m_category->text() == AllCategories ? -1 : m_categoryId;
    try {
        m_stock->load(purchasing::stockRows(DataModule::instance()->connection(), warehouse, category, m_text->text()));
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
    // Runs after a failure too, so the next text typed replaces the old one.
    m_text->selectAll();
}

// Passes an empty warehouse, -1 and an empty text, the same values search() uses for no
// restriction. The filter controls keep what they show, so the next search() applies them again.
void StockQueryWindow::showAll()
{
    try {
        m_stock->load(purchasing::stockRows(DataModule::instance()->connection(), QString(), -1, QString()));
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}

// Unlike search(), it shows no message on failure; the exception goes up to the caller, which has
// to report it.
void StockQueryWindow::showStock(const lists::Statement &statement)
{
    m_stock->load(statement);
}

QString StockQueryWindow::currentGoods() const
{
    return m_stock->value(m_stock->currentRow(), QStringLiteral("id")).toString();
}

bool StockQueryWindow::isMarked(int row) const
{
    // Tested first, so that no cell is read for the marking while the box is not ticked.
    if (!m_markEmpty->isChecked())
        return false;
    const QVariant sl = m_stock->value(row, QStringLiteral("sl"));
    // A missing quantity counts as empty stock, and so does a negative one: null, 0 and -2 are
    // marked, 0.5 is not.
    return sl.isNull() || sl.toDouble() <= 0;
}

// Page 0 opens the purchase plans; another number opens the return plans, for which the buttons
// pass 1.
void StockQueryWindow::openPlans(int page)
{
    auto *plans = new PlanWindow(page == 0 ? PlanWindow::Page::Purchase : PlanWindow::Page::Return, this);
    ui::showModal(plans);
}

void StockQueryWindow::print()
{
    grid::PrintJob job = grid::GridPrint::jobFor(m_stock->grid());
    job.title = QStringLiteral("库存查询");
    // A stock list has no period, so the date line of the printout carries the warehouse chosen in
    // the box instead.
    job.dateText = QStringLiteral("查询仓库: %1 ").arg(m_warehouse->currentText());
    job.rightText = QStringLiteral("报表时间:") + grid::GridPrint::today();
    job.landscape = true;
    grid::GridPrint::preview(this, job);
}
