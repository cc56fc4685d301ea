/*
 * Asks for one quantity and either adds a goods item to a plan or changes its line there. The mode
 * fixed at construction settles both the action and the plan, and the button and Enter lead to the
 * same confirm(). After the write the opener is told to list the plan again before the dialog
 * closes.
 */
#include "backoffice/purchasing/plan_quantity_dialog.h"
#include "backoffice/core/logic/data_module.h"
#include "backoffice/purchasing/logic/plans.h"
#include "backoffice/purchasing/plan_opener.h"
#include "platform/db/error.h"
#include "platform/ui/form_parts.h"
#include "platform/ui/msg.h"
#include "platform/ui/numedit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using purchasing::Plan;

// `plans` is kept as a plain pointer and may be null; the dialog does not own it. `quantity` is
// only the starting text of the field.
PlanQuantityDialog::PlanQuantityDialog(Mode mode, const QString &spid, const QString &quantity,
                                       purchasing::PlanListOpener *plans, QWidget *parent)
    : QDialog(parent), m_mode(mode), m_spid(spid), m_plans(plans)
{
    setObjectName(QStringLiteral("Form75"));
    setWindowTitle(QStringLiteral("修改数量"));
    m_quantity = new ui::NumEdit(this);
    m_quantity->setObjectName(QStringLiteral("edt1"));
    m_quantity->setText(quantity);
    QPushButton *ok = ui::form::button(this, "btn1", QStringLiteral("确定"));
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("输入参考数量："), this));
    row->addWidget(m_quantity, 1);
    row->addWidget(ok);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(new QLabel(QStringLiteral("该数量仅作为进退货参考值，\n对实际库存量不产生影响。"), this));
    setFixedSize(320, 120);
    connect(ok, &QPushButton::clicked, this, &PlanQuantityDialog::confirm);
    connect(m_quantity, &QLineEdit::returnPressed, this, &PlanQuantityDialog::confirm);
}

void PlanQuantityDialog::confirm()
{
    // The four modes split into two answers: AddReturn gives adding = true and Plan::Return,
    // ChangePurchase gives adding = false and Plan::Purchase.
    const bool adding = m_mode == Mode::AddPurchase || m_mode == Mode::AddReturn;
    const Plan plan = m_mode == Mode::AddPurchase || m_mode == Mode::ChangePurchase ? Plan::Purchase : Plan::Return;
    QString message;
    db::Connection &c = DataModule::instance()->connection();
    try {
        const bool done = adding ? purchasing::addToPlan(c, plan, m_spid, m_quantity->text(), &message)
                                 : purchasing::changePlanQuantity(c, plan, m_spid, m_quantity->text(), &message);
        // A refusal without an exception keeps the dialog open with the typed quantity, and the
        // plan list is not reloaded.
        if (!done) {
            ui::information(this, message);
            return;
        }
    } catch (const db::Error &) {
        // A failed change also stays open, with an error number that depends on the plan, so the
        // user can try again.
        if (!adding) {
            ui::information(this, plan == Plan::Purchase ? QStringLiteral("错误号：0x750002")
                                                         : QStringLiteral("错误号：0x750003"));
            return;
        }
        // An insert that fails (the goods item is in the plan already) closes all the same.
        ui::information(this, QStringLiteral("错误号：0x750001"));
    }
    if (m_plans)
        m_plans->reloadPlan(plan);
    accept();
}
