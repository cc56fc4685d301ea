#pragma once
#include <QDialog>

class QLineEdit;

// "修改库存下限" (Form92): the minimum stock of one goods item (edt1), written by 修改 (btn1),
// which closes the dialog once written; 取消 (btn2) closes it.
class MinimumStockDialog : public QDialog
{
    Q_OBJECT
  public:
    MinimumStockDialog(const QString &spid, const QString &spmc, const QString &minimum, QWidget *parent = nullptr);

  private:
    void change();

    QString m_spid;
    QLineEdit *m_minimum; // edt1
};
