#include "backoffice/partners/warehouse_dialog.h"
#include "backoffice/core/data_module.h"
#include "backoffice/shared/form_parts.h"
#include "backoffice/shared/list_model.h"
#include "backoffice/partners/partners_save.h"
#include "platform/db/error.h"
#include "platform/ui/enterastab.h"
#include "platform/ui/msg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

using namespace partners;
using namespace lists;

WarehouseDialog::WarehouseDialog(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("增加修改仓库"));
    grp1 = new QGroupBox(QStringLiteral("仓库信息"), this);
    grp1->setObjectName(QStringLiteral("grp1"));
    edt1 = form::edit(grp1, "edt1");
    edt2 = form::edit(grp1, "edt2");
    edt3 = form::edit(grp1, "edt3");
    edt4 = form::edit(grp1, "edt4");
    edt5 = form::edit(grp1, "edt5");
    chk1 = form::check(grp1, "chk1", QStringLiteral("默认仓库"));
    chk2 = form::check(grp1, "chk2", QStringLiteral("POS仓库"));
    btn1 = form::button(this, "btn1", QStringLiteral("保存"));
    btn2 = form::button(this, "btn2", QStringLiteral("退出"));

    auto *g = new QGridLayout(grp1);
    form::row(g, 0, QStringLiteral("仓库名称："), edt1);
    form::row(g, 1, QStringLiteral("负  责  人："), edt2);
    form::row(g, 2, QStringLiteral("联系电话："), edt3);
    form::row(g, 3, QStringLiteral("仓库地址："), edt4);
    form::row(g, 4, QStringLiteral("备       注："), edt5);
    auto *flags = new QHBoxLayout;
    flags->addWidget(chk1);
    flags->addWidget(chk2);
    g->addLayout(flags, 5, 1);

    form::layOut(this, grp1, {btn1, btn2}, 380);

    connect(btn1, &QPushButton::clicked, this, &WarehouseDialog::btn1Click);
    connect(btn2, &QPushButton::clicked, this, &QDialog::reject);
    ui::installEnterAsTab(this);
}

void WarehouseDialog::btn1Click()
{
    Warehouse w;
    w.ckmc = edt1->text();
    w.fzr = edt2->text();
    w.lxdh = edt3->text();
    w.dz = edt4->text();
    w.bz = edt5->text();
    w.mrck = chk1->isChecked();
    w.posck = chk2->isChecked();
    Saved result;
    try {
        result = saveWarehouse(DataModule::instance()->connection(), Tag == 1 ? editId : -1, w);
    } catch (const db::Error &err) {
        showDbError(this, err);
        return;
    }
    if (!result.ok()) {
        ui::information(this, result.refusal);
        edt1->setFocus();
        return;
    }
    ui::information(this, QStringLiteral("更新成功。"));
    emit saved(result.id);
    accept();
}
