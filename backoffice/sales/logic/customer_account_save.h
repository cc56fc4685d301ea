#pragma once
#include <QDate>
#include <QString>

#include "common/save_result.h"

namespace db
{
class Connection;
}

// What the customer accounts window writes: the receipt voucher of a customer and the deletion
// of a customer document (retail or front-counter sale, wholesale sale, customer return,
// receipt voucher), each in one transaction.
namespace sales
{

// How a voucher or a deletion ended: saved (with the voucher's number), refused or failed with
// the text the window shows.
using shop::SaveResult;

// ---- receipt voucher

// The entry of "付款方式：" that opens the payment methods instead of naming one.
QString newPaymentMethodEntry();

struct VoucherEntry {
    QString number;         // lbl5 as shown
    qint64 customerId = -1; // the customer the accounts window found by name
    QString amount;         // edt1 as typed
    QDate date;             // dtp1
    QString method;         // cbb1
    QString account;        // cbb2: the account credited (yhzh.kmmc)
    QString handler;        // cbb3: employee name
    QString remark;         // edt2
    QString operatorName;
};

// Saves a voucher ("错误号: 0x820001" to "错误号: 0x820004"): the khfk row, the customer's balance
// khxx.lwje lowered by the amount, the log row, and the money: one cash journal row
// ("收款单收款", +amount) and the account's balance raised by the amount. Refused before
// anything is written: an amount that is no number above 0 ("请输入付款金额。"), no method or
// the new-method entry ("请选择付款方式。"), a handler that names no employee ("请选择经办人。"),
// an account that names none ("请选择付款帐户。"), a customer that is gone.
SaveResult saveVoucher(db::Connection &c, const VoucherEntry &entry);

// "欠款金额": minus the sum of the customer's receipts, + " 元"; "0 元" without any.
QString voucherDebtText(db::Connection &c, qint64 customerId);

// ---- deletion of a customer document

enum class DocumentKind { RetailSale, WholesaleSale, Return, Receipt, None };

// The kind a number tells, tested in this order: "XS" or "LS" retail sale, "PF" wholesale,
// "XT" or "PT" return, "KF" receipt.
DocumentKind documentKindOf(const QString &number);

// The question asked before the deletion of `number`, or empty for a number of no kind.
QString deletionQuestion(const QString &number);

// Deletes the document `number` of its kind, in one transaction (texts "错误号：0x100002" to
// "错误号：0x100033"). A sale or return: the stock per warehouse (a missing row is created) and in
// total goes back, the ledger row of the current month and the document's warehouse and today's
// day totals take the document's quantity, amount, cost and profit back (summed from its lines at
// the goods' reference purchase price), goods movements are booked today, the handler's count
// goes down, the money the document booked in the cash journal goes back to its accounts and
// its journal rows go, a sale's statistics lines and a line return's own 'xt' lines go, then its
// lines and header. A receipt: the amount goes back off the account its journal row names (or,
// without one, the account named like its method), the customer's balance goes up, its journal
// row and the voucher go. Every deletion writes its log row. A sale's profit taken back is the
// one its save booked (a till bill "XS": its charged amounts less the cost). A document that is
// no longer there is refused ("单据“<number>”已不存在。"), writing nothing.
SaveResult deleteCustomerDocument(db::Connection &c, const QString &number, const QString &operatorName);

} // namespace sales
