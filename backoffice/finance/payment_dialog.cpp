/*
 * Builds the one dialog used both for paying into an account and for taking money out; the mode
 * picks the captions and travels in the entry to the booking code. The constructor lays out the
 * widgets without touching the database, the first show fills the account and handler lists, and a
 * click on the confirm button gathers the inputs and books them. The dialog closes as accepted
 * once the booking is reported as successful.
 */
#include "backoffice/finance/payment_dialog.h"
#include "backoffice/core/logic/data_module.h"
#include "backoffice/finance/finance_boxes.h"
#include "platform/db/error.h"
#include "platform/sys/clock.h"
#include "platform/ui/form_parts.h"
#include "platform/ui/msg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

PaymentDialog::PaymentDialog(finance::PaymentMode mode, QWidget *parent) : QDialog(parent), m_mode(mode)
{
    const bool payIn = mode == finance::PaymentMode::PayIn;
    setObjectName(QStringLiteral("Form103"));
    setWindowTitle(payIn ? QStringLiteral("入款") : QStringLiteral("出款"));
    m_account = finance::boxes::choiceList(this, "cbb1");
    m_handler = finance::boxes::choiceList(this, "cbb2");
    m_amount = finance::boxes::amountEdit(this, "edt1");
    m_remark = ui::form::edit(this, "edt2");
    auto *ok = ui::form::button(this, "btn1", QStringLiteral("确定"));
    auto *cancel = ui::form::button(this, "btn2", QStringLiteral("取消"));
    auto *fields = new QGridLayout;
    fields->addWidget(
        ui::form::label(this, "lbl1", payIn ? QStringLiteral("入款账户：") : QStringLiteral("出款帐户：")), 0, 0);
    fields->addWidget(m_account, 0, 1);
    ui::form::row(fields, 1, QStringLiteral("经  办  人："), m_handler);
    fields->addWidget(
        ui::form::label(this, "lbl2", payIn ? QStringLiteral("入款金额：") : QStringLiteral("出款金额：")), 2, 0);
    fields->addWidget(m_amount, 2, 1);
    ui::form::row(fields, 3, QStringLiteral("备        注："), m_remark);
    ui::form::layOut(this, finance::boxes::fieldsBox(this, fields), {ok, cancel}, 300);
    connect(ok, &QPushButton::clicked, this, &PaymentDialog::save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void PaymentDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
    // Set before the queries run, so a later show event, such as a restore from minimised, neither
    // refills the lists nor repeats a failed load.
    m_shown = true;
    try {
        finance::boxes::fillChoices(m_account, QStringLiteral("SELECT id, kmmc FROM yhzh ORDER BY id"));
        finance::boxes::fillChoices(m_handler, QStringLiteral("SELECT id, ygmc FROM ygxx ORDER BY id"));
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}

void PaymentDialog::save()
{
    // The amount goes over as the raw text of the box, unparsed here; the date is the day of the
    // click, not the day the dialog was opened.
    const finance::PaymentEntry entry{m_mode,
                                      finance::boxes::chosenId(m_account),
                                      finance::boxes::chosenId(m_handler),
                                      m_amount->text(),
                                      m_remark->text(),
                                      sys::Clock::today()};
    if (finance::boxes::reportResult(this, finance::savePayment(DataModule::instance()->connection(), entry)))
        accept();
}
