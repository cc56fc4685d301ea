#pragma once
#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The top-up dialog "会员续费": adds money to the stored value of the member the opener put
// into lbl4 (number), lbl5 (name) and lbl6 (balance).
class TopUpDialog : public QDialog {
    Q_OBJECT
public:
    explicit TopUpDialog(QWidget *parent = nullptr);

    QGroupBox *grp1;
    QLabel *lbl4; // member number
    QLabel *lbl5; // member name
    QLabel *lbl6; // balance
    QLabel *lbl7;
    QLineEdit *edt1; // amount
    QPushButton *btn1;
    QPushButton *btn2;

Q_SIGNALS:
    void saved();

public Q_SLOTS:
    void btn1Click();
    void btn2Click();
};
