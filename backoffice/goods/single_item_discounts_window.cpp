#include "backoffice/goods/single_item_discounts_window.h"

#include "backoffice/core/data_module.h"
#include "backoffice/shared/form_parts.h"
#include "backoffice/goods/goods_entry_dialog.h"
#include "backoffice/goods/goods_save.h"
#include "backoffice/goods/price_adjustment_window.h"
#include "backoffice/goods/single_item_rate_dialog.h"
#include "platform/db/error.h"
#include "platform/ui/modal.h"
#include "platform/ui/msg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>


SingleItemDiscountsWindow::SingleItemDiscountsWindow(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form130"));
    setWindowTitle(QStringLiteral("商品单项打折"));
    lbl2 = form::label(this, "lbl2", QString());
    lbl1 = form::label(this, "lbl1", QString());
    chk1 = form::check(this, "chk1", QStringLiteral("对当前商品启用单项打折"));
    lv1 = new QTreeWidget(this);
    lv1->setObjectName(QStringLiteral("lv1"));
    lv1->setRootIsDecorated(false);
    lv1->setSelectionBehavior(QAbstractItemView::SelectRows);
    lv1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lv1->setHeaderLabels({QStringLiteral("顾客分类"), QStringLiteral("顾客折扣"), QStringLiteral("单项折扣"),
                          QStringLiteral("最终折扣"), QStringLiteral("最终单价"), QString()});
    lv1->setColumnHidden(LevelColumn, true);
    lv1->setStyleSheet(QStringLiteral("QTreeWidget::item { border-bottom: 1px solid #d0d7de; }"));
    btn1 = form::button(this, "btn1", QStringLiteral("修改折扣"));
    btn2 = form::button(this, "btn2", QStringLiteral("保存"));
    btn3 = form::button(this, "btn3", QStringLiteral("退出"));

    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("商品名称："), this), 0, 0);
    grid->addWidget(lbl2, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("商品售价："), this), 0, 2);
    grid->addWidget(lbl1, 0, 3);
    grid->addWidget(chk1, 1, 0, 1, 4);
    grid->addWidget(lv1, 2, 0, 1, 4);
    grid->addLayout(form::buttonRow({btn1}, {btn2, btn3}), 3, 0, 1, 4);
    resize(520, 320);

    connect(chk1, &QCheckBox::toggled, this, &SingleItemDiscountsWindow::chk1Click);
    connect(btn1, &QPushButton::clicked, this, &SingleItemDiscountsWindow::btn1Click);
    connect(lv1, &QTreeWidget::itemDoubleClicked, this, &SingleItemDiscountsWindow::lv1DblClick);
    connect(btn2, &QPushButton::clicked, this, &SingleItemDiscountsWindow::btn2Click);
    connect(btn3, &QPushButton::clicked, this, &QDialog::reject);
}

void SingleItemDiscountsWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    chk1Click();
    if (m_shown)
        return;
    m_shown = true;
    lv1->clear();
    try {
        for (const goods::PriceViewRow &r : goods::priceView(DataModule::instance()->connection(), goodsId))
            new QTreeWidgetItem(lv1, {r.khfl, goods::generalNumber(r.gkzk), r.dxzkText(), goods::generalNumber(r.zzzk),
                                      goods::generalNumber(r.zzdj), r.jbid});
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
    lv1->setFocus();
}

void SingleItemDiscountsWindow::chk1Click()
{
    btn1->setEnabled(chk1->isChecked());
}

void SingleItemDiscountsWindow::btn1Click()
{
    if (!lv1->currentItem() || !lv1->currentItem()->isSelected()) {
        ui::information(this, QStringLiteral("请先选择打折项目。"));
        lv1->setFocus();
        return;
    }
    lv1DblClick();
}

void SingleItemDiscountsWindow::lv1DblClick()
{
    QTreeWidgetItem *item = lv1->currentItem();
    if (!chk1->isChecked() || !item)
        return;
    auto *f = new SingleItemRateDialog(this);
    f->goodsId = goodsId;
    f->levelId = item->text(LevelColumn);
    f->line = item;
    f->chk1->setText(QStringLiteral("对 ") + item->text(ClassColumn) + QStringLiteral(" 启用单项打折"));
    f->chk1->setChecked(item->text(SingleRateColumn) != QStringLiteral("无"));
    f->edt1->setText(item->text(SingleRateColumn));
    f->edt2->setText(item->text(FinalPriceColumn));
    f->lbl2->setText(lbl1->text());
    ui::showModal(f);
}

void SingleItemDiscountsWindow::btn2Click()
{
    const goods::Outcome done = goods::setSingleDiscountFlag(DataModule::instance()->connection(), goodsId, chk1->isChecked());
    if (goods::failed(this, done))
        return;
    if (PriceAdjustmentWindow *owner = PriceAdjustmentWindow::above(this))
        owner->refreshGoodsKeepRow();
    accept();
}
