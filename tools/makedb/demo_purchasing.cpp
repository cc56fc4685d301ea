// Purchase receipts (some on credit), payment vouchers and returns to suppliers.
#include "common/books/stock_book.h"
#include "tools/makedb/demo_shop.h"

namespace shop::demo
{

// The stock the shop started with, bought in on the first day.
void Demo::openingStock()
{
    QVector<QVector<QPair<int, double>>> lines(m_stores.size());
    for (int i = 0; i < m_goodsCount; ++i) {
        if (i % 10 != 9)
            lines[0].append({i, double(m_rng.bounded(20, 201))});
        if (i % 3 == 0)
            lines[1].append({i, double(m_rng.bounded(10, 101))});
    }
    for (int store = 0; store < m_stores.size(); ++store)
        buy(0, store, lines[store], 250, false);
}

// Purchase receipts of one warehouse: the lines grouped by the goods' suppliers, `perReceipt`
// lines at most in each.
void Demo::buy(int day, int store, const QVector<QPair<int, double>> &lines, int perReceipt, bool allowCredit)
{
    QVector<QVector<QPair<int, double>>> bySupplier(m_suppliers.size());
    for (const auto &line : lines)
        bySupplier[m_goods[line.first].supplier].append(line);
    for (int supplier = 0; supplier < bySupplier.size(); ++supplier)
        for (int from = 0; from < bySupplier[supplier].size(); from += perReceipt)
            receipt(day, store, supplier, bySupplier[supplier].mid(from, perReceipt), allowCredit);
}

void Demo::receipt(int day, int store, int supplier, const QVector<QPair<int, double>> &lines, bool allowCredit)
{
    // Receipt numbers have a resolution of one second: one receipt a second from 07:00.
    const QDateTime time = at(day, 7 * 3600 * 1000LL + 1000LL * m_receiptsToday++);
    const QByteArray id = number("CJ", time, true, true, false);
    const QByteArray &rq = dayText(day);
    const Warehouse &w = m_stores[store];
    const Named &s = m_suppliers[supplier];
    const int employee = m_rng.bounded(int(m_employees.size()));
    const QByteArray &handler = m_employees[employee].name;
    double quantity = 0, amount = 0;
    for (const auto &[index, sl] : lines) {
        GoodsItem &g = m_goods[index];
        const double zje = round2(g.purchase * sl);
        quantity += sl;
        amount += zje;
        to("jhsp").add({++m_receiptLineId, id, g.id, g.purchase, sl, zje, m_admin});
        to("tempspbd.cg").add({rq, g.id, g.name, sl, m_admin});
        to("tempxsph")
            .add({"CJ", id, rq, g.id, g.name, g.initials, g.unit, g.purchase, sl, zje, 0.0, handler, m_admin,
                  w.named.name, s.name, g.model, "", nullptr});
        ++g.purchased;
        Warehouse &target = m_stores[store];
        if (!target.stocked[index]) {
            target.stocked[index] = 1;
            target.goods.append(index);
        }
        target.move(g, index, sl);
    }
    amount = round2(amount);
    // A quarter of the restocking is bought on credit (欠款处理): half paid now, the rest by a
    // payment voucher a few days later. Of the rest, one receipt in ten is paid in whole
    // tens and the supplier grants the difference (优惠处理).
    const bool credit = allowCredit && m_rng.bounded(4) == 0;
    const bool discounted = allowCredit && !credit && m_rng.bounded(10) == 0;
    const double paid = credit ? round2(amount / 2) : discounted ? std::floor(amount / 10) * 10 : amount;
    const double discount = stock::headerDiscount(amount, paid,
                                                  credit       ? stock::Shortfall::Debt
                                                  : discounted ? stock::Shortfall::Discount
                                                               : stock::Shortfall::None)
                                .value_or(0);
    to("jhd").add({id, s.id, w.named.id, rq, amount, paid, discount, m_employees[employee].id, "", m_admin, ""});
    to("rz").add(
        {timeText(time), m_admin, QByteArray("增加进货单") + id + ",共" + QByteArray::number(lines.size()) + "种商品"});
    // The cash journal and the cash account move by the money paid.
    to("xjyh").add({rq, id, "采购进货", -paid, handler, s.name, w.named.name, "现金", "", stock::CashAccount});
    m_cash -= paid;
    if (credit && day + 3 < m_days)
        m_debts.append({day + m_rng.bounded(3, 11), id, supplier, employee, round2(amount - paid)});
    // One restocking receipt in twenty goes back to its supplier within days, every other one
    // whole (when the warehouse still holds all of it).
    if (allowCredit && day + 1 < m_days && m_restockReceipts++ % 20 == 0)
        m_returnPlans.append(
            {qMin(m_days - 1, day + m_rng.bounded(1, 4)), id, store, supplier, lines, m_plannedReturns++ % 2 == 0});
    ++m_supplierReceipts[supplier];
    ++m_employeeReceipts[employee];
    for (int other = 0; other < m_stores.size(); ++other)
        recomputeLedger(day, other);
    Ledger &row = ledger(day, store);
    row.cgsl += quantity;
    row.cgje += amount;
    DayTotals &t = totals(day);
    t.cgsl += quantity;
    t.cgje += amount;
    t.purchased = true;
}

void Demo::payDebts(int day)
{
    int voucher = 0;
    for (int i = 0; i < m_debts.size();) {
        const OpenDebt debt = m_debts[i];
        if (debt.day != day) {
            ++i;
            continue;
        }
        m_debts.removeAt(i);
        const QDateTime time = at(day, 7 * 3600 * 1000LL + 1800 * 1000LL + 1000LL * voucher++);
        const QByteArray id = number("GF", time, false, true, true);
        const QByteArray amount = moneyText(debt.amount);
        const Named &s = m_suppliers[debt.supplier];
        const Named &e = m_employees[debt.employee];
        const QByteArray remark = dayText(day) + "我方支付欠款" + amount + "元";
        m_payDebt->real(m_payDebt->parameter(":sfje"), debt.amount)
            .text(m_payDebt->parameter(":bz"), remark)
            .text(m_payDebt->parameter(":id"), debt.receipt)
            .run();
        to("rz").add({timeText(time), m_admin, QByteArray("为采购单") + debt.receipt + "付款" + amount});
        to("xjyh").add(
            {dayText(day), id, "付款单付款", -debt.amount, e.name, s.name, nullptr, "现金", "", stock::CashAccount});
        to("ghsfk").add({id, s.id, dayText(day), "现金", 0.0, e.id,
                         QByteArray("为采购单") + debt.receipt + "付款" + amount + "元", m_admin});
        m_cash -= debt.amount;
        m_supplierPaid[debt.supplier] += debt.amount;
    }
    // Once a month one supplier, in turn, is paid in advance from the cash.
    if (day % 30 == 20 && !m_suppliers.isEmpty()) {
        const int supplier = (day / 30) % m_suppliers.size();
        const double amount = 500.0 * (1 + (day / 30) % 4);
        const QDateTime time = at(day, 7 * 3600 * 1000LL + 1800 * 1000LL + 1000LL * voucher++);
        const QByteArray id = number("GF", time, false, true, true);
        const Named &s = m_suppliers[supplier];
        const Named &e = m_employees[supplier % m_employees.size()];
        to("rz").add({timeText(time), m_admin, QByteArray("供货商付款单") + id + "付款金额:" + moneyText(amount)});
        to("xjyh").add(
            {dayText(day), id, "付款单付款", -amount, e.name, s.name, nullptr, "现金", "预付货款", stock::CashAccount});
        to("ghsfk").add({id, s.id, dayText(day), "现金", amount, e.id, "预付货款", m_admin});
        m_cash -= amount;
        m_supplierPaid[supplier] += amount;
    }
}

// Purchase returns as their saves write them: the whole receipt while the warehouse still
// holds all of its goods, or some of its lines in part. The supplier refunds the amount in
// cash; the goods leave the warehouse at the price they came in at.
void Demo::returnToSuppliers(int day)
{
    int returnsToday = 0;
    for (int i = 0; i < m_returnPlans.size();) {
        if (m_returnPlans[i].day != day) {
            ++i;
            continue;
        }
        const ReturnPlan plan = m_returnPlans.takeAt(i);
        Warehouse &w = m_stores[plan.store];
        bool held = true;
        for (const auto &[index, sl] : plan.lines)
            held = held && w.quantity[index] >= sl;
        const bool whole = held && plan.whole;
        QVector<QPair<int, double>> lines;
        if (whole) {
            lines = plan.lines;
        } else {
            for (const auto &[index, sl] : plan.lines) {
                if (lines.size() == 3 || m_rng.bounded(2) == 0)
                    continue;
                const double part = qMin(std::floor(w.quantity[index]), std::floor(sl * m_rng.bounded(1, 5) / 10));
                if (part >= 1)
                    lines.append({index, part});
            }
        }
        if (lines.isEmpty())
            continue;
        const QDateTime time = at(day, 7 * 3600 * 1000LL + 1200 * 1000LL + 1000LL * returnsToday++ + 7);
        const QByteArray id = number("CT", time, false, true, true);
        const QByteArray &rq = dayText(day);
        const Named &s = m_suppliers[plan.supplier];
        const int employee = m_rng.bounded(int(m_employees.size()));
        const QByteArray &handler = m_employees[employee].name;
        double quantity = 0, amount = 0;
        for (const auto &[index, sl] : lines) {
            const GoodsItem &g = m_goods[index];
            const double zje = round2(g.purchase * sl);
            quantity += sl;
            amount += zje;
            to("thsp").add({id, g.id, g.purchase, zje, sl, m_admin});
            to("tempspbd.cg").add({rq, g.id, g.name, -sl, m_admin});
            to("tempxsph")
                .add({"ct", id, rq, g.id, g.name, g.initials, g.unit, g.purchase, -sl, -zje, 0.0, handler, m_admin,
                      w.named.name, s.name, g.model, nullptr, nullptr});
            w.move(g, index, -sl);
            m_touched[plan.store].append(index);
        }
        amount = round2(amount);
        to("thd").add({id, s.id, w.named.id, rq, -amount, -amount, m_employees[employee].id, "", m_admin,
                       whole ? Value(plan.receipt) : Value(nullptr)});
        to("rz").add({timeText(time), m_admin,
                      QByteArray("增加采购退货单") + id + "共" + QByteArray::number(lines.size()) + "种商品"});
        to("xjyh").add({rq, id, "采购退货", amount, handler, s.name, w.named.name, "现金", "", stock::CashAccount});
        m_cash += amount;
        // The month's row moves by the goods returned; a row not there yet starts from the stock.
        const QPair<int, int> key{monthKey(day), plan.store};
        if (!m_ledger.contains(key)) {
            recomputeLedger(day, plan.store);
        } else {
            Ledger &row = m_ledger[key];
            row.sl -= quantity;
            row.zje -= amount;
        }
        Ledger &row = ledger(day, plan.store);
        row.cgsl -= quantity;
        row.cgje -= amount;
        DayTotals &t = totals(day);
        t.cgsl -= quantity;
        t.cgje -= amount;
        t.purchased = true;
    }
}

void Demo::restock(int day)
{
    for (int store = 0; store < m_stores.size(); ++store) {
        if (m_lowStock[store].isEmpty())
            continue;
        QVector<QPair<int, double>> lines;
        for (int index : m_lowStock[store])
            lines.append({index, double(m_rng.bounded(60, 201))});
        m_lowStock[store].clear();
        buy(day, store, lines, 100, true);
    }
}

// Goods that ran low today are bought in tomorrow morning.
void Demo::noteLowStock()
{
    for (int store = 0; store < m_stores.size(); ++store) {
        for (int index : m_touched[store])
            if (m_stores[store].quantity[index] < 5 && !m_lowStock[store].contains(index))
                m_lowStock[store].append(index);
        m_touched[store].clear();
    }
}

} // namespace shop::demo
