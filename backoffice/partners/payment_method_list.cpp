/*
 * Adapts the shared pick list to payment methods: the base class gets the table, column and text
 * settings, and the constructor puts the buttons and a hint into the base's top panel. Rows are
 * loaded when the window is shown, not when it is built. Adding opens NewNameDialog in its payment
 * method mode, and removeRow() supplies the delete for this table.
 */
#include "backoffice/partners/payment_method_list.h"
#include "backoffice/core/logic/data_module.h"
#include "backoffice/partners/logic/partners_save.h"
#include "backoffice/partners/new_name_dialog.h"
#include "platform/ui/form_parts.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

PaymentMethodList::PaymentMethodList(QWidget *parent)
    : PickList({QStringLiteral("Form64"),
                QStringLiteral("新增付款方式"),
                QStringLiteral("fkfs"),
                QStringLiteral("fkfs"),
                QStringLiteral("付款方式"),
                {QStringLiteral("cbb1"), QStringLiteral("cbb1")},
                QStringLiteral("错误号: 0x640001")},
               parent)
{
    QFrame *panel = topPanel();
    QPushButton *add = ui::form::pictureButton(panel, "btn1", QStyle::SP_FileDialogNewFolder, QStringLiteral("添加"));
    QPushButton *remove = ui::form::pictureButton(panel, "btn2", QStyle::SP_TrashIcon, QStringLiteral("删除"));
    QPushButton *close = ui::form::pictureButton(panel, "btn3", QStyle::SP_DialogCloseButton, QStringLiteral("关闭"));
    // "返回主界面": a button without an action.
    QPushButton *back = ui::form::pictureButton(panel, "btn7", QStyle::SP_ArrowBack, QStringLiteral("返回主界面"));
    QLabel *hint = ui::form::label(panel, "lbl1", QStringLiteral("双击选择\n并返回"));
    auto *top = new QHBoxLayout(panel);
    for (QPushButton *b : {add, remove, close, back})
        top->addWidget(b);
    top->addStretch();
    top->addWidget(hint);
    // A new dialog for each click, so the name box starts out empty; the list is its parent.
    connect(add, &QPushButton::clicked, this,
            [this] { openEntry(new NewNameDialog(NewNameDialog::Mode::PaymentMethod, this)); });
    connect(remove, &QPushButton::clicked, this, &PaymentMethodList::deleteCurrent);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

// Qt also sends show events when a minimised window is restored, so the list is read again then
// too.
void PaymentMethodList::showEvent(QShowEvent *event)
{
    PickList::showEvent(event);
    openList();
}

int PaymentMethodList::removeRow(qint64 id)
{
    return partners::removePaymentMethod(DataModule::instance()->connection(), id);
}
