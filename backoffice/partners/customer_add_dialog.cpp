/*
 * Adds a customer from the picker and reports the outcome in message boxes and the status bar.
 * btn1Click() copies the boxes into a Customer and passes it to addCustomerFromPicker(). There are
 * three outcomes: a database error, a refusal of the input, or success, which emits saved() with
 * the new id. None of them closes the dialog; only the quit button or the window itself does.
 */
#include "backoffice/partners/customer_add_dialog.h"
#include "backoffice/core/data_module.h"
#include "backoffice/shared/form_parts.h"
#include "backoffice/partners/partners_save.h"
#include "common/errors.h"
#include "platform/db/error.h"
#include "platform/ui/msg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>

using namespace partners;

CustomerAddDialog::CustomerAddDialog(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("新增客户"));
    edt1 = form::edit(this, "edt1");
    edt2 = form::edit(this, "edt2");
    edt3 = form::edit(this, "edt3");
    edt4 = form::edit(this, "edt4");
    mmo1 = form::memo(this, "mmo1");
    // The opening balance starts as "0.00" and is handed on as text, so this dialog does no number
    // parsing of its own.
    edt5 = form::edit(this, "edt5", QStringLiteral("0.00"));
    chk1 = form::check(this, "chk1", QStringLiteral("默认客户"));
    btn1 = form::button(this, "btn1", QStringLiteral("保存"));
    btn2 = form::button(this, "btn2", QStringLiteral("退出"));
    stat1 = form::statusBar(this, "stat1");

    auto *g = new QGridLayout;
    form::row(g, 0, QStringLiteral("客户名称："), edt1);
    form::row(g, 1, QStringLiteral("联系人："), edt2);
    form::row(g, 2, QStringLiteral("联系电话："), edt3);
    form::row(g, 3, QStringLiteral("联系地址："), edt4);
    form::row(g, 4, QStringLiteral("备注："), mmo1);
    form::row(g, 5, QStringLiteral("期初应收："), edt5);
    g->addWidget(chk1, 6, 1);
    form::layOut(this, g, {btn1, btn2}, stat1, 420);

    connect(btn1, &QPushButton::clicked, this, &CustomerAddDialog::btn1Click);
    connect(btn2, &QPushButton::clicked, this, &QDialog::reject);
}

void CustomerAddDialog::btn1Click()
{
    Customer k;
    k.khmc = edt1->text();
    k.lxr = edt2->text();
    k.lxdh = edt3->text();
    k.lxdz = edt4->text();
    k.bz = mmo1->toPlainText();
    k.lwje = edt5->text();
    k.mrkh = chk1->isChecked();
    // Declared outside the try block because the refusal check and the signal below still need it.
    Saved result;
    try {
        result = addCustomerFromPicker(DataModule::instance()->connection(), k);
    } catch (const db::StepError &e) {
        // The text of the failed step is preferred; the general message is used only when the step
        // text is empty.
        const QString text = e.stepText().isEmpty() ? e.message() : e.stepText();
        ui::error(this, text);
        stat1->showMessage(QStringLiteral("客户添加失败，") + text + QStringLiteral(" 请将错误号发送至 ") +
                           shop::supportAddress());
        return;
    } catch (const db::Error &e) {
        ui::error(this, e.message());
        stat1->showMessage(QStringLiteral("客户添加失败，") + e.message());
        return;
    }
    // A refusal is a normal result, not an exception. Focus goes to the balance box when the
    // balance was refused, and to the name box for any other field.
    if (!result.ok()) {
        ui::information(this, result.refusal);
        (result.field == Saved::Balance ? edt5 : edt1)->setFocus();
        return;
    }
    stat1->showMessage(QStringLiteral("客户添加成功。"));
    // The id lets the receiver find the new customer; the window is still open when the signal
    // goes out.
    emit saved(result.id);
}
