/*
 * Asks for a new quantity for one count and stores it. The constructor shows the goods data as
 * plain labels and puts the present quantity in the only edit; confirm sends the typed text to
 * changeCount, then runs the caller's reload after a success. The Count passed in supplies the
 * goods id and the warehouse id that identify the record.
 */
#include "backoffice/inventory/count_change_dialog.h"

#include "backoffice/core/logic/data_module.h"
#include "backoffice/inventory/logic/stocktaking.h"
#include "platform/ui/form_parts.h"
#include "platform/ui/msg.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// The count is copied and the callback moved in, so the caller's Count need not outlive the
// dialog.
CountChangeDialog::CountChangeDialog(const Count &count, std::function<void()> reload, QWidget *parent)
    : QDialog(parent), m_count(count), m_reload(std::move(reload))
{
    setObjectName(QStringLiteral("Form90"));
    setWindowTitle(QStringLiteral("修改盘点数量"));
    // Removes the question mark button from the title bar.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto *group = new QGroupBox(QStringLiteral("商品信息"), this);
    group->setObjectName(QStringLiteral("grp1"));
    auto *grid = new QGridLayout(group);
    grid->addWidget(ui::form::label(group, "lbl1", QStringLiteral("商品名称：")), 0, 0);
    grid->addWidget(ui::form::label(group, "lbl5", count.spmc), 0, 1);
    grid->addWidget(ui::form::label(group, "lbl2", QStringLiteral("单        位：")), 0, 2);
    grid->addWidget(ui::form::label(group, "lbl7", count.dw), 0, 3);
    grid->addWidget(ui::form::label(group, "lbl3", QStringLiteral("商品编号：")), 1, 0);
    grid->addWidget(ui::form::label(group, "lbl6", count.spid), 1, 1);
    grid->addWidget(ui::form::label(group, "lbl4", QStringLiteral("规格型号：")), 1, 2);
    grid->addWidget(ui::form::label(group, "lbl8", count.ggxh), 1, 3);
    m_quantity = ui::form::edit(this, "edt1", count.pdsl);
    auto *body = new QGridLayout;
    body->addWidget(group, 0, 0, 1, 2);
    body->addWidget(ui::form::label(this, "lbl9", QStringLiteral("修改盘点数量：")), 1, 0);
    body->addWidget(m_quantity, 1, 1);
    QPushButton *ok = ui::form::button(this, "btn1", QStringLiteral("确定"));
    QPushButton *cancel = ui::form::button(this, "btn2", QStringLiteral("取消"));
    ui::form::layOut(this, body, {ok, cancel}, nullptr, 360);
    connect(ok, &QPushButton::clicked, this, &CountChangeDialog::confirm);
    connect(cancel, &QPushButton::clicked, this, &CountChangeDialog::reject);
}

// The text goes on unparsed, so this dialog makes no judgement on what a valid quantity is;
// changeCount answers that through its result.
void CountChangeDialog::confirm()
{
    const shop::SaveResult changed =
        inventory::changeCount(DataModule::instance()->connection(), m_count.spid, m_count.ck, m_quantity->text());
    // A refusal shows the message from the result and skips the reload. An empty callback is
    // allowed and simply means no refresh.
    if (!changed.ok())
        ui::information(this, changed.message);
    else if (m_reload)
        m_reload();
    // Reached on both paths, so the dialog closes after a refusal too.
    accept();
}
