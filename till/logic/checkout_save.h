#pragma once
#include "common/save_result.h"

#include <QString>

namespace db
{
class Connection;
}

// The checkout of a till bill: its lines already stand in posxssp under the bill number; the
// save turns them into a sale that the back office reads. Functions over values, not widgets.
namespace till
{

// The figures of a bill, summed over its posxssp lines.
struct BillTotals {
    double amount = 0;   // T: the sum of the lines' zhje, to the cent (what the footer shows)
    double quantity = 0; // Q: the sum of the lines' sl
    double cost = 0;     // S: the sum of the goods' preset purchase price jj × sl
    int lines = 0;       // N
};
BillTotals billTotals(db::Connection &c, const QString &billNumber);

// One checkout: who sells what, and the money of the checkout dialog. The save on exit pays
// the bill total with no change and no note.
struct Checkout {
    QString billNumber; // B
    QString cashier;    // C: the signed-in cashier's name
    QString employee;   // E: the employee's name (ygxx.ygmc)
    QString warehouse;  // W: the warehouse's name (ckxx.ckmc)
    QString member;     // M: the member number, empty for an ordinary sale
    double paid = 0;    // P: the amount tendered
    double change = 0;  // G: the change given back
    QString note;       // K
};

// The error texts of the save's steps, in the order they run.
namespace checkout_steps
{
QString stock();       // kc
QString totalStock();  // spxx
QString account();     // yhzh
QString ledger();      // kcjs
QString sale();        // lsxsd
QString saleLines();   // lsxssp
QString counterSale(); // posxsd and rz
QString statistics();  // tempspbd and tempxsph
QString dayTotals();   // tempyyfx
QString journal();     // xjyh
QString memberSale();  // hyxsd and hyxssp
} // namespace checkout_steps

// Saves a checkout in one transaction, all or nothing:
// - stock: each line lowers kc.sl and raises kc.xssl in the warehouse (a goods item without a
//   stock row there gets one), lowers spxx.kc and counts spxx.xspl;
// - money: the cash account (yhzh 1) and the cash journal (xjyh, "前台销售") take the money
//   kept, P − G; the month ledger (kcjs, its stock recomputed) and the day totals (tempyyfx)
//   take the quantity Q, the takings T, the cost S and the profit T − S;
// - the retail sale lsxsd (kh 11, yfje T, sfje P − G, yhje T − (P − G), jbr the employee's id
//   or 0) with its lines lsxssp, the till's header posxsd (yfje T, sfje P), the log row, the
//   statistics rows (tempspbd, tempxsph "xs") and, for a member, hyxsd (je and ew P − G) with
//   hyxssp; the bill's posxssp lines stay.
// Refused with the text to show before anything is written (a bill without lines, an unknown
// warehouse, money that does not add up, an amount paid or a change beyond shop::MoneyBound).
// A failing step gives Failed with that step's text, a failing commit Error with the engine's
// message; the transaction is then rolled back and nothing is left behind.
shop::SaveResult saveCheckout(db::Connection &c, const Checkout &checkout);

} // namespace till
