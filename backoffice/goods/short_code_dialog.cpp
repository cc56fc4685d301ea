#include "backoffice/goods/short_code_dialog.h"

#include "backoffice/core/data_module.h"
#include "backoffice/goods/goods_entry_dialog.h"
#include "backoffice/goods/goods_save.h"
#include "platform/ui/msg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

ShortCodeDialog::ShortCodeDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form132"));
    setWindowTitle(QStringLiteral("修改商品简码"));
    edt1 = new QLineEdit(this);
    edt1->setObjectName(QStringLiteral("edt1"));
    btn1 = new QPushButton(QStringLiteral("确定"), this);
    btn1->setObjectName(QStringLiteral("btn1"));
    btn1->setAutoDefault(false);
    auto *box = new QHBoxLayout(this);
    box->addWidget(new QLabel(QStringLiteral("修改简码："), this));
    box->addWidget(edt1, 1);
    box->addWidget(btn1);
    resize(320, 60);
    connect(btn1, &QPushButton::clicked, this, &ShortCodeDialog::btn1Click);
    connect(edt1, &QLineEdit::returnPressed, this, &ShortCodeDialog::btn1Click);
}

void ShortCodeDialog::btn1Click()
{
    const goods::Outcome done = goods::setShortCode(DataModule::instance()->connection(), goodsId, edt1->text());
    if (goods::failed(this, done))
        return;
    accept();
}
