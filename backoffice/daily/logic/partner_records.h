#pragma once
#include "backoffice/daily/logic/partner_overview.h"
#include "common/save_result.h"

#include <QString>

namespace db
{
class Connection;
}

// The contact logs (ghslx, khlx) and the contract register (htgl, khhtgl) of suppliers and
// customers, shared by the supplier overview (Form30), the customer overview (Form34) and the
// contract manager (Form36). Each window keeps its own texts and hands them in; the handler is
// named by the employee's name and resolved to its id before anything is written. A failing
// statement gives a Failed result with the window's error text (the engine's message when the
// window has none) and writes nothing.
namespace daily
{

// A contact log entry or a contract as typed: date "yyyy-MM-dd", handler by name.
struct ContactEntry {
    QString date;
    QString text;
    QString handler;
};

struct ContractEntry {
    QString date;
    QString name;
    QString path;
    QString handler;
};

// How a window words a handler that is no employee ("经办人不合法，请重新选择。"; "%1" stands for
// the name), and the text of a failed statement (empty: the engine's message).
struct RecordTexts {
    QString unknownHandler;
    QString failure;
};

// ---- Contact log ----
// id, rq, nr, ygmc of the party's entries whose handler is an employee.
lists::Statement contacts(Side side, qint64 partyId);
shop::SaveResult addContact(db::Connection &c, Side side, qint64 partyId, const ContactEntry &entry,
                            const RecordTexts &texts);
shop::SaveResult changeContact(db::Connection &c, Side side, qint64 contactId, const ContactEntry &entry,
                               const RecordTexts &texts);
// Throws db::Error.
void deleteContact(db::Connection &c, Side side, qint64 contactId);

// ---- Contracts ----
// id, rq, htmc, lj, ygmc of the party's contracts whose handler is an employee.
lists::Statement contracts(Side side, qint64 partyId);
// Every contract of the side whose name or short code holds the typed text (all columns of the
// contract table and ygmc).
lists::Statement searchContracts(Side side, const QString &typed);
// The short code htjm is made from the name.
shop::SaveResult addContract(db::Connection &c, Side side, qint64 partyId, const ContractEntry &entry,
                             const RecordTexts &texts);
shop::SaveResult changeContract(db::Connection &c, Side side, qint64 contractId, const ContractEntry &entry,
                                const RecordTexts &texts);
// Deletes the row only; the contract file stays where it is. Throws db::Error.
void deleteContract(db::Connection &c, Side side, qint64 contractId);

} // namespace daily
