/*
 * Takes goods back against a till bill in two phases. pickReturnLine writes each line to posthsp
 * and raises the total stock at once; submitReturn later adds the posthd header and moves
 * warehouse stock, ledger, statistics and cash. The header's existence is what separates a
 * submitted return from a pending one: takeBackReturn and takeBackAbandonedReturns undo only lines
 * without it. returnTotals supplies the figures and limits the refund to what the bill kept. Each
 * writing function has its own transaction, so a pending return survives between calls in posthsp
 * alone.
 */
#include "till/logic/return_save.h"
#include "common/books/stock_book.h"
#include "common/dateformat.h"
#include "common/docno.h"
#include "common/errors.h"
#include "common/log.h"
#include "common/numbers.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/sys/clock.h"

#include <algorithm>

namespace till
{

using shop::SaveResult;

namespace return_steps
{
namespace
{
QString code(const char *digits)
{
    return shop::errorCode(shop::ErrorPrefix::Colon, QLatin1String(digits));
}
// Differs from code only in the prefix; the day totals, journal and account steps use this form.
QString spacedCode(const char *digits)
{
    return shop::errorCode(shop::ErrorPrefix::ColonBlank, QLatin1String(digits));
}
} // namespace

QString lookup()
{
    return code("0638");
}
QString pick()
{
    return code("79876");
}
QString takeBack()
{
    return code("09779");
}
QString stock()
{
    return code("0977A");
}
QString header()
{
    return code("0977B");
}
QString log()
{
    return code("0977C");
}
QString statistics()
{
    return code("0977D");
}
QString dayTotals()
{
    return spacedCode("0769");
}
QString journal()
{
    return spacedCode("0776A");
}
QString account()
{
    return spacedCode("0776B");
}
} // namespace return_steps

namespace
{

// Quantities are compared with a little room for the binary fractions of typed decimals.
constexpr double QuantityRoom = 1e-9;

QString tooManyText()
{
    return QStringLiteral("退货数量不能大于售出数量。");
}

// One picked line with what the rows need of its goods.
struct Line {
    QString spid, spmc;
    // zhje is the worth stored at the pick, dj × sl × dzl rounded to money; jj comes from the
    // goods row as it is now, not as it was at the sale.
    double dj = 0, dzl = 0, sl = 0, zhje = 0, jj = 0;
};

// The left join keeps a line whose goods row is gone, with jj taken as 0, so the lines read here
// match those counted by returnTotals. Rows come in the order they were picked.
QVector<Line> readLines(db::Connection &c, const QString &returnNumber)
{
    QVector<Line> lines;
    const db::Rows rows = db::readAll(
        c,
        QStringLiteral("SELECT p.spid, s.spmc, p.dj, p.dzl, p.sl, p.zhje, ifnull(s.jj, 0) AS jj "
                       "FROM posthsp p LEFT JOIN spxx s ON s.id = p.spid WHERE p.xsid = :xsid ORDER BY p.rowid"),
        {{QStringLiteral("xsid"), returnNumber}});
    for (const db::Row &r : rows)
        lines.append({r.text(QStringLiteral("spid")), r.text(QStringLiteral("spmc")), r.number(QStringLiteral("dj")),
                      r.number(QStringLiteral("dzl")), r.number(QStringLiteral("sl")), r.number(QStringLiteral("zhje")),
                      r.number(QStringLiteral("jj"))});
    return lines;
}

// The posthd row is written only by submitReturn, so its presence tells that the lines are booked
// and must no longer be taken back.
bool submitted(db::Connection &c, const QString &returnNumber)
{
    return db::scalar(c, QStringLiteral("SELECT EXISTS (SELECT 1 FROM posthd WHERE id = :id)"),
                      {{QStringLiteral("id"), returnNumber}})
               .toInt() != 0;
}

// Lowers spxx.kc by the lines of an unsubmitted return and deletes them (inside a transaction).
void removePicks(db::Connection &c, const QString &returnNumber)
{
    // The stock is lowered first because the update sums the very lines that are deleted next.
    // Several lines of one goods item are summed: picks of 2 and 1 lower its kc by 3 in one
    // update.
    const db::Params number{{QStringLiteral("xsid"), returnNumber}};
    db::exec(c,
             QStringLiteral("UPDATE spxx SET kc = ifnull(kc, 0) - (SELECT total(sl) FROM posthsp "
                            "WHERE posthsp.spid = spxx.id AND posthsp.xsid = :xsid) "
                            "WHERE id IN (SELECT spid FROM posthsp WHERE xsid = :xsid)"),
             number);
    db::exec(c, QStringLiteral("DELETE FROM posthsp WHERE xsid = :xsid"), number);
}

} // namespace

// Lists the lines of a bill that can be picked. DID is the posxssp id that pickReturnLine expects
// as saleLine, and both ask for the bill's lsxsd row, so a bill without its sale offers nothing.
// The total column is before the rate dzl.
QString saleLinesSql()
{
    return QStringLiteral(
        "SELECT posxssp.id AS DID, posxssp.sl, posxssp.dj, posxsd.id AS xsid, posxsd.xsrq, posxsd.hy, posxssp.spid, "
        "spxx.spmc, spxx.dw, posxssp.dzl, posxssp.sl * posxssp.dj AS total "
        "FROM posxsd INNER JOIN posxssp ON posxsd.id = posxssp.xsid INNER JOIN spxx ON posxssp.spid = spxx.id "
        "WHERE posxssp.xsid = :xsid AND EXISTS (SELECT 1 FROM lsxsd WHERE lsxsd.id = posxsd.id) "
        "ORDER BY posxssp.id");
}

SaveResult pickReturnLine(db::Connection &c, const ReturnPick &pick, bool firstPick)
{
    // Written as a negated comparison so that NaN, which fails every comparison, is refused along
    // with negative quantities.
    if (!(pick.quantity >= 0))
        return SaveResult::refused(QStringLiteral("请输入退货数量"));
    return shop::runSave([&] {
        // Declared outside the step because a refusal only returns from the step's lambda; the
        // outcome is examined again after it.
        SaveResult result;
        db::Transaction t(c);
        db::Steps steps;
        steps.run(return_steps::pick(), [&] {
            const db::Rows sold = db::readAll(
                c,
                QStringLiteral("SELECT p.spid, p.dj, p.dzl, p.sl, p.sl * p.dj AS total FROM posxssp p "
                               "WHERE p.id = :id AND p.xsid = :bill AND EXISTS (SELECT 1 FROM lsxsd WHERE id = :bill)"),
                {{QStringLiteral("id"), pick.saleLine}, {QStringLiteral("bill"), pick.billNumber}});
            if (sold.isEmpty()) {
                result = SaveResult::refused(QStringLiteral("该笔单号没有查到对应的销售商品。"));
                return;
            }
            const db::Row &line = sold.first();
            // The goods item, price and rate come from the stored sale line, not from the caller,
            // so a pick cannot differ from what was sold.
            const QString spid = line.text(QStringLiteral("spid"));
            const db::Params goods{{QStringLiteral("bill"), pick.billNumber},
                                   {QStringLiteral("spid"), spid},
                                   {QStringLiteral("xsid"), pick.returnNumber}};
            // What the bill sold of the goods item, less what was taken back of it.
            const double left =
                db::scalar(c,
                           QStringLiteral("SELECT (SELECT total(sl) FROM posxssp WHERE xsid = :bill AND spid = :spid) "
                                          "- (SELECT total(p.sl) FROM posthsp p JOIN posthd h ON h.id = p.xsid "
                                          "   WHERE h.bz = :bill AND p.spid = :spid) "
                                          "- (SELECT total(sl) FROM posthsp WHERE xsid = :xsid AND spid = :spid)"),
                           goods)
                    .toDouble();
            const double lineSold = line.number(QStringLiteral("sl"));
            // Two limits apply, since a bill may hold the same goods on several lines. With lines
            // of 2 and 3, a pick from the first is held to 2 although 5 were sold. If 3 were
            // returned earlier and 1 is already in this return, left is 5 − 3 − 1 = 1, so a pick
            // of 2 is refused.
            if (pick.quantity > lineSold + QuantityRoom || pick.quantity > left + QuantityRoom) {
                result = SaveResult::refused(tooManyText());
                return;
            }
            // The first pick may come back with another number than the caller proposed. Later
            // picks and the submit must use result.number, or the lines would be spread over two
            // returns.
            result.number = firstPick
                                ? shop::keepOrDrawDocumentNumber(c, shop::documents::CounterReturn, pick.returnNumber)
                                : pick.returnNumber;
            const double dj = line.number(QStringLiteral("dj"));
            const double dzl = line.number(QStringLiteral("dzl"));
            db::Query q(c, QStringLiteral("INSERT INTO posthsp (xsid, spid, dj, xssl, sl, zje, czy, dzl, zhje) "
                                          "VALUES (:xsid, :spid, :dj, :xssl, :sl, :zje, :czy, :dzl, :zhje)"));
            q.bind(QStringLiteral("xsid"), result.number);
            q.bind(QStringLiteral("spid"), spid);
            q.bindNumber(QStringLiteral("dj"), dj);
            q.bindNumber(QStringLiteral("xssl"), lineSold);
            q.bindNumber(QStringLiteral("sl"), pick.quantity);
            // zje is the worth of the whole sale line before the rate, while zhje is that of the
            // returned part after it. With dj 10, 5 sold, dzl 0.9 and 2 returned, zje is 50 and
            // zhje 18.
            q.bindNumber(QStringLiteral("zje"), shop::roundMoney(line.number(QStringLiteral("total"))));
            q.bind(QStringLiteral("czy"), pick.cashier);
            q.bindNumber(QStringLiteral("dzl"), dzl);
            q.bindNumber(QStringLiteral("zhje"), shop::roundMoney(dj * pick.quantity * dzl));
            q.exec();
            // The total stock rises already at the pick, which is why removePicks has to lower it
            // again. If it cannot be moved, the exception also drops the line just inserted.
            if (!stock::moveTotalStock(c, spid, pick.quantity))
                throw db::Error(QStringLiteral("商品“%1”已不存在。").arg(spid));
        });
        // A refusal leaves here without the commit.
        if (!result.ok())
            return result;
        t.commit();
        return result;
    });
}

ReturnTotals returnTotals(db::Connection &c, const QString &returnNumber, const QString &billNumber)
{
    // An aggregate without GROUP BY yields one row even when no line matches, so first() below is
    // valid and an empty return shows as n = 0. posthd stores paid amounts as negatives, hence the
    // minus in paidBack; the return's own header is left out so that it does not reduce its own
    // refund.
    const db::Rows rows =
        db::readAll(c,
                    QStringLiteral("SELECT total(p.zhje) AS t, total(p.sl) AS q, total(ifnull(s.jj, 0) * p.sl) AS cb, "
                                   "total((p.dj * p.dzl - ifnull(s.jj, 0)) * p.sl) AS lr, count(*) AS n, "
                                   "(SELECT ifnull(sfje, yfje) FROM lsxsd WHERE id = :bill) AS kept, "
                                   "(SELECT -total(sfje) FROM posthd WHERE bz = :bill AND id <> :xsid) AS paidBack "
                                   "FROM posthsp p LEFT JOIN spxx s ON s.id = p.spid WHERE p.xsid = :xsid"),
                    {{QStringLiteral("xsid"), returnNumber}, {QStringLiteral("bill"), billNumber}});
    const db::Row &r = rows.first();
    ReturnTotals totals{shop::roundMoney(r.number(QStringLiteral("t"))),
                        r.number(QStringLiteral("q")),
                        shop::roundMoney(r.number(QStringLiteral("cb"))),
                        shop::roundMoney(r.number(QStringLiteral("lr"))),
                        int(r.integer(QStringLiteral("n"))),
                        0};
    // Stays the full worth of the lines when the bill has no sale to read kept from; submitReturn
    // refuses that case.
    totals.refund = totals.amount;
    // A rounded-off bill kept less than its lines' total: the returns of the bill pay back
    // their lines' worth until what it kept is paid back, and nothing beyond.
    if (!r.value(QStringLiteral("kept")).isNull()) {
        // Say the lines were worth 100.40 and the bill kept 100. After an earlier return paid back
        // 60, left is 40, so a second return with lines worth 40.40 refunds 40. Once everything is
        // paid back, the clamp gives 0.
        const double left = shop::roundMoney(r.number(QStringLiteral("kept")) - r.number(QStringLiteral("paidBack")));
        totals.refund = std::clamp(left, 0.0, totals.refund);
    }
    return totals;
}

void takeBackReturn(db::Connection &c, const QString &returnNumber)
{
    // The submitted test and the removal share one transaction, so the answer still holds when the
    // lines are deleted. For a submitted return nothing is changed.
    db::Transaction t(c);
    db::Steps steps;
    steps.run(return_steps::takeBack(), [&] {
        if (!submitted(c, returnNumber))
            removePicks(c, returnNumber);
        t.commit();
    });
}

// Picks up each return that has lines but no header, including one still being entered on this
// database, so call it when no return is in progress. The result counts returns, not lines.
int takeBackAbandonedReturns(db::Connection &c)
{
    db::Transaction t(c);
    const db::Rows left = db::readAll(
        c, QStringLiteral("SELECT DISTINCT xsid FROM posthsp WHERE xsid NOT IN (SELECT id FROM posthd) ORDER BY xsid"));
    for (const db::Row &r : left)
        removePicks(c, r.text(QStringLiteral("xsid")));
    t.commit();
    return int(left.size());
}

SaveResult submitReturn(db::Connection &c, const ReturnSubmit &r)
{
    // Read once, so the header's time and the dates of ledger, statistics and cash agree even when
    // the save runs across midnight.
    const QDateTime now = sys::Clock::now();
    const QDate today = now.date();

    return shop::runSave([&] {
        db::Transaction t(c);
        // Everything the rows need is read before the first write.
        if (submitted(c, r.returnNumber))
            return SaveResult::refused(QStringLiteral("退货单 %1 已经提交。").arg(r.returnNumber));
        // Computed here from the stored lines rather than taken from the caller, so the booked
        // figures are those of the rows themselves.
        const ReturnTotals totals = returnTotals(c, r.returnNumber, r.billNumber);
        if (totals.lines == 0)
            return SaveResult::refused(QStringLiteral("退货列表中没有商品。"));
        // What the bill kept bounds the refund: without its sale there is nothing to pay back from.
        if (db::scalar(c, QStringLiteral("SELECT EXISTS (SELECT 1 FROM lsxsd WHERE id = :id)"),
                       {{QStringLiteral("id"), r.billNumber}})
                .toInt() == 0)
            return SaveResult::refused(QStringLiteral("该笔单号没有查到对应的销售商品。"));
        const QVariant warehouse = db::scalar(c, QStringLiteral("SELECT id FROM ckxx WHERE ckmc = :ckmc ORDER BY id"),
                                              {{QStringLiteral("ckmc"), r.warehouse}});
        if (warehouse.isNull())
            return SaveResult::refused(QStringLiteral("仓库“%1”不存在，请重新选择。").arg(r.warehouse));
        const qint64 ck = warehouse.toLongLong();
        const QVector<Line> lines = readLines(c, r.returnNumber);
        // A return is booked as a negative sale: quantity, amount, cost and profit are all
        // negated, and the ledger and the day totals receive the same figures. The amount is the
        // lines' worth, not the refund, which may be smaller.
        const stock::Figures figures{0, 0, -totals.quantity, -totals.amount, -totals.cost, -totals.profit};
        // Cash uses the refund instead, negated because the money leaves the till.
        const stock::CashEntry cash{today,
                                    r.returnNumber,
                                    QStringLiteral("前台退货"),
                                    -totals.refund,
                                    r.employee,
                                    QStringLiteral("普通客户"),
                                    r.warehouse,
                                    QStringLiteral("前台退货"),
                                    stock::CashAccount};

        db::Steps steps;
        steps.run(return_steps::stock(), [&] {
            QVector<stock::StockChange> changes;
            for (const Line &l : lines)
                changes.append({l.spid, l.sl, std::nullopt, -l.sl});
            // The warehouse stock moves before the ledger is recomputed, so the recomputation sees
            // the returned goods; the return's own figures are then added on top.
            stock::moveStock(c, ck, changes);
            stock::recomputeLedger(c, today, ck);
            stock::addToLedger(c, today, ck, figures);
        });
        steps.run(return_steps::header(), [&] {
            db::Query q(c, QStringLiteral("INSERT INTO posthd (id, hy, xsrq, yfje, sfje, bz, czy, rjid, jbr) "
                                          "VALUES (:id, :hy, :xsrq, :yfje, :sfje, :bz, :czy, '', :jbr)"));
            q.bind(QStringLiteral("id"), r.returnNumber);
            q.bind(QStringLiteral("hy"), r.member);
            q.bind(QStringLiteral("xsrq"), shop::formatDateTime(now, QStringLiteral("yyyy-mm-dd hh:nn:ss")));
            q.bindNumber(QStringLiteral("yfje"), -totals.amount);
            // yfje holds the lines' worth and sfje the money really paid back, which returnTotals
            // sums for later returns of the bill. Adding 0.0 turns the negative zero of an empty
            // refund into a plain 0.
            q.bindNumber(QStringLiteral("sfje"), -totals.refund + 0.0);
            // The link to the bill: the quantity check in pickReturnLine and paidBack in
            // returnTotals find earlier returns through bz.
            q.bind(QStringLiteral("bz"), r.billNumber);
            q.bind(QStringLiteral("czy"), r.cashier);
            q.bind(QStringLiteral("jbr"), r.employee);
            q.exec();
        });
        steps.run(return_steps::log(), [&] {
            shop::writeLog(c, QStringLiteral("增加前台退货单 %1 共%2条记录").arg(r.returnNumber).arg(totals.lines),
                           r.cashier);
        });
        steps.run(return_steps::statistics(), [&] {
            QVector<stock::MovementRow> movements;
            QVector<stock::StatisticsLine> statistics;
            for (const Line &l : lines) {
                // The movement row takes the quantity as positive, since its kind already says
                // that a customer returned the goods; the statistics line carries it negated.
                movements.append({l.spid, l.spmc, l.sl});
                // The profit is reversed per line: dj 10, dzl 0.9, jj 6 and 2 returned give −(9 −
                // 6) × 2 = −6.
                statistics.append({l.spid, l.spmc, QString(), QString(), QString(), QString(), l.dj, -l.sl, -l.zhje,
                                   -(l.dj * l.dzl - l.jj) * l.sl, r.cashier});
            }
            stock::writeMovements(c, today, stock::Movement::CustomerReturn, movements, r.cashier);
            stock::writeStatisticsLines(
                c, {QStringLiteral("xt"), r.returnNumber, today, r.employee, r.warehouse, QString()}, statistics);
        });
        steps.run(return_steps::dayTotals(), [&] { stock::addToDayTotals(c, today, figures); });
        // The cash moves by what is paid back; a return that finds the bill's money all paid back
        // pays nothing and books no cash.
        if (totals.refund != 0) {
            steps.run(return_steps::journal(), [&] { stock::writeCashJournal(c, cash); });
            // Uses the same entry as the journal, so the balance and the journal move by the same
            // amount.
            steps.run(return_steps::account(), [&] { stock::moveAccountBalance(c, cash); });
        }
        // Every step above must have passed; until this point the return still counts as pending
        // and can be submitted again or taken back.
        t.commit();
        return SaveResult::saved();
    });
}

} // namespace till
