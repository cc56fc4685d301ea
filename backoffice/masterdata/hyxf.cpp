/*
 * Adds money to a member's account through members::topUp. The member comes from the labels, which
 * the opener has to fill before showing: number and name are read back from them when saving. The
 * typed amount is parsed first, and unusable input is thrown as a refusal, so that it takes the
 * same path as a refusal from topUp. Success sends saved and closes without a message; a failure
 * leaves the dialog open.
 */
#include "backoffice/masterdata/hyxf.h"
#include "backoffice/foundation/dm.h"
#include "backoffice/masterdata/members_save.h"
#include "backoffice/masterdata/members_ui.h"
#include "common/numbers.h"
#include "common/session.h"
#include "platform/db/error.h"
#include "platform/sys/clock.h"
#include "platform/ui/msg.h"
#include "platform/ui/numedit.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TForm125::TForm125(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form125"));
    setWindowTitle(QStringLiteral("会员续费"));
    resize(320, 220);

    grp1 = new QGroupBox(QStringLiteral("会员信息"), this);
    grp1->setObjectName(QStringLiteral("grp1"));
    auto label = [this](const char *name) {
        auto *l = new QLabel(grp1);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    // lbl4 and lbl5 are data as well as display, so they must hold the bare number and name
    // without added text. lbl6 is not read when saving.
    lbl4 = label("lbl4");
    lbl5 = label("lbl5");
    lbl6 = label("lbl6");
    auto *info = new QFormLayout(grp1);
    info->addRow(QStringLiteral("会员编号："), lbl4);
    info->addRow(QStringLiteral("会员名称："), lbl5);
    info->addRow(QStringLiteral("帐户余额："), lbl6);

    lbl7 = new QLabel(QStringLiteral("续费金额："), this);
    lbl7->setObjectName(QStringLiteral("lbl7"));
    edt1 = new QLineEdit(QStringLiteral("0"), this);
    edt1->setObjectName(QStringLiteral("edt1"));
    // The box starts at 0, which parses as a number, so an untouched amount reaches topUp rather
    // than being refused here.
    ui::makeNumeric(edt1);
    btn1 = new QPushButton(QStringLiteral("保存"), this);
    btn1->setObjectName(QStringLiteral("btn1"));
    btn2 = new QPushButton(QStringLiteral("取消"), this);
    btn2->setObjectName(QStringLiteral("btn2"));
    btn1->setAutoDefault(false);
    btn2->setAutoDefault(false);

    auto *amount = new QHBoxLayout;
    amount->addWidget(lbl7);
    amount->addWidget(edt1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btn1);
    buttons->addWidget(btn2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grp1);
    layout->addLayout(amount);
    layout->addLayout(buttons);

    connect(btn1, &QPushButton::clicked, this, &TForm125::btn1Click);
    connect(btn2, &QPushButton::clicked, this, &TForm125::btn2Click);
}

void TForm125::btn2Click() { close(); }

void TForm125::btn1Click()
{
    // Holds no value when the text is not a number, which keeps bad input apart from a real 0.
    const std::optional<double> amount = shop::parseNumber(edt1->text());
    members::TopUp t;
    t.memberId = lbl4->text();
    t.memberName = lbl5->text();
    // The 0 is only a filler: with input such as "abc" the throw below comes before topUp can use
    // it.
    t.amount = amount.value_or(0);
    // Operator and date are taken at the moment of saving, not when the dialog was opened.
    t.operatorName = shop::currentOperator();
    t.date = sys::Clock::today();
    try {
        // Thrown inside the try so that the handler below shows the text and puts the focus back
        // on edt1.
        if (!amount)
            throw members::Refused(QStringLiteral("输入金额不正确，请重新输入。"), QStringLiteral("edt1"));
        members::topUp(DataModule1->con(), t);
    } catch (const members::Refused &r) {
        members::showRefused(this, r);
        return;
    } catch (const db::StepError &e) {
        ui::error(this, e.stepText());
        return;
    } catch (const db::Error &e) {
        ui::error(this, e.message());
        return;
    }
    // Listeners hear of the new balance before the dialog closes.
    emit saved();
    accept();
}
