#pragma once
#include <QDialog>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVector>

#include "backoffice/shared/list_model.h"
#include "backoffice/partners/partners_save.h"
#include "platform/ui/msg.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QFrame;

namespace grid
{
class DataGrid;
}

namespace partners
{

using lists::ListColumn;
using lists::ListModel;
using lists::showDbError;
using lists::ListParams;

// What sets one master list apart from the others.
struct MasterListSetup {
    QString caption;
    QSize size;
    QString table;               // "select * from <table>"
    QStringList searchFields;    // "<f1> like :<f1> or <f2> like :<f2> ..."
    QVector<ListColumn> columns; // grid columns
    QString searchLabel;         // "查询："
    QString searchButton;        // "查找"
    QString printTitle;          // centre of the printout's page header
    QString printLeft;           // left of the page header
    QString printDatePrefix;     // right of the page header, before today's date
    QString nameField;           // the row's name, shown in the delete question
    QString deleteQuestion;      // with %1 for the name
    QString inUseText;           // a delete of a row that documents use
    QString protectedText;       // a delete of a seed row
    // Error texts of this window (empty: the engine's message).
    QString openError, searchError, usageError, deleteError;
    // The icon of the delete question.
    ui::Icon deleteIcon = ui::Icon::Question;
};

// The master-data list window shared by employees, warehouses, suppliers and customers:
// a top panel of picture buttons without captions (add, modify, delete, show all, print,
// close), a search box that runs on Enter with a search button, and a read-only grid with
// whole-row selection. Add and modify open the list's entry dialog; a delete asks for a
// confirmation naming the row, with OK and Cancel.
class MasterList : public QDialog
{
    Q_OBJECT
  public:
    ~MasterList() override;

    QFrame *pnl1;
    QPushButton *btn6; // add
    QPushButton *btn5; // modify
    QPushButton *btn4; // delete
    QPushButton *btn3; // show all
    QPushButton *btn2; // print
    QPushButton *btn1; // close
    QLabel *lbl1;
    QLineEdit *edt1;
    QPushButton *btn7; // search
    grid::DataGrid *dbgrdh1;
    QStatusBar *stat1;

    ListModel *model() const { return m_model; }
    int currentRow() const;
    qint64 currentId() const;
    QVariant current(const QString &field) const;
    void setCurrentRow(int row);

    // Runs the list's statement again and goes to the row `selectId` (a saved row), or
    // stays on the current row.
    void refreshList(qint64 selectId = -1);

  public Q_SLOTS:
    void btn1Click();
    void btn2Click();
    void btn3Click();
    void btn4Click();
    void btn5Click();
    void btn6Click();
    void btn7Click();

  protected:
    MasterList(const MasterListSetup &setup, QWidget *parent);

    // The entry dialog for a new row (add) or for the current row (modify).
    virtual void addRow() = 0;
    virtual void modifyRow() = 0;
    // Usage and seed checks before asking; throws db::Error when the check fails.
    virtual Removal deleteCheck(qint64 id) = 0;
    // Questions after the confirmation (the default supplier asks again); false stops.
    virtual bool confirmMore() { return true; }
    virtual Removal remove(qint64 id) = 0;

    db::Connection &con() const;
    const MasterListSetup &setup() const { return m_setup; }

    bool open(const QString &sql, const ListParams &params, const QString &errorText);

  private:
    MasterListSetup m_setup;
    ListModel *m_model;
};

} // namespace partners
