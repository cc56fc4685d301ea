/*
 * Asks for a new stock minimum for one goods item and writes it to the database. 修改 passes the
 * text just as typed to inventory::changeMinimumStock, and only a result that is ok closes the
 * dialog; after a refusal or a failure it stays open with the input kept.
 */
#include "backoffice/inventory/minimum_stock_dialog.h"
#include "backoffice/core/logic/data_module.h"
#include "backoffice/inventory/logic/stock_views.h"
#include "platform/db/error.h"
#include "platform/ui/form_parts.h"
#include "platform/ui/msg.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

MinimumStockDialog::MinimumStockDialog(const QString &spid, const QString &spmc, const QString &minimum,
                                       QWidget *parent)
    : QDialog(parent), m_spid(spid)
{
    setObjectName(QStringLiteral("Form92"));
    setWindowTitle(QStringLiteral("修改库存下限"));
    QLabel *name = ui::form::label(this, "lbl2", spmc);
    m_minimum = ui::form::edit(this, "edt1", minimum);
    QPushButton *change = ui::form::button(this, "btn1", QStringLiteral("修改"));
    QPushButton *cancel = ui::form::button(this, "btn2", QStringLiteral("取消"));
    auto *fields = new QGridLayout;
    ui::form::row(fields, 0, QStringLiteral("商品名称："), name);
    ui::form::row(fields, 1, QStringLiteral("修改库存下限："), m_minimum);
    ui::form::layOut(this, fields, {change, cancel}, nullptr, 300);
    connect(change, &QPushButton::clicked, this, &MinimumStockDialog::change);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void MinimumStockDialog::change()
{
    // Either the call or the catch below replaces this value, so its empty message is not shown to
    // the user.
    shop::SaveResult result = shop::SaveResult::error(QString());
    try {
        result = inventory::changeMinimumStock(DataModule::instance()->connection(), m_spid, m_minimum->text());
    } catch (const db::Error &) {
        result = shop::SaveResult::failed(QStringLiteral("更新最低库存失败。"));
    }
    if (result.ok()) {
        accept();
        return;
    }
    // A failed write gets the error box, any other refusal the information box; both then reach
    // setFocus(), so the number can be corrected at once.
    if (result.failed())
        ui::error(this, result.message);
    else
        ui::information(this, result.message);
    m_minimum->setFocus();
}
