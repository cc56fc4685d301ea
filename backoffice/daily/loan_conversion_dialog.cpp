/*
 * Turns the outstanding quantity of one loan line into a sale at a price the user types. The
 * constructor hands the line to the base dialog, adds the price and amount boxes and lets the base
 * finish the layout. Each edit of the price recomputes both amounts, and save() passes the entry
 * to loans::convertLoan once the handler is known and the user has agreed.
 */
#include "backoffice/daily/loan_conversion_dialog.h"

#include "backoffice/core/logic/data_module.h"
#include "common/docno.h"
#include "common/numbers.h"
#include "common/session.h"
#include "platform/ui/form_parts.h"
#include "platform/ui/msg.h"
#include "platform/ui/numedit.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QLineEdit>

LoanConversionDialog::LoanConversionDialog(const loans::LoanLine &line, loans::LoanListOpener *opener, QWidget *parent)
    : LoanLineDialog(line, shop::documents::LoanSale, opener, parent)
{
    setObjectName(QStringLiteral("Form119"));
    setWindowTitle(QStringLiteral("借货转换为销售"));
    m_price = ui::form::edit(this, "edt6", shop::moneyText(line.retailPrice));
    m_amount = ui::form::edit(this, "edt7");
    m_paid = ui::form::edit(this, "edt8");
    for (QLineEdit *box : {m_price, m_amount, m_paid})
        ui::makeNumeric(box);
    m_amount->setReadOnly(true);
    m_paid->setReadOnly(true);
    int r = nextRow();
    ui::form::row(fields(), r++, QStringLiteral("销售单价："), m_price);
    ui::form::row(fields(), r++, QStringLiteral("应付金额："), m_amount);
    ui::form::row(fields(), r++, QStringLiteral("实付金额："), m_paid);
    finishLayout(QStringLiteral("借货转销售"), "jhsl");
    // The preset price was set before the connect below, so the first amounts need this direct
    // call.
    priceChanged(m_price->text());
    connect(m_price, &QLineEdit::textChanged, this, &LoanConversionDialog::priceChanged);
}

void LoanConversionDialog::showEvent(QShowEvent *event)
{
    LoanLineDialog::showEvent(event);
    m_price->setFocus();
}

void LoanConversionDialog::priceChanged(const QString &text)
{
    if (text.isEmpty()) {
        // Cleared: 0 again, selected so that typing replaces it.
        m_amount->setText(QStringLiteral("0"));
        m_paid->setText(QStringLiteral("0"));
        // Without the blocker, setting "0" would emit textChanged and run this slot again from
        // inside itself.
        const QSignalBlocker quiet(m_price);
        m_price->setText(QStringLiteral("0"));
        m_price->selectAll();
        return;
    }
    const std::optional<double> price = shop::parseMoney(text);
    // With 3 outstanding, a price of 12.5 gives 37.5; text that is no number leaves both amounts
    // empty.
    m_amount->setText(price ? shop::moneyText(m_line.outstanding * *price) : QString());
    m_paid->setText(m_amount->text());
}

void LoanConversionDialog::save()
{
    const std::optional<qint64> handler = handlerId();
    if (!handler)
        return;
    if (ui::message(this, ui::Icon::Information, QStringLiteral("提示"),
                    QStringLiteral("借出商品将转为销售，确定继续吗？"), ui::Buttons::OkCancel) != ui::Answer::Ok)
        return;
    // The entry carries the line's id and the price as typed, not the quantity or the computed
    // amounts.
    loans::ConversionEntry e;
    e.loanLineId = m_line.id;
    e.number = m_number;
    e.price = m_price->text();
    e.handlerId = *handler;
    e.date = m_date->date();
    e.remark = m_remark->text();
    e.operatorName = shop::currentOperator();
    const shop::SaveResult r = loans::convertLoan(DataModule::instance()->connection(), e);
    // A refused or failed save keeps the dialog open with its input, so the user can correct it.
    if (!report(r)) {
        if (r.field == int(loans::Field::Price))
            m_price->setFocus();
        return;
    }
    accept();
}
