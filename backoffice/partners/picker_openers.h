#pragma once
#include <QString>

// What the pickers need of the few openers that take more than a name into a box.
namespace partners
{

// The supplier overview of daily management (Form30; SupplierPicker::Opener::SupplierOverview):
// after the picker wrote the chosen supplier into its labels, the opener keeps the supplier's id
// (the one its remark, contacts and contracts are written for) and reloads its contact list.
class SupplierContactsOpener
{
  public:
    virtual ~SupplierContactsOpener() = default;
    virtual void reopenSupplierContacts(qint64 supplierId, const QString &supplierName) = 0;
};

// The customer accounts window (Form10; CustomerPicker::Opener::CustomerAccountsBalance):
// keeps the chosen customer's id as text in its field KHID (empty when the list was empty).
class CustomerIdOpener
{
  public:
    virtual ~CustomerIdOpener() = default;
    virtual void setCustomerId(const QString &id) = 0;
};

} // namespace partners
