// The day's sales (till bills, back-office retail and wholesale), customer returns and receipt vouchers.
#include "common/books/stock_book.h"
#include "tools/makedb/demo_shop.h"

namespace shop::demo
{

// A goods item with stock in the warehouse, popular goods more often; 0 when none is found.
int Demo::pickGoods(int store, double wanted, double *quantity)
{
    // Squaring a uniform draw pushes the index towards the front of w.goods: with 1000 goods, u =
    // 0.5 gives 250, so half of the draws land in the first quarter. The goods that got their
    // stock row first therefore sell best. qMin keeps a product rounded up to the full size inside
    // the list.
    const Warehouse &w = m_stores[store];
    for (int attempt = 0; attempt < 6; ++attempt) {
        const double u = m_rng.generateDouble();
        const int index = w.goods.at(qMin(int(w.goods.size()) - 1, int(w.goods.size() * u * u)));
        // Goods with less than one piece left are skipped and another draw is made. The quantity
        // is cut to what is there, so wanting 3 with 2 in stock sells 2 and stock can't go below
        // zero here.
        if (w.quantity[index] >= 1) {
            *quantity = qMin(wanted, w.quantity[index]);
            return index;
        }
    }
    // After six misses the answer is -1, because 0 is a valid index, and *quantity is left as it
    // was. pickLines() then drops the line.
    return -1;
}

// Turns the day into a number of sale lines, cuts these into documents, and gives each document a
// time and a kind. The draws from m_rng come in a fixed order, so an extra or moved draw changes
// everything generated after it.
void Demo::sell(int day)
{
    const QDate d = date(day);
    const double weekend = d.dayOfWeek() >= 6 ? 1.3 : 1.0;
    const double growth = 0.9 + 0.2 * day / m_days;
    // Saturday and Sunday count 1.3 times, growth climbs from 0.9 on the first day to just under
    // 1.1 on the last, and the final factor varies the day between 0.85 and 1.15.
    const double wanted = demoSaleLinesPerDay(m_goodsCount) * weekend * growth * (0.85 + 0.3 * m_rng.generateDouble());
    int lines = int(wanted);
    // The fraction becomes a probability, so the average is kept: 12.3 wanted lines give 12, and
    // 13 in about 30% of such cases.
    if (m_rng.generateDouble() < wanted - lines)
        ++lines;
    // Documents of one to six lines, 3 on average.
    QVector<int> sizes;
    for (int n = 0; n < lines;) {
        // The cap at lines - n makes the sizes add up to exactly the day's lines, so the last
        // document may be cut short.
        const int size = qMin(1 + m_rng.bounded(3) + m_rng.bounded(4), lines - n);
        sizes.append(size);
        n += size;
    }
    // Spread over the opening hours, 08:00 to 21:00, every document at its own millisecond.
    const qint64 open = 8 * 3600 * 1000LL;
    // With 130 documents the step is 360,000 ms, six minutes. A day without documents gets 0
    // instead of a division by zero.
    const qint64 step = sizes.isEmpty() ? 0 : 13 * 3600 * 1000LL / sizes.size();
    for (int i = 0; i < sizes.size(); ++i) {
        // The random offset stays below half a step, so times rise from one document to the next
        // and never meet. The document numbers are built from these times and rely on that. qMax
        // keeps the bound of the draw positive.
        const QDateTime time = at(day, open + i * step + m_rng.bounded(qMax<qint64>(1, step / 2)));
        // Of a hundred documents about 85 are till bills, 10 retail and 5 wholesale sales.
        const int kind = m_rng.bounded(100);
        if (kind < 85)
            tillBill(day, time, sizes[i]);
        else if (kind < 95)
            retailSale(day, time, sizes[i]);
        else
            wholesaleSale(day, time, sizes[i]);
    }
}

// Picks up to `count` lines and takes their goods out of stock at once, so a later line of the
// same document sees what the earlier ones left. The result may be shorter than asked, or empty,
// and callers must check for that. The same goods item can appear on two lines.
QVector<Demo::SaleLine> Demo::pickLines(int store, int count, int most)
{
    QVector<SaleLine> lines;
    for (int k = 0; k < count; ++k) {
        double quantity = 0;
        const int index = pickGoods(store, 1 + m_rng.bounded(most), &quantity);
        if (index >= 0) {
            // Quantity, warehouse sums and the sold counter change here, before any document row
            // is written. The callers must not move the stock again, and their ledger recompute
            // depends on this having happened.
            m_stores[store].move(m_goods[index], index, -quantity);
            m_stores[store].sold[index] += quantity;
            m_touched[store].append(index);
            lines.append({index, quantity});
        }
    }
    return lines;
}

// A back-office retail sale as its save writes it.
void Demo::retailSale(int day, const QDateTime &time, int size)
{
    const int store = m_rng.bounded(10) < 7 ? 0 : 1;
    const QVector<SaleLine> lines = pickLines(store, size);
    // With nothing to sell no document is written and nothing is booked.
    if (lines.isEmpty())
        return;
    const QByteArray id = number("LS", time, false, true, true);
    const QByteArray &rq = dayText(day);
    // Eight in ten sales go to customer 0, the rest evenly to the others.
    const int customer = m_rng.bounded(10) < 8 ? 0 : 1 + m_rng.bounded(int(m_customers.size()) - 1);
    const int employee = m_rng.bounded(int(m_employees.size()));
    const Named &c = m_customers[customer];
    const Named &e = m_employees[employee];
    const Warehouse &w = m_stores[store];
    double quantity = 0, amount = 0, cost = 0, profit = 0;
    for (const SaleLine &l : lines) {
        const GoodsItem &g = m_goods[l.goods];
        // Each line is rounded to the cent before it is added up, so the document's amount equals
        // the sum of its stored lines.
        const double zje = round2(g.retail * l.quantity);
        to("lsxssp").add({id, g.id, g.retail, l.quantity, zje, m_admin, 1, zje});
        to("tempspbd.xs").add({rq, g.id, g.name, l.quantity, m_admin});
        to("tempxsph")
            .add({"xs", id, rq, g.id, g.name, g.initials, g.unit, g.retail, l.quantity, zje,
                  (g.retail - g.purchase) * l.quantity, e.name, m_admin, w.named.name, c.name, g.model, "", nullptr});
        quantity += l.quantity;
        amount += zje;
        cost += g.purchase * l.quantity;
        profit += (g.retail - g.purchase) * l.quantity;
    }
    // Removes the binary residue left by adding up cents.
    amount = round2(amount);
    to("lsxsd").add({id, c.id, w.named.id, rq, amount, amount, nullptr, e.id, "", m_admin, "", nullptr, nullptr});
    // Amount and received are equal because a retail sale is paid in full. BookedSale holds
    // references to time and id, so both must live until bookSale() returns.
    bookSale({day, time, store, customer, employee, id, int(lines.size()), quantity, amount, amount, cost, profit});
}

// The shared ending of retail and wholesale sales. Stock must have been moved already, as
// pickLines() does, because the ledger row copies the warehouse sums as they stand now.
void Demo::bookSale(const BookedSale &s)
{
    const Named &c = m_customers[s.customer];
    const Named &e = m_employees[s.employee];
    const Warehouse &w = m_stores[s.store];
    to("rz").add({timeText(s.time), m_admin,
                  QByteArray("增加销售单") + s.id + ",共" + QByteArray::number(s.lineCount) + "种商品."});
    to("xjyh").add(
        {dayText(s.day), s.id, "商品销售", s.received, e.name, c.name, w.named.name, "现金", "", stock::CashAccount});
    // Cash follows the money received while the turnover below follows the full amount: a sale of
    // 200 with 100 paid adds 100 here and 200 to xsje.
    m_cash += s.received;
    ++m_customerSales[s.customer];
    ++m_employeeSales[s.employee];
    Ledger &row = ledger(s.day, s.store);
    // Sets only sl and zje of the month row; the sale figures below are added to what the month
    // already holds. The row is per warehouse, the day totals cover both.
    recomputeLedger(s.day, s.store);
    row.xssl += s.quantity;
    row.xsje += s.amount;
    row.xslr += s.profit;
    row.xscb += s.cost;
    DayTotals &t = totals(s.day);
    t.xssl += s.quantity;
    t.xsje += s.amount;
    t.xscb += s.cost;
    t.xslr += s.profit;
}

// A back-office wholesale sale as its save writes it: larger quantities at the wholesale
// price to a trade customer, now and then partly on credit (the journal and the cash account
// move by the money received).
void Demo::wholesaleSale(int day, const QDateTime &time, int size)
{
    const int store = m_rng.bounded(2);
    const QVector<SaleLine> lines = pickLines(store, size, 20);
    if (lines.isEmpty())
        return;
    const QByteArray id = number("PF", time, false, true, true);
    const QByteArray &rq = dayText(day);
    // Starts at 1, so customer 0 never buys wholesale.
    const int customer = 1 + m_rng.bounded(int(m_customers.size()) - 1);
    const int employee = m_rng.bounded(int(m_employees.size()));
    const Named &c = m_customers[customer];
    const Named &e = m_employees[employee];
    const Warehouse &w = m_stores[store];
    double quantity = 0, amount = 0, cost = 0, profit = 0;
    for (const SaleLine &l : lines) {
        const GoodsItem &g = m_goods[l.goods];
        const double zje = round2(g.wholesale * l.quantity);
        to("pfxssp").add({id, g.id, g.wholesale, l.quantity, zje, m_admin, 1, g.wholesale * l.quantity});
        to("tempspbd.xs").add({rq, g.id, g.name, l.quantity, m_admin});
        to("tempxsph")
            .add({"xs", id, rq, g.id, g.name, g.initials, g.unit, g.wholesale, l.quantity, zje,
                  (g.wholesale - g.purchase) * l.quantity, e.name, m_admin, w.named.name, c.name, g.model, "",
                  nullptr});
        quantity += l.quantity;
        amount += zje;
        cost += g.purchase * l.quantity;
        profit += (g.wholesale - g.purchase) * l.quantity;
    }
    amount = round2(amount);
    // One sale in five is half paid, rounded to the cent: 125.25 gives 62.63. Profit and cost are
    // still booked in full.
    const double paid = m_rng.bounded(5) == 0 ? round2(amount / 2) : amount;
    to("pfxsd").add({id, c.id, w.named.id, rq, amount, paid, e.id, "", m_admin});
    bookSale({day, time, store, customer, employee, id, int(lines.size()), quantity, amount, paid, cost, profit});
}

// A back-office line return, on about one day in three, as its save writes it: one to three
// goods the main store keeps, back at the retail price; now and then less is paid back than
// the lines' amount, and the journal's rows add up to what was paid back.
void Demo::customerReturn(int day)
{
    const int store = 0;
    Warehouse &w = m_stores[store];
    // The draw comes first in the condition, so the stream advances by one each day even when the
    // warehouse has no goods.
    if (m_customerRng.bounded(3) != 0 || w.goods.isEmpty())
        return;
    // Falls between 20:00 and 20:30; customerReceipt() takes the half hour after it.
    const QDateTime time = at(day, 20 * 3600 * 1000LL + m_customerRng.bounded(1800 * 1000));
    const QByteArray id = number("XT", time, false, true, true);
    const QByteArray &rq = dayText(day);
    const int customer = m_customerRng.bounded(int(m_customers.size()));
    const int employee = m_customerRng.bounded(int(m_employees.size()));
    const Named &c = m_customers[customer];
    const Named &e = m_employees[employee];
    const int size = 1 + m_customerRng.bounded(3);
    double quantity = 0, amount = 0, cost = 0;
    for (int k = 0; k < size; ++k) {
        // The draw is made even when index 0 replaces it below, so the later draws stay the same
        // either way.
        int index = w.goods[m_customerRng.bounded(int(w.goods.size()))];
        // In the last year the first goods item, a busy one, is brought back first.
        if (k == 0 && day >= m_days - 365 && w.stocked[0])
            index = 0;
        const GoodsItem &g = m_goods[index];
        const double sl = 1 + m_customerRng.bounded(2);
        const double zje = round2(g.retail * sl);
        to("xsthsp").add({id, g.id, g.retail, sl, zje, m_admin, 1, zje});
        to("tempspbd.xt").add({rq, g.id, g.name, sl, m_admin});
        to("tempxsph")
            .add({"xt", id, rq, g.id, g.name, g.initials, g.unit, g.retail, sl, zje, (g.retail - g.purchase) * sl,
                  e.name, m_admin, w.named.name, c.name, g.model, "", nullptr});
        // One negative journal row per line, at the full line amount; a smaller refund is evened
        // out after the loop.
        to("xjyh").add({rq, id, "顾客退货", -zje, e.name, c.name, w.named.name, "现金", "", stock::CashAccount});
        w.move(g, index, sl);
        quantity += sl;
        amount += zje;
        cost += g.purchase * sl;
    }
    amount = round2(amount);
    // One return in four drops the cents: 23.70 is paid back as 23, and the extra row of +0.70
    // brings the journal to -23. If the amount is already whole, both are equal and no extra row
    // is written.
    const double refund = m_customerRng.bounded(4) == 0 ? round2(std::floor(amount)) : amount;
    if (refund != amount)
        to("xjyh").add({rq, id, "顾客退货", round2(amount - refund), e.name, c.name, w.named.name, "现金", "",
                        stock::CashAccount});
    to("xsthd").add({id, c.id, w.named.id, rq, -amount, -refund, e.id, "", m_admin});
    to("rz").add(
        {timeText(time), m_admin, QByteArray("增加销售退货单") + id + "共" + QByteArray::number(size) + "种商品"});
    m_cash -= refund;
    ++m_employeeSales[employee];
    Ledger &row = ledger(day, store);
    // Must follow the moves in the loop, so that the month row shows the stock with the goods back
    // in.
    recomputeLedger(day, store);
    row.xssl -= quantity;
    // Turnover falls by the full amount, not the refund: in the example by 23.70, while cash falls
    // by 23.
    row.xsje -= amount;
    row.xslr -= amount - cost;
    row.xscb -= cost;
    DayTotals &t = totals(day);
    t.xssl -= quantity;
    t.xsje -= amount;
    t.xscb -= cost;
    t.xslr -= amount - cost;
}

// A receipt voucher of a trade customer, on about one day in five, into the cash account.
void Demo::customerReceipt(int day)
{
    // Without a trade customer beside customer 0 the method leaves before drawing.
    if (m_customers.size() < 2 || m_customerRng.bounded(5) != 0)
        return;
    const QDateTime time = at(day, 20 * 3600 * 1000LL + 1800 * 1000LL + m_customerRng.bounded(1800 * 1000));
    const QByteArray id = number("KF", time, false, true, true);
    const int customer = 1 + m_customerRng.bounded(int(m_customers.size()) - 1);
    const int employee = m_customerRng.bounded(int(m_employees.size()));
    const Named &c = m_customers[customer];
    const Named &e = m_employees[employee];
    // Multiples of 50 from 50 to 1000, so the log text without decimals loses nothing.
    const double amount = 50.0 * (1 + m_customerRng.bounded(20));
    const QByteArray text = QByteArray::number(amount, 'f', 0);
    to("khfk").add({id, c.id, dayText(day), "现金", amount, e.id, "", m_admin});
    to("rz").add({timeText(time), m_admin, QByteArray("新增付款单") + id + "付款金额：" + text + "元"});
    to("xjyh").add({dayText(day), id, "收款单收款", amount, e.name, c.name, nullptr, "现金", "", stock::CashAccount});
    // Only cash and the customer's paid sum change; a receipt is no turnover, so ledger and day
    // totals stay untouched.
    m_cash += amount;
    m_customerPaid[customer] += amount;
}

} // namespace shop::demo
