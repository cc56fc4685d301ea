#pragma once
#include <QString>

// What the pickers need of the few openers that take more than a name into a box.
namespace partners
{

// The supplier overview of daily management (supplier picker, tag 15): after the picker
// wrote the chosen supplier into its labels, it reopens its contact list (`uniqry3`) for the
// supplier named, through partners::openSupplierContacts.
class SupplierContactsOpener
{
  public:
    virtual ~SupplierContactsOpener() = default;
    virtual void reopenSupplierContacts(const QString &ghsmc) = 0;
};

// The customer accounts window (customer picker, tag 7): keeps the chosen customer's id as
// text in its field KHID.
class CustomerIdOpener
{
  public:
    virtual ~CustomerIdOpener() = default;
    virtual void setKHID(const QString &id) = 0;
};

} // namespace partners
