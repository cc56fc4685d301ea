/*
 * Shows what each customer class pays for one article and lets the user switch the article's
 * single-item discount on or off. The opener sets goodsId before showing, since the first show
 * event loads the price rows with it. Editing a row hands it to TForm131, while Save here stores
 * only the state of chk1 and then refreshes the goods window above, if there is one. The checkbox
 * also gates editing, both by button and by double click.
 */
#include "backoffice/masterdata/dxdz.h"

#include "backoffice/foundation/dm.h"
#include "backoffice/masterdata/goods_save.h"
#include "backoffice/masterdata/sptj.h"
#include "backoffice/masterdata/zkset.h"
#include "platform/db/error.h"
#include "platform/ui/modal.h"
#include "platform/ui/msg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

TForm130::TForm130(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form130"));
    setWindowTitle(QStringLiteral("商品单项打折"));
    lbl2 = new QLabel(this);
    lbl2->setObjectName(QStringLiteral("lbl2"));
    lbl1 = new QLabel(this);
    lbl1->setObjectName(QStringLiteral("lbl1"));
    chk1 = new QCheckBox(QStringLiteral("对当前商品启用单项打折"), this);
    chk1->setObjectName(QStringLiteral("chk1"));
    lv1 = new QTreeWidget(this);
    lv1->setObjectName(QStringLiteral("lv1"));
    lv1->setRootIsDecorated(false);
    lv1->setSelectionBehavior(QAbstractItemView::SelectRows);
    lv1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Six headers for six columns; the rows built in showEvent must list their texts in this same
    // order. The last, untitled column carries the level id.
    lv1->setHeaderLabels({QStringLiteral("顾客分类"), QStringLiteral("顾客折扣"), QStringLiteral("单项折扣"),
                          QStringLiteral("最终折扣"), QStringLiteral("最终单价"), QString()});
    // Hidden from the user but still read by lv1DblClick to tell TForm131 which level to edit.
    lv1->setColumnHidden(LevelColumn, true);
    lv1->setStyleSheet(QStringLiteral("QTreeWidget::item { border-bottom: 1px solid #d0d7de; }"));
    btn1 = new QPushButton(QStringLiteral("修改折扣"), this);
    btn1->setObjectName(QStringLiteral("btn1"));
    btn2 = new QPushButton(QStringLiteral("保存"), this);
    btn2->setObjectName(QStringLiteral("btn2"));
    btn3 = new QPushButton(QStringLiteral("退出"), this);
    btn3->setObjectName(QStringLiteral("btn3"));
    for (QPushButton *b : {btn1, btn2, btn3})
        b->setAutoDefault(false);

    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("商品名称："), this), 0, 0);
    grid->addWidget(lbl2, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("商品售价："), this), 0, 2);
    grid->addWidget(lbl1, 0, 3);
    grid->addWidget(chk1, 1, 0, 1, 4);
    grid->addWidget(lv1, 2, 0, 1, 4);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btn1);
    buttons->addStretch();
    buttons->addWidget(btn2);
    buttons->addWidget(btn3);
    grid->addLayout(buttons, 3, 0, 1, 4);
    resize(520, 320);

    connect(chk1, &QCheckBox::toggled, this, &TForm130::chk1Click);
    connect(btn1, &QPushButton::clicked, this, &TForm130::btn1Click);
    connect(lv1, &QTreeWidget::itemDoubleClicked, this, &TForm130::lv1DblClick);
    connect(btn2, &QPushButton::clicked, this, &TForm130::btn2Click);
    connect(btn3, &QPushButton::clicked, this, &QDialog::reject);
}

void TForm130::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // toggled fires only on a change, so a box that was never switched would leave btn1 in its
    // initial enabled state. Calling the slot here brings the button in line at each show.
    chk1Click();
    if (m_shown)
        return;
    // Set before the load, so the rows are read once per dialog object; a failed load shows its
    // error and is not repeated on a later show.
    m_shown = true;
    lv1->clear();
    try {
        for (const goods::PriceViewRow &r : goods::priceView(DataModule1->con(), goodsId))
            new QTreeWidgetItem(lv1, {r.khfl, goods::generalNumber(r.gkzk), r.dxzkText(), goods::generalNumber(r.zzzk),
                                      goods::generalNumber(r.zzdj), r.jbid});
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
    lv1->setFocus();
}

void TForm130::chk1Click()
{
    btn1->setEnabled(chk1->isChecked());
}

void TForm130::btn1Click()
{
    // A tree can have a current row that is not selected, for instance after it merely received
    // focus, so both are checked before editing.
    if (!lv1->currentItem() || !lv1->currentItem()->isSelected()) {
        ui::information(this, QStringLiteral("请先选择打折项目。"));
        lv1->setFocus();
        return;
    }
    lv1DblClick();
}

void TForm130::lv1DblClick()
{
    QTreeWidgetItem *item = lv1->currentItem();
    // A double click still arrives while btn1 is disabled, so the checkbox has to be tested here
    // as well.
    if (!chk1->isChecked() || !item)
        return;
    auto *f = new TForm131(this);
    f->goodsId = goodsId;
    f->levelId = item->text(LevelColumn);
    // TForm131 gets the row itself, not a copy, so the row must stay in the tree while that dialog
    // uses it.
    f->line = item;
    f->chk1->setText(QStringLiteral("对 ") + item->text(ClassColumn) + QStringLiteral(" 启用单项打折"));
    // The text 无 marks a class without a single discount. A row showing 0.8 opens with the box
    // ticked and 0.8 in edt1; a row showing 无 opens with it unticked and 无 in edt1.
    f->chk1->setChecked(item->text(SingleRateColumn) != QStringLiteral("无"));
    f->edt1->setText(item->text(SingleRateColumn));
    f->edt2->setText(item->text(FinalPriceColumn));
    f->lbl2->setText(lbl1->text());
    ui::showModal(f);
}

void TForm130::btn2Click()
{
    // Failures come back in the outcome: isError picks the error box, otherwise the message is
    // shown as information. Both leave the dialog open.
    const goods::Outcome done = goods::setSingleDiscountFlag(DataModule1->con(), goodsId, chk1->isChecked());
    if (!done.ok) {
        if (done.isError)
            ui::error(this, done.message);
        else
            ui::information(this, done.message);
        return;
    }
    // The dialog may have no TForm45 above it; the refresh is then skipped and the dialog still
    // closes.
    if (TForm45 *owner = TForm45::above(this))
        owner->refreshGoodsKeepRow();
    accept();
}
