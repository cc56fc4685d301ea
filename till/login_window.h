#pragma once
#include <QDialog>

#include "till/logic/operator_check.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace till
{

// The till's login "澄岚电子POS端" (Form3): offers the front-counter cashiers, admits one by
// password. The fourth wrong try ends the program; so do "取消" and closing the window.
class LoginWindow : public QDialog
{
    Q_OBJECT
  public:
    explicit LoginWindow(QWidget *parent = nullptr);

    // Wrong tries that end the program.
    static constexpr int MaxTries = 4;
    // Whether the window closed because of too many wrong tries.
    bool triesExhausted() const { return m_triesExhausted; }

  Q_SIGNALS:
    // A cashier was admitted (the window then closes accepted).
    void admitted(const till::Operator &cashier);

  protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void listCashiers();
    void logIn();

    QLabel *m_nameLabel;         // lbl1
    QComboBox *m_names;          // cbb1
    QLabel *m_passwordLabel;     // lbl2
    QLineEdit *m_password;       // edt1
    QLabel *m_hint;              // lbl3
    QPushButton *m_logInButton;  // btn1
    QPushButton *m_cancelButton; // btn2
    int m_tries = 0;
    bool m_triesExhausted = false;
    bool m_listed = false;
};

} // namespace till
