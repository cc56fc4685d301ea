#pragma once
// A shop for purchase receipt tests: goods G1 and G2, a warehouse W without stock rows beside
// the default warehouse, a supplier and a handler; lines entered as the receipt's dialogs
// enter them.
#include "backoffice/core/logic/working_lines.h"
#include "backoffice/purchasing/logic/purchase_receipt_save.h"
#include "tests/support/testshop.h"

#include <QStringList>

namespace testing
{

struct ReceiptFixture {
    TestShop shop;
    qint64 main = shop.defaultWarehouse();
    qint64 w = shop.addWarehouse(QStringLiteral("W仓"));
    qint64 supplier = shop.addSupplier(QStringLiteral("供货甲"));
    qint64 handler = shop.addEmployee(QStringLiteral("王五"));
    QString number = QStringLiteral("CJ20260315102030");

    ReceiptFixture()
    {
        shop.addGoods(QStringLiteral("G1"), QStringLiteral("矿泉水"), 8, 5);
        shop.addGoods(QStringLiteral("G2"), QStringLiteral("面包"), 6, 4);
        shop.exec(QStringLiteral("UPDATE spxx SET ys = '蓝色', ggxh = '500ml' WHERE id = 'G1'"));
    }

    // A line as the line dialog writes it: reserved, with the receipt's cost rule, confirmed.
    QString addLine(const QString &spid, double quantity, double price, const QString &dh = {})
    {
        lines::NewLine l;
        l.dh = dh.isEmpty() ? number : dh;
        l.spid = spid;
        l.spmc = shop.value(QStringLiteral("SELECT spmc FROM spxx WHERE id = :id"), {{"id", spid}}).toString();
        l.jm = shop.value(QStringLiteral("SELECT jm FROM spxx WHERE id = :id"), {{"id", spid}}).toString();
        l.ggxh = shop.value(QStringLiteral("SELECT ggxh FROM spxx WHERE id = :id"), {{"id", spid}}).toString();
        l.dw = QStringLiteral("个");
        l.quantity = quantity;
        l.price = price;
        l.costPrice = lines::receiptCostPrice(shop.db(), spid, price);
        l.rq = QDate(2026, 3, 15);
        l.czy = QStringLiteral("录入员");
        l.state = lines::State::Confirmed;
        return lines::addLine(shop.db(), l, lines::Direction::StockIn);
    }

    purchasing::ReceiptEntry entry(const QString &paid, stock::Shortfall shortfall = stock::Shortfall::None)
    {
        purchasing::ReceiptEntry e;
        e.number = number;
        e.supplier = QStringLiteral("供货甲");
        e.warehouse = QStringLiteral("W仓");
        e.handler = QStringLiteral("王五");
        e.date = QDate(2026, 3, 15);
        e.paid = paid;
        e.supplierDocument = QStringLiteral("S-88");
        e.remark = QStringLiteral("首批");
        e.shortfall = shortfall;
        e.operatorName = QStringLiteral("系统管理员");
        return e;
    }

    // Every row of every table: for "nothing changed" checks.
    QStringList everything() { return shop.everyRow(); }

    double total(const QString &spid)
    {
        return shop.value(QStringLiteral("SELECT kc FROM spxx WHERE id = :id"), {{"id", spid}}).toDouble();
    }
    // Goods whose total stock is not their stock rows plus the quantities their working lines
    // reserve (every line here is a receipt line, which raises it).
    int unbalancedGoods()
    {
        return shop
            .value(QStringLiteral("SELECT count(*) FROM spxx WHERE abs(ifnull(kc, 0) - (SELECT total(sl) FROM kc WHERE "
                                  "kc.spid = spxx.id) - (SELECT total(sl) FROM tmp WHERE tmp.spid = spxx.id)) > 1e-9"))
            .toInt();
    }
    double cash() { return shop.value(QStringLiteral("SELECT zje FROM yhzh WHERE id = 1")).toDouble(); }
};

// The first row of a statement as "a|b|c", "-" for NULL.
inline QString row(ReceiptFixture &f, const QString &sql, const Params &params = {})
{
    QStringList cells;
    for (const QVariant &v : f.shop.rows(sql, params).value(0))
        cells << (v.isNull() ? QStringLiteral("-") : v.toString());
    return cells.join(QLatin1Char('|'));
}

} // namespace testing
