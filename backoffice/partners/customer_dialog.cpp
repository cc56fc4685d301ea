#include "backoffice/partners/customer_dialog.h"
#include "backoffice/core/data_module.h"
#include "backoffice/shared/form_parts.h"
#include "backoffice/shared/list_model.h"
#include "backoffice/partners/partners_save.h"
#include "platform/db/error.h"
#include "platform/ui/msg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace partners;
using namespace lists;

CustomerDialog::CustomerDialog(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("增删除客户"));
    grp1 = new QGroupBox(QStringLiteral("客户信息"), this);
    grp1->setObjectName(QStringLiteral("grp1"));
    edt1 = form::edit(grp1, "edt1");
    edt3 = form::edit(grp1, "edt3");
    edt4 = form::edit(grp1, "edt4");
    edt5 = form::edit(grp1, "edt5");
    mmo1 = form::memo(grp1, "mmo1");
    edt2 = form::edit(grp1, "edt2");
    chk1 = form::check(grp1, "chk1", QStringLiteral("默认客户"));
    lbl7 = form::label(grp1, "lbl7", QStringLiteral("期初应收表示新增客户欠我方的货款"));
    btn1 = form::button(this, "btn1", QStringLiteral("保存"));
    btn2 = form::button(this, "btn2", QStringLiteral("退出"));

    auto *g = new QGridLayout(grp1);
    form::row(g, 0, QStringLiteral("客户名称："), edt1);
    form::row(g, 1, QStringLiteral("联  系  人："), edt3);
    form::row(g, 2, QStringLiteral("联系电话："), edt4);
    form::row(g, 3, QStringLiteral("联系地址："), edt5);
    form::row(g, 4, QStringLiteral("备        注："), mmo1);
    form::row(g, 5, QStringLiteral("期初应收："), edt2);
    g->addWidget(chk1, 6, 1);
    g->addWidget(lbl7, 7, 0, 1, 2);

    form::layOut(this, grp1, {btn1, btn2}, 400);

    connect(btn1, &QPushButton::clicked, this, &CustomerDialog::btn1Click);
    connect(btn2, &QPushButton::clicked, this, &QDialog::reject);
}

void CustomerDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (edt1->text() == seedCustomerName())
        edt1->setEnabled(false);
}

void CustomerDialog::btn1Click()
{
    Customer k;
    k.khmc = edt1->text();
    k.lxr = edt3->text();
    k.lxdh = edt4->text();
    k.lxdz = edt5->text();
    k.bz = mmo1->toPlainText();
    k.lwje = edt2->text();
    k.mrkh = chk1->isChecked();
    Saved result;
    try {
        result = saveCustomer(DataModule::instance()->connection(), Tag == 1 ? editId : -1, k);
    } catch (const db::Error &err) {
        showDbError(this, err);
        return;
    }
    if (!result.ok()) {
        ui::information(this, result.refusal);
        (result.field == Saved::Balance ? edt2 : edt1)->setFocus();
        return;
    }
    ui::information(this, QStringLiteral("保存成功。"));
    emit saved(result.id);
    accept();
}
