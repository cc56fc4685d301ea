/*
 * Lets the operator pick existing goods for a purchase receipt and manage the receipt's working
 * lines before they are confirmed. Goods come from three lists (main list, category, recent
 * receipts), and activating a row in one of them opens the line dialog for that goods id. The
 * lines are kept in the table tmp under the receipt's number rather than in this window, so after
 * each add, edit or delete the right-hand list is read again and the main goods list refreshed.
 * Closing either confirms the pending lines or discards them, and a database error on the way
 * keeps the window open.
 */
#include "backoffice/purchasing/receipt_goods_picker.h"

#include "backoffice/core/logic/data_module.h"
#include "backoffice/core/logic/working_lines.h"
#include "backoffice/goods/category_model.h"
#include "backoffice/goods/logic/goods_save.h"
#include "backoffice/purchasing/receipt_line_dialog.h"
#include "backoffice/shared/line_editor.h"
#include "common/search_text.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/db/rowsmodel.h"
#include "platform/grid/datagrid.h"
#include "platform/ui/form_parts.h"
#include "platform/ui/keypreview.h"
#include "platform/ui/modal.h"
#include "platform/ui/msg.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTreeView>
#include <QVBoxLayout>

namespace
{

db::Connection &connection()
{
    return DataModule::instance()->connection();
}

// The columns of the goods lists.
const QString kGoodsColumns = QStringLiteral("id, spmc, dw, ggxh, ys, jj, kc");

// Goods with a stock row in the receipt's warehouse and/or of the receipt's supplier
// (spxx.zhghs), each goods item once; in the order of their stock rows, or of the goods.
QString filteredGoodsSql(bool warehouse, bool supplier)
{
    // The stock rows lead this statement, so a goods item without a row in kc for the warehouse is
    // not listed. The warehouse name is resolved to one id, the lowest, even if several rows of
    // ckxx carry that name. The aliases stock_ck and row_key are the names applyFilters() passes
    // as the parking order, so renaming one here means renaming it there.
    if (warehouse) {
        return QStringLiteral("SELECT s.id, s.spmc, s.dw, s.ggxh, s.ys, s.jj, s.kc, k.ck AS stock_ck, k.id AS row_key "
                              "FROM kc k INNER JOIN spxx s ON s.id = k.spid "
                              "WHERE k.ck = (SELECT id FROM ckxx WHERE ckmc = :ckmc ORDER BY id LIMIT 1)") +
               (supplier ? QStringLiteral(" AND s.zhghs IN (SELECT id FROM ghsxx WHERE ghsmc = :ghsmc)") : QString()) +
               QStringLiteral(" ORDER BY k.ck, k.id");
    }
    // Reached whenever warehouse is false, without looking at supplier: the statement always needs
    // :ghsmc bound. applyFilters() therefore deals with the case of both boxes off before it calls
    // this function.
    return QStringLiteral("SELECT ") + kGoodsColumns +
           QStringLiteral(", rowid AS row_key FROM spxx WHERE zhghs IN (SELECT id FROM ghsxx WHERE ghsmc = :ghsmc) "
                          "ORDER BY rowid");
}

// Sets headings and number formats for a goods list; the field names must match the columns its
// query selects. The category list passes withColour as false because its statement in
// showCategoryGoods() does not select ys.
void describeGoods(db::RowsModel *m, bool withColour)
{
    QList<QPair<QString, QString>> columns = {{QStringLiteral("id"), QStringLiteral("商品编号")},
                                              {QStringLiteral("spmc"), QStringLiteral("商品名称")},
                                              {QStringLiteral("dw"), QStringLiteral("单位")}};
    if (withColour) {
        columns << QPair<QString, QString>{QStringLiteral("ggxh"), QStringLiteral("规格")}
                << QPair<QString, QString>{QStringLiteral("ys"), QStringLiteral("颜色")}
                << QPair<QString, QString>{QStringLiteral("jj"), QStringLiteral("参考进价")}
                << QPair<QString, QString>{QStringLiteral("kc"), QStringLiteral("库存数量")};
    } else {
        columns << QPair<QString, QString>{QStringLiteral("jj"), QStringLiteral("参考进价")}
                << QPair<QString, QString>{QStringLiteral("ggxh"), QStringLiteral("规格")}
                << QPair<QString, QString>{QStringLiteral("kc"), QStringLiteral("库存量")};
    }
    m->setColumns(columns);
    m->setFormat(QStringLiteral("jj"), QStringLiteral("0.##"));
    m->setFormat(QStringLiteral("kc"), QStringLiteral("0.##"));
}

grid::DataGrid *makeGrid(QWidget *parent, const char *name)
{
    auto *g = new grid::DataGrid(parent);
    g->setObjectName(QLatin1String(name));
    return g;
}

} // namespace

// The steps build on one another: buildUi() creates the grids, the queries must exist before the
// models that take their raw pointers, and the models before they are set on the grids. Signals
// are connected before the first load. The window opens with all goods on the left and the
// receipt's lines with tag 0 on the right, which may include lines left from an earlier visit.
ReceiptGoodsPicker::ReceiptGoodsPicker(const purchasing::ReceiptContext &receipt, QWidget *parent)
    : QDialog(parent), m_receipt(receipt)
{
    buildUi();
    db::Connection &c = connection();
    m_goodsQuery = std::make_unique<db::Query>(c);
    m_categoryQuery = std::make_unique<db::Query>(c);
    m_recentQuery = std::make_unique<db::Query>(c);
    m_pendingQuery = std::make_unique<db::Query>(c);
    m_goods = new db::RowsModel(m_goodsQuery.get(), this);
    describeGoods(m_goods, true);
    m_goodsGrid->setModel(m_goods);
    m_categoryGoods = new db::RowsModel(m_categoryQuery.get(), this);
    describeGoods(m_categoryGoods, false);
    m_categoryGrid->setModel(m_categoryGoods);
    m_recent = new db::RowsModel(m_recentQuery.get(), this);
    m_recent->setColumns({{QStringLiteral("id"), QStringLiteral("商品编号")},
                          {QStringLiteral("spmc"), QStringLiteral("商品名称")},
                          {QStringLiteral("sl"), QStringLiteral("数量")},
                          {QStringLiteral("dj"), QStringLiteral("单价")},
                          {QStringLiteral("dw"), QStringLiteral("单位")},
                          {QStringLiteral("ggxh"), QStringLiteral("规格")},
                          {QStringLiteral("ys"), QStringLiteral("颜色")},
                          {QStringLiteral("jhrq"), QStringLiteral("进货日期")}});
    m_recent->setFormat(QStringLiteral("dj"), QStringLiteral("0.##"));
    m_recent->setFormat(QStringLiteral("sl"), QStringLiteral("0.##"));
    m_recentGrid->setModel(m_recent);
    m_pending = new db::RowsModel(m_pendingQuery.get(), this);
    m_pending->setColumns({{QStringLiteral("spmc"), QStringLiteral("商品名称")},
                           {QStringLiteral("dw"), QStringLiteral("单位")},
                           {QStringLiteral("jj"), QStringLiteral("进价")},
                           {QStringLiteral("sl"), QStringLiteral("数量")},
                           {QStringLiteral("zje"), QStringLiteral("总金额")}});
    for (const char *column : {"jj", "sl", "zje"})
        m_pending->setFormat(QLatin1String(column), QStringLiteral("0.##"));
    m_pendingGrid->setModel(m_pending);
    m_pendingGrid->setFooterColor(QColor(Qt::yellow));
    m_pendingGrid->setFooter(QStringLiteral("spmc"), grid::Footer::Count, QStringLiteral("共计：%1 项"));
    m_pendingGrid->setFooter(QStringLiteral("jj"), grid::Footer::Text, QStringLiteral("合计:"));
    m_pendingGrid->setFooter(QStringLiteral("sl"), grid::Footer::Sum);
    m_pendingGrid->setFooter(QStringLiteral("zje"), grid::Footer::Sum);
    m_categories = new goods::CategoryModel(c, this);
    goods::setupCategoryView(m_categoryTree, m_categories);
    connectControls();
    showGoods(goods::allGoodsSql(kGoodsColumns), goods::goodsListOrder(goods::GoodsList::All), {});
    reloadPending(false);
}

ReceiptGoodsPicker::~ReceiptGoodsPicker()
{
    // The grids read the models, the models read the queries.
    for (grid::DataGrid *g : {m_goodsGrid, m_categoryGrid, m_recentGrid, m_pendingGrid})
        g->setModel(nullptr);
    // The models are children of this dialog, and Qt would delete them only in the base class
    // destructor, after the query members are already gone. Deleting them here, while the queries
    // still live, keeps them from holding dangling pointers.
    delete m_goods;
    delete m_categoryGoods;
    delete m_recent;
    delete m_pending;
}

void ReceiptGoodsPicker::buildUi()
{
    setObjectName(QStringLiteral("Form54"));
    setWindowTitle(QStringLiteral("添加已有商品"));
    resize(1000, 600);

    auto *left = new QGroupBox(QStringLiteral("查询商品列表"), this);
    left->setObjectName(QStringLiteral("grp1"));
    QLabel *hintLabel = ui::form::label(
        left, "lbl2", QStringLiteral("商品查询支持商品编号、商品名称、拼音简码、条码、规格等方式查询。"));
    hintLabel->setWordWrap(true);
    m_search = ui::form::edit(left, "edt1");
    m_search->setMaxLength(shop::MaxSearchLength);
    m_warehouseOnly = ui::form::check(left, "chk1", QStringLiteral("仅显示所选仓库商品信息"));
    m_supplierOnly = ui::form::check(left, "chk2", QStringLiteral("仅显示当前供货商商品信息"));
    m_pages = new QTabWidget(left);
    m_pages->setObjectName(QStringLiteral("pgc1"));
    auto *goodsPage = new QWidget(m_pages);
    goodsPage->setObjectName(QStringLiteral("ts1"));
    m_goodsGrid = makeGrid(goodsPage, "dbgrdh1");
    (new QVBoxLayout(goodsPage))->addWidget(m_goodsGrid);
    auto *categoryPage = new QWidget(m_pages);
    categoryPage->setObjectName(QStringLiteral("ts2"));
    m_categoryTree = new QTreeView(categoryPage);
    m_categoryTree->setObjectName(QStringLiteral("DBTV1"));
    m_categoryTree->setFixedWidth(180);
    m_categoryGrid = makeGrid(categoryPage, "dbgrdh3");
    auto *categoryBox = new QHBoxLayout(categoryPage);
    categoryBox->addWidget(m_categoryTree);
    categoryBox->addWidget(m_categoryGrid, 1);
    auto *recentPage = new QWidget(m_pages);
    recentPage->setObjectName(QStringLiteral("ts3"));
    m_recentGrid = makeGrid(recentPage, "dbgrdh4");
    (new QVBoxLayout(recentPage))->addWidget(m_recentGrid);
    // The order of these calls fixes the page numbers 0, 1 and 2 that changePage() tests; a page
    // inserted before the others would shift them.
    m_pages->addTab(goodsPage, QStringLiteral("商品清单"));
    m_pages->addTab(categoryPage, QStringLiteral("商品列表"));
    m_pages->addTab(recentPage, QStringLiteral("最近进货"));
    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(ui::form::label(left, "lbl1", QStringLiteral("输入查询商品：")));
    searchRow->addWidget(m_search, 1);
    auto *filterRow = new QHBoxLayout;
    filterRow->addWidget(m_warehouseOnly);
    filterRow->addWidget(m_supplierOnly);
    filterRow->addStretch();
    auto *leftBox = new QVBoxLayout(left);
    leftBox->addWidget(hintLabel);
    leftBox->addLayout(searchRow);
    leftBox->addLayout(filterRow);
    leftBox->addWidget(m_pages, 1);

    m_pendingGrid = makeGrid(this, "dbgrdh2");
    m_editButton = ui::form::button(this, "btn1", QStringLiteral("修改(F3)"));
    m_deleteButton = ui::form::button(this, "btn2", QStringLiteral("删除"));
    m_confirmButton = ui::form::button(this, "btn3", QStringLiteral("确定(F5)"));
    m_cancelButton = ui::form::button(this, "btn4", QStringLiteral("取消(F4)"));
    auto *right = new QVBoxLayout;
    right->addWidget(m_pendingGrid, 1);
    right->addLayout(ui::form::buttonRow({m_editButton, m_deleteButton}, {m_confirmButton, m_cancelButton}));

    auto *box = new QHBoxLayout(this);
    box->addWidget(left, 3);
    box->addLayout(right, 2);
}

void ReceiptGoodsPicker::connectControls()
{
    connect(m_search, &QLineEdit::textChanged, this, &ReceiptGoodsPicker::searchAsTyped);
    // clicked is emitted for the user's clicks and not for setChecked(), so setting a box from
    // code would not reload the list.
    connect(m_warehouseOnly, &QCheckBox::clicked, this, &ReceiptGoodsPicker::applyFilters);
    connect(m_supplierOnly, &QCheckBox::clicked, this, &ReceiptGoodsPicker::applyFilters);
    connect(m_pages, &QTabWidget::currentChanged, this, &ReceiptGoodsPicker::changePage);
    connect(m_categoryTree, &QTreeView::clicked, this, &ReceiptGoodsPicker::showCategoryGoods);
    // After the dialog closes, whether accepted or not, the focus returns to the search field with
    // its text selected, so the next typed or scanned text replaces the old search. The other two
    // lists leave the focus alone.
    connect(m_goodsGrid, &grid::DataGrid::rowActivated, this, [this] {
        openLineDialog(m_goodsGrid, m_goods);
        m_search->setFocus();
        m_search->selectAll();
    });
    connect(m_categoryGrid, &grid::DataGrid::rowActivated, this,
            [this] { openLineDialog(m_categoryGrid, m_categoryGoods); });
    connect(m_recentGrid, &grid::DataGrid::rowActivated, this, [this] { openLineDialog(m_recentGrid, m_recent); });
    connect(m_pendingGrid, &grid::DataGrid::rowActivated, this, &ReceiptGoodsPicker::editPending);
    connect(m_editButton, &QPushButton::clicked, this, &ReceiptGoodsPicker::editPending);
    connect(m_deleteButton, &QPushButton::clicked, this, &ReceiptGoodsPicker::deletePending);
    connect(m_confirmButton, &QPushButton::clicked, this, &ReceiptGoodsPicker::confirm);
    connect(m_cancelButton, &QPushButton::clicked, this, &ReceiptGoodsPicker::reject);
    // Looks at key presses before the window's own shortcuts. In the search field "[" is reported
    // as handled with nothing done, and Down, or Enter with some text, moves the focus to the
    // goods grid. Enter on an empty field falls through to handleKey(), which returns false for
    // it.
    new ui::KeyPreview(this, [this](QWidget *focus, QKeyEvent *key) {
        if (key->type() != QEvent::KeyPress)
            return false;
        if (focus == m_search) {
            if (key->text() == QLatin1String("["))
                return true;
            const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
            if (key->key() == Qt::Key_Down || (enter && !m_search->text().isEmpty())) {
                m_goodsGrid->view()->setFocus();
                return true;
            }
        }
        return handleKey(key->key());
    });
}

// Returns true for a key it has acted on. The keys match those shown on the buttons in buildUi()
// and call the same methods. Esc is not listed because QDialog already turns it into reject(),
// which is overridden here.
bool ReceiptGoodsPicker::handleKey(int key)
{
    switch (key) {
    case Qt::Key_F5:
        confirm();
        return true;
    case Qt::Key_F4:
        reject();
        return true;
    case Qt::Key_F3:
        editPending();
        return true;
    default:
        return false;
    }
}

void ReceiptGoodsPicker::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_search->setFocus();
}

// Loads the main goods list for the opening view, the search and the filters alike. The order must
// name result columns of the statement in the sequence of its ORDER BY, and params must hold a
// value for each placeholder in it.
void ReceiptGoodsPicker::showGoods(const QString &sql, const QStringList &order,
                                   const QVector<QPair<QString, QVariant>> &params)
{
    try {
        m_goodsQuery->setSql(sql);
        m_goodsQuery->setParkingOrder(order);
        for (const auto &p : params)
            m_goodsQuery->bind(p.first, p.second);
        m_goods->refresh();
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}

// Runs on each change of the text. It does not read the two check boxes, just as applyFilters()
// does not read the search text, so the list follows whichever of them was used last.
void ReceiptGoodsPicker::searchAsTyped()
{
    goods::GoodsSearch search;
    // The statements that make the new list must not read the shown one on.
    m_goodsQuery->park();
    try {
        search = goods::searchGoods(connection(), m_search->text(), kGoodsColumns,
                                    goods::goodsSearchColumns() << QStringLiteral("ggxh"));
    } catch (const db::Error &e) {
        ui::error(this, e.message());
        // Leaving here matters: search is still empty after an error, and passing it on would
        // replace the list's statement with an empty one.
        return;
    }
    showGoods(search.sql, goods::goodsListOrder(goods::GoodsList::Search), search.params);
}

// Builds the list for the boxes as they stand now. With both on, ckmc and ghsmc are bound and the
// order is stock_ck, row_key; with only the supplier box on, ghsmc alone is bound and the order is
// row_key.
void ReceiptGoodsPicker::applyFilters()
{
    const bool warehouse = m_warehouseOnly->isChecked();
    const bool supplier = m_supplierOnly->isChecked();
    if (!warehouse && !supplier) {
        showGoods(goods::allGoodsSql(kGoodsColumns), goods::goodsListOrder(goods::GoodsList::All), {});
        return;
    }
    QVector<QPair<QString, QVariant>> params;
    // A value is added only where filteredGoodsSql() writes its placeholder, so the two conditions
    // here and the two there must stay in step.
    if (warehouse)
        params.append({QStringLiteral("ckmc"), m_receipt.warehouse});
    if (supplier)
        params.append({QStringLiteral("ghsmc"), m_receipt.supplier});
    showGoods(filteredGoodsSql(warehouse, supplier),
              warehouse ? QStringList{QStringLiteral("stock_ck"), QStringLiteral("row_key")}
                        : QStringList{QStringLiteral("row_key")},
              params);
}

// Pages 1 and 2 are read anew each time they are opened; page 0 needs nothing here, as its list is
// kept up to date by showGoods() and refreshGoodsKeepRow().
void ReceiptGoodsPicker::changePage(int page)
{
    try {
        if (page == 1) {
            m_categories->reload();
            // Depth 0 opens the top-level categories, so their direct children show while deeper
            // levels stay closed.
            m_categoryTree->expandToDepth(0);
        } else if (page == 2) {
            // Every stored receipt line with its goods, the latest receipt first. The receipts
            // lead the join (CROSS JOIN keeps that order), so they are read in the order of their
            // date index and the first rows come at once, not after a sort of every line.
            m_recentQuery->setSql(QStringLiteral(
                "SELECT spxx.spmc, spxx.id, spxx.scjj, spxx.jj, spxx.sccs, jhsp.dj, jhsp.sl, spxx.dw, spxx.ggxh, "
                "spxx.jm, spxx.kc, spxx.bz, spxx.ys, jhd.jhrq, jhd.rowid AS receipt_key, jhsp.id AS row_key FROM jhd "
                "CROSS JOIN jhsp ON jhsp.jhid = jhd.id CROSS JOIN spxx ON jhsp.spid = spxx.id "
                "ORDER BY jhd.jhrq DESC, jhd.rowid DESC, jhsp.id DESC"));
            // Date, receipt and line key together give each row a distinct place. The date alone
            // would not, since several receipts can share a day and a receipt can have several
            // lines.
            m_recentQuery->setParkingOrder(
                {QStringLiteral("jhrq DESC"), QStringLiteral("receipt_key DESC"), QStringLiteral("row_key DESC")});
            m_recent->refresh();
        }
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}

// Lists the goods whose lbid equals the clicked category's id; goods filed under a child category
// do not appear with its parent. A negative id leaves the list as it was.
void ReceiptGoodsPicker::showCategoryGoods()
{
    const qint64 id = m_categories->idOf(m_categoryTree->currentIndex());
    if (id < 0)
        return;
    try {
        m_categoryQuery->setSql(QStringLiteral("SELECT id, spmc, dw, jj, ggxh, kc, rowid AS row_key FROM spxx "
                                               "WHERE lbid = :lbid ORDER BY rowid"));
        m_categoryQuery->setParkingOrder({QStringLiteral("row_key")});
        m_categoryQuery->bind(QStringLiteral("lbid"), id);
        m_categoryGoods->refresh();
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}

// Reads the main list again after a line was added, changed or deleted, and puts the cursor back
// by the goods key rather than by row number. If the query is neither open nor suspended, for
// instance because its load failed, there is nothing to refresh and the call does nothing.
void ReceiptGoodsPicker::refreshGoodsKeepRow()
{
    try {
        if (m_goodsQuery->isOpen() || m_goodsQuery->isSuspended())
            m_goodsGrid->setCurrentRow(
                m_goods->refreshKeepRow(QLatin1String(goods::GoodsListKey), m_goodsGrid->currentRow()));
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}

// With everyLine false the list holds the receipt's lines with tag 0, with true all its lines. The
// choice is remembered so that editPending() can reload the same view.
void ReceiptGoodsPicker::reloadPending(bool everyLine)
{
    m_pendingShowsEveryLine = everyLine;
    try {
        const int row = m_pendingGrid->currentRow();
        m_pendingQuery->setSql(
            QStringLiteral("SELECT idate, spid, spmc, dw, ggxh, jj, sl, zje, rowid AS row_key FROM tmp "
                           "WHERE dh = :dh") +
            (everyLine ? QString() : QStringLiteral(" AND tag = 0")) + QStringLiteral(" ORDER BY rowid"));
        m_pendingQuery->setParkingOrder({QStringLiteral("row_key")});
        m_pendingQuery->bind(QStringLiteral("dh"), m_receipt.number);
        m_pending->refresh();
        // The model can load its rows in steps, so all are fetched first; otherwise rowCount()
        // below could be too small and move the cursor up.
        grid::fetchAllRows(m_pending);
        // Keeps the cursor at the same position, or on the new last row if the list got shorter.
        // Deleting the last of five lines gives qMin(4, 3) = 3; an empty list gives -1, which the
        // callers treat as no current row.
        m_pendingGrid->setCurrentRow(qMin(row, m_pending->rowCount() - 1));
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}

// Counts the rows the list shows, not the tag 0 lines in the table. After a delete has switched
// the list to every line, lines confirmed earlier are counted too.
int ReceiptGoodsPicker::pendingCount() const
{
    grid::fetchAllRows(m_pending);
    return m_pending->rowCount();
}

// Serves all three goods lists, so each of their statements must deliver the goods number as id;
// in the recent list that is spxx.id, not the receipt line's key.
void ReceiptGoodsPicker::openLineDialog(grid::DataGrid *list, db::RowsModel *rows)
{
    const int row = list->currentRow();
    if (row < 0 || rows->rowCount() == 0)
        return;
    const QString goodsId = rows->rawValue(row, QStringLiteral("id")).toString();
    if (ui::showModal(new ReceiptLineDialog(m_receipt, goodsId, this)) == QDialog::Accepted) {
        m_addedLines = true;
        // Returns the list to the tag 0 lines even if a delete had widened it. As it is sorted by
        // rowid, a newly inserted line comes last, which is why the last row is selected next.
        reloadPending(false);
        m_pendingGrid->setCurrentRow(m_pending->rowCount() - 1);
    }
    refreshGoodsKeepRow();
}

// Hands a copy of the current row to the shared line editor, with the receipt's number and the
// row's idate to identify the line. Stock-in and purchase price tell the editor which way the
// quantity counts and which price is meant.
void ReceiptGoodsPicker::editPending()
{
    const int row = m_pendingGrid->currentRow();
    if (row < 0 || pendingCount() == 0)
        return;
    const auto value = [&](const char *column) { return m_pending->rawValue(row, QLatin1String(column)); };
    const LineEditor::Line line{m_receipt.number,         value("idate").toString(), value("spid").toString(),
                                value("spmc").toString(), value("dw").toString(),    value("ggxh").toString(),
                                value("jj").toDouble(),   value("sl").toDouble()};
    ui::showModal(new LineEditor(LineEditor::Opener::ReceiptPicker, line, lines::Direction::StockIn,
                                 lines::PriceColumn::Purchase, this));
    // Done whatever the editor returned, in the view shown before, so a list widened by a delete
    // stays wide.
    reloadPending(m_pendingShowsEveryLine);
    refreshGoodsKeepRow();
}

void ReceiptGoodsPicker::deletePending()
{
    const int row = m_pendingGrid->currentRow();
    if (row < 0 || pendingCount() == 0)
        return;
    const QString name = m_pending->rawValue(row, QStringLiteral("spmc")).toString();
    if (ui::message(this, ui::Icon::Information, QStringLiteral("提示"),
                    QStringLiteral("确认删除商品“%1”吗？").arg(name), ui::Buttons::OkCancel) != ui::Answer::Ok)
        return;
    try {
        // The line is identified by receipt number and idate, not by goods id, as the same goods
        // can be on more than one line. On an error the method ends before the reload and the list
        // stays as it was.
        lines::deleteLine(connection(), m_receipt.number, m_pending->rawValue(row, QStringLiteral("idate")).toString(),
                          lines::Direction::StockIn);
    } catch (const db::Error &e) {
        ui::error(this, e.message());
        return;
    }
    // From now on the list shows every line of the receipt, those confirmed earlier too.
    reloadPending(true);
    refreshGoodsKeepRow();
}

// Confirms the receipt's pending lines. On success m_confirmed stays set, so a later reject()
// closes at once without asking or confirming again; on failure it is cleared, so the lines still
// count as undecided.
bool ReceiptGoodsPicker::confirmLines()
{
    m_confirmed = true;
    try {
        lines::confirmPending(connection(), m_receipt.number);
    } catch (const db::Error &e) {
        m_confirmed = false;
        ui::error(this, e.message());
        return false;
    }
    return true;
}

// Discards the pending lines only; lines confirmed on an earlier visit stay with the receipt. On
// false the caller must keep the window open, since the lines are still there.
bool ReceiptGoodsPicker::givePendingBack()
{
    try {
        lines::discardLines(connection(), m_receipt.number, lines::Which::Pending, lines::Direction::StockIn);
    } catch (const db::Error &e) {
        ui::error(this, e.message());
        return false;
    }
    return true;
}

void ReceiptGoodsPicker::confirm()
{
    if (confirmLines())
        accept();
}

// Every way out except a successful confirm() comes through here: the cancel button, F4, Esc and
// the close box. If lines were added and the list is not empty, the operator chooses: Ok confirms
// them, anything else discards them. If nothing was added here, there is no question and lines
// still pending from before are confirmed. The dialog result is Rejected in each case, so it does
// not tell the opener whether lines were kept.
void ReceiptGoodsPicker::reject()
{
    if (m_confirmed) {
        QDialog::reject();
        return;
    }
    if (m_addedLines && pendingCount() > 0) {
        const ui::Answer keep = ui::message(this, ui::Icon::Question, QStringLiteral("提示"),
                                            QStringLiteral("数据尚未保存，是否需要保存？"), ui::Buttons::OkCancel);
        if (keep != ui::Answer::Ok) {
            if (givePendingBack())
                QDialog::reject();
            // Also taken when giving the lines back failed: the window then stays open with its
            // lines, and the operator can try again.
            return;
        }
    }
    if (confirmLines())
        QDialog::reject();
}
