#pragma once
#include <QDate>
#include <QString>

#include "common/books/stock_book.h"
#include "common/save_result.h"

namespace db
{
class Connection;
}

// Purchase receipts: goods bought from a supplier enter the stock of a warehouse and the books.
namespace purchasing
{

// What the purchase receipt window holds when it saves.
struct ReceiptEntry {
    QString number;           // the number shown: the working lines' document number (tmp.dh)
    QString supplier;         // supplier name
    QString warehouse;        // receiving warehouse name
    QString handler;          // handler (employee) name
    QDate date;               // receipt date
    QString paid;             // the amount paid as typed; empty is 0
    QString supplierDocument; // the supplier's own document number (原始单号)
    QString remark;
    stock::Shortfall shortfall = stock::Shortfall::None; // how less paid than payable is booked
    QString operatorName;
};

// How a save ended.: saved with its number, refused or failed with the text the window shows.
using shop::SaveResult;

// The amount paid as the save reads it: trimmed, empty is 0; nullopt when it is not a number.
std::optional<double> paidAmount(const QString &typed);

// Saves the receipt in one transaction: the supplier's purchase count, the header (jhd) and
// lines (jhsp) from the working lines of `entry.number`, the stock rows of the warehouse with
// the lines' cost prices, the month ledger of every warehouse (purchases on the receipt's),
// the log, the goods' purchase counts, the statistics rows, the day totals, the cash journal
// and the cash account (by the amount paid), the handler's purchase count; and it deletes the
// working lines. The goods' total stock spxx.kc is not touched: the lines reserved their
// quantities when they were entered. The totals are summed from the working lines.
//
// Refused before anything is written: no lines, an amount paid that is not a number, less
// paid than payable without a shortfall choice, a supplier, warehouse or handler name that
// names nothing. A failed step rolls everything back (lines, reservations and number stay)
// and reports the step's error text.
SaveResult saveReceipt(db::Connection &c, const ReceiptEntry &entry);

// The error text of a failed step: "错误号: " + code, and the request to send it.
QString saveFailureText(const QString &code);

} // namespace purchasing
