#pragma once
#include "backoffice/daily/partner_record_dialogs.h"

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QComboBox;
class QDateEdit;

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

// What sets the supplier overview (Form30) and the customer overview (Form34) apart: their
// controls' names, captions and texts.
struct OverviewSetup {
    Side side;
    QString objectName, caption, queryLabel, infoGroup;
    QString manageText, accountsText;   // btn2, btn3
    QString manageRight, accountsRight; // the main window's buttons whose rights they need
    std::function<QDialog *(QWidget *)> manageWindow, accountsWindow;
    // name, contact, phone, address, owed, paid, difference labels
    const char *infoNames[7];
    QString infoCaptions[7];
    QString documentsTab, documentsGroup, linesGroup;
    const char *documentsGrid, *linesGrid;
    QString remarkTab, remarkSave;
    const char *remarkSaveName;
    QString noPartyForRemark, remarkSaved;
    const char *contactsGrid, *contactAdd, *contactChange, *contactDelete;
    QString contactDateTitle, contactAddCaption, contactChangeCaption;
    QString noPartyForAdd, noPartyForChange; // empty: the button does nothing without a party
    QString contactDeleteQuestion;
    ContactDialogSetup contactDialog;
    QString contractsTab;
    const char *browseName, *addContractName;
    QVector<CheckText> addContractChecks;
    RecordTexts addContractTexts;
    ContractDialogSetup contractDialog;
    QString contractDeleteQuestion; // "%1": the contract's name
};

// The overview of one supplier or customer: master data, documents with what was owed and paid,
// lines of the current document, remark, contact log and contracts. It keeps the id of the
// party it shows; every statement of its remark, contacts and contracts uses that id.
class PartnerOverviewWindow : public QDialog
{
    Q_OBJECT
  public:
    qint64 partyId() const { return m_partyId; }

  protected:
    PartnerOverviewWindow(const OverviewSetup &setup, QWidget *parent);

    // The query button with an empty name box.
    virtual void pickParty() = 0;
    virtual void notFound(const QString &typed) = 0;
    // Shows a party (its labels, remark and lists); an empty party clears the labels.
    void showParty(const std::optional<Party> &party);
    QWidget *topPanel() const { return m_top; }
    QLineEdit *nameBox() const { return m_name; }

  private:
    void query();
    void openGuarded(const QString &rightButton, const std::function<QDialog *(QWidget *)> &factory);
    void loadDocuments();
    void loadLines();
    void loadContacts();
    void loadContracts();
    void saveRemark();
    void addContact();
    void changeContact();
    void deleteContact();
    void addContract();
    void changeContract();
    void deleteContract();
    void openContract();
    void tabChanged(int index);

    OverviewSetup m_setup;
    qint64 m_partyId = -1;
    QWidget *m_top;
    QLineEdit *m_name;
    QLabel *m_info[7];
    QTabWidget *m_pages;
    grid::DataGrid *m_documentsGrid, *m_linesGrid, *m_contactsGrid, *m_contractsGrid;
    lists::ListModel *m_documents, *m_lines, *m_contacts, *m_contracts;
    QPlainTextEdit *m_remark;
    QDateEdit *m_contractDate;
    QLineEdit *m_contractName, *m_contractPath;
    QComboBox *m_contractHandler;
    QMenu *m_contractMenu;
    QMetaObject::Connection m_currentDocumentLink;
};

} // namespace daily
