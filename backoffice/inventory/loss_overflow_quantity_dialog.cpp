/*
 * Takes one quantity and writes it, either as a new working line or as the new quantity of an
 * existing one. The mode given to the constructor sets the group title and, in confirm, which of
 * the two inventory functions is called. Those functions receive the text as typed and answer with
 * a result, so the rules for a valid quantity are not kept here. The dialog closes only after a
 * successful write.
 */
#include "backoffice/inventory/loss_overflow_quantity_dialog.h"

#include "backoffice/core/logic/data_module.h"
#include "common/session.h"
#include "platform/ui/form_parts.h"
#include "platform/ui/msg.h"
#include "platform/ui/numedit.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

LossOverflowQuantityDialog::LossOverflowQuantityDialog(Mode mode, inventory::LossKind kind, const QString &number,
                                                       const inventory::LineGoods &goods, const QString &idate,
                                                       const QString &quantity, std::function<void()> reload,
                                                       QWidget *parent)
    : QDialog(parent), m_mode(mode), m_kind(kind), m_number(number), m_goods(goods), m_idate(idate),
      m_reload(std::move(reload))
{
    setObjectName(QStringLiteral("Form94"));
    const QString goodsText = inventory::shortText(kind) + QStringLiteral("商品");
    setWindowTitle(QStringLiteral("添加") + goodsText);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto *group = new QGroupBox(mode == Mode::Add ? QStringLiteral("添加商品") : QStringLiteral("修改数量"), this);
    group->setObjectName(QStringLiteral("grp1"));
    QLabel *name = ui::form::label(group, "lbl2", goodsText + QStringLiteral("：") + goods.spmc);
    name->setAlignment(Qt::AlignHCenter);
    // Starts with the caller's proposal: the stock figure when adding, the line's present quantity
    // when changing.
    m_quantity = ui::form::edit(group, "edt1", quantity);
    ui::makeNumeric(m_quantity);
    auto *box = new QVBoxLayout(group);
    box->addWidget(name);
    box->addWidget(ui::form::label(group, "lbl1", QStringLiteral("修改") + goodsText + QStringLiteral("数量：")));
    box->addWidget(m_quantity);
    QPushButton *ok = ui::form::button(this, "btn1", QStringLiteral("确定"));
    QPushButton *cancel = ui::form::button(this, "btn2", QStringLiteral("取消"));
    ui::form::layOut(this, group, {ok, cancel}, 320);
    connect(ok, &QPushButton::clicked, this, &LossOverflowQuantityDialog::confirm);
    connect(cancel, &QPushButton::clicked, this, &LossOverflowQuantityDialog::reject);
}

void LossOverflowQuantityDialog::confirm()
{
    db::Connection &c = DataModule::instance()->connection();
    // Adding needs the goods and the operator to create the line; changing needs only idate to
    // find it, and leaves the operator out.
    const shop::SaveResult written =
        m_mode == Mode::Add
            ? inventory::addLine(c, m_kind, m_number, m_goods, m_quantity->text(), shop::currentOperator())
            : inventory::changeLineQuantity(c, m_kind, m_number, m_idate, m_quantity->text());
    // A refusal shows the function's own message and keeps the dialog open with the typed text, so
    // the user can correct it.
    if (!written.ok()) {
        ui::message(this, ui::Icon::Information, QStringLiteral("提示"), written.message);
        return;
    }
    // Closes first and reloads afterwards. On cancel or refusal the callback is not run, because
    // no line has changed.
    accept();
    if (m_reload)
        m_reload();
}
