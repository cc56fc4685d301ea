#pragma once
#include "backoffice/shared/logic/statement.h"
#include "common/save_result.h"

#include <QString>

namespace db
{
class Connection;
}

// The gifts that members redeem for points (zpxx), their stock-ins (zpjh) and where their stock
// went, for the gift management window (Form33) and its entry dialog (Form110). Every function
// that returns no SaveResult throws db::Error when a statement fails.
namespace daily
{

// Every gift (select * from zpxx), or those whose name holds the typed text.
lists::Statement gifts(const QString &typedName = {});
// The movements of one gift: redemptions "兑换" summed per day and operator (negative) and
// stock-ins "进货", columns ywlx, dhrq, zpid, zpmc, ywl, czy.
lists::Statement giftMovements(const QString &giftId);
// The redemption lines of a period (dates "yyyy-MM-dd", both days included) whose gift name
// holds the typed text: id, mc (member), zpid, dhrq, zpmc, sl, czy.
lists::Statement redemptionHistory(const QString &from, const QString &to, const QString &typedName);

// A new gift: code and name required ("赠品编号不能为空。", "赠品名称不能为空。"), a code that is
// taken refused with "赠品编号已存在，请重新指定。", stock and points that are no number refused
// with "Error Code: 0x1100001", as is a failed write.
shop::SaveResult addGift(db::Connection &c, const QString &code, const QString &name, const QString &stock,
                         const QString &points);
// Points that are no number, a gift that is gone and a failed write: "Error Code: 0x1100002".
shop::SaveResult changeGiftPoints(db::Connection &c, const QString &code, const QString &points);
// One stock-in: zpxx.zpsl and its zpjh row (time "yyyy-MM-dd hh:mm:ss" of the clock, the
// operator's name) in one transaction. A quantity that is no number is refused with
// notANumberText("进货数量"); a failure writes neither.
shop::SaveResult stockInGift(db::Connection &c, const QString &code, const QString &quantity,
                             const QString &operatorName);
// Deletes the gift only; its redemptions and stock-ins stay.
void deleteGift(db::Connection &c, const QString &code);

} // namespace daily
