#pragma once
#include "backoffice/daily/logic/partner_overview.h"

#include <QDialog>

class QLineEdit;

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

// Form114 "新增报价": the goods to quote for, every item or those whose name, number or short
// code holds the typed text; a double click opens the price entry (Form115) for the row and
// the picker stays open for further goods.
class QuoteGoodsPicker : public QDialog
{
    Q_OBJECT
  public:
    // Side::Customer: our quote (tag 0, caption "我方报价"); Side::Supplier: a supplier's
    // quote (tag 1, "供货商报价").
    QuoteGoodsPicker(Side side, QWidget *parent = nullptr);

  private:
    void search();
    void enterPrice();

    Side m_side;
    QLineEdit *m_search;
    lists::ListModel *m_goods;
    grid::DataGrid *m_grid;
};

} // namespace daily
