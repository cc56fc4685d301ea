#pragma once
#include "backoffice/daily/logic/partner_overview.h"

#include <QDialog>

class QDateEdit;
class QLineEdit;
class QTabWidget;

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
class PartyPickerPanel;
}

// Form37 "报价管理": our quotes to customers (page ts1 "我方报价", khbj) and suppliers' quotes
// (page ts2 "供货商报价", ghsbj), listed by period, party and goods name, added through the
// goods picker (Form114) and deleted.
class QuotationsWindow : public QDialog
{
    Q_OBJECT
  public:
    explicit QuotationsWindow(QWidget *parent = nullptr);

  private:
    // The controls of one page, named as that page names them.
    struct PageNames {
        const char *page, *add, *remove, *idle, *close;
        const char *fromLabel, *from, *toLabel, *to;
        const char *partyLabel, *party, *pick, *goodsLabel, *goods, *query, *list, *panel, *panelGrid;
    };
    struct QuotePage {
        daily::Side side;
        QDateEdit *from = nullptr;
        QDateEdit *to = nullptr;
        QLineEdit *party = nullptr;
        QLineEdit *goods = nullptr;
        lists::ListModel *quotes = nullptr;
        grid::DataGrid *grid = nullptr;
        daily::PartyPickerPanel *picker = nullptr;
    };

    void buildPage(QuotePage &page, const PageNames &names);
    void query(QuotePage &page);
    void deleteQuote(QuotePage &page);
    void addQuote(daily::Side side);

    QTabWidget *m_pages;
    QuotePage m_ours{daily::Side::Customer};
    QuotePage m_suppliers{daily::Side::Supplier};
};
