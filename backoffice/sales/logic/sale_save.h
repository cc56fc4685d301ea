#pragma once
#include <QDate>
#include <QString>
#include <QVector>
#include <optional>

#include "backoffice/sales/logic/sale_document.h"
#include "common/books/stock_book.h"
#include "common/save_result.h"

namespace db
{
class Connection;
class Steps;
} // namespace db

// The saves of the retail and wholesale sale documents: the working lines of a document
// (tmp, under the number the window shows) become a stored sale, with its stock, month ledger,
// statistics, day totals, cash and counters, in one transaction.
namespace sales
{

// What a sale window holds when it saves.
struct SaleEntry {
    SaleKind kind = SaleKind::Retail;
    QString number;         // the number shown: the working lines' document number (tmp.dh)
    qint64 customerId = -1; // the customer the window keeps (the default one, or the one picked)
    QString customerName;   // as shown (edt1); empty when none was chosen
    QString warehouse;      // warehouse name as shown or typed (cbb1)
    QString handler;        // employee name as shown or typed (cbb2)
    QDate date;             // sale date (dtp1)
    QString payable;        // wholesale: 应付金额 as typed (empty is 0); retail: summed from the lines
    QString received;       // 实收金额 / 实付金额 as typed; empty is 0
    QString reference;      // retail: 原始单号
    QString remark;
    stock::Shortfall shortfall = stock::Shortfall::None; // retail: the choice rg1
    QString operatorName;
};

// The control a refusal sends the user back to.
enum class Field { None, Customer, Warehouse, Handler, Payable, Received, Shortfall };

struct Refusal {
    Field field = Field::None;
    QString message;
};

// The customer, warehouse and handler of an entry, resolved to their rows.
struct Parties {
    qint64 customerId = -1;
    QString customerName;
    qint64 warehouseId = -1;
    QString warehouseName;
    qint64 handlerId = -1;
    QString handlerName;
};

// The checks a save makes before it writes, in the order the window makes them: the customer
// (empty, or no longer there: "请选择正确的客户名称。"), the warehouse (empty or naming none:
// "请选择出货仓库"), the handler (empty or naming none: "经办人不能为空。"). Reads only.
std::optional<Refusal> resolveParties(db::Connection &c, const SaleEntry &entry, Parties &parties);

// An amount as the save reads it: trimmed, empty is 0; nullopt when it is not a number of at
// least 0 within shop::MoneyBound.
std::optional<double> typedAmount(const QString &typed);
// The refusal of an amount that is not a number: "“实收金额”必须是数字，请重新输入。" (retail),
// "“实付金额”..." and "“应付金额”..." (wholesale).
Refusal notANumber(Field field, SaleKind kind);

// More received than is due, refused before anything is written as the till refuses it (the
// back office gives no change): "实收金额不能大于应收金额。" (retail), "实付金额不能大于应付金额。"
// (wholesale). Compared to the cent.
std::optional<Refusal> receivedAboveDue(SaleKind kind, double due, double received);

// How a save ended: saved with the sale's number (the one shown, unless a saved document took
// it), or refused with the text and the control (a Field) to go back to, or failed with a step's
// error text.
using shop::SaveResult;

// Saves a retail sale ("错误号：0x070002" to "错误号：0x070014") or a wholesale sale (its own
// codes) in one transaction: the warehouse's stock rows and their quantity sold, the month
// ledger, the customer's count of purchases, the header and lines, the log, the statistics
// rows, the day totals, the cash journal and the account "现金" (by the amount received), the
// handler's count of sales; and it deletes the document's working lines, whatever their tag.
// The goods' total stock spxx.kc is not touched: the lines reserved it when they were picked.
// The quantity, amount, cost and profit are summed from the working lines.
//
// Refused before anything is written (see resolveParties, typedAmount): no lines; more
// received than due (receivedAboveDue); for retail less received than receivable without a
// choice of how to book it. A failed step rolls
// everything back (lines, reservations and number stay) and reports the step's text.
SaveResult saveSale(db::Connection &c, const SaleEntry &entry);

// The discount of a retail header (lsxsd.yhje): with less received than receivable the choice
// decides (优惠处理: receivable − received; 欠款处理: 0); otherwise none (NULL), whatever was
// chosen earlier.
std::optional<double> retailDiscount(double receivable, double received, stock::Shortfall choice);

// ---- the booking of a sale, shared with the sale made from lent goods

// One line of a sale as it is booked: goods, unit price dj, quantity sl, amount zje, the profit
// its statistics line shows (lr, at the list price) and the operator czy of its rows.
using BookedLine = stock::StatisticsLine;

// The header of a sale as it is booked, with where its figures go.
struct Booking {
    SaleKind kind = SaleKind::Retail; // lsxsd / lsxssp or pfxsd / pfxssp
    QString number;
    Parties parties;
    bool withHandler = true;        // false: no handler (jbr NULL, no count)
    QDate date;                     // the sale's date: header, statistics rows and cash journal
    double payable = 0;             // yfje
    double received = 0;            // sfje, and the money that changed hands (journal, "现金")
    std::optional<double> discount; // retail: yhje
    QString reference;              // retail: bid
    QString remark;                 // the header's bz
    QString journalRemark;          // the cash journal's bz
    QString operatorName;
    QDate ledgerDate;        // the month of the ledger row booked
    bool ledgerSales = true; // add the figures to the ledger's sales columns (else only recompute its stock)
    QDate dayTotalsDate;     // the day totals row booked
    std::optional<QString> dayTotalsOperator; // written into the day row's czy when given
    stock::Figures figures;                   // sales quantity, amount, cost and profit of the ledger and day totals
};

// The error texts of the booking's steps (each run under its own text).
struct BookingSteps {
    QString ledgerStock, ledgerSales, header, lines, movements, statistics, dayTotals, cash, handlerCount;
};

// Writes the header and lines, the ledger row of the month (its stock recomputed, the sales
// added), the goods movements and statistics lines, the day totals, the cash journal and the
// account "现金", and the handler's count of sales. Inside the caller's transaction; a header
// or a line that is not written fails the step.
void bookSale(db::Connection &c, db::Steps &steps, const BookingSteps &texts, const Booking &booking,
              const QVector<BookedLine> &lines);

} // namespace sales
