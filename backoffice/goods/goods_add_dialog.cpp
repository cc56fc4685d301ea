/*
 * Lets the user enter goods one after another without closing the dialog, and keeps a list of
 * those saved while it is open. The base class owns the fields; this part adds the list, the
 * category menu and the rule for which tree nodes can take goods. Saving is reached by a click or
 * by pressing Enter in the control before the save button. The second way needs two parts that
 * share m_enterPressed: the event filter notes the key, and the focus handler acts on it.
 */
#include "backoffice/goods/goods_add_dialog.h"

#include "backoffice/core/logic/data_module.h"
#include "backoffice/goods/category_model.h"
#include "backoffice/goods/logic/goods_save.h"
#include "backoffice/goods/new_category_dialog.h"
#include "backoffice/goods/outcome_report.h"
#include "platform/db/error.h"
#include "platform/ui/modal.h"
#include "platform/ui/msg.h"

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>

GoodsAddDialog::GoodsAddDialog(QWidget *parent) : goods::GoodsEntryDialog(Mode::Add, parent)
{
    setObjectName(QStringLiteral("Form25"));
    setWindowTitle(QStringLiteral("新增商品"));
    m_saveButton->setText(QStringLiteral("保存"));
    // A new item starts with a minimum stock of 1, which the user can overtype.
    m_minimumStock->setText(QStringLiteral("1"));

    auto *saved = new QGroupBox(QStringLiteral("已保存商品"), this);
    saved->setObjectName(QStringLiteral("grp2"));
    m_savedList = new QTreeWidget(saved);
    m_savedList->setObjectName(QStringLiteral("lv1"));
    m_savedList->setRootIsDecorated(false);
    m_savedList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_savedList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_savedList->setHeaderLabels({QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("状态")});
    m_savedList->setStyleSheet(QStringLiteral("QTreeWidget::item { border-bottom: 1px solid #d0d7de; }"));
    auto *savedNote = new QLabel(QStringLiteral("列表中的商品已被加入到新产品中。"), saved);
    savedNote->setObjectName(QStringLiteral("lbl14"));
    auto *savedBox = new QVBoxLayout(saved);
    savedBox->addWidget(m_savedList);
    savedBox->addWidget(savedNote);
    addBelowButtons(saved);
    resize(620, 520);

    m_categoryMenu = new QMenu(this);
    m_categoryMenu->setObjectName(QStringLiteral("pm1"));
    m_newCategoryAction = m_categoryMenu->addAction(QStringLiteral("新建类别"));
    m_newCategoryAction->setObjectName(QStringLiteral("mniN1"));
    m_renameCategoryAction = m_categoryMenu->addAction(QStringLiteral("重新命名"));
    m_renameCategoryAction->setObjectName(QStringLiteral("mniN2"));
    m_categoryMenu->addSeparator();
    m_deleteCategoryAction = m_categoryMenu->addAction(QStringLiteral("删除类别"));
    m_deleteCategoryAction->setObjectName(QStringLiteral("mniN4"));
    connect(m_categoryTree, &QTreeView::customContextMenuRequested, this,
            [this](const QPoint &pos) { m_categoryMenu->popup(m_categoryTree->viewport()->mapToGlobal(pos)); });
    connect(m_newCategoryAction, &QAction::triggered, this, &GoodsAddDialog::openNewCategory);
    connect(m_renameCategoryAction, &QAction::triggered, this, &GoodsAddDialog::renameSelectedCategory);
    connect(m_deleteCategoryAction, &QAction::triggered, this, &GoodsAddDialog::deleteSelectedCategory);
    connect(m_saveButton, &QPushButton::clicked, this, &GoodsAddDialog::saveGoods);

    // Reaching "保存" with Enter saves at once: Enter in the control before it saves.
    qApp->installEventFilter(this);
    // The flag is cleared before saveGoods() runs, because a message shown while saving moves the
    // focus again and would otherwise find the flag still set. Enter in the remark box sets it,
    // focus lands on the save button and the item is saved; plain Tab to the same button leaves it
    // false and only moves.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        const bool byEnter = m_enterPressed;
        m_enterPressed = false;
        if (byEnter && now == m_saveButton)
            saveGoods();
    });
}

void GoodsAddDialog::showEvent(QShowEvent *event)
{
    goods::GoodsEntryDialog::showEvent(event);
    // Qt can send more than one show event to a dialog; the flag makes the lists load only on the
    // first.
    if (m_shown)
        return;
    m_shown = true;
    fillUnitsAndColours();
}

// Sits on the application, so it sees the keys of other windows too and has to check that the
// control is in this dialog. Qt offers an unhandled key to the parent widgets in turn; comparing
// with the focus widget counts it once. The event itself is left to the base class.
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

void GoodsAddDialog::pickFromTree()
{
    if (!m_categories->hasRows())
        return;
    // With a tree A > B > C, only C is taken: A is top-level and B has a child.
    const QModelIndex index = m_categoryTree->currentIndex();
    // Goods hang on a category below the top that has no sub-categories.
    if (!index.isValid() || !index.parent().isValid() || m_categories->hasChildren(index))
        return;
    pickCategory(m_categories->idOf(index), index.data(Qt::DisplayRole).toString());
    try {
        // Picking a category overwrites whatever code stands in the box. If the code cannot be
        // read, the category stays picked and the old code remains.
        m_goodsCode->setText(goods::nextGoodsCode(DataModule::instance()->connection()));
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}

// One copy of the fields is both saved and listed, so the new row matches what was stored. The
// fields are left as they are, ready for the next item.
void GoodsAddDialog::saveGoods()
{
    const goods::GoodsEntry e = entry();
    const shop::SaveResult done = goods::addGoods(DataModule::instance()->connection(), e);
    if (goods::reportIfFailed(this, done))
        return;
    auto *item = new QTreeWidgetItem(m_savedList, {e.id.trimmed(), e.spmc, QStringLiteral("已添加")});
    m_savedList->scrollToItem(item);
}

void GoodsAddDialog::openNewCategory()
{
    ui::showModal(new NewCategoryDialog(*this, this));
}

void GoodsAddDialog::renameSelectedCategory()
{
    goods::editSelectedName(m_categoryTree);
}

void GoodsAddDialog::deleteSelectedCategory()
{
    const QModelIndex index = m_categoryTree->currentIndex();
    if (!index.isValid())
        return;
    // Id and name are taken from the selected node here, before the refresh at the end rebuilds
    // the tree.
    const qint64 id = currentCategoryId();
    if (!goods::deleteCategoryAsked(this, DataModule::instance()->connection(), id, currentCategoryText(),
                                    QStringLiteral("不能删除有商品的类别。")))
        return;
    // Without this, entry() would go on handing the deleted category's id to the next save.
    if (m_pickedCategory == id)
        m_pickedCategory.reset();
    refreshCategories();
}
