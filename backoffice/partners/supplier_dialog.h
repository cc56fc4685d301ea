#pragma once
#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;

// The supplier entry dialog "新增供货商". It adds a supplier, or modifies the row `editId`
// when the list opens it for the current row. Tag 0: opened by the list; Tag 51: opened by
// the supplier picker. The dialog stays open after a save.
class SupplierDialog : public QDialog
{
    Q_OBJECT
  public:
    explicit SupplierDialog(QWidget *parent = nullptr);

    int Tag = 0;
    qint64 editId = -1; // -1: add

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
