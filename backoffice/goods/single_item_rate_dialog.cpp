#include "backoffice/goods/single_item_rate_dialog.h"

#include "backoffice/core/data_module.h"
#include "backoffice/goods/single_item_discounts_window.h"
#include "backoffice/shared/form_parts.h"
#include "backoffice/goods/goods_entry_dialog.h"
#include "backoffice/goods/goods_save.h"
#include "backoffice/goods/price_adjustment_window.h"
#include "common/numbers.h"
#include "platform/ui/msg.h"
#include "platform/ui/numedit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>


SingleItemRateDialog::SingleItemRateDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form131"));
    setWindowTitle(QStringLiteral("单项折扣设置"));
    lbl2 = form::label(this, "lbl2", QString());
    chk1 = form::check(this, "chk1", QString());
    edt1 = new ui::NumEdit(this);
    edt1->setObjectName(QStringLiteral("edt1"));
    edt2 = new ui::NumEdit(this);
    edt2->setObjectName(QStringLiteral("edt2"));
    btn1 = form::button(this, "btn1", QStringLiteral("保存"));
    btn2 = form::button(this, "btn2", QStringLiteral("退出"));

    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("商品售价:"), this), 0, 0);
    grid->addWidget(lbl2, 0, 1);
    grid->addWidget(chk1, 1, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("单项折扣："), this), 2, 0);
    grid->addWidget(edt1, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("单项售价："), this), 3, 0);
    grid->addWidget(edt2, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("0.9为9折1为不打折"), this), 4, 0, 1, 2);
    grid->addLayout(form::buttonRow({btn1, btn2}), 5, 0, 1, 2);

    connect(chk1, &QCheckBox::clicked, this, &SingleItemRateDialog::chk1Click);
    // Only what the user types moves the other edit (the edit then has the focus).
    connect(edt1, &QLineEdit::textEdited, this, &SingleItemRateDialog::edt1Change);
    connect(edt2, &QLineEdit::textEdited, this, &SingleItemRateDialog::edt2Change);
    connect(btn1, &QPushButton::clicked, this, &SingleItemRateDialog::btn1Click);
    connect(btn2, &QPushButton::clicked, this, &QDialog::reject);
}

double SingleItemRateDialog::RoundFloat(double value, int decimals)
{
    return goods::RoundFloat(value, decimals);
}

void SingleItemRateDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    chk1Click();
}

void SingleItemRateDialog::chk1Click()
{
    edt1->setEnabled(chk1->isChecked());
    edt2->setEnabled(chk1->isChecked());
}

void SingleItemRateDialog::edt1Change()
{
    if (edt1->text().isEmpty())
        return;
    const auto rate = shop::parseNumber(edt1->text());
    const auto retail = shop::parseNumber(lbl2->text());
    if (!rate || !retail)
        return;
    edt2->setText(goods::generalNumber(RoundFloat(*rate * *retail, 2)));
    edt1->end(false);
}

void SingleItemRateDialog::edt2Change()
{
    if (edt2->text().isEmpty())
        return;
    const auto price = shop::parseNumber(edt2->text());
    const auto retail = shop::parseNumber(lbl2->text());
    // Without a retail price there is no rate to work out.
    if (!price || !retail || *retail == 0)
        return;
    edt1->setText(goods::generalNumber(RoundFloat(*price / *retail, 2)));
    edt2->end(false);
}

void SingleItemRateDialog::btn1Click()
{
    const goods::Outcome done =
        goods::saveSingleDiscount(DataModule::instance()->connection(), goodsId, levelId, edt1->text(), edt2->text());
    if (goods::failed(this, done))
        return;
    if (line) {
        line->setText(SingleItemDiscountsWindow::SingleRateColumn, edt1->text());
        line->setText(SingleItemDiscountsWindow::FinalRateColumn, edt1->text());
        line->setText(SingleItemDiscountsWindow::FinalPriceColumn, edt2->text());
    }
    if (PriceAdjustmentWindow *owner = PriceAdjustmentWindow::above(this))
        owner->refreshPriceView();
    accept();
}
