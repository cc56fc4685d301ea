#pragma once
#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;

// The member dialog "新增会员信息" / "修改会员信息". Tag 0 adds, 1 changes the member in edt1.
class MemberDialog : public QDialog {
    Q_OBJECT
public:
    explicit MemberDialog(QWidget *parent = nullptr);

    int Tag = 0;

    QGroupBox *grp1;
    QLineEdit *edt1; // number
    QLineEdit *edt2; // name
    QComboBox *cbb1; // level
    QLineEdit *edt3; // points
    QLineEdit *edt4; // password
    QLineEdit *edt5; // confirmation
    QLineEdit *edt6; // phone
    QDateEdit *dtp1; // join date
    QDateEdit *dtp2; // expiry date
    QDateEdit *dtp3; // birthday
    QCheckBox *chk1; // has an expiry date
    QCheckBox *chk2; // upgrade by points
    QCheckBox *chk3; // card enabled
    QLineEdit *edt7; // remark
    QPushButton *btn1;
    QPushButton *btn2;

Q_SIGNALS:
    // After a save: the opener refreshes its member list.
    void saved();

public Q_SLOTS:
    void btn1Click();
    void btn2Click();
    void chk1Click();
};
