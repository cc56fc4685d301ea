#pragma once
// A shop for the working-lines tests: two goods items, 矿泉水 (G1) and 面包 (G2), each with a
// total stock (spxx.kc) of 100.
#include "tests/support/testshop.h"

namespace testing
{

struct TwoGoods {
    TestShop shop;
    TwoGoods()
    {
        shop.addGoods(QStringLiteral("G1"), QStringLiteral("矿泉水"), 2, 1);
        shop.addGoods(QStringLiteral("G2"), QStringLiteral("面包"), 5, 3);
        shop.exec(QStringLiteral("UPDATE spxx SET kc = 100"));
    }
    // The total stock of a goods item.
    double total(const QString &spid)
    {
        return shop.value(QStringLiteral("SELECT kc FROM spxx WHERE id = :id"), {{"id", spid}}).toDouble();
    }
};

} // namespace testing
