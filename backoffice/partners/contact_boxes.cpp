/*
 * Builds one set of contact entry boxes that several dialogs can share, with the differences
 * passed in as ContactTexts. The widgets are created first, then placed in a grid with the buttons
 * and status bar. The caller gets plain pointers to them, fills in or reads the boxes and connects
 * the buttons itself, since no signal is connected here.
 */
#include "backoffice/partners/contact_boxes.h"
#include "platform/ui/enterastab.h"
#include "platform/ui/form_parts.h"
#include "platform/ui/numedit.h"

#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>

namespace partners
{

ContactBoxes buildContactBoxes(QDialog *dialog, const ContactTexts &texts)
{
    ContactBoxes b;
    b.name = ui::form::edit(dialog, "edt1");
    b.contact = ui::form::edit(dialog, "edt2");
    QLineEdit *third = ui::form::edit(dialog, "edt3");
    // The third and fourth boxes keep their object names and grid rows; only their meaning
    // changes. With addressFirst set, edt3 is returned as address and edt4 as phone; otherwise
    // edt3 is phone and edt4 is address.
    QLineEdit *fourth = ui::form::edit(dialog, "edt4");
    b.phone = texts.addressFirst ? fourth : third;
    b.address = texts.addressFirst ? third : fourth;
    b.remark = ui::form::memo(dialog, "mmo1");
    ui::moveFocusOnEnter(b.remark); // the remark is one line of the form
    // Both branches must set the object name edt5 and the starting text, so that callers can treat
    // either kind of box as the same QLineEdit.
    if (texts.numericBalance) {
        b.balance = new ui::NumEdit(dialog);
        b.balance->setObjectName(QStringLiteral("edt5"));
        b.balance->setText(texts.balanceText);
    } else {
        b.balance = ui::form::edit(dialog, "edt5", texts.balanceText);
    }
    b.isDefault = ui::form::check(dialog, "chk1", texts.defaultText);
    b.saveButton = ui::form::button(dialog, "btn1", QStringLiteral("保存"));
    b.quitButton = ui::form::button(dialog, "btn2", QStringLiteral("退出"));
    b.status = ui::form::statusBar(dialog, "stat1");

    auto *g = new QGridLayout;
    const QString phoneLabel = QStringLiteral("联系电话：");
    const QString addressLabel = QStringLiteral("联系地址：");
    ui::form::row(g, 0, texts.nameLabel, b.name);
    ui::form::row(g, 1, QStringLiteral("联系人："), b.contact);
    // The label choice must follow the same addressFirst test as the pointers above, or a
    // telephone would be saved as an address.
    ui::form::row(g, 2, texts.addressFirst ? addressLabel : phoneLabel, third);
    ui::form::row(g, 3, texts.addressFirst ? phoneLabel : addressLabel, fourth);
    ui::form::row(g, 4, QStringLiteral("备注："), b.remark);
    ui::form::row(g, 5, texts.balanceLabel, b.balance);
    g->addWidget(b.isDefault, 6, 1);
    ui::form::layOut(dialog, g, {b.saveButton, b.quitButton}, b.status, texts.minWidth);
    return b;
}

} // namespace partners
