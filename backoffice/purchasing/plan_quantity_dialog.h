#pragma once
#include <QDialog>

class QLineEdit;
namespace purchasing
{
class PlanListOpener;
}

// "修改数量" (Form75): the reference quantity of a plan line. Mode::AddPurchase (Tag 0) and
// Mode::AddReturn (Tag 1) add the search window's current goods to the plan; Mode::ChangePurchase
// (Tag 2) and Mode::ChangeReturn (Tag 3) change the plan window's current line. The plan window,
// when there is one, shows its list again. 确定 (btn1) or Enter confirms.
class PlanQuantityDialog : public QDialog
{
    Q_OBJECT
  public:
    enum class Mode { AddPurchase = 0, AddReturn = 1, ChangePurchase = 2, ChangeReturn = 3 };
    PlanQuantityDialog(Mode mode, const QString &spid, const QString &quantity, purchasing::PlanListOpener *plans,
                       QWidget *parent = nullptr);

  private:
    void confirm();

    Mode m_mode;
    QString m_spid;
    purchasing::PlanListOpener *m_plans;
    QLineEdit *m_quantity; // edt1
};
