/*
 * Books the bill in progress as a paid sale. saveCheckout first checks the money, then reads the
 * totals, the lines and the warehouse, and only after that runs the writes as a chain of steps:
 * stock, account, ledger, sale rows, statistics, day totals, journal and, for a member, a further
 * copy of the sale. The steps share the figures read at the start, so their rows agree with each
 * other. They run in one transaction with a single commit at the end, so the bill is booked in
 * full or not at all.
 */
#include "till/logic/checkout_save.h"
#include "common/books/stock_book.h"
#include "common/dateformat.h"
#include "common/errors.h"
#include "common/log.h"
#include "common/numbers.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/sys/clock.h"

namespace till
{

using shop::SaveResult;

namespace checkout_steps
{
namespace
{
// Puts the shared prefix before a step's digits. The digits stay text because they are not plain
// decimal numbers, as 076A and 076B show.
QString code(const char *digits)
{
    return shop::errorCode(shop::ErrorPrefix::ColonBlank, QLatin1String(digits));
}
} // namespace

// This code and that of the total stock end in a full stop, the other steps' codes do not.
QString stock()
{
    return code("0761") + QLatin1Char('.');
}
QString totalStock()
{
    return code("0762") + QLatin1Char('.');
}
QString account()
{
    return code("0763");
}
QString ledger()
{
    return code("0764");
}
QString sale()
{
    return code("0765");
}
QString saleLines()
{
    return code("0766");
}
QString counterSale()
{
    return code("0767");
}
QString statistics()
{
    return code("0768");
}
QString dayTotals()
{
    return code("0769");
}
QString journal()
{
    return code("076A");
}
QString memberSale()
{
    return code("076B");
}
} // namespace checkout_steps

namespace
{

// The ordinary customer of every till sale (khxx id 11) and the name the rows give it.
constexpr qint64 OrdinaryCustomer = 11;
QString ordinaryCustomerName()
{
    return QStringLiteral("普通客户");
}

// One line of the bill with what the rows need of its goods.
struct Line {
    QString spid, spmc, jm, dw, ggxh;
    // Keeps a null in the goods row apart from an empty text; the difference is passed on to the
    // statistics line.
    std::optional<QString> ys;
    double dj = 0, dzl = 0, sl = 0, zhje = 0, jj = 0;
};

// The left join keeps a line whose goods row is missing, so the list is as long as the count from
// billTotals, which joins the same way. An inner join would drop such a line silently from the
// stock and statistics rows.
QVector<Line> readLines(db::Connection &c, const QString &billNumber)
{
    QVector<Line> lines;
    const db::Rows rows = db::readAll(
        c,
        QStringLiteral("SELECT p.spid, s.spmc, s.jm, s.dw, s.ggxh, s.ys, p.dj, p.dzl, p.sl, p.zhje, s.jj "
                       "FROM posxssp p LEFT JOIN spxx s ON s.id = p.spid WHERE p.xsid = :xsid ORDER BY p.id"),
        {{QStringLiteral("xsid"), billNumber}});
    for (const db::Row &r : rows)
        lines.append({r.text(QStringLiteral("spid")), r.text(QStringLiteral("spmc")), r.text(QStringLiteral("jm")),
                      r.text(QStringLiteral("dw")), r.text(QStringLiteral("ggxh")),
                      r.value(QStringLiteral("ys")).isNull() ? std::nullopt
                                                             : std::optional<QString>(r.text(QStringLiteral("ys"))),
                      r.number(QStringLiteral("dj")), r.number(QStringLiteral("dzl")), r.number(QStringLiteral("sl")),
                      r.number(QStringLiteral("zhje")), r.number(QStringLiteral("jj"))});
    return lines;
}

// An invalid QVariant is bound as SQL NULL, so a sale without a member has a null there and not an
// empty member number.
QVariant orNull(const QString &text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// A copy of the bill's lines into another table; a bill whose lines are not all copied fails.
void copyLines(db::Connection &c, const QString &sql, const QString &billNumber, int expected)
{
    // The count of inserted rows is held against the number of lines read before the first write.
    // If a bill of 3 lines copies only 2, the throw fails the whole checkout.
    if (db::exec(c, sql, {{QStringLiteral("xsid"), billNumber}}) != expected)
        throw db::Error(QStringLiteral("销售单的商品没有全部写入。"));
}

} // namespace

BillTotals billTotals(db::Connection &c, const QString &billNumber)
{
    // total gives 0 where sum would give null, so a bill without lines yields zeros and a count of
    // 0, which saveCheckout refuses. A line whose jj is null adds nothing to the cost but still
    // counts in the other figures.
    const db::Rows rows = db::readAll(
        c,
        QStringLiteral("SELECT total(p.zhje) AS t, total(p.sl) AS q, total(ifnull(s.jj, 0) * p.sl) AS s, "
                       "count(*) AS n FROM posxssp p LEFT JOIN spxx s ON s.id = p.spid WHERE p.xsid = :xsid"),
        {{QStringLiteral("xsid"), billNumber}});
    const db::Row &r = rows.first();
    // Filled by position, so the order has to follow the fields of BillTotals. The two money sums
    // are rounded to the cent, the quantity is left as it is.
    return {shop::roundMoney(r.number(QStringLiteral("t"))), r.number(QStringLiteral("q")),
            shop::roundMoney(r.number(QStringLiteral("s"))), int(r.integer(QStringLiteral("n")))};
}

SaveResult saveCheckout(db::Connection &c, const Checkout &checkout)
{
    // The clock is read once for the whole sale; with several readings a checkout around midnight
    // could get rows of two different days.
    const QDateTime now = sys::Clock::now();
    const QDate today = now.date();
    const QString nowText = shop::formatDateTime(now, QStringLiteral("yyyy-mm-dd hh:nn:ss"));
    const QString todayText = shop::formatDateTime(now, QStringLiteral("yyyy-mm-dd"));
    const QString &bill = checkout.billNumber;
    // Amounts whose cents no money column holds exactly are refused as the box's text is.
    if (!shop::isMoneyInBounds(checkout.paid) || !shop::isMoneyInBounds(checkout.change))
        return SaveResult::refused(shop::notANumberText(QStringLiteral("付款金额")));
    // Both amounts are rounded before they are subtracted and the difference once more, since a
    // difference of doubles can carry a trace beyond the cents. With 100.00 tendered and 12.50 in
    // change, kept is 87.50.
    const double paid = shop::roundMoney(checkout.paid);
    const double change = shop::roundMoney(checkout.change);
    // The money that stays in the till: what was tendered less the change.
    const double kept = shop::roundMoney(paid - change);
    // A negative change means that the tender does not cover what is due.
    if (change < 0)
        return SaveResult::refused(QStringLiteral("实付金额不能小于应付金额。"));
    // More change than tender: a change of 11.00 on 10.00 paid would leave −1.00 in the till.
    if (kept < 0)
        return SaveResult::refused(QStringLiteral("抹零金额不能大于应付金额。"));

    return shop::runSave([&] {
        db::Transaction t(c);
        // Everything the rows need is read before the first write.
        const BillTotals totals = billTotals(c, bill);
        // This and the next two refusals return before the first step, so there are no writes to
        // undo at that point.
        if (totals.lines == 0)
            return SaveResult::refused(QStringLiteral("当前销售单没有商品。"));
        // Measured against the lines as they stand in the database now, not against a total
        // supplied by the caller. Less than the total is allowed and is recorded as a reduction
        // further down.
        if (kept > totals.amount)
            return SaveResult::refused(QStringLiteral("实收金额不能大于应付金额。"));
        const QVector<Line> lines = readLines(c, bill);
        // The first row is taken, so among warehouses of the same name the one with the lowest id
        // is used; no row gives a null and a refusal.
        const QVariant warehouse = db::scalar(c, QStringLiteral("SELECT id FROM ckxx WHERE ckmc = :ckmc ORDER BY id"),
                                              {{QStringLiteral("ckmc"), checkout.warehouse}});
        if (warehouse.isNull())
            return SaveResult::refused(QStringLiteral("仓库“%1”不存在，请重新选择。").arg(checkout.warehouse));
        const qint64 ck = warehouse.toLongLong();
        // An employee who is not found leaves the sale without one (0); the other rows name him.
        const qint64 employeeId = db::scalar(c, QStringLiteral("SELECT id FROM ygxx WHERE ygmc = :ygmc ORDER BY id"),
                                             {{QStringLiteral("ygmc"), checkout.employee}})
                                      .toLongLong();
        // The full sum of the lines, even when part of it was waived. For a bill of 87.60 of which
        // 87.50 is kept, the sales figures get 87.60, the cash entry 87.50 and yhje the remaining
        // 0.10.
        const double takings = totals.amount;
        // Filled by position: the last value is the takings less the cost, so 87.60 with a cost of
        // 60.00 gives 27.60. The ledger and the day totals both use this one set.
        const stock::Figures figures{0, 0, totals.quantity, takings, totals.cost, takings - totals.cost};
        // Built once for the account balance and the cash journal, so both are moved by the same
        // amount with the same particulars.
        const stock::CashEntry cash{today,
                                    bill,
                                    QStringLiteral("前台销售"),
                                    kept,
                                    checkout.employee,
                                    ordinaryCustomerName(),
                                    checkout.warehouse,
                                    checkout.note,
                                    stock::CashAccount};

        db::Steps steps;
        steps.run(checkout_steps::stock(), [&] {
            // Sold goods leave the warehouse, so the change is negative: 3 pieces go in as −3,
            // with the plain 3 as the last value. Two lines of the same goods make two entries.
            QVector<stock::StockChange> changes;
            for (const Line &l : lines)
                changes.append({l.spid, -l.sl, std::nullopt, l.sl});
            stock::moveStock(c, ck, changes);
        });
        steps.run(checkout_steps::totalStock(), [&] {
            // A false result is treated as goods that no longer exist, and the throw ends the
            // checkout although the warehouse stock was already moved in the step before; the
            // missing commit undoes that as well.
            for (const Line &l : lines)
                if (!stock::moveTotalStock(c, l.spid, -l.sl))
                    throw db::Error(QStringLiteral("商品“%1”已不存在。").arg(l.spid));
            // Each line counts once, two lines of one goods item twice.
            db::exec(c,
                     QStringLiteral("UPDATE spxx SET xspl = ifnull(xspl, 0) + (SELECT count(*) FROM posxssp "
                                    "WHERE posxssp.spid = spxx.id AND posxssp.xsid = :xsid) "
                                    "WHERE id IN (SELECT spid FROM posxssp WHERE xsid = :xsid)"),
                     {{QStringLiteral("xsid"), bill}});
        });
        steps.run(checkout_steps::account(), [&] { stock::moveAccountBalance(c, cash); });
        steps.run(checkout_steps::ledger(), [&] {
            // The sale's figures are added after the recomputation for the same day and warehouse,
            // not before it.
            stock::recomputeLedger(c, today, ck);
            stock::addToLedger(c, today, ck, figures);
        });
        steps.run(checkout_steps::sale(), [&] {
            db::Query q(c,
                        QStringLiteral("INSERT INTO lsxsd (id, kh, ck, xsrq, yfje, sfje, jbr, bz, czy, bid, hy, yhje, "
                                       "rjid) VALUES (:id, :kh, :ck, :xsrq, :yfje, :sfje, :jbr, :bz, :czy, NULL, :hy, "
                                       ":yhje, NULL)"));
            q.bind(QStringLiteral("id"), bill);
            q.bind(QStringLiteral("kh"), OrdinaryCustomer);
            q.bind(QStringLiteral("ck"), ck);
            q.bind(QStringLiteral("xsrq"), todayText);
            q.bindNumber(QStringLiteral("yfje"), takings);
            // What stays in the till after the change. The posxsd row further down stores the
            // tendered amount in its column of the same name.
            q.bindNumber(QStringLiteral("sfje"), kept);
            q.bind(QStringLiteral("jbr"), employeeId);
            q.bind(QStringLiteral("bz"), checkout.note);
            q.bind(QStringLiteral("czy"), checkout.cashier);
            q.bind(QStringLiteral("hy"), orNull(checkout.member));
            // The part of the bill that was waived. It cannot be negative, because a kept amount
            // above the total was refused earlier.
            q.bindNumber(QStringLiteral("yhje"), shop::roundMoney(takings - kept));
            q.exec();
        });
        // Copied straight from posxssp, where the lines remain. The posxsd header of the next step
        // makes them the lines of a paid bill, so leftBills does not list them.
        steps.run(checkout_steps::saleLines(), [&] {
            copyLines(
                c,
                QStringLiteral("INSERT INTO lsxssp (xsid, spid, dj, sl, zje, czy, dzl, zhje) SELECT xsid, spid, dj, "
                               "sl, zje, czy, dzl, zhje FROM posxssp WHERE xsid = :xsid ORDER BY id"),
                bill, totals.lines);
        });
        steps.run(checkout_steps::counterSale(), [&] {
            db::Query q(c, QStringLiteral("INSERT INTO posxsd (id, hy, xsrq, yfje, sfje, bz, czy, rjid, jbr) "
                                          "VALUES (:id, :hy, :xsrq, :yfje, :sfje, :bz, :czy, '', :jbr)"));
            q.bind(QStringLiteral("id"), bill);
            q.bind(QStringLiteral("hy"), orNull(checkout.member));
            q.bind(QStringLiteral("xsrq"), nowText);
            q.bindNumber(QStringLiteral("yfje"), takings);
            // The money handed over before change: 100.00 in the example where lsxsd holds 87.50.
            // jbr differs too, being the employee's name in this row and the id in lsxsd.
            q.bindNumber(QStringLiteral("sfje"), paid);
            q.bind(QStringLiteral("bz"), checkout.note);
            q.bind(QStringLiteral("czy"), checkout.cashier);
            q.bind(QStringLiteral("jbr"), checkout.employee);
            q.exec();
            // Written inside the transaction, so a checkout that fails later leaves no log entry
            // of a sale.
            shop::writeLog(c, QStringLiteral("增加前台销售单 %1 共%2条记录").arg(bill).arg(totals.lines),
                           checkout.cashier);
        });
        steps.run(checkout_steps::statistics(), [&] {
            QVector<stock::MovementRow> movements;
            QVector<stock::StatisticsLine> statistics;
            for (const Line &l : lines) {
                // The unit price after the rate, unrounded: 20.00 at 0.85 is 17.00. With jj at
                // 12.00 and 3 pieces, the last amount of the statistics line is (17.00 − 12.00) ×
                // 3 = 15.00.
                const double rebate = l.dj * l.dzl;
                movements.append({l.spid, l.spmc, l.sl});
                statistics.append({l.spid, l.spmc, l.jm, l.dw, l.ggxh, l.ys, rebate, l.sl, l.zhje,
                                   (rebate - l.jj) * l.sl, checkout.cashier});
            }
            stock::writeMovements(c, today, stock::Movement::Sale, movements, checkout.cashier);
            stock::writeStatisticsLines(
                c, {QStringLiteral("xs"), bill, today, checkout.employee, checkout.warehouse, ordinaryCustomerName()},
                statistics);
        });
        steps.run(checkout_steps::dayTotals(), [&] { stock::addToDayTotals(c, today, figures); });
        steps.run(checkout_steps::journal(), [&] { stock::writeCashJournal(c, cash); });
        // Without a member the step is not run at all, so an ordinary sale leaves no rows in hyxsd
        // and hyxssp.
        if (!checkout.member.isEmpty()) {
            steps.run(checkout_steps::memberSale(), [&] {
                db::Query q(c, QStringLiteral("INSERT INTO hyxsd (id, hy, xsrq, je, jf, ye, bz, czy, zh, ew) "
                                              "VALUES (:id, :hy, :xsrq, :je, NULL, NULL, :bz, :czy, NULL, :ew)"));
                q.bind(QStringLiteral("id"), bill);
                q.bind(QStringLiteral("hy"), checkout.member);
                q.bind(QStringLiteral("xsrq"), nowText);
                // je and ew both take the kept amount, so a member's sale is recorded with what
                // was really paid and not with the full takings.
                q.bindNumber(QStringLiteral("je"), kept);
                q.bindNumber(QStringLiteral("ew"), kept);
                q.bind(QStringLiteral("bz"), checkout.note);
                q.bind(QStringLiteral("czy"), checkout.cashier);
                q.exec();
                // Unlike the copy into lsxssp, this one also carries over the line's id from
                // posxssp.
                copyLines(c,
                          QStringLiteral("INSERT INTO hyxssp (id, xsid, spid, dj, sl, zje, czy, dzl, zhje) SELECT id, "
                                         "xsid, spid, dj, sl, zje, czy, dzl, zhje FROM posxssp WHERE xsid = :xsid "
                                         "ORDER BY id"),
                          bill, totals.lines);
            });
        }
        t.commit();
        return SaveResult::saved();
    });
}

} // namespace till
