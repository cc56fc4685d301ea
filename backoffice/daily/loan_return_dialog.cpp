/*
 * Adds a quantity box to the shared loan line dialog and books a return against the line it was
 * opened for. save() checks the box, asks, resolves the handler and hands the entry to
 * loans::saveLoanReturn(), closing only on success.
 */
#include "backoffice/daily/loan_return_dialog.h"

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

LoanReturnDialog::LoanReturnDialog(const loans::LoanLine &line, loans::LoanListOpener *opener, QWidget *parent)
    : LoanLineDialog(line, shop::documents::LoanReturn, opener, parent)
{
    setObjectName(QStringLiteral("Form118"));
    setWindowTitle(QStringLiteral("新增还货"));
    m_quantity = ui::form::edit(this, "edt3", shop::moneyText(line.outstanding));
    ui::makeNumeric(m_quantity);
    ui::form::row(fields(), nextRow(), QStringLiteral("还货数量："), m_quantity);
    finishLayout(QStringLiteral("客户还货"), "sl");
}

// The focus is set after the base class has handled the show event, so that it ends up in the
// quantity box.
void LoanReturnDialog::showEvent(QShowEvent *event)
{
    LoanLineDialog::showEvent(event);
    m_quantity->setFocus();
}

void LoanReturnDialog::save()
{
    if (m_quantity->text().trimmed().isEmpty()) {
        ui::information(this, QStringLiteral("请指定还货数量。"));
        m_quantity->setFocus();
        return;
    }
    if (ui::message(this, ui::Icon::Information, QStringLiteral("提示"), QStringLiteral("归还数据将被提交，是否继续？"),
                    ui::Buttons::OkCancel) != ui::Answer::Ok)
        return;
    // Without a handler id nothing is booked and the dialog stays open.
    const std::optional<qint64> handler = handlerId();
    if (!handler)
        return;
    loans::ReturnEntry e;
    e.loanLineId = m_line.id;
    e.number = m_number;
    // Passed on as typed; this dialog itself checks only that it is not blank.
    e.quantity = m_quantity->text();
    e.handlerId = *handler;
    e.date = m_date->date();
    e.remark = m_remark->text();
    e.operatorName = shop::currentOperator();
    const shop::SaveResult r = loans::saveLoanReturn(DataModule::instance()->connection(), e);
    if (!report(r)) {
        if (r.field == int(loans::Field::Quantity))
            m_quantity->setFocus();
        return;
    }
    accept();
}
