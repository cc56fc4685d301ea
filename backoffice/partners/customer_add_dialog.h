#pragma once
#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;

// "新增客户", opened by the customer picker. Stays open after a save.
class CustomerAddDialog : public QDialog
{
    Q_OBJECT
  public:
    explicit CustomerAddDialog(QWidget *parent = nullptr);

    QLineEdit *edt1, *edt2, *edt3, *edt4, *edt5;
    QPlainTextEdit *mmo1;
    QCheckBox *chk1;
    QPushButton *btn1, *btn2;
    QStatusBar *stat1;

  Q_SIGNALS:
    void saved(qint64 id);

  public Q_SLOTS:
    void btn1Click();
};
