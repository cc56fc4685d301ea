/*
 * Takes the entries for fixed-asset bookings: an increase or decrease with its handler, or the
 * opening amount. Both dialogs pass the typed text and today's date to a finance function and
 * close with Accepted only if reportResult() says it was saved. AssetChangeDialog serves both
 * directions; the AssetChange given to its constructor sets the captions and is passed on with the
 * booking.
 */
#include "backoffice/finance/asset_dialogs.h"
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

AssetChangeDialog::AssetChangeDialog(finance::AssetChange change, QWidget *parent) : QDialog(parent), m_change(change)
{
    // Only the captions depend on this; the boxes and their checks are the same in both
    // directions.
    const bool increase = change == finance::AssetChange::Increase;
    setObjectName(QStringLiteral("Form107"));
    setWindowTitle(increase ? QStringLiteral("增加资产") : QStringLiteral("减少资产"));
    m_amount = finance::boxes::amountEdit(this, "edt1");
    m_handler = finance::boxes::choiceList(this, "cbb1");
    m_remark = ui::form::edit(this, "edt2");
    auto *ok = ui::form::button(this, "btn1", QStringLiteral("确定"));
    auto *cancel = ui::form::button(this, "btn2", QStringLiteral("取消"));
    auto *fields = new QGridLayout;
    fields->addWidget(
        ui::form::label(this, "lbl1", increase ? QStringLiteral("增加资产：") : QStringLiteral("减少资产：")), 0, 0);
    fields->addWidget(m_amount, 0, 1);
    ui::form::row(fields, 1, QStringLiteral("经办人："), m_handler);
    ui::form::row(fields, 2, QStringLiteral("附加说明："), m_remark);
    ui::form::layOut(this, finance::boxes::fieldsBox(this, fields), {ok, cancel}, 300);
    connect(ok, &QPushButton::clicked, this, &AssetChangeDialog::save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void AssetChangeDialog::showEvent(QShowEvent *event)
{
    // The handlers are read when the dialog is first shown, not in the constructor, so a database
    // error appears over a visible dialog.
    QDialog::showEvent(event);
    if (m_shown)
        return;
    // Set before the query, so a failed read is not repeated on a later show. A second fill would
    // also clear the handler already chosen.
    m_shown = true;
    try {
        finance::boxes::fillChoices(m_handler, QStringLiteral("SELECT id, ygmc FROM ygxx ORDER BY id"));
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}

void AssetChangeDialog::save()
{
    // With no handler chosen, chosenId() gives nullopt and the booking function decides what that
    // means. The date is taken at the moment of saving, not of opening.
    if (finance::boxes::reportResult(
            this, finance::bookAssetChange(DataModule::instance()->connection(), m_change, m_amount->text(),
                                           finance::boxes::chosenId(m_handler), m_remark->text(), sys::Clock::today())))
        accept();
}

AssetOpeningDialog::AssetOpeningDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form108"));
    setWindowTitle(QStringLiteral("固定资产期初建账"));
    m_amount = finance::boxes::amountEdit(this, "edt1");
    auto *ok = ui::form::button(this, "btn1", QStringLiteral("确定"));
    auto *cancel = ui::form::button(this, "btn2", QStringLiteral("取消"));
    auto *fields = new QGridLayout;
    ui::form::row(fields, 0, QStringLiteral("期初金额："), m_amount);
    ui::form::layOut(this, finance::boxes::fieldsBox(this, fields), {ok, cancel}, 280);
    connect(ok, &QPushButton::clicked, this, &AssetOpeningDialog::save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void AssetOpeningDialog::save()
{
    // No handler or remark belongs to an opening amount, just the sum and today's date.
    if (finance::boxes::reportResult(this, finance::bookOpeningAssets(DataModule::instance()->connection(),
                                                                      m_amount->text(), sys::Clock::today())))
        accept();
}
