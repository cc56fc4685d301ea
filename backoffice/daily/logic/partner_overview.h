#pragma once
#include "backoffice/shared/logic/statement.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace db
{
class Connection;
}

// What the supplier overview (Form30) and the customer overview (Form34) read and write of one
// supplier or customer: its master row, its documents with what was owed and paid, the lines of
// one document and its remark. The overviews keep the shown party's id and pass it here, so a
// window that moves the data module's current supplier or customer does not change whom they
// write for. Every function throws db::Error when a statement fails.
namespace daily
{

enum class Side { Supplier, Customer };

// The column that names the party in its documents and records: "ghs" or "kh".
QString ownerColumn(Side side);

// A supplier (ghsxx) or customer (khxx) as the overviews show it.
struct Party {
    qint64 id = -1;
    QString name, contact, phone, address, remark;
};

// The first party with exactly this name (by id), nullopt when none has it.
std::optional<Party> findParty(db::Connection &c, Side side, const QString &name);
// The party with this id, nullopt when it is gone.
std::optional<Party> partyById(db::Connection &c, Side side, qint64 id);
// Every customer for the customer overview's picker (id, khmc, lxr, lxdh, lxdz, bz).
lists::Statement allCustomers();
// Every supplier or customer by id and name (id, mc), for the contract manager's lists and the
// price entry's party picker.
lists::Statement partyNames(Side side);

// The documents of one party, one SELECT per kind joined by UNION ALL, each row with the
// document number, warehouse name, amount owed, amount paid, handler name, kind text and the
// table it comes from (column `bm`, which chooses its lines):
// - supplier (columns id, ckmc, yfje, sfje, jbr, lx): purchase receipts "进货单" (jhd),
//   purchase returns "退货单" (thd, amounts stored negative), payment vouchers "现金" (ghsfk:
//   nothing owed, fkje paid);
// - customer (columns djh, ckmc, yfje, sfje, ygmc, djlx): sales "销售单" (lsxsd: back-office,
//   front-counter and loan sales), returns "退货单" (xsthd, stored negative), receipts "现金"
//   (khfk).
//
// Each kind comes in the order its rows were written (their row key `row_key`); the kinds are
// merged by that key, so the list streams from the owner's index without a sort and can be
// parked and resumed (partyDocumentsOrder()): the list of the customer who takes every till
// bill is not read whole when the lines or the totals are read next.
lists::Statement partyDocuments(Side side, qint64 partyId);
QStringList partyDocumentsOrder();

// 我方应付 / 应收金额 (owed), 我方实付 / 实收金额 (paid) and their difference over every
// document of the list above.
struct Totals {
    double owed = 0;
    double paid = 0;
    double difference() const { return owed - paid; }
};
Totals partyTotals(db::Connection &c, Side side, qint64 partyId);

// The goods lines of one document of the list, by the table it comes from (`bm`): spid,
// spmc, dw, dj, sl, zje. A voucher or receipt has no lines (nullopt).
std::optional<lists::Statement> documentLines(const QString &table, const QString &documentId);

// Saves the remark of a party (ghsxx.bz as typed; khxx.bz trimmed of blanks at both ends).
// Throws db::Error; false when the party is gone (no row changed).
bool saveRemark(db::Connection &c, Side side, qint64 partyId, const QString &remark);

} // namespace daily
