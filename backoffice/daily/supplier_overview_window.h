#pragma once
#include "backoffice/daily/partner_overview_window.h"
#include "backoffice/partners/picker_openers.h"

// Form30 "供应商管理": everything the shop keeps about one supplier. An empty name box opens
// the supplier picker (SupplierPicker::Opener::SupplierOverview), which hands back the chosen
// supplier's id.
class SupplierOverviewWindow : public daily::PartnerOverviewWindow, public partners::SupplierContactsOpener
{
    Q_OBJECT
  public:
    explicit SupplierOverviewWindow(QWidget *parent = nullptr);
    void reopenSupplierContacts(qint64 supplierId, const QString &supplierName) override;

  protected:
    void pickParty() override;
    void notFound(const QString &typed) override;
};
