#pragma once
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The login window "身份确认": lists the back-office operators, checks the chosen operator's
// password and opens the main window for that operator. The first one is the program's main
// window (closing it ends the program); the main window's re-login opens another.
class LoginWindow : public QDialog {
    Q_OBJECT
public:
    explicit LoginWindow(QWidget *parent = nullptr);

    QLabel *img1;
    QLabel *sStickyLabel1;
    QLabel *sStickyLabel2;
    QComboBox *cbb1;
    QLineEdit *edt1;
    QPushButton *btn1;
    QPushButton *btn2;

public Q_SLOTS:
    void btn1Click();
    void btn2Click();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormShow();
};

// Asked right after the login check of an operator whose password is empty: a new, non-empty
// password (typed twice) before the main window opens.
class NewPasswordDialog : public QDialog {
    Q_OBJECT
public:
    explicit NewPasswordDialog(const QString &operatorName, QWidget *parent = nullptr);
    QString password() const;

    QLineEdit *edt1; // new password
    QLineEdit *edt2; // the same again
    QPushButton *btn1;
    QPushButton *btn2;

public Q_SLOTS:
    void btn1Click();
};
