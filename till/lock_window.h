#pragma once
#include <QDialog>

class QLineEdit;

namespace till
{

class Bill;

// The lock "锁机" (Form8, F3): the till stays blocked until the signed-in cashier types his
// password. It has no close box; Esc and the system's close do nothing.
class LockWindow : public QDialog
{
    Q_OBJECT
  public:
    LockWindow(const Bill &bill, QWidget *parent = nullptr);

    // Only a verified password closes the window.
    void reject() override {}

  protected:
    void closeEvent(QCloseEvent *event) override;

  private:
    void unlock();

    QString m_cashierId;
    bool m_unlocked = false;
    QLineEdit *m_password; // edt1
};

} // namespace till
