/*
 * Runs an exchange of points for gifts: the user finds a member or ticks the ordinary customer,
 * collects gifts with quantities and saves them as one document. One query and one model serve the
 * gift list, and loadGifts switches the statement they run. The chosen lines are held in the tree
 * widget alone; giftLines reads them back from it and updateTotals derives the total labels from
 * them. GiftQuantityDialog reaches the window through the GiftListHost methods. After a successful
 * redeem the chosen lines are dropped and the gift list is read again.
 */
#include "backoffice/members/gift_redemption_window.h"
#include "backoffice/core/logic/data_module.h"
#include "backoffice/members/logic/members_save.h"
#include "backoffice/members/members_ui.h"
#include "common/docno.h"
#include "common/gift_redemption.h"
#include "common/numbers.h"
#include "common/search_text.h"
#include "common/session.h"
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

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

GiftRedemptionWindow::GiftRedemptionWindow(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_zpdh"));
    setWindowTitle(QStringLiteral("赠品兑换"));
    resize(820, 600);

    m_memberPanel = new QWidget(this);
    m_memberPanel->setObjectName(QStringLiteral("pnl1"));
    m_documentNumber = ui::form::label(m_memberPanel, "lbl3", QString());
    m_memberEntry = ui::form::edit(m_memberPanel, "edt1");
    m_ordinaryCustomer = ui::form::check(m_memberPanel, "chk1", QStringLiteral("普通顾客"));
    m_memberNumber = ui::form::label(m_memberPanel, "lbl2", QString());
    m_memberName = ui::form::label(m_memberPanel, "lbl6", QString());
    m_memberLevel = ui::form::label(m_memberPanel, "lbl8", QString());
    m_memberPoints = ui::form::label(m_memberPanel, "lbl9", QString());
    auto *top = new QGridLayout(m_memberPanel);
    top->addWidget(new QLabel(QStringLiteral("兑换单号："), m_memberPanel), 0, 0);
    top->addWidget(m_documentNumber, 0, 1);
    top->addWidget(new QLabel(QStringLiteral("会员编号："), m_memberPanel), 0, 2);
    top->addWidget(m_memberEntry, 0, 3);
    top->addWidget(m_ordinaryCustomer, 0, 4);
    top->addWidget(new QLabel(QStringLiteral("会员编号："), m_memberPanel), 1, 0);
    top->addWidget(m_memberNumber, 1, 1);
    top->addWidget(new QLabel(QStringLiteral("会员名称："), m_memberPanel), 1, 2);
    top->addWidget(m_memberName, 1, 3);
    top->addWidget(new QLabel(QStringLiteral("会员级别："), m_memberPanel), 2, 0);
    top->addWidget(m_memberLevel, 2, 1);
    top->addWidget(new QLabel(QStringLiteral("会员积分："), m_memberPanel), 2, 2);
    top->addWidget(m_memberPoints, 2, 3);

    m_giftSearch = ui::form::edit(this, "edt2");
    m_giftSearch->setMaxLength(shop::MaxSearchLength);
    m_giftSearchButton = members::pictureButton(this, QStringLiteral("btn4"), QStyle::SP_FileDialogContentsView,
                                                QStringLiteral("查询赠品"));
    auto *search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("赠品查询："), this));
    search->addWidget(m_giftSearch, 1);
    search->addWidget(m_giftSearchButton);
    search->addStretch(1);
    search->addWidget(new QLabel(QStringLiteral("双击列表添加赠品"), this));

    m_giftGrid = new grid::DataGrid(this);
    m_giftGrid->setObjectName(QStringLiteral("dbgrdh1"));
    m_giftGrid->view()->verticalHeader()->hide();

    m_chosenGifts = new QTreeWidget(this);
    m_chosenGifts->setObjectName(QStringLiteral("lv1"));
    shop::setupGiftList(m_chosenGifts);
    m_chosenGifts->setContextMenuPolicy(Qt::CustomContextMenu);
    m_chosenGiftsMenu = new QMenu(this);
    m_chosenGiftsMenu->setObjectName(QStringLiteral("pm1"));
    m_removeAction = m_chosenGiftsMenu->addAction(QStringLiteral("删除"));
    m_removeAction->setObjectName(QStringLiteral("mniN1"));

    m_totalPoints = ui::form::label(this, "lbl15", QString());
    m_totalQuantity = ui::form::label(this, "lbl18", QString());
    m_removeButton = ui::form::button(this, "btn1", QStringLiteral("删除"));
    m_changeQuantityButton = ui::form::button(this, "btn2", QStringLiteral("修改数量"));
    m_redeemButton = ui::form::button(this, "btn3", QStringLiteral("兑换"));
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("共需积分："), this));
    bottom->addWidget(m_totalPoints);
    bottom->addWidget(new QLabel(QStringLiteral("兑换总数："), this));
    bottom->addWidget(m_totalQuantity);
    bottom->addStretch(1);
    bottom->addWidget(m_removeButton);
    bottom->addWidget(m_changeQuantityButton);
    bottom->addWidget(m_redeemButton);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_memberPanel);
    layout->addLayout(search);
    layout->addWidget(m_giftGrid, 3);
    layout->addWidget(new QLabel(QStringLiteral("兑换商品列表："), this));
    layout->addWidget(m_chosenGifts, 2);
    layout->addLayout(bottom);

    connect(m_memberEntry, &QLineEdit::returnPressed, this, &GiftRedemptionWindow::lookUpEnteredMember);
    connect(m_giftSearch, &QLineEdit::returnPressed, this, &GiftRedemptionWindow::searchGifts);
    connect(m_giftSearchButton, &QPushButton::clicked, this, &GiftRedemptionWindow::searchGifts);
    // The clicked signal comes from the user's action, not from setChecked, so code that ticks the
    // box itself must also call switchOrdinaryCustomer.
    connect(m_ordinaryCustomer, &QCheckBox::clicked, this, &GiftRedemptionWindow::switchOrdinaryCustomer);
    connect(m_giftGrid, &grid::DataGrid::rowActivated, this, &GiftRedemptionWindow::addCurrentGift);
    connect(m_removeButton, &QPushButton::clicked, this, &GiftRedemptionWindow::removeSelectedLine);
    connect(m_changeQuantityButton, &QPushButton::clicked, this, &GiftRedemptionWindow::changeSelectedQuantity);
    connect(m_redeemButton, &QPushButton::clicked, this, &GiftRedemptionWindow::redeem);
    // The menu can open with no line selected; the action then does nothing.
    connect(m_removeAction, &QAction::triggered, this, [this] {
        if (shop::selectedGiftItem(m_chosenGifts) >= 0)
            removeSelectedLine();
    });
    connect(m_chosenGifts, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        // The points label doubles as the sign that lines were added: it is empty until the first
        // updateTotals and again after a redemption. Removing the last line rewrites the total
        // instead of clearing the label, so the selection is still tested when the action runs.
        m_removeAction->setEnabled(!m_totalPoints->text().isEmpty());
        // The position arrives in viewport coordinates, so it is mapped from the viewport and not
        // from the tree widget, whose header would shift it.
        m_chosenGiftsMenu->popup(m_chosenGifts->viewport()->mapToGlobal(pos));
    });

    // The model works on this query by pointer. Later loads change the query's SQL and refresh the
    // same model, so the grid never needs a new one.
    m_giftQuery = std::make_unique<db::Query>(DataModule::instance()->connection(), shop::allGiftsSql());
    m_gifts = new db::RowsModel(m_giftQuery.get(), this);
    // The order here is the order of the columns, and titles are paired with it by index: zpid
    // gets the first title, zpssl the fourth. A statement given to loadGifts has to deliver these
    // four names.
    const QStringList columns{QStringLiteral("zpid"), QStringLiteral("zpmc"), QStringLiteral("zpjf"),
                              QStringLiteral("zpssl")};
    const QStringList titles{QStringLiteral("赠品编号"), QStringLiteral("赠品名称"), QStringLiteral("兑换积分"),
                             QStringLiteral("赠品数量")};
    m_gifts->setVisibleColumns(columns);
    for (int i = 0; i < columns.size(); ++i)
        m_gifts->setTitle(columns[i], titles[i]);
    m_giftGrid->setModel(new grid::NumberedRows(m_gifts, this));
}

// Defined here because the header only forward-declares db::Query, and unique_ptr needs the
// complete type to delete it.
GiftRedemptionWindow::~GiftRedemptionWindow() = default;

void GiftRedemptionWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Show events come again each time the window is hidden and reopened; the number and the gift
    // list are prepared on the first one only.
    if (m_shown)
        return;
    m_shown = true;
    showNextNumber();
    // The entry can already hold a number when the window opens, for instance through
    // lookUpMember. With an empty entry the gift list waits for a lookup or a search.
    if (!m_memberEntry->text().isEmpty())
        searchGifts();
}

void GiftRedemptionWindow::showNextNumber()
{
    try {
        // This number is a preview. The one really stored comes back from members::redeem, and
        // redeem compares the two.
        m_documentNumber->setText(
            shop::previewDocumentNumber(DataModule::instance()->connection(), shop::documents::GiftRedemption));
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}

void GiftRedemptionWindow::loadGifts(const QString &sql, const QString &like, const QString &errorText)
{
    m_giftQuery->setSql(sql);
    // A null pattern means that the statement has no placeholders. An empty but non-null string
    // would still be bound, so callers without a search must pass QString().
    if (!like.isNull()) {
        // Both placeholders take the same pattern, so a gift matches by its number or by its name.
        m_giftQuery->bind(QStringLiteral("zpid"), like);
        m_giftQuery->bind(QStringLiteral("zpmc"), like);
    }
    try {
        m_gifts->refresh();
    } catch (const db::Error &) {
        // The caller's text is shown in place of the database message, which tells the user which
        // kind of load failed.
        ui::error(this, errorText);
    }
    // Puts the cursor on the first gift, or on no row when the list is empty, so that currentGift
    // does not work with a row of the previous list.
    m_giftGrid->setCurrentRow(m_gifts->rowCount() > 0 ? 0 : -1);
}

void GiftRedemptionWindow::lookUpMember(const QString &id)
{
    m_memberEntry->setText(id);
    lookUpEnteredMember();
}

void GiftRedemptionWindow::lookUpEnteredMember()
{
    const QString id = m_memberEntry->text();
    // Enter in an empty entry is ignored and leaves the member already shown in place.
    if (id.isEmpty())
        return;
    shop::GiftMember member;
    try {
        member = shop::lookUpGiftMember(DataModule::instance()->connection(), id);
    } catch (const db::Error &) {
        ui::error(this, QStringLiteral("错误号：0x0978c"));
        // After a database error the labels still show the member from before.
        return;
    }
    // The labels take the new result before it is checked, so an unknown or disabled number does
    // not leave an earlier member on show. redeem reads the number and the points from these
    // labels, not from the entry.
    m_memberNumber->setText(member.id);
    m_memberName->setText(member.mc);
    m_memberLevel->setText(member.jbmc);
    // An unknown member gets blank points, which keeps that case apart from a member who has 0.
    m_memberPoints->setText(member.found ? shop::giftNumberText(member.jf) : QString());
    const bool found = member.found;
    const bool enabled = member.enabled;
    if (!found) {
        ui::information(this, QStringLiteral("会员信息不存在，请检查。"));
        return;
    }
    // A disabled member stays visible in the labels, but the gift list is not reloaded.
    if (!enabled) {
        ui::information(this, QStringLiteral("该会员已被禁用。"));
        return;
    }
    // A usable member switches the list to the gifts in stock; a later search replaces that
    // selection.
    loadGifts(shop::giftsInStockSql(), QString(), QStringLiteral("错误号：0x0978c"));
}

void GiftRedemptionWindow::searchGifts()
{
    const QString text = m_giftSearch->text();
    // The search statement adds zpsl under the name zpssl because that is the column the grid
    // shows. An empty search text brings back the full list, and the two cases have separate error
    // texts.
    if (!text.isEmpty())
        loadGifts(QStringLiteral("select *,zpsl as zpssl from zpxx where ") +
                      shop::likeCondition(QStringLiteral("zpid"), QStringLiteral("zpid")) + QStringLiteral(" or ") +
                      shop::likeCondition(QStringLiteral("zpmc"), QStringLiteral("zpmc")),
                  shop::likePattern(text), QStringLiteral("错误号:0x0907A"));
    else
        loadGifts(shop::allGiftsSql(), QString(), QStringLiteral("错误号:0x0907B"));
}

void GiftRedemptionWindow::switchOrdinaryCustomer()
{
    // An ordinary customer has no member number, so the entry is emptied and locked and the labels
    // of an earlier member are removed. Points are set to 0 and not left blank, since redeem hands
    // this text to the check before saving.
    if (m_ordinaryCustomer->isChecked()) {
        m_memberEntry->clear();
        m_memberEntry->setEnabled(false);
        m_memberNumber->clear();
        m_memberName->clear();
        m_memberLevel->clear();
        m_memberPoints->setText(QStringLiteral("0"));
    } else {
        // Unticking only unlocks the entry. The labels stay as they are until the next lookup.
        m_memberEntry->setEnabled(true);
    }
}

std::optional<shop::GiftInfo> GiftRedemptionWindow::currentGift() const
{
    // The grid's row is used directly as a row of m_gifts, so the NumberedRows layer between them
    // must keep the row order.
    return shop::giftAt(*m_gifts, m_giftGrid->currentRow());
}

std::optional<double> GiftRedemptionWindow::giftStock(const QString &zpid) const
{
    try {
        return shop::giftStockNow(DataModule::instance()->connection(), zpid);
    } catch (const db::Error &e) {
        // The error is shown here, so an empty result tells the caller that the stock could not be
        // read, which is different from a stock of 0. The cast is needed because the message box
        // takes a non-const parent.
        ui::error(const_cast<GiftRedemptionWindow *>(this), e.message());
        return std::nullopt;
    }
}

QVector<shop::GiftLine> GiftRedemptionWindow::giftLines() const
{
    return shop::giftItems(m_chosenGifts);
}

int GiftRedemptionWindow::selectedGiftLine() const
{
    return shop::selectedGiftItem(m_chosenGifts);
}

void GiftRedemptionWindow::appendGiftLine(const shop::GiftLine &line)
{
    shop::appendGiftItem(m_chosenGifts, line);
    updateTotals();
}

void GiftRedemptionWindow::changeGiftLine(int row, const shop::GiftLine &line)
{
    // topLevelItem gives null for a row outside the list, so a stale row changes nothing and the
    // totals are merely recalculated.
    if (QTreeWidgetItem *item = m_chosenGifts->topLevelItem(row))
        shop::setGiftItem(item, line);
    updateTotals();
}

void GiftRedemptionWindow::updateTotals()
{
    // Totals are recomputed from the whole list and not adjusted by the difference, so they cannot
    // drift from the lines. Code that changes the lines has to call this afterwards.
    const shop::GiftTotals totals = shop::giftTotals(giftLines());
    m_totalPoints->setText(shop::giftNumberText(totals.points));
    m_totalQuantity->setText(shop::giftNumberText(totals.quantity));
}

void GiftRedemptionWindow::addCurrentGift()
{
    const std::optional<shop::GiftInfo> gift = currentGift();
    // Covers both an empty list without a current row and a gift with missing data; the quantity
    // dialog opens for neither.
    if (!gift || !shop::isCompleteGift(*gift)) {
        ui::information(this, QStringLiteral("赠品信息不完整，不能加入兑换。"));
        return;
    }
    // The window is passed twice, as the host from which the dialog takes the gift and to which it
    // gives the line, and as its parent.
    ui::showModal(new GiftQuantityDialog(*this, GiftQuantityDialog::Mode::AddLine, this));
}

void GiftRedemptionWindow::changeSelectedQuantity()
{
    if (selectedGiftLine() < 0)
        return;
    ui::showModal(new GiftQuantityDialog(*this, GiftQuantityDialog::Mode::ChangeQuantity, this));
}

void GiftRedemptionWindow::removeSelectedLine()
{
    const int row = selectedGiftLine();
    if (row < 0)
        return;
    if (!ui::askOkCancel(this, QStringLiteral("确认删除当前赠品吗？")))
        return;
    // takeTopLevelItem detaches the item and hands over its ownership, so it must be deleted here.
    // The totals follow once it is gone.
    delete m_chosenGifts->takeTopLevelItem(row);
    updateTotals();
}

void GiftRedemptionWindow::redeem()
{
    // The lines are copied once, so the ones checked, confirmed and saved are the same.
    const QVector<shop::GiftLine> lines = giftLines();
    const bool ordinary = m_ordinaryCustomer->isChecked();
    if (const auto refusal =
            shop::refusalBeforeRedeeming(lines, ordinary, m_memberNumber->text(), m_memberPoints->text())) {
        ui::message(this, refusal->errorBox() ? ui::Icon::Error : ui::Icon::Information, refusal->caption(),
                    refusal->text());
        // A missing member is the one refusal that moves the focus, to the entry where the number
        // is typed.
        if (!ordinary && m_memberNumber->text().isEmpty())
            m_memberEntry->setFocus();
        return;
    }
    if (!ui::askOkCancel(this, QStringLiteral("确认兑换赠品吗？")))
        return;

    members::Redemption redemption;
    // Kept in the structure because showNextNumber overwrites the label before the two numbers are
    // compared.
    redemption.number = m_documentNumber->text();
    redemption.ordinary = ordinary;
    // The number comes from the member looked up, so text typed into the entry afterwards without
    // Enter has no effect.
    redemption.memberId = ordinary ? QString() : m_memberNumber->text();
    redemption.lines = lines;
    redemption.operatorName = shop::currentOperator();
    redemption.date = sys::Clock::today();
    members::RedeemResult result;
    // On failure the lines, totals and document number remain, and the user can correct the cause
    // and try again.
    if (!members::attempt(this, [&] { result = members::redeem(DataModule::instance()->connection(), redemption); }))
        return;
    // The balance comes from the save itself and not from subtracting the total from the label,
    // which may be out of date. An ordinary customer keeps the 0.
    if (!ordinary)
        m_memberPoints->setText(shop::giftNumberText(result.pointsLeft));
    showNextNumber();
    // Compares the number sent with the number stored; an empty text means there is nothing to
    // tell the user.
    if (const QString moved = shop::keptNumberText(redemption.number, result.number); !moved.isEmpty())
        ui::information(this, moved);
    // The total labels are cleared to empty text, not to 0, which also disables the delete action
    // of the menu.
    m_chosenGifts->clear();
    m_totalPoints->clear();
    m_totalQuantity->clear();
    try {
        // Runs the current statement again, so the list keeps its search while the quantities are
        // updated. The redemption is already saved here, and an error concerns the display alone.
        m_gifts->refresh();
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}
