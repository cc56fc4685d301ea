/*
 * Records stock losses and overflows on one tab and queries the saved documents on the other. The
 * entry tab works on lines kept in the database under the number shown in its label; the picker
 * adds to them, a change of type moves them to another number, and saving or quitting ends them.
 * The query tab has three views, and the page on show decides which statement runs. Both tabs have
 * their own type box: m_kind belongs to the document being entered, queryKind to the query. Grids
 * are reloaded from the database after each change rather than edited in place.
 */
#include "backoffice/inventory/loss_overflow_window.h"

#include "backoffice/core/logic/data_module.h"
#include "backoffice/core/logic/working_lines.h"
#include "backoffice/inventory/loss_overflow_filter.h"
#include "backoffice/inventory/loss_overflow_picker.h"
#include "backoffice/shared/query_controls.h"
#include "backoffice/shared/query_grid.h"
#include "common/docno.h"
#include "common/session.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/grid/datagrid.h"
#include "platform/sys/clock.h"
#include "platform/ui/form_parts.h"
#include "platform/ui/modal.h"
#include "platform/ui/msg.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

using grid::Footer;
using inventory::LossKind;

namespace
{

db::Connection &connection()
{
    return DataModule::instance()->connection();
}

void hint(QWidget *parent, const QString &text)
{
    ui::message(parent, ui::Icon::Information, QStringLiteral("提示"), text);
}

// Any answer other than OK counts as no.
bool askOk(QWidget *parent, const QString &text)
{
    return ui::message(parent, ui::Icon::Information, QStringLiteral("提示"), text, ui::Buttons::OkCancel) ==
           ui::Answer::Ok;
}

// The box starts empty and without a current entry; it is not editable, so the first item added to
// it becomes the current one.
QComboBox *lookup(QWidget *parent, const char *name)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

// The values serve both as button ids and as page indexes, so their order must match the radio
// buttons' names and the order in which the pages are added to the stack.
enum View { Documents, Lines, Details };

// The query grids' columns whose titles name the type, by type.
const lists::ResultColumn kDocumentId[] = {{"id", "报损单号", nullptr, Footer::Count, "单据合计：%1"},
                                           {"id", "报溢单号", nullptr, Footer::Count, "单据合计：%1"}};
// In each of these pairs entry 0 is for losses and entry 1 for overflows. Both entries read the
// same field, so retitle changes the heading and not the data shown.
const lists::ResultColumn kDocumentDate[] = {{"rq", "报损日期"}, {"rq", "报溢日期"}};
const lists::ResultColumn kLineQuantity[] = {{"sl", "报损数量", "0.##", Footer::Sum},
                                             {"sl", "报溢数量", "0.##", Footer::Sum}};
const lists::ResultColumn kDetailDate[] = {{"rq", "报损日期"}, {"rq", "报溢日期"}};
const lists::ResultColumn kDetailId[] = {{"id", "报损单号", nullptr, Footer::Count, "单据合计：%1"},
                                         {"id", "报溢单号", nullptr, Footer::Count, "单据合计：%1"}};
// Has no footer sum, unlike the quantity column of the summary view.
const lists::ResultColumn kDetailQuantity[] = {{"sl", "报损数量", "0.##"}, {"sl", "报溢数量", "0.##"}};

} // namespace

// Both pages are built before fillLists, which writes into their widgets, and the lines are loaded
// last because they are looked up by the number fillLists has put into the label. The query page
// runs nothing yet; its first query comes when its tab is opened.
LossOverflowWindow::LossOverflowWindow(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form16"));
    setWindowTitle(QStringLiteral("报溢报损"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    resize(860, 600);

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("pgc1"));
    auto *documentPage = new QWidget(m_pages);
    documentPage->setObjectName(QStringLiteral("ts1"));
    auto *queryPage = new QWidget(m_pages);
    queryPage->setObjectName(QStringLiteral("ts2"));
    buildDocumentPage(documentPage);
    buildQueryPage(queryPage);
    m_pages->addTab(documentPage, QStringLiteral("报溢/报损"));
    m_pages->addTab(queryPage, QStringLiteral("报损/报溢查询"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    connect(m_pages, &QTabWidget::currentChanged, this, &LossOverflowWindow::showQueryPage);
    fillLists();
    reloadLines();
}

LossOverflowWindow::~LossOverflowWindow() = default;

void LossOverflowWindow::buildDocumentPage(QWidget *page)
{
    m_type = ui::form::label(page, "lbl1", inventory::kindText(m_kind));
    QFont bold = m_type->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 6);
    m_type->setFont(bold);
    m_numberCaption = ui::form::label(page, "lbl5", inventory::kindText(m_kind) + QStringLiteral("单号："));
    m_number = ui::form::label(page, "lbl6");
    m_number->setStyleSheet(QStringLiteral("color: red;"));
    auto *top = new QHBoxLayout;
    top->addWidget(m_type);
    top->addStretch();
    top->addWidget(m_numberCaption);
    top->addWidget(m_number);

    auto *fields = new QGridLayout;
    m_kindBox = lookup(page, "cbb1");
    // Index 0 is loss and index 1 overflow, which is how changeKind reads it. Adding the items
    // already moves the index from -1 to 0, so the signal is connected only at the end of this
    // method, when the grid and labels that changeKind uses exist.
    m_kindBox->addItems({QStringLiteral("商品报损"), QStringLiteral("商品报溢")});
    m_dateCaption = ui::form::label(page, "lbl4", QStringLiteral("报损日期："));
    m_date = lists::dateEdit(page, "dtp1");
    m_date->setReadOnly(true); // the document carries the day of its save
    m_warehouse = lookup(page, "cbb2");
    m_handler = lookup(page, "cbb3");
    m_remark = ui::form::edit(page, "edt6");
    fields->addWidget(ui::form::label(page, "lbl2", QStringLiteral("单据类型：")), 0, 0);
    fields->addWidget(m_kindBox, 0, 1);
    fields->addWidget(m_dateCaption, 0, 2);
    fields->addWidget(m_date, 0, 3);
    fields->addWidget(ui::form::label(page, "lbl3", QStringLiteral("仓库名称：")), 1, 0);
    fields->addWidget(m_warehouse, 1, 1);
    fields->addWidget(ui::form::label(page, "lbl7", QStringLiteral("经办人：")), 1, 2);
    fields->addWidget(m_handler, 1, 3);
    fields->addWidget(ui::form::label(page, "lbl8", QStringLiteral("备注：")), 2, 0);
    fields->addWidget(m_remark, 2, 1, 1, 3);

    // The footer caption and its count sit in neighbouring columns, so the first two cells read as
    // one phrase; the total quantity stands under its own column.
    m_lines = new lists::QueryGrid(page, "dbgrdh1",
                                   {{"spid", "商品编号", nullptr, Footer::Text, "商品合计："},
                                    {"spmc", "商品名称", nullptr, Footer::Count, "%1"},
                                    {"dw", "单位"},
                                    {"ggxh", "规格型号"},
                                    {"ys", "颜色"},
                                    {"sl", "数量", "0.##", Footer::Sum}});
    QPushButton *add = ui::form::button(page, "btn1", QStringLiteral("添加商品"));
    QPushButton *ok = ui::form::button(page, "btn2", QStringLiteral("确定"));
    QPushButton *quit = ui::form::button(page, "btn3", QStringLiteral("退出"));

    auto *box = new QVBoxLayout(page);
    box->addLayout(top);
    box->addLayout(fields);
    box->addWidget(m_lines->grid(), 1);
    box->addLayout(ui::form::buttonRow({add}, {ok, quit}));

    connect(m_kindBox, &QComboBox::currentIndexChanged, this, &LossOverflowWindow::changeKind);
    connect(add, &QPushButton::clicked, this, &LossOverflowWindow::addGoods);
    connect(ok, &QPushButton::clicked, this, &LossOverflowWindow::save);
    connect(quit, &QPushButton::clicked, this, &LossOverflowWindow::reject);
}

// Lays out the filter bar and one page for each view. The first two pages pair a list with a
// second grid that follows the list's current row; the third is a single grid.
void LossOverflowWindow::buildQueryPage(QWidget *page)
{
    auto *group = new QGroupBox(QStringLiteral("单据查询"), page);
    group->setObjectName(QStringLiteral("grp1"));
    QPushButton *filter =
        ui::form::pictureButton(group, "btn4", QStyle::SP_FileDialogContentsView, QStringLiteral("条件查询"));
    QPushButton *close = ui::form::pictureButton(group, "btn5", QStyle::SP_DialogCloseButton, QStringLiteral("退出"));
    m_queryKind = lookup(group, "cbb4");
    m_queryKind->addItems({QStringLiteral("商品报损"), QStringLiteral("商品报溢")});
    m_periodCaption = ui::form::label(group, "lbl10", QStringLiteral("报损时间："));
    m_from = lists::dateEdit(group, "dtp2");
    m_to = lists::dateEdit(group, "dtp3");
    // The period starts as the current month up to today: opened on 17 May, it runs from 1 May to
    // 17 May.
    m_from->setDate(lists::monthStart(sys::Clock::today()));
    m_to->setDate(sys::Clock::today());
    QPushButton *search = ui::form::button(group, "btn6", QStringLiteral("查询"));
    auto *views = new QGroupBox(group);
    views->setObjectName(QStringLiteral("rg1"));
    m_views = new QButtonGroup(this);
    auto *viewRow = new QHBoxLayout(views);
    const char *viewNames[] = {"单据表", "汇总表", "明细表"};
    // The loop index becomes the button id, and that id is later used directly as the page index.
    for (int i = 0; i < 3; ++i) {
        auto *item = new QRadioButton(QString::fromUtf8(viewNames[i]), views);
        item->setObjectName(QStringLiteral("rg1_%1").arg(i));
        m_views->addButton(item, i);
        viewRow->addWidget(item);
    }
    m_views->button(Documents)->setChecked(true);
    auto *row = new QHBoxLayout(group);
    row->addWidget(filter);
    row->addWidget(close);
    row->addSpacing(12);
    row->addWidget(ui::form::label(group, "lbl9", QStringLiteral("单据类型：")));
    row->addWidget(m_queryKind);
    row->addWidget(m_periodCaption);
    row->addWidget(m_from);
    row->addWidget(ui::form::label(group, "lbl11", QStringLiteral("至")));
    row->addWidget(m_to);
    row->addWidget(search);
    row->addWidget(views);
    row->addStretch();

    m_viewPages = new QStackedWidget(page);
    m_viewPages->setObjectName(QStringLiteral("pgc2"));
    auto *documents = new QWidget(m_viewPages);
    // Built with the loss titles. retitle replaces columns by position, here 0 and 1, so a column
    // inserted before them means changing retitle as well.
    m_documents = new lists::QueryGrid(documents, "dbgrdh2",
                                       {kDocumentId[0],
                                        kDocumentDate[0],
                                        {"ckmc", "仓库名称"},
                                        {"ygmc", "经办人"},
                                        {"czy", "操作员"},
                                        {"bz", "备注"}});
    m_documentLines = new lists::QueryGrid(documents, "dbgrdh3",
                                           {{"spid", "商品编号", nullptr, Footer::Count, "商品合计：%1"},
                                            {"spmc", "商品名称"},
                                            {"name", "商品类别"},
                                            {"sl", "数量", "0.##"},
                                            {"jj", "单价", "0.##"},
                                            {"zje", "总金额", "0.##"},
                                            {"dw", "单位"},
                                            {"ggxh", "规格"},
                                            {"ys", "颜色"},
                                            {"bz", "备注"}});
    auto *documentsBox = new QVBoxLayout(documents);
    documentsBox->addWidget(m_documents->grid(), 3);
    documentsBox->addWidget(ui::form::label(documents, "lbl12", QStringLiteral("单据详情：")));
    documentsBox->addWidget(m_documentLines->grid(), 2);

    auto *lines = new QWidget(m_viewPages);
    // retitle replaces column 2 of this grid, the quantity.
    m_periodLines = new lists::QueryGrid(lines, "dbgrdh4",
                                         {{"spid", "商品编号", nullptr, Footer::Text, "商品汇总："},
                                          {"spmc", "商品名称", nullptr, Footer::Count, "%1"},
                                          kLineQuantity[0],
                                          {"dw", "单位"},
                                          {"ggxh", "规格型号"},
                                          {"ys", "颜色"},
                                          {"sccs", "生产厂商"},
                                          {"bz", "备注"}});
    m_lineDocument = new lists::QueryGrid(lines, "dbgrdh5",
                                          {{"id", "单号", nullptr, Footer::Text, "单据合计："},
                                           {"rq", "日期", nullptr, Footer::Count, "%1"},
                                           {"ckmc", "仓库名称"},
                                           {"ygmc", "经办人"},
                                           {"czy", "操作员"},
                                           {"bz", "备注"}});
    auto *linesBox = new QVBoxLayout(lines);
    linesBox->addWidget(m_periodLines->grid(), 3);
    linesBox->addWidget(ui::form::label(lines, "lbl13", QStringLiteral("单据汇总：")));
    linesBox->addWidget(m_lineDocument->grid(), 1);

    auto *details = new QWidget(m_viewPages);
    // Columns 0, 1 and 4 depend on the type and are replaced by retitle.
    m_details = new lists::QueryGrid(details, "dbgrdh6",
                                     {kDetailDate[0],
                                      kDetailId[0],
                                      {"spid", "商品编号"},
                                      {"spmc", "商品名称"},
                                      kDetailQuantity[0],
                                      {"ckmc", "仓库名称"},
                                      {"ygmc", "经办人"},
                                      {"czy", "操作员"},
                                      {"bz", "备注"}});
    auto *detailsBox = new QVBoxLayout(details);
    detailsBox->addWidget(m_details->grid());
    // The order of these three calls gives the page indexes and has to follow the View values.
    m_viewPages->addWidget(documents);
    m_viewPages->addWidget(lines);
    m_viewPages->addWidget(details);

    auto *box = new QVBoxLayout(page);
    box->addWidget(group);
    box->addWidget(m_viewPages, 1);

    // Type and period are read at the moment of the click. The finished statement comes back
    // through showDocuments, not runQuery, which would build an unfiltered one.
    connect(filter, &QPushButton::clicked, this, [this] {
        ui::showModal(new LossOverflowFilter(
            queryKind(), m_from->date(), m_to->date(), [this](const lists::Statement &s) { showDocuments(s); }, this));
    });
    connect(close, &QPushButton::clicked, this, &LossOverflowWindow::reject);
    connect(search, &QPushButton::clicked, this, &LossOverflowWindow::runQuery);
    // idClicked answers to the user's clicks only, so code can check a button without starting a
    // query.
    connect(m_views, &QButtonGroup::idClicked, this, &LossOverflowWindow::chooseView);
    // Connected after the items were added, so filling the box runs no query. The titles change
    // before the rows of the new type are loaded.
    connect(m_queryKind, &QComboBox::currentIndexChanged, this, [this] {
        retitle();
        runQuery();
    });
    connect(m_documents, &lists::QueryGrid::currentRowChanged, this, &LossOverflowWindow::showDocumentLines);
    connect(m_periodLines, &lists::QueryGrid::currentRowChanged, this, &LossOverflowWindow::showLineDocument);
}

// The boxes show names but carry the ids as item data, which is what the picker and the save read.
// A single try block covers all three reads, with the number first: if it fails, both boxes stay
// empty and addGoods and save stop at their checks.
void LossOverflowWindow::fillLists()
{
    m_date->setDate(sys::Clock::today());
    try {
        db::Connection &c = connection();
        m_number->setText(shop::previewDocumentNumber(c, inventory::documentKind(m_kind)));
        for (const db::Row &r : db::readAll(c, QStringLiteral("SELECT ckmc, id FROM ckxx ORDER BY id")))
            m_warehouse->addItem(r.text(QStringLiteral("ckmc")), r.integer(QStringLiteral("id")));
        for (const db::Row &r : db::readAll(c, QStringLiteral("SELECT id, ygmc FROM ygxx ORDER BY id")))
            m_handler->addItem(r.text(QStringLiteral("ygmc")), r.integer(QStringLiteral("id")));
    } catch (const db::Error &) {
        ui::information(this, QStringLiteral("错误号：0x160003"));
    }
}

// The label is where the number is kept; the methods of this window read it from there too.
QString LossOverflowWindow::number() const
{
    return m_number->text();
}

// Shows what the table holds under the number in the label, so whoever changes that number has to
// call this afterwards.
void LossOverflowWindow::reloadLines()
{
    try {
        m_lines->load(inventory::documentWorkingLines(m_number->text()));
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}

// Turns the document being entered into one of the other type and takes its lines along. Index 1
// means overflow, any other index loss.
void LossOverflowWindow::changeKind(int index)
{
    const LossKind kind = index == 1 ? LossKind::Overflow : LossKind::Loss;
    const QString text = m_kindBox->currentText();
    m_type->setText(text);
    m_numberCaption->setText(text + QStringLiteral("单号："));
    m_dateCaption->setText(kind == LossKind::Loss ? QStringLiteral("报损日期：") : QStringLiteral("报溢日期："));
    try {
        db::Connection &c = connection();
        const QString number = shop::previewDocumentNumber(c, inventory::documentKind(kind));
        // The lines entered so far become lines of the new document.
        lines::moveLines(c, m_number->text(), number, inventory::lineKind(kind));
        // The label and m_kind change only once the lines have been moved. If drawing the number
        // or moving the lines throws, both keep their old values and still point to where the
        // lines are.
        m_number->setText(number);
        m_kind = kind;
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
    // Runs after success and failure alike, so the grid matches the number in the label either
    // way.
    reloadLines();
}

void LossOverflowWindow::addGoods()
{
    const QString type = m_kindBox->currentText();
    // The first warehouse read becomes the current one by itself, so the index is below 0 only
    // when the box has no entries.
    if (m_warehouse->currentIndex() < 0) {
        hint(this, QStringLiteral("请选择%1仓库。").arg(type));
        return;
    }
    // The picker does not use the handler; asking for it now means the lines are not collected for
    // a document that could not be saved.
    if (m_handler->currentIndex() < 0) {
        hint(this, QStringLiteral("请选择经办人。"));
        return;
    }
    // The picker gets the number and the warehouse id as they are now and keeps them while it is
    // open. It writes the lines itself; this window only reloads them when called back.
    ui::showModal(new LossOverflowPicker(
        m_kind, m_number->text(), m_warehouse->currentData().toLongLong(), [this] { reloadLines(); }, this));
}

// Without lines the button does nothing and gives no message. The confirmation comes before the
// checks on warehouse and handler, so a user who agrees may still be sent back to choose one.
void LossOverflowWindow::save()
{
    if (!m_lines->hasRows())
        return;
    if (!askOk(this, QStringLiteral("数据提交后将不能被修改，确认吗？")))
        return;
    if (m_warehouse->currentIndex() < 0) {
        hint(this, QStringLiteral("请选择%1仓库。").arg(m_kindBox->currentText()));
        return;
    }
    if (m_handler->currentIndex() < 0) {
        hint(this, QStringLiteral("请选择经办人。"));
        return;
    }
    inventory::LossOverflowEntry entry;
    entry.kind = m_kind;
    entry.number = m_number->text();
    entry.warehouse = m_warehouse->currentData().toLongLong();
    entry.handler = m_handler->currentData().toLongLong();
    entry.remark = m_remark->text();
    entry.operatorName = shop::currentOperator();
    // Taken from the clock and not from the date box: a window opened yesterday and saved today
    // writes today's date, and the box is brought up to date after the save.
    entry.date = sys::Clock::today();
    const shop::SaveResult saved = inventory::saveLossOverflow(connection(), entry);
    if (!saved.ok()) {
        // A failed result may come without a text; then the window simply stays as it is, with
        // nothing shown.
        if (!saved.message.isEmpty())
            ui::information(this, saved.message);
        return;
    }
    // Prepares the window for the next document. The new number has to be in the label before
    // reloadLines, which then shows the lines of that number and no longer those of the saved one.
    try {
        m_number->setText(shop::previewDocumentNumber(connection(), inventory::documentKind(m_kind)));
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
    m_date->setDate(sys::Clock::today());
    reloadLines();
}

// Both quit buttons lead here, as does Esc. With lines on show the user must confirm, and
// declining returns before the base class is called, so the window stays open.
void LossOverflowWindow::reject()
{
    if (m_lines->hasRows()) {
        if (!askOk(this, QStringLiteral("%1尚未完成，确定删除当前数据并退出吗？").arg(m_type->text())))
            return;
        try {
            lines::discardLines(connection(), m_number->text(), lines::Which::All, lines::Direction::Unreserved);
        } catch (const db::Error &) {
            // Left lines are given back when the program next starts.
        }
    }
    QDialog::reject();
}

// Taken from the query tab's own box, so looking through overflows does not change the type of a
// loss being entered on the other tab.
LossKind LossOverflowWindow::queryKind() const
{
    return m_queryKind->currentIndex() == 1 ? LossKind::Overflow : LossKind::Loss;
}

// Tab 1 is the query page, the second one added. The query runs on each visit, so a document saved
// in the meantime turns up.
void LossOverflowWindow::showQueryPage(int index)
{
    if (index != 1)
        return;
    chooseView();
}

void LossOverflowWindow::chooseView()
{
    // checkedId is -1 when no button is checked; the lower bound of 0 then falls back to the
    // document view. The page has to be set before runQuery, which picks its statement by the
    // current page.
    m_viewPages->setCurrentIndex(std::max(0, m_views->checkedId()));
    retitle();
    runQuery();
}

// Puts the headings of the chosen type on all three views, not just the visible one, so changing
// the view later finds them right. The positions must match the column lists in buildQueryPage; in
// the detail view, for instance, the quantity is column 4, after date, number, goods id and goods
// name.
void LossOverflowWindow::retitle()
{
    const int k = queryKind() == LossKind::Loss ? 0 : 1;
    m_periodCaption->setText(k == 0 ? QStringLiteral("报损时间：") : QStringLiteral("报溢时间："));
    m_documents->setColumn(0, kDocumentId[k]);
    m_documents->setColumn(1, kDocumentDate[k]);
    m_periodLines->setColumn(2, kLineQuantity[k]);
    m_details->setColumn(0, kDetailDate[k]);
    m_details->setColumn(1, kDetailId[k]);
    m_details->setColumn(4, kDetailQuantity[k]);
}

// Loads the visible view only; the other two keep their old rows until they are chosen. The type
// and the period are read from the controls on each run.
void LossOverflowWindow::runQuery()
{
    const LossKind kind = queryKind();
    const QDate from = m_from->date(), to = m_to->date();
    switch (m_viewPages->currentIndex()) {
    case Documents:
        try {
            m_documents->load(inventory::documentList(kind, from, to));
        } catch (const db::Error &) {
            ui::information(this, kind == LossKind::Loss ? QStringLiteral("错误号: 0x160002")
                                                         : QStringLiteral("错误号：0x160002"));
        }
        // An empty list has no current row for the lower grid to follow, and showDocumentLines
        // ignores negative rows, so the lines of an earlier result would stay on show without
        // this.
        if (!m_documents->hasRows())
            m_documentLines->clear();
        break;
    case Lines:
        try {
            m_periodLines->load(inventory::lineList(kind, from, to));
        } catch (const db::Error &) {
        }
        // Same rule as in the document view: no goods above, so no document below.
        if (!m_periodLines->hasRows())
            m_lineDocument->clear();
        break;
    default:
        try {
            m_details->load(inventory::detailList(kind, from, to));
        } catch (const db::Error &) {
        }
    }
}

// Shows a list narrowed by the filter dialog. It switches to the document view by hand instead of
// through chooseView, because that would end in runQuery and replace the narrowed list with the
// full one.
void LossOverflowWindow::showDocuments(const lists::Statement &statement)
{
    m_views->button(Documents)->setChecked(true);
    m_viewPages->setCurrentIndex(Documents);
    try {
        m_documents->load(statement);
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
    // The filter can easily match nothing; the lower grid is then emptied as in runQuery.
    if (!m_documents->hasRows())
        m_documentLines->clear();
}

// Follows the current row of the document list. A negative row means there is none, and the grid
// is left alone; emptying it is the task of the methods that load the list.
void LossOverflowWindow::showDocumentLines(int row)
{
    if (row < 0)
        return;
    const LossKind kind = queryKind();
    try {
        m_documentLines->load(inventory::documentLines(kind, m_documents->value(row, QStringLiteral("id")).toString()));
    } catch (const db::Error &) {
        ui::information(this, kind == LossKind::Loss ? QStringLiteral("错误号：0x160005")
                                                     : QStringLiteral("错误号：0x160006"));
    }
}

// Finds the document behind a row of the summary view. The row names its document in a field that
// depends on the type, bsid for losses and byid for overflows, so the key has to be chosen by the
// same type the list was loaded with.
void LossOverflowWindow::showLineDocument(int row)
{
    if (row < 0)
        return;
    const LossKind kind = queryKind();
    const QString key = kind == LossKind::Loss ? QStringLiteral("bsid") : QStringLiteral("byid");
    try {
        m_lineDocument->load(inventory::documentHeader(kind, m_periodLines->value(row, key).toString()));
    } catch (const db::Error &) {
    }
}
