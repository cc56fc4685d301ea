/*
 * Shows the category tree beside a goods list and starts adding, changing, deleting and exporting
 * goods from there. Clicking a category or typing in the search box builds a statement that goes
 * through runGoods(), the one place where the grid's query is replaced. It also remembers the
 * statement and its parameters, so that the export can read the same list again. Dialogs that
 * change data are followed by refreshes that keep the selected row or category where possible.
 * Database errors are caught in the slots and helpers and shown as messages, so the window stays
 * usable.
 */
#include "backoffice/goods/goods_window.h"

#include "backoffice/core/logic/data_module.h"
#include "backoffice/goods/category_model.h"
#include "backoffice/goods/goods_add_dialog.h"
#include "backoffice/goods/goods_modify_dialog.h"
#include "backoffice/goods/logic/goods_save.h"
#include "backoffice/goods/new_category_dialog.h"
#include "backoffice/goods/outcome_report.h"
#include "backoffice/goods/short_code_dialog.h"
#include "common/numbers.h"
#include "common/search_text.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/db/rowsmodel.h"
#include "platform/grid/datagrid.h"
#include "platform/grid/gridexport.h"
#include "platform/ui/form_parts.h"
#include "platform/ui/modal.h"
#include "platform/ui/msg.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStatusBar>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace
{

db::Connection &connection()
{
    return DataModule::instance()->connection();
}

// The order here is the order of the columns on screen. Other fields of the row, such as bz, pf,
// lbid and jm, are not listed but can still be read by name.
const QStringList kColumns = {QStringLiteral("id"),   QStringLiteral("spmc"), QStringLiteral("tm"),
                              QStringLiteral("dw"),   QStringLiteral("ggxh"), QStringLiteral("ys"),
                              QStringLiteral("tjsp"), QStringLiteral("zdkc"), QStringLiteral("jj"),
                              QStringLiteral("sj"),   QStringLiteral("sccs")};

// Titles and formats of the goods list columns.
void describeColumns(db::RowsModel *m)
{
    // Shared by the grid and the export, so a saved file gets the same columns, titles and formats
    // as the screen.
    m->setVisibleColumns(kColumns);
    m->setTitle(QStringLiteral("id"), QStringLiteral("商品编号"));
    m->setTitle(QStringLiteral("spmc"), QStringLiteral("商品名称"));
    m->setTitle(QStringLiteral("tm"), QStringLiteral("商品条码"));
    m->setTitle(QStringLiteral("dw"), QStringLiteral("单位"));
    m->setTitle(QStringLiteral("ggxh"), QStringLiteral("规格型号"));
    m->setTitle(QStringLiteral("ys"), QStringLiteral("颜色 "));
    m->setTitle(QStringLiteral("tjsp"), QStringLiteral("特价商品"));
    m->setTitle(QStringLiteral("zdkc"), QStringLiteral("最低库存"));
    m->setTitle(QStringLiteral("jj"), QStringLiteral("预设进价"));
    m->setTitle(QStringLiteral("sj"), QStringLiteral("预设售价"));
    m->setTitle(QStringLiteral("sccs"), QStringLiteral("生产厂商"));
    m->setFormat(QStringLiteral("jj"), QStringLiteral("0.##"));
    m->setFormat(QStringLiteral("sj"), QStringLiteral("0.##"));
}

QToolButton *pictureButton(QWidget *parent, const char *name, QStyle::StandardPixmap icon, const QString &text)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setIcon(parent->style()->standardIcon(icon));
    b->setText(text);
    b->setToolTip(text);
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setAutoRaise(true);
    return b;
}

QAction *menuItem(QMenu *menu, const char *name, const QString &text)
{
    QAction *a = menu->addAction(text);
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

// A field of a goods list row as text; numbers in the general form, amounts as money text,
// empty when null.
QString rowText(const db::RowsModel *rows, int row, const char *column)
{
    return rows->rawValue(row, QString::fromLatin1(column)).toString();
}
QString rowNumber(const db::RowsModel *rows, int row, const char *column)
{
    const QVariant v = rows->rawValue(row, QString::fromLatin1(column));
    return v.isNull() ? QString() : goods::generalNumber(v.toDouble());
}
QString rowMoney(const db::RowsModel *rows, int row, const char *column)
{
    return shop::moneyText(rows->rawValue(row, QString::fromLatin1(column)));
}

} // namespace

// The order matters. The widgets must exist before the models are attached, and connectControls()
// uses the count timer and the grid's selection model, which a Qt view has only once a model is
// set.
GoodsWindow::GoodsWindow(QWidget *parent) : QDialog(parent)
{
    buildUi();
    m_categories = new goods::CategoryModel(connection(), this);
    m_categories->setMessageParent(this);
    goods::setupCategoryView(m_categoryTree, m_categories);
    m_goodsQuery = std::make_unique<db::Query>(connection());
    m_goodsRows = new db::RowsModel(m_goodsQuery.get(), this);
    describeColumns(m_goodsRows);
    m_goodsGrid->setModel(m_goodsRows);

    m_countTimer = new QTimer(this);
    // A single shot that each keystroke restarts: with keys 100 ms apart the 150 ms never run out
    // until typing stops, so a burst of typing costs one count.
    m_countTimer->setSingleShot(true);
    m_countTimer->setInterval(150);
    connectControls();

    // A failure to read the categories is reported but does not stop the window, and the goods
    // list below is still tried.
    try {
        m_categories->reload();
        m_categoryTree->expandToDepth(0);
        goods::ensureCurrentCategory(m_categoryTree, m_categories);
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
    runGoods(goods::GoodsList::All, goods::allGoodsSql(), {});
}

// Members are destroyed before QObject deletes its children. Left to its parent, the model would
// outlive m_goodsQuery, to which it holds a plain pointer.
GoodsWindow::~GoodsWindow()
{
    // The model reads the query: drop it first.
    delete m_goodsRows;
    m_goodsRows = nullptr;
}

// Only creates and arranges the controls. Tree and grid have no model yet and no signal is
// connected, so nothing here can start a query.
void GoodsWindow::buildUi()
{
    setObjectName(QStringLiteral("Form38"));
    setWindowTitle(QStringLiteral("商品管理"));
    resize(900, 560);

    auto *top = new QHBoxLayout;
    m_addButton = pictureButton(this, "SpeedButton1", QStyle::SP_FileDialogNewFolder, QStringLiteral("添加"));
    m_modifyButton = pictureButton(this, "SpeedButton2", QStyle::SP_FileDialogDetailedView, QStringLiteral("修改"));
    m_deleteButton = pictureButton(this, "SpeedButton3", QStyle::SP_TrashIcon, QStringLiteral("删除"));
    // A button without a task, kept hidden where it stands.
    QToolButton *spareButton = pictureButton(this, "SpeedButton4", QStyle::SP_FileIcon, QString());
    spareButton->hide();
    m_exportButton = pictureButton(this, "SpeedButton5", QStyle::SP_DialogSaveButton, QStringLiteral("导出"));
    m_closeButton = pictureButton(this, "SpeedButton6", QStyle::SP_DialogCloseButton, QStringLiteral("关闭"));
    for (QToolButton *b : {m_addButton, m_modifyButton, m_deleteButton, spareButton, m_exportButton, m_closeButton})
        top->addWidget(b);
    top->addSpacing(20);
    auto *searchLabel = new QLabel(QStringLiteral("查询："), this);
    searchLabel->setObjectName(QStringLiteral("Label1"));
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("Edit1"));
    // Typing and pasting are cut off at the length limit of the search, so a longer text does not
    // reach it from this box.
    m_search->setMaxLength(shop::MaxSearchLength);
    m_search->setMinimumWidth(200);
    auto *searchHint = new QLabel(QStringLiteral("支持编号,名称,条码,简拼查询."), this);
    searchHint->setObjectName(QStringLiteral("lbl2"));
    searchHint->setWordWrap(true);
    top->addWidget(searchLabel);
    top->addWidget(m_search);
    top->addWidget(searchHint, 1);

    auto *treeGroup = new QGroupBox(QStringLiteral("商品类别"), this);
    treeGroup->setObjectName(QStringLiteral("grp1"));
    m_categoryTree = new QTreeView(treeGroup);
    m_categoryTree->setObjectName(QStringLiteral("DBTV1"));
    auto *renameHint = new QLabel(QStringLiteral("F2键修改名称"), treeGroup);
    renameHint->setObjectName(QStringLiteral("lbl3"));
    m_expandTree = new QCheckBox(QStringLiteral("展开列表"), treeGroup);
    m_expandTree->setObjectName(QStringLiteral("chk1"));
    auto *treeBox = new QVBoxLayout(treeGroup);
    treeBox->addWidget(m_categoryTree, 1);
    auto *treeFoot = new QHBoxLayout;
    treeFoot->addWidget(renameHint);
    treeFoot->addStretch();
    treeFoot->addWidget(m_expandTree);
    treeBox->addLayout(treeFoot);
    treeGroup->setFixedWidth(220);

    m_goodsGrid = new grid::DataGrid(this);
    m_goodsGrid->setObjectName(QStringLiteral("dbgrdh1"));
    auto *middle = new QHBoxLayout;
    middle->addWidget(treeGroup);
    middle->addWidget(m_goodsGrid, 1);

    m_statusBar = ui::form::statusBar(this, "stat1");

    m_categoryMenu = new QMenu(this);
    m_categoryMenu->setObjectName(QStringLiteral("pm1"));
    m_newCategoryAction = menuItem(m_categoryMenu, "mniN1", QStringLiteral("新建类别"));
    m_renameCategoryAction = menuItem(m_categoryMenu, "mniN2", QStringLiteral("修改名称"));
    m_deleteCategoryAction = menuItem(m_categoryMenu, "mniN3", QStringLiteral("删除类别"));
    // Discounting a whole category is not offered: the item stays hidden.
    menuItem(m_categoryMenu, "mniN4", QStringLiteral("整类打折"))->setVisible(false);
    m_goodsMenu = new QMenu(this);
    m_goodsMenu->setObjectName(QStringLiteral("pm2"));
    m_addGoodsAction = menuItem(m_goodsMenu, "mniN5", QStringLiteral("添加商品"));
    m_modifyGoodsAction = menuItem(m_goodsMenu, "mniN6", QStringLiteral("修改商品"));
    m_shortCodeAction = menuItem(m_goodsMenu, "mniN7", QStringLiteral("修改简码"));
    m_goodsMenu->addSeparator();
    m_deleteGoodsAction = menuItem(m_goodsMenu, "mniN9", QStringLiteral("删除商品"));

    auto *box = new QVBoxLayout(this);
    box->addLayout(top);
    box->addLayout(middle, 1);
    box->addWidget(m_statusBar);
}

void GoodsWindow::connectControls()
{
    connect(m_countTimer, &QTimer::timeout, this, &GoodsWindow::showCount);
    connect(m_search, &QLineEdit::textChanged, this, &GoodsWindow::onSearchEdited);
    connect(m_search, &QLineEdit::returnPressed, this, &GoodsWindow::searchOnEnter);
    connect(m_categoryTree, &QTreeView::clicked, this, &GoodsWindow::showCategoryGoods);
    connect(m_categoryTree, &QTreeView::customContextMenuRequested, this,
            [this](const QPoint &pos) { m_categoryMenu->popup(m_categoryTree->viewport()->mapToGlobal(pos)); });
    // clicked() reports only the user's own clicks; setting the box from code would leave the tree
    // as it is.
    connect(m_expandTree, &QCheckBox::clicked, this, &GoodsWindow::expandOrCollapseTree);
    connect(m_goodsGrid->view(), &QTableView::clicked, this, &GoodsWindow::showGoodsSummary);
    connect(m_goodsGrid, &grid::DataGrid::rowActivated, this, &GoodsWindow::modifyOnDoubleClick);
    m_goodsGrid->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_goodsGrid->view(), &QTableView::customContextMenuRequested, this, [this](const QPoint &pos) {
        // An empty list has no menu at all, so its first item has to be added with the toolbar
        // button.
        if (m_goodsRows->rowCount() > 0)
            m_goodsMenu->popup(m_goodsGrid->view()->viewport()->mapToGlobal(pos));
    });
    connect(m_addButton, &QToolButton::clicked, this, &GoodsWindow::addGoods);
    connect(m_modifyButton, &QToolButton::clicked, this, &GoodsWindow::modifySelectedGoods);
    connect(m_deleteButton, &QToolButton::clicked, this, &GoodsWindow::deleteSelectedGoods);
    connect(m_exportButton, &QToolButton::clicked, this, &GoodsWindow::exportGoods);
    connect(m_closeButton, &QToolButton::clicked, this, &QDialog::close);
    connect(m_newCategoryAction, &QAction::triggered, this, &GoodsWindow::openNewCategory);
    connect(m_renameCategoryAction, &QAction::triggered, this, &GoodsWindow::renameSelectedCategory);
    connect(m_deleteCategoryAction, &QAction::triggered, this, &GoodsWindow::deleteSelectedCategory);
    connect(m_addGoodsAction, &QAction::triggered, this, &GoodsWindow::addGoods);
    connect(m_modifyGoodsAction, &QAction::triggered, this, &GoodsWindow::modifySelectedGoods);
    connect(m_shortCodeAction, &QAction::triggered, this, &GoodsWindow::changeShortCode);
    connect(m_deleteGoodsAction, &QAction::triggered, this, &GoodsWindow::deleteSelectedGoods);
    // Keeps the id of the current row in the shared data module for use outside this window. It
    // becomes an empty string when no row is current. Giving the grid another model would replace
    // the selection model and lose this connection.
    connect(m_goodsGrid->view()->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { DataModule::instance()->currentGoodsId = currentGoodsId(); });
}

void GoodsWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_search->setFocus();
}

// The id of the selected tree node, read anew at each call. Together with the text below and
// refreshCategories() it lets the category dialogs work on this window's tree.
qint64 GoodsWindow::currentCategoryId() const
{
    return m_categories->idOf(m_categoryTree->currentIndex());
}

QString GoodsWindow::currentCategoryText() const
{
    return m_categoryTree->currentIndex().data(Qt::DisplayRole).toString();
}

QString GoodsWindow::currentGoodsId() const
{
    const int row = m_goodsGrid->currentRow();
    return row < 0 ? QString() : rowText(m_goodsRows, row, "id");
}

void GoodsWindow::refreshCategories()
{
    try {
        goods::reloadKeepingSelection(m_categoryTree, m_categories);
        goods::ensureCurrentCategory(m_categoryTree, m_categories);
        // The reload does not know about the check box, so a tree that the user wants fully open
        // is expanded again.
        if (m_expandTree->isChecked())
            m_categoryTree->expandAll();
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}

// Reads the list again after a change and looks for the old row by its goods id, since adding or
// deleting goods can move it to another position. The row number handed back is then made current
// in the grid.
void GoodsWindow::refreshGoodsKeepRow()
{
    try {
        const int row =
            DataModule::instance()->refreshKeepRow(m_goodsRows, QStringLiteral("id"), m_goodsGrid->currentRow());
        m_goodsGrid->setCurrentRow(row);
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}

// Statement and parameters are stored first because exportGoods() builds its own query from them;
// change the grid's query only through here or the export will no longer match the screen. The
// parking order depends on the kind of list, so `list` has to fit the statement. Returns false
// after showing an error.
bool GoodsWindow::runGoods(goods::GoodsList list, const QString &sql, const QVector<QPair<QString, QVariant>> &params)
{
    m_goodsSql = sql;
    m_goodsParams = params;
    try {
        m_goodsQuery->setSql(sql);
        m_goodsQuery->setParkingOrder(goods::goodsListOrder(list));
        for (const auto &p : params)
            m_goodsQuery->bind(p.first, p.second);
        m_goodsRows->refresh();
        return true;
    } catch (const db::Error &e) {
        ui::error(this, e.message());
        return false;
    }
}

// Works in two steps: searchGoods() prepares the statement and parameters, then runGoods() shows
// them. If the first step fails, the stored statement is untouched and an export still refers to
// the earlier list.
bool GoodsWindow::runSearch(const QString &text)
{
    goods::GoodsSearch search;
    // The statements that make the new list must not read the shown one on.
    m_goodsQuery->park();
    try {
        search = goods::searchGoods(connection(), text);
    } catch (const db::Error &e) {
        ui::error(this, e.message());
        return false;
    }
    return runGoods(goods::GoodsList::Search, search.sql, search.params);
}

// Runs at each change of the text, including when it becomes empty. A failed search starts no
// count, so the user is not shown a second error for the same text.
void GoodsWindow::onSearchEdited()
{
    if (runSearch(m_search->text())) {
        // The count follows once typing pauses, after the first rows are shown.
        m_countedText = m_search->text();
        // Starting a running timer begins its wait again, which drops the count for the previous
        // text. The text is stored because the count runs later than the search.
        m_countTimer->start();
    }
}

// Counts in the database instead of asking the grid, whose model may hold only the rows read so
// far.
void GoodsWindow::showCount()
{
    try {
        m_statusBar->showMessage(QStringLiteral("共有商品 %1 种").arg(goods::countSearch(connection(), m_countedText)));
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}

// An empty box brings back the full list, while one holding only blanks does nothing. Any other
// text is searched again and selected, so the next key typed replaces it. No count is started from
// here.
void GoodsWindow::searchOnEnter()
{
    const QString text = m_search->text();
    if (text.isEmpty()) {
        runGoods(goods::GoodsList::All, goods::allGoodsSql(), {});
        return;
    }
    if (text.trimmed().isEmpty())
        return;
    m_search->selectAll();
    runSearch(text);
}

void GoodsWindow::showCategoryGoods()
{
    if (!m_categories->hasRows())
        return;
    const QModelIndex index = m_categoryTree->currentIndex();
    if (!index.isValid())
        return;
    // The main root stands for the whole stock and takes the statement without a filter. Any other
    // node passes its own id as lbid.
    if (goods::CategoryModel::isMainRoot(index))
        runGoods(goods::GoodsList::All, goods::allGoodsSql(), {});
    else
        runGoods(goods::GoodsList::Category, goods::categoryGoodsSql(),
                 {{QStringLiteral("lbid"), m_categories->idOf(index)}});
}

// Builds one status line from the clicked row. With name A, specification B, unit C and no barcode
// it begins "A B/C 商品条码：暂无", followed by the purchase and retail prices. It replaces the count
// shown after a search, as both use the same status bar.
void GoodsWindow::showGoodsSummary()
{
    const int row = m_goodsGrid->currentRow();
    if (row < 0)
        return;
    auto text = [&](const char *column) { return rowText(m_goodsRows, row, column); };
    auto money = [&](const char *column) { return rowMoney(m_goodsRows, row, column); };
    const QString barcode = text("tm");
    m_statusBar->showMessage(text("spmc") + QLatin1Char(' ') + text("ggxh") + QLatin1Char('/') + text("dw") +
                             QStringLiteral(" 商品条码：") + (barcode.isEmpty() ? QStringLiteral("暂无 ") : barcode) +
                             QStringLiteral(" 进价:") + money("jj") + QStringLiteral("元 售价:") + money("sj") +
                             QStringLiteral(" 元"));
}

void GoodsWindow::modifyOnDoubleClick()
{
    // A list that could not be opened leaves no row to edit, so the user gets a message about the
    // database instead of a double click without effect.
    if (!m_goodsQuery->isOpen()) {
        ui::error(this, QStringLiteral("数据库丢失，请重新安装该软件，或启用备份数据库！"), QStringLiteral("提示"));
        return;
    }
    modifySelectedGoods();
}

void GoodsWindow::expandOrCollapseTree()
{
    if (m_expandTree->isChecked())
        m_categoryTree->expandAll();
    else
        m_categoryTree->collapseAll();
}

void GoodsWindow::openNewCategory()
{
    ui::showModal(new NewCategoryDialog(*this, this));
}

void GoodsWindow::renameSelectedCategory()
{
    goods::editSelectedName(m_categoryTree);
}

// Asks and deletes through deleteCategoryAsked(), which returns false when nothing was removed;
// the tree and its selection then stay as they are.
void GoodsWindow::deleteSelectedCategory()
{
    const QModelIndex index = m_categoryTree->currentIndex();
    if (!index.isValid())
        return;
    if (!goods::deleteCategoryAsked(this, connection(), currentCategoryId(), currentCategoryText(),
                                    QStringLiteral("该类别已有商品不能删除。"), QStringLiteral("Error Code: 0x380304")))
        return;
    // The parent has to be read before the refresh, because a model index is not valid across a
    // reload. Its id survives and is used to find the node in the new tree. A negative id means
    // there is no parent to select, and the choice made by the refresh stands.
    const qint64 parentId = m_categories->idOf(index.parent());
    refreshCategories();
    if (parentId >= 0)
        m_categoryTree->setCurrentIndex(m_categories->indexOf(parentId));
}

// The dialog's result is not looked at: it saves items while it stays open, so even one closed
// with cancel may have added goods.
void GoodsWindow::addGoods()
{
    ui::showModal(new GoodsAddDialog(this));
    // The add dialog may have changed the categories as well.
    refreshCategories();
    refreshGoodsKeepRow();
}

// Passes the row on as texts, which is what the dialog's boxes hold. Fields are read by name, so
// the remark, wholesale price and category id come along although the grid does not show them. The
// list is read again only when the dialog was accepted, which it does after a successful save.
void GoodsWindow::modifySelectedGoods()
{
    const int row = m_goodsGrid->currentRow();
    if (row < 0 || m_goodsRows->rowCount() == 0)
        return;
    auto text = [&](const char *column) { return rowText(m_goodsRows, row, column); };
    auto number = [&](const char *column) { return rowNumber(m_goodsRows, row, column); };
    goods::GoodsEntry values;
    values.id = text("id");
    values.spmc = text("spmc");
    values.tm = text("tm");
    values.ggxh = text("ggxh");
    values.dw = text("dw");
    values.zdkc = number("zdkc");
    values.ys = text("ys");
    // Prices go through the money text, while the stock limit above uses the general number form.
    values.jj = rowMoney(m_goodsRows, row, "jj");
    values.sj = rowMoney(m_goodsRows, row, "sj");
    values.sccs = text("sccs");
    values.bz = text("bz");
    values.pf = rowMoney(m_goodsRows, row, "pf");
    auto *dialog = new GoodsModifyDialog(this);
    dialog->setGoods(text("lbid"), values);
    if (ui::showModal(dialog) == QDialog::Accepted)
        refreshGoodsKeepRow();
}

// The id and name are copied before the question is asked, so the deletion concerns the item named
// in it. Cancelling or a failed deletion leaves the list without a refresh.
void GoodsWindow::deleteSelectedGoods()
{
    const int row = m_goodsGrid->currentRow();
    if (row < 0)
        return;
    const QString id = rowText(m_goodsRows, row, "id");
    const QString name = rowText(m_goodsRows, row, "spmc");
    if (!ui::askOkCancel(this, QStringLiteral("“%1”将被删除且不可恢复，确定删除吗？").arg(name)))
        return;
    const shop::SaveResult done = goods::deleteGoods(connection(), id);
    if (goods::reportIfFailed(this, done))
        return;
    refreshGoodsKeepRow();
}

// Writes the list last given to runGoods(), whether that was everything, a category or a search.
// An empty list, a cancelled file dialog or a refused overwrite ends it without a message.
void GoodsWindow::exportGoods()
{
    if (m_goodsRows->rowCount() == 0)
        return;
    // The save dialog (dlgSave1) starts without a name; the format follows the chosen filter
    // or the extension typed, which is kept.
    const auto target = grid::GridExport::askTarget(this);
    if (!target)
        return;
    if (QFileInfo::exists(target->path) && !ui::askOkCancel(this, QStringLiteral("文件已经存在确定覆盖吗？")))
        return;
    try {
        // Every row of the list, read by a query of its own so the window keeps only what it shows.
        db::Query all(connection(), m_goodsSql);
        // The new query needs the same values bound again, since a search or category statement
        // has parameters of its own.
        for (const auto &p : m_goodsParams)
            all.bind(p.first, p.second);
        all.open();
        // Declared after the query it reads, so it is destroyed first, also when an exception
        // leaves the block.
        db::RowsModel allRows(&all);
        describeColumns(&allRows);
        // Database and file errors are caught separately but both return, so the message below
        // appears only when the file was written.
        grid::GridExport::save(&allRows, target->path, target->format);
    } catch (const db::Error &e) {
        ui::error(this, e.message());
        return;
    } catch (const grid::ExportError &e) {
        ui::error(this, e.message());
        return;
    }
    ui::information(this, QStringLiteral("文件保存到：") + target->path);
}

// The short code is not a column of the grid, so it is taken from the row by its field name and
// handed over with the goods id. The list is read again only after the dialog was accepted.
void GoodsWindow::changeShortCode()
{
    const int row = m_goodsGrid->currentRow();
    if (row < 0)
        return;
    auto *dialog = new ShortCodeDialog(rowText(m_goodsRows, row, "id"), rowText(m_goodsRows, row, "jm"), this);
    if (ui::showModal(dialog) == QDialog::Accepted)
        refreshGoodsKeepRow();
}
