#pragma once
#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The level dialog "新增会员级别" / "修改会员级别". Tag 0 adds, 1 changes the level in edt1.
class MemberLevelDialog : public QDialog {
    Q_OBJECT
public:
    explicit MemberLevelDialog(QWidget *parent = nullptr);

    int Tag = 0;

    QGroupBox *grp1;
    QLineEdit *edt1; // number
    QLineEdit *edt2; // name
    QLineEdit *edt3; // discount rate
    QLineEdit *edt4; // points lower bound
    QLineEdit *edt5; // points upper bound
    QLabel *lbl6;
    QPushButton *btn1;
    QPushButton *btn2;

Q_SIGNALS:
    void saved();

public Q_SLOTS:
    void btn1Click();
    void btn2Click();
};
