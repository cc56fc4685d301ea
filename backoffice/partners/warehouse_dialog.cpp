#include "backoffice/partners/warehouse_dialog.h"
#include "backoffice/core/data_module.h"
#include "backoffice/shared/form_parts.h"
#include "backoffice/shared/list_model.h"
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

WarehouseDialog::WarehouseDialog(Mode mode, QWidget *parent) : QDialog(parent), m_mode(mode)
{
    setObjectName(QStringLiteral("Form126"));
    setWindowTitle(mode == Mode::Add ? QStringLiteral("新增仓库") : QStringLiteral("修改仓库"));
    m_group = new QGroupBox(QStringLiteral("仓库信息"), this);
    m_group->setObjectName(QStringLiteral("grp1"));
    m_name = form::edit(m_group, "edt1");
    m_personInCharge = form::edit(m_group, "edt2");
    m_phone = form::edit(m_group, "edt3");
    m_address = form::edit(m_group, "edt4");
    m_remark = form::edit(m_group, "edt5");
    m_isDefault = form::check(m_group, "chk1", QStringLiteral("默认仓库"));
    m_isTillWarehouse = form::check(m_group, "chk2", QStringLiteral("POS仓库"));
    m_saveButton = form::button(this, "btn1", QStringLiteral("保存"));
    m_quitButton = form::button(this, "btn2", QStringLiteral("退出"));

    auto *g = new QGridLayout(m_group);
    form::row(g, 0, QStringLiteral("仓库名称："), m_name);
    form::row(g, 1, QStringLiteral("负  责  人："), m_personInCharge);
    form::row(g, 2, QStringLiteral("联系电话："), m_phone);
    form::row(g, 3, QStringLiteral("仓库地址："), m_address);
    form::row(g, 4, QStringLiteral("备       注："), m_remark);
    auto *flags = new QHBoxLayout;
    flags->addWidget(m_isDefault);
    flags->addWidget(m_isTillWarehouse);
    g->addLayout(flags, 5, 1);

    form::layOut(this, m_group, {m_saveButton, m_quitButton}, 380);

    connect(m_saveButton, &QPushButton::clicked, this, &WarehouseDialog::save);
    connect(m_quitButton, &QPushButton::clicked, this, &QDialog::reject);
    ui::installEnterAsTab(this);
}

void WarehouseDialog::setWarehouse(qint64 id, const Warehouse &warehouse)
{
    m_id = id;
    m_name->setText(warehouse.ckmc);
    m_personInCharge->setText(warehouse.fzr);
    m_phone->setText(warehouse.lxdh);
    m_address->setText(warehouse.dz);
    m_remark->setText(warehouse.bz);
    m_isDefault->setChecked(warehouse.mrck);
    m_isTillWarehouse->setChecked(warehouse.posck);
}

void WarehouseDialog::save()
{
    Warehouse w;
    w.ckmc = m_name->text();
    w.fzr = m_personInCharge->text();
    w.lxdh = m_phone->text();
    w.dz = m_address->text();
    w.bz = m_remark->text();
    w.mrck = m_isDefault->isChecked();
    w.posck = m_isTillWarehouse->isChecked();
    Saved result;
    try {
        result = saveWarehouse(DataModule::instance()->connection(), m_mode == Mode::Modify ? m_id : -1, w);
    } catch (const db::Error &err) {
        lists::showDbError(this, err);
        return;
    }
    if (!result.ok()) {
        ui::information(this, result.refusal);
        m_name->setFocus();
        return;
    }
    ui::information(this, QStringLiteral("更新成功。"));
    emit saved(result.id);
    accept();
}
