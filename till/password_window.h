#pragma once
#include <QDialog>

class QLineEdit;

namespace till
{

class Bill;

// The password change "修改密码" (Form4) of the signed-in cashier: the old password, the new
// one twice.
class PasswordWindow : public QDialog
{
    Q_OBJECT
  public:
    PasswordWindow(const Bill &bill, QWidget *parent = nullptr);

  private:
    void change();

    QString m_cashierId;
    QLineEdit *m_oldPassword; // edt1
    QLineEdit *m_newPassword; // edt2
    QLineEdit *m_repeated;    // edt3
};

} // namespace till
