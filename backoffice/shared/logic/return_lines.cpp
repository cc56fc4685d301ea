/*
 * Turns the text typed for one return line into a written line, or into a refusal with the message
 * to show. The quantity and the price are parsed before the database is touched; a purchase return
 * is then held against the current stock. The kind settles which way the stock moves and which
 * price column is filled. A db::Error raised while reading or writing also ends as a refused
 * result.
 */
#include "backoffice/shared/logic/return_lines.h"

#include "backoffice/core/logic/data_module.h"
#include "backoffice/core/logic/working_lines.h"
#include "common/errors.h"
#include "common/numbers.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/query.h"

namespace lists
{

QString returnSearchCaption(ReturnKind kind)
{
    switch (kind) {
    case ReturnKind::Retail:
        return QStringLiteral("零售退货（添加退货商品）");
    case ReturnKind::Wholesale:
        return QStringLiteral("批发退货（添加退货商品）");
    case ReturnKind::Purchase:
        // Leaves the switch for the purchase caption below, which therefore also answers a value
        // outside the enum.
        break;
    }
    return QStringLiteral("采购退货(添加退货商品)");
}

ReturnLineAdded addReturnLine(ReturnKind kind, const QString &number, const QDate &date, const ReturnGoods &goods,
                              const QString &quantity, const QString &price, const QString &operatorName)
{
    const bool purchase = kind == ReturnKind::Purchase;
    const QString failure =
        shop::retryOrSendText(purchase ? QStringLiteral("错误号: 0x96456") : QStringLiteral("错误号: 0x96457"));
    if (quantity.trimmed().isEmpty())
        return {false, QStringLiteral("请正确输入退货数量。"), {}};
    const std::optional<double> sl = shop::parseQuantity(quantity.trimmed());
    if (!sl || *sl < 0)
        return {false, QStringLiteral("请正确输入退货数量。"), {}};
    const std::optional<double> dj = shop::parseMoney(price.trimmed());
    // A bad price gets the same general text as a database failure, unlike a bad quantity.
    if (!dj || *dj < 0)
        return {false, failure, {}};
    db::Connection &c = DataModule::instance()->connection();
    try {
        if (purchase) {
            // The stock as it stands now, over every warehouse: another window may have moved it
            // since the list was read.
            const QVariant stock = db::scalar(c, QStringLiteral("SELECT ifnull(kc, 0) FROM spxx WHERE id = :id"),
                                              {{QStringLiteral("id"), goods.id}});
            // Taking exactly the whole stock passes: with 5 in stock, 5 is accepted and 6 is
            // refused.
            if (!stock.isNull() && *sl > stock.toDouble())
                return {false, QStringLiteral("退货数量大于现有库存，请重新调整数量。"), {}};
        }
        lines::NewLine line;
        line.dh = number;
        line.spid = goods.id;
        line.spmc = goods.spmc;
        line.jm = goods.jm;
        line.dw = goods.dw;
        line.ggxh = goods.ggxh;
        line.sccs = goods.sccs;
        line.quantity = *sl;
        // Retail and wholesale returns share the sale price column, whichever price the list
        // offered.
        line.priceColumn = purchase ? lines::PriceColumn::Purchase : lines::PriceColumn::Sale;
        line.price = *dj;
        line.rq = date;
        line.czy = operatorName;
        line.state = lines::State::Confirmed;
        const QString key = lines::addLine(c, line, purchase ? lines::Direction::StockOut : lines::Direction::StockIn);
        return {true, {}, key};
    } catch (const db::Error &) {
        return {false, failure, {}};
    }
}

} // namespace lists
