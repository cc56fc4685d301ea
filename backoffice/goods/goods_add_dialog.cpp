#include "backoffice/goods/goods_add_dialog.h"

#include "backoffice/core/data_module.h"
#include "backoffice/shared/form_parts.h"
#include "backoffice/goods/category_model.h"
#include "backoffice/goods/goods_save.h"
#include "backoffice/goods/new_category_dialog.h"
#include "platform/db/error.h"
#include "platform/ui/modal.h"
#include "platform/ui/msg.h"

#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>


GoodsAddDialog::GoodsAddDialog(QWidget *parent) : goods::GoodsEntryDialog(1, true, parent)
{
    setObjectName(QStringLiteral("Form25"));
    setWindowTitle(QStringLiteral("新增商品"));
    btn2->setText(QStringLiteral("保存"));
    edt6->setText(QStringLiteral("1"));

    auto *saved = new QGroupBox(QStringLiteral("已保存商品"), this);
    saved->setObjectName(QStringLiteral("grp2"));
    lv1 = new QTreeWidget(saved);
    lv1->setObjectName(QStringLiteral("lv1"));
    lv1->setRootIsDecorated(false);
    lv1->setSelectionBehavior(QAbstractItemView::SelectRows);
    lv1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lv1->setHeaderLabels({QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("状态")});
    lv1->setStyleSheet(QStringLiteral("QTreeWidget::item { border-bottom: 1px solid #d0d7de; }"));
    lbl14 = new QLabel(QStringLiteral("列表中的商品已被加入到新产品中。"), saved);
    lbl14->setObjectName(QStringLiteral("lbl14"));
    auto *savedBox = new QVBoxLayout(saved);
    savedBox->addWidget(lv1);
    savedBox->addWidget(lbl14);

    auto *box = new QVBoxLayout(this);
    box->addWidget(grpInfo);
    box->addLayout(form::buttonRow({btn2, btn3}));
    box->addWidget(saved, 1);
    resize(620, 520);

    pm1 = new QMenu(this);
    pm1->setObjectName(QStringLiteral("pm1"));
    mniN1 = pm1->addAction(QStringLiteral("新建类别"));
    mniN1->setObjectName(QStringLiteral("mniN1"));
    mniN2 = pm1->addAction(QStringLiteral("重新命名"));
    mniN2->setObjectName(QStringLiteral("mniN2"));
    pm1->addSeparator();
    mniN4 = pm1->addAction(QStringLiteral("删除类别"));
    mniN4->setObjectName(QStringLiteral("mniN4"));
    connect(DBTV1, &QTreeView::customContextMenuRequested, this,
            [this](const QPoint &pos) { pm1->popup(DBTV1->viewport()->mapToGlobal(pos)); });
    connect(mniN1, &QAction::triggered, this, &GoodsAddDialog::mniN1Click);
    connect(mniN2, &QAction::triggered, this, &GoodsAddDialog::mniN2Click);
    connect(mniN4, &QAction::triggered, this, &GoodsAddDialog::mniN4Click);
    connect(btn2, &QPushButton::clicked, this, &GoodsAddDialog::btn2Click);

    // Reaching "保存" with Enter saves at once: Enter in the control before it saves.
    qApp->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        const bool byEnter = m_enterPressed;
        m_enterPressed = false;
        if (byEnter && now == btn2)
            btn2Click();
    });
}

void GoodsAddDialog::showEvent(QShowEvent *event)
{
    goods::GoodsEntryDialog::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    fillLists();
}

bool GoodsAddDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && watched == QApplication::focusWidget()) {
        auto *w = qobject_cast<QWidget *>(watched);
        if (w && w->window() == this) {
            // Enter is passed on as Tab: that Tab belongs to the Enter.
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                m_enterPressed = true;
            else if (key != Qt::Key_Tab && key != Qt::Key_Backtab)
                m_enterPressed = false;
        }
    }
    return goods::GoodsEntryDialog::eventFilter(watched, event);
}

void GoodsAddDialog::DBTV1DblClick()
{
    if (!m_categories->hasRows())
        return;
    const QModelIndex index = DBTV1->currentIndex();
    // Goods hang on a category below the top that has no sub-categories.
    if (!index.isValid() || !index.parent().isValid() || m_categories->hasChildren(index))
        return;
    pick(m_categories->idOf(index), index.data(Qt::DisplayRole).toString());
    try {
        edt2->setText(goods::nextGoodsCode(DataModule::instance()->connection()));
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}

void GoodsAddDialog::btn2Click()
{
    const goods::GoodsEntry e = entry();
    const goods::Outcome done = goods::addGoods(DataModule::instance()->connection(), e);
    if (goods::failed(this, done))
        return;
    auto *item = new QTreeWidgetItem(lv1, {e.id.trimmed(), e.spmc, QStringLiteral("已添加")});
    lv1->scrollToItem(item);
}

void GoodsAddDialog::mniN1Click()
{
    auto *f = new NewCategoryDialog(this);
    f->Tag = 1;
    ui::showModal(f);
}

void GoodsAddDialog::mniN2Click()
{
    if (DBTV1->currentIndex().isValid())
        DBTV1->edit(DBTV1->currentIndex());
}

void GoodsAddDialog::mniN4Click()
{
    const QModelIndex index = DBTV1->currentIndex();
    if (!index.isValid())
        return;
    const qint64 id = currentCategoryId();
    if (!goods::deleteCategoryAsked(this, DataModule::instance()->connection(), id, currentCategoryText(),
                                    QStringLiteral("不能删除有商品的类别。")))
        return;
    if (m_picked == id) {
        m_picked.reset();
    }
    refreshCategories();
}
