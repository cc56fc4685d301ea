/*
 * Edits one customer, either new or existing, on top of the shared EntryDialog. For a modification
 * the opener calls setCustomer(), which hands the row id to the base class and fills the boxes.
 * save() gathers the boxes into a Customer and lets runSave() carry out the saving, with
 * saveCustomer() as the step that is specific to customers.
 */
#include "backoffice/partners/customer_dialog.h"
#include "platform/ui/enterastab.h"
#include "platform/ui/form_parts.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace partners;

// Both window titles go to the base class along with the mode, so there is no choice of title
// here.
CustomerDialog::CustomerDialog(Mode mode, QWidget *parent)
    : EntryDialog(mode, QStringLiteral("Form127"), QStringLiteral("新增客户"), QStringLiteral("修改客户"), parent)
{
    m_group = new QGroupBox(QStringLiteral("客户信息"), this);
    m_group->setObjectName(QStringLiteral("grp1"));
    m_name = ui::form::edit(m_group, "edt1");
    m_contact = ui::form::edit(m_group, "edt3");
    m_phone = ui::form::edit(m_group, "edt4");
    m_address = ui::form::edit(m_group, "edt5");
    m_remark = ui::form::memo(m_group, "mmo1");
    ui::moveFocusOnEnter(m_remark); // the remark is one line of the form
    // The object names do not follow the order on screen: edt2 is the balance, in row 5, while the
    // contact person in row 1 is edt3. Code that finds boxes by name must keep to this.
    m_balance = ui::form::edit(m_group, "edt2");
    m_isDefault = ui::form::check(m_group, "chk1", QStringLiteral("默认客户"));
    m_balanceNote = ui::form::label(m_group, "lbl7", QStringLiteral("期初应收表示新增客户欠我方的货款"));
    m_saveButton = ui::form::button(this, "btn1", QStringLiteral("保存"));
    m_quitButton = ui::form::button(this, "btn2", QStringLiteral("退出"));

    auto *g = new QGridLayout(m_group);
    ui::form::row(g, 0, QStringLiteral("客户名称："), m_name);
    ui::form::row(g, 1, QStringLiteral("联  系  人："), m_contact);
    ui::form::row(g, 2, QStringLiteral("联系电话："), m_phone);
    ui::form::row(g, 3, QStringLiteral("联系地址："), m_address);
    ui::form::row(g, 4, QStringLiteral("备        注："), m_remark);
    ui::form::row(g, 5, QStringLiteral("期初应收："), m_balance);
    g->addWidget(m_isDefault, 6, 1);
    // The note spans both grid columns, below the check box.
    g->addWidget(m_balanceNote, 7, 0, 1, 2);

    ui::form::layOut(this, m_group, {m_saveButton, m_quitButton}, 400);

    connect(m_saveButton, &QPushButton::clicked, this, &CustomerDialog::save);
    connect(m_quitButton, &QPushButton::clicked, this, &QDialog::reject);
}

void CustomerDialog::setCustomer(qint64 id, const Customer &customer)
{
    // Without this the base class would not know which row is being modified; save() gets the id
    // back as the second argument of its function.
    setRowId(id);
    m_name->setText(customer.khmc);
    m_balance->setText(customer.lwje);
    m_contact->setText(customer.lxr);
    m_phone->setText(customer.lxdh);
    m_address->setText(customer.lxdz);
    m_remark->setPlainText(customer.bz);
    m_isDefault->setChecked(customer.mrkh);
    // The ordinary customer keeps its name: the till and the data initialization find it by it.
    m_name->setEnabled(customer.khmc != seedCustomerName());
}

// A disabled name box still returns its text, so the ordinary customer is saved with its name
// unchanged.
void CustomerDialog::save()
{
    Customer k;
    k.khmc = m_name->text();
    k.lxr = m_contact->text();
    k.lxdh = m_phone->text();
    k.lxdz = m_address->text();
    k.bz = m_remark->toPlainText();
    k.lwje = m_balance->text();
    k.mrkh = m_isDefault->isChecked();
    // The function captures k by reference, so it may only be called while save() is still
    // running; keeping it for later use would need a copy of k.
    runSave([&k](db::Connection &c, qint64 id) { return saveCustomer(c, id, k); }, m_name, m_balance,
            QStringLiteral("保存成功。"));
}
