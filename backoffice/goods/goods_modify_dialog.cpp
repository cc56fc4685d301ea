/*
 * Edits one existing goods item and closes only after a successful save. The opener calls
 * setGoods() before showing the dialog, since the first show event turns the category id stored
 * there into a name.
 */
#include "backoffice/goods/goods_modify_dialog.h"

#include "backoffice/core/logic/data_module.h"
#include "backoffice/goods/category_model.h"
#include "backoffice/goods/logic/goods_save.h"
#include "backoffice/goods/outcome_report.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/ui/msg.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>

GoodsModifyDialog::GoodsModifyDialog(QWidget *parent) : goods::GoodsEntryDialog(Mode::Modify, parent)
{
    setObjectName(QStringLiteral("Form50"));
    setWindowTitle(QStringLiteral("修改商品"));
    m_saveButton->setText(QStringLiteral("修改"));
    // The code tells modifyGoods() which item is meant, so it must reach entry() unchanged.
    m_goodsCode->setEnabled(false);
    m_goodsCode->setReadOnly(true);
    resize(620, 320);
    connect(m_saveButton, &QPushButton::clicked, this, &GoodsModifyDialog::saveAndClose);
}

void GoodsModifyDialog::setGoods(const QString &categoryId, const goods::GoodsEntry &values)
{
    showEntry(values);
    m_categoryId = categoryId;
}

void GoodsModifyDialog::showEvent(QShowEvent *event)
{
    goods::GoodsEntryDialog::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    bool isId = false;
    // The id arrives as text; an empty or non-numeric one skips the query and leaves the category
    // box empty.
    const qint64 id = m_categoryId.toLongLong(&isId);
    QString name;
    if (isId) {
        try {
            db::Query q(DataModule::instance()->connection(), QStringLiteral("SELECT * FROM lb WHERE id = :id"));
            q.bind(QStringLiteral("id"), id);
            q.open();
            if (q.next()) {
                name = q.text(QStringLiteral("name"));
                // Set only when the row exists, so an unknown id is not passed on as picked.
                m_pickedCategory = id;
            }
        } catch (const db::Error &e) {
            ui::error(this, e.message());
        }
    }
    m_categoryName->setText(name);
    // Runs after setGoods() has filled the boxes and keeps their texts.
    fillUnitsAndColours();
}

// Unlike the add dialog, this takes any node, top-level ones and those with children included, and
// leaves the goods code alone.
void GoodsModifyDialog::pickFromTree()
{
    const QModelIndex index = m_categoryTree->currentIndex();
    if (!index.isValid())
        return;
    pickCategory(m_categories->idOf(index), index.data(Qt::DisplayRole).toString());
}

void GoodsModifyDialog::saveAndClose()
{
    const shop::SaveResult done = goods::modifyGoods(DataModule::instance()->connection(), entry());
    // The dialog stays open so the entry can be corrected and saved again.
    if (goods::reportIfFailed(this, done))
        return;
    accept();
}
