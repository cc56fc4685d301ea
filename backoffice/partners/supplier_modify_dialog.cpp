/*
 * Edits one existing supplier: load() reads its row into the boxes, and the save button writes
 * them back through saveSupplier() under the same id. load() has to come first, since the click
 * handler does nothing while the id is -1. A successful save emits saved() and leaves the dialog
 * open; a database error or a refusal shows a message and emits nothing.
 */
#include "backoffice/partners/supplier_modify_dialog.h"
#include "backoffice/core/data_module.h"
#include "backoffice/shared/form_parts.h"
#include "backoffice/shared/list_model.h"
#include "backoffice/partners/partners_save.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/ui/msg.h"
#include "platform/ui/numedit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>

using namespace partners;
using namespace lists;

SupplierModifyDialog::SupplierModifyDialog(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("修改供应商信息"));
    edt1 = form::edit(this, "edt1");
    edt2 = form::edit(this, "edt2");
    edt3 = form::edit(this, "edt3");
    edt4 = form::edit(this, "edt4");
    mmo1 = form::memo(this, "mmo1");
    // Held through a QLineEdit pointer, so the rest of the class handles the balance as plain
    // text, like the other boxes.
    edt5 = new ui::NumEdit(this);
    edt5->setObjectName(QStringLiteral("edt5"));
    edt5->setText(QStringLiteral("￥0.00"));
    chk1 = form::check(this, "chk1", QStringLiteral("默认供应商"));
    btn1 = form::button(this, "btn1", QStringLiteral("保存"));
    btn2 = form::button(this, "btn2", QStringLiteral("退出"));
    stat1 = form::statusBar(this, "stat1");

    auto *g = new QGridLayout;
    form::row(g, 0, QStringLiteral("供应商名称："), edt1);
    form::row(g, 1, QStringLiteral("联系人："), edt2);
    // edt3 is the address and edt4 the telephone. load() and btn1Click() rely on this pairing with
    // lxdz and lxdh, so the boxes can't be swapped here alone.
    form::row(g, 2, QStringLiteral("联系地址："), edt3);
    form::row(g, 3, QStringLiteral("联系电话："), edt4);
    form::row(g, 4, QStringLiteral("备注："), mmo1);
    form::row(g, 5, QStringLiteral("期初应付："), edt5);
    g->addWidget(chk1, 6, 1);
    form::layOut(this, g, {btn1, btn2}, stat1, 400);

    connect(btn1, &QPushButton::clicked, this, &SupplierModifyDialog::btn1Click);
    connect(btn2, &QPushButton::clicked, this, &QDialog::reject);
}

void SupplierModifyDialog::load(qint64 id)
{
    m_id = id;
    db::Query q(DataModule::instance()->connection(), QStringLiteral("SELECT * FROM ghsxx WHERE id = :id"));
    q.bind(QStringLiteral("id"), id);
    q.open();
    if (!q.next())
        return;
    edt1->setText(q.text(QStringLiteral("ghsmc")));
    edt2->setText(q.text(QStringLiteral("lxr")));
    edt3->setText(q.text(QStringLiteral("lxdz")));
    edt4->setText(q.text(QStringLiteral("lxdh")));
    edt5->setText(balanceText(q.value(QStringLiteral("lwje"))));
    mmo1->setPlainText(q.text(QStringLiteral("bz")));
    chk1->setChecked(q.flag(QStringLiteral("mrghs")));
    // The walk-in supplier keeps its name: documents and the data initialization find it by it.
    edt1->setEnabled(edt1->text() != seedSupplierName());
}

void SupplierModifyDialog::btn1Click()
{
    // An id of -1 means that no supplier was loaded, so there is no row to write to.
    if (m_id < 0)
        return;
    Supplier s;
    // Disabling edt1 doesn't clear it, so the walk-in supplier's name is written back unchanged.
    s.ghsmc = edt1->text();
    s.lxr = edt2->text();
    s.lxdh = edt4->text();
    s.lxdz = edt3->text();
    s.bz = mmo1->toPlainText();
    s.lwje = edt5->text();
    s.mrghs = chk1->isChecked();
    Saved result;
    // Declared outside the try block because the refusal check and the signal below still need it.
    try {
        result = saveSupplier(DataModule::instance()->connection(), m_id, s);
    } catch (const db::Error &err) {
        // The boxes keep their contents after an error, so the user can press save again without
        // retyping.
        stat1->showMessage(QStringLiteral("修改失败。"));
        showDbError(this, err);
        return;
    }
    // A refused value comes back in the result and not as an exception. Saved::Balance puts the
    // focus in edt5, and other fields put it in edt1.
    if (!result.ok()) {
        ui::message(this, ui::Icon::Error, QStringLiteral("提示"), result.refusal);
        (result.field == Saved::Balance ? edt5 : edt1)->setFocus();
        return;
    }
    stat1->showMessage(QStringLiteral("修改成功。"));
    emit saved(result.id);
}
