#pragma once
#include <QDate>
#include <QString>

#include "common/save_result.h"

namespace db
{
class Connection;
}

// Purchase returns: goods go back to their supplier, line by line or as a whole receipt, and
// the stock, the month ledger, the statistics, the cash journal and the cash account follow.
namespace purchasing
{

// What the purchase return window holds when it saves.
struct ReturnEntry {
    QString number;    // the number shown (lbl3): the working lines' document number tmp.dh
    QString supplier;  // edt1
    QString warehouse; // cbb1: the warehouse the goods leave, resolved by name when saving
    QString handler;   // cbb2
    QDate date;        // dtp1
    QString payable;   // edt2 应退金额 as typed; empty is 0
    QString refunded;  // edt3 实退金额 as typed; empty is 0: the money the supplier pays back
    QString remark;    // edt5
    QString operatorName;
};

// How a save ended.: saved with its number, refused or failed with the text the window shows.
using shop::SaveResult;

// Saves a line return in one transaction from the working lines of `entry.number` (which
// reserved their quantities in spxx.kc when they were entered): the stock rows of the
// warehouse (a row is created, negative, for goods it has none of), its month ledger, the
// log, the statistics rows, the day totals, the header thd (amounts stored negative) and its
// lines thsp, the cash journal and the cash account (by the amount refunded); then it deletes
// the working lines. Totals are summed from the working lines.
//
// Refused before anything is written: no lines, amounts that are not numbers of at least 0,
// a supplier, warehouse or handler name that names nothing. A failed step rolls everything
// back (lines, reservations and number stay) and reports the step's error text.
SaveResult saveLineReturn(db::Connection &c, const ReturnEntry &entry);

// Saves the return of the whole purchase receipt `receipt` in one transaction, taking its
// lines as stored (jhsp): the warehouse's stock rows and the goods' total stock, the month
// ledger, the log, the statistics rows, the day totals, the header thd (with the receipt's
// number in thd.bid) and lines thsp, the cash journal and the cash account (by the amount
// refunded). The receipt itself is not changed.
//
// Refused as saveLineReturn, and also a receipt that does not exist or has no lines, and a
// receipt that a saved return already returned whole ("该进货单已整单退货，不能重复退货。").
SaveResult saveWholeReturn(db::Connection &c, const ReturnEntry &entry, const QString &receipt);

// The text shown for a refused second whole return of one receipt.
QString alreadyReturnedText();

// The error text of a failed step: the step's text, a blank line, the request to send it
// with the support address, a blank line and the apology.
QString returnFailureText(const QString &stepText);

} // namespace purchasing
