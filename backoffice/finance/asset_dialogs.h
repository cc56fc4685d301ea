#pragma once
#include <QDialog>

#include "backoffice/finance/logic/finance_save.h"

class QComboBox;
class QLineEdit;

// "增加资产" / "减少资产" (Form107, AssetChange::Increase Tag 0 / Decrease Tag 1): an increase or
// a decrease of the fixed assets. Opened by the finance window's btn10 and btn11 (tab 固定资产).
// 确定 (btn1) books and closes with Accepted; a refused or failed booking is shown and the
// entries stay; 取消 (btn2) closes.
class AssetChangeDialog : public QDialog
{
    Q_OBJECT
  public:
    explicit AssetChangeDialog(finance::AssetChange change, QWidget *parent = nullptr);

  protected:
    void showEvent(QShowEvent *event) override;

  private:
    void save();

    finance::AssetChange m_change;
    QLineEdit *m_amount;  // edt1
    QComboBox *m_handler; // cbb1
    QLineEdit *m_remark;  // edt2
    bool m_shown = false;
};

// "固定资产期初建账" (Form108): the opening amount of the fixed assets. Opened by the finance
// window's btn20 while no increase or decrease is booked.
class AssetOpeningDialog : public QDialog
{
    Q_OBJECT
  public:
    explicit AssetOpeningDialog(QWidget *parent = nullptr);

  private:
    void save();

    QLineEdit *m_amount; // edt1
};
