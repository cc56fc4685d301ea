/*
 * Records counted quantities per goods item and warehouse, and lists the goods not yet counted. On
 * the first page a search fills a panel of stock rows, choosing one sets m_chosen together with
 * the warehouse, and enterCount stores a new count or adds to an existing one. The warehouse box
 * drives the count list and the progress figures, so steps that change counts reload these.
 * m_choosing mutes the change handlers while code, not the user, fills the search and warehouse
 * fields. The second page has its own warehouse, category and text filters and does not touch
 * m_chosen.
 */
#include "backoffice/inventory/stocktaking_window.h"

#include "backoffice/core/logic/data_module.h"
#include "backoffice/goods/category_model.h"
#include "backoffice/inventory/count_change_dialog.h"
#include "backoffice/inventory/gains_losses_window.h"
#include "backoffice/inventory/logic/stocktaking.h"
#include "backoffice/shared/query_grid.h"
#include "common/session.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/grid/datagrid.h"
#include "platform/grid/gridprint.h"
#include "platform/sys/clock.h"
#include "platform/ui/form_parts.h"
#include "platform/ui/modal.h"
#include "platform/ui/msg.h"
#include "platform/ui/numedit.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>

using grid::Footer;

namespace
{

// Asks the data module at each call rather than keeping a reference, so the window holds no
// connection of its own.
db::Connection &connection()
{
    return DataModule::instance()->connection();
}

void hint(QWidget *parent, const QString &text)
{
    ui::message(parent, ui::Icon::Information, QStringLiteral("提示"), text);
}

// Only the OK answer counts as consent; every other answer is a no, so callers can return or skip
// the write on false.
bool askOk(QWidget *parent, const QString &text, const QString &caption = QStringLiteral("提示"))
{
    return ui::message(parent, ui::Icon::Information, caption, text, ui::Buttons::OkCancel) == ui::Answer::Ok;
}

// Uses the C locale so that the text has a decimal point whatever the user's settings, and 15
// significant digits to hide binary rounding: 0.1 + 0.2 gives "0.3", not "0.30000000000000004".
QString quantityText(double value)
{
    return QLocale::c().toString(value, 'g', 15);
}

} // namespace

// Both pages are built before anything is read, because the reads at the end fill widgets created
// by the two build methods: m_warehouse from the first and m_tree from the second.
StocktakingWindow::StocktakingWindow(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form17"));
    setWindowTitle(QStringLiteral("库存盘点"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    resize(900, 620);

    auto *bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("pnl1"));
    QPushButton *change =
        ui::form::pictureButton(bar, "btn1", QStyle::SP_FileDialogDetailedView, QStringLiteral("修改盘点数量"));
    QPushButton *remove = ui::form::pictureButton(bar, "btn2", QStyle::SP_TrashIcon, QStringLiteral("删除"));
    QPushButton *gains =
        ui::form::pictureButton(bar, "btn3", QStyle::SP_FileDialogContentsView, QStringLiteral("盘盈盘亏"));
    QPushButton *clear = ui::form::pictureButton(bar, "btn7", QStyle::SP_DialogResetButton, QStringLiteral("清空"));
    QPushButton *close = ui::form::pictureButton(bar, "btn4", QStyle::SP_DialogCloseButton, QStringLiteral("退出"));
    m_progressWarehouse = ui::form::label(bar, "lbl7");
    m_goodsTotal = ui::form::label(bar, "lbl9");
    m_counted = ui::form::label(bar, "lbl11");
    m_open = ui::form::label(bar, "lbl13");
    auto *barRow = new QHBoxLayout(bar);
    for (QPushButton *b : {change, remove, gains, clear, close})
        barRow->addWidget(b);
    barRow->addSpacing(16);
    barRow->addWidget(ui::form::label(bar, "lbl6", QStringLiteral("盘点仓库：")));
    barRow->addWidget(m_progressWarehouse);
    barRow->addWidget(ui::form::label(bar, "lbl8", QStringLiteral("商品总数：")));
    barRow->addWidget(m_goodsTotal);
    barRow->addWidget(ui::form::label(bar, "lbl10", QStringLiteral("已盘点数：")));
    barRow->addWidget(m_counted);
    barRow->addWidget(ui::form::label(bar, "lbl12", QStringLiteral("未盘点数：")));
    barRow->addWidget(m_open);
    barRow->addStretch();

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("pgc1"));
    auto *countPage = new QWidget(m_pages);
    countPage->setObjectName(QStringLiteral("ts1"));
    auto *notCountedPage = new QWidget(m_pages);
    notCountedPage->setObjectName(QStringLiteral("ts2"));
    buildCountPage(countPage);
    buildNotCountedPage(notCountedPage);
    m_pages->addTab(countPage, QStringLiteral("库存盘点商品"));
    m_pages->addTab(notCountedPage, QStringLiteral("库存未盘商品"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(bar);
    layout->addWidget(m_pages, 1);

    connect(change, &QPushButton::clicked, this, &StocktakingWindow::changeCount);
    connect(remove, &QPushButton::clicked, this, &StocktakingWindow::deleteCount);
    connect(gains, &QPushButton::clicked, this, &StocktakingWindow::openGainsAndLosses);
    connect(clear, &QPushButton::clicked, this, &StocktakingWindow::clearCounts);
    connect(close, &QPushButton::clicked, this, &StocktakingWindow::reject);
    connect(m_pages, &QTabWidget::currentChanged, this, &StocktakingWindow::showNotCountedPage);

    m_goodsPanel->hide();
    try {
        // Adding the first item to an empty combo box makes it current and emits
        // currentIndexChanged. The flag keeps that from loading counts for a warehouse nobody has
        // chosen.
        m_choosing = true;
        for (const db::Row &r : db::readAll(connection(), QStringLiteral("SELECT id, ckmc FROM ckxx ORDER BY id")))
            m_warehouse->addItem(r.text(QStringLiteral("ckmc")), r.integer(QStringLiteral("id")));
        // Starts with no warehouse, which warehouse() reports as nullopt; the user must pick one,
        // or take it over from a goods row, before a count can be entered.
        m_warehouse->setCurrentIndex(-1);
        m_choosing = false;
        m_categories = new goods::CategoryModel(connection(), this);
        m_categories->reload();
        m_tree->setModel(m_categories);
    } catch (const db::Error &) {
        // The flag must be cleared on this path too; left set, it would make searchGoods and the
        // warehouse handler return at once for as long as the window lives.
        m_choosing = false;
        ui::information(this, QStringLiteral("错误号: 0x170006"));
    }
}

StocktakingWindow::~StocktakingWindow() = default;

// Creates the entry fields, the count list and the search panel between them, then connects them.
// The panel is hidden by the constructor and shown by searchGoods.
void StocktakingWindow::buildCountPage(QWidget *page)
{
    m_warehouse = new QComboBox(page);
    m_warehouse->setObjectName(QStringLiteral("cbb1"));
    m_search = ui::form::edit(page, "edt1");
    m_stock = ui::form::label(page, "lbl4");
    QPushButton *refresh = ui::form::button(page, "Button1", QStringLiteral("刷新"));
    m_count = ui::form::edit(page, "edt2");
    ui::makeNumeric(m_count);
    QPushButton *enter = ui::form::button(page, "Button2", QStringLiteral("确定"));
    auto *fields = new QHBoxLayout;
    fields->addWidget(ui::form::label(page, "lbl1", QStringLiteral("盘点仓库：")));
    fields->addWidget(m_warehouse);
    fields->addWidget(ui::form::label(page, "lbl2", QStringLiteral("商品编号或名称：")));
    fields->addWidget(m_search, 1);
    fields->addWidget(ui::form::label(page, "lbl3", QStringLiteral("库存数量：")));
    fields->addWidget(m_stock);
    fields->addWidget(refresh);
    fields->addWidget(ui::form::label(page, "lbl5", QStringLiteral("盘点数量：")));
    fields->addWidget(m_count);
    fields->addWidget(enter);

    m_counts = new lists::QueryGrid(page, "dbgrdh1",
                                    {{"spid", "商品编号"},
                                     {"spmc", "商品名称", nullptr, Footer::Count, "商品合计：%1"},
                                     {"kc", "库存数量", "0.##", Footer::Sum},
                                     {"pdsl", "盘点数量", "0.##", Footer::Sum},
                                     {"ckmc", "所在仓库"},
                                     {"dw", "单位"},
                                     {"ggxh", "规格型号"},
                                     {"ys", "颜色"},
                                     {"sccs", "生产厂商"},
                                     {"bz", "备注"}});

    m_goodsPanel = new QFrame(page);
    m_goodsPanel->setObjectName(QStringLiteral("pnl2"));
    m_goodsPanel->setFrameShape(QFrame::StyledPanel);
    m_goods = new lists::QueryGrid(m_goodsPanel, "dbgrdh2",
                                   {{"id", "商品编号"},
                                    {"spmc", "商品名称"},
                                    {"dw", "单位"},
                                    {"ggxh", "规格型号"},
                                    {"ys", "颜色"},
                                    {"sl", "当前库存", "0.##"},
                                    {"ckmc", "所在仓库"}});
    QPushButton *take = ui::form::button(m_goodsPanel, "Button3", QStringLiteral("确定"));
    QPushButton *hide = ui::form::button(m_goodsPanel, "Button4", QStringLiteral("取消"));
    auto *panelBox = new QVBoxLayout(m_goodsPanel);
    panelBox->addWidget(m_goods->grid(), 1);
    panelBox->addLayout(ui::form::buttonRow({take, hide}));

    auto *box = new QVBoxLayout(page);
    box->addLayout(fields);
    box->addWidget(m_goodsPanel, 1);
    box->addWidget(m_counts->grid(), 2);

    // textChanged also fires when code sets the text, unlike textEdited. That is why chooseGoods
    // raises m_choosing around setText and why enterCount hides the panel after clearing the
    // field.
    connect(m_search, &QLineEdit::textChanged, this, &StocktakingWindow::searchGoods);
    m_search->installEventFilter(this);
    connect(m_warehouse, &QComboBox::currentIndexChanged, this, [this] {
        if (m_choosing)
            return;
        // A chosen goods row belongs to the warehouse it was found in. After a change by hand the
        // choice is dropped, so its count cannot be entered against a different warehouse.
        m_chosen.reset();
        showCounts();
        showProgress();
    });
    // Repeats the search only if the last one found rows. As searchGoods drops the choice and
    // shows the panel, the goods item has to be chosen again afterwards to enter a count.
    connect(refresh, &QPushButton::clicked, this, [this] {
        if (m_goods->hasRows())
            searchGoods();
    });
    connect(m_count, &QLineEdit::returnPressed, this, &StocktakingWindow::enterCount);
    connect(enter, &QPushButton::clicked, this, &StocktakingWindow::enterCount);
    connect(take, &QPushButton::clicked, this, &StocktakingWindow::chooseGoods);
    connect(hide, &QPushButton::clicked, m_goodsPanel, &QWidget::hide);
    // Activating a row does the same as 确定 in the panel and also moves the focus to the quantity,
    // where Return enters the count.
    connect(m_goods->grid(), &grid::DataGrid::rowActivated, this, [this] {
        chooseGoods();
        m_count->setFocus();
    });
}

// Creates the filters, the hidden category tree and the list of uncounted goods. The warehouse box
// stays empty until the page is opened, and the list until 查询 is clicked.
void StocktakingWindow::buildNotCountedPage(QWidget *page)
{
    m_listWarehouse = new QComboBox(page);
    m_listWarehouse->setObjectName(QStringLiteral("cbb2"));
    m_category = ui::form::edit(page, "edt3");
    // The category can only be set through the tree, because the filter uses the id kept in
    // m_categoryId and a typed name would have none.
    m_category->setReadOnly(true);
    m_category->installEventFilter(this);
    m_text = ui::form::edit(page, "edt4");
    QPushButton *search = ui::form::button(page, "btn5", QStringLiteral("查询"));
    QPushButton *print = ui::form::button(page, "btn6", QStringLiteral("打印"));
    auto *fields = new QHBoxLayout;
    fields->addWidget(ui::form::label(page, "lbl14", QStringLiteral("选择仓库：")));
    fields->addWidget(m_listWarehouse);
    fields->addWidget(ui::form::label(page, "lbl15", QStringLiteral("商品类别：")));
    fields->addWidget(m_category);
    fields->addWidget(ui::form::label(page, "lbl16", QStringLiteral("商品名称或编号：")));
    fields->addWidget(m_text, 1);
    fields->addWidget(search);
    fields->addWidget(print);

    m_treePanel = new QFrame(page);
    m_treePanel->setObjectName(QStringLiteral("pnl3"));
    m_tree = new QTreeView(m_treePanel);
    m_tree->setObjectName(QStringLiteral("DBTV1"));
    m_tree->setHeaderHidden(true);
    // A double click chooses the category, so it must not start editing the item as well.
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->installEventFilter(this);
    auto *treeBox = new QVBoxLayout(m_treePanel);
    treeBox->setContentsMargins(0, 0, 0, 0);
    treeBox->addWidget(m_tree);
    m_treePanel->hide();

    m_notCounted = new lists::QueryGrid(page, "dbgrdh3",
                                        {{"id", "商品编号"},
                                         {"spmc", "商品名称", nullptr, Footer::Count, "品种合计:%1"},
                                         {"kc", "库存数量", "0.##"},
                                         {"dw", "单位"},
                                         {"ggxh", "规格型号"},
                                         {"ys", "颜色"},
                                         {"sccs", "生产厂商"},
                                         {"bz", "备注"},
                                         {"ckmc", "所在仓库"}});
    auto *box = new QVBoxLayout(page);
    box->addLayout(fields);
    box->addWidget(m_treePanel, 1);
    box->addWidget(m_notCounted->grid(), 2);

    connect(m_tree, &QTreeView::doubleClicked, this, &StocktakingWindow::chooseCategory);
    connect(search, &QPushButton::clicked, this, &StocktakingWindow::listNotCounted);
    connect(print, &QPushButton::clicked, this, &StocktakingWindow::printNotCounted);
}

// Watches three widgets: the search field, the category field and the tree. Returning true
// consumes the event; the cases that only show or hide the tree panel fall through, so the widget
// still gets its normal handling.
bool StocktakingWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_search && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // The key is consumed, so the character never enters the field and no search runs for it.
        if (key->text() == QLatin1String("[")) {
            hint(this, QStringLiteral("不支持对字符“[”的查询。"));
            return true;
        }
        // Down moves from the search text into the result rows, but only while the panel is
        // visible; otherwise the key keeps its usual effect in the field.
        if (key->key() == Qt::Key_Down && m_goodsPanel->isVisible()) {
            m_goods->grid()->view()->setFocus();
            return true;
        }
    }
    if (watched == m_category && event->type() == QEvent::MouseButtonPress) {
        m_treePanel->show();
        // The focus is what closes the panel again: the tree must have it first for the FocusOut
        // case below to fire when the user goes elsewhere.
        m_tree->setFocus();
    }
    if (watched == m_tree && event->type() == QEvent::FocusOut)
        m_treePanel->hide();
    return QDialog::eventFilter(watched, event);
}

// Gives the id stored as item data when the box was filled, or nullopt while nothing is selected.
// Callers must test it, as converting the empty data would yield 0, which looks like an id.
std::optional<qint64> StocktakingWindow::warehouse() const
{
    if (m_warehouse->currentIndex() < 0)
        return std::nullopt;
    return m_warehouse->currentData().toLongLong();
}

// Runs at every change of the search text and shows all matching stock rows in the panel, whatever
// warehouse is selected; the warehouse is taken from the row chosen later.
void StocktakingWindow::searchGoods()
{
    if (m_choosing)
        return;
    // Once the text changes, the earlier choice no longer matches what the field shows. Dropping
    // it makes enterCount ask for a goods item instead of booking to the old one.
    m_chosen.reset();
    m_goodsPanel->show();
    try {
        m_goods->load(inventory::stockRowsMatching(m_search->text()), {QStringLiteral("row_key")});
    } catch (const db::Error &) {
        ui::information(this, QStringLiteral("错误号：0x170001"));
    }
}

// Takes the current panel row over into the entry fields. The row is copied first, then the fields
// are set with the handlers muted, and m_chosen is stored.
void StocktakingWindow::chooseGoods()
{
    const int row = m_goods->currentRow();
    if (!m_goods->hasRows() || row < 0)
        return;
    const auto value = [&](const char *field) { return m_goods->value(row, QString::fromLatin1(field)); };
    Chosen chosen{value("id").toString(), value("spmc").toString(), value("ck").toLongLong(), value("ckmc").toString(),
                  value("sl").toDouble()};
    // Without the flag, setText would run searchGoods and reload the very list the row came from,
    // and the index change would load counts and progress an extra time.
    m_choosing = true;
    // findData gives -1 if the row's warehouse is not in the box; the box then has no selection
    // and enterCount asks for a warehouse.
    m_warehouse->setCurrentIndex(m_warehouse->findData(chosen.ck));
    m_search->setText(chosen.spmc);
    m_choosing = false;
    m_stock->setText(quantityText(chosen.sl));
    m_count->setText(quantityText(chosen.sl)); // the count starts at the warehouse's book
    m_chosen = chosen;
    m_goodsPanel->hide();
    // The muted warehouse handler did not do this, so progress and counts are brought in line with
    // the new warehouse here.
    showProgress();
    showCounts();
}

// Needs a warehouse and a goods item taken from the panel; text typed into the search field alone
// is not enough. The count is keyed by goods id and warehouse, and an existing count is added to,
// after a question, rather than entered twice.
void StocktakingWindow::enterCount()
{
    const std::optional<qint64> ck = warehouse();
    if (!ck) {
        hint(this, QStringLiteral("请选择盘点仓库。"));
        return;
    }
    if (!m_chosen || m_search->text().isEmpty()) {
        hint(this, QStringLiteral("请输入或选择盘点商品。"));
        return;
    }
    // An empty quantity counts as zero, and it is written to the field so that the question below
    // shows the value that will be stored.
    if (m_count->text().isEmpty())
        m_count->setText(QStringLiteral("0"));
    db::Connection &c = connection();
    try {
        if (!inventory::hasCount(c, m_chosen->spid, *ck)) {
            // All four values go into one arg call, which replaces the markers in a single pass.
            // With chained calls, a goods name containing "%2" would be taken for a marker.
            const QString text =
                QStringLiteral("盘点商品：%1         \r\n\r\n盘点仓库：%2\r\n\r\n库存数量：%3\r\n\r\n盘点数量：%4")
                    .arg(m_search->text(), m_warehouse->currentText(), m_stock->text(), m_count->text());
            if (askOk(this, text, QStringLiteral("盘点商品信息："))) {
                const shop::SaveResult entered =
                    inventory::enterCount(c, m_chosen->spid, *ck, m_count->text(), shop::currentOperator());
                if (!entered.ok())
                    ui::information(this, entered.message);
                // The focus returns to the search field after a confirmed entry, whether or not it
                // was accepted, ready for the next goods item.
                m_search->setFocus();
            }
        } else if (askOk(this, QStringLiteral("库存盘点中已存在该商品，是否需要累加？"))) {
            const shop::SaveResult added = inventory::addToCount(c, m_chosen->spid, *ck, m_count->text());
            if (added.status == shop::SaveResult::Status::Refused)
                ui::information(this, added.message);
        }
    } catch (const db::Error &) {
    }
    showCounts();
    showProgress();
    // Clearing the text runs searchGoods, which drops m_chosen and shows the panel again. The hide
    // must therefore come after the clear, or the panel would stay open over each finished entry.
    m_search->clear();
    m_goodsPanel->hide();
}

// Reloads the counts of the selected warehouse and puts the cursor on the last one. Without a
// warehouse the list is emptied, so no row remains that could be changed or deleted.
void StocktakingWindow::showCounts()
{
    const std::optional<qint64> ck = warehouse();
    if (!ck) {
        m_counts->clear();
        return;
    }
    try {
        m_counts->load(inventory::countList(*ck), {QStringLiteral("row_key")});
        if (m_counts->hasRows()) {
            // The rows must all be in the model before the last one is sought; otherwise
            // rowCount() - 1 could point at the end of a first portion. With 3 rows the cursor
            // goes to row 2.
            grid::fetchAllRows(m_counts->grid()->model());
            m_counts->grid()->setCurrentRow(m_counts->rowCount() - 1);
        }
    } catch (const db::Error &) {
        ui::information(this, QStringLiteral("错误号：0x170002"));
    }
}

// Sets the warehouse name and the figures in the bar. Without a warehouse, a default Progress is
// shown and no query runs.
void StocktakingWindow::showProgress()
{
    m_progressWarehouse->setText(m_warehouse->currentText());
    const std::optional<qint64> ck = warehouse();
    try {
        const inventory::Progress p = ck ? inventory::progressOf(connection(), *ck) : inventory::Progress{};
        m_goodsTotal->setText(QString::number(p.goods));
        m_counted->setText(QString::number(p.counted));
        m_open->setText(QString::number(p.open()));
    } catch (const db::Error &) {
    }
}

// Opens the change dialog for the current row. The warehouse comes from the row's ck field, not
// from the box, so the key is that of the count itself. The list is reloaded by the callback
// handed to the dialog, not after showModal returns.
void StocktakingWindow::changeCount()
{
    const int row = m_counts->currentRow();
    if (!m_counts->hasRows() || row < 0)
        return;
    const auto text = [&](const char *field) { return m_counts->value(row, QString::fromLatin1(field)).toString(); };
    ui::showModal(new CountChangeDialog(
        {text("spid"), text("spmc"), text("dw"), text("ggxh"), m_counts->value(row, QStringLiteral("ck")).toLongLong(),
         text("pdsl")},
        [this] { showCounts(); }, this));
}

// Deletes one count, identified by the goods id and warehouse of the current row. A refusal leaves
// list and figures as they are; after success both are read again, since the item counts as open
// once more.
void StocktakingWindow::deleteCount()
{
    const int row = m_counts->currentRow();
    if (!m_counts->hasRows() || row < 0)
        return;
    if (!askOk(this, QStringLiteral("确定删除当前项吗？")))
        return;
    const shop::SaveResult deleted =
        inventory::deleteCount(connection(), m_counts->value(row, QStringLiteral("spid")).toString(),
                               m_counts->value(row, QStringLiteral("ck")).toLongLong());
    if (!deleted.ok()) {
        ui::information(this, deleted.message);
        return;
    }
    showCounts();
    showProgress();
}

// Removes the counts of the selected warehouse only, after a question. The check for rows avoids
// asking when there is nothing to clear.
void StocktakingWindow::clearCounts()
{
    const std::optional<qint64> ck = warehouse();
    if (!m_counts->hasRows() || !ck)
        return;
    if (!askOk(this, QStringLiteral("确定清空已盘点库存数据吗？")))
        return;
    const shop::SaveResult cleared = inventory::clearCounts(connection(), *ck);
    if (!cleared.ok())
        ui::error(this, cleared.message);
    // Reloaded after a failure as well, so the window shows what is really stored.
    showCounts();
    showProgress();
}

// Opens only with a warehouse selected and at least one count listed. The progress is read afresh
// and handed over with the warehouse; if that read fails, the window opens with a default
// Progress.
void StocktakingWindow::openGainsAndLosses()
{
    const std::optional<qint64> ck = warehouse();
    if (!m_counts->hasRows() || !ck)
        return;
    inventory::Progress progress;
    try {
        progress = inventory::progressOf(connection(), *ck);
    } catch (const db::Error &) {
    }
    ui::showModal(new GainsLossesWindow(*ck, m_warehouse->currentText(), progress, this));
}

// Called at every page change, but acts only for index 1, the uncounted goods. The warehouses are
// read anew each time, so an earlier selection falls back to 所有仓库.
void StocktakingWindow::showNotCountedPage(int index)
{
    if (index != 1)
        return;
    m_listWarehouse->clear();
    // This first entry carries no id. listNotCounted relies on its place at index 0 to recognise
    // the choice of all warehouses, so nothing may be put before it.
    m_listWarehouse->addItem(QStringLiteral("所有仓库"));
    try {
        for (const db::Row &r : db::readAll(connection(), QStringLiteral("SELECT id, ckmc FROM ckxx ORDER BY id")))
            m_listWarehouse->addItem(r.text(QStringLiteral("ckmc")), r.integer(QStringLiteral("id")));
    } catch (const db::Error &) {
        ui::information(this, QStringLiteral("错误号: 0x170005"));
    }
    m_listWarehouse->setCurrentIndex(0);
}

// Accepts the main root, meaning all goods, or a category without children. A category with
// children is ignored and the panel stays open, so that the double click can go on to expand it.
void StocktakingWindow::chooseCategory()
{
    const QModelIndex index = m_tree->currentIndex();
    if (!index.isValid())
        return;
    // Tested before the children, because a root that has children would otherwise end in the last
    // branch and could not be chosen.
    if (goods::CategoryModel::isMainRoot(index)) {
        m_category->setText(QStringLiteral("全部类别"));
        m_categoryId.reset();
    } else if (!m_categories->hasChildren(index)) {
        m_category->setText(index.data().toString());
        m_categoryId = m_categories->idOf(index);
    } else {
        return;
    }
    m_treePanel->hide();
}

// Sets a filter field only where a restriction was chosen. Warehouse index 0 or -1 leaves the
// warehouse unset, and an empty category field or 全部类别 leaves the category unset.
void StocktakingWindow::listNotCounted()
{
    inventory::NotCountedFilter filter;
    if (m_listWarehouse->currentIndex() > 0)
        filter.warehouse = m_listWarehouse->currentData().toLongLong();
    if (!m_category->text().isEmpty() && m_category->text() != QLatin1String("全部类别"))
        filter.category = m_categoryId;
    filter.text = m_text->text();
    try {
        m_notCounted->load(inventory::notCountedList(filter), {QStringLiteral("row_key")});
    } catch (const db::Error &) {
        // The failure text is built from the same filter as the query, so it can depend on what
        // was asked for.
        ui::information(this, inventory::notCountedFailureText(filter));
    }
}

// Prints the grid as last listed. The job's date text carries the warehouse name from the box, and
// the date itself goes to the right-hand text.
void StocktakingWindow::printNotCounted()
{
    grid::PrintJob job = grid::GridPrint::jobFor(m_notCounted->grid());
    job.title = QStringLiteral("未盘点商品报告");
    job.dateText = m_listWarehouse->currentText();
    job.rightText = QStringLiteral("日期:") + QLocale().toString(sys::Clock::today(), QLocale::ShortFormat);
    grid::GridPrint::preview(this, job);
}
