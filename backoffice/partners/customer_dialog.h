#pragma once
#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The customer entry dialog "增删除客户": Tag 0 adds, Tag 1 modifies the row `editId`.
// The ordinary customer "普通客户" keeps its name.
class CustomerDialog : public QDialog
{
    Q_OBJECT
  public:
    explicit CustomerDialog(QWidget *parent = nullptr);

    int Tag = 0;
    qint64 editId = -1;

    QGroupBox *grp1;
    QLineEdit *edt1, *edt2, *edt3, *edt4, *edt5;
    QPlainTextEdit *mmo1;
    QCheckBox *chk1;
    QLabel *lbl7;
    QPushButton *btn1, *btn2;

  Q_SIGNALS:
    void saved(qint64 id);

  public Q_SLOTS:
    void btn1Click();

  protected:
    void showEvent(QShowEvent *event) override;
};
