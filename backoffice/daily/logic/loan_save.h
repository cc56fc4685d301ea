#pragma once
#include <QDate>
#include <QString>
#include <QVector>
#include <optional>

#include "common/save_result.h"

namespace db
{
class Connection;
}

// Goods lent to customers (jhgl): the pending lines of a loan being entered, the loan's save,
// the return of a loan line and its conversion into a retail sale paid in cash. Each save runs
// in one transaction; a refusal or a failed step leaves every table as it was.
//
// Rows of jhgl: a loan line (jh "j") holds in sl the quantity still out; a return or a
// conversion (jh "h") holds the quantity taken back or sold, negated. A pending line is a loan
// line without date (rq NULL): the loan window inserts it while the user picks goods, the
// loan's save completes it.
namespace loans
{

using shop::SaveResult;

// ---- pending lines of the loan window

// Inserts a pending line of loan `number`; returns its id. Throws db::Error.
qint64 addPendingLine(db::Connection &c, const QString &number, const QString &spid, double quantity,
                      const QString &operatorName);
// Changes the quantity of a pending line; a saved line is left alone. Throws db::Error.
void changePendingLine(db::Connection &c, qint64 id, double quantity);
// Deletes the pending lines of `ids` (saved lines are left alone). Throws db::Error.
void deletePendingLines(db::Connection &c, const QVector<qint64> &ids);

// ---- the loan

struct LoanEntry {
    QVector<qint64> lineIds; // the pending lines this window inserted
    QString number;          // the loan number shown (the preview the lines carry)
    qint64 customerId = -1;
    qint64 warehouseId = -1;
    qint64 handlerId = -1;
    QDate date;
    QString remark;
    QString operatorName;
};

// The control a refusal sends the user back to.
enum class Field { None, Customer, Warehouse, Handler, Quantity, Price };

// Saves a loan ("Error Code: 0x116001" for every step): the window's pending lines get the
// number kept (the one shown unless another loan or window holds it), customer, date,
// warehouse, handler and remark; each line's quantity leaves the warehouse's stock row and
// the goods' total stock (two lines of one goods item both count; a missing stock row is
// created); a log row "新增借货单:" + number. No ledger, statistics or cash row. Refused
// without lines, or when customer, warehouse or handler does not exist; a line that is no
// longer pending fails the save.
SaveResult saveLoan(db::Connection &c, const LoanEntry &entry);

// ---- return and conversion of a saved loan line

// A saved loan line as the lists show it and the dialogs receive it.
struct LoanLine {
    qint64 id = -1;
    QString jhid;
    qint64 customerId = -1;
    QString customerName;
    qint64 warehouseId = -1;
    QString warehouseName;
    QString handlerName;
    QString remark;
    QString spid, spmc, jm, dw, ggxh, ys;
    QDate date;
    double outstanding = 0;   // sl
    double retailPrice = 0;   // spxx.sj
    double purchasePrice = 0; // spxx.jj
};

// Reads a saved loan line with its names; nullopt when there is none of that id. Throws db::Error.
std::optional<LoanLine> loanLine(db::Connection &c, qint64 id);

struct ReturnEntry {
    qint64 loanLineId = -1;
    QString number;   // the return number shown
    QString quantity; // as typed
    qint64 handlerId = -1;
    QDate date;
    QString remark;
    QString operatorName;
};

// "还货数量不能大于未还数量。"
QString returnAboveOutstandingText();

// Books a return ("Error Code: 0x118001"): a return row (jh "h", the number kept, the line's
// customer, warehouse and goods, sl the quantity negated), the loan line's outstanding
// quantity lowered, the quantity back into the warehouse's stock row and the total stock, a
// log row "新增还货单:" + number. Refused: a quantity that is empty or no number of at least 0
// ("请指定还货数量。"), a handler that does not exist ("经办人不合法，请重新选择。"), a quantity above
// the outstanding one or a line with nothing outstanding (returnAboveOutstandingText, checked
// again by the update inside the transaction).
SaveResult saveLoanReturn(db::Connection &c, const ReturnEntry &entry);

struct ConversionEntry {
    qint64 loanLineId = -1;
    QString number; // the sale number shown
    QString price;  // as typed
    qint64 handlerId = -1;
    QDate date;
    QString remark;
    QString operatorName;
};

// "该借货已无未还数量，不能转为销售。"
QString nothingOutstandingText();

// Turns the whole outstanding quantity of a loan line into a retail sale paid in cash
// ("Error Code: 0x1190001"): a conversion row (jh "h", the loan number, dj the price), the
// loan line at 0, the quantity counted sold in the warehouse's stock row (its quantity does
// not move: it left with the loan), and the sale booked as every retail sale is (header with
// bid the loan number and bz "销售：借转销 " + remark, line, goods movement, statistics line,
// month ledger and day totals of the sale's date, cash journal and "现金", the handler's
// count), the cost at the stock row's cost price (0 without a row), the profit at the goods'
// purchase price, and a log row "新增还货(借转销) " + loan number. Refused: a price that is no
// number of at least 0, no handler ("经办人不合法，请重新选择。"), nothing outstanding
// (nothingOutstandingText, checked again inside the transaction).
SaveResult convertLoan(db::Connection &c, const ConversionEntry &entry);

} // namespace loans
