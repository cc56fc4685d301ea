#pragma once
#include "backoffice/daily/logic/partner_records.h"

#include <QDialog>
#include <QVector>

class QComboBox;
class QDialog;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The entry dialogs of the contact logs and the contract register: one contact dialog (Form20
// of the supplier overview, Form111 of the customer overview) and one contract dialog (Form24,
// Form112, Form113), each set up with its own form's names and texts.
namespace grid
{
class DataGrid;
}
namespace lists
{
class ListModel;
}

namespace daily
{

// The program's connection (the data module's).
db::Connection &connection();
// A read-only list of a window over a list model, named as its form names it.
grid::DataGrid *listGrid(QWidget *parent, const char *name, lists::ListModel *model);
// A save that did not save: a refusal as information, a failure as an error.
void showSaveResult(QWidget *parent, const shop::SaveResult &result);

// Fills an employee box with every ygxx.ygmc (the text typed stays editable). Throws db::Error.
void fillEmployees(QComboBox *box);
// The checks of a dialog before it writes, in the dialog's order.
enum class Check { EmptyHandler, UnknownHandler, EmptyName, EmptyPath };
struct CheckText {
    Check check;
    QString text; // "%1" stands for the handler's name
};
// Runs the checks; shows the first that fails (message box "提示", focus on its box) and
// returns false. Throws db::Error (handler lookup).
bool passes(QWidget *dialog, const QVector<CheckText> &checks, QComboBox *handler, QLineEdit *name, QLineEdit *path);

// ---- Contact dialog ----
struct ContactDialogSetup {
    QString objectName; // "Form20", "Form111"
    QString dateLabel;  // "联系日期：", "联系时间："
    QString handlerLabel;
    QVector<CheckText> checks;
    RecordTexts texts;
    QString employeeListError; // empty: the engine's message
};

class ContactDialog : public QDialog
{
    Q_OBJECT
  public:
    ContactDialog(const ContactDialogSetup &setup, Side side, QWidget *parent);
    // Tag 0: a new entry of the party; tag 1: change the entry `contactId`.
    void setNew(qint64 partyId);
    void setChange(qint64 contactId, const QString &date, const QString &text, const QString &handler);

  Q_SIGNALS:
    void saved();

  private:
    void save();

    ContactDialogSetup m_setup;
    Side m_side;
    qint64 m_partyId = -1;
    qint64 m_contactId = -1;
    QDateEdit *m_date;
    QComboBox *m_handler;
    QPlainTextEdit *m_text;
};

// ---- Contract dialog ----
struct ContractDialogSetup {
    QString objectName; // "Form24", "Form112", "Form113"
    QString caption;
    QString dateLabel, nameLabel, pathLabel, handlerLabel;
    const char *browseName; // "btn1" / "btn11"
    QString browseTitle;    // "选择合同" / "选择合同文件"
    const char *saveName;   // "btn2" / "btn1"
    QString saveText;       // "确定" / "保存"
    const char *cancelName; // "btn3" / "btn2"
    QVector<CheckText> checks;
    RecordTexts texts;
};

class ContractDialog : public QDialog
{
    Q_OBJECT
  public:
    ContractDialog(const ContractDialogSetup &setup, Side side, QWidget *parent);
    // A new contract of the party, or a change of `contractId` (date, name, path, handler preset).
    void setNew(qint64 partyId);
    void setChange(qint64 contractId, const ContractEntry &stored);

  Q_SIGNALS:
    void saved();

  private:
    void save();

    ContractDialogSetup m_setup;
    Side m_side;
    qint64 m_partyId = -1;
    qint64 m_contractId = -1;
    QDateEdit *m_date;
    QLineEdit *m_name;
    QLineEdit *m_path;
    QComboBox *m_handler;
};

// The open-file dialog of the contract boxes (dlgOpen1, filter "*.*"); empty when cancelled.
QString chooseContractFile(QWidget *parent, const QString &title);
// Opens a contract file through the shell, if it is an existing regular file that is not
// executable; otherwise says "合同文件不存在或不能打开：" + the path.
void openContractFile(QWidget *parent, const QString &path);

} // namespace daily
