/*
 * Builds the warehouse form and carries a Warehouse between its boxes and the database. For a
 * modification setWarehouse() must be called first: it gives the row id to the base class and
 * fills the boxes. save() collects the boxes again and passes EntryDialog's runSave() a function
 * that calls saveWarehouse() with the connection and id it is handed.
 */
#include "backoffice/partners/warehouse_dialog.h"
#include "platform/ui/enterastab.h"
#include "platform/ui/form_parts.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

using namespace partners;

WarehouseDialog::WarehouseDialog(Mode mode, QWidget *parent)
    : EntryDialog(mode, QStringLiteral("Form126"), QStringLiteral("新增仓库"), QStringLiteral("修改仓库"), parent)
{
    m_group = new QGroupBox(QStringLiteral("仓库信息"), this);
    m_group->setObjectName(QStringLiteral("grp1"));
    // The boxes are children of the group, whose grid layout arranges them, while the two buttons
    // belong to the dialog and stand outside the frame.
    m_name = ui::form::edit(m_group, "edt1");
    m_personInCharge = ui::form::edit(m_group, "edt2");
    m_phone = ui::form::edit(m_group, "edt3");
    m_address = ui::form::edit(m_group, "edt4");
    m_remark = ui::form::edit(m_group, "edt5");
    m_isDefault = ui::form::check(m_group, "chk1", QStringLiteral("默认仓库"));
    m_isTillWarehouse = ui::form::check(m_group, "chk2", QStringLiteral("POS仓库"));
    m_saveButton = ui::form::button(this, "btn1", QStringLiteral("保存"));
    m_quitButton = ui::form::button(this, "btn2", QStringLiteral("退出"));

    auto *g = new QGridLayout(m_group);
    ui::form::row(g, 0, QStringLiteral("仓库名称："), m_name);
    ui::form::row(g, 1, QStringLiteral("负  责  人："), m_personInCharge);
    ui::form::row(g, 2, QStringLiteral("联系电话："), m_phone);
    ui::form::row(g, 3, QStringLiteral("仓库地址："), m_address);
    ui::form::row(g, 4, QStringLiteral("备       注："), m_remark);
    // Both check boxes share one grid cell, row 5 in column 1, so they stand side by side.
    auto *flags = new QHBoxLayout;
    flags->addWidget(m_isDefault);
    flags->addWidget(m_isTillWarehouse);
    g->addLayout(flags, 5, 1);

    ui::form::layOut(this, m_group, {m_saveButton, m_quitButton}, 380);

    connect(m_saveButton, &QPushButton::clicked, this, &WarehouseDialog::save);
    connect(m_quitButton, &QPushButton::clicked, this, &QDialog::reject);
    ui::installEnterAsTab(this);
}

void WarehouseDialog::setWarehouse(qint64 id, const Warehouse &warehouse)
{
    // Without the id the boxes would be filled, but the base class would not know which row they
    // belong to.
    setRowId(id);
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
    // Every field is read afresh from its box, so a field added to Warehouse needs a line here and
    // one in setWarehouse(), or its value is lost on a modification.
    Warehouse w;
    w.ckmc = m_name->text();
    w.fzr = m_personInCharge->text();
    w.lxdh = m_phone->text();
    w.dz = m_address->text();
    w.bz = m_remark->text();
    w.mrck = m_isDefault->isChecked();
    w.posck = m_isTillWarehouse->isChecked();
    // The lambda holds w by reference, so it may run only while save() is still active. The id
    // comes in as an argument, which lets the same function serve adding and modifying.
    runSave([&w](db::Connection &c, qint64 id) { return saveWarehouse(c, id, w); }, m_name, nullptr,
            QStringLiteral("更新成功。"));
}
