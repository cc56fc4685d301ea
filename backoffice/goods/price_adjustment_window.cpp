/*
 * Runs a two-page window: one page browses goods by category or search and shows what each
 * customer class pays, the other lists the price log for a period. Category clicks and searches
 * both end in runGoods, which loads the one goods query and keeps the matching count statement, so
 * a later refresh can recount the same list. Clicking a goods row fills the price view, and
 * double-clicking it opens the price change dialog with this window as its opener. Both lists pass
 * from a query through a RowsModel to a grid, so the queries must outlive their models.
 */
#include "backoffice/goods/price_adjustment_window.h"

#include "backoffice/core/logic/data_module.h"
#include "backoffice/goods/category_model.h"
#include "backoffice/goods/logic/goods_save.h"
#include "backoffice/goods/price_change_dialog.h"
#include "common/dates.h"
#include "common/numbers.h"
#include "common/search_text.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/db/rowsmodel.h"
#include "platform/grid/datagrid.h"
#include "platform/grid/gridprint.h"
#include "platform/sys/clock.h"
#include "platform/ui/modal.h"
#include "platform/ui/msg.h"

#include <QCheckBox>
#include <QDateTime>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace
{

db::Connection &connection()
{
    return DataModule::instance()->connection();
}

// Replaces the default goodsColumns() select list. openPriceChange fills its dialog from the
// loaded row, so every column it reads has to be in the select.
const QString kAll = QStringLiteral("*");
const QString kDateTime = QStringLiteral("yyyy-MM-dd HH:mm:ss");
const QString kCountAll = QStringLiteral("SELECT count(*) FROM spxx");

// One list holds both names and titles, and the order of its pairs is the order handed over as the
// visible columns. A column left out here can still be read through rawValue if the select fetches
// it.
void describeGoods(db::RowsModel *m)
{
    const QList<QPair<const char *, const char *>> columns = {
        {"id", "商品编号"},   {"spmc", "商品名称"}, {"dw", "单位"},       {"jj", "商品进价"},   {"sj", "商品售价"},
        {"ggxh", "规格型号"}, {"ys", "颜色"},       {"zdkc", "最底库存"}, {"tjsp", "物价商品"}, {"dxdz", "单项打折"},
        {"hyj", "会员价"},    {"tj", "特价"},       {"tjqx", "特价期限"}, {"ks", "开始日期"},   {"js", "结束日期"},
        {"sy", "暂停使用"},   {"dzll", "打折率"},   {"sccs", "生产厂商"}, {"bz", "备注"}};
    QStringList visible;
    for (const auto &c : columns) {
        visible << QString::fromLatin1(c.first);
        m->setTitle(QString::fromLatin1(c.first), QString::fromUtf8(c.second));
    }
    m->setVisibleColumns(visible);
}

QFont gridFont()
{
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSize(9);
    return f;
}

} // namespace

PriceAdjustmentWindow::PriceAdjustmentWindow(QWidget *parent) : QDialog(parent)
{
    // Has to come first: the lines below hand models to the tree and grids that it creates.
    buildUi();
    m_categories = new goods::CategoryModel(connection(), this);
    goods::setupCategoryView(m_categoryTree, m_categories);
    // Set after setupCategoryView so that its settings cannot override these. The tree only picks
    // a category here, with no renaming in place and no context menu.
    m_categoryTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_categoryTree->setContextMenuPolicy(Qt::NoContextMenu);

    m_goodsQuery = std::make_unique<db::Query>(connection());
    m_goodsRows = new db::RowsModel(m_goodsQuery.get(), this);
    describeGoods(m_goodsRows);
    m_goodsGrid->setModel(m_goodsRows);

    // The ten headings match, position by position, the ten texts showPriceView builds for each
    // row.
    m_priceViewRows = new QStandardItemModel(0, 10, this);
    m_priceViewRows->setHorizontalHeaderLabels(
        {QStringLiteral("顾客分类"), QStringLiteral("商品名称"), QStringLiteral("零售单价"), QStringLiteral("商品折扣"),
         QStringLiteral("顾客折扣"), QStringLiteral("单项折扣"), QStringLiteral("最终折扣"), QStringLiteral("特价商品"),
         QStringLiteral("顾客特价"), QStringLiteral("最终单价")});
    m_priceViewGrid->setModel(m_priceViewRows);

    // The :from and :to of this statement are still unbound. findLog sets the text again and binds
    // them before it refreshes.
    m_logQuery = std::make_unique<db::Query>(connection(), goods::priceLogSql(false));
    m_logRows = new db::RowsModel(m_logQuery.get(), this);
    m_logRows->setVisibleColumns(
        {QStringLiteral("djrq"), QStringLiteral("spid"), QStringLiteral("spmc"), QStringLiteral("nr")});
    m_logRows->setTitle(QStringLiteral("djrq"), QStringLiteral("调价时间"));
    m_logRows->setTitle(QStringLiteral("spid"), QStringLiteral("商品编号"));
    m_logRows->setTitle(QStringLiteral("spmc"), QStringLiteral("商品名称"));
    m_logRows->setTitle(QStringLiteral("nr"), QStringLiteral("调价内容"));
    m_logGrid->setModel(m_logRows);

    // Must follow the setModel calls: connectControls uses the goods view's selection model, and a
    // Qt view has none until it is given a model.
    connectControls();

    try {
        m_categories->reload();
        m_categoryTree->expandToDepth(0);
    } catch (const db::Error &) {
        ui::error(this, QStringLiteral("Error Code: 0x45077"));
    }
    // Runs even when the categories could not be loaded, so the goods list does not depend on the
    // tree. runGoods reports its own failure under a separate code.
    runGoods(goods::GoodsList::All, goods::allGoodsSql(kAll), {}, kCountAll, QStringLiteral("Error Code: 0x45088"));
    m_categoryTree->setFocus();
}

// Both models are children of this window, so Qt would delete them only in the base class
// destructor, after the unique_ptr members have already freed the queries. Deleting them here
// reverses that order, and a deleted QObject leaves its parent's child list, so it is not deleted
// twice.
PriceAdjustmentWindow::~PriceAdjustmentWindow()
{
    // The models read the queries: drop them first.
    delete m_goodsRows;
    delete m_logRows;
}

void PriceAdjustmentWindow::buildUi()
{
    setObjectName(QStringLiteral("Form45"));
    setWindowTitle(QStringLiteral("商品调价"));
    resize(980, 620);

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("pgc1"));
    auto *managePage = new QWidget;
    managePage->setObjectName(QStringLiteral("ts1"));
    auto *logPage = new QWidget;
    logPage->setObjectName(QStringLiteral("ts2"));
    m_pages->addTab(managePage, QStringLiteral("调价管理"));
    m_pages->addTab(logPage, QStringLiteral("调价查询"));
    auto *box = new QVBoxLayout(this);
    box->addWidget(m_pages);
    buildManagePage(managePage);
    buildLogPage(logPage);
}

// Categories, goods and the price view.
void PriceAdjustmentWindow::buildManagePage(QWidget *page)
{
    auto *treeGroup = new QGroupBox(QStringLiteral("商品类别"), page);
    m_categoryTree = new QTreeView(treeGroup);
    m_categoryTree->setObjectName(QStringLiteral("DBTV1"));
    auto *treeBox = new QVBoxLayout(treeGroup);
    treeBox->addWidget(m_categoryTree);
    treeGroup->setFixedWidth(220);

    auto *goodsGroup = new QGroupBox(QStringLiteral("商品信息"), page);
    m_search = new QLineEdit(goodsGroup);
    m_search->setObjectName(QStringLiteral("edt1"));
    m_search->setMaxLength(shop::MaxSearchLength);
    m_searchButton = new QPushButton(QStringLiteral("查询"), goodsGroup);
    m_searchButton->setObjectName(QStringLiteral("btn1"));
    // Push buttons in a QDialog are auto-default, so Enter in the search field could click this
    // one as well as emit returnPressed. Both signals lead to searchGoods, and the search would
    // run twice. The find button of the log page is set the same way for the same reason.
    m_searchButton->setAutoDefault(false);
    m_goodsGrid = new grid::DataGrid(goodsGroup);
    m_goodsGrid->setObjectName(QStringLiteral("dbgrdh1"));
    m_priceViewGrid = new grid::DataGrid(goodsGroup);
    m_priceViewGrid->setObjectName(QStringLiteral("dbgrdh3"));
    for (grid::DataGrid *g : {m_goodsGrid, m_priceViewGrid})
        g->view()->setFont(gridFont());
    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(new QLabel(QStringLiteral("商品查询："), goodsGroup));
    searchRow->addWidget(m_search, 1);
    searchRow->addWidget(m_searchButton);
    auto *goodsBox = new QVBoxLayout(goodsGroup);
    goodsBox->addLayout(searchRow);
    goodsBox->addWidget(m_goodsGrid, 3);
    goodsBox->addWidget(new QLabel(QStringLiteral("商品售价明细："), goodsGroup));
    goodsBox->addWidget(m_priceViewGrid, 2);

    auto *pageBox = new QHBoxLayout(page);
    pageBox->addWidget(treeGroup);
    pageBox->addWidget(goodsGroup, 1);
}

// The price log.
void PriceAdjustmentWindow::buildLogPage(QWidget *page)
{
    auto *bar = new QWidget(page);
    bar->setObjectName(QStringLiteral("pnl1"));
    m_closeButton = new QToolButton(bar);
    m_closeButton->setObjectName(QStringLiteral("btn8"));
    m_closeButton->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    m_closeButton->setToolTip(QStringLiteral("关闭"));
    m_printButton = new QToolButton(bar);
    m_printButton->setObjectName(QStringLiteral("btn2"));
    m_printButton->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    m_printButton->setToolTip(QStringLiteral("打印"));
    m_logSearch = new QLineEdit(bar);
    m_logSearch->setObjectName(QStringLiteral("edt2"));
    m_logSearch->setMaxLength(shop::MaxSearchLength);
    m_logFrom = new QDateTimeEdit(bar);
    m_logFrom->setObjectName(QStringLiteral("dtp1"));
    m_logTo = new QDateTimeEdit(bar);
    m_logTo->setObjectName(QStringLiteral("dtp2"));
    // The period is a range of whole days: the search holds all of its last day.
    for (QDateTimeEdit *d : {m_logFrom, m_logTo}) {
        // Only the day is shown and edited, though the widgets still hold a time; findLog reads
        // date() alone.
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
    }
    m_findLogButton = new QPushButton(QStringLiteral("查找"), bar);
    m_findLogButton->setObjectName(QStringLiteral("btn7"));
    m_findLogButton->setAutoDefault(false);
    auto *barBox = new QHBoxLayout(bar);
    barBox->addWidget(m_closeButton);
    barBox->addWidget(m_printButton);
    barBox->addSpacing(16);
    barBox->addWidget(new QLabel(QStringLiteral("查询："), bar));
    barBox->addWidget(m_logSearch);
    barBox->addWidget(new QLabel(QStringLiteral("调价时间："), bar));
    barBox->addWidget(m_logFrom);
    barBox->addWidget(new QLabel(QStringLiteral("至"), bar));
    barBox->addWidget(m_logTo);
    barBox->addWidget(m_findLogButton);
    barBox->addStretch();
    m_logGrid = new grid::DataGrid(page);
    m_logGrid->setObjectName(QStringLiteral("dbgrdh2"));
    m_logGrid->view()->setFont(gridFont());
    auto *pageBox = new QVBoxLayout(page);
    pageBox->addWidget(bar);
    pageBox->addWidget(m_logGrid, 1);
}

void PriceAdjustmentWindow::connectControls()
{
    connect(m_categoryTree, &QTreeView::clicked, this, &PriceAdjustmentWindow::showCategoryGoods);
    connect(m_searchButton, &QPushButton::clicked, this, &PriceAdjustmentWindow::searchGoods);
    connect(m_search, &QLineEdit::returnPressed, this, &PriceAdjustmentWindow::searchGoods);
    connect(m_goodsGrid->view(), &QTableView::clicked, this, &PriceAdjustmentWindow::showPriceViewOfCurrent);
    connect(m_goodsGrid->view(), &QTableView::doubleClicked, this, &PriceAdjustmentWindow::openPriceChange);
    connect(m_pages, &QTabWidget::currentChanged, this, &PriceAdjustmentWindow::onPageChanged);
    connect(m_findLogButton, &QPushButton::clicked, this, &PriceAdjustmentWindow::findLog);
    connect(m_logSearch, &QLineEdit::returnPressed, this, &PriceAdjustmentWindow::findLog);
    connect(m_printButton, &QToolButton::clicked, this, &PriceAdjustmentWindow::printLog);
    connect(m_closeButton, &QToolButton::clicked, this, &QDialog::close);
    // Follows each change of the current row, by keyboard too, whereas the price view is filled
    // only by a click. The shared id becomes empty when no row is current.
    connect(m_goodsGrid->view()->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { DataModule::instance()->currentGoodsId = currentGoodsId(); });
}

QString PriceAdjustmentWindow::currentGoodsId() const
{
    const int row = m_goodsGrid->currentRow();
    return row < 0 ? QString() : m_goodsRows->rawValue(row, QStringLiteral("id")).toString();
}

// Replaces the goods list: statement, row order and parameters are set before the refresh that
// uses them. The count statement is stored only after the refresh has succeeded, because
// showGoodsCount and later refreshes rely on it to describe the rows on show. A db::Error from any
// step, the count included, shows `errorCode` and returns false.
bool PriceAdjustmentWindow::runGoods(goods::GoodsList list, const QString &sql,
                                     const QVector<QPair<QString, QVariant>> &params, const QString &countSql,
                                     const QString &errorCode,
                                     const std::optional<QVector<QPair<QString, QVariant>>> &countParams)
{
    try {
        m_goodsQuery->setSql(sql);
        m_goodsQuery->setParkingOrder(goods::goodsListOrder(list));
        for (const auto &p : params)
            m_goodsQuery->bind(p.first, p.second);
        m_goodsRows->refresh();
        m_countSql = countSql;
        // Without separate count parameters the row parameters serve both statements, as with
        // :lbid for a category. Only an absent optional falls back; an empty vector passed on
        // purpose is used as it is.
        m_countParams = countParams.value_or(params);
        showGoodsCount();
        return true;
    } catch (const db::Error &) {
        ui::error(this, errorCode);
        return false;
    }
}

// Counts with the statement runGoods stored, so it needs a list to have been loaded. It lets
// db::Error through, and both callers run it inside their own try block.
void PriceAdjustmentWindow::showGoodsCount()
{
    const qint64 count = db::scalar(connection(), m_countSql, m_countParams).toLongLong();
    m_goodsGrid->setFooter(QStringLiteral("spmc"), grid::Footer::Text,
                           QStringLiteral("商品合计：") + QString::number(count));
}

// Reloads whichever list runGoods set up last, so a category or search stays in force. The row
// index can change with the reload, so the one refreshKeepRow returns is selected instead of the
// old one. The recount covers goods added or removed meanwhile.
void PriceAdjustmentWindow::refreshGoodsKeepRow()
{
    try {
        const int row =
            DataModule::instance()->refreshKeepRow(m_goodsRows, QStringLiteral("id"), m_goodsGrid->currentRow());
        m_goodsGrid->setCurrentRow(row);
        showGoodsCount();
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}

void PriceAdjustmentWindow::showCategoryGoods()
{
    if (!m_categories->hasRows())
        return;
    const QModelIndex index = m_categoryTree->currentIndex();
    if (!index.isValid())
        return;
    // The main root stands for the whole list and needs no :lbid. For another node the count wraps
    // the same category select, narrowed to the id column, so the list and its footer share one
    // rule for which goods belong.
    if (goods::CategoryModel::isMainRoot(index))
        runGoods(goods::GoodsList::All, goods::allGoodsSql(kAll), {}, kCountAll,
                 QStringLiteral("Error Code: 0x430103"));
    else
        runGoods(goods::GoodsList::Category, goods::categoryGoodsSql(kAll),
                 {{QStringLiteral("lbid"), m_categories->idOf(index)}},
                 QStringLiteral("SELECT count(*) FROM (") + goods::categoryGoodsSql(QStringLiteral("id")) +
                     QLatin1Char(')'),
                 QStringLiteral("Error Code: 0x43089"));
}

void PriceAdjustmentWindow::searchGoods()
{
    const QString errorCode = QStringLiteral("Error Code: 0x45062");
    goods::GoodsSearch search;
    // Preparing the search takes the connection and can itself throw, before runGoods and its
    // handler are reached. Returning here leaves the former list on screen.
    try {
        search = goods::searchGoods(connection(), m_search->text(), kAll);
    } catch (const db::Error &) {
        ui::error(this, errorCode);
        return;
    }
    // A search has its own parameters for the count, so they are passed separately from those of
    // the rows.
    runGoods(goods::GoodsList::Search, search.sql, search.params, search.countSql, errorCode, search.countParams);
}

void PriceAdjustmentWindow::showPriceViewOfCurrent()
{
    const QString id = currentGoodsId();
    if (!id.isEmpty())
        showPriceView(id);
}

// Recomputes the goods item shown last, not the row that is current now. After a click on one row
// and an arrow key to the next, the two differ, and the clicked one is refreshed.
void PriceAdjustmentWindow::refreshPriceView()
{
    if (!m_priceViewGoodsId.isEmpty())
        showPriceView(m_priceViewGoodsId);
}

void PriceAdjustmentWindow::showPriceView(const QString &goodsId)
{
    // Fetched into a local first: if the read fails, the rows on show and m_priceViewGoodsId both
    // stay as they were and still match.
    QVector<goods::PriceViewRow> rows;
    try {
        rows = goods::priceView(connection(), goodsId);
    } catch (const db::Error &) {
        ui::error(this, QStringLiteral("Error Code: 0x430229"));
        return;
    }
    m_priceViewGoodsId = goodsId;
    m_priceViewRows->removeRows(0, m_priceViewRows->rowCount());
    auto money = [](double v) { return shop::moneyText(v); };
    for (const goods::PriceViewRow &r : rows) {
        QList<QStandardItem *> items;
        // The order must follow the headings set in the constructor. Rates go through
        // generalNumber, which drops trailing zeros, so 0.80 shows as 0.8; prices use moneyText.
        for (const QString &text : {r.khfl, r.spmc, money(r.sj), goods::generalNumber(r.spzk),
                                    goods::generalNumber(r.gkzk), r.dxzkText(), goods::generalNumber(r.zzzk),
                                    r.tjsp ? QStringLiteral("是") : QStringLiteral("否"), money(r.gktj), money(r.zzdj)})
            items << new QStandardItem(text);
        // The level id travels unseen on the first cell of the row; it is empty for ordinary
        // customers.
        items.first()->setData(r.jbid, Qt::UserRole);
        // A QStandardItem is editable by default, and text typed here would change only the model,
        // not the database.
        for (QStandardItem *item : items)
            item->setEditable(false);
        m_priceViewRows->appendRow(items);
    }
}

void PriceAdjustmentWindow::openPriceChange()
{
    const int row = m_goodsGrid->currentRow();
    if (row < 0)
        return;
    auto raw = [&](const char *column) { return m_goodsRows->rawValue(row, QString::fromLatin1(column)); };
    auto number = [&](const char *column) { return goods::generalNumber(raw(column).toDouble()); };
    auto money = [&](const char *column) { return shop::moneyText(raw(column).toDouble()); };
    goods::PriceChange stored;
    stored.id = raw("id").toString();
    stored.spmc = raw("spmc").toString();
    stored.jj = money("jj");
    stored.sj = money("sj");
    // A goods item whose rate was never set is not discounted.
    stored.dzll = raw("dzll").isNull() ? QStringLiteral("1") : number("dzll");
    // Any non-zero number counts as on; a null converts to 0 and so counts as off.
    stored.sy = raw("sy").toLongLong() != 0;
    stored.tjsp = raw("tjsp").toLongLong() != 0;
    stored.tjqx = raw("tjqx").toLongLong() != 0;
    stored.tj = money("tj");
    stored.hyj = money("hyj");
    // Text that is empty or not in the kDateTime form gives an invalid QDateTime, which is passed
    // on as such.
    stored.ks = QDateTime::fromString(raw("ks").toString(), kDateTime);
    stored.js = QDateTime::fromString(raw("js").toString(), kDateTime);
    auto *dialog = new PriceChangeDialog(this);
    dialog->setOpener(this);
    // PriceChange has no field for the single-item discount flag, so it goes along as a separate
    // argument.
    dialog->setGoods(stored, raw("dxdz").toLongLong() != 0);
    ui::showModal(dialog);
}

void PriceAdjustmentWindow::onPageChanged(int page)
{
    // Index 1 is the log page, the second tab added in buildUi; returning to the goods page
    // reloads nothing.
    if (page != 1)
        return;
    const QDateTime now = sys::Clock::now();
    // Each visit to the page resets the period to the current month so far: on 2026-03-15 it runs
    // from 2026-03-01 to 2026-03-15. Dates picked earlier are lost, while the search text stays.
    m_logFrom->setDateTime(QDateTime(QDate(now.date().year(), now.date().month(), 1), QTime(0, 0, 0)));
    m_logTo->setDateTime(now);
    findLog();
}

void PriceAdjustmentWindow::findLog()
{
    const QString text = m_logSearch->text();
    try {
        // The bounds are widened to whole days, so picking the same date twice still covers that
        // entire day.
        QVector<QPair<QString, QVariant>> params{{QStringLiteral("from"), shop::dayStart(m_logFrom->date())},
                                                 {QStringLiteral("to"), shop::dayEnd(m_logTo->date())}};
        if (!text.isEmpty())
            params.append({QStringLiteral("pattern"), shop::likePattern(text)});
        // The test that adds :pattern to the parameters also picks the statement that contains it.
        // The two must agree, or a parameter would be bound that the statement lacks, or one left
        // without a value.
        m_logQuery->setSql(goods::priceLogSql(!text.isEmpty()));
        for (const auto &p : params)
            m_logQuery->bind(p.first, p.second);
        m_logRows->refresh();
        // Counts the statement just run with the same parameters, so the footer matches the period
        // and text of the list.
        m_logGrid->setFooter(QStringLiteral("djrq"), grid::Footer::Text,
                             QStringLiteral("日志合计：") +
                                 QString::number(goods::countRows(connection(), m_logQuery->sql(), params)));
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}

void PriceAdjustmentWindow::printLog()
{
    grid::PrintJob job = grid::GridPrint::jobFor(m_logGrid);
    job.title = QStringLiteral("调价列表");
    // The report date is printed with its label through rightText, so the job's separate date text
    // is emptied.
    job.dateText.clear();
    job.rightText = QStringLiteral("报表日期:") + grid::GridPrint::today();
    grid::GridPrint::preview(this, job);
}
