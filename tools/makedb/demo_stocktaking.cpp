// The demo shop's losses and overflows, and an open stocktaking of the main warehouse.
#include "tools/makedb/demo_shop.h"

namespace shop::demo
{

void Demo::prepareInventoryStatements()
{
    for (const char *header : {"bsd", "byd"})
        m_inserts.insert(
            QByteArray(header),
            std::make_shared<Insert>(m_c, header,
                                     std::initializer_list<const char *>{"id", "ck", header[1] == 's' ? "bsrq" : "byrq",
                                                                         "jbr", "bz", "czy"}));
    m_inserts.insert("bssp", std::make_shared<Insert>(
                                 m_c, "bssp", std::initializer_list<const char *>{"bsid", "spid", "sl", "bz", "czy"}));
    m_inserts.insert("bysp", std::make_shared<Insert>(
                                 m_c, "bysp", std::initializer_list<const char *>{"byid", "spid", "sl", "bz", "czy"}));
    m_inserts.insert("yyfy",
                     std::make_shared<Insert>(
                         m_c, "yyfy", std::initializer_list<const char *>{"rq", "lx", "je", "jbr", "bz", "czy", "sc"}));
    m_inserts.insert("kcpd", std::make_shared<Insert>(
                                 m_c, "kcpd", std::initializer_list<const char *>{"spid", "ck", "pdsl", "czy"}));
}

// Once a month, a loss and an overflow document of the main warehouse: over the whole demo
// about one line per 100 goods of each kind, valued at the purchase price in yyfy.
void Demo::lossesAndOverflows(int day)
{
    if (day % 30 != 15)
        return;
    Warehouse &w = m_stores[0];
    if (w.goods.isEmpty())
        return;
    const int documents = qMax(1, m_days / 30);
    const int perDocument = qMax(1, (m_goodsCount / 100 + documents - 1) / documents);
    for (const bool loss : {true, false}) {
        const QDateTime time = at(day, (loss ? 17 : 18) * 3600000LL);
        const QByteArray id = number(loss ? "BS" : "BY", time, true, true, false);
        const QByteArray remark = loss ? QByteArray("盘点库存报损") : QByteArray("盘点库存报溢");
        const int employee = int(m_stocktakingRng.bounded(m_employees.size()));
        double amount = 0;
        QVector<char> taken(m_goods.size(), 0);
        int lines = 0;
        for (int tries = 0; lines < perDocument && tries < perDocument * 4; ++tries) {
            const int index = w.goods[int(m_stocktakingRng.bounded(w.goods.size()))];
            const double quantity = double(m_stocktakingRng.bounded(1, 4));
            if (taken[index] || (loss && w.quantity[index] < quantity))
                continue;
            taken[index] = 1;
            const GoodsItem &g = m_goods[index];
            to(loss ? "bssp" : "bysp").add({id, g.id, quantity, remark, m_admin});
            w.move(g, index, loss ? -quantity : quantity);
            amount += g.purchase * quantity;
            ++lines;
        }
        if (lines == 0)
            continue;
        to(loss ? "bsd" : "byd").add({id, w.named.id, dayText(day), m_employees[employee].id, remark, m_admin});
        to("yyfy").add({dayText(day), loss ? "商品报损支出" : "商品报溢收入", round2(loss ? -amount : amount),
                        m_employees[employee].id, "", m_admin, loss ? "费用" : "收入"});
        to("rz").add(
            {timeText(time), m_admin, (loss ? QByteArray("增加商品报损单") : QByteArray("增加商品报溢单")) + id});
        recomputeLedger(day, 0);
    }
}

// On the last day, an open stocktaking of the main warehouse: counts of its first 10,000 stocked
// goods (all of them in a smaller shop), one in ten off the book.
void Demo::takeStock(int day)
{
    if (day != m_days - 1)
        return;
    const Warehouse &w = m_stores[0];
    const int counted = int(qMin<qsizetype>(w.goods.size(), 10000));
    for (int i = 0; i < counted; ++i) {
        const int index = w.goods[i];
        double count = w.quantity[index];
        if (i % 10 == 0)
            count = qMax(0.0, count + double(m_stocktakingRng.bounded(-3, 4)));
        to("kcpd").add({m_goods[index].id, w.named.id, count, m_admin});
    }
}

} // namespace shop::demo
