/*
 * Takes in one supplier and saves it, in one of two forms chosen by the mode. The id decides what
 * a save means: it is -1 for a new supplier and is set by setSupplier() or by loadSupplier(),
 * which reads the row and then fills the boxes through setSupplier(). save() gathers the boxes,
 * passes them with the id to saveSupplier(), and reports a failure, a refusal or success. Success
 * emits saved(), so that the window behind can refresh while the dialog is still open.
 */
#include "backoffice/partners/supplier_dialog.h"
#include "backoffice/core/logic/data_module.h"
#include "backoffice/shared/list_model.h"
#include "backoffice/shared/save_report.h"
#include "common/numbers.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/ui/enterastab.h"
#include "platform/ui/msg.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>

using namespace partners;

namespace
{

// PickerModify leaves the switch for the return below it. With no default label, compilers can
// warn when a new mode is added without a caption.
QString captionOf(SupplierDialog::Mode mode)
{
    switch (mode) {
    case SupplierDialog::Mode::ListAdd:
        return QStringLiteral("增加新的供货商");
    case SupplierDialog::Mode::ListModify:
        return QStringLiteral("修改当前供货商");
    case SupplierDialog::Mode::PickerAdd:
        return QStringLiteral("新增供货商");
    case SupplierDialog::Mode::PickerModify:
        break;
    }
    return QStringLiteral("修改供应商信息");
}

} // namespace

SupplierDialog::SupplierDialog(Mode mode, QWidget *parent) : QDialog(parent), m_mode(mode)
{
    const bool pickerModify = mode == Mode::PickerModify;
    setObjectName(pickerModify ? QStringLiteral("Form53") : QStringLiteral("Form52"));
    setWindowTitle(captionOf(mode));
    // Both forms come from one builder and end in the same m_boxes members, so filling and saving
    // need no case for the form.
    if (pickerModify)
        m_boxes = buildContactBoxes(this, {QStringLiteral("供应商名称："), true, QStringLiteral("期初应付："),
                                           QStringLiteral("￥0.00"), true, QStringLiteral("默认供应商"), 400});
    else
        m_boxes = buildContactBoxes(this, {QStringLiteral("供货商名称："), false, QStringLiteral("期初应付："),
                                           QStringLiteral("0.00"), true, QStringLiteral("默认供货商"), 400});
    connect(m_boxes.saveButton, &QPushButton::clicked, this, &SupplierDialog::save);
    connect(m_boxes.quitButton, &QPushButton::clicked, this, &QDialog::reject);
    // Form52: Enter moves to the next control.
    if (!pickerModify)
        ui::installEnterAsTab(this);
}

void SupplierDialog::setSupplier(qint64 id, const Supplier &supplier)
{
    // Keeping the id is what turns the next save from an add into a change of this supplier.
    m_id = id;
    m_boxes.name->setText(supplier.ghsmc);
    m_boxes.contact->setText(supplier.lxr);
    m_boxes.phone->setText(supplier.lxdh);
    m_boxes.address->setText(supplier.lxdz);
    m_boxes.remark->setPlainText(supplier.bz);
    m_boxes.balance->setText(supplier.lwje);
    m_boxes.isDefault->setChecked(supplier.mrghs);
    // The walk-in supplier keeps its name: documents and the data initialization find it by it.
    m_boxes.name->setEnabled(supplier.ghsmc != seedSupplierName());
}

void SupplierDialog::loadSupplier(qint64 id)
{
    m_id = id;
    db::Query q(DataModule::instance()->connection(), QStringLiteral("SELECT * FROM ghsxx WHERE id = :id"));
    q.bind(QStringLiteral("id"), id);
    q.open();
    if (!q.next())
        return;
    Supplier s;
    s.ghsmc = q.text(QStringLiteral("ghsmc"));
    s.lxr = q.text(QStringLiteral("lxr"));
    s.lxdh = q.text(QStringLiteral("lxdh"));
    s.lxdz = q.text(QStringLiteral("lxdz"));
    s.bz = q.text(QStringLiteral("bz"));
    // Goes through moneyText() because setSupplier() puts the balance into its box as it stands.
    s.lwje = shop::moneyText(q.value(QStringLiteral("lwje")));
    s.mrghs = q.flag(QStringLiteral("mrghs"));
    setSupplier(id, s);
}

void SupplierDialog::save()
{
    const bool pickerModify = m_mode == Mode::PickerModify;
    // Form53 is for changing a supplier. An id of -1 would mean an add, so without a supplier the
    // click does nothing.
    if (pickerModify && m_id < 0)
        return;
    Supplier s;
    // A disabled box still gives its text, so the walk-in supplier is saved under the name it was
    // shown with.
    s.ghsmc = m_boxes.name->text();
    s.lxr = m_boxes.contact->text();
    s.lxdh = m_boxes.phone->text();
    s.lxdz = m_boxes.address->text();
    s.bz = m_boxes.remark->toPlainText();
    s.lwje = m_boxes.balance->text();
    s.mrghs = m_boxes.isDefault->isChecked();
    // Filled inside the lambda and kept outside it, because runSave() returns just the SaveResult
    // while the signal below needs the id.
    Saved done;
    const shop::SaveResult result = shop::runSave([&] {
        done = saveSupplier(DataModule::instance()->connection(), m_id, s);
        return done.result;
    });
    // A failure is handled apart from a refusal: it belongs to no box, so the focus stays put and
    // the wording depends on the form.
    if (result.failed()) {
        if (pickerModify) {
            m_boxes.status->showMessage(QStringLiteral("修改失败。"));
            lists::showSaveFailure(this, result);
        } else {
            m_boxes.status->showMessage(QStringLiteral("供货商保存失败。"));
            ui::error(this, QStringLiteral("Error Code: 0x520001"));
        }
        return;
    }
    // A refusal concerns what was entered. Its message is shown and the focus goes to the balance
    // box for Saved::Balance, else to the name box.
    if (!result.ok()) {
        ui::message(this, ui::Icon::Error, QStringLiteral("提示"), result.message);
        (result.fieldAs<Saved::Field>() == Saved::Balance ? m_boxes.balance : m_boxes.name)->setFocus();
        return;
    }
    m_boxes.status->showMessage(pickerModify ? QStringLiteral("修改成功。") : QStringLiteral("供货商保存成功。"));
    // Sends the id that saveSupplier() returned, as m_id is still -1 after an add.
    emit saved(done.id);
}
