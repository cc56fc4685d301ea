#pragma once
#include "backoffice/daily/logic/partner_overview.h"
#include "common/save_result.h"

#include <QString>
#include <QStringList>

namespace db
{
class Connection;
}

// Price quotations: ours to customers (khbj) and suppliers' to us (ghsbj), for the quotation
// manager (Form37), its goods picker (Form114) and its price entry (Form115).
namespace daily
{

// The quotes of a period (dates "yyyy-MM-dd", both days included): a party name other than
// "所有客户" / "所有供货商" matches the whole name, goods text other than "全部商品" any part of
// the goods name. Customer side: khmc, spid, spmc, bjrq, bj, jj, sj, dw, ggxh, ys, ygmc, id, bz;
// supplier side the same with ghsmc and without ygmc.
lists::Statement quotes(Side side, const QString &from, const QString &to, const QString &party, const QString &goods);
// The party pickers of the query page and of the price entry.
lists::Statement partyList(Side side);
// Goods for the picker: every item, or those whose name, code or short code holds the text, by
// goods number; the list is parked and resumed by that number (quoteGoodsOrder()), so the
// statements of the price entry do not make it read every goods item first.
lists::Statement quoteGoods(const QString &typed = {});
QStringList quoteGoodsOrder();

// A quote as typed in the price entry. The party is the one picked in its list (pickedId with
// the name it had); a party box whose text differs from that name is looked up by its exact
// name instead.
struct QuoteEntry {
    QString spid;
    QString price;   // empty counts as 0
    QString handler; // employee name
    QString party;   // the party box
    qint64 pickedId = -1;
    QString pickedName;
    QString remark;
    QString operatorName;
};
// Refusals in order: empty handler ("报价人不能为空，请重新选择。" / "经办不不能为空，请重新选择。"),
// handler not an employee ("“%s”未被收录，请重新选择。"), empty party ("客户名称不能为空。" /
// "供货商名称不能为空。"), party not found (the same "未被收录" text with the party), price not a
// number. Writes one row dated today.
shop::SaveResult saveQuote(db::Connection &c, Side side, const QuoteEntry &entry);
// Throws db::Error.
void deleteQuote(db::Connection &c, Side side, qint64 id);

} // namespace daily
