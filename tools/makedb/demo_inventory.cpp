// Transfers between the two warehouses, a split and a bundle a month, and the busy year of the
// first goods items, moving the stock and the month rows as their saves do.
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

// The first goods items have a busy last year: besides what they sell and are bought, they go
// to the second warehouse in the morning and come back in the evening, are broken and found
// again twice a week, and on Sundays one of the first is split into the next two and bundled
// back. The first goods item gets over a thousand ledger lines in that year, the next two
// fewer; every movement is undone the same day, so the stock that the rest of the demo sees
// stays as it was.
void Demo::busyYear(int day)
{
    if (day < m_days - 365 || m_stores.size() < 2 || m_goodsCount < 3)
        return;
    Warehouse &main = m_stores[0];
    Warehouse &other = m_stores[1];
    const int employee = m_busyRng.bounded(int(m_employees.size()));
    const qint64 handler = m_employees[employee].id;
    // The busy goods that day: the first every day, the second every other day, the third every
    // third day; each as far as the main warehouse has it, and only those the second warehouse
    // stocks already (the goods it lists, and so what it sells, stay as they were).
    QVector<QPair<int, double>> moved;
    for (int index = 0; index < 3; ++index) {
        const double quantity = std::min(std::floor(main.quantity[index]), double(m_busyRng.bounded(1, 4)));
        if (day % (index + 1) == 0 && quantity >= 1 && other.stocked[index])
            moved.append({index, quantity});
    }
    const auto transfer = [&](Warehouse &from, Warehouse &into, int msOfDay) {
        if (moved.isEmpty())
            return;
        const QDateTime time = at(day, msOfDay);
        const QByteArray id = number("DB", time, false, true, true);
        for (const auto &[index, quantity] : moved) {
            const GoodsItem &g = m_goods[index];
            to("dbsp").add({id, g.id, quantity, m_admin});
            from.move(g, index, -quantity);
            into.move(g, index, quantity);
        }
        to("kcdbd").add({id, from.named.id, into.named.id, dayText(day), handler, "", m_admin});
        to("rz").add({timeText(time), m_admin,
                      QByteArray("增加调拨单") + id + ",共" + QByteArray::number(moved.size()) + "种商品"});
    };
    transfer(main, other, 7 * 3600 * 1000 + 1800 * 1000);
    transfer(other, main, 21 * 3600 * 1000 + 1800 * 1000);
    recomputeLedger(day, 0);
    recomputeLedger(day, 1);

    const int weekday = date(day).dayOfWeek();
    if ((weekday == 2 || weekday == 5) && main.quantity[0] >= 1) {
        // One broken in the afternoon, one found in the evening.
        for (const bool loss : {true, false}) {
            const QDateTime time = at(day, (loss ? 16 : 20) * 3600000LL);
            const QByteArray id = number(loss ? "BS" : "BY", time, true, true, false);
            const QByteArray remark = loss ? QByteArray("商品破损") : QByteArray("商品找回");
            const GoodsItem &g = m_goods[0];
            to(loss ? "bssp" : "bysp").add({id, g.id, 1.0, remark, m_admin});
            main.move(g, 0, loss ? -1.0 : 1.0);
            to(loss ? "bsd" : "byd").add({id, main.named.id, dayText(day), handler, remark, m_admin});
            to("yyfy").add({dayText(day), loss ? "商品报损支出" : "商品报溢收入",
                            round2(loss ? -g.purchase : g.purchase), handler, "", m_admin, loss ? "费用" : "收入"});
            to("rz").add(
                {timeText(time), m_admin, (loss ? QByteArray("增加商品报损单") : QByteArray("增加商品报溢单")) + id});
        }
        recomputeLedger(day, 0);
    }
    if (weekday == 7 && main.quantity[0] >= 1 && main.stocked[1] && main.stocked[2]) {
        // The first goods item split into 2 each of the next two, then bundled back from them.
        for (const bool split : {true, false}) {
            const QDateTime time = at(day, (split ? 19 : 20) * 3600000LL + 1800 * 1000);
            const QByteArray id = number(split ? "CF" : "KB", time, true, true, false);
            const GoodsItem &m = m_goods[0];
            const double sign = split ? 1 : -1;
            to(split ? "cfd" : "kbd")
                .add({id, main.named.id, dayText(day), m.id, m.purchase, 1.0, handler, m_admin, ""});
            main.move(m, 0, -sign);
            for (const int index : {1, 2}) {
                const GoodsItem &g = m_goods[index];
                to(split ? "cfsp" : "kbsp").add({id, g.id, g.purchase, 2.0, round2(g.purchase * 2), m_admin});
                main.move(g, index, sign * 2);
            }
            if (split)
                to("rz").add({timeText(time), m_admin, QByteArray("增加商品拆分单") + id});
        }
        recomputeLedger(day, 0);
    }
}

} // namespace shop::demo
