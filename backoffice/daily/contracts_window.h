#pragma once
#include "backoffice/daily/partner_record_dialogs.h"

#include <QDialog>

class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QTabWidget;

// Form36 "合同管理": the register of contract files of suppliers (htgl) and customers
// (khhtgl). rg1 chooses the side; each side lists its parties (lv1, lv2) and the contracts of
// the party clicked, or of every party whose contract name or short code holds the searched
// text. Contracts are added and changed through the contract dialog (Form113) and opened
// through the shell.
class ContractsWindow : public QDialog
{
    Q_OBJECT
  public:
    explicit ContractsWindow(QWidget *parent = nullptr);

  private:
    // What the window keeps of one side: its page's list of parties, contract group and list.
    struct SidePage {
        daily::Side side;
        QListWidget *parties = nullptr;
        QGroupBox *group = nullptr;
        grid::DataGrid *grid = nullptr;
        lists::ListModel *contracts = nullptr;
    };

    SidePage &current();
    void buildPage(SidePage &page, const char *pageName, const char *listGroupName, const QString &listTitle,
                   const char *listName, const char *groupName, const char *gridName);
    void fillParties(SidePage &page);
    void switchSide(int index);
    void showContractsOf(SidePage &page);
    void search();
    void addContract();
    void changeContract();
    void deleteContract();
    void openContract(SidePage &page);
    void reloadContracts(daily::Side side);
    daily::ContractDialog *contractDialog(const SidePage &page, const QString &caption);

    SidePage m_suppliers{daily::Side::Supplier};
    SidePage m_customers{daily::Side::Customer};
    QButtonGroup *m_sides;
    QTabWidget *m_pages;
    QLineEdit *m_search;
};
