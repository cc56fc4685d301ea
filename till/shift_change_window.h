#pragma once
#include <QDialog>

class QComboBox;
class QLineEdit;

namespace till
{

class Bill;

// The shift change "换班" (Form9, F6): another cashier types or picks his name and his
// password; the till then works in his name.
class ShiftChangeWindow : public QDialog
{
    Q_OBJECT
  public:
    ShiftChangeWindow(Bill &bill, QWidget *parent = nullptr);

  protected:
    void showEvent(QShowEvent *event) override;

  private:
    void listCashiers();
    void change();

    Bill &m_bill;
    bool m_listed = false;
    QComboBox *m_names;    // cbb1
    QLineEdit *m_password; // edt1
};

} // namespace till
