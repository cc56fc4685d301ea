#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace lists
{
class QueryGrid;
}

// "现金银行期初建帐" (Form104): the cash and bank accounts with their balances. Opened by the
// finance window's btn7 (tab 现金银行); btn5 adds an account (Form105), btn6 renames the
// current one (Form105), btn7 deletes it, btn1 sets its opening balance (Form106), btn9 closes.
class AccountsWindow : public QDialog
{
    Q_OBJECT
  public:
    explicit AccountsWindow(QWidget *parent = nullptr);

    void reload();

  private:
    qint64 currentAccount() const;
    QString currentName() const;
    void addAccount();
    void renameAccount();
    void deleteAccount();
    void setOpeningBalance();

    lists::QueryGrid *m_list; // dbgrdh1
};

// "添加银行" / "修改" (Form105): adds an account (Mode::Add, Tag 0) or renames one (Mode::Rename,
// Tag 1). 确定 (btn1) saves and closes with Accepted; 取消 (btn2) closes.
class AccountDialog : public QDialog
{
    Q_OBJECT
  public:
    enum class Mode { Add = 0, Rename = 1 };
    AccountDialog(Mode mode, qint64 account, const QString &name, QWidget *parent = nullptr);

  private:
    void save();

    Mode m_mode;
    qint64 m_account;
    QLineEdit *m_name;   // edt1
    QLineEdit *m_remark; // edt2
};

// "设置期初金额" (Form106): the opening balance of one account. 确定 (btn1) saves and closes with
// Accepted; 取消 (btn2) closes.
class OpeningBalanceDialog : public QDialog
{
    Q_OBJECT
  public:
    OpeningBalanceDialog(qint64 account, const QString &name, QWidget *parent = nullptr);

  private:
    void save();

    qint64 m_account;
    QLineEdit *m_amount; // edt1
};
