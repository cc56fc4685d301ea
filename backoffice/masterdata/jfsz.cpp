/*
 * Edits the rule for earning points: how much spending gives one point, and whether the remainder
 * carries over to the next purchase. The amount goes to members::savePointsRule as typed text,
 * together with the checkbox state. A refusal or database error is shown and the dialog stays
 * open; only a save without an exception reaches accept().
 */
#include "backoffice/masterdata/jfsz.h"
#include "backoffice/foundation/dm.h"
#include "backoffice/masterdata/members_save.h"
#include "backoffice/masterdata/members_ui.h"
#include "platform/db/error.h"
#include "platform/ui/msg.h"
#include "platform/ui/numedit.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TForm124::TForm124(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form124"));
    setWindowTitle(QStringLiteral("积分设置"));
    resize(360, 150);

    lbl1 = new QLabel(QStringLiteral("每积一分的消费金额："), this);
    lbl1->setObjectName(QStringLiteral("lbl1"));
    edt1 = new QLineEdit(this);
    edt1->setObjectName(QStringLiteral("edt1"));
    ui::makeNumeric(edt1);
    // With 10 per point, a purchase of 25 gives 2 points and leaves 5. As the caption says,
    // ticking the box carries that 5 into the next purchase.
    chk1 = new QCheckBox(QStringLiteral("积分后的消费余额累计到下次消费"), this);
    chk1->setObjectName(QStringLiteral("chk1"));
    btn1 = new QPushButton(QStringLiteral("确定"), this);
    btn1->setObjectName(QStringLiteral("btn1"));
    btn2 = new QPushButton(QStringLiteral("取消"), this);
    btn2->setObjectName(QStringLiteral("btn2"));
    // Enter in the amount box therefore does not save; the user has to press the button.
    btn1->setAutoDefault(false);
    btn2->setAutoDefault(false);

    auto *row = new QHBoxLayout;
    row->addWidget(lbl1);
    row->addWidget(edt1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btn1);
    buttons->addWidget(btn2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(chk1);
    layout->addLayout(buttons);

    connect(btn1, &QPushButton::clicked, this, &TForm124::btn1Click);
    // The constructor ends without reading the stored rule: edt1 is empty and chk1 unticked at
    // this point.
    connect(btn2, &QPushButton::clicked, this, &TForm124::btn2Click);
}

// Closing a visible dialog this way rejects it, so nothing is stored and the caller gets Rejected.
void TForm124::btn2Click() { close(); }

void TForm124::btn1Click()
{
    try {
        members::savePointsRule(DataModule1->con(), edt1->text(), chk1->isChecked());
    } catch (const members::Refused &r) {
        members::showRefused(this, r);
        return;
    } catch (const db::StepError &e) {
        // Placed ahead of the db::Error handler so the step text is shown for a failed step.
        ui::error(this, e.stepText());
        return;
    } catch (const db::Error &e) {
        ui::error(this, e.message());
        return;
    }
    accept();
}
