// The demo shop: goods lent to customers over the last year, given back or sold from the loan
// as the loan windows' saves write them. A loan lowers the stock of its warehouse; a return
// raises it again; a conversion is a retail sale paid in cash whose goods already left.
#include "common/books/stock_book.h"
#include "tools/makedb/demo_shop.h"

namespace shop::demo
{

namespace
{

// The loan patterns: two-digit year, then month, day, hour, minute, second without leading
// zeros ("yymdhns"); the return's month and day with them ("yymmddhns").
QByteArray loanNumber(const char *prefix, const QDateTime &t, bool paddedDate)
{
    const QDate d = t.date();
    const QTime time = t.time();
    char buffer[32];
    const int n = std::snprintf(buffer, sizeof buffer, paddedDate ? "%s%02d%02d%02d%d%d%d" : "%s%02d%d%d%d%d%d", prefix,
                                d.year() % 100, d.month(), d.day(), time.hour(), time.minute(), time.second());
    return QByteArray(buffer, n);
}

} // namespace

QByteArray Demo::freeLoanNumber(const char *prefix, int day, bool paddedDate)
{
    for (;;) {
        const QDateTime time = at(day, 9 * 3600 * 1000LL + m_loanRng.bounded(9 * 3600) * 1000LL);
        const QByteArray n = loanNumber(prefix, time, paddedDate);
        if (!m_loanNumbers.contains(n)) {
            m_loanNumbers.insert(n);
            return n;
        }
    }
}

// A few loans a day over the last year; what becomes of each line is drawn when it is lent and
// written on its day: all given back, part given back and the rest sold, all sold, or still out.
void Demo::lendGoods(int day)
{
    for (int i = 0; i < m_loanEvents.size();) {
        if (m_loanEvents[i].day == day) {
            settleLoan(m_loanEvents[i]);
            m_loanEvents.removeAt(i);
        } else {
            ++i;
        }
    }
    // Loans, returns and sales from loans stop some days before the end: the sales after them
    // bring each warehouse's latest ledger row up to its stock, as in the shop.
    const int lastDay = m_days - 10;
    if (day < m_days - 365 || day >= lastDay || m_customers.size() < 2)
        return;
    const int loans = m_loanRng.bounded(6);
    for (int n = 0; n < loans; ++n) {
        const int store = m_loanRng.bounded(2);
        Warehouse &w = m_stores[store];
        if (w.goods.isEmpty())
            continue;
        const int customer = 1 + m_loanRng.bounded(int(m_customers.size()) - 1);
        const int employee = m_loanRng.bounded(int(m_employees.size()));
        const QByteArray jhid = freeLoanNumber("JH", day, false);
        const QByteArray remark = "演示借货";
        const int lines = 1 + m_loanRng.bounded(4);
        int lent = 0;
        for (int l = 0; l < lines; ++l) {
            const int index = w.goods[m_loanRng.bounded(int(w.goods.size()))];
            const double quantity = 1 + m_loanRng.bounded(5);
            if (w.quantity[index] < quantity + 5)
                continue;
            const GoodsItem &g = m_goods[index];
            w.move(g, index, -quantity);
            ++lent;
            LoanEvent event{0, LoanEvent::Return, store, index, customer, employee, quantity, jhid, remark};
            double outstanding = quantity;
            const int fate = m_loanRng.bounded(10);
            const int later = day + 3 + m_loanRng.bounded(28);
            if (later < lastDay && fate < 7) {
                event.day = later;
                if (fate < 4) {
                    outstanding = 0;
                    m_loanEvents.append(event);
                } else {
                    // Part given back, the rest sold a few days later (or still out near the end).
                    const double back = std::floor(quantity / 2);
                    const int sold = later + 1 + m_loanRng.bounded(5);
                    if (back > 0) {
                        event.quantity = back;
                        m_loanEvents.append(event);
                    }
                    outstanding = quantity - back;
                    if (sold < lastDay) {
                        m_loanEvents.append(
                            {sold, LoanEvent::Sale, store, index, customer, employee, quantity - back, jhid, remark});
                        outstanding = 0;
                    }
                }
            } else if (later < lastDay && fate < 9) {
                event.day = later;
                event.kind = LoanEvent::Sale;
                m_loanEvents.append(event);
                outstanding = 0;
            }
            to("jhgl").add({jhid, "j", m_customers[customer].id, dayText(day), g.id, nullptr, outstanding, w.named.id,
                            m_employees[employee].id, m_admin, remark});
        }
        if (lent > 0)
            to("rz").add({timeText(at(day, 9 * 3600 * 1000LL)), m_admin, QByteArray("新增借货单:") + jhid});
    }
}

void Demo::settleLoan(const LoanEvent &e)
{
    const GoodsItem &g = m_goods[e.goods];
    Warehouse &w = m_stores[e.store];
    const Named &c = m_customers[e.customer];
    const Named &employee = m_employees[e.employee];
    const QByteArray &rq = dayText(e.day);
    if (e.kind == LoanEvent::Return) {
        const QByteArray hhid = freeLoanNumber("HH", e.day, true);
        w.move(g, e.goods, e.quantity);
        to("jhgl").add({hhid, "h", c.id, rq, g.id, nullptr, -e.quantity, w.named.id, employee.id, m_admin, e.remark});
        to("rz").add({timeText(at(e.day, 12 * 3600 * 1000LL)), m_admin, QByteArray("新增还货单:") + hhid});
        return;
    }
    // Sold from the loan at the retail price, paid in cash.
    const QByteArray id = freeLoanNumber("LS", e.day, false);
    const double price = g.retail;
    const double amount = round2(price * e.quantity);
    const double cost = g.purchase * e.quantity; // the demo's cost price is the purchase price
    const double profit = (price - g.purchase) * e.quantity;
    w.sold[e.goods] += e.quantity;
    to("jhgl").add({e.jhid, "h", c.id, rq, g.id, price, -e.quantity, w.named.id, employee.id, m_admin,
                    QByteArray("借货转销售 ") + e.remark});
    to("lsxsd").add({id, c.id, w.named.id, rq, amount, amount, 0.0, employee.id, QByteArray("销售：借转销 ") + e.remark,
                     m_admin, e.jhid, nullptr, nullptr});
    to("lsxssp").add({id, g.id, price, e.quantity, amount, m_admin, 1, amount});
    to("tempspbd.xs").add({rq, g.id, g.name, e.quantity, m_admin});
    to("tempxsph")
        .add({"xs", id, rq, g.id, g.name, g.initials, g.unit, price, e.quantity, amount, profit, employee.name, m_admin,
              w.named.name, c.name, g.model, "", nullptr});
    to("rz").add({timeText(at(e.day, 12 * 3600 * 1000LL)), m_admin, QByteArray("新增还货(借转销) ") + e.jhid});
    to("xjyh").add(
        {rq, id, "商品销售", amount, employee.name, c.name, w.named.name, "现金", e.remark, stock::CashAccount});
    m_cash += amount;
    ++m_employeeSales[e.employee];
    Ledger &row = ledger(e.day, e.store);
    recomputeLedger(e.day, e.store);
    row.xssl += e.quantity;
    row.xsje += amount;
    row.xscb += cost;
    row.xslr += profit;
    DayTotals &t = totals(e.day);
    t.xssl += e.quantity;
    t.xsje += amount;
    t.xscb += cost;
    t.xslr += profit;
}

} // namespace shop::demo
