#pragma once
#include "common/save_result.h"

#include <QString>
#include <QVector>

namespace db
{
class Connection;
}

// The statements of the bill in progress and of the suspended bills. The functions take
// values, not widgets; a refusal or a failure writes nothing.
namespace till
{

// A new bill number: "XS" + "yymmddhhnnssz", never one given before.
QString newBillNumber(db::Connection &c);

// The bill's lines (showmain), parameter :xsid, in the order they were written. The windows
// of the till read exactly these columns: DID (the line's posxssp.id), spid, spmc, dj, dzl,
// sl, zhje, rebate (price after the rate), jj, jm, dw, ggxh, ys.
QString billLinesSql();

// One line as a goods lookup writes it.
struct NewLine {
    QString billNumber;
    QString goodsId;      // spxx.id of the hit
    double retailPrice;   // spxx.sj
    QString quantityText; // the quantity box as typed
    double rate;          // the rate box as a number (1 when it is not one)
    QString cashier;      // the cashier's name
};
// Writes one posxssp row in its own transaction: dj = the retail price, sl = the quantity,
// dzl = the rate, zhje = zje = rate × price × quantity rounded to the cent. A quantity that
// is not a number, or beyond any shop's (shop::parseQuantity: a barcode scanned into the box),
// is refused with the text to show and writes nothing; a database failure is an Error result
// with the engine's message.
shop::SaveResult writeLine(db::Connection &c, const NewLine &line);

// A line as the line edit changes it: price, rate and quantity as typed.
struct LineChange {
    qint64 lineId = 0; // posxssp.id (DID)
    QString priceText;
    QString rateText;
    QString quantityText;
};
// Sets the line's dj, dzl and sl and its zhje = zje = price × rate × quantity to the cent, in
// its own transaction. A box that does not hold a number, or a price or quantity beyond its
// bound (shop::parseMoney, shop::parseQuantity), is refused with the text to show (naming the
// box) and writes nothing. A database failure, also a line that is gone, is an Error result
// with its message.
shop::SaveResult editLine(db::Connection &c, const LineChange &change);

// A bill that a till stopped in the middle of it left behind: lines in posxssp under a number
// that no header in posxsd names (neither paid nor suspended).
struct LeftBill {
    QString number;
    int lines = 0;
    double amount = 0; // the sum of the lines' zhje, to the cent
};
// The bills left so, the one begun first first.
QVector<LeftBill> leftBills(db::Connection &c);
// Deletes the lines of a left bill with a log row (rz, the cashier, "删除未结帐的前台销售单 B
// 共N条记录") in one transaction. False when the bill is no longer left (it has a header or no
// lines): nothing is changed. Throws db::Error.
bool dropLeftBill(db::Connection &c, const QString &billNumber, const QString &cashier);

void deleteLine(db::Connection &c, qint64 lineId);
void deleteBillLines(db::Connection &c, const QString &billNumber);

// Suspends a bill: its header posxsd (id, the time, bz "gd", the cashier); the lines stay.
void suspendBill(db::Connection &c, const QString &billNumber, const QString &cashier);

// A suspended bill is a posxsd row with bz "gd" whose id no sale (lsxsd) has taken.
// The suspended bills, id and xsrq, of every cashier.
QString suspendedBillsSql();
// The goods names of one bill's lines, parameter :xsid.
QString suspendedGoodsSql();
// Whether the cashier has a suspended bill.
bool hasSuspendedBills(db::Connection &c, const QString &cashier);
// Takes a suspended bill back: removes its header in a transaction. False when it is no
// longer suspended (nothing changed).
bool resumeBill(db::Connection &c, const QString &billNumber);
// Deletes a suspended bill, header and lines, in one transaction. False when it is no longer
// suspended (nothing changed).
bool deleteSuspendedBill(db::Connection &c, const QString &billNumber);

} // namespace till
