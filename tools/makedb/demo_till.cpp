// The till's bills, cash vouchers and returns.
#include "common/books/stock_book.h"
#include "common/numbers.h"
#include "tools/makedb/demo_shop.h"

namespace shop::demo
{

// A till bill as the checkout saves it.
void Demo::tillBill(int day, const QDateTime &time, int size)
{
    // The till sells from the first warehouse only, and takeReturns() puts goods back into the
    // same one.
    const int store = 0;
    const QVector<SaleLine> lines = pickLines(store, size);
    if (lines.isEmpty())
        return;
    const QByteArray id = number("XS", time, false, true, true);
    const QByteArray now = timeText(time);
    const QByteArray &rq = dayText(day);
    const QByteArray cashier = m_cashiers[m_rng.bounded(int(m_cashiers.size()))];
    const int employee = m_rng.bounded(int(m_employees.size()));
    const Named &e = m_employees[employee];
    const Warehouse &w = m_stores[store];
    const bool isMember = m_rng.bounded(10) == 0;
    // One bill in ten belongs to a member. The pointer stays null otherwise, which means rate 1.0,
    // no member rows and a null member id in the headers.
    const Member *member = isMember ? &m_members[m_rng.bounded(int(m_members.size()))] : nullptr;
    const double rate = member ? member->rate : 1.0;
    double quantity = 0, total = 0, cost = 0;
    for (const SaleLine &l : lines) {
        GoodsItem &g = m_goods[l.goods];
        // A till line's amount (zhje and zje alike) is rate × price × quantity to the cent.
        const double zhje = shop::roundMoney(rate * g.retail * l.quantity);
        // The discounted unit price, from which the line's profit is taken: retail 10, rate 0.9,
        // purchase 7 and quantity 2 give an amount of 18 and a profit of 4.
        const double rebate = g.retail * rate;
        // The number runs on across bills and is shared by the line's rows in posxssp and hyxssp.
        const qint64 lineId = ++m_tillLineId;
        to("posxssp").add({lineId, id, g.id, g.retail, l.quantity, rate, zhje, zhje, cashier});
        to("lsxssp").add({id, g.id, g.retail, l.quantity, zhje, cashier, rate, zhje});
        if (member)
            to("hyxssp").add({lineId, id, g.id, g.retail, l.quantity, zhje, cashier, rate, zhje});
        to("tempspbd.xs").add({rq, g.id, g.name, l.quantity, cashier});
        to("tempxsph")
            .add({"xs", id, rq, g.id, g.name, g.initials, g.unit, shop::roundMoney(rebate), l.quantity, zhje,
                  shop::roundMoney((rebate - g.purchase) * l.quantity), e.name, cashier, w.named.name, "普通客户",
                  g.model, "", nullptr});
        // Counts bill lines, not pieces, so a line of three adds one.
        ++g.sold;
        quantity += l.quantity;
        total += zhje;
        cost += g.purchase * l.quantity;
    }
    total = round2(total);
    // Paid in cash, often a round sum with change.
    const double paid = m_rng.bounded(10) < 6 ? std::ceil(total / 10) * 10 : total;
    to("lsxsd").add({id, 11, w.named.id, rq, total, total, 0.0, e.id, "", cashier, nullptr,
                     member ? Value(member->id) : Value(nullptr), nullptr});
    to("posxsd").add({id, member ? Value(member->id) : Value(nullptr), now, total, paid, "", cashier, "", e.name});
    if (member)
        to("hyxsd").add({id, member->id, now, total, nullptr, nullptr, "", cashier, nullptr, total});
    to("rz").add(
        {now, cashier, QByteArray("增加前台销售单 ") + id + " 共" + QByteArray::number(lines.size()) + "条记录"});
    to("xjyh").add({rq, id, "前台销售", total, e.name, "普通客户", w.named.name, "现金", "", stock::CashAccount});
    // The change goes back to the customer, so cash grows by the total and not by what was handed
    // over.
    m_cash += total;
    // The month and the day take the takings, the cost and the profit T − S alike.
    Ledger &row = ledger(day, store);
    // pickLines() has already taken the goods out, so the row gets the stock after this bill.
    recomputeLedger(day, store);
    row.xssl += quantity;
    row.xsje += total;
    row.xslr += total - cost;
    row.xscb += cost;
    DayTotals &t = totals(day);
    t.xssl += quantity;
    t.xsje += total;
    t.xscb += cost;
    t.xslr += total - cost;
    // One bill in a hundred comes back in part at the end of the day.
    if (m_rng.bounded(100) == 0) {
        // Only the first line comes back, in its full quantity. Price and rate are kept apart
        // because takeReturns() writes both and works out the refund from them; the stored amount
        // is before discount.
        const SaleLine &l = lines.first();
        m_returns.append({l.goods, m_goods[l.goods].retail, l.quantity, rate,
                          round2(m_goods[l.goods].retail * l.quantity), member ? member->id : QByteArray(), cashier,
                          employee});
    }
}

// The till's cash vouchers: each cashier puts the change float in before opening and takes
// takings out after closing. They book nothing else.
void Demo::tillCash(int day, bool in)
{
    for (int k = 0; k < m_cashiers.size(); ++k) {
        // Cashiers follow each other a minute apart, the third at 07:52 or 21:32, and the jitter
        // stays under a second, so their voucher numbers differ.
        const QDateTime time =
            at(day, (in ? 7 * 3600 + 50 * 60 : 21 * 3600 + 30 * 60) * 1000LL + 60 * 1000LL * k + m_rng.bounded(1000));
        // Takings are whole hundreds from 500 to 3900, as the upper bound of the draw is excluded.
        // The float needs no draw.
        const double amount = in ? 500.0 : 100.0 * m_rng.bounded(5, 40);
        to("crk").add({number(in ? "RK" : "CK", time, false, true, true), dayText(day), amount, in ? "r" : "c",
                       m_cashiers[k], nullptr});
    }
}

// Till returns of the day's bills, after closing time.
void Demo::takeReturns(int day)
{
    const int store = 0;
    int k = 0;
    for (const ReturnLine &r : std::as_const(m_returns)) {
        // This number carries no seconds, so the minute added per return is what keeps the numbers
        // of one day apart.
        const QDateTime time = at(day, 21 * 3600 * 1000LL + 60 * 1000LL * k++ + m_rng.bounded(1000));
        const QByteArray id = number("XT", time, false, false, true);
        const QByteArray now = timeText(time);
        const QByteArray &rq = dayText(day);
        GoodsItem &g = m_goods[r.goods];
        const Named &e = m_employees[r.employee];
        Warehouse &w = m_stores[store];
        // The customer gets back the discounted price: 2 pieces at 10 with rate 0.9 give 18.
        const double refund = round2(r.price * r.quantity * r.rate);
        const double cost = g.purchase * r.quantity;
        const double profit = (r.price - g.purchase) * r.quantity;
        to("posthsp").add({id, g.id, r.price, r.quantity, r.quantity, r.amount, r.cashier, r.rate, refund});
        // Undoes for this line what pickLines() did to stock and sold counter. It has to come
        // before recomputeLedger(), or the month row would miss the returned goods.
        w.move(g, r.goods, r.quantity);
        w.sold[r.goods] -= r.quantity;
        Ledger &row = ledger(day, store);
        recomputeLedger(day, store);
        row.xssl -= r.quantity;
        row.xsje -= refund;
        row.xslr -= profit;
        row.xscb -= cost;
        // The header stores the refund as a negative amount, while the line row in posthsp keeps
        // it positive.
        to("posthd").add({id, r.member.isEmpty() ? Value(nullptr) : Value(r.member), now, -refund, -refund, "",
                          r.cashier, "", e.name});
        to("rz").add({now, r.cashier, QByteArray("增加前台退货单 ") + id + " 共1条记录"});
        to("tempspbd.xt").add({rq, g.id, g.name, r.quantity, r.cashier});
        to("tempxsph")
            .add({"xt", id, rq, g.id, g.name, "", "", r.price, -r.quantity, -refund, -profit, e.name, r.cashier,
                  w.named.name, "", "", "", nullptr});
        DayTotals &t = totals(day);
        t.xssl -= r.quantity;
        t.xsje -= refund;
        t.xscb -= cost;
        t.xslr -= profit;
        to("xjyh").add(
            {rq, id, "前台退货", -refund, e.name, "普通客户", w.named.name, "现金", "前台退货", stock::CashAccount});
        m_cash -= refund;
    }
    // Without this the next call would book the same returns again.
    m_returns.clear();
}

} // namespace shop::demo
