#pragma once
#include <QString>

class QCheckBox;
class QDialog;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;

namespace partners
{

// The boxes of the supplier dialog and of the customer picker's dialog, one under another:
// the name (edt1), the contact person (edt2), the telephone and the address (edt3 and edt4,
// in the order the dialog shows them), the remark (mmo1), the balance (edt5) and the default
// flag (chk1); the buttons 保存 (btn1) and 退出 (btn2); the status bar (stat1). Enter in the
// remark moves on to the next box.
struct ContactBoxes {
    QLineEdit *name, *contact, *phone, *address, *balance;
    QPlainTextEdit *remark;
    QCheckBox *isDefault;
    QPushButton *saveButton, *quitButton;
    QStatusBar *status;
};

// What the dialogs show differently.
struct ContactTexts {
    QString nameLabel;    // "供货商名称："
    bool addressFirst;    // edt3 holds the address and edt4 the telephone
    QString balanceLabel; // "期初应付："
    QString balanceText;  // what the balance box holds at first
    bool numericBalance;  // the balance box takes a number only
    QString defaultText;  // the default flag's text
    int minWidth;
};

// Builds the boxes on `dialog` and lays them out.
ContactBoxes buildContactBoxes(QDialog *dialog, const ContactTexts &texts);

} // namespace partners
