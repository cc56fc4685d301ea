#pragma once
#include <QDialog>

class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;

namespace till
{

class Bill;

// The member choice "会员选择" (Form7), opened by F2: a member number and password make the
// bill a member's sale at the member level's rate. Any key typed into the number box first
// drops the bill's member and sets the rate back to 1, so leaving the number empty makes the
// bill an ordinary sale.
class MemberWindow : public QDialog
{
    Q_OBJECT
  public:
    MemberWindow(Bill &bill, QWidget *parent = nullptr);

  private:
    bool previewKey(QWidget *focus, QKeyEvent *key);
    void chooseMember();

    Bill &m_bill;
    QGroupBox *m_group;      // grp1
    QLabel *m_numberLabel;   // lbl1
    QLineEdit *m_number;     // edt1
    QLabel *m_passwordLabel; // lbl2
    QLineEdit *m_password;   // edt2
    QLabel *m_hint;          // lbl3
};

} // namespace till
