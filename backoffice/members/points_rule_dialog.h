#pragma once
#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The points rule dialog "积分设置": the spending that earns one point, and whether the rest
// carries over. The opener fills edt1 and chk1 from the stored rule.
class PointsRuleDialog : public QDialog {
    Q_OBJECT
public:
    explicit PointsRuleDialog(QWidget *parent = nullptr);

    QLabel *lbl1;
    QLineEdit *edt1;
    QCheckBox *chk1;
    QPushButton *btn1;
    QPushButton *btn2;

public Q_SLOTS:
    void btn1Click();
    void btn2Click();
};
