/*
 * Runs the gift register: a page with the gifts and the movements of the selected one, and a page
 * with the redemption history. Loading or searching the gifts ends in followCurrentGift(), which
 * ties the movement list to the selected row and fills it at once. openEntry() serves three
 * buttons with one dialog, GiftEntryDialog, whose mode decides which boxes are open and which
 * database call save() makes. The dialog's saved signal leads back to loadGifts(), so both lists
 * on the first page are refreshed after a change.
 */
#include "backoffice/daily/gift_stock_window.h"

#include "backoffice/core/logic/data_module.h"
#include "backoffice/daily/logic/gift_stock.h"
#include "backoffice/daily/partner_record_dialogs.h"
#include "backoffice/shared/list_model.h"
#include "backoffice/shared/query_controls.h"
#include "common/numbers.h"
#include "common/search_text.h"
#include "common/session.h"
#include "platform/db/error.h"
#include "platform/grid/datagrid.h"
#include "platform/sys/clock.h"
#include "platform/ui/form_parts.h"
#include "platform/ui/modal.h"
#include "platform/ui/msg.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace daily;

GiftStockWindow::GiftStockWindow(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form33"));
    setWindowTitle(QStringLiteral("赠品管理"));
    resize(820, 600);
    db::Connection &c = connection();
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("pgc1"));

    auto *page1 = new QWidget(m_pages);
    page1->setObjectName(QStringLiteral("ts1"));
    auto *add = ui::form::pictureButton(page1, "btn4", QStyle::SP_FileDialogNewFolder, QStringLiteral("新增赠品"));
    auto *points =
        ui::form::pictureButton(page1, "btn3", QStyle::SP_FileDialogDetailedView, QStringLiteral("修改积分"));
    auto *remove = ui::form::pictureButton(page1, "btn2", QStyle::SP_TrashIcon, QStringLiteral("删除赠品"));
    auto *stockIn = ui::form::pictureButton(page1, "btn1", QStyle::SP_ArrowDown, QStringLiteral("赠品进货"));
    auto *close = ui::form::pictureButton(page1, "btn5", QStyle::SP_DialogCloseButton, QStringLiteral("退出"));
    m_search = ui::form::edit(page1, "edt1");
    m_search->setMaxLength(shop::MaxSearchLength);
    auto *search = ui::form::button(page1, "btn6", QStringLiteral("查询"));
    auto *tools = new QHBoxLayout;
    for (QPushButton *b : {add, points, remove, stockIn, close})
        tools->addWidget(b);
    tools->addWidget(ui::form::label(page1, "lbl1", QStringLiteral("赠品查询：")));
    tools->addWidget(m_search, 1);
    tools->addWidget(search);
    // The footers set further down address columns by zero-based index: 2 is zpsl here, 4 is ywl
    // in the movements and 5 is sl in the history. Inserting or moving a column means adjusting
    // these numbers.
    m_gifts = new lists::ListModel(c,
                                   {{QStringLiteral("zpid"), QStringLiteral("赠品编号")},
                                    {QStringLiteral("zpmc"), QStringLiteral("赠品名称")},
                                    {QStringLiteral("zpsl"), QStringLiteral("库存数量"), QStringLiteral("0.##")},
                                    {QStringLiteral("zpjf"), QStringLiteral("兑换积分"), QStringLiteral("0.##")}},
                                   this);
    m_giftsGrid = listGrid(page1, "dbgrdh1", m_gifts);
    m_giftsGrid->setFooter(0, grid::Footer::Count, QStringLiteral("赠品种类："));
    m_giftsGrid->setFooter(2, grid::Footer::Sum);
    m_giftName = ui::form::label(page1, "lbl3");
    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(ui::form::label(page1, "lbl2", QStringLiteral("赠品信息：")));
    nameRow->addWidget(m_giftName, 1);
    m_movements = new lists::ListModel(c,
                                       {{QStringLiteral("ywlx"), QStringLiteral("业务类型")},
                                        {QStringLiteral("dhrq"), QStringLiteral("业务日期")},
                                        {QStringLiteral("zpid"), QStringLiteral("赠品编号")},
                                        {QStringLiteral("zpmc"), QStringLiteral("赠品名称")},
                                        {QStringLiteral("ywl"), QStringLiteral("业务数量"), QStringLiteral("0.##")},
                                        {QStringLiteral("czy"), QStringLiteral("操作员")}},
                                       this);
    m_movementsGrid = listGrid(page1, "dbgrdh2", m_movements);
    m_movementsGrid->setFooter(4, grid::Footer::Sum);
    auto *page1Layout = new QVBoxLayout(page1);
    page1Layout->addLayout(tools);
    page1Layout->addWidget(m_giftsGrid, 3);
    page1Layout->addLayout(nameRow);
    page1Layout->addWidget(m_movementsGrid, 2);
    m_pages->addTab(page1, QStringLiteral("赠品信息"));

    auto *page2 = new QWidget(m_pages);
    page2->setObjectName(QStringLiteral("ts2"));
    m_from = lists::dateEdit(page2, "dtp1");
    m_to = lists::dateEdit(page2, "dtp2");
    m_historyName = ui::form::edit(page2, "edt2");
    m_historyName->setMaxLength(shop::MaxSearchLength);
    auto *historyButton = ui::form::button(page2, "btn7", QStringLiteral("查询"));
    auto *bar = new QHBoxLayout;
    bar->addWidget(ui::form::label(page2, "lbl4", QStringLiteral("起始日期：")));
    bar->addWidget(m_from);
    bar->addWidget(ui::form::label(page2, "lbl5", QStringLiteral("至")));
    bar->addWidget(m_to);
    bar->addWidget(ui::form::label(page2, "lbl6", QStringLiteral("赠品名称：")));
    bar->addWidget(m_historyName, 1);
    bar->addWidget(historyButton);
    m_history = new lists::ListModel(c,
                                     {{QStringLiteral("id"), QStringLiteral("会员编号")},
                                      {QStringLiteral("mc"), QStringLiteral("会员名称")},
                                      {QStringLiteral("zpid"), QStringLiteral("赠品编号")},
                                      {QStringLiteral("dhrq"), QStringLiteral("兑换日期")},
                                      {QStringLiteral("zpmc"), QStringLiteral("赠品名称")},
                                      {QStringLiteral("sl"), QStringLiteral("数量"), QStringLiteral("0.##")},
                                      {QStringLiteral("czy"), QStringLiteral("操作员")}},
                                     this);
    m_historyGrid = listGrid(page2, "dbgrdh3", m_history);
    m_historyGrid->setFooter(0, grid::Footer::Count, QStringLiteral("记录数："));
    m_historyGrid->setFooter(5, grid::Footer::Sum);
    auto *page2Layout = new QVBoxLayout(page2);
    page2Layout->addLayout(bar);
    page2Layout->addWidget(m_historyGrid, 1);
    m_pages->addTab(page2, QStringLiteral("赠品查询"));
    (new QVBoxLayout(this))->addWidget(m_pages);

    // The number is cast to GiftEntryDialog::Mode in openEntry(), so 0, 1 and 2 must match the
    // enum values for a new gift, changed points and stock-in.
    connect(add, &QPushButton::clicked, this, [this] { openEntry(0); });
    connect(points, &QPushButton::clicked, this, [this] { openEntry(1); });
    connect(stockIn, &QPushButton::clicked, this, [this] { openEntry(2); });
    connect(remove, &QPushButton::clicked, this, &GiftStockWindow::deleteGift);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(search, &QPushButton::clicked, this, &GiftStockWindow::searchGifts);
    connect(m_search, &QLineEdit::returnPressed, this, &GiftStockWindow::searchGifts);
    connect(historyButton, &QPushButton::clicked, this, &GiftStockWindow::loadHistory);
    connect(m_historyName, &QLineEdit::returnPressed, this, &GiftStockWindow::loadHistory);
    // Each time the history page is opened, the range is set back to the last ten days and the
    // list is loaded: on the 25th it runs from the 15th to the 25th. Dates picked earlier are lost
    // on the way, but the name typed in m_historyName stays and still narrows the result. Opening
    // the first page does nothing here.
    connect(m_pages, &QTabWidget::currentChanged, this, [this](int index) {
        if (index != 1)
            return;
        m_from->setDate(sys::Clock::today().addDays(-10));
        m_to->setDate(sys::Clock::today());
        loadHistory();
    });
    // Comes last because it uses both grids and models and, through followCurrentGift(), fills the
    // movement list as well.
    loadGifts();
}

// Loads the gifts without a filter. As it also runs after a save or a delete, an active search
// ends there and the full list returns, although the search text remains in its box.
void GiftStockWindow::loadGifts()
{
    try {
        const lists::Statement s = gifts();
        m_gifts->load(s.sql, s.params);
    } catch (const db::Error &e) {
        lists::showDbError(this, e);
    }
    // Also reached after a failed load, so the name label and the movements still correspond to
    // whatever row the grid has.
    followCurrentGift();
}

void GiftStockWindow::searchGifts()
{
    try {
        // Differs from loadGifts() only in passing the search text on to the statement.
        const lists::Statement s = gifts(m_search->text());
        m_gifts->load(s.sql, s.params);
    } catch (const db::Error &e) {
        lists::showDbError(this, e);
    }
    followCurrentGift();
}

void GiftStockWindow::followCurrentGift()
{
    // Drops the link made by the previous load. Otherwise one more would be added with every load,
    // and a single row change would query the movements several times. On the first call there is
    // no link yet, and disconnecting an empty one has no effect.
    disconnect(m_currentGiftLink);
    // The selection model is asked of the view anew each time, so the link is right even if the
    // view has been given another one since.
    m_currentGiftLink = connect(m_giftsGrid->view()->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                                &GiftStockWindow::loadMovements);
    // The signal reports only later changes, so the row that is current now has to be handled by
    // hand.
    loadMovements();
}

// Reads one field of the selected gift as text. Without a selected row the result is an empty
// string, so callers that need a gift must test the row first, as openEntry() and deleteGift() do.
QString GiftStockWindow::currentGift(const QString &field) const
{
    const int row = m_giftsGrid->currentRow();
    return row < 0 ? QString() : m_gifts->value(row, field).toString();
}

void GiftStockWindow::loadMovements()
{
    // With no gift selected the label is emptied and the statement below is built with an empty
    // code, so this method needs no separate branch for that case.
    m_giftName->setText(currentGift(QStringLiteral("zpmc")));
    try {
        const lists::Statement s = giftMovements(currentGift(QStringLiteral("zpid")));
        m_movements->load(s.sql, s.params);
    } catch (const db::Error &e) {
        lists::showDbError(this, e);
    }
}

void GiftStockWindow::loadHistory()
{
    try {
        const lists::Statement s =
            redemptionHistory(m_from->date().toString(QStringLiteral("yyyy-MM-dd")),
                              m_to->date().toString(QStringLiteral("yyyy-MM-dd")), m_historyName->text());
        m_history->load(s.sql, s.params);
    } catch (const db::Error &e) {
        lists::showDbError(this, e, QStringLiteral("Error Code: 0x330009"));
    }
}

void GiftStockWindow::openEntry(int tag)
{
    // A new gift needs no selection; changing points and stocking in act on the selected row and
    // do nothing without one.
    if (tag != 0 && m_giftsGrid->currentRow() < 0)
        return;
    auto *d = new GiftEntryDialog(GiftEntryDialog::Mode(tag), this);
    if (tag != 0) {
        const int row = m_giftsGrid->currentRow();
        d->setGift(currentGift(QStringLiteral("zpid")), currentGift(QStringLiteral("zpmc")),
                   shop::moneyText(m_gifts->value(row, QStringLiteral("zpsl")).toDouble()),
                   tag == 1 ? shop::moneyText(m_gifts->value(row, QStringLiteral("zpjf")).toDouble())
                            : QStringLiteral("1"));
    }
    // Connected before the dialog is shown, so that a save made while it is open reaches the list.
    connect(d, &GiftEntryDialog::saved, this, &GiftStockWindow::loadGifts);
    ui::showModal(d);
}

void GiftStockWindow::deleteGift()
{
    if (m_giftsGrid->currentRow() < 0)
        return;
    if (ui::message(this, ui::Icon::Error, QStringLiteral("提示"),
                    QStringLiteral("确定删除“%1”吗？").arg(currentGift(QStringLiteral("zpmc"))),
                    ui::Buttons::OkCancel) != ui::Answer::Ok)
        return;
    try {
        // The namespace is required, since the plain name would find this member function, which
        // takes no arguments.
        daily::deleteGift(connection(), currentGift(QStringLiteral("zpid")));
    } catch (const db::Error &e) {
        lists::showDbError(this, e);
    }
    // The list is read again even if the delete failed, and the selection link is renewed with it.
    loadGifts();
}

GiftEntryDialog::GiftEntryDialog(Mode mode, QWidget *parent) : QDialog(parent), m_mode(mode)
{
    setObjectName(QStringLiteral("Form110"));
    setWindowTitle(mode == Mode::ChangePoints ? QStringLiteral("修改赠品积分") : QStringLiteral("新增赠品"));
    auto *group = new QGroupBox(QStringLiteral("赠品信息"), this);
    group->setObjectName(QStringLiteral("grp1"));
    m_code = ui::form::edit(group, "edt1");
    m_name = ui::form::edit(group, "edt2");
    m_stock = ui::form::edit(group, "edt3", QStringLiteral("0"));
    // Holds the quantity received in stock-in mode and the exchange points in the other two; the
    // label in the fourth row follows the same distinction.
    m_points = ui::form::edit(group, "edt4", mode == Mode::StockIn ? QStringLiteral("1") : QStringLiteral("0"));
    auto *fields = new QGridLayout(group);
    const QString labels[4] = {QStringLiteral("赠品编号："), QStringLiteral("赠品名称："), QStringLiteral("库存数量："),
                               mode == Mode::StockIn ? QStringLiteral("进货数量：") : QStringLiteral("兑换积分：")};
    const char *labelNames[4] = {"lbl1", "lbl2", "lbl3", "lbl4"};
    QLineEdit *boxes[4] = {m_code, m_name, m_stock, m_points};
    for (int i = 0; i < 4; ++i) {
        fields->addWidget(ui::form::label(group, labelNames[i], labels[i]), i, 0);
        fields->addWidget(boxes[i], i, 1);
    }
    // Code, name and stock can be typed only for a new gift. In the other modes they are shown for
    // information, and the locked code still tells save() which gift to change. The fourth box
    // stays open in all modes.
    for (QLineEdit *box : {m_code, m_name, m_stock})
        box->setEnabled(mode == Mode::NewGift);
    auto *save = ui::form::button(this, "btn1", QStringLiteral("保存"));
    auto *quit = ui::form::button(this, "btn2", QStringLiteral("退出"));
    ui::form::layOut(this, group, {save, quit}, 320);
    connect(save, &QPushButton::clicked, this, &GiftEntryDialog::save);
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
}

// Fills the boxes for an existing gift; openEntry() calls it before showing the dialog in the two
// modes that need one. In stock-in mode the last argument is a quantity, despite its name.
void GiftEntryDialog::setGift(const QString &code, const QString &name, const QString &stock, const QString &points)
{
    m_code->setText(code);
    m_name->setText(name);
    m_stock->setText(stock);
    m_points->setText(points);
}

void GiftEntryDialog::save()
{
    shop::SaveResult r;
    switch (m_mode) {
    case Mode::NewGift:
        r = addGift(connection(), m_code->text(), m_name->text(), m_stock->text(), m_points->text());
        break;
    case Mode::ChangePoints:
        // Only the code and the points are sent; the name and stock on display take no part in the
        // change.
        r = changeGiftPoints(connection(), m_code->text(), m_points->text());
        break;
    case Mode::StockIn:
        // m_points is the quantity here, and the current operator is passed along with it.
        r = stockInGift(connection(), m_code->text(), m_points->text(), shop::currentOperator());
        break;
    }
    // On a refused or failed save the dialog stays open with the input intact, and saved is not
    // emitted.
    if (!r.ok()) {
        showSaveResult(this, r);
        return;
    }
    // Emitted before the dialog closes, so the window behind has reloaded its gifts by the time
    // accept() ends the dialog.
    Q_EMIT saved();
    accept();
}
