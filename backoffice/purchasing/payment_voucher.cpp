/*
 * Collects one payment to a supplier and hands it to purchasing::savePayment(), which decides
 * whether it is accepted. The constructor builds the form from the caller's values, and the first
 * show event adds the document number, today's date and the choice lists. The mode steers both
 * ends: a prepayment hides the receipt and works out the supplier's total debt, while a debt
 * payment shows the receipt and debt it was given and stores the receipt number. The dialog closes
 * as accepted only after a successful save, so a refused entry can be corrected and sent again.
 */
#include "backoffice/purchasing/payment_voucher.h"
#include "backoffice/core/logic/data_module.h"
#include "backoffice/partners/payment_method_list.h"
#include "backoffice/purchasing/logic/purchase_queries.h"
#include "backoffice/purchasing/logic/supplier_account_save.h"
#include "backoffice/shared/query_controls.h"
#include "common/docno.h"
#include "common/numbers.h"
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
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

// The list is editable but takes in no typed text as a new item. save() reads currentText(), so a
// name that is not in the list is passed on as well.
QComboBox *typedList(QWidget *parent, const char *name)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    return box;
}

// Reads the first column of each row and puts the entries of `after` behind them. The box is
// cleared only once the query has been read, so a query that throws leaves the old items in place.
void fill(QComboBox *box, const QString &sql, const QStringList &after = {})
{
    QStringList names;
    db::Query q(DataModule::instance()->connection(), sql);
    q.open();
    while (q.next())
        names << q.value(q.at(), 0).toString();
    box->clear();
    box->addItems(names + after);
    // Adding items to an empty box selects the first one. Index -1 undoes that, so the user starts
    // with an empty field and not with a value nobody chose.
    box->setCurrentIndex(-1);
}

} // namespace

PaymentVoucher::PaymentVoucher(Mode mode, qint64 supplier, const QString &supplierName, const QString &receipt,
                               const QString &debt, QWidget *parent)
    : QDialog(parent), m_mode(mode), m_supplier(supplier), m_supplierName(supplierName), m_receipt(receipt)
{
    setObjectName(QStringLiteral("Form63"));
    setWindowTitle(QStringLiteral("付款单(应付帐款)"));
    m_panel = ui::form::label(this, "pnl1", QStringLiteral("供货商：") + supplierName);
    m_receiptCaption = ui::form::label(this, "lbl12", QStringLiteral("采购单号："));
    m_receiptNumber = ui::form::label(this, "lbl13", receipt);
    // The text is shown as the caller formatted it. For a prepayment prepareFirstShow() replaces
    // it with the computed total.
    m_debt = ui::form::label(this, "lbl1", debt);
    m_number = ui::form::label(this, "lbl2", QString());
    m_amount = new ui::NumEdit(this);
    m_amount->setObjectName(QStringLiteral("edt1"));
    m_date = lists::dateEdit(this, "dtp1");
    m_method = typedList(this, "cbb1");
    m_handler = typedList(this, "cbb3");
    m_account = typedList(this, "cbb2");
    m_modeText =
        ui::form::label(this, "lbl11",
                        QStringLiteral("支付方式：") +
                            (mode == Mode::Prepayment ? QStringLiteral("我方预付款") : QStringLiteral("我方支付欠款")));
    m_remark = ui::form::edit(this, "edt2");
    m_ok = ui::form::button(this, "btn1", QStringLiteral("确定"));
    m_quit = ui::form::button(this, "btn2", QStringLiteral("退出"));
    const bool debtMode = mode == Mode::DebtPayment;
    m_receiptCaption->setVisible(debtMode);
    m_receiptNumber->setVisible(debtMode);

    auto *fields = new QGridLayout;
    fields->addWidget(m_receiptCaption, 0, 0);
    fields->addWidget(m_receiptNumber, 0, 1);
    fields->addWidget(ui::form::label(this, "lbl4", QStringLiteral("欠款金额：")), 1, 0);
    fields->addWidget(m_debt, 1, 1);
    fields->addWidget(ui::form::label(this, "lbl3", QStringLiteral("单      号：")), 2, 0);
    fields->addWidget(m_number, 2, 1);
    fields->addWidget(ui::form::label(this, "lbl5", QStringLiteral("付款金额：")), 3, 0);
    fields->addWidget(m_amount, 3, 1);
    fields->addWidget(ui::form::label(this, "lbl8", QStringLiteral("付款日期：")), 4, 0);
    fields->addWidget(m_date, 4, 1);
    fields->addWidget(ui::form::label(this, "lbl6", QStringLiteral("付款方式：")), 5, 0);
    fields->addWidget(m_method, 5, 1);
    fields->addWidget(ui::form::label(this, "lbl9", QStringLiteral("经  办  人：")), 6, 0);
    fields->addWidget(m_handler, 6, 1);
    fields->addWidget(ui::form::label(this, "lbl7", QStringLiteral("付款帐户：")), 7, 0);
    fields->addWidget(m_account, 7, 1);
    fields->addWidget(m_modeText, 8, 0, 1, 2);
    fields->addWidget(ui::form::label(this, "lbl10", QStringLiteral("附加说明：")), 9, 0);
    fields->addWidget(m_remark, 9, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_panel);
    layout->addLayout(fields);
    layout->addLayout(ui::form::buttonRow({m_ok, m_quit}));
    setFixedSize(380, 400);

    // activated reports user choices only, so filling the box or resetting its index does not call
    // methodChosen().
    connect(m_method, &QComboBox::activated, this, &PaymentVoucher::methodChosen);
    connect(m_ok, &QPushButton::clicked, this, &PaymentVoucher::save);
    connect(m_quit, &QPushButton::clicked, this, &QDialog::reject);
}

// m_shown is set before the work starts, so a later show event cannot reset the date or empty the
// lists after the user has filled them in.
void PaymentVoucher::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        prepareFirstShow();
    }
}

// The steps differ in how they fail. Without a document number the rest still runs, but a failed
// debt query returns early and leaves the three choice lists empty.
void PaymentVoucher::prepareFirstShow()
{
    db::Connection &c = DataModule::instance()->connection();
    try {
        m_number->setText(shop::previewDocumentNumber(c, shop::documents::SupplierPayment));
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
    m_date->setDate(sys::Clock::today());
    if (m_mode == Mode::Prepayment) {
        // The supplier's open debt: what its receipts still owe.
        try {
            // Each receipt counts only if its debt rounds to more than zero at two decimals. Debts
            // of 120.50, 0.004 and -30 give 120.50: the second rounds to 0.00 and the overpaid one
            // does not reduce the sum. total() yields 0.0 where sum() would yield NULL, so a
            // supplier without open receipts shows a zero debt.
            const double debt =
                db::scalar(c,
                           QStringLiteral("SELECT total(%1) FROM jhd WHERE jhd.ghs = :ghs AND round(%1, 2) > 0")
                               .arg(QString::fromUtf8(purchasing::ReceiptDebt)),
                           {{QStringLiteral("ghs"), m_supplier}})
                    .toDouble();
            m_debt->setText(shop::moneyText(debt) + QStringLiteral(" 元"));
        } catch (const db::Error &) {
            ui::information(this, QStringLiteral("错误号: 0x09852\n\r\n\r供货商基本信息缺失或不完整。"));
            return;
        }
    }
    // The lists are filled one after another under one handler. If the second query fails, the
    // payment methods are already there, but the accounts and handlers stay empty.
    try {
        fill(m_method, QStringLiteral("SELECT fkfs FROM fkfs ORDER BY id"),
             {QString::fromUtf8(purchasing::NewPaymentMethodItem)});
        fill(m_account, QStringLiteral("SELECT kmmc FROM yhzh ORDER BY id"));
        fill(m_handler, QStringLiteral("SELECT ygmc FROM ygxx WHERE ygmc IS NOT NULL ORDER BY id"));
    } catch (const db::Error &) {
        ui::information(this, QStringLiteral("错误号: 0x6386A"));
    }
}

// Ordinary methods need no action, as save() reads the box itself. Only the extra entry that
// prepareFirstShow() put at the end of the list opens the payment method window.
void PaymentVoucher::methodChosen(int index)
{
    if (m_method->itemText(index) != QString::fromUtf8(purchasing::NewPaymentMethodItem))
        return;
    auto *list = new PaymentMethodList(this);
    list->setOpener(PaymentMethodList::Opener::PaymentVoucher);
    ui::showModal(list);
}

// Gathers the fields without checking them; the amount goes over as typed text. Refusals come back
// in the result, and this method only picks how to show them.
void PaymentVoucher::save()
{
    purchasing::PaymentEntry entry;
    entry.number = m_number->text();
    entry.supplier = m_supplier;
    entry.supplierName = m_supplierName;
    // A prepayment belongs to no single receipt, so its entry keeps the default receipt value.
    if (m_mode == Mode::DebtPayment)
        entry.receipt = m_receipt;
    entry.amount = m_amount->text();
    entry.date = m_date->date();
    entry.method = m_method->currentText();
    entry.account = m_account->currentText();
    entry.handler = m_handler->currentText();
    entry.remark = m_remark->text();
    entry.operatorName = shop::currentOperator();
    const shop::SaveResult saved = purchasing::savePayment(DataModule::instance()->connection(), entry);
    if (saved.ok()) {
        accept();
        return;
    }
    // Only a missing amount gets the error icon; other failures use the plain information box. The
    // message is compared as text, so a changed wording or full stop in savePayment() would send
    // this case to the other branch. An amount of spaces counts as missing.
    if (saved.status == shop::SaveResult::Status::Refused && m_amount->text().trimmed().isEmpty() &&
        saved.message == QStringLiteral("请输入付款金额."))
        ui::message(this, ui::Icon::Error, QStringLiteral("提示"), saved.message);
    else
        ui::information(this, saved.message);
}
