#include "backoffice/goods/new_category_dialog.h"

#include "backoffice/core/data_module.h"
#include "backoffice/shared/form_parts.h"
#include "backoffice/goods/goods_entry_dialog.h"
#include "backoffice/goods/goods_save.h"
#include "backoffice/goods/goods_window.h"
#include "backoffice/goods/goods_add_dialog.h"
#include "platform/ui/msg.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>


NewCategoryDialog::NewCategoryDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form99"));
    setWindowTitle(QStringLiteral("新建类别"));
    lbl1 = form::label(this, "lbl1", QStringLiteral("类别名称："));
    lbl2 = form::label(this, "lbl2", QString());
    lbl3 = form::label(this, "lbl3", QString());
    lbl3->hide();
    edt1 = form::edit(this, "edt1");
    btn1 = form::button(this, "btn1", QStringLiteral("确定"));
    btn2 = form::button(this, "btn2", QStringLiteral("取消"));

    auto *grid = new QGridLayout(this);
    grid->addWidget(lbl2, 0, 0, 1, 2);
    grid->addWidget(lbl1, 1, 0);
    grid->addWidget(edt1, 1, 1);
    grid->addLayout(form::buttonRow({btn1, btn2}), 2, 0, 1, 2);
    resize(320, 130);

    connect(btn1, &QPushButton::clicked, this, &NewCategoryDialog::btn1Click);
    connect(edt1, &QLineEdit::returnPressed, this, &NewCategoryDialog::btn1Click);
    connect(btn2, &QPushButton::clicked, this, &QDialog::reject);
}

void NewCategoryDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    QString text;
    qint64 id = -1;
    if (Tag == 0) {
        if (auto *opener = qobject_cast<GoodsWindow *>(parentWidget())) {
            text = opener->currentCategoryText();
            id = opener->currentCategoryId();
        }
    } else if (Tag == 1) {
        if (auto *opener = qobject_cast<GoodsAddDialog *>(parentWidget())) {
            text = opener->currentCategoryText();
            id = opener->currentCategoryId();
        }
    }
    lbl2->setText(QStringLiteral("当前类别从属于－") + text);
    lbl3->setText(QString::number(id));
    edt1->setFocus();
}

void NewCategoryDialog::btn1Click()
{
    const goods::Outcome done = goods::addCategory(DataModule::instance()->connection(), edt1->text(), lbl3->text().toLongLong());
    if (goods::failed(this, done))
        return;
    if (Tag == 0) {
        if (auto *opener = qobject_cast<GoodsWindow *>(parentWidget()))
            opener->refreshCategories();
    } else if (Tag == 1) {
        if (auto *opener = qobject_cast<GoodsAddDialog *>(parentWidget()))
            opener->refreshCategories();
    }
    accept();
}
