#pragma once
#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;

// The supplier modify dialog "修改供应商信息", opened by the supplier picker on its current
// row. The dialog stays open after a save.
class SupplierModifyDialog : public QDialog
{
    Q_OBJECT
  public:
    explicit SupplierModifyDialog(QWidget *parent = nullptr);

    // Fills the boxes from the supplier `id` and keeps the id for the saves.
    void load(qint64 id);
    qint64 supplierId() const { return m_id; }

    QLineEdit *edt1, *edt2, *edt3, *edt4, *edt5;
    QPlainTextEdit *mmo1;
    QCheckBox *chk1;
    QPushButton *btn1, *btn2;
    QStatusBar *stat1;

  Q_SIGNALS:
    void saved(qint64 id);

  public Q_SLOTS:
    void btn1Click();

  private:
    qint64 m_id = -1;
};
