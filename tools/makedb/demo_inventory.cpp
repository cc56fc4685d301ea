// Transfers between the two warehouses, and a split and a bundle a month, moving the stock and
// the month rows as their saves do.
#include "tools/makedb/demo_shop.h"

#include <algorithm>

namespace shop::demo
{

namespace
{

// A few of the goods a warehouse holds at least `least` of, drawn at random, each once.
QVector<int> drawStocked(QRandomGenerator &rng, const Warehouse &w, int count, double least, int except = -1)
{
    QVector<int> picked;
    for (int attempt = 0; attempt < count * 4 && picked.size() < count && !w.goods.isEmpty(); ++attempt) {
        const int index = w.goods[rng.bounded(int(w.goods.size()))];
        if (index != except && w.quantity[index] >= least && !picked.contains(index))
            picked.append(index);
    }
    return picked;
}

} // namespace

// About one transfer line per 50 goods items over the whole period, in documents of 5 to 20
// lines, from the first warehouse to the second (one in four the other way).
void Demo::transferStock(int day)
{
    if (m_stores.size() < 2)
        return;
    const double documents = std::max(1.0, m_goodsCount / 50.0 / 12.5);
    if (m_inventoryRng.generateDouble() >= documents / m_days)
        return;
    const int from = m_inventoryRng.bounded(4) == 0 ? 1 : 0;
    const int into = 1 - from;
    const QVector<int> goods = drawStocked(m_inventoryRng, m_stores[from], m_inventoryRng.bounded(5, 21), 2);
    if (goods.isEmpty())
        return;
    const QDateTime time = at(day, 18 * 3600 * 1000LL + m_inventoryRng.bounded(3600 * 1000));
    const QByteArray id = number("DB", time, false, true, true);
    const int employee = m_inventoryRng.bounded(int(m_employees.size()));
    for (const int index : goods) {
        const GoodsItem &g = m_goods[index];
        const double sl = std::floor(m_stores[from].quantity[index] / 2);
        to("dbsp").add({id, g.id, sl, m_admin});
        m_stores[from].move(g, index, -sl);
        Warehouse &target = m_stores[into];
        if (!target.stocked[index]) {
            target.stocked[index] = 1;
            target.goods.append(index);
        }
        target.move(g, index, sl);
    }
    to("kcdbd").add(
        {id, m_stores[from].named.id, m_stores[into].named.id, dayText(day), m_employees[employee].id, "", m_admin});
    to("rz").add(
        {timeText(time), m_admin, QByteArray("增加调拨单") + id + ",共" + QByteArray::number(goods.size()) + "种商品"});
    recomputeLedger(day, from);
    recomputeLedger(day, into);
}

// On the 20th of each month: 1 of a goods item split into two others (2 of each), and 2 of two
// goods items bundled into 1 of a third, in the first warehouse.
void Demo::splitAndBundle(int day)
{
    if (date(day).day() != 20 || m_goodsCount < 3)
        return;
    Warehouse &w = m_stores[0];
    const QDateTime time = at(day, 19 * 3600 * 1000LL);
    const int employee = m_inventoryRng.bounded(int(m_employees.size()));
    const auto stockRow = [&](int index) {
        if (!w.stocked[index]) {
            w.stocked[index] = 1;
            w.goods.append(index);
        }
    };
    for (const bool split : {true, false}) {
        const QVector<int> mains = drawStocked(m_inventoryRng, w, 1, split ? 1 : 0);
        if (mains.isEmpty())
            continue;
        const int main = mains.first();
        const QVector<int> parts = drawStocked(m_inventoryRng, w, 2, split ? 0 : 2, main);
        if (parts.size() < 2)
            continue;
        const QByteArray id = number(split ? "CF" : "KB", time.addSecs(split ? 0 : 1), true, true, false);
        const GoodsItem &m = m_goods[main];
        const double q = 1, sign = split ? 1 : -1;
        to(split ? "cfd" : "kbd")
            .add({id, w.named.id, dayText(day), m.id, m.purchase, q, m_employees[employee].id, m_admin, ""});
        stockRow(main);
        w.move(m, main, -sign * q);
        for (const int index : parts) {
            const GoodsItem &g = m_goods[index];
            to(split ? "cfsp" : "kbsp").add({id, g.id, g.purchase, 2.0, round2(g.purchase * 2), m_admin});
            stockRow(index);
            w.move(g, index, sign * 2);
        }
        if (split)
            to("rz").add({timeText(time), m_admin, QByteArray("增加商品拆分单") + id});
    }
    recomputeLedger(day, 0);
}

} // namespace shop::demo
