/*
 * Edits the prices and flags of one goods item and writes them in a single save. The caller fills
 * the dialog with setGoods before showing it; showEvent then matches the enabled fields to the
 * check boxes, and later clicks keep them matched. saveAndClose gathers the fields into one
 * PriceChange, and only a successful save refreshes the opener and accepts the dialog. The
 * single-item discounts window opened from here stores its own flag, so m_singleDiscountOn is no
 * part of this dialog's save and just carries the flag to the next opening.
 */
#include "backoffice/goods/price_change_dialog.h"

#include "backoffice/core/logic/data_module.h"
#include "backoffice/goods/logic/goods_save.h"
#include "backoffice/goods/outcome_report.h"
#include "backoffice/goods/price_openers.h"
#include "backoffice/goods/single_item_discounts_window.h"
#include "platform/sys/clock.h"
#include "platform/ui/form_parts.h"
#include "platform/ui/modal.h"
#include "platform/ui/msg.h"
#include "platform/ui/numedit.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeEdit>

namespace
{

// Hands back the same pointer with its own type, so a widget can be created, named and assigned in
// one expression. The name is read as Latin-1.
template <typename T> T *named(T *w, const char *name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

} // namespace

PriceChangeDialog::PriceChangeDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form129"));
    setWindowTitle(QStringLiteral("调价管理"));
    m_goodsCode = named(new QLineEdit(this), "edt1");
    m_goodsName = named(new QLineEdit(this), "edt2");
    // Code and name identify the item and cannot be edited here, but saveAndClose still reads
    // their text; the code is the id the save works on.
    m_goodsCode->setEnabled(false);
    m_goodsName->setEnabled(false);
    m_purchasePrice = named(new ui::NumEdit(this), "edt3");
    m_retailPrice = named(new ui::NumEdit(this), "edt4");
    m_discountRate = named(new ui::NumEdit(this), "edt5");
    // The rate is a factor, not a percentage taken off: 0.9 means the customer pays 90 percent, so
    // 50.00 becomes 45.00, and 1 means no discount.
    m_discountRate->setToolTip(QStringLiteral("0.9为9折1为不打折"));
    m_suspended = named(new QCheckBox(QStringLiteral("停止使用该商品"), this), "chk1");
    m_specialOffer = named(new QCheckBox(QStringLiteral("特价商品"), this), "chk2");
    m_specialPrice = named(new ui::NumEdit(this), "edt6");
    m_memberSpecialPrice = named(new ui::NumEdit(this), "edt7");
    m_offerPeriod = named(new QCheckBox(QStringLiteral("指定特价期限"), this), "chk3");
    // Today and the current time until the opener sets a stored period.
    const QDateTime now = sys::Clock::now();
    // All four boxes are filled from the one clock reading above, so start and end begin equal.
    m_periodStartDate = named(new QDateEdit(now.date(), this), "dtp1");
    m_periodStartTime = named(new QTimeEdit(now.time(), this), "dtp2");
    m_periodEndDate = named(new QDateEdit(now.date(), this), "dtp3");
    m_periodEndTime = named(new QTimeEdit(now.time(), this), "dtp4");
    for (QDateEdit *d : {m_periodStartDate, m_periodEndDate}) {
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
    }
    for (QTimeEdit *t : {m_periodStartTime, m_periodEndTime})
        t->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    QLabel *note = named(new QLabel(QStringLiteral("注：设置为特价商品后该商品单项打折将失效。"), this), "lblNote");
    QPushButton *singleItemButton = ui::form::button(this, "btn1", QStringLiteral("单项打折"));
    QPushButton *saveButton = ui::form::button(this, "btn2", QStringLiteral("保存"));
    QPushButton *quitButton = ui::form::button(this, "btn3", QStringLiteral("退出"));

    auto *grid = new QGridLayout(this);
    int row = 0;
    // Adds one captioned row. It captures row by reference and moves it on, so calls to it can be
    // mixed with the direct addWidget calls below, as long as those advance row themselves.
    auto line = [&](const QString &caption, QWidget *box) {
        grid->addWidget(new QLabel(caption, this), row, 0);
        grid->addWidget(box, row, 1, 1, 3);
        ++row;
    };
    line(QStringLiteral("商品编号："), m_goodsCode);
    line(QStringLiteral("商品名称："), m_goodsName);
    line(QStringLiteral("商品进价："), m_purchasePrice);
    line(QStringLiteral("商品售价："), m_retailPrice);
    line(QStringLiteral("商品折扣："), m_discountRate);
    // Both boxes share a row, so only the second call advances the counter: after the five lines
    // above row is 5, both boxes land on row 5, and the special price goes to row 6.
    grid->addWidget(m_suspended, row, 0, 1, 2);
    grid->addWidget(m_specialOffer, row++, 2, 1, 2);
    line(QStringLiteral("商品特价："), m_specialPrice);
    line(QStringLiteral("会员特价："), m_memberSpecialPrice);
    grid->addWidget(m_offerPeriod, row++, 0, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("期限从："), this), row, 0);
    grid->addWidget(m_periodStartDate, row, 1);
    grid->addWidget(m_periodStartTime, row++, 2);
    grid->addWidget(new QLabel(QStringLiteral("至"), this), row, 0);
    grid->addWidget(m_periodEndDate, row, 1);
    grid->addWidget(m_periodEndTime, row++, 2);
    grid->addWidget(note, row++, 0, 1, 4);
    grid->addLayout(ui::form::buttonRow({singleItemButton}, {saveButton, quitButton}), row, 0, 1, 4);

    // clicked is raised by the user but not by setChecked, so neither setGoods nor the clearing of
    // the period box inside enableOfferFields triggers this slot.
    connect(m_specialOffer, &QCheckBox::clicked, this, &PriceChangeDialog::enableOfferFields);
    connect(m_offerPeriod, &QCheckBox::clicked, this, &PriceChangeDialog::enableOfferFields);
    connect(singleItemButton, &QPushButton::clicked, this, &PriceChangeDialog::openSingleItemDiscounts);
    connect(saveButton, &QPushButton::clicked, this, &PriceChangeDialog::saveAndClose);
    connect(quitButton, &QPushButton::clicked, this, &QDialog::reject);
}

// Call this before the dialog is shown, because setChecked raises no clicked and the enabled
// states are only settled in showEvent. setText also clears the modified mark of each line edit,
// so the Edited values in saveAndClose count from the stored texts.
void PriceChangeDialog::setGoods(const goods::PriceChange &stored, bool singleDiscountOn)
{
    m_goodsCode->setText(stored.id);
    m_goodsName->setText(stored.spmc);
    m_purchasePrice->setText(stored.jj);
    m_retailPrice->setText(stored.sj);
    m_discountRate->setText(stored.dzll);
    m_suspended->setChecked(stored.sy);
    m_specialOffer->setChecked(stored.tjsp);
    m_offerPeriod->setChecked(stored.tjqx);
    m_specialPrice->setText(stored.tj);
    m_memberSpecialPrice->setText(stored.hyj);
    m_singleDiscountOn = singleDiscountOn;
    if (stored.ks.isValid()) {
        m_periodStartDate->setDate(stored.ks.date());
        m_periodStartTime->setTime(stored.ks.time());
    }
    if (stored.js.isValid()) {
        m_periodEndDate->setDate(stored.js.date());
        m_periodEndTime->setTime(stored.js.time());
    }
}

void PriceChangeDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    enableOfferFields();
}

// The special prices follow the special-offer box, the period its own box.
void PriceChangeDialog::enableOfferFields()
{
    const bool special = m_specialOffer->isChecked();
    // Without a special offer there is no period, so saveAndClose cannot pass tjqx set while tjsp
    // is clear. Ticking the special offer again does not bring the period tick back. The special
    // price texts stay in their disabled fields and are still passed on.
    if (!special)
        m_offerPeriod->setChecked(false);
    m_specialPrice->setEnabled(special);
    m_memberSpecialPrice->setEnabled(special);
    m_offerPeriod->setEnabled(special);
    const bool period = special && m_offerPeriod->isChecked();
    for (QWidget *w :
         std::initializer_list<QWidget *>{m_periodStartDate, m_periodStartTime, m_periodEndDate, m_periodEndTime})
        w->setEnabled(period);
}

void PriceChangeDialog::openSingleItemDiscounts()
{
    // The box on screen decides, so a special-offer tick that is not saved yet already blocks the
    // window.
    if (m_specialOffer->isChecked()) {
        ui::information(this, QStringLiteral("不能针对特价商品进行单项打折。"));
        return;
    }
    // Opener and goods must be set before the window is shown, since its first showEvent loads the
    // class list by goods id. The retail price is passed as it stands in the field, including an
    // edit not saved yet.
    auto *discounts = new SingleItemDiscountsWindow(this);
    discounts->setOpener(m_opener);
    discounts->setGoods(m_goodsCode->text(), m_goodsName->text(), m_retailPrice->text(), m_singleDiscountOn);
    // Its save stores the flag: the next opening shows what is stored.
    connect(discounts, &QDialog::accepted, this,
            [this, discounts] { m_singleDiscountOn = discounts->singleDiscountOn(); });
    ui::showModal(discounts);
}

// Passes every field on, changed or not, with the prices as plain text.
void PriceChangeDialog::saveAndClose()
{
    goods::PriceChange p;
    p.id = m_goodsCode->text();
    p.spmc = m_goodsName->text();
    p.jj = m_purchasePrice->text();
    p.sj = m_retailPrice->text();
    p.dzll = m_discountRate->text();
    p.tj = m_specialPrice->text();
    p.hyj = m_memberSpecialPrice->text();
    // Tells the save which texts the user touched. Changing only the retail price to 13.00 gives
    // sjEdited true with sj "13.00" and the other four false. Typing the same value again also
    // counts as an edit.
    p.jjEdited = m_purchasePrice->isModified();
    p.sjEdited = m_retailPrice->isModified();
    p.dzllEdited = m_discountRate->isModified();
    p.tjEdited = m_specialPrice->isModified();
    p.hyjEdited = m_memberSpecialPrice->isModified();
    p.sy = m_suspended->isChecked();
    p.tjsp = m_specialOffer->isChecked();
    p.tjqx = m_offerPeriod->isChecked();
    // Both ends are filled even when no period is ticked, because the date boxes hold a value
    // regardless; tjqx says whether a period was chosen.
    p.ks = QDateTime(m_periodStartDate->date(), m_periodStartTime->time());
    p.js = QDateTime(m_periodEndDate->date(), m_periodEndTime->time());
    const shop::SaveResult done = goods::savePriceChange(DataModule::instance()->connection(), p);
    // On failure the dialog stays open with the entries kept, and the opener is not refreshed.
    if (goods::reportIfFailed(this, done))
        return;
    if (m_opener) {
        m_opener->refreshGoodsKeepRow();
        m_opener->refreshPriceView();
    }
    accept();
}
