/*
 * Shows one customer form and saves it either as a new row or over the row given to setCustomer().
 * save() gathers the boxes through typedCustomer(), runs the matching database function inside
 * shop::runSave(), and sends the result first to the failure display and then to accepted(). Only
 * after both does it emit saved with the row's id. In Modify mode setCustomer() must come before
 * the save, because save() returns at once while the id is still -1.
 */
#include "backoffice/partners/customer_picker_dialog.h"
#include "backoffice/core/logic/data_module.h"
#include "backoffice/shared/list_model.h"
#include "backoffice/shared/save_report.h"
#include "common/errors.h"
#include "platform/ui/msg.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>

using namespace partners;

CustomerPickerDialog::CustomerPickerDialog(Mode mode, QWidget *parent) : QDialog(parent), m_mode(mode)
{
    const bool add = mode == Mode::Add;
    setObjectName(add ? QStringLiteral("Form80") : QStringLiteral("Form79"));
    setWindowTitle(add ? QStringLiteral("新增客户") : QStringLiteral("修改客户"));
    m_boxes =
        buildContactBoxes(this, {QStringLiteral("客户名称："), !add, QStringLiteral("期初应收："),
                                 add ? QStringLiteral("0.00") : QString(), false, QStringLiteral("默认客户"), 420});
    connect(m_boxes.saveButton, &QPushButton::clicked, this, &CustomerPickerDialog::save);
    connect(m_boxes.quitButton, &QPushButton::clicked, this, &QDialog::reject);
}

void CustomerPickerDialog::setCustomer(qint64 id, const Customer &customer)
{
    m_id = id;
    m_boxes.name->setText(customer.khmc);
    m_boxes.contact->setText(customer.lxr);
    m_boxes.address->setText(customer.lxdz);
    m_boxes.phone->setText(customer.lxdh);
    m_boxes.remark->setPlainText(customer.bz);
    m_boxes.balance->setText(customer.lwje);
    m_boxes.isDefault->setChecked(customer.mrkh);
    // The ordinary customer keeps its name: the till and the data initialization find it by it.
    m_boxes.name->setEnabled(customer.khmc != seedCustomerName());
}

// The balance is passed on as typed; the save function decides whether it is an amount and refuses
// it otherwise.
Customer CustomerPickerDialog::typedCustomer() const
{
    Customer k;
    k.khmc = m_boxes.name->text();
    k.lxr = m_boxes.contact->text();
    k.lxdh = m_boxes.phone->text();
    k.lxdz = m_boxes.address->text();
    k.bz = m_boxes.remark->toPlainText();
    k.lwje = m_boxes.balance->text();
    k.mrkh = m_boxes.isDefault->isChecked();
    return k;
}

bool CustomerPickerDialog::accepted(const shop::SaveResult &result)
{
    if (result.ok())
        return true;
    // The field named in the refusal picks the box to correct: Balance leads to the balance box,
    // everything else to the name box.
    ui::information(this, result.message);
    (result.fieldAs<Saved::Field>() == Saved::Balance ? m_boxes.balance : m_boxes.name)->setFocus();
    return false;
}

void CustomerPickerDialog::save()
{
    db::Connection &connection = DataModule::instance()->connection();
    // The lambdas return only the SaveResult, so the row's id comes out through this captured
    // variable.
    Saved done;
    if (m_mode == Mode::Modify) {
        if (m_id < 0)
            return;
        // The connection's errors and the refusals share one result; the two tests after it run in
        // order and stop at the first that applies, so the user gets one message.
        const shop::SaveResult result = shop::runSave([&] {
            done = modifyCustomerFromPicker(connection, m_id, typedCustomer());
            return done.result;
        });
        // The dialog stays open with what was typed, so the user can save again.
        if (lists::showSaveFailure(this, result) || !accepted(result))
            return;
        emit saved(done.id);
        accept();
        return;
    }

    const shop::SaveResult result = shop::runSave([&] {
        done = addCustomerFromPicker(connection, typedCustomer());
        return done.result;
    });
    if (lists::showSaveFailure(this, result)) {
        // A failed step's error code goes to the support address.
        m_boxes.status->showMessage(QStringLiteral("客户添加失败，") + result.message +
                                    (result.status == shop::SaveResult::Status::Failed
                                         ? QStringLiteral(" 请将错误号发送至 ") + shop::supportAddress()
                                         : QString()));
        return;
    }
    if (!accepted(result))
        return;
    m_boxes.status->showMessage(QStringLiteral("客户添加成功。"));
    // There is no accept() here: the boxes keep their text, and the next save inserts another row,
    // for which the same name would be refused.
    emit saved(done.id);
}
