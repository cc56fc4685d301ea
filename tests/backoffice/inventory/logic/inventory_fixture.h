#pragma once
// A shop for overflow, loss and stocktaking tests: two warehouses A and B, a handler, goods
// G1 (purchase price 2.5) and G2 (purchase price 4).
#include "tests/support/testshop.h"

#include <QDate>
#include <QStringList>

namespace testing
{

struct InventoryFixture {
    TestShop shop;
    qint64 a = shop.addWarehouse(QStringLiteral("A仓"));
    qint64 b = shop.addWarehouse(QStringLiteral("B仓"));
    qint64 handler = shop.addEmployee(QStringLiteral("王五"));
    QDate today{2026, 3, 15};

    InventoryFixture()
    {
        shop.addGoods(QStringLiteral("G1"), QStringLiteral("矿泉水"), 5, 2.5);
        shop.addGoods(QStringLiteral("G2"), QStringLiteral("面包"), 8, 4);
    }

    // One row of a statement as "a|b|c" (NULL as "-"); "<none>" without a row.
    QString row(const QString &sql, const Params &params = {})
    {
        const QString all = shop.joinedRows(sql, params);
        return all.isEmpty() ? QStringLiteral("<none>") : all;
    }
    double stockIn(const QString &spid, qint64 ck)
    {
        return shop
            .value(QStringLiteral("SELECT sl FROM kc WHERE spid = :spid AND ck = :ck"), {{"spid", spid}, {"ck", ck}})
            .toDouble();
    }
    double total(const QString &spid)
    {
        return shop.value(QStringLiteral("SELECT kc FROM spxx WHERE id = :id"), {{"id", spid}}).toDouble();
    }
    // Every table an overflow, loss or correction writes, for "nothing changed" checks.
    QStringList everything()
    {
        QStringList all;
        for (const char *table : {"tmp", "bsd", "bssp", "byd", "bysp", "kc", "spxx", "kcjs", "yyfy", "rz", "kcpd"})
            all << QString::fromLatin1(table) + QLatin1Char(':') +
                       shop.dump(QString::fromLatin1(table)).join(QLatin1Char(';'));
        return all;
    }
};

} // namespace testing
