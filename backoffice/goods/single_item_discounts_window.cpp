/*
 * Shows what each customer class pays for one goods item and switches the item's single-item
 * discount on or off. The caller sets the goods first; the first showEvent then loads the classes
 * through goods::priceView. Rates are changed in SingleItemRateDialog, whose saved signal updates
 * the row in place without reloading the list. saveAndClose stores the flag alone, then has the
 * opener list its goods again and accepts.
 */
#include "backoffice/goods/single_item_discounts_window.h"

#include "backoffice/core/logic/data_module.h"
#include "backoffice/goods/logic/goods_save.h"
#include "backoffice/goods/outcome_report.h"
#include "backoffice/goods/price_openers.h"
#include "backoffice/goods/single_item_rate_dialog.h"
#include "common/numbers.h"
#include "platform/db/error.h"
#include "platform/ui/form_parts.h"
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
    m_goodsName = ui::form::label(this, "lbl2", QString());
    m_retailPrice = ui::form::label(this, "lbl1", QString());
    m_singleDiscountOn = ui::form::check(this, "chk1", QStringLiteral("对当前商品启用单项打折"));
    m_classList = new QTreeWidget(this);
    m_classList->setObjectName(QStringLiteral("lv1"));
    m_classList->setRootIsDecorated(false);
    m_classList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_classList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_classList->setHeaderLabels({QStringLiteral("顾客分类"), QStringLiteral("顾客折扣"), QStringLiteral("单项折扣"),
                                  QStringLiteral("最终折扣"), QStringLiteral("最终单价"), QString()});
    // The hidden last column keeps each row's jbid, which openRateDialog reads back to name the
    // class. The header labels, the values added in showEvent and the Column enum must keep the
    // same order.
    m_classList->setColumnHidden(LevelColumn, true);
    m_classList->setStyleSheet(QStringLiteral("QTreeWidget::item { border-bottom: 1px solid #d0d7de; }"));
    m_changeRateButton = ui::form::button(this, "btn1", QStringLiteral("修改折扣"));
    QPushButton *saveButton = ui::form::button(this, "btn2", QStringLiteral("保存"));
    QPushButton *quitButton = ui::form::button(this, "btn3", QStringLiteral("退出"));

    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("商品名称："), this), 0, 0);
    grid->addWidget(m_goodsName, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("商品售价："), this), 0, 2);
    grid->addWidget(m_retailPrice, 0, 3);
    grid->addWidget(m_singleDiscountOn, 1, 0, 1, 4);
    grid->addWidget(m_classList, 2, 0, 1, 4);
    grid->addLayout(ui::form::buttonRow({m_changeRateButton}, {saveButton, quitButton}), 3, 0, 1, 4);
    resize(520, 320);

    // toggled also fires when setGoods changes the tick, but not when the value stays the same, so
    // showEvent calls enableRateButton as well.
    connect(m_singleDiscountOn, &QCheckBox::toggled, this, &SingleItemDiscountsWindow::enableRateButton);
    connect(m_changeRateButton, &QPushButton::clicked, this, &SingleItemDiscountsWindow::changeSelectedRate);
    // A double click bypasses the rate button and its disabled state, which is why openRateDialog
    // checks the flag itself.
    connect(m_classList, &QTreeWidget::itemDoubleClicked, this, &SingleItemDiscountsWindow::openRateDialog);
    connect(saveButton, &QPushButton::clicked, this, &SingleItemDiscountsWindow::saveAndClose);
    connect(quitButton, &QPushButton::clicked, this, &QDialog::reject);
}

// Must run before the first show: the class list is loaded once, for the goods id set by then.
void SingleItemDiscountsWindow::setGoods(const QString &goodsId, const QString &name, const QString &retailPrice,
                                         bool singleDiscountOn)
{
    m_goodsId = goodsId;
    m_goodsName->setText(name);
    m_retailPrice->setText(retailPrice);
    m_singleDiscountOn->setChecked(singleDiscountOn);
}

bool SingleItemDiscountsWindow::singleDiscountOn() const
{
    return m_singleDiscountOn->isChecked();
}

void SingleItemDiscountsWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    enableRateButton();
    // A window can get further show events, for example when restored after being minimized. The
    // rows are kept then, along with the rates updated in them. The mark is set before loading, so
    // a failed load is not repeated either.
    if (m_shown)
        return;
    m_shown = true;
    m_classList->clear();
    // The error is reported here because an exception must not leave a Qt event handler. Rows are
    // owned by the tree they are created with.
    try {
        for (const goods::PriceViewRow &r : goods::priceView(DataModule::instance()->connection(), m_goodsId))
            new QTreeWidgetItem(m_classList, {r.khfl, goods::generalNumber(r.gkzk), r.dxzkText(),
                                              goods::generalNumber(r.zzzk), shop::moneyText(r.zzdj), r.jbid});
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
    m_classList->setFocus();
}

void SingleItemDiscountsWindow::enableRateButton()
{
    m_changeRateButton->setEnabled(m_singleDiscountOn->isChecked());
}

void SingleItemDiscountsWindow::changeSelectedRate()
{
    // A tree can have a current row that is not selected, so both are tested before a row counts
    // as the user's choice.
    if (!m_classList->currentItem() || !m_classList->currentItem()->isSelected()) {
        ui::information(this, QStringLiteral("请先选择打折项目。"));
        m_classList->setFocus();
        return;
    }
    openRateDialog();
}

void SingleItemDiscountsWindow::openRateDialog()
{
    QTreeWidgetItem *item = m_classList->currentItem();
    if (!m_singleDiscountOn->isChecked() || !item)
        return;
    auto *dialog = new SingleItemRateDialog(this);
    dialog->setOpener(m_opener);
    // The dialog gets the texts as the list shows them, so a second change of the same class
    // starts from the rate saved before.
    dialog->setClass(m_goodsId, item->text(LevelColumn), item->text(ClassColumn), item->text(SingleRateColumn),
                     item->text(FinalPriceColumn), m_retailPrice->text());
    // A saved rate is the class's single and final rate from now on.
    connect(dialog, &SingleItemRateDialog::saved, this, [item](const QString &rate, const QString &price) {
        // The captured item stays valid because the list is not refilled after the first show.
        // With 0.8 saved, the single and final rate both read 0.8, while the customer class's own
        // rate stays as it was.
        item->setText(SingleRateColumn, rate);
        item->setText(FinalRateColumn, rate);
        item->setText(FinalPriceColumn, price);
    });
    ui::showModal(dialog);
}

// Quitting instead drops a changed tick, and PriceChangeDialog then keeps its old flag, as it
// copies the flag only on acceptance.
void SingleItemDiscountsWindow::saveAndClose()
{
    const shop::SaveResult done =
        goods::setSingleDiscountFlag(DataModule::instance()->connection(), m_goodsId, m_singleDiscountOn->isChecked());
    // A failed save leaves the window open with the tick as set.
    if (goods::reportIfFailed(this, done))
        return;
    if (m_opener)
        m_opener->refreshGoodsKeepRow();
    accept();
}
