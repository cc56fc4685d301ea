#pragma once
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The login window "身份确认" (Form48): lists the back-office operators, checks the chosen
// operator's password and opens the main window for that operator. The first one is the
// program's main window (closing it ends the program); the main window's re-login opens another.
class LoginWindow : public QDialog
{
    Q_OBJECT
  public:
    explicit LoginWindow(QWidget *parent = nullptr);

  protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void listOperators();
    void logIn();

    QLabel *m_banner;            // img1
    QComboBox *m_operators;      // cbb1
    QLineEdit *m_password;       // edt1
    QPushButton *m_logInButton;  // btn1
    QPushButton *m_cancelButton; // btn2
};

// Asked right after the login check of an operator whose password is empty: a new, non-empty
// password (typed twice) before the main window opens.
class NewPasswordDialog : public QDialog
{
    Q_OBJECT
  public:
    explicit NewPasswordDialog(const QString &operatorName, QWidget *parent = nullptr);
    QString password() const;

  private:
    void acceptIfValid();

    QLineEdit *m_password;       // edt1
    QLineEdit *m_confirmation;   // edt2: the same again
    QPushButton *m_okButton;     // btn1
    QPushButton *m_cancelButton; // btn2
};
