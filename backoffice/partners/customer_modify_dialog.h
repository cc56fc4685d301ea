/*
 * Declares a dialog of edit boxes, a check box, two buttons and a status bar that works on the one
 * customer named by a public id field and reports through a signal carrying an id.
 */
#pragma once
#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;

// "修改客户", opened by the customer picker on its current row (`customerId`).
class CustomerModifyDialog : public QDialog
{
    Q_OBJECT
  public:
    explicit CustomerModifyDialog(QWidget *parent = nullptr);

    qint64 customerId = -1;

    QLineEdit *edt1, *edt2, *edt3, *edt4, *edt5;
    QPlainTextEdit *mmo1;
    QCheckBox *chk1;
    QPushButton *btn1, *btn2;
    QStatusBar *stat1;

  Q_SIGNALS:
    void saved(qint64 id);

  public Q_SLOTS:
    void btn1Click();

  protected:
    void showEvent(QShowEvent *event) override;
};
