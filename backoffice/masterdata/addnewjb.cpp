/*
 * Collects one member level in a dialog and passes the texts as typed to members::saveLevel, which
 * either returns or throws. A refusal or database error is shown and leaves the dialog open with
 * its input intact. On success the saved signal goes out first, then the message appears, and
 * accept() closes the window last.
 */
#include "backoffice/masterdata/addnewjb.h"
#include "backoffice/foundation/dm.h"
#include "backoffice/masterdata/members_save.h"
#include "backoffice/masterdata/members_ui.h"
#include "platform/db/error.h"
#include "platform/ui/msg.h"
#include "platform/ui/numedit.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

TForm123::TForm123(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form123"));
    resize(340, 280);

    grp1 = new QGroupBox(QStringLiteral("级别设置"), this);
    grp1->setObjectName(QStringLiteral("grp1"));
    auto edit = [this](const char *name) {
        auto *e = new QLineEdit(grp1);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    edt1 = edit("edt1");
    edt2 = edit("edt2");
    edt3 = edit("edt3");
    edt3->setText(QStringLiteral("0.0"));
    ui::makeNumeric(edt3);
    edt4 = edit("edt4");
    edt5 = edit("edt5");
    // The points bounds take digits only, so no sign, decimal point or space can be typed. The
    // pattern also matches an empty box, so saveLevel can receive empty text.
    for (QLineEdit *e : {edt4, edt5})
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
    // The discount is a factor on the price: at 0.9 an article of 100 costs 90, at 1 it stays at
    // 100.
    lbl6 = new QLabel(QStringLiteral("0.9 为 9 折\n1 为不折扣"), grp1);
    lbl6->setObjectName(QStringLiteral("lbl6"));

    auto *form = new QFormLayout(grp1);
    form->addRow(QStringLiteral("级别编号："), edt1);
    form->addRow(QStringLiteral("级别名称："), edt2);
    form->addRow(QStringLiteral("级别折扣："), edt3);
    form->addRow(QString(), lbl6);
    form->addRow(QStringLiteral("积分下限："), edt4);
    form->addRow(QStringLiteral("积分上限："), edt5);

    btn1 = new QPushButton(QStringLiteral("保存"), this);
    btn1->setObjectName(QStringLiteral("btn1"));
    btn2 = new QPushButton(QStringLiteral("退出"), this);
    btn2->setObjectName(QStringLiteral("btn2"));
    // With auto-default off, Enter in an edit box does not press either button.
    btn1->setAutoDefault(false);
    btn2->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btn1);
    buttons->addWidget(btn2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grp1);
    layout->addLayout(buttons);

    connect(btn1, &QPushButton::clicked, this, &TForm123::btn1Click);
    connect(btn2, &QPushButton::clicked, this, &TForm123::btn2Click);
}

void TForm123::btn2Click() { close(); }

void TForm123::btn1Click()
{
    // Filled by position, so this order must follow the field order of LevelForm.
    members::LevelForm form{edt1->text(), edt2->text(), edt3->text(), edt4->text(), edt5->text()};
    try {
        // The last argument is true for Tag 0 and false for any other value, so Tag must be right
        // before the save.
        members::saveLevel(DataModule1->con(), form, Tag == 0);
    } catch (const members::Refused &r) {
        members::showRefused(this, r);
        return;
    } catch (const db::StepError &e) {
        // Handled ahead of db::Error so that a failed step shows its step text.
        ui::error(this, e.stepText());
        return;
    } catch (const db::Error &e) {
        ui::error(this, e.message());
        return;
    }
    emit saved();
    ui::information(this, QStringLiteral("会员级别保存成功。"));
    accept();
}
