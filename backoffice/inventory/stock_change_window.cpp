/*
 * Shows stock in a fixed-size dialog with three tabs: a filtered stock list with short items in
 * red, purchase and sales figures per goods over a period, and a goods list driven by a category
 * tree or a text search. The constructor builds the tabs and connects their signals; the first
 * showEvent loads the stock list, and pageChanged prepares the other two tabs as they are opened.
 * The handlers that query obtain a statement from the inventory functions, load it into a
 * QueryGrid and report a db::Error through ui::error. Category -1 stands for all goods throughout.
 */
#include "backoffice/inventory/stock_change_window.h"
#include "backoffice/core/logic/data_module.h"
#include "backoffice/goods/category_model.h"
#include "backoffice/goods/category_popup.h"
#include "backoffice/inventory/goods_ledger_window.h"
#include "backoffice/inventory/logic/stock_views.h"
#include "backoffice/inventory/split_bundle_window.h"
#include "backoffice/purchasing/plan_window.h"
#include "backoffice/shared/query_controls.h"
#include "backoffice/shared/query_grid.h"
#include "common/errors.h"
#include "common/search_text.h"
#include "platform/db/error.h"
#include "platform/grid/gridprint.h"
#include "platform/grid/title_bands.h"
#include "platform/sys/clock.h"
#include "platform/ui/form_parts.h"
#include "platform/ui/modal.h"
#include "platform/ui/msg.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QTreeView>
#include <QVBoxLayout>

using grid::Footer;

namespace
{

// Doubles as a marker: searchStock compares the category box with this text to decide whether a
// category filter applies, so the box must be reset with this constant and not with a similar
// wording.
const QString AllGoods = QStringLiteral("所有商品");
const QString AllWarehouses = QStringLiteral("所有仓库");

// Draws the stock rows that are short of stock in red, whatever order the list is sorted in.
class ShortStockDelegate : public QStyledItemDelegate
{
  public:
    // The window is asked again for each cell drawn, so it must outlive the delegate. Passing the
    // same window as parent, as buildStockPage does, ensures that.
    ShortStockDelegate(const StockChangeWindow *window, QObject *parent) : QStyledItemDelegate(parent), m_window(window)
    {
    }

  protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        // The base call goes first because it fills the option from the index, including a text
        // colour the model may supply; run afterwards, it could overwrite the red.
        QStyledItemDelegate::initStyleOption(option, index);
        // The row is a position in the view, which is why this asks isShownRed and not isMarked.
        if (m_window->isShownRed(index.row())) {
            option->palette.setColor(QPalette::Text, Qt::red);
            // Selected cells are drawn with HighlightedText, so without this line a short row
            // would lose its red while selected.
            option->palette.setColor(QPalette::HighlightedText, Qt::red);
        }
    }

  private:
    const StockChangeWindow *m_window;
};

// Installs a row layout on the panel and adds the buttons in the order given. The layout is
// returned so the caller can append to it: the stock page adds a stretch and the red legend, the
// summary page just a stretch.
QHBoxLayout *toolRow(QWidget *panel, std::initializer_list<QWidget *> buttons)
{
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    for (QWidget *b : buttons)
        row->addWidget(b);
    return row;
}

} // namespace

StockChangeWindow::StockChangeWindow(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form18"));
    setWindowTitle(QStringLiteral("库存变动"));
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("pgc1"));
    // The order of the tabs is a contract with pageChanged, which knows the summary page as index
    // 1 and the goods page as index 2.
    m_pages->addTab(buildStockPage(), QStringLiteral("库存变动情况"));
    m_pages->addTab(buildSummaryPage(), QStringLiteral("商品变动情况"));
    m_pages->addTab(buildGoodsPage(), QStringLiteral("商品信息查询"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    setFixedSize(1000, 640);
    // Connected after the tabs are added, so that the change of current tab caused by adding the
    // first one does not reach pageChanged.
    connect(m_pages, &QTabWidget::currentChanged, this, &StockChangeWindow::pageChanged);
}

// Builds the stock tab: tool buttons, the filter row and the list. The page is created without a
// parent because addTab hands it to the tab widget; the controls read later by the handlers are
// kept in members.
QWidget *StockChangeWindow::buildStockPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("ts1"));
    auto *panel = new QWidget(page);
    QPushButton *find =
        ui::form::pictureButton(panel, "btn8", QStyle::SP_FileDialogContentsView, QStringLiteral("查找"));
    QPushButton *all =
        ui::form::pictureButton(panel, "btn7", QStyle::SP_FileDialogListView, QStringLiteral("全部库存"));
    QPushButton *ledger =
        ui::form::pictureButton(panel, "btn6", QStyle::SP_FileDialogInfoView, QStringLiteral("商品明细"));
    QPushButton *print = ui::form::pictureButton(panel, "btn5", QStyle::SP_FileIcon, QStringLiteral("打印"));
    QPushButton *purchasePlan =
        ui::form::pictureButton(panel, "btn3", QStyle::SP_FileDialogNewFolder, QStringLiteral("进货计划"));
    QPushButton *returnPlan = ui::form::pictureButton(panel, "btn4", QStyle::SP_ArrowBack, QStringLiteral("退货计划"));
    QPushButton *split = ui::form::pictureButton(panel, "btn2", QStyle::SP_DirLinkIcon, QStringLiteral("拆分捆绑"));
    QPushButton *close = ui::form::pictureButton(panel, "btn1", QStyle::SP_DialogCloseButton, QStringLiteral("关闭"));
    QHBoxLayout *tools = toolRow(panel, {find, all, ledger, print, purchasePlan, returnPlan, split, close});
    tools->addStretch(1);
    QLabel *legend = ui::form::label(panel, "lbl1", QStringLiteral("红色显示为库存不足的商品"));
    legend->setStyleSheet(QStringLiteral("color: red"));
    tools->addWidget(legend);

    auto *filters = new QHBoxLayout;
    m_warehouse = new QComboBox(page);
    m_warehouse->setObjectName(QStringLiteral("cbb1"));
    m_category = ui::form::edit(page, "edt1", AllGoods);
    // Read-only because the text is not a free filter: it changes through the category popup or
    // the reset below, and searchStock relies on it.
    m_category->setReadOnly(true);
    m_text = ui::form::edit(page, "edt2");
    m_text->setMaxLength(shop::MaxSearchLength);
    QPushButton *search = ui::form::button(page, "btn9", QStringLiteral("查询"));
    filters->addWidget(ui::form::label(page, nullptr, QStringLiteral("仓库：")));
    filters->addWidget(m_warehouse);
    filters->addWidget(ui::form::label(page, nullptr, QStringLiteral("商品类别：")));
    filters->addWidget(m_category);
    filters->addWidget(ui::form::label(page, nullptr, QStringLiteral("商品编号或名称：")));
    filters->addWidget(m_text, 1);
    filters->addWidget(search);

    // The first string of each column is the field name by which other methods fetch values: sl
    // decides the red marking, and spid with spmc identify the goods for openLedger. Renaming one
    // here means changing those lookups too.
    m_stock = new lists::QueryGrid(page, "dbgrdh1",
                                   {{"spid", "商品编号"},
                                    {"spmc", "商品名称", nullptr, Footer::Count, "品种合计：%1"},
                                    {"sl", "库存数量", "0.##", Footer::Sum},
                                    {"xssl", "销售总数", "0.##"},
                                    {"jj", "上次进价", "0.##"},
                                    {"gf", "成本均价", "0.##"},
                                    {"sj", "预设售价", "0.##"},
                                    {"aima", "库存总值", "0.##", Footer::Sum},
                                    {"dw", "单位"},
                                    {"ggxh", "规格型号"},
                                    {"ys", "颜色"},
                                    {"sccs", "生产厂商"},
                                    {"bz", "备注"}});
    // Once the user sorts, a row's position on screen need not match its position in the loaded
    // data; the delegate therefore has to look its row up through the view's model.
    m_stock->grid()->setSortable(true);
    // A view does not take ownership of its delegate, so the parent given here is what deletes it.
    m_stock->grid()->view()->setItemDelegate(new ShortStockDelegate(this, this));

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(panel);
    layout->addLayout(filters);
    layout->addWidget(m_stock->grid(), 1);

    // The category tree stands over the list while a category is chosen (pnl2).
    m_categoryTree = new goods::CategoryPopup(page, m_category);
    // Searches the page's descendants by name, so it has to run after the popup has been
    // constructed on this page. If no such widget exists, the renaming is skipped.
    if (auto *treePanel = page->findChild<QWidget *>(QStringLiteral("pnl1")))
        treePanel->setObjectName(QStringLiteral("pnl2"));
    // Choosing a category just records it; the list stays as it is until a search is started. A
    // leaf with id 12 stores 12. A choice that is not a leaf stores -1 and also puts the all-goods
    // text back, so that the id and the visible text agree when searchStock reads them.
    connect(m_categoryTree, &goods::CategoryPopup::chosen, this, [this](const QString &, qint64 id, bool leaf) {
        // A top-level category stands for all goods.
        m_categoryId = leaf ? id : -1;
        if (!leaf)
            m_category->setText(AllGoods);
    });

    connect(search, &QPushButton::clicked, this, &StockChangeWindow::searchStock);
    connect(m_text, &QLineEdit::returnPressed, this, &StockChangeWindow::searchStock);
    connect(all, &QPushButton::clicked, this, &StockChangeWindow::showAllStock);
    connect(find, &QPushButton::clicked, this, [this] { ui::showModal(new StockSearchDialog(this, this)); });
    connect(ledger, &QPushButton::clicked, this, [this] { openLedger(m_stock); });
    connect(print, &QPushButton::clicked, this, &StockChangeWindow::printStock);
    connect(purchasePlan, &QPushButton::clicked, this, [this] { openPlans(0); });
    connect(returnPlan, &QPushButton::clicked, this, [this] { openPlans(1); });
    connect(split, &QPushButton::clicked, this, [this] { ui::showModal(new SplitBundleWindow(this)); });
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    return page;
}

// Builds the summary tab. Its date boxes get their period from pageChanged when the tab is opened,
// and the list is filled by listSummary on 查询 or Enter.
QWidget *StockChangeWindow::buildSummaryPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("ts2"));
    auto *panel = new QWidget(page);
    QPushButton *ledger =
        ui::form::pictureButton(panel, "btn13", QStyle::SP_FileDialogInfoView, QStringLiteral("商品明细"));
    QPushButton *print = ui::form::pictureButton(panel, "btn12", QStyle::SP_FileIcon, QStringLiteral("打印"));
    QPushButton *close = ui::form::pictureButton(panel, "btn10", QStyle::SP_DialogCloseButton, QStringLiteral("关闭"));
    toolRow(panel, {ledger, print, close})->addStretch(1);
    auto *filters = new QHBoxLayout;
    m_from = lists::dateEdit(page, "dtp1");
    m_to = lists::dateEdit(page, "dtp2");
    m_summaryText = ui::form::edit(page, "edt3");
    m_summaryText->setMaxLength(shop::MaxSearchLength);
    QPushButton *search = ui::form::button(page, "Button1", QStringLiteral("查询"));
    filters->addWidget(ui::form::label(page, nullptr, QStringLiteral("统计日期：")));
    filters->addWidget(m_from);
    filters->addWidget(ui::form::label(page, nullptr, QStringLiteral("至：")));
    filters->addWidget(m_to);
    filters->addWidget(ui::form::label(page, nullptr, QStringLiteral("商品编号或名称：")));
    filters->addWidget(m_summaryText, 1);
    filters->addWidget(search);
    m_summary = new lists::QueryGrid(page, "dbgrdh2",
                                     {{"spid", "商品编号"},
                                      {"spmc", "商品名称", nullptr, Footer::Count, "品种合计：%1"},
                                      {"kc", "库存数量", "0.##", Footer::Sum},
                                      {"cg", "进货数量", "0.##", Footer::Sum},
                                      {"ct", "退货数量", "0.##", Footer::Sum},
                                      {"jhhj", "合计数量", "0.##", Footer::Sum},
                                      {"xs", "销售数量", "0.##", Footer::Sum},
                                      {"xt", "退货数量", "0.##", Footer::Sum},
                                      {"xshj", "合计数量", "0.##", Footer::Sum}});
    // The bands group columns by zero-based index with both ends included: 0 to 2, 3 to 5 and 6 to
    // 8 cover the nine columns above. Adding, removing or moving a column means adjusting these
    // ranges and the matching ones in printSummary.
    auto *bands = new grid::TitleBands(m_summary->grid(),
                                       {{0, 2, QStringLiteral("商品信息")},
                                        {3, 5, QStringLiteral("商品进货统计")},
                                        {6, 8, QStringLiteral("商品销售统计")}},
                                       page);
    bands->setObjectName(QStringLiteral("dbgrdh2Bands"));
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(panel);
    layout->addLayout(filters);
    // A nested layout without spacing keeps the bands directly on top of the grid, so they read as
    // a second header line.
    auto *grid = new QVBoxLayout;
    grid->setSpacing(0);
    grid->addWidget(bands);
    grid->addWidget(m_summary->grid(), 1);
    layout->addLayout(grid, 1);

    connect(search, &QPushButton::clicked, this, &StockChangeWindow::listSummary);
    connect(m_summaryText, &QLineEdit::returnPressed, this, &StockChangeWindow::listSummary);
    connect(ledger, &QPushButton::clicked, this, [this] { openLedger(m_summary); });
    connect(print, &QPushButton::clicked, this, &StockChangeWindow::printSummary);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    return page;
}

// Builds the goods tab with the tree on the left and the list on the right. The tree has no model
// yet; pageChanged supplies it on the first visit. The tree and the search box fill the same list,
// so whichever was used last determines what it shows.
QWidget *StockChangeWindow::buildGoodsPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("ts3"));
    auto *categories = new QGroupBox(QStringLiteral("商品类别"), page);
    m_goodsTree = new QTreeView(categories);
    m_goodsTree->setObjectName(QStringLiteral("DBTV2"));
    m_goodsTree->setHeaderHidden(true);
    m_goodsTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    (new QVBoxLayout(categories))->addWidget(m_goodsTree);
    auto *goodsGroup = new QGroupBox(QStringLiteral("商品列表"), page);
    m_goodsText = ui::form::edit(goodsGroup, "edt4");
    m_goodsText->setMaxLength(shop::MaxSearchLength);
    // The goods number is held under id here, not under spid as in the other two lists. openLedger
    // asks for spid, and it is connected to those two lists only.
    m_goods = new lists::QueryGrid(goodsGroup, "dbgrdh3",
                                   {{"id", "商品编号"},
                                    {"spmc", "商品名称", nullptr, Footer::Count, "商品累计: %1 项"},
                                    {"jj", "进货价", "0.##"},
                                    {"sj", "零售价", "0.##"},
                                    {"pf", "批发价", "0.##"},
                                    {"dw", "单位"},
                                    {"ggxh", "规格型号"},
                                    {"ys", "颜色"},
                                    {"sccs", "生产厂商"},
                                    {"bz", "备注"}});
    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(ui::form::label(goodsGroup, nullptr, QStringLiteral("商品查询：")));
    searchRow->addWidget(m_goodsText, 1);
    searchRow->addWidget(
        ui::form::label(goodsGroup, nullptr, QStringLiteral("输入商品名称、商品编号、简拼、条码查询商品")));
    auto *right = new QVBoxLayout(goodsGroup);
    right->addLayout(searchRow);
    right->addWidget(m_goods->grid(), 1);
    auto *layout = new QHBoxLayout(page);
    layout->addWidget(categories, 1);
    layout->addWidget(goodsGroup, 3);

    connect(m_goodsTree, &QTreeView::clicked, this, &StockChangeWindow::categoryClicked);
    // Runs a new query at each change of the text, with no button needed, and also when the box is
    // emptied. The statement is built from the text alone, so the category selected in the tree
    // does not narrow the result.
    connect(m_goodsText, &QLineEdit::textChanged, this, [this](const QString &text) {
        try {
            const lists::ListStatement list = inventory::goodsFound(DataModule::instance()->connection(), text);
            m_goods->load(list.statement, list.parkingOrder);
        } catch (const db::Error &e) {
            ui::error(this, e.message());
        }
    });
    return page;
}

// Does the first load when the dialog appears, since Qt can deliver show events again after a
// hide.
void StockChangeWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
    // Set before the queries, so a failed load is reported once and not repeated at the next show
    // event; the user can retry with the search buttons.
    m_shown = true;
    try {
        // Both loads share one try block: if the warehouse names fail, the stock list is not
        // attempted. The focus call below runs in either case.
        lists::fillNames(m_warehouse, AllWarehouses, QStringLiteral("SELECT ckmc FROM ckxx"));
        showStockList(inventory::stockChangeRows(DataModule::instance()->connection(), {}));
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
    m_text->setFocus();
}

// Loads a prepared statement into the stock list. It does not catch db::Error, so a caller has to
// handle it, as showEvent, searchStock and showAllStock do.
void StockChangeWindow::showStockList(const lists::ListStatement &list)
{
    m_stock->load(list.statement, list.parkingOrder);
}

// Applies the shortage test to a row as QueryGrid::value counts it, whereas isShownRed takes a row
// as the view displays it. Keep the two apart when the list is sorted.
bool StockChangeWindow::isMarked(int row) const
{
    return inventory::isShortOfStock(m_stock->value(row, QStringLiteral("sl")));
}

// Answers for a row on screen by reading the quantity from the model attached to the view, which
// follows the current sorting. Without a model nothing is red.
bool StockChangeWindow::isShownRed(int viewRow) const
{
    const QAbstractItemModel *shown = m_stock->grid()->view()->model();
    if (!shown)
        return false;
    // EditRole asks for the underlying value, since the display text may be formatted and is no
    // basis for a numeric test.
    return inventory::isShortOfStock(shown->index(viewRow, m_stock->columnOf(QStringLiteral("sl"))).data(Qt::EditRole));
}

// Prepares a tab when it becomes current. Index 0 needs nothing, so the stock list and its filters
// survive a visit to another tab.
void StockChangeWindow::pageChanged(int index)
{
    if (index == 1) {
        // Sets the period afresh at each visit, replacing dates entered earlier, but runs no
        // query: the summary waits for 查询 or Enter.
        m_from->setDate(lists::monthStart(sys::Clock::today()));
        m_to->setDate(sys::Clock::today());
    } else if (index == 2) {
        try {
            // The model is created on the first visit and reused afterwards. If its construction
            // throws, the pointer stays null and the next visit tries again; until then
            // categoryClicked returns early.
            if (!m_categories) {
                m_categories = new goods::CategoryModel(DataModule::instance()->connection(), this);
                m_goodsTree->setModel(m_categories);
            }
            // Reloading comes before expanding because expandToDepth works on the rows present at
            // that moment. Depth 0 opens the top-level entries, so their direct children are
            // visible.
            m_categories->reload();
            m_goodsTree->expandToDepth(0);
            const lists::ListStatement list = inventory::goodsOfCategory(-1);
            m_goods->load(list.statement, list.parkingOrder);
        } catch (const db::Error &e) {
            ui::error(this, e.message());
        }
    }
}

// Queries the stock list with the chosen warehouse, category and text together.
void StockChangeWindow::searchStock()
{
    // The visible text takes precedence over the stored id: with 12 stored, the filter is 12 while
    // the box shows something else than 所有商品, and -1 as soon as it shows that.
    const qint64 category = m_category->text() == AllGoods ? -1 : m_categoryId;
    try {
        showStockList(inventory::stockChangeRows(DataModule::instance()->connection(),
                                                 {lists::chosenName(m_warehouse), category, m_text->text()}));
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}

// Lists stock with an empty filter but leaves the filter controls untouched, so the next 查询
// applies whatever they still hold.
void StockChangeWindow::showAllStock()
{
    try {
        showStockList(inventory::stockChangeRows(DataModule::instance()->connection(), {}));
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}

// Fills the summary for the chosen period, optionally narrowed by text. On failure it empties the
// list, so figures of an earlier period do not remain under the new dates, and shows a fixed code
// in place of the database message: one for a search without text, another for a search with text.
void StockChangeWindow::listSummary()
{
    const QString text = m_summaryText->text();
    try {
        m_summary->load(inventory::periodSummary(m_from->date(), m_to->date(), text));
    } catch (const db::Error &) {
        m_summary->clear();
        ui::error(this, text.isEmpty() ? QStringLiteral("错误号：0x180001") : QStringLiteral("错误号：0x180002"));
    }
}

// Turns the clicked tree entry into a goods query. A top-level entry gives -1, all goods; a leaf
// with id 7 gives 7; an entry in between gives no query and the list stays as it was.
void StockChangeWindow::categoryClicked()
{
    const QModelIndex index = m_goodsTree->currentIndex();
    if (!index.isValid() || !m_categories)
        return;
    // Starts as "nothing to list". It must differ from -1, which is a real request for all goods.
    qint64 category = -2;
    // Tested before the child count, so a top-level category without children still lists all
    // goods and is not treated as a leaf.
    if (goods::CategoryModel::isTopLevel(index))
        category = -1;
    else if (m_categories->rowCount(index) == 0)
        category = m_categories->idOf(index);
    if (category == -2)
        return; // a category with sub-categories under another lists nothing new
    try {
        const lists::ListStatement list = inventory::goodsOfCategory(category);
        m_goods->load(list.statement, list.parkingOrder);
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}

// Opens the ledger for the current row of either list, which must provide the fields spid and
// spmc. An empty list is ignored silently.
void StockChangeWindow::openLedger(lists::QueryGrid *list)
{
    if (!list->hasRows())
        return;
    const int row = list->currentRow();
    const QString spid = list->value(row, QStringLiteral("spid")).toString();
    const QString spmc = list->value(row, QStringLiteral("spmc")).toString();
    try {
        GoodsLedgerWindow::openFor(this, spid, spmc);
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}

// Maps 0 to the purchase plans and any other number to the return plans; the two buttons pass 0
// and 1.
void StockChangeWindow::openPlans(int page)
{
    ui::showModal(new PlanWindow(page == 0 ? PlanWindow::Page::Purchase : PlanWindow::Page::Return, this));
}

// Previews the stock list as it stands in the grid, without querying again.
void StockChangeWindow::printStock()
{
    grid::PrintJob job = grid::GridPrint::jobFor(m_stock->grid());
    job.title = QStringLiteral("库存变动情况报告");
    // The date text is emptied because this list describes no period; the print date goes to the
    // right-hand text instead.
    job.dateText.clear();
    job.rightText = QStringLiteral("日期:") + grid::GridPrint::today();
    grid::GridPrint::preview(this, job);
}

// Previews the summary with the period from the date boxes in its heading.
void StockChangeWindow::printSummary()
{
    grid::PrintJob job = grid::GridPrint::jobFor(m_summary->grid());
    job.title = QStringLiteral("库存变动明细");
    job.dateText = QStringLiteral("查询:%1 至 %2")
                       .arg(m_from->date().toString(QStringLiteral("yyyy-MM-dd")),
                            m_to->date().toString(QStringLiteral("yyyy-MM-dd")));
    job.rightText = QStringLiteral("日期:") + grid::GridPrint::today();
    // The on-screen bands are a widget separate from the grid, so the print job is given its own
    // copy. Its ranges and captions have to stay equal to those in buildSummaryPage, or the
    // printed headings will stand over other columns than on screen.
    job.bands = {{0, 2, QStringLiteral("商品信息")},
                 {3, 5, QStringLiteral("商品进货统计")},
                 {6, 8, QStringLiteral("商品销售统计")}};
    grid::GridPrint::preview(this, job);
}
