#pragma once
#include <QDate>
#include <QString>

#include "backoffice/sales/logic/sale_document.h"
#include "backoffice/sales/logic/sale_save.h"

namespace db
{
class Connection;
}

// The saves of the customer return window: a line return (the window's working lines under its
// number) and the return of a whole retail or wholesale sale. Each writes the return document
// (xsthd, xsthsp: "XT" retail, "PT" wholesale), the stock per warehouse, the month ledger, the
// statistics, the day totals, the cash journal and the account "现金", the log and the handler's
// count of sales, in one transaction.
namespace sales
{

// What the return window holds when it saves.
struct ReturnEntry {
    SaleKind kind = SaleKind::Retail; // rg1: retail "XT", wholesale "PT"
    QString number;                   // lbl3: the return's number, and its working lines' tmp.dh
    qint64 customerId = -1;           // kept from the picker (or the default customer)
    QString customerName;             // edt1 as shown
    QString warehouse;                // cbb1 as shown or typed
    QString handler;                  // cbb2 as shown or typed
    QDate date;                       // dtp1: the return's date
    QString refund;                   // edt3 实退金额 as typed; empty is 0
    QString remark;                   // edt5
    QString operatorName;
};

// Checks before a return writes anything, in the window's order: the customer (empty or no
// longer there: "客户名称不能为空。"), the warehouse (empty or naming none: "仓库名称不能为空。"),
// the handler (empty or naming none: "经办人不能为空。"), 实退 not a number of at least 0.
std::optional<Refusal> resolveReturnParties(db::Connection &c, const ReturnEntry &entry, Parties &parties);

// Line return ("错误号: 0x090003" to "错误号: 0x090016"): the working lines of entry.number
// become the return dated entry.date (ledger month, statistics, day totals and journal of that
// date). The goods' total stock is not touched: the lines raised it when they were entered.
// 应退 is the lines' total; "现金" goes down by 实退, and the journal has one "顾客退货" row of
// minus each line's amount, plus one row of (lines' total − 实退) when they differ. The lines go.
// Refused without lines. A failure rolls everything back (lines, number and inputs stay).
SaveResult saveLineReturn(db::Connection &c, const ReturnEntry &entry);

// How the return of a whole sale ended, and whether a refusal was because the sale is gone.
struct WholeSaleReturn : SaveResult {
    bool gone = false; // refused: the sale is no longer there (returned or deleted meanwhile)
};

// The return of the whole sale `saleNumber` ("错误号: 0x090018" to "错误号: 0x090031"): the
// sale's lines (lsxssp for a retail kind, pfxssp for a wholesale one) become the return's, the
// goods' total stock and the warehouse's stock go up, the books are dated today (the header
// keeps entry.date), the statistics lines carry the sale's number, and the sale's lines and
// header are deleted. The sales figures taken back are those the sale booked (soldLineSql: a
// till bill's charged amounts). 应退 is what the sale took in (its sfje), and 实退 may not be
// more ("实退金额不能大于应退金额。"); "现金" goes down by 实退.
// Refused, writing nothing: a sale that is no longer there (returned or deleted meanwhile:
// wholeSaleGoneText, with `gone` set); a sale without lines, with an empty message.
WholeSaleReturn returnWholeSale(db::Connection &c, const ReturnEntry &entry, const QString &saleNumber);

// "销售单 <number> 已退货或已删除，不能再退货。"
QString wholeSaleGoneText(const QString &saleNumber);

// 实退 above 应退 (a whole return's: what the sale took in), compared to the cent:
// "实退金额不能大于应退金额。"
std::optional<Refusal> refundAboveDue(double due, double refund);

} // namespace sales
