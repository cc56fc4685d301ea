#include "backoffice/goods/goods_modify_dialog.h"

#include "backoffice/core/data_module.h"
#include "backoffice/shared/form_parts.h"
#include "backoffice/goods/category_model.h"
#include "backoffice/goods/goods_save.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/ui/msg.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>


GoodsModifyDialog::GoodsModifyDialog(QWidget *parent) : goods::GoodsEntryDialog(2, false, parent)
{
    setObjectName(QStringLiteral("Form50"));
    setWindowTitle(QStringLiteral("修改商品"));
    btn2->setText(QStringLiteral("修改"));
    edt2->setEnabled(false);
    edt2->setReadOnly(true);

    auto *box = new QVBoxLayout(this);
    box->addWidget(grpInfo);
    box->addLayout(form::buttonRow({btn2, btn3}));
    resize(620, 320);
    connect(btn2, &QPushButton::clicked, this, &GoodsModifyDialog::btn2Click);
}

void GoodsModifyDialog::showEvent(QShowEvent *event)
{
    goods::GoodsEntryDialog::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    // edt1 holds the category id: show the category's name instead.
    bool isId = false;
    const qint64 id = edt1->text().toLongLong(&isId);
    QString name;
    if (isId) {
        try {
            db::Query q(DataModule::instance()->connection(), QStringLiteral("SELECT * FROM lb WHERE id = :id"));
            q.bind(QStringLiteral("id"), id);
            q.open();
            if (q.next()) {
                name = q.text(QStringLiteral("name"));
                m_picked = id;
            }
        } catch (const db::Error &e) {
            ui::error(this, e.message());
        }
    }
    edt1->setText(name);
    fillLists();
}

void GoodsModifyDialog::DBTV1DblClick()
{
    const QModelIndex index = DBTV1->currentIndex();
    if (!index.isValid())
        return;
    pick(m_categories->idOf(index), index.data(Qt::DisplayRole).toString());
}

void GoodsModifyDialog::btn2Click()
{
    const goods::Outcome done = goods::modifyGoods(DataModule::instance()->connection(), entry());
    // The dialog stays open so the entry can be corrected and saved again.
    if (goods::failed(this, done))
        return;
    accept();
}
