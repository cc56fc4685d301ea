/*
 * Books a customer return, either of working lines collected in tmp or of a whole stored sale, and
 * deletes what was returned from where it came. Both saves check the parties and the refund
 * through prepare, open one transaction, read lines and totals into memory, settle the document
 * number and hand everything to bookReturn, which writes stock, ledger, statistics, cash and the
 * return document. The removal follows and the commit comes last, so a refusal or an error on the
 * way leaves without it. The writes run as steps that carry an error text.
 */
#include "backoffice/sales/logic/customer_return_save.h"

#include "common/books/stock_book.h"
#include "common/docno.h"
#include "common/errors.h"
#include "common/log.h"
#include "common/numbers.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/sys/clock.h"

#include <QVariant>

namespace sales
{

namespace
{

QString code(const char *step)
{
    return shop::errorCode(shop::ErrorPrefix::ColonBlank, QLatin1String(step));
}

// The error texts of a return's steps, by what each writes.
struct ReturnSteps {
    // The two functions below fill these members by position, so one added or moved here shifts
    // the codes in both lists.
    QString totalStock, stock, ledgerSales, ledgerStock, log, movements, statistics, dayTotals, journal, header, lines,
        handlerCount, cash, removal, saleHeader;
};

// Steps may share a code, as header and lines do. A line return runs neither the totalStock nor
// the saleHeader step; their slots keep the positions of the list.
ReturnSteps lineReturnSteps()
{
    return {code("090003"), code("090003"), code("090004"), code("090005"), code("090006"),
            code("090007"), code("090009"), code("090010"), code("090011"), code("090012"),
            code("090012"), code("090014"), code("090015"), code("090016"), code("090016")};
}

// The codes do not follow the order of the steps: ledgerSales with 090020 runs before ledgerStock
// with 090019, and 090031 stands for both the first step and the last.
ReturnSteps wholeSaleSteps()
{
    return {code("090031"), code("090018"), code("090020"), code("090019"), code("090021"),
            code("090022"), code("090023"), code("090024"), code("090025"), code("090026"),
            code("090027"), code("090028"), code("090029"), code("090030"), code("090031")};
}

// Totals of the returned lines, summed in SQL: quantity, amount, cost at the goods' reference
// purchase price, and the day totals' amount and profit taken at the price.
struct ReturnTotals {
    // The ledger takes back amount, which was charged for the lines, while the day totals take
    // back priceAmount and priceProfit.
    double quantity = 0, amount = 0, cost = 0, priceAmount = 0, priceProfit = 0;
};

// The lines to return and their totals: `from` selects the rows (aliased l, with spid, sl,
// zje) joined to spxx; the other members are expressions over them.
struct LineSource {
    // Has to end inside its WHERE clause, because readLines appends the ORDER BY directly to it.
    QString from;   // e.g. "tmp l LEFT JOIN spxx ON spxx.id = l.spid WHERE l.dh = :dh"
    QString name;   // "l.spmc" or "spxx.spmc"
    SoldLineSql at; // the unit price, the amount at that price and the profit of a line
    // Must cover the placeholders of the whole statement, as readLines and readTotals bind nothing
    // else.
    db::Params params;
};

// A line return's working lines: the price tmp.sj and the profit at that price.
SoldLineSql workingLineSql()
{
    // With sj 50, jj 30 and quantity 2 the amount is 100 and the profit 40. A missing sj or jj
    // counts as 0 here; a NULL result would drop the line out of the sums.
    return {QStringLiteral("l.sj"), QStringLiteral("l.sl * ifnull(l.sj, 0)"),
            QStringLiteral("(ifnull(l.sj, 0) - ifnull(spxx.jj, 0)) * l.sl")};
}

// Keeps the rowid order of the source, in which bookReturn later inserts the lines into xsthsp.
// The names handed to statisticsLineFrom must match the aliases price, goods_colour and profit of
// the SELECT. Goods missing from spxx leave the joined columns NULL but do not lose the line.
QVector<stock::StatisticsLine> readLines(db::Connection &c, const LineSource &s, const QString &operatorName)
{
    QVector<stock::StatisticsLine> lines;
    const db::Rows rows =
        db::readAll(c,
                    QStringLiteral("SELECT l.spid, %1 AS spmc, spxx.jm, spxx.dw, spxx.ggxh, spxx.ys AS goods_colour, "
                                   "%2 AS price, l.sl, l.zje, %3 AS profit FROM ")
                            .arg(s.name, s.at.price, s.at.profit) +
                        s.from + QStringLiteral(" ORDER BY l.rowid"),
                    s.params);
    for (const db::Row &r : rows)
        lines.append(stock::statisticsLineFrom(
            r, operatorName, 1, {QStringLiteral("price"), QStringLiteral("goods_colour"), QStringLiteral("profit")}));
    return lines;
}

// An aggregate without GROUP BY gives one row even when no line matches, so first() has a row to
// take, and total() then yields 0 instead of NULL. In a line return, 2 pieces at price 50, charged
// 90, with a reference purchase price of 30 give quantity 2, amount 90, cost 60, priceAmount 100
// and priceProfit 40.
ReturnTotals readTotals(db::Connection &c, const LineSource &s)
{
    const db::Row r = db::readAll(c,
                                  QStringLiteral("SELECT total(l.sl) AS sl, total(l.zje) AS zje, "
                                                 "total(ifnull(spxx.jj, 0) * l.sl) AS cb, "
                                                 "total(%1) AS pje, total(%2) AS plr FROM ")
                                          .arg(s.at.amount, s.at.profit) +
                                      s.from,
                                  s.params)
                          .first();
    return {r.number(QStringLiteral("sl")), shop::roundMoney(r.number(QStringLiteral("zje"))),
            r.number(QStringLiteral("cb")), r.number(QStringLiteral("pje")), r.number(QStringLiteral("plr"))};
}

SaveResult refusedWith(const QString &message, Field field = Field::None)
{
    return SaveResult::refused(message, field);
}

// What both saves book once the lines are read: everything but the total stock and the removal
// of the returned lines.
struct ReturnBooking {
    QString number;
    SaleKind kind = SaleKind::Retail;
    Parties parties;
    QDate headerDate; // xsthd.xsrq
    // The same as headerDate in a line return; a whole return books on the current day while its
    // header keeps the date entered.
    QDate bookDate;   // ledger month, statistics, day totals, journal
    // A line return uses its own number here, a whole return the number of the sale.
    QString statisticsNumber;
    // Due and refund are held as positive amounts and negated when they are written.
    double due = 0;    // 应退
    double refund = 0; // 实退
    QString remark;
    QString operatorName;
};

// Needs an open transaction and a final b.number, and leaves the commit to the caller. It works
// from the lines and totals in memory and does not read tmp or the sale again.
void bookReturn(db::Connection &c, db::Steps &steps, const ReturnSteps &texts, const ReturnBooking &b,
                const QVector<stock::StatisticsLine> &lines, const ReturnTotals &totals)
{
    const Parties &p = b.parties;
    steps.run(texts.stock, [&] {
        // Into the return warehouse; a goods item without a stock row there gets one. The
        // quantity sold (kc.xssl) stays.
        QVector<stock::StockChange> changes;
        for (const stock::StatisticsLine &l : lines)
            changes.append({l.spid, l.sl, std::nullopt, 0});
        stock::moveStock(c, p.warehouseId, changes);
    });
    steps.run(texts.ledgerSales, [&] {
        // The minus signs take the sale back: amount 90 and cost 60 lower xsje by 90, xscb by 60
        // and xslr by 30.
        stock::Figures f;
        f.xssl = -totals.quantity;
        f.xsje = -totals.amount;
        f.xscb = -totals.cost;
        f.xslr = -(totals.amount - totals.cost);
        stock::addToLedger(c, b.bookDate, p.warehouseId, f);
    });
    steps.run(texts.ledgerStock, [&] { stock::recomputeLedger(c, b.bookDate, p.warehouseId); });
    steps.run(texts.log, [&] {
        shop::writeLog(c, QStringLiteral("增加销售退货单%1共%2种商品").arg(b.number).arg(lines.size()), b.operatorName);
    });
    steps.run(texts.movements, [&] {
        QVector<stock::MovementRow> movements;
        for (const stock::StatisticsLine &l : lines)
            movements.append({l.spid, l.spmc, l.sl});
        stock::writeMovements(c, b.bookDate, stock::Movement::CustomerReturn, movements, b.operatorName);
    });
    steps.run(texts.statistics, [&] {
        stock::writeStatisticsLines(
            c, {QStringLiteral("xt"), b.statisticsNumber, b.bookDate, p.handlerName, p.warehouseName, p.customerName},
            lines);
    });
    steps.run(texts.dayTotals, [&] {
        // Valued at the unit price, so these figures part from the ledger's when a line was
        // charged below it: 2 at price 50 take back 100 here even if 90 was charged.
        stock::Figures f;
        f.xssl = -totals.quantity;
        f.xsje = -totals.priceAmount;
        f.xscb = -totals.cost;
        f.xslr = -totals.priceProfit;
        stock::addToDayTotals(c, b.bookDate, f, b.operatorName);
    });
    // One entry serves the journal rows and the balance step further down, with the amount set
    // anew before each use.
    stock::CashEntry cash;
    cash.date = b.bookDate;
    cash.did = b.number;
    cash.dlx = QStringLiteral("顾客退货");
    cash.jbr = p.handlerName;
    cash.gkmc = p.customerName;
    cash.ckmc = p.warehouseName;
    steps.run(texts.journal, [&] {
        for (const stock::StatisticsLine &l : lines) {
            cash.amount = -l.zje;
            stock::writeCashJournal(c, cash);
        }
        // The money paid back is 实退: one more row makes the return's rows add up to it.
        const double rest = shop::roundMoney(totals.amount - b.refund);
        // Lines of 60 and 40 with 90 paid back write -60, -40 and then +10, together -90. Rounding
        // the difference first keeps a floating point residue from producing a row.
        if (rest != 0) {
            cash.amount = rest;
            stock::writeCashJournal(c, cash);
        }
    });
    steps.run(texts.header, [&] {
        db::Query header(c, QStringLiteral("INSERT INTO xsthd (id, kh, ck, xsrq, yfje, sfje, jbr, bz, czy) "
                                           "VALUES (:id, :kh, :ck, :xsrq, :yfje, :sfje, :jbr, :bz, :czy)"));
        header.bind(QStringLiteral("id"), b.number);
        header.bind(QStringLiteral("kh"), p.customerId);
        header.bind(QStringLiteral("ck"), p.warehouseId);
        header.bind(QStringLiteral("xsrq"), b.headerDate);
        // Adding 0.0 turns the -0.0 that negating a zero amount yields into a plain 0.
        header.bindNumber(QStringLiteral("yfje"), shop::roundMoney(-b.due) + 0.0);
        header.bindNumber(QStringLiteral("sfje"), shop::roundMoney(-b.refund) + 0.0);
        header.bind(QStringLiteral("jbr"), p.handlerId);
        header.bind(QStringLiteral("bz"), b.remark);
        header.bind(QStringLiteral("czy"), b.operatorName);
        if (header.exec() != 1)
            throw db::Error(QStringLiteral("退货单未能写入。"));
    });
    steps.run(texts.lines, [&] {
        db::Query line(c, QStringLiteral("INSERT INTO xsthsp (xsid, spid, dj, sl, zje, czy, dzl, zhje) "
                                         "VALUES (:xsid, :spid, :dj, :sl, :zje, :czy, 1, :zhje)"));
        // Quantity and amount stay positive in the lines, unlike the header's amounts;
        // customerConsumption relies on this when it negates them.
        for (const stock::StatisticsLine &l : lines) {
            line.bind(QStringLiteral("xsid"), b.number);
            line.bind(QStringLiteral("spid"), l.spid);
            line.bindNumber(QStringLiteral("dj"), shop::roundMoney(l.dj));
            line.bindNumber(QStringLiteral("sl"), l.sl);
            line.bindNumber(QStringLiteral("zje"), shop::roundMoney(l.zje));
            line.bind(QStringLiteral("czy"), b.operatorName);
            // Holds the quantity at the unit price, while zje holds what was charged: 2 at 50
            // charged 90 store 100 here and 90 there.
            line.bindNumber(QStringLiteral("zhje"), shop::roundMoney(l.sl * l.dj));
            if (line.exec() != 1)
                throw db::Error(QStringLiteral("退货单的商品明细未能全部写入。"));
        }
    });
    steps.run(texts.handlerCount, [&] {
        // A return raises the handler's count as well. The ifnull is needed because NULL + 1 stays
        // NULL. The handler was looked up before the transaction began, so the row can be gone by
        // now, and then the return must not go through.
        if (db::exec(c, QStringLiteral("UPDATE ygxx SET xss = ifnull(xss, 0) + 1 WHERE id = :id"),
                     {{QStringLiteral("id"), p.handlerId}}) != 1)
            throw db::Error(QStringLiteral("经办人已不存在。"));
    });
    steps.run(texts.cash, [&] {
        // The balance moves once by the whole refund, the amount to which the journal rows add up.
        cash.amount = -b.refund;
        stock::moveAccountBalance(c, cash);
    });
}

const shop::DocumentKind &returnKind(SaleKind kind)
{
    return kind == SaleKind::Wholesale ? shop::documents::WholesaleReturn : shop::documents::RetailReturn;
}

// The checks and the parties, or the refusal (or failure) that ends the save.
std::optional<SaveResult> prepare(db::Connection &c, const ReturnEntry &entry, Parties &parties, double &refund)
{
    // Runs ahead of the save's own transaction. The saved() here carries no number and just means
    // that the checks passed; both callers hand a refusal or failure straight back.
    const SaveResult resolved = shop::runSave([&] {
        const std::optional<Refusal> r = resolveReturnParties(c, entry, parties);
        return r ? refusedWith(r->message, r->field) : SaveResult::saved();
    });
    if (!resolved.ok())
        return resolved;
    // A text that is no amount has been refused above, so the fallback of 0 does not come into
    // play.
    refund = typedAmount(entry.refund).value_or(0);
    return std::nullopt;
}

} // namespace

// Borrows the checks of a sale by copying the party fields into a SaleEntry, then rewords the
// refusals for customer and warehouse; one for another field keeps its text. The refund is tested
// last, so a problem with a party is reported first.
std::optional<Refusal> resolveReturnParties(db::Connection &c, const ReturnEntry &entry, Parties &parties)
{
    SaleEntry sale;
    sale.customerId = entry.customerId;
    sale.customerName = entry.customerName;
    sale.warehouse = entry.warehouse;
    sale.handler = entry.handler;
    if (std::optional<Refusal> r = resolveParties(c, sale, parties)) {
        if (r->field == Field::Customer)
            r->message = QStringLiteral("客户名称不能为空。");
        else if (r->field == Field::Warehouse)
            r->message = QStringLiteral("仓库名称不能为空。");
        return r;
    }
    if (!typedAmount(entry.refund))
        return Refusal{Field::Received, shop::notANumberText(QStringLiteral("实退金额"))};
    return std::nullopt;
}

// Returns the working lines stored in tmp under entry.number. What is due is the sum of their
// charged amounts.
SaveResult saveLineReturn(db::Connection &c, const ReturnEntry &entry)
{
    Parties parties;
    double refund = 0;
    if (const std::optional<SaveResult> end = prepare(c, entry, parties, refund))
        return *end;
    const ReturnSteps texts = lineReturnSteps();
    const LineSource source{QStringLiteral("tmp l LEFT JOIN spxx ON spxx.id = l.spid WHERE l.dh = :dh"),
                            QStringLiteral("l.spmc"),
                            workingLineSql(),
                            {{QStringLiteral("dh"), entry.number}}};
    db::Steps steps;
    return shop::runSave(
        [&]() -> shop::SaveResult {
            db::Transaction t(c);
            QVector<stock::StatisticsLine> lines;
            ReturnTotals totals;
            steps.run(texts.stock, [&] {
                lines = readLines(c, source, entry.operatorName);
                totals = readTotals(c, source);
            });
            // Nothing has been written so far, so leaving without a commit gives nothing up.
            if (lines.isEmpty())
                return refusedWith(QStringLiteral("请先添加退货商品。"));
            ReturnBooking b;
            b.kind = entry.kind;
            b.parties = parties;
            b.headerDate = entry.date;
            b.bookDate = entry.date;
            b.due = totals.amount;
            b.refund = refund;
            b.remark = entry.remark;
            b.operatorName = entry.operatorName;
            // The number can come back different from entry.number, and it must be settled before
            // bookReturn puts it into log, journal and document.
            steps.run(texts.header,
                      [&] { b.number = shop::keepOrDrawDocumentNumber(c, returnKind(entry.kind), entry.number); });
            b.statisticsNumber = b.number;
            bookReturn(c, steps, texts, b, lines, totals);
            steps.run(texts.removal, [&] {
                // Deletes by entry.number, which source.params holds: the working lines are filed
                // under it even when the return got another number.
                db::exec(c, QStringLiteral("DELETE FROM tmp WHERE dh = :dh"), source.params);
                t.commit();
            });
            return SaveResult::saved(b.number);
        },
        &steps, texts.stock);
}

// Takes a stored sale back in full and deletes it, so a second return of the same sale finds no
// header and is refused. The bool in the result is true for that case and false for other
// refusals.
WholeSaleReturn returnWholeSale(db::Connection &c, const ReturnEntry &entry, const QString &saleNumber)
{
    Parties parties;
    double refund = 0;
    if (const std::optional<SaveResult> end = prepare(c, entry, parties, refund))
        return {*end, false};
    const bool retail = entry.kind == SaleKind::Retail;
    // The kind chooses between fixed table names, which enter the SQL as text; the sale number is
    // bound.
    const QString lineTable = retail ? QStringLiteral("lsxssp") : QStringLiteral("pfxssp");
    const QString headerTable = retail ? QStringLiteral("lsxsd") : QStringLiteral("pfxsd");
    const ReturnSteps texts = wholeSaleSteps();
    const db::Params sale{{QStringLiteral("dh"), saleNumber}};
    const LineSource source{lineTable + QStringLiteral(" l LEFT JOIN spxx ON spxx.id = l.spid WHERE l.xsid = :dh"),
                            QStringLiteral("spxx.spmc"), soldLineSql(saleNumber), sale};
    // Read once, so ledger, movements, statistics, day totals and journal share one day even if
    // the save runs across midnight.
    const QDate today = sys::Clock::today();
    db::Steps steps;
    bool gone = false;
    const SaveResult result = shop::runSave(
        [&]() -> shop::SaveResult {
            db::Transaction t(c);
            db::Rows header;
            QVector<stock::StatisticsLine> lines;
            ReturnTotals totals;
            steps.run(texts.totalStock, [&] {
                header = db::readAll(
                    c, QStringLiteral("SELECT ifnull(sfje, 0) AS sfje FROM %1 WHERE id = :dh").arg(headerTable), sale);
                lines = readLines(c, source, entry.operatorName);
                totals = readTotals(c, source);
            });
            if (header.isEmpty()) {
                gone = true;
                return refusedWith(wholeSaleGoneText(saleNumber));
            }
            // This refusal carries an empty text, which the caller has to be ready for.
            if (lines.isEmpty())
                return refusedWith(QString());
            // What goes back is what the sale took in, never more.
            const double takenIn = shop::roundMoney(header.first().number(QStringLiteral("sfje")));
            // A sale with lines of 100 that took in 80 accepts a refund of 80 but not of 85. With
            // 80, bookReturn journals -100 in total for the lines and then +20.
            if (const std::optional<Refusal> r = refundAboveDue(takenIn, refund))
                return refusedWith(r->message, r->field);
            // The first write of this save, placed after the refusals above. Goods that no longer
            // exist stop the whole return, not just their line.
            steps.run(texts.totalStock, [&] {
                for (const stock::StatisticsLine &l : std::as_const(lines))
                    if (!stock::moveTotalStock(c, l.spid, l.sl))
                        throw db::Error(QStringLiteral("商品“%1”已不存在。").arg(l.spid));
            });
            ReturnBooking b;
            b.kind = entry.kind;
            b.parties = parties;
            b.headerDate = entry.date;
            b.bookDate = today;
            b.due = takenIn;
            b.refund = refund;
            b.remark = entry.remark;
            b.operatorName = entry.operatorName;
            b.statisticsNumber = saleNumber;
            steps.run(texts.header,
                      [&] { b.number = shop::keepOrDrawDocumentNumber(c, returnKind(entry.kind), entry.number); });
            bookReturn(c, steps, texts, b, lines, totals);
            // Has to come after readLines, which took the sale's lines from this table; from there
            // on the copy in memory is used.
            steps.run(texts.removal,
                      [&] { db::exec(c, QStringLiteral("DELETE FROM %1 WHERE xsid = :dh").arg(lineTable), sale); });
            steps.run(texts.saleHeader, [&] {
                // One deleted row confirms that the sale was still there. Otherwise the error
                // leaves before the commit, and the bookings above are not kept.
                if (db::exec(c, QStringLiteral("DELETE FROM %1 WHERE id = :dh").arg(headerTable), sale) != 1)
                    throw db::Error(QStringLiteral("销售单已不存在。"));
                t.commit();
            });
            return SaveResult::saved(b.number);
        },
        &steps, texts.totalStock);
    return {result, gone};
}

// Both sides are rounded first, so a sum such as 0.1 + 0.2 does not count as more than 0.3. Equal
// amounts pass; a refund of 81 against 80 due is refused.
std::optional<Refusal> refundAboveDue(double due, double refund)
{
    if (shop::roundMoney(refund) <= shop::roundMoney(due))
        return std::nullopt;
    return Refusal{Field::Received, QStringLiteral("实退金额不能大于应退金额。")};
}

QString wholeSaleGoneText(const QString &saleNumber)
{
    return QStringLiteral("销售单 %1 已退货或已删除，不能再退货。").arg(saleNumber);
}

} // namespace sales
