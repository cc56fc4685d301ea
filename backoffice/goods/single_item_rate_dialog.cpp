/*
 * Edits the discount rate and the resulting price of one goods item for one customer class, and
 * keeps the two in step through the retail price. A caller fills the dialog with setClass before
 * showing it; typing in one edit then recomputes the other. The widgets hold the working state:
 * the retail price is read back from its label for each calculation. Saving stores both texts as
 * they stand, then tells listeners and the opener.
 */
#include "backoffice/goods/single_item_rate_dialog.h"

#include "backoffice/core/logic/data_module.h"
#include "backoffice/goods/logic/goods_save.h"
#include "backoffice/goods/outcome_report.h"
#include "backoffice/goods/price_openers.h"
#include "common/numbers.h"
#include "platform/ui/form_parts.h"
#include "platform/ui/numedit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

SingleItemRateDialog::SingleItemRateDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form131"));
    setWindowTitle(QStringLiteral("单项折扣设置"));
    m_retailPrice = ui::form::label(this, "lbl2", QString());
    m_singleRateOn = ui::form::check(this, "chk1", QString());
    m_rate = new ui::NumEdit(this);
    m_rate->setObjectName(QStringLiteral("edt1"));
    m_price = new ui::NumEdit(this);
    m_price->setObjectName(QStringLiteral("edt2"));
    QPushButton *saveButton = ui::form::button(this, "btn1", QStringLiteral("保存"));
    QPushButton *quitButton = ui::form::button(this, "btn2", QStringLiteral("退出"));

    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("商品售价:"), this), 0, 0);
    grid->addWidget(m_retailPrice, 0, 1);
    grid->addWidget(m_singleRateOn, 1, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("单项折扣："), this), 2, 0);
    grid->addWidget(m_rate, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("单项售价："), this), 3, 0);
    grid->addWidget(m_price, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("0.9为9折1为不打折"), this), 4, 0, 1, 2);
    grid->addLayout(ui::form::buttonRow({saveButton, quitButton}), 5, 0, 1, 2);

    // The clicked signal comes from the user only; setChecked in setClass does not raise it, which
    // is why showEvent also calls enableEdits.
    connect(m_singleRateOn, &QCheckBox::clicked, this, &SingleItemRateDialog::enableEdits);
    // Only what the user types moves the other edit (the edit then has the focus).
    connect(m_rate, &QLineEdit::textEdited, this, &SingleItemRateDialog::priceFromRate);
    connect(m_price, &QLineEdit::textEdited, this, &SingleItemRateDialog::rateFromPrice);
    connect(saveButton, &QPushButton::clicked, this, &SingleItemRateDialog::saveAndClose);
    connect(quitButton, &QPushButton::clicked, this, &QDialog::reject);
}

void SingleItemRateDialog::setClass(const QString &goodsId, const QString &levelId, const QString &className,
                                    const QString &rate, const QString &price, const QString &retailPrice)
{
    m_goodsId = goodsId;
    m_levelId = levelId;
    m_singleRateOn->setText(QStringLiteral("对 ") + className + QStringLiteral(" 启用单项打折"));
    // The text "无" stands for a class without a rate and leaves the box unticked; any other text
    // ticks it.
    m_singleRateOn->setChecked(rate != QStringLiteral("无"));
    m_rate->setText(rate);
    m_price->setText(price);
    m_retailPrice->setText(retailPrice);
}

// Brings the edits into line with the tick that setClass made, each time the dialog appears.
void SingleItemRateDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    enableEdits();
}

void SingleItemRateDialog::enableEdits()
{
    m_rate->setEnabled(m_singleRateOn->isChecked());
    m_price->setEnabled(m_singleRateOn->isChecked());
}

// Multiplies the rate by the retail price: 0.9 with a retail price of 50 gives 45. Empty or
// unreadable input leaves the old price standing. Writing with setText raises no textEdited, so
// rateFromPrice does not answer in turn.
void SingleItemRateDialog::priceFromRate()
{
    if (m_rate->text().isEmpty())
        return;
    const auto rate = shop::parseNumber(m_rate->text());
    const auto retail = shop::parseNumber(m_retailPrice->text());
    if (!rate || !retail)
        return;
    m_price->setText(shop::moneyText(*rate * *retail));
    m_rate->end(false);
}

// Divides the price by the retail price and rounds to two decimals: 33 of 48 is 0.6875, shown as
// 0.69. The typed price is not recomputed from the rounded rate, which would turn it into 33.12.
void SingleItemRateDialog::rateFromPrice()
{
    if (m_price->text().isEmpty())
        return;
    const auto price = shop::parseNumber(m_price->text());
    const auto retail = shop::parseNumber(m_retailPrice->text());
    // Without a retail price there is no rate to work out.
    if (!price || !retail || *retail == 0)
        return;
    m_rate->setText(goods::generalNumber(shop::roundHalfAway(*price / *retail, 2)));
    m_price->end(false);
}

void SingleItemRateDialog::saveAndClose()
{
    const shop::SaveResult done = goods::saveSingleDiscount(DataModule::instance()->connection(), m_goodsId, m_levelId,
                                                            m_rate->text(), m_price->text());
    // A failed save returns before accept, so the dialog stays open with the entries.
    if (goods::reportIfFailed(this, done))
        return;
    emit saved(m_rate->text(), m_price->text());
    if (m_opener)
        m_opener->refreshPriceView();
    accept();
}
