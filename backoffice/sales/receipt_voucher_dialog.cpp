/*
 * Takes the entries for money received from one customer and hands them to sales::saveVoucher. The
 * constructor builds the controls without touching the database; the first showEvent() sets the
 * date and calls fillLists() for the voucher number, the customer's debt and the name lists.
 * save() collects the controls as they stand, and the dialog is accepted only when the save
 * reports success. Choosing the last entry of the payment methods opens the list of methods
 * instead of naming one.
 */
#include "backoffice/sales/receipt_voucher_dialog.h"
#include "backoffice/core/logic/data_module.h"
#include "backoffice/partners/payment_method_list.h"
#include "backoffice/sales/logic/customer_account_save.h"
#include "backoffice/shared/query_controls.h"
#include "common/docno.h"
#include "common/session.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/sys/clock.h"
#include "platform/ui/form_parts.h"
#include "platform/ui/modal.h"
#include "platform/ui/msg.h"
#include "platform/ui/numedit.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

ReceiptVoucherDialog::ReceiptVoucherDialog(qint64 customerId, const QString &customerName, QWidget *parent)
    : QDialog(parent), m_customerId(customerId)
{
    setObjectName(QStringLiteral("Form82"));
    setWindowTitle(QStringLiteral("收款单"));
    m_group = new QGroupBox(this);
    m_group->setObjectName(QStringLiteral("grp1"));
    m_caption = ui::form::label(m_group, "lbl1", QStringLiteral("客户名称：") + customerName);
    m_caption->setAlignment(Qt::AlignCenter);
    m_debt = ui::form::label(m_group, "lbl3", QStringLiteral("0.00 元"));
    m_number = ui::form::label(m_group, "lbl5", QString());
    m_amount = ui::form::edit(m_group, "edt1");
    ui::makeNumeric(m_amount);
    m_date = lists::dateEdit(m_group, "dtp1");
    m_method = new QComboBox(m_group);
    m_method->setObjectName(QStringLiteral("cbb1"));
    m_method->setEditable(true);
    m_account = new QComboBox(m_group);
    m_account->setObjectName(QStringLiteral("cbb2"));
    m_account->setEditable(true);
    m_handler = new QComboBox(m_group);
    m_handler->setObjectName(QStringLiteral("cbb3"));
    m_remark = ui::form::edit(m_group, "edt2");

    auto *grid = new QGridLayout;
    ui::form::row(grid, 0, QStringLiteral("欠款金额："), m_debt);
    ui::form::row(grid, 1, QStringLiteral("单号："), m_number);
    ui::form::row(grid, 2, QStringLiteral("付款金额："), m_amount);
    ui::form::row(grid, 3, QStringLiteral("付款日期："), m_date);
    ui::form::row(grid, 4, QStringLiteral("付款方式："), m_method);
    ui::form::row(grid, 5, QStringLiteral("付款帐户："), m_account);
    ui::form::row(grid, 6, QStringLiteral("经  办  人："), m_handler);
    ui::form::row(grid, 7, QStringLiteral("附加说明："), m_remark);
    auto *groupLayout = new QVBoxLayout(m_group);
    groupLayout->addWidget(m_caption);
    groupLayout->addLayout(grid);

    auto *ok = ui::form::button(this, "btn2", QStringLiteral("确定"));
    auto *quit = ui::form::button(this, "btn3", QStringLiteral("退出"));
    ui::form::layOut(this, m_group, {ok, quit}, 360);
    connect(ok, &QPushButton::clicked, this, &ReceiptVoucherDialog::save);
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
    // activated fires for a choice by the user, not for setCurrentIndex(), so filling the lists
    // never opens the payment method window, even when fkfs has no rows and the special entry
    // comes first.
    connect(m_method, &QComboBox::activated, this, &ReceiptVoucherDialog::methodChosen);
}

void ReceiptVoucherDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
    // Set before the lists are read: a later show of the same dialog neither overwrites the
    // entries nor repeats a reading that failed.
    m_shown = true;
    m_date->setDate(sys::Clock::today());
    fillLists();
}

void ReceiptVoucherDialog::fillLists()
{
    // One handler covers the whole sequence, so an error ends the filling where it occurs. If the
    // accounts cannot be read, for instance, the number and the methods are already in place,
    // while the debt and the handlers are not reached.
    try {
        db::Connection &c = DataModule::instance()->connection();
        m_number->setText(shop::previewDocumentNumber(c, shop::documents::CustomerReceipt));
        auto names = [&](const QString &sql) {
            QStringList out;
            for (const db::Row &r : db::readAll(c, sql))
                out << r.value(0).toString();
            return out;
        };
        m_method->clear();
        m_method->addItems(names(QStringLiteral("SELECT fkfs FROM fkfs ORDER BY id")));
        // Added after the rows of the table, so index 0 is a real method whenever there is one.
        m_method->addItem(sales::newPaymentMethodEntry());
        m_account->clear();
        m_account->addItems(names(QStringLiteral("SELECT kmmc FROM yhzh ORDER BY id")));
        m_debt->setText(sales::voucherDebtText(c, m_customerId));
        m_handler->clear();
        m_handler->addItems(names(QStringLiteral("SELECT ygmc FROM ygxx WHERE ygmc IS NOT NULL ORDER BY id")));
        for (QComboBox *box : {m_method, m_account, m_handler})
            box->setCurrentIndex(0);
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}

void ReceiptVoucherDialog::methodChosen(int index)
{
    // The entry is recognised by its text, not by its position, so it may stand anywhere in the
    // list.
    if (m_method->itemText(index) != sales::newPaymentMethodEntry())
        return;
    auto *list = new PaymentMethodList(this);
    list->setOpener(PaymentMethodList::Opener::ReceiptVoucher);
    ui::showModal(list);
}

void ReceiptVoucherDialog::save()
{
    // The method and the account come from editable boxes, so they may be typed names that are in
    // neither list; the handler can only be one of the list or empty.
    sales::VoucherEntry v;
    v.number = m_number->text();
    v.customerId = m_customerId;
    v.amount = m_amount->text();
    v.date = m_date->date();
    v.method = m_method->currentText();
    v.account = m_account->currentText();
    v.handler = m_handler->currentText();
    v.remark = m_remark->text();
    v.operatorName = shop::currentOperator();
    // The amount goes over as typed text and nothing is checked here: a refusal comes back in the
    // result, its message is shown, and the dialog stays open with the entries untouched.
    const shop::SaveResult r = sales::saveVoucher(DataModule::instance()->connection(), v);
    if (!r.ok()) {
        ui::information(this, r.message);
        return;
    }
    accept();
}
