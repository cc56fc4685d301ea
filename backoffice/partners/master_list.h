#pragma once
#include <QDialog>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVector>

#include "backoffice/partners/logic/partners_save.h"
#include "backoffice/shared/list_model.h"
#include "platform/ui/modal.h"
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
using lists::ListParams;
using lists::showDbError;

// What sets one master list apart from the others.
struct MasterListSetup {
    QString objectName; // the form's name ("Form44")
    QString caption;
    QSize size;
    QString table;               // "select * from <table>"
    QStringList searchFields;    // "<f1> like :<f1> or <f2> like :<f2> ...", the typed text escaped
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
// a top panel (pnl1) of picture buttons without captions (add btn6, modify btn5, delete btn4,
// show all btn3, print btn2, close btn1), a search box (edt1) that runs on Enter with a search
// button (btn7), a read-only grid (dbgrdh1) with whole-row selection and a status bar (stat1).
// Add and modify open the list's entry dialog; a delete asks for a confirmation naming the
// row, with OK and Cancel.
class MasterList : public QDialog
{
    Q_OBJECT
  public:
    ~MasterList() override;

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

    // Shows an entry dialog modally; each row it saves (its signal `saved(qint64 id)`)
    // refreshes the list onto that row.
    template <class Dialog> void showEntry(Dialog *dialog)
    {
        connect(dialog, &Dialog::saved, this, &MasterList::refreshList);
        ui::showModal(dialog);
    }

    db::Connection &connection() const;
    qint64 currentId() const;
    QVariant current(const QString &field) const;
    // Whether the list's statement opened (a failure has been shown).
    bool isOpen() const { return !m_rows->sql().isEmpty(); }
    void showStatus(const QString &text);

  private:
    int currentRow() const;
    void setCurrentRow(int row);
    bool open(const QString &sql, const ListParams &params, const QString &errorText);
    // Runs the list's statement again and goes to the row `selectId` (a saved row), or
    // stays on the current row.
    void refreshList(qint64 selectId = -1);
    void showAll();
    void search();
    void printList();
    void deleteCurrentRow();
    void modifyCurrentRow();

    MasterListSetup m_setup;
    ListModel *m_rows;
    QFrame *m_topPanel;
    QPushButton *m_addButton;
    QPushButton *m_modifyButton;
    QPushButton *m_deleteButton;
    QPushButton *m_showAllButton;
    QPushButton *m_printButton;
    QPushButton *m_closeButton;
    QLabel *m_searchLabel;
    QLineEdit *m_search;
    QPushButton *m_searchButton;
    grid::DataGrid *m_grid;
    QStatusBar *m_status;
};

} // namespace partners
