#pragma once
#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The top-up dialog "会员续费" (Form125): adds money to the stored value of the member the
// opener shows with showMember().
class TopUpDialog : public QDialog
{
    Q_OBJECT
  public:
    explicit TopUpDialog(QWidget *parent = nullptr);

    // The member's number, name and balance as the opener's list shows them.
    void showMember(const QString &id, const QString &name, const QString &balance);

  Q_SIGNALS:
    void saved();

  private:
    void save();

    QGroupBox *m_memberBox;
    QLabel *m_memberNumber;
    QLabel *m_memberName;
    QLabel *m_balance;
    QLabel *m_amountLabel;
    QLineEdit *m_amount;
    QPushButton *m_saveButton;
    QPushButton *m_cancelButton;
};
