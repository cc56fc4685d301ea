/*
 * Runs a retail sale on top of SaleWindow, adding the choice of what happens to an amount left
 * unpaid. save() resolves the parties, checks the received amount against the payable one, and
 * shows the choice box when too little was received; the sale goes on to runSave() only once a
 * choice is made. The visibility of that box is part of the state: while it is hidden, its buttons
 * count for nothing. afterSave() empties the amounts and remarks and resets the choice.
 */
#include "backoffice/sales/retail_sale_window.h"
#include "backoffice/core/logic/data_module.h"
#include "platform/db/error.h"
#include "platform/ui/keypreview.h"
#include "platform/ui/msg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using sales::Field;

RetailSaleWindow::RetailSaleWindow(QWidget *parent)
    : SaleWindow(sales::SaleKind::Retail,
                 {QStringLiteral("conifg"), QStringLiteral("inquire"), QStringLiteral("确认删除商品“%1”吗？"),
                  QStringLiteral("错误号: 0x070001")},
                 parent)
{
    setObjectName(QStringLiteral("Form7"));
    buildWindow(QStringLiteral("零售销售"));
    m_addGoods->setText(QStringLiteral("添加商品(F2)"));
    m_saveButton->setText(QStringLiteral("确定(F5)"));
    m_exitButton->setText(QStringLiteral("退出(F4)"));
    m_payable->setReadOnly(true);
    m_topRow->addStretch(1);
    m_topRow->addWidget(m_confirmFirst);

    m_choice = new QGroupBox(this);
    m_choice->setObjectName(QStringLiteral("rg1"));
    auto *choices = new QButtonGroup(m_choice);
    choices->setObjectName(QStringLiteral("rg1_items"));
    auto *row = new QHBoxLayout(m_choice);
    row->setContentsMargins(6, 2, 6, 2);
    const QString titles[] = {QStringLiteral("欠款处理"), QStringLiteral("优惠处理")};
    for (int item = 0; item < 2; ++item) {
        auto *radio = new QRadioButton(titles[item], m_choice);
        radio->setObjectName(QStringLiteral("rg1_%1").arg(item));
        // The id is what choice() switches on, so the order of the titles and the cases there must
        // stay in step.
        choices->addButton(radio, item);
        row->addWidget(radio);
    }
    m_bottomRow->insertWidget(0, m_choice);
    m_choice->hide();

    connect(m_saveButton, &QPushButton::clicked, this, &RetailSaleWindow::save);
    ui::installFunctionKeys(
        this,
        {{Qt::Key_F2, [this] { addGoods(); }}, {Qt::Key_F5, [this] { save(); }}, {Qt::Key_F4, [this] { reject(); }}});
}

stock::Shortfall RetailSaleWindow::choice() const
{
    auto *choices = m_choice->findChild<QButtonGroup *>();
    switch (choices->checkedId()) {
    case 0:
        return stock::Shortfall::Debt;
    case 1:
        return stock::Shortfall::Discount;
    // checkedId() is -1 while neither button is checked.
    default:
        return stock::Shortfall::None;
    }
}

void RetailSaleWindow::setChoiceShown(bool shown)
{
    m_choice->setVisible(shown);
}

void RetailSaleWindow::save()
{
    sales::SaleEntry e = entry();
    sales::Parties parties;
    try {
        if (const std::optional<sales::Refusal> r =
                sales::resolveParties(DataModule::instance()->connection(), e, parties)) {
            refuse(*r);
            return;
        }
    } catch (const db::Error &err) {
        ui::error(this, err.message());
        return;
    }
    if (m_received->text().trimmed().isEmpty()) {
        m_received->setText(QStringLiteral("0"));
        // The entry was taken before the field was filled, so it must be brought up to date as
        // well; otherwise typedAmount() would still see the blank text.
        e.received = m_received->text();
    }
    const std::optional<double> received = sales::typedAmount(e.received);
    if (!received) {
        refuse(sales::notANumber(Field::Received, m_kind));
        return;
    }
    // A payable field that does not hold a number counts as 0.
    const double receivable = sales::typedAmount(m_payable->text()).value_or(0);
    if (hasLines()) {
        if (const std::optional<sales::Refusal> r = sales::receivedAboveDue(m_kind, receivable, *received)) {
            refuse(*r);
            return;
        }
        // With 100 payable and 80 received the box appears, and the test below asks for a choice
        // if none is made yet; the next save() goes on with it. With 100 received the box is
        // hidden again.
        if (*received < receivable)
            setChoiceShown(true);
        else if (*received == receivable)
            setChoiceShown(false);
    }
    // isHidden() tells whether the box itself was hidden, whatever the state of the window around
    // it.
    if (!m_choice->isHidden() && choice() == stock::Shortfall::None && *received < receivable) {
        ui::information(this, QStringLiteral("实收金额小于应收金额，请选择处理方式。"));
        return;
    }
    // A sale without lines ends here silently, after its entries have been checked.
    if (!hasLines())
        return;
    if (m_confirmFirst->isChecked() &&
        ui::message(this, ui::Icon::Information, QStringLiteral("提示"), QStringLiteral("确认保存数据吗？"),
                    ui::Buttons::YesNo) != ui::Answer::Yes)
        return;
    // A button can still be checked in a box that was hidden after the amount was corrected, so a
    // hidden box means no shortfall.
    e.shortfall = m_choice->isHidden() ? stock::Shortfall::None : choice();
    runSave(e);
}

void RetailSaleWindow::afterSave()
{
    setChoiceShown(false);
    auto *choices = m_choice->findChild<QButtonGroup *>();
    // An exclusive group does not let its checked button be unchecked, so the rule is lifted while
    // both are cleared.
    choices->setExclusive(false);
    for (QAbstractButton *b : choices->buttons())
        b->setChecked(false);
    choices->setExclusive(true);
    m_payable->clear();
    m_received->clear();
    m_reference->clear();
    m_remark->clear();
}
