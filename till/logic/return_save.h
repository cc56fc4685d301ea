#pragma once
#include "common/save_result.h"

#include <QString>

namespace db
{
class Connection;
}

// A return against a till sale: the lines are picked one by one into posthsp under the return
// number, each raising the goods' total stock at once; the submit books the rest. Functions
// over values, not widgets.
namespace till
{

// The error texts of the return's steps.
namespace return_steps
{
QString lookup();     // the sale's lines
QString pick();       // a posthsp line and spxx.kc
QString takeBack();   // taking the picks back
QString stock();      // kc and kcjs
QString header();     // posthd
QString log();        // rz
QString statistics(); // tempspbd and tempxsph
QString dayTotals();  // tempyyfx
QString journal();    // xjyh
QString account();    // yhzh
} // namespace return_steps

// The lines of a paid till sale (a bill that lsxsd holds; a suspended bill has none), with
// parameter :xsid: DID (posxssp.id), sl, dj, xsid, xsrq, hy, spid, spmc, dw, dzl and total
// (sl × dj, before the rate), in the order they were sold.
QString saleLinesSql();

// One sale line picked for return.
struct ReturnPick {
    QString returnNumber; // the number the window shows
    QString billNumber;   // the sale's bill number
    qint64 saleLine = 0;  // posxssp.id of the line taken back from
    double quantity = 0;
    QString cashier;
};

// Writes one return line (posthsp: dj, dzl, xssl and zje of the sale line, sl the quantity,
// zhje = dj × sl × dzl to the cent) and raises spxx.kc by the quantity, in one transaction.
// Refused when the quantity is below zero or more than what can still be taken back of that
// goods item from the bill: what the bill sold of it, less what submitted returns of the bill
// (posthd.bz) and the picks of this return already took, and never more than the line sold.
// `firstPick` lets the number be drawn anew when another document holds it. Saved with the
// number the line was written under: the window's, or, when the first pick finds that number
// taken meanwhile, a new one. Refused with the text to show (nothing written); a failure is
// Failed with return_steps::pick() and leaves nothing behind.
shop::SaveResult pickReturnLine(db::Connection &c, const ReturnPick &pick, bool firstPick);

// The return's figures over its posthsp lines.
struct ReturnTotals {
    double amount = 0;   // the sum of zhje, to the cent: what the lines are worth
    double quantity = 0; // the sum of sl
    double cost = 0;     // the sum of the goods' preset purchase price jj × sl, to the cent
    double profit = 0;   // the sum of (dj × dzl − jj) × sl, to the cent
    int lines = 0;
    // The money paid back: the amount, but never more than what the bill kept (lsxsd.sfje, less
    // than its lines' total when it was rounded off) less what the bill's submitted returns
    // (posthd.bz) already paid back (−posthd.sfje). The amount itself when the bill's sale is
    // not found.
    double refund = 0;
};
// `billNumber` is the sale the return takes back from; its kept money caps the refund.
ReturnTotals returnTotals(db::Connection &c, const QString &returnNumber, const QString &billNumber);

// Takes an unsubmitted return back in one transaction: spxx.kc lowered by each line and the
// posthsp lines deleted. A submitted return (posthd) is left alone. Throws db::StepError
// (return_steps::takeBack()).
void takeBackReturn(db::Connection &c, const QString &returnNumber);

// The picks that a till stopped in the middle of a return left behind (posthsp lines without
// a posthd header), taken back. Returns how many returns were taken back. Throws db::Error.
int takeBackAbandonedReturns(db::Connection &c);

struct ReturnSubmit {
    QString returnNumber;
    QString billNumber; // kept in posthd.bz
    QString cashier;
    QString employee;  // the sale window's employee name
    QString warehouse; // the sale window's warehouse name
    QString member;    // the sale window's member number
};

// Books a picked return in one transaction, all or nothing: the stock back into the
// warehouse (kc.sl up, kc.xssl down; spxx.kc rose with each pick), the month ledger
// (recomputed, sales figures lowered by the lines' worth, as the sale raised them by its
// lines' total), posthd (yfje = −amount, sfje = −refund), the log, the statistics rows
// (tempspbd xt, tempxsph "xt" negative), the day totals and the refund out of the cash account
// (xjyh "前台退货", yhzh; no row when nothing is left to pay back). Refused with the text to
// show before anything is written (no lines, already submitted, the sale no longer there,
// unknown warehouse); a failing step is Failed with its text, and leaves nothing behind.
shop::SaveResult submitReturn(db::Connection &c, const ReturnSubmit &r);

} // namespace till
