/*
 * Runs the dialog that moves goods from a searchable list into a sale document as pending lines.
 * Filter changes reload the goods list, the quantity dialog adds a line, and the picked list is
 * then read back from the database, which holds the pending lines rather than this class.
 * Confirming turns those lines into document lines and makes the opener reload; leaving any other
 * way goes through reject(), which discards them after a question. The opener kind decides the
 * price column and the line kind, so setOpener() must come before the first show.
 */
#include "backoffice/sales/sales_goods_picker.h"
#include "backoffice/core/logic/data_module.h"
#include "backoffice/core/logic/working_lines.h"
#include "backoffice/goods/category_model.h"
#include "backoffice/sales/logic/sales_goods.h"
#include "backoffice/sales/sale_quantity_dialog.h"
#include "backoffice/shared/line_editor.h"
#include "backoffice/shared/query_grid.h"
#include "common/errors.h"
#include "common/search_text.h"
#include "platform/db/error.h"
#include "platform/grid/datagrid.h"
#include "platform/ui/form_parts.h"
#include "platform/ui/keypreview.h"
#include "platform/ui/modal.h"
#include "platform/ui/msg.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTreeView>
#include <QVBoxLayout>

using grid::Footer;
using lists::QueryGrid;

namespace
{

db::Connection &connection()
{
    return DataModule::instance()->connection();
}

QString pickerCode(const char *step)
{
    return shop::errorCode(shop::ErrorPrefix::ColonBlank, QLatin1String(step));
}

} // namespace

SalesGoodsPicker::SalesGoodsPicker(sales::SaleLinesOpener *document, QWidget *parent)
    : QDialog(parent), m_document(document)
{
    setObjectName(QStringLiteral("Form77"));
    setWindowTitle(QStringLiteral("选择销售商品"));

    auto *searchGroup = new QGroupBox(QStringLiteral("查询商品列表"), this);
    searchGroup->setObjectName(QStringLiteral("grp1"));
    m_search = ui::form::edit(searchGroup, "edt1");
    m_search->setMaxLength(shop::MaxSearchLength);
    // The search box takes no "[".
    m_search->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^\\[]*")), m_search));
    m_popularFirst = ui::form::check(searchGroup, "chk2", QStringLiteral("按商品热度排序"));
    // Set before the signals are connected, so this does not start a load while the other widgets
    // are still missing.
    m_popularFirst->setChecked(true);
    m_warehouseOnly = ui::form::check(searchGroup, "chk1", QStringLiteral("仅显示所选仓库商品信息"));
    m_pages = new QTabWidget(searchGroup);
    m_pages->setObjectName(QStringLiteral("pgc1"));

    auto *goodsPage = new QWidget(m_pages);
    goodsPage->setObjectName(QStringLiteral("ts1"));
    // The order of these columns matters: showEvent() replaces the one at index 5, the price.
    // Fields such as sccs, bz, jm and pf are not shown here but are still read from the row when
    // goods are picked.
    m_goods = new QueryGrid(goodsPage, "dbgrdh1",
                            {{"id", "商品编号"},
                             {"spmc", "商品名称"},
                             {"dw", "单位"},
                             {"ggxh", "规格"},
                             {"ys", "颜色"},
                             {"sj", "零售售价", "0.##"},
                             {"kc", "库存数量", "0.##"}});
    auto *goodsLayout = new QVBoxLayout(goodsPage);
    goodsLayout->setContentsMargins(0, 0, 0, 0);
    goodsLayout->addWidget(m_goods->grid());
    m_pages->addTab(goodsPage, QStringLiteral("商品清单"));

    auto *categoryPage = new QWidget(m_pages);
    categoryPage->setObjectName(QStringLiteral("ts2"));
    m_categoryTree = new QTreeView(categoryPage);
    m_categoryTree->setObjectName(QStringLiteral("DBTV1"));
    m_categories = new goods::CategoryModel(connection(), this);
    m_categoryTree->setModel(m_categories);
    m_categoryTree->setHeaderHidden(true);
    m_categoryTree->setEditTriggers(QAbstractItemView::NoEditTriggers); // read-only here
    m_categoryGoods = new QueryGrid(categoryPage, "dbgrdh3",
                                    {{"id", "商品编号"},
                                     {"spmc", "商品名称"},
                                     {"dw", "单位"},
                                     {"jj", "参考进价", "0.##"},
                                     {"ggxh", "规格"},
                                     {"kc", "库存量", "0.##"}});
    auto *categoryLayout = new QHBoxLayout(categoryPage);
    categoryLayout->setContentsMargins(0, 0, 0, 0);
    categoryLayout->addWidget(m_categoryTree, 1);
    categoryLayout->addWidget(m_categoryGoods->grid(), 3);
    m_pages->addTab(categoryPage, QStringLiteral("商品列表"));

    auto *purchasePage = new QWidget(m_pages);
    purchasePage->setObjectName(QStringLiteral("ts3"));
    m_purchases = new QueryGrid(purchasePage, "dbgrdh4",
                                {{"id", "商品编号"},
                                 {"spmc", "商品名称"},
                                 {"sl", "数量", "0.##"},
                                 {"dj", "单价", "0.##"},
                                 {"dw", "单位"},
                                 {"ggxh", "规格"},
                                 {"ys", "颜色"},
                                 {"jhrq", "进货日期"}});
    auto *purchaseLayout = new QVBoxLayout(purchasePage);
    purchaseLayout->setContentsMargins(0, 0, 0, 0);
    purchaseLayout->addWidget(m_purchases->grid());
    m_pages->addTab(purchasePage, QStringLiteral("最近进货"));

    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(new QLabel(QStringLiteral("输入查询商品："), searchGroup));
    searchRow->addWidget(m_search, 1);
    searchRow->addWidget(m_popularFirst);
    searchRow->addWidget(m_warehouseOnly);
    auto *groupLayout = new QVBoxLayout(searchGroup);
    groupLayout->addLayout(searchRow);
    groupLayout->addWidget(
        new QLabel(QStringLiteral("商品查询支持商品编号、商品名称、拼音简码、条码等方式查询。"), searchGroup));
    groupLayout->addWidget(m_pages, 1);

    // The query behind this list also returns idate and spid. They have no column, yet editing and
    // deleting need them to tell which line is meant.
    m_picked = new QueryGrid(this, "dbgrdh2",
                             {{"spmc", "商品名称", nullptr, Footer::Count, "共计：%1 项"},
                              {"dw", "单位"},
                              {"sj", "售价", "0.##", Footer::Text, "合计:"},
                              {"sl", "数量", "0.##", Footer::Sum},
                              {"zje", "总金额", "0.##", Footer::Sum}});
    m_picked->grid()->setFooterColor(QColor(Qt::yellow));
    m_editButton = ui::form::button(this, "btn1", QStringLiteral("修改(F3)"));
    m_deleteButton = ui::form::button(this, "btn2", QStringLiteral("删除"));
    m_confirmButton = ui::form::button(this, "btn3", QStringLiteral("确定(F5)"));
    m_cancelButton = ui::form::button(this, "btn4", QStringLiteral("取消(F4)"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton *b : {m_editButton, m_deleteButton, m_confirmButton, m_cancelButton})
        buttons->addWidget(b);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(searchGroup, 3);
    layout->addWidget(m_picked->grid(), 2);
    layout->addLayout(buttons);
    resize(900, 640);

    // Connected only after the pages are built: adding the first tab to an empty QTabWidget
    // changes its current index, which would otherwise call showTab() during construction.
    connect(m_search, &QLineEdit::textChanged, this, &SalesGoodsPicker::reloadGoods);
    connect(m_search, &QLineEdit::returnPressed, this, &SalesGoodsPicker::searchOnEnter);
    connect(m_popularFirst, &QCheckBox::toggled, this, &SalesGoodsPicker::reloadGoods);
    connect(m_warehouseOnly, &QCheckBox::toggled, this, &SalesGoodsPicker::reloadGoods);
    connect(m_goods->grid(), &grid::DataGrid::rowActivated, this, &SalesGoodsPicker::openQuantityDialog);
    connect(m_pages, &QTabWidget::currentChanged, this, &SalesGoodsPicker::showTab);
    connect(m_categoryTree, &QTreeView::clicked, this, &SalesGoodsPicker::showCategory);
    connect(m_picked->grid(), &grid::DataGrid::rowActivated, this, &SalesGoodsPicker::editPicked);
    connect(m_editButton, &QPushButton::clicked, this, &SalesGoodsPicker::editPicked);
    connect(m_deleteButton, &QPushButton::clicked, this, &SalesGoodsPicker::deletePicked);
    connect(m_confirmButton, &QPushButton::clicked, this, &SalesGoodsPicker::confirm);
    connect(m_cancelButton, &QPushButton::clicked, this, &SalesGoodsPicker::reject);
    // The filter sits on the inner view, not on the grid around it, because the view is what
    // receives the key presses when the list has the focus.
    m_goods->grid()->view()->installEventFilter(this);
    // The keys call the same methods as the buttons, so F4 asks the same question as a click on
    // cancel and F5 confirms in the same way.
    ui::installFunctionKeys(this, {{Qt::Key_F3, [this] { editPicked(); }},
                                   {Qt::Key_F5, [this] { confirm(); }},
                                   {Qt::Key_F4, [this] { reject(); }}});
}

// Any opener other than WholesaleSale counts as retail. The result selects the lines that are
// listed, confirmed and discarded, so it must not change while lines are pending.
sales::SaleKind SalesGoodsPicker::kind() const
{
    return m_opener == Opener::WholesaleSale ? sales::SaleKind::Wholesale : sales::SaleKind::Retail;
}

void SalesGoodsPicker::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Column choice and first load happen once per dialog object. A later show keeps the lists,
    // the search text and the price column as they were.
    if (m_shown)
        return;
    m_shown = true;
    // Done here and not in the constructor, because the opener is set between construction and the
    // first show.
    if (kind() == sales::SaleKind::Wholesale)
        m_goods->setColumn(5, {"pf", "批发售价", "0.##"});
    else
        m_goods->setColumn(5, {"sj", "零售售价", "0.##"});
    // The goods page is current before the first load; the other pages load only when they are
    // visited or a category is clicked.
    m_pages->setCurrentIndex(0);
    reloadGoods();
    reloadPicked();
    m_search->setFocus();
}

bool SalesGoodsPicker::eventFilter(QObject *watched, QEvent *event)
{
    // Up on the goods list's first row goes back to the search box.
    if (watched == m_goods->grid()->view() && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Up && m_goods->currentRow() <= 0) {
        m_search->setFocus();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Runs on each change of the search text and on each toggle of the two boxes, always from the
// current state of the widgets. Typing "abc" key by key therefore loads the list three times, for
// "a", "ab" and "abc". The warehouse name is asked of the opener each time rather than kept here.
void SalesGoodsPicker::reloadGoods()
{
    lists::GoodsSearch search;
    search.text = m_search->text();
    search.warehouseOnly = m_warehouseOnly->isChecked();
    search.warehouse = m_document->warehouseName();
    search.byPopularity = m_popularFirst->isChecked();
    // The statements that make the new list must not read the shown one on.
    m_goods->parkRows();
    try {
        const lists::ListStatement list = lists::goodsList(DataModule::instance()->connection(), search);
        m_goods->load(list.statement, list.parkingOrder);
    } catch (const db::Error &) {
        ui::error(this, pickerCode("770001"));
    }
}

void SalesGoodsPicker::reloadPicked(bool toLastRow)
{
    try {
        const lists::ListStatement list = sales::pickedLines(kind(), m_document->documentNumber());
        m_picked->load(list.statement, list.parkingOrder);
        // Rows are fetched in portions, so the last row is known only after all of them are in.
        // With 3 picked lines the current row becomes 2, the line just added, since the list is
        // ordered by rowid. An empty list is left without a current row.
        if (toLastRow && m_picked->hasRows()) {
            grid::fetchAllRows(m_picked->grid()->model());
            m_picked->grid()->setCurrentRow(m_picked->rowCount() - 1);
        }
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}

// Enter has three outcomes. With no hit the text is selected, so the next key replaces it; with
// one hit the quantity dialog opens at once; with several the focus moves to the list, where the
// user picks a row.
void SalesGoodsPicker::searchOnEnter()
{
    if (!m_goods->hasRows()) {
        m_search->selectAll();
        return;
    }
    m_goods->grid()->view()->setFocus();
    if (m_goods->rowCount() == 1)
        openQuantityDialog();
}

void SalesGoodsPicker::openQuantityDialog()
{
    const int row = m_goods->currentRow();
    if (!m_goods->hasRows() || row < 0)
        return;
    // The row's values are copied into a struct, so the dialog does not depend on the list while
    // it is open. Prices and stock stay QVariant, which keeps a NULL apart from zero.
    sales::PickedGoods goods;
    const auto text = [&](const char *field) { return m_goods->value(row, QLatin1String(field)).toString(); };
    goods.id = text("id");
    goods.spmc = text("spmc");
    goods.ggxh = text("ggxh");
    goods.sccs = text("sccs");
    goods.dw = text("dw");
    goods.ys = text("ys");
    goods.bz = text("bz");
    goods.jm = text("jm");
    goods.kc = m_goods->value(row, QStringLiteral("kc"));
    goods.sj = m_goods->value(row, QStringLiteral("sj"));
    goods.pf = m_goods->value(row, QStringLiteral("pf"));
    auto *dialog = new SaleQuantityDialog(m_document, goods, this);
    // The cast carries the opener over by number, so both Opener enums must give the same sale the
    // same value: 0 for retail and 1 for wholesale.
    dialog->setOpener(SaleQuantityDialog::Opener(int(m_opener)));
    const bool added = ui::showModal(dialog) == QDialog::Accepted;
    // The focus returns to the search box whether or not a line was added, ready for the next
    // goods item.
    m_search->setFocus();
    if (!added)
        return;
    // The new line is shown first, then the goods list is read again because picking has changed
    // the stock it displays. The row key puts the selection back on the same goods item, even if
    // its position has moved.
    reloadPicked(true);
    try {
        m_goods->refreshKeepingRow(QLatin1String(lists::RowKey));
    } catch (const db::Error &) {
        ui::error(this, pickerCode("770001"));
    }
}

void SalesGoodsPicker::showTab(int index)
{
    QWidget *page = m_pages->widget(index);
    try {
        // Pages are told apart by object name, so the tabs can be reordered without touching this
        // method. Each visit reads the data again; the goods page matches neither name and keeps
        // the rows it has.
        if (page->objectName() == QLatin1String("ts2")) {
            m_categories->reload();
        } else if (page->objectName() == QLatin1String("ts3")) {
            const lists::ListStatement list = sales::recentPurchases();
            m_purchases->load(list.statement, list.parkingOrder);
        }
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}

void SalesGoodsPicker::showCategory(const QModelIndex &index)
{
    const qint64 id = m_categories->idOf(index);
    // A negative id means the clicked index stands for no category; the goods shown before then
    // stay.
    if (id < 0)
        return;
    try {
        const lists::ListStatement list = sales::categoryGoods(id);
        m_categoryGoods->load(list.statement, list.parkingOrder);
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}

void SalesGoodsPicker::editPicked()
{
    const int row = m_picked->currentRow();
    if (!m_picked->hasRows() || row < 0)
        return;
    const auto value = [&](const char *field) { return m_picked->value(row, QLatin1String(field)); };
    // The document number together with idate identifies the line to be edited. The remaining
    // values are what the list showed, which may be older than the database.
    const LineEditor::Line line{m_document->documentNumber(), value("idate").toString(), value("spid").toString(),
                                value("spmc").toString(),     value("dw").toString(),    value("ggxh").toString(),
                                value("sj").toDouble(),       value("sl").toDouble()};
    // The result of the dialog is not looked at: both lists are refreshed even if the user changed
    // nothing.
    ui::showModal(new LineEditor(LineEditor::Opener::SalesPicker, line, lines::Direction::StockOut,
                                 lines::PriceColumn::Sale, this));
    refreshLists();
}

void SalesGoodsPicker::deletePicked()
{
    const int row = m_picked->currentRow();
    if (!m_picked->hasRows() || row < 0)
        return;
    // The name is read for the question only; the deletion itself goes by document number and
    // idate.
    const QString name = m_picked->value(row, QStringLiteral("spmc")).toString();
    if (ui::message(this, ui::Icon::Information, QStringLiteral("提示"), QStringLiteral("确定要删除 %1 吗？").arg(name),
                    ui::Buttons::YesNo) != ui::Answer::Yes)
        return;
    try {
        lines::deleteLine(connection(), m_document->documentNumber(),
                          m_picked->value(row, QStringLiteral("idate")).toString(), lines::Direction::StockOut);
    } catch (const lines::LineError &e) {
        ui::error(this, pickerCode(e.part() == lines::LineError::Part::Reservation ? "770005" : "770004"));
    } catch (const db::Error &) {
        ui::error(this, pickerCode("770004"));
    }
    // Runs after a failure too, so the lists show what the database holds and not what the
    // deletion was meant to do.
    refreshLists();
}

// The picked list is matched by idate and the goods list by its row key, so each selection follows
// its record. Both share one try block: if the picked list fails, the goods list is not refreshed.
void SalesGoodsPicker::refreshLists()
{
    try {
        m_picked->refreshKeepingRow(QStringLiteral("idate"));
        m_goods->refreshKeepingRow(QLatin1String(lists::RowKey));
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}

void SalesGoodsPicker::confirm()
{
    try {
        lines::confirmPending(connection(), m_document->documentNumber(), sales::lineKind(kind()));
    } catch (const db::Error &) {
        ui::error(this, pickerCode("770003"));
        // The dialog stays open with its lines still pending, so the user can try again or cancel.
        return;
    }
    // Comes after confirmPending(), so the opener reads the lines in their confirmed state.
    // accept() then closes the dialog without passing through reject(), so no cancel question
    // appears.
    m_document->reloadLines();
    accept();
}

// QDialog sends Esc and the closing of the window here as well, so pending lines cannot be left
// behind without the check in cancel(). When that returns false, the dialog simply stays open.
void SalesGoodsPicker::reject()
{
    if (cancel())
        QDialog::reject();
}

// Returns true when the dialog may close: nothing was picked, or the pending lines were discarded.
// A "no" to the question or a database error gives false.
bool SalesGoodsPicker::cancel()
{
    if (!m_picked->hasRows())
        return true;
    if (ui::message(this, ui::Icon::Information, QStringLiteral("提示"), QStringLiteral("确定要取消本次操作吗？"),
                    ui::Buttons::YesNo) != ui::Answer::Yes)
        return false;
    try {
        // Limited to pending lines of this sale kind, so lines confirmed into the document earlier
        // are kept.
        lines::discardLines(connection(), m_document->documentNumber(), lines::Which::Pending,
                            lines::Direction::StockOut, sales::lineKind(kind()));
    } catch (const db::Error &) {
        ui::error(this, pickerCode("770002"));
        // Reads the list again after the failure, so the user sees which lines are still pending
        // before trying once more.
        reloadPicked();
        return false;
    }
    return true;
}
