#pragma once
#include <QDate>
#include <QString>

#include "common/save_result.h"

namespace db
{
class Connection;
}

// What passes between the shop and its suppliers besides the receipts themselves: payments to
// a supplier (ghsfk) and the deletion of a purchase receipt, a purchase return or a payment
// with exact counter-entries. Each runs in one transaction through the stock book; a failed
// step rolls everything back and reports that step's error text.
namespace purchasing
{

// How a payment or a deletion ended.: saved with its number, refused or failed with the text the window shows.
using shop::SaveResult;

// The choice of cbb1 that opens the payment method list instead of naming a method.
inline constexpr const char *NewPaymentMethodItem = "新增付款方式...";

// A payment to a supplier as the payment voucher holds it when it saves.
struct PaymentEntry {
    QString number;       // the number shown ("GF" + time)
    qint64 supplier = -1; // the supplier's id, as the accounts window found it
    QString supplierName; // for the cash journal (gkmc)
    // Empty: a prepayment. Otherwise the receipt (jhd.id) whose debt this pays.
    QString receipt;
    QString amount;  // as typed
    QDate date;      // payment date
    QString method;  // payment method name (fkfs)
    QString account; // account name (yhzh.kmmc)
    QString handler; // handler (employee) name
    QString remark;
    QString operatorName;
};

// The text a debt payment appends to the receipt's remark: the date, "我方支付欠款", the amount,
// "元".
QString debtPaymentRemark(const QDate &date, double amount);

// Saves the payment: the supplier's running balance lwje rises by the amount; for a debt
// payment the receipt's paid amount sfje rises by it and the remark gets debtPaymentRemark
// appended; a log row; the cash journal row (money out) and the account's balance; the payment
// row ghsfk (amount fkje: the amount for a prepayment, 0 for a debt payment, whose remark
// names the receipt: "为采购单" + receipt + "付款" + amount + "元").
//
// Refused before anything is written: no method or the new-method entry, no account, no
// handler, no amount or one that is not a number, an unknown supplier, account, handler or
// receipt.
SaveResult savePayment(db::Connection &c, const PaymentEntry &entry);

// Deletes a purchase receipt ("CJ"), as of today: the money of its own cash journal row goes
// back to that row's account and the row goes; today's day totals and this month's ledger of
// the receipt's warehouse lose its quantity and amount (summed from its lines); its statistics
// lines go and a negative purchase movement per line is booked today; the stock of its
// warehouse and the goods' total stock lose each goods item's quantity; a log row; the header
// and lines go. What the receipt counted (purchase counts, cost prices) stays.
//
// Refused, writing nothing: a receipt that is no longer there ("单据<number>已不存在。"), and a
// receipt that a saved whole return names (thd.bid), whose goods and money that return already
// took back (returnedReceiptDeletionText).
SaveResult deleteReceipt(db::Connection &c, const QString &number, const QString &operatorName);

// Deletes a purchase return ("CT"), mirror of deleteReceipt: its own cash journal row is taken
// back from its account, purchases rise again in the day totals and the ledger, the returned
// quantities go back into the warehouse and the total stock, a purchase movement of +quantity
// per line is booked today (the return save booked −quantity), its statistics lines, header and
// lines go.
SaveResult deleteReturn(db::Connection &c, const QString &number, const QString &operatorName);

// Deletes a payment ("GF"): its cash journal row goes and its amount (−je) goes back to that
// row's account; the supplier's lwje drops by that amount; a debt payment also lowers the paid
// amount of the receipt its remark names, when that receipt still exists, and takes the text it
// appended off the receipt's remark.
SaveResult deletePayment(db::Connection &c, const QString &number);

// "该进货单已整单退货，请先删除其退货单。"
QString returnedReceiptDeletionText();

// The failure texts of the voucher and of the deletions: the step's code and the request to
// send it.
QString paymentFailureText(const QString &code);
QString deletionFailureText(const QString &code);

} // namespace purchasing
