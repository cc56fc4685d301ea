#pragma once
#include <QString>
#include <optional>

#include "backoffice/inventory/logic/choices.h"
#include "common/save_result.h"

namespace db
{
class Connection;
}

// Stock transfers between warehouses: the lines of an open transfer stand in dbsp under the
// number its window shows from the moment they are entered; the save writes the header (kcdbd),
// moves the stock rows of both warehouses (kc only: the goods' total stock stays), recomputes
// both warehouses' month ledger rows and writes the log.
namespace inventory
{

using shop::SaveResult;

// What the transfer window holds when it saves.
struct TransferEntry {
    QString number; // lbl8: the number its lines (dbsp.dbid) stand under
    Choice out;     // cbb1
    Choice in;      // cbb2
    Choice handler; // cbb3
    QString remark; // edt1
    QString operatorName;
};

// The controls a refused transfer sends the user back to.
enum class TransferField { None, OutWarehouse, InWarehouse, Handler, Lines };

// Saves the transfer in one transaction, dated today (the clock): keeps the shown number, or
// draws a new one and moves the lines to it when a saved document holds it; writes the header,
// takes every line out of the out-warehouse and puts it into the in-warehouse (a goods item
// without a stock row in either gets one: the out row goes negative like any overdraw, a new in
// row takes the out row's cost price), recomputes the month ledger rows of both warehouses
// (quantity and value) and writes the log "增加调拨单<number>,共<n>种商品".
//
// Refused before any write, in this order: the same non-empty warehouse name in both boxes, no
// out-warehouse, no in-warehouse, no handler (also a name whose id no longer names it), no line.
// A failed step rolls everything back and reports "错误号：0x140001" to "错误号：0x140004"; the
// lines and the number stay.
SaveResult saveTransfer(db::Connection &c, const TransferEntry &entry);

// ---- the lines of the open transfer (dbsp), each change stored at once

// Adds `quantity` of goods `spid` to the transfer `number`: to its line when the goods already
// has one (the line keeps the operator who created it), else as a new line by `operatorName`.
void addTransferLine(db::Connection &c, const QString &number, const QString &spid, double quantity,
                     const QString &operatorName);
// Sets the quantity of a line.
void changeTransferLine(db::Connection &c, const QString &number, const QString &spid, double quantity);
// Deletes a line, or every line of the transfer (leaving it unsaved).
void deleteTransferLine(db::Connection &c, const QString &number, const QString &spid);
void discardTransferLines(db::Connection &c, const QString &number);

} // namespace inventory
