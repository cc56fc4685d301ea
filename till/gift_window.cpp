/*
 * Builds the redemption dialog in code and runs it from member lookup to saved redemption. Gifts
 * on offer come from one database query shown in the upper grid; the chosen ones exist just as
 * rows of the lower tree widget, from which totals, quantity changes and the redemption read them
 * back. GiftQuantityDialog gets the window as its host and works on it through the
 * shop::GiftListHost methods. The member taken for a redemption is the one in the labels filled by
 * lookUpMember(), not the text in the entry. After a redemption the window stays open, ready for
 * the next number.
 */
#include "till/gift_window.h"
#include "common/docno.h"
#include "common/gift_redemption.h"
#include "common/numbers.h"
#include "common/ui/gift_quantity_dialog.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/db/rowsmodel.h"
#include "platform/grid/datagrid.h"
#include "platform/grid/numbered_rows.h"
#include "platform/sys/clock.h"
#include "platform/ui/form_parts.h"
#include "platform/ui/modal.h"
#include "platform/ui/msg.h"
#include "till/data_module.h"
#include "till/form_parts.h"
#include "till/logic/bill.h"
#include "till/plain_message.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace till
{

namespace
{

// The texts redeem() passes to shop::redeemGifts(). They are built once, at the first call, and
// live until the program ends, so the returned reference stays valid.
const shop::RedemptionTexts &tillTexts()
{
    static const shop::RedemptionTexts texts{QStringLiteral("zpdh0135"), QStringLiteral("0x100158"),
                                             QStringLiteral("0x100167"), QStringLiteral("0x100182"),
                                             QStringLiteral("该会员已被禁用。")};
    return texts;
}

} // namespace

// `bill` is kept by reference and must outlive the window; redeem() asks it for the cashier's
// name.
GiftWindow::GiftWindow(Bill &bill, QWidget *parent) : QDialog(parent), m_bill(bill)
{
    setObjectName(QStringLiteral("Form10"));
    setWindowTitle(QStringLiteral("赠品兑换"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    m_number = ui::form::label(this, "lbl3");
    m_number->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    m_memberEntry = new QLineEdit(this);
    m_memberEntry->setObjectName(QStringLiteral("edt1"));
    m_ordinaryCustomer = new QCheckBox(QStringLiteral("普通顾客"), this);
    m_ordinaryCustomer->setObjectName(QStringLiteral("chk1"));
    m_memberNumber = ui::form::label(this, "lbl2");
    m_memberName = ui::form::label(this, "lbl6");
    m_memberLevel = ui::form::label(this, "lbl8");
    m_memberPoints = ui::form::label(this, "lbl9");
    auto *top = new QGridLayout;
    top->addWidget(ui::form::label(this, "lbl1", QStringLiteral("兑换单号：")), 0, 0);
    top->addWidget(m_number, 0, 1);
    top->addWidget(ui::form::label(this, "lbl4", QStringLiteral("会员编号：")), 0, 2);
    top->addWidget(m_memberEntry, 0, 3);
    top->addWidget(m_ordinaryCustomer, 0, 4);
    top->addWidget(ui::form::label(this, "lbl5", QStringLiteral("会员编号：")), 1, 0);
    top->addWidget(m_memberNumber, 1, 1);
    top->addWidget(ui::form::label(this, "lbl7", QStringLiteral("会员名称：")), 1, 2);
    top->addWidget(m_memberName, 1, 3);
    top->addWidget(ui::form::label(this, "lbl10", QStringLiteral("会员级别：")), 2, 0);
    top->addWidget(m_memberLevel, 2, 1);
    top->addWidget(ui::form::label(this, "lbl11", QStringLiteral("会员积分：")), 2, 2);
    top->addWidget(m_memberPoints, 2, 3);

    m_giftCode = new QLineEdit(this);
    m_giftCode->setObjectName(QStringLiteral("edt2"));
    m_redeemButton = ui::form::button(this, "btn3", QStringLiteral("兑换"));
    auto *search = new QHBoxLayout;
    search->addWidget(ui::form::label(this, "lbl12", QStringLiteral("赠品编号：")));
    search->addWidget(m_giftCode, 1);
    search->addWidget(ui::form::label(this, "lbl16", QStringLiteral("双击列表添加赠品")));
    search->addStretch(1);
    search->addWidget(m_redeemButton);

    m_giftGrid = new grid::DataGrid(this);
    m_giftGrid->setObjectName(QStringLiteral("dbgrdh1"));
    m_giftGrid->view()->verticalHeader()->hide();

    m_lines = new QTreeWidget(this);
    m_lines->setObjectName(QStringLiteral("lv1"));
    shop::setupGiftList(m_lines);
    m_lines->setContextMenuPolicy(Qt::CustomContextMenu);
    m_linesMenu = new QMenu(this);
    m_linesMenu->setObjectName(QStringLiteral("pm1"));
    m_removeAction = m_linesMenu->addAction(QStringLiteral("删除"));
    m_removeAction->setObjectName(QStringLiteral("mniN1"));

    m_totalPoints = ui::form::label(this, "lbl15");
    m_totalQuantity = ui::form::label(this, "lbl18");
    m_removeButton = ui::form::button(this, "btn1", QStringLiteral("删除"));
    m_quantityButton = ui::form::button(this, "btn2", QStringLiteral("修改数量"));
    auto *totals = new QHBoxLayout;
    totals->addWidget(ui::form::label(this, "lbl13", QStringLiteral("兑换商品列表：")));
    totals->addStretch(1);
    totals->addWidget(ui::form::label(this, "lbl14", QStringLiteral("共需积分：")));
    totals->addWidget(m_totalPoints);
    totals->addWidget(ui::form::label(this, "lbl17", QStringLiteral("兑换总数：")));
    totals->addWidget(m_totalQuantity);
    totals->addWidget(m_removeButton);
    totals->addWidget(m_quantityButton);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(search);
    layout->addWidget(m_giftGrid, 3);
    layout->addLayout(totals);
    layout->addWidget(m_lines, 2);
    resize(760, 560);

    // Model and grid stay tied to this one query object: loadGifts() changes its statement and
    // refreshes, so what it sets is read through the four columns named here.
    m_giftQuery = std::make_unique<db::Query>(connection(), shop::giftsInStockSql());
    m_gifts = new db::RowsModel(m_giftQuery.get(), this);
    m_gifts->setColumns({{"zpid", "赠品编号"}, {"zpmc", "赠品名称"}, {"zpjf", "兑换积分"}, {"zpssl", "赠品数量"}});
    m_giftGrid->setModel(new grid::NumberedRows(m_gifts, this));

    // clicked() fires when the user works the box but not on setChecked(), so code that ticked it
    // would have to call switchOrdinaryCustomer() itself.
    connect(m_ordinaryCustomer, &QCheckBox::clicked, this, &GiftWindow::switchOrdinaryCustomer);
    connect(m_giftGrid, &grid::DataGrid::rowActivated, this, &GiftWindow::addCurrentGift);
    connect(m_removeButton, &QPushButton::clicked, this, &GiftWindow::removeSelectedLine);
    connect(m_quantityButton, &QPushButton::clicked, this, &GiftWindow::changeSelectedQuantity);
    connect(m_redeemButton, &QPushButton::clicked, this, &GiftWindow::redeem);
    connect(m_removeAction, &QAction::triggered, this, &GiftWindow::removeSelectedLine);
    connect(m_lines, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        // updateTotals() empties this label when the list has no lines, so its text tells whether
        // there is something to delete. Whether a line is selected is left to
        // removeSelectedLine().
        m_removeAction->setEnabled(!m_totalPoints->text().isEmpty());
        m_linesMenu->popup(m_lines->viewport()->mapToGlobal(pos));
    });
    // Finished from the keyboard: Tab leaves the gift list (rather than walking its cells) for
    // "兑换", which Enter presses as Space does.
    m_giftGrid->view()->setTabKeyNavigation(false);
    // Each call puts its second widget right after its first, so the pairs form a chain in which
    // one begins where the one before ended; a new widget has to be linked in at its place.
    setTabOrder(m_giftCode, m_giftGrid->view());
    setTabOrder(m_giftGrid->view(), m_redeemButton);
    setTabOrder(m_redeemButton, m_lines);
    setTabOrder(m_lines, m_removeButton);
    setTabOrder(m_removeButton, m_quantityButton);
    form::installDialogKeys(this, {{m_memberEntry, [this] { lookUpMember(); }},
                                   {m_giftCode, [this] { searchGifts(); }},
                                   {m_redeemButton, [this] { redeem(); }}});
}

// Defined here because the header only declares db::Query, and the unique_ptr needs the full type
// to delete it.
GiftWindow::~GiftWindow() = default;

void GiftWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A dialog gets a show event each time it is shown again; the flag keeps a later one from
    // replacing the number and moving the focus.
    if (m_shown)
        return;
    m_shown = true;
    showNextNumber();
    m_memberEntry->setFocus();
}

// Shows a preview of the next document number, which redeem() later reads back from the label. On
// a database error the label keeps its earlier text.
void GiftWindow::showNextNumber()
{
    try {
        m_number->setText(shop::previewDocumentNumber(connection(), shop::documents::GiftRedemption));
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}

// Fills the member labels from the typed number, then loads the gifts in stock if the member
// exists and is enabled. An empty entry changes nothing, so a member looked up before stays in
// place. The labels are set ahead of both checks, so they show the outcome of this lookup even
// when it ends in a message.
void GiftWindow::lookUpMember()
{
    const QString id = m_memberEntry->text();
    if (id.isEmpty())
        return;
    shop::GiftMember member;
    try {
        member = shop::lookUpGiftMember(connection(), id);
    } catch (const db::Error &) {
        plainMessage(this, QStringLiteral("错误号：0x0978c"));
        return;
    }
    m_memberNumber->setText(member.id);
    m_memberName->setText(member.mc);
    m_memberLevel->setText(member.jbmc);
    // An unknown member gets an empty text, not the number a default GiftMember happens to carry.
    m_memberPoints->setText(member.found ? shop::giftNumberText(member.jf) : QString());
    if (!member.found) {
        ui::information(this, QStringLiteral("会员信息不存在，请检查。"));
        return;
    }
    if (!member.enabled) {
        ui::information(this, QStringLiteral("该会员已被禁用。"));
        return;
    }
    loadGifts(shop::giftsInStockSql(), QString(), QStringLiteral("错误号：0x0978c"));
}

// Ticking the box drops the member and sets the points to "0"; unticking just opens the entry
// again, so the member number stays empty until the next lookup. Gift lines already chosen are
// kept either way.
void GiftWindow::switchOrdinaryCustomer()
{
    const bool ordinary = m_ordinaryCustomer->isChecked();
    m_memberEntry->setEnabled(!ordinary);
    if (!ordinary)
        return;
    m_memberEntry->clear();
    m_memberNumber->clear();
    m_memberName->clear();
    m_memberLevel->clear();
    m_memberPoints->setText(QStringLiteral("0"));
}

void GiftWindow::searchGifts()
{
    // With no code all gifts are listed, otherwise the one whose zpid equals it exactly. The
    // condition is appended to allGiftsSql(), which therefore must not end in a WHERE or ORDER BY
    // of its own.
    const QString code = m_giftCode->text();
    if (code.isEmpty())
        loadGifts(shop::allGiftsSql(), QString(), QStringLiteral("错误号:0x0907B"));
    else
        loadGifts(shop::allGiftsSql() + QStringLiteral(" where zpid = :zpid"), code, QStringLiteral("错误号:0x0907A"));
}

void GiftWindow::loadGifts(const QString &sql, const QString &zpid, const QString &errorText)
{
    m_giftQuery->setSql(sql);
    // A null zpid, not merely an empty one, means that the statement has no :zpid to bind.
    if (!zpid.isNull())
        m_giftQuery->bind(QStringLiteral("zpid"), zpid);
    try {
        m_gifts->refresh();
    } catch (const db::Error &) {
        plainMessage(this, errorText);
    }
    // Runs after a failed refresh too. Row 0 becomes current when the model has rows, otherwise
    // -1, so the current row is set anew for currentGift() on each load.
    m_giftGrid->setCurrentRow(m_gifts->rowCount() > 0 ? 0 : -1);
}

// The grid's row number is used directly on m_gifts, so the NumberedRows model between them has to
// keep the rows in the same order.
std::optional<shop::GiftInfo> GiftWindow::currentGift() const
{
    return shop::giftAt(*m_gifts, m_giftGrid->currentRow());
}

// Asks the database instead of reading the grid's stock column, which is as old as the last
// refresh. An empty result means that the reading failed and the user has been told, not that the
// stock is zero.
std::optional<double> GiftWindow::giftStock(const QString &zpid) const
{
    try {
        return shop::giftStockNow(connection(), zpid);
    } catch (const db::Error &e) {
        // The host interface makes this method const, while the message box wants a non-const
        // parent; the cast serves only that.
        ui::error(const_cast<GiftWindow *>(this), e.message());
        return std::nullopt;
    }
}

QVector<shop::GiftLine> GiftWindow::giftLines() const
{
    return shop::giftItems(m_lines);
}

int GiftWindow::selectedGiftLine() const
{
    return shop::selectedGiftItem(m_lines);
}

void GiftWindow::appendGiftLine(const shop::GiftLine &line)
{
    shop::appendGiftItem(m_lines, line);
    updateTotals();
}

void GiftWindow::changeGiftLine(int row, const shop::GiftLine &line)
{
    // topLevelItem() gives null for a row outside the list, and such a change is ignored.
    if (QTreeWidgetItem *item = m_lines->topLevelItem(row))
        shop::setGiftItem(item, line);
    updateTotals();
}

// Recomputes both totals from all lines instead of adjusting them, so whatever adds, changes or
// removes a line must call it afterwards. An empty list shows blanks, not zeros, which the list's
// context menu relies on.
void GiftWindow::updateTotals()
{
    const QVector<shop::GiftLine> lines = giftLines();
    if (lines.isEmpty()) {
        m_totalPoints->clear();
        m_totalQuantity->clear();
        return;
    }
    const shop::GiftTotals totals = shop::giftTotals(lines);
    m_totalPoints->setText(shop::giftNumberText(totals.points));
    m_totalQuantity->setText(shop::giftNumberText(totals.quantity));
}

void GiftWindow::addCurrentGift()
{
    const std::optional<shop::GiftInfo> gift = currentGift();
    if (!gift)
        return;
    // Checked before the quantity dialog opens, so nobody enters a quantity for a gift that cannot
    // be taken.
    if (!shop::isCompleteGift(*gift)) {
        ui::information(this, QStringLiteral("赠品信息不完整，不能加入兑换。"));
        return;
    }
    ui::showModal(new GiftQuantityDialog(*this, GiftQuantityDialog::Mode::AddLine, this));
}

void GiftWindow::changeSelectedQuantity()
{
    if (selectedGiftLine() < 0)
        return;
    ui::showModal(new GiftQuantityDialog(*this, GiftQuantityDialog::Mode::ChangeQuantity, this));
}

void GiftWindow::removeSelectedLine()
{
    const int row = selectedGiftLine();
    if (row < 0)
        return;
    if (!ui::askOkCancel(this, QStringLiteral("确认删除当前赠品吗？")))
        return;
    // takeTopLevelItem() hands the item over to the caller, so it has to be deleted here.
    delete m_lines->takeTopLevelItem(row);
    updateTotals();
}

void GiftWindow::showRefusal(const shop::RedemptionRefused &refusal)
{
    ui::message(this, refusal.errorBox() ? ui::Icon::Error : ui::Icon::Information, refusal.caption(), refusal.text());
}

// Checks the lines, asks for confirmation, saves, then prepares the window for the next
// redemption. The lines are read once at the start, so the ones checked are the ones saved.
// Whenever it stops before the save succeeds, the number, member and lines stay as they were.
void GiftWindow::redeem()
{
    const QVector<shop::GiftLine> lines = giftLines();
    const bool ordinary = m_ordinaryCustomer->isChecked();
    if (const auto refusal =
            shop::refusalBeforeRedeeming(lines, ordinary, m_memberNumber->text(), m_memberPoints->text())) {
        showRefusal(*refusal);
        // The focus moves only when a member is missing; for an ordinary customer the entry is
        // disabled and could not take it.
        if (!ordinary && m_memberNumber->text().isEmpty())
            m_memberEntry->setFocus();
        return;
    }
    if (!ui::askOkCancel(this, QStringLiteral("确认兑换赠品吗？")))
        return;

    shop::Redemption redemption;
    redemption.number = m_number->text();
    redemption.ordinary = ordinary;
    redemption.memberId = ordinary ? QString() : m_memberNumber->text();
    redemption.lines = lines;
    redemption.operatorName = m_bill.cashierName();
    redemption.date = sys::Clock::today();
    shop::RedeemResult result;
    try {
        // `result` is filled inside the callback and counts only once attemptSave() has returned
        // true. A refusal raised in the callback is caught below and shown with its own caption
        // and icon.
        if (!form::attemptSave(this, [&] { result = shop::redeemGifts(connection(), redemption, tillTexts()); }))
            return;
    } catch (const shop::RedemptionRefused &e) {
        showRefusal(e);
        return;
    }
    // The points left come from the save itself, not from subtracting on the label's text; an
    // ordinary customer keeps the "0".
    if (!ordinary)
        m_memberPoints->setText(shop::giftNumberText(result.pointsLeft));
    showNextNumber();
    m_lines->clear();
    updateTotals();
    // The redemption already stands, so a failed refresh is just reported. The statement last set
    // is run again, which keeps a search by code in force.
    try {
        m_gifts->refresh();
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}

} // namespace till
