#include "backoffice/partners/payment_method_list.h"
#include "backoffice/core/data_module.h"
#include "backoffice/partners/new_payment_method_dialog.h"
#include "backoffice/shared/form_parts.h"
#include "backoffice/partners/partners_save.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

using namespace partners;
using namespace lists;

PaymentMethodList::PaymentMethodList(QWidget *parent)
    : PickList({QStringLiteral("新增付款方式"),
                QStringLiteral("fkfs"),
                QStringLiteral("fkfs"),
                QStringLiteral("付款方式"),
                {QStringLiteral("cbb1"), QStringLiteral("cbb1")},
                QStringLiteral("错误号: 0x640001")},
               parent)
{
    btn1 = form::pictureButton(pnl1, "btn1", QStyle::SP_FileDialogNewFolder, QStringLiteral("添加"));
    btn2 = form::pictureButton(pnl1, "btn2", QStyle::SP_TrashIcon, QStringLiteral("删除"));
    btn3 = form::pictureButton(pnl1, "btn3", QStyle::SP_DialogCloseButton, QStringLiteral("关闭"));
    btn7 = form::pictureButton(pnl1, "btn7", QStyle::SP_ArrowBack, QStringLiteral("返回主界面"));
    lbl1 = form::label(pnl1, "lbl1", QStringLiteral("双击选择\n并返回"));
    auto *top = new QHBoxLayout(pnl1);
    for (QPushButton *b : {btn1, btn2, btn3, btn7})
        top->addWidget(b);
    top->addStretch();
    top->addWidget(lbl1);
    connect(btn1, &QPushButton::clicked, this, &PaymentMethodList::btn1Click);
    connect(btn2, &QPushButton::clicked, this, &PaymentMethodList::deleteCurrent);
    connect(btn3, &QPushButton::clicked, this, &QDialog::reject);
}

void PaymentMethodList::showEvent(QShowEvent *event)
{
    PickList::showEvent(event);
    openList();
}

void PaymentMethodList::btn1Click()
{
    openEntry(new NewPaymentMethodDialog(this));
}

int PaymentMethodList::removeRow(qint64 id)
{
    return removePaymentMethod(DataModule::instance()->connection(), id);
}
