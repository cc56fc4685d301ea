#include "backoffice/goods/price_change_dialog.h"

#include "backoffice/core/data_module.h"
#include "backoffice/goods/single_item_discounts_window.h"
#include "backoffice/shared/form_parts.h"
#include "backoffice/goods/goods_entry_dialog.h"
#include "backoffice/goods/goods_save.h"
#include "backoffice/goods/price_adjustment_window.h"
#include "platform/sys/clock.h"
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
    edt1 = named(new QLineEdit(this), "edt1");
    edt2 = named(new QLineEdit(this), "edt2");
    edt1->setEnabled(false);
    edt2->setEnabled(false);
    edt3 = named(new ui::NumEdit(this), "edt3");
    edt4 = named(new ui::NumEdit(this), "edt4");
    edt5 = named(new ui::NumEdit(this), "edt5");
    edt5->setToolTip(QStringLiteral("0.9为9折1为不打折"));
    chk1 = named(new QCheckBox(QStringLiteral("停止使用该商品"), this), "chk1");
    chk2 = named(new QCheckBox(QStringLiteral("特价商品"), this), "chk2");
    edt6 = named(new ui::NumEdit(this), "edt6");
    edt7 = named(new ui::NumEdit(this), "edt7");
    chk3 = named(new QCheckBox(QStringLiteral("指定特价期限"), this), "chk3");
    // Today and the current time until the opener sets a stored period.
    const QDateTime now = sys::Clock::now();
    dtp1 = named(new QDateEdit(now.date(), this), "dtp1");
    dtp2 = named(new QTimeEdit(now.time(), this), "dtp2");
    dtp3 = named(new QDateEdit(now.date(), this), "dtp3");
    dtp4 = named(new QTimeEdit(now.time(), this), "dtp4");
    for (QDateEdit *d : {dtp1, dtp3}) {
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
    }
    for (QTimeEdit *t : {dtp2, dtp4})
        t->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    lblNote = named(new QLabel(QStringLiteral("注：设置为特价商品后该商品单项打折将失效。"), this), "lblNote");
    btn1 = form::button(this, "btn1", QStringLiteral("单项打折"));
    btn2 = form::button(this, "btn2", QStringLiteral("保存"));
    btn3 = form::button(this, "btn3", QStringLiteral("退出"));

    auto *grid = new QGridLayout(this);
    int row = 0;
    auto line = [&](const QString &caption, QWidget *box) {
        grid->addWidget(new QLabel(caption, this), row, 0);
        grid->addWidget(box, row, 1, 1, 3);
        ++row;
    };
    line(QStringLiteral("商品编号："), edt1);
    line(QStringLiteral("商品名称："), edt2);
    line(QStringLiteral("商品进价："), edt3);
    line(QStringLiteral("商品售价："), edt4);
    line(QStringLiteral("商品折扣："), edt5);
    grid->addWidget(chk1, row, 0, 1, 2);
    grid->addWidget(chk2, row++, 2, 1, 2);
    line(QStringLiteral("商品特价："), edt6);
    line(QStringLiteral("会员特价："), edt7);
    grid->addWidget(chk3, row++, 0, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("期限从："), this), row, 0);
    grid->addWidget(dtp1, row, 1);
    grid->addWidget(dtp2, row++, 2);
    grid->addWidget(new QLabel(QStringLiteral("至"), this), row, 0);
    grid->addWidget(dtp3, row, 1);
    grid->addWidget(dtp4, row++, 2);
    grid->addWidget(lblNote, row++, 0, 1, 4);
    grid->addLayout(form::buttonRow({btn1}, {btn2, btn3}), row, 0, 1, 4);

    connect(chk2, &QCheckBox::clicked, this, &PriceChangeDialog::followFlags);
    connect(chk3, &QCheckBox::clicked, this, &PriceChangeDialog::followFlags);
    connect(btn1, &QPushButton::clicked, this, &PriceChangeDialog::btn1Click);
    connect(btn2, &QPushButton::clicked, this, &PriceChangeDialog::btn2Click);
    connect(btn3, &QPushButton::clicked, this, &QDialog::reject);
}

void PriceChangeDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    followFlags();
}

void PriceChangeDialog::followFlags()
{
    const bool special = chk2->isChecked();
    if (!special)
        chk3->setChecked(false);
    edt6->setEnabled(special);
    edt7->setEnabled(special);
    chk3->setEnabled(special);
    const bool period = special && chk3->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *>{dtp1, dtp2, dtp3, dtp4})
        w->setEnabled(period);
}

void PriceChangeDialog::btn1Click()
{
    if (chk2->isChecked()) {
        ui::information(this, QStringLiteral("不能针对特价商品进行单项打折。"));
        return;
    }
    auto *f = new SingleItemDiscountsWindow(this);
    f->goodsId = edt1->text();
    f->lbl2->setText(edt2->text());
    f->lbl1->setText(edt4->text());
    f->chk1->setChecked(singleDiscountOn);
    // Its save stores the flag: the next opening shows what is stored.
    connect(f, &QDialog::accepted, this, [this, f] { singleDiscountOn = f->chk1->isChecked(); });
    ui::showModal(f);
}

void PriceChangeDialog::btn2Click()
{
    goods::PriceChange p;
    p.id = edt1->text();
    p.spmc = edt2->text();
    p.jj = edt3->text();
    p.sj = edt4->text();
    p.dzll = edt5->text();
    p.tj = edt6->text();
    p.hyj = edt7->text();
    p.jjEdited = edt3->isModified();
    p.sjEdited = edt4->isModified();
    p.dzllEdited = edt5->isModified();
    p.tjEdited = edt6->isModified();
    p.hyjEdited = edt7->isModified();
    p.sy = chk1->isChecked();
    p.tjsp = chk2->isChecked();
    p.tjqx = chk3->isChecked();
    p.ks = QDateTime(dtp1->date(), dtp2->time());
    p.js = QDateTime(dtp3->date(), dtp4->time());
    const goods::Outcome done = goods::savePriceChange(DataModule::instance()->connection(), p);
    if (goods::failed(this, done))
        return;
    if (PriceAdjustmentWindow *owner = PriceAdjustmentWindow::above(this)) {
        owner->refreshGoodsKeepRow();
        owner->refreshPriceView();
    }
    accept();
}
