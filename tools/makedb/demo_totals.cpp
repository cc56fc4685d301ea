// The figures the saves keep up to date: goods and stock, month ledgers, day totals, counters.
#include "platform/db/query.h"
#include "tools/makedb/demo_shop.h"

namespace shop::demo
{

// Writes each item and its stock rows once with totals already held in memory, so the quantities
// and sold counts in m_stores and m_goods must be final before this runs.
void Demo::writeGoodsAndStock()
{
    Insert goods(m_c, "spxx",
                 {"id", "lbid", "spmc", "tm", "jm", "dw", "ggxh", "ys", "jj", "sj", "pf", "zdkc", "sccs", "bz", "kc",
                  "scjj", "zhghs", "xspl", "cgpl"});
    for (int i = 0; i < m_goodsCount; ++i) {
        const GoodsItem &g = m_goods[i];
        // One goods item in fifty names no supplier, as goods entered without one do.
        const Value supplier = i % 50 == 49 ? Value(nullptr) : Value(m_suppliers[g.supplier].id);
        // The item's kc is its quantity summed over the warehouses: 3 in one and 4 in another give
        // 7. It agrees with the stock rows below as long as w.goods lists every index with a
        // nonzero quantity.
        double total = 0;
        for (const Warehouse &w : std::as_const(m_stores))
            total += w.quantity[i];
        goods.add({g.id, g.category, g.name, g.barcode, g.initials, g.unit, g.model, "", g.purchase, g.retail,
                   g.wholesale, 5.0, g.name.left(6) + "公司", "", total, 0.0, supplier, g.sold, g.purchased});
    }
    Insert stock(m_c, "kc", {"spid", "ck", "sl", "cbj", "xssl"});
    for (const Warehouse &w : std::as_const(m_stores))
        for (int index : w.goods)
            stock.add({m_goods[index].id, w.named.id, w.quantity[index], m_goods[index].purchase, w.sold[index]});
}

// Ledgers and day totals are inserted as new rows, while the customer, employee, supplier and
// account figures are added to existing ones. Those rows must already be there, since an UPDATE
// that matches nothing changes nothing, and a second run would count everything twice.
void Demo::writeCounters()
{
    Insert month(m_c, "kcjs", {"rq", "ck", "sl", "zje", "cgsl", "cgje", "xssl", "xsje", "xscb", "xslr"});
    for (auto it = m_ledger.cbegin(); it != m_ledger.cend(); ++it) {
        const int key = it.key().first;
        // The key is year * 12 plus a zero-based month: 24290 gives 2024 and remainder 2, hence
        // "2024-03".
        const QByteArray rq =
            QByteArray::number(key / 12) + '-' + QByteArray::number(key % 12 + 1).rightJustified(2, '0');
        const Ledger &l = it.value();
        month.add({rq, m_stores[it.key().second].named.id, l.sl, round2(l.zje), l.cgsl, round2(l.cgje), l.xssl,
                   round2(l.xsje), l.xscb, l.xslr});
    }
    Insert days(m_c, "tempyyfx", {"rq", "cgsl", "cgje", "xssl", "xsje", "xscb", "xslr", "czy"});
    for (int day = 0; day < m_days; ++day) {
        const DayTotals &t = m_dayTotals[day];
        // Days without the used flag get no row; czy stays null on days without a purchase.
        if (t.used)
            days.add({dayText(day), t.cgsl, round2(t.cgje), t.xssl, round2(t.xsje), t.xscb, t.xslr,
                      t.purchased ? Value(m_admin) : Value(nullptr)});
    }
    for (auto it = m_customerSales.cbegin(); it != m_customerSales.cend(); ++it)
        db::exec(m_c, QStringLiteral("UPDATE khxx SET pl = pl + :n WHERE id = :id"),
                 {{"n", it.value()}, {"id", m_customers[it.key()].id}});
    // Payments lower lwje. ifnull is needed because NULL minus a number stays NULL; with it, a
    // payment of 12.5 gives -12.5.
    for (auto it = m_customerPaid.cbegin(); it != m_customerPaid.cend(); ++it)
        db::exec(m_c, QStringLiteral("UPDATE khxx SET lwje = round(ifnull(lwje, 0) - :je, 2) WHERE id = :id"),
                 {{"je", round2(it.value())}, {"id", m_customers[it.key()].id}});
    // value(i) falls back to zero for an employee without an entry, leaving the counters
    // unchanged.
    for (int i = 0; i < m_employees.size(); ++i)
        db::exec(m_c, QStringLiteral("UPDATE ygxx SET xss = xss + :xss, cgs = cgs + :cgs WHERE id = :id"),
                 {{"xss", m_employeeSales.value(i)}, {"cgs", m_employeeReceipts.value(i)}, {"id", m_employees[i].id}});
    for (int i = 0; i < m_suppliers.size(); ++i)
        db::exec(m_c, QStringLiteral("UPDATE ghsxx SET pl = pl + :pl, lwje = lwje + :lwje WHERE id = :id"),
                 {{"pl", m_supplierReceipts.value(i)},
                  {"lwje", round2(m_supplierPaid.value(i))},
                  {"id", m_suppliers[i].id}});
    db::exec(m_c, QStringLiteral("UPDATE yhzh SET zje = zje + :je WHERE id = 1"), {{"je", round2(m_cash)}});
}

} // namespace shop::demo
