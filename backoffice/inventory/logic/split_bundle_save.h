#pragma once
#include <QDate>
#include <QString>

#include "backoffice/inventory/logic/choices.h"
#include "common/save_result.h"

namespace db
{
class Connection;
}

// Split and bundle documents: a split turns a quantity of one goods item (the main goods) into
// its components, a bundle turns components into the main goods, inside one warehouse. The
// components stand as working lines (tmp, lines::Direction::Unreserved) under the number the
// window shows until the save copies them into the document's lines.
namespace inventory
{

using shop::SaveResult;

enum class Conversion { Split, Bundle };

// What a page of the split and bundle window holds when it saves.
struct ConversionEntry {
    Conversion kind = Conversion::Split;
    QString number;    // lbl3 / lbl4: the working lines' document number tmp.dh
    Choice warehouse;  // cbb1 / cbb2
    QDate date;        // dtp1 / dtp2: the document date
    QString mainGoods; // edt1 / edt3
    QString quantity;  // edt2 / edt4 as typed
    Choice handler;    // cbb3 / cbb4
    QString remark;    // edt5 / edt6
    QString operatorName;
};

enum class ConversionField { None, MainGoods, Quantity, Lines, Warehouse, Handler };

// Saves the page's document in one transaction: keeps the shown number (or draws a new one when a
// saved document holds it), writes the header (cfd / kbd, the main goods' cost price read from
// its stock row in the warehouse, 0 without one) and the lines (cfsp / kbsp) from the working
// lines, moves the stock rows of the warehouse and the total stock of the main goods and of every
// component (a missing stock row is created), recomputes the month ledger row of the warehouse
// (quantity and value), writes the log of a split ("增加商品拆分单" + number) and deletes the
// working lines.
//
// Refused before any write: no or an unknown main goods ("请指定拆分商品编号。" /
// "请指定捆绑商品编号。"), a quantity that is not a number above 0, no working line
// ("请选择需要拆分成的商品。" / "请选择需要捆绑成的商品。"), a warehouse or handler whose entry names
// no row. A failed step rolls everything back and reports "错误号：0x150010" (split) or
// "错误号：0x150006" to "错误号：0x150009" (bundle); number and working lines stay.
SaveResult saveConversion(db::Connection &c, const ConversionEntry &entry);

// The kind of a page's working lines (tmp.bz): "CF" or "KB".
QString conversionLineKind(Conversion kind);

} // namespace inventory
