#pragma once
// A shop for the sale document tests: goods G1 (retail 6, wholesale 5.5, purchase price 4) and
// G2 (retail 3, wholesale 2.8, purchase price 2), the default warehouse 主仓库 with 10 of G1
// and none of G2 (no stock row), a second warehouse 二号库, the default customer 甲客户, a
// handler 小李 and 现金 at 100. Lines are entered as the goods picker enters them: each
// reserves its quantity in spxx.kc.
#include "backoffice/core/logic/working_lines.h"
#include "backoffice/sales/logic/sale_save.h"
#include "tests/support/testshop.h"

#include <QStringList>

namespace salestest
{

struct SaleFixture {
    testing::TestShop shop;
    qint64 main = shop.defaultWarehouse();
    qint64 second = shop.addWarehouse(QStringLiteral("二号库"));
    qint64 customer = shop.addCustomer(QStringLiteral("甲客户"));
    qint64 handler = shop.addEmployee(QStringLiteral("小李"));
    QString retailNumber = QStringLiteral("LS26031510203045");
    QString wholesaleNumber = QStringLiteral("PF26031510203045");

    SaleFixture()
    {
        shop.addGoods(QStringLiteral("G1"), QStringLiteral("矿泉水"), 6, 4);
        shop.addGoods(QStringLiteral("G2"), QStringLiteral("面包"), 3, 2);
        shop.exec(QStringLiteral("UPDATE spxx SET pf = 5.5, ys = '蓝色', ggxh = '500ml' WHERE id = 'G1'"));
        shop.exec(QStringLiteral("UPDATE spxx SET pf = 2.8 WHERE id = 'G2'"));
        shop.exec(QStringLiteral("UPDATE khxx SET mrkh = (id = :id)"), {{"id", customer}});
        shop.setStock(QStringLiteral("G1"), main, 10, 4);
        shop.exec(QStringLiteral("UPDATE yhzh SET zje = 100 WHERE id = 1"));
    }

    QString number(sales::SaleKind kind) const
    {
        return kind == sales::SaleKind::Retail ? retailNumber : wholesaleNumber;
    }

    // A confirmed line as the picker leaves it.
    QString addLine(sales::SaleKind kind, const QString &spid, double quantity, double price)
    {
        lines::NewLine l;
        l.dh = number(kind);
        l.bz = sales::lineKind(kind);
        l.spid = spid;
        l.spmc = shop.value(QStringLiteral("SELECT spmc FROM spxx WHERE id = :id"), {{"id", spid}}).toString();
        l.jm = shop.value(QStringLiteral("SELECT jm FROM spxx WHERE id = :id"), {{"id", spid}}).toString();
        l.dw = QStringLiteral("个");
        l.quantity = quantity;
        l.priceColumn = lines::PriceColumn::Sale;
        l.price = price;
        l.rq = QDate(2026, 3, 15);
        l.czy = QStringLiteral("录入员");
        l.state = lines::State::Confirmed;
        return lines::addLine(shop.db(), l, lines::Direction::StockOut);
    }

    sales::SaleEntry entry(sales::SaleKind kind, const QString &received,
                           stock::Shortfall shortfall = stock::Shortfall::None)
    {
        sales::SaleEntry e;
        e.kind = kind;
        e.number = number(kind);
        e.customerId = customer;
        e.customerName = QStringLiteral("甲客户");
        e.warehouse = QStringLiteral("主仓库");
        e.handler = QStringLiteral("小李");
        e.date = QDate(2026, 3, 15);
        e.received = received;
        e.reference = QStringLiteral("Y-1");
        e.remark = QStringLiteral("门市");
        e.shortfall = shortfall;
        e.operatorName = QStringLiteral("系统管理员");
        return e;
    }

    // One row of a statement as "a|b|c", NULL as "-".
    QString row(const QString &sql, const testing::Params &params = {})
    {
        QStringList cells;
        for (const QVariant &v : shop.rows(sql, params).value(0))
            cells << (v.isNull() ? QStringLiteral("-") : v.toString());
        return cells.join(QLatin1Char('|'));
    }

    // Every row of every table: for "nothing changed" checks.
    QStringList everything() { return shop.everyRow(); }

    double total(const QString &spid)
    {
        return shop.value(QStringLiteral("SELECT kc FROM spxx WHERE id = :id"), {{"id", spid}}).toDouble();
    }
    // The stock rows of a goods item over every warehouse.
    double stockRows(const QString &spid)
    {
        return shop.value(QStringLiteral("SELECT total(sl) FROM kc WHERE spid = :id"), {{"id", spid}}).toDouble();
    }
    double cash() { return shop.value(QStringLiteral("SELECT zje FROM yhzh WHERE id = 1")).toDouble(); }
};

} // namespace salestest
