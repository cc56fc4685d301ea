/*
 * Asks for a warehouse and a handler and turns the answer into a document list statement for the
 * caller. The type and the period are fixed when the dialog is built; only the two names are
 * chosen here. The constructor fills both boxes from the database, and confirm builds the
 * statement and passes it to the callback. The dialog runs no document query itself, so loading
 * and showing the result is up to the callback.
 */
#include "backoffice/inventory/loss_overflow_filter.h"

#include "backoffice/shared/query_controls.h"
#include "platform/db/error.h"
#include "platform/ui/form_parts.h"
#include "platform/ui/msg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>

LossOverflowFilter::LossOverflowFilter(inventory::LossKind kind, const QDate &from, const QDate &to,
                                       std::function<void(const lists::Statement &)> show, QWidget *parent)
    : QDialog(parent), m_kind(kind), m_from(from), m_to(to), m_show(std::move(show))
{
    setObjectName(QStringLiteral("Form95"));
    const bool loss = kind == inventory::LossKind::Loss;
    setWindowTitle(loss ? QStringLiteral("库存报损查询") : QStringLiteral("库存报溢查询"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto *group = new QGroupBox(this);
    group->setObjectName(QStringLiteral("grp1"));
    m_warehouse = new QComboBox(group);
    m_warehouse->setObjectName(QStringLiteral("cbb1"));
    m_handler = new QComboBox(group);
    m_handler->setObjectName(QStringLiteral("cbb2"));
    auto *grid = new QGridLayout(group);
    grid->addWidget(ui::form::label(group, "lbl1", loss ? QStringLiteral("报损仓库：") : QStringLiteral("报溢仓库：")),
                    0, 0);
    grid->addWidget(m_warehouse, 0, 1);
    grid->addWidget(ui::form::label(group, "lbl2", QStringLiteral("经  办  人：")), 1, 0);
    grid->addWidget(m_handler, 1, 1);
    QPushButton *ok = ui::form::button(this, "btn1", QStringLiteral("确定"));
    QPushButton *cancel = ui::form::button(this, "btn2", QStringLiteral("取消"));
    ui::form::layOut(this, group, {ok, cancel}, 300);
    connect(ok, &QPushButton::clicked, this, &LossOverflowFilter::confirm);
    connect(cancel, &QPushButton::clicked, this, &LossOverflowFilter::reject);

    // The two lists are read in separate try blocks, so a failure with the warehouses still leaves
    // the handlers to choose from. Each failure has its own code, which tells the two reads apart.
    try {
        lists::fillNames(m_warehouse, QStringLiteral("所有仓库"), QStringLiteral("SELECT ckmc FROM ckxx ORDER BY id"));
    } catch (const db::Error &) {
        ui::information(this, QStringLiteral("Error Code: 0x950001"));
    }
    try {
        lists::fillNames(m_handler, QStringLiteral("所有经办人"), QStringLiteral("SELECT ygmc FROM ygxx ORDER BY id"));
    } catch (const db::Error &) {
        ui::information(this, QStringLiteral("Error Code: 0x950002"));
    }
}

// The callback runs first, while the dialog is still open, and the dialog closes afterwards.
// Without a callback it just closes.
void LossOverflowFilter::confirm()
{
    if (m_show)
        m_show(inventory::documentList(m_kind, m_from, m_to, lists::chosenName(m_warehouse),
                                       lists::chosenName(m_handler)));
    accept();
}
