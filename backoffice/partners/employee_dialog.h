#pragma once
#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

// The employee entry dialog "增加员工": Tag 0 adds, Tag 1 modifies the row `editId`.
class EmployeeDialog : public QDialog
{
    Q_OBJECT
  public:
    explicit EmployeeDialog(QWidget *parent = nullptr);

    int Tag = 0;
    qint64 editId = -1;

    QGroupBox *grp1;
    QLineEdit *edt1, *edt2, *edt3, *edt4, *edt5;
    QCheckBox *chk1, *chk2, *chk3;
    QPushButton *btn1, *btn2;

  Q_SIGNALS:
    void saved(qint64 id);

  public Q_SLOTS:
    void btn1Click();
};
