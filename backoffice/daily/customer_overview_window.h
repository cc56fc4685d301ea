#pragma once
#include "backoffice/daily/partner_overview_window.h"

class QFrame;

// Form34 "客户综合管理": everything the shop keeps about one customer. An empty name box brings
// up the picker panel pnl1 of every customer.
class CustomerOverviewWindow : public daily::PartnerOverviewWindow
{
    Q_OBJECT
  public:
    explicit CustomerOverviewWindow(QWidget *parent = nullptr);

  protected:
    void pickParty() override;
    void notFound(const QString &typed) override;

  private:
    void choosePicked();

    QFrame *m_picker;
    grid::DataGrid *m_pickerGrid;
    lists::ListModel *m_customers;
};
