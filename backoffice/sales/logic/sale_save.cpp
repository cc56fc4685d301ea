/*
 * Turns the working lines of a retail or wholesale sale into a stored sale and books everything
 * that follows from it. saveSale first resolves the names and the typed amounts outside a
 * transaction; it then reads the lines, moves the stock and hands a filled Booking to bookSale,
 * all inside one transaction. bookSale neither opens nor commits a transaction, so its caller must
 * do both. Each write runs as a step with its own error text, chosen by stepsOf for the kind of
 * sale, and an exception in a step abandons the whole save.
 */
#include "backoffice/sales/logic/sale_save.h"

#include "common/docno.h"
#include "common/errors.h"
#include "common/id_by_name.h"
#include "common/log.h"
#include "common/numbers.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QVariant>

using shop::idByName;

namespace sales
{

QString lineKind(SaleKind kind)
{
    return kind == SaleKind::Wholesale ? QStringLiteral("PF") : QStringLiteral("LS");
}

const shop::DocumentKind &documentKind(SaleKind kind)
{
    return kind == SaleKind::Wholesale ? shop::documents::WholesaleSale : shop::documents::RetailSale;
}

// Looks for "XS" anywhere in the number, in capitals. soldLineSql relies on this to choose how a
// line is read back.
bool isCounterBill(const QString &saleNumber)
{
    return saleNumber.contains(QLatin1String("XS"));
}

// The expressions need the caller's aliases l and spxx. Till bill with dj 10, dzl 0.9, sl 2, zje
// 18 and jj 6: price 9, amount 18, profit 18 - 12 = 6. A back office line with dj 9, sl 2 and jj 6
// gives the same amount and profit, but from dj alone, without reading zje. A missing dzl counts
// as 1, that is, no reduction.
SoldLineSql soldLineSql(const QString &documentNumber)
{
    if (isCounterBill(documentNumber))
        return {QStringLiteral("ifnull(l.dj, 0) * ifnull(l.dzl, 1)"), QStringLiteral("ifnull(l.zje, 0)"),
                QStringLiteral("ifnull(l.zje, 0) - ifnull(spxx.jj, 0) * l.sl")};
    return {QStringLiteral("ifnull(l.dj, 0)"), QStringLiteral("l.sl * ifnull(l.dj, 0)"),
            QStringLiteral("(ifnull(l.dj, 0) - ifnull(spxx.jj, 0)) * l.sl")};
}

namespace
{

QString code(const char *step)
{
    return shop::errorCode(shop::ErrorPrefix::FullWidth, QLatin1String(step));
}

// The step texts of each save, by the table each step writes.
struct SaveSteps {
    // stepsOf fills these by position, so a change of their order must be made there too.
    QString stock, totals, customerCount, log, workingLines;
    BookingSteps booking;
};

// The codes follow each kind's own numbering, so the same step can carry different codes: the
// customer count is 070008 for retail and 070004 for wholesale. Several steps may share a code;
// for retail, 070014 covers the day totals, the cash, the handler's count and the deletion of the
// working lines.
SaveSteps stepsOf(SaleKind kind)
{
    if (kind == SaleKind::Retail) {
        SaveSteps s{code("070002"), code("070004"), code("070008"), code("070011"), code("070014"), {}};
        // Filled by position in the order of BookingSteps: ledgerStock, ledgerSales, header,
        // lines, movements, statistics, dayTotals, cash, handlerCount.
        s.booking = {code("070006"), code("070007"), code("070009"), code("070010"), code("070012"),
                     code("070013"), code("070014"), code("070014"), code("070014")};
        return s;
    }
    SaveSteps s{code("070002"), code("070003"), code("070004"), code("070007"), code("070014"), {}};
    // The journal row and the balance of "现金" are written together, under the journal's text.
    s.booking = {code("070003"), code("070003"), code("070005"), code("070006"), code("070008"),
                 code("070009"), code("070010"), code("070011"), code("070012")};
    return s;
}

SaveResult refused(const Refusal &r)
{
    return SaveResult::refused(r.message, r.field);
}

// The working lines of a document with what their goods row says (a line whose goods item is
// gone has none: the stock step refuses it).
const char *kLinesFrom = "FROM tmp LEFT JOIN spxx ON spxx.id = tmp.spid WHERE tmp.dh = :dh";

} // namespace

// Stops at the first refusal, so parties may then be only partly filled and must not be used.
std::optional<Refusal> resolveParties(db::Connection &c, const SaleEntry &entry, Parties &parties)
{
    const Refusal noCustomer{Field::Customer, QStringLiteral("请选择正确的客户名称。")};
    // Both are needed: the window may still keep an id after its name field was emptied, and a
    // name without an id was never picked.
    if (entry.customerName.trimmed().isEmpty() || entry.customerId < 0)
        return noCustomer;
    const db::Rows customer = db::readAll(c, QStringLiteral("SELECT khmc FROM khxx WHERE id = :id"),
                                          {{QStringLiteral("id"), entry.customerId}});
    if (customer.isEmpty())
        return noCustomer;
    parties.customerId = entry.customerId;
    // The name comes from the customer's row, not from the window, and it is this one that goes
    // into the statistics and the cash journal.
    parties.customerName = customer.first().text(QStringLiteral("khmc"));

    parties.warehouseName = entry.warehouse.trimmed();
    // An empty name is refused without a lookup.
    const std::optional<qint64> warehouse =
        parties.warehouseName.isEmpty() ? std::nullopt : idByName(c, "ckxx", "ckmc", parties.warehouseName);
    if (!warehouse)
        return Refusal{Field::Warehouse, QStringLiteral("请选择出货仓库")};
    parties.warehouseId = *warehouse;

    parties.handlerName = entry.handler.trimmed();
    const std::optional<qint64> handler =
        parties.handlerName.isEmpty() ? std::nullopt : idByName(c, "ygxx", "ygmc", parties.handlerName);
    if (!handler)
        return Refusal{Field::Handler, QStringLiteral("经办人不能为空。")};
    parties.handlerId = *handler;
    return std::nullopt;
}

std::optional<double> typedAmount(const QString &typed)
{
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return 0.0;
    const std::optional<double> value = shop::parseMoney(text);
    // The sign is tested before rounding, so a tiny negative amount is refused instead of becoming
    // 0.
    if (!value || *value < 0)
        return std::nullopt;
    return shop::roundMoney(*value);
}

Refusal notANumber(Field field, SaleKind kind)
{
    // Any field other than Payable gets the label of the received amount, which differs by kind.
    QString label = kind == SaleKind::Retail ? QStringLiteral("实收金额") : QStringLiteral("实付金额");
    if (field == Field::Payable)
        label = QStringLiteral("应付金额");
    return {field, shop::notANumberText(label)};
}

std::optional<Refusal> receivedAboveDue(SaleKind kind, double due, double received)
{
    // Both sides are rounded because a due amount summed from lines can carry a binary remainder:
    // 0.1 + 0.2 is not exactly 0.3, yet 0.30 received against it must pass.
    if (shop::roundMoney(received) <= shop::roundMoney(due))
        return std::nullopt;
    return Refusal{Field::Received, kind == SaleKind::Retail ? QStringLiteral("实收金额不能大于应收金额。")
                                                             : QStringLiteral("实付金额不能大于应付金额。")};
}

// nullopt and 0 are different results: bookSale writes nullopt as NULL and 0 as a discount of
// zero.
std::optional<double> retailDiscount(double receivable, double received, stock::Shortfall choice)
{
    if (shop::roundMoney(received) >= shop::roundMoney(receivable))
        return std::nullopt;
    return stock::headerDiscount(receivable, received, choice);
}

SaveResult saveSale(db::Connection &c, const SaleEntry &entry)
{
    const bool retail = entry.kind == SaleKind::Retail;
    Parties parties;
    std::optional<double> received;
    std::optional<double> typedPayable;
    // Wrapped in runSave of its own because these lookups already use the database, before the
    // main save and its steps exist.
    const SaveResult resolved = shop::runSave([&] {
        const std::optional<Refusal> r = resolveParties(c, entry, parties);
        return r ? refused(*r) : SaveResult::saved();
    });
    if (!resolved.ok())
        return resolved;
    // Only wholesale has a typed payable; for retail it is summed from the lines later, so
    // entry.payable is ignored.
    if (!retail) {
        typedPayable = typedAmount(entry.payable);
        if (!typedPayable)
            return refused(notANumber(Field::Payable, entry.kind));
    }
    received = typedAmount(entry.received);
    if (!received)
        return refused(notANumber(Field::Received, entry.kind));

    const SaveSteps texts = stepsOf(entry.kind);
    const db::Params documentLines{{QStringLiteral("dh"), entry.number}};
    // Lives outside the lambda because runSave gets its address to tell which step failed once the
    // lambda has been left by an exception.
    db::Steps steps;
    // A failure before the first step (the transaction could not begin) reports the first step.
    return shop::runSave(
        [&] {
            db::Transaction t(c);
            db::Rows lines;
            stock::Figures figures;
            steps.run(texts.totals, [&] {
                // Read whole before the first write.
                const QString listPrice = retail ? QStringLiteral("spxx.sj") : QStringLiteral("spxx.pf");
                // list_profit is measured at the goods' list price, while lr in the next query
                // uses the line's own price tmp.sj. With jj 6, list price 10, tmp.sj 9 and
                // quantity 2, the statistics line shows 8 and the ledger figure is 6.
                lines = db::readAll(c,
                                    QStringLiteral("SELECT tmp.spid, tmp.spmc, spxx.jm, tmp.dw, spxx.ggxh, "
                                                   "spxx.ys AS goods_colour, tmp.sj, tmp.sl, tmp.zje, "
                                                   "(ifnull(%1, 0) - ifnull(spxx.jj, 0)) * tmp.sl AS list_profit ")
                                            .arg(listPrice) +
                                        QString::fromUtf8(kLinesFrom) + QStringLiteral(" ORDER BY tmp.rowid"),
                                    documentLines);
                // An aggregate without GROUP BY returns one row even when there are no lines, and
                // total() then gives 0.0 instead of NULL, so first() has a row to read.
                const db::Row totals =
                    db::readAll(c,
                                QStringLiteral("SELECT total(tmp.sl) AS sl, total(tmp.zje) AS zje, "
                                               "total(ifnull(spxx.jj, 0) * tmp.sl) AS cb, "
                                               "total((ifnull(tmp.sj, 0) - ifnull(spxx.jj, 0)) * tmp.sl) AS lr ") +
                                    QString::fromUtf8(kLinesFrom),
                                documentLines)
                        .first();
                // The retail window's footer shows its totals to two places, and they are booked so.
                const double quantity = totals.number(QStringLiteral("sl"));
                figures.xssl = retail ? shop::roundHalfAway(quantity, 2) : quantity;
                figures.xsje = shop::roundMoney(totals.number(QStringLiteral("zje")));
                figures.xscb = totals.number(QStringLiteral("cb"));
                figures.xslr = totals.number(QStringLiteral("lr"));
            });
            // The refusals from here to the stock step leave before any write, so ending the
            // transaction without a commit loses nothing.
            if (lines.isEmpty())
                return refused({Field::None, QStringLiteral("请先添加商品。")});
            const double payable = retail ? figures.xsje : *typedPayable;
            if (const std::optional<Refusal> r = receivedAboveDue(entry.kind, payable, *received))
                return refused(*r);
            if (retail && stock::needsShortfallChoice(payable, *received, entry.shortfall))
                return refused({Field::Shortfall, QStringLiteral("实收金额小于应收金额，请选择处理方式。")});

            // A line of 3 passes -3 for the stock and 3 for the quantity sold. Lines are not
            // merged, so goods entered twice make two changes. This comes before bookSale, whose
            // first step recomputes the ledger's stock for the same warehouse.
            steps.run(texts.stock, [&] {
                QVector<stock::StockChange> changes;
                for (const db::Row &line : std::as_const(lines)) {
                    const double quantity = line.number(QStringLiteral("sl"));
                    changes.append({line.text(QStringLiteral("spid")), -quantity, std::nullopt, quantity});
                }
                stock::moveStock(c, parties.warehouseId, changes);
            });

            // withHandler, ledgerSales and dayTotalsOperator keep their defaults here: the handler
            // is counted, the ledger's sales are added, and no operator is passed for the day row.
            Booking booking;
            booking.kind = entry.kind;
            booking.parties = parties;
            booking.date = entry.date;
            booking.payable = payable;
            booking.received = *received;
            if (retail) {
                booking.discount = retailDiscount(payable, *received, entry.shortfall);
                booking.reference = entry.reference;
            }
            booking.remark = entry.remark;
            booking.journalRemark = entry.remark;
            booking.operatorName = entry.operatorName;
            booking.ledgerDate = entry.date;
            booking.dayTotalsDate = entry.date;
            booking.figures = figures;
            // Drawn inside the transaction and before bookSale, since the header, lines,
            // statistics and journal all carry this number. It may differ from entry.number.
            steps.run(texts.booking.header, [&] {
                booking.number = shop::keepOrDrawDocumentNumber(c, documentKind(entry.kind), entry.number);
            });
            // The three names given below must match the columns and aliases of the lines query
            // above.
            QVector<BookedLine> booked;
            for (const db::Row &line : std::as_const(lines))
                booked.append(stock::statisticsLineFrom(
                    line, entry.operatorName, 1,
                    {QStringLiteral("sj"), QStringLiteral("goods_colour"), QStringLiteral("list_profit")}));
            bookSale(c, steps, texts.booking, booking, booked);

            // The customer was checked before the transaction began and may have been deleted
            // since; an update that touches no row therefore fails the save.
            steps.run(texts.customerCount, [&] {
                if (db::exec(c, QStringLiteral("UPDATE khxx SET pl = ifnull(pl, 0) + 1 WHERE id = :id"),
                             {{QStringLiteral("id"), parties.customerId}}) != 1)
                    throw db::Error(QStringLiteral("客户已不存在。"));
            });
            steps.run(texts.log, [&] {
                shop::writeLog(c, QStringLiteral("增加销售单%1,共%2种商品.").arg(booking.number).arg(lines.size()),
                               entry.operatorName);
            });
            // Deletes by entry.number, under which the working lines were entered, not by the
            // number just booked. The commit belongs to this step, so its failure is reported
            // under this text, and nothing may be written after it.
            steps.run(texts.workingLines, [&] {
                db::exec(c, QStringLiteral("DELETE FROM tmp WHERE dh = :dh"), documentLines);
                t.commit();
            });
            return SaveResult::saved(booking.number);
        },
        &steps, texts.totals);
}

// The steps run in a fixed order, from the ledger to the handler's count. The ledger and the day
// totals go by their own dates, which a caller may set apart from b.date.
void bookSale(db::Connection &c, db::Steps &steps, const BookingSteps &texts, const Booking &b,
              const QVector<BookedLine> &lines)
{
    const bool retail = b.kind == SaleKind::Retail;
    const Parties &p = b.parties;
    steps.run(texts.ledgerStock, [&] { stock::recomputeLedger(c, b.ledgerDate, p.warehouseId); });
    if (b.ledgerSales) {
        // Works on a copy with the two cg figures cleared, so that only the sale's own figures are
        // added, whatever the caller left in them.
        stock::Figures sales = b.figures;
        sales.cgsl = sales.cgje = 0;
        steps.run(texts.ledgerSales, [&] { stock::addToLedger(c, b.ledgerDate, p.warehouseId, sales); });
    }
    steps.run(texts.header, [&] {
        db::Query header(c, retail ? QStringLiteral("INSERT INTO lsxsd (id, kh, ck, jbr, xsrq, yfje, sfje, bz, czy, "
                                                    "bid, yhje) VALUES (:id, :kh, :ck, :jbr, :xsrq, :yfje, :sfje, "
                                                    ":bz, :czy, :bid, :yhje)")
                                   : QStringLiteral("INSERT INTO pfxsd (id, kh, ck, jbr, xsrq, yfje, sfje, bz, czy) "
                                                    "VALUES (:id, :kh, :ck, :jbr, :xsrq, :yfje, :sfje, :bz, :czy)"));
        header.bind(QStringLiteral("id"), b.number);
        header.bind(QStringLiteral("kh"), p.customerId);
        header.bind(QStringLiteral("ck"), p.warehouseId);
        // A sale without a handler stores NULL here, not the -1 that an unset handlerId holds.
        header.bind(QStringLiteral("jbr"), b.withHandler ? QVariant(p.handlerId) : QVariant());
        header.bind(QStringLiteral("xsrq"), b.date);
        header.bindNumber(QStringLiteral("yfje"), shop::roundMoney(b.payable));
        header.bindNumber(QStringLiteral("sfje"), shop::roundMoney(b.received));
        header.bind(QStringLiteral("bz"), b.remark);
        header.bind(QStringLiteral("czy"), b.operatorName);
        // Only the retail statement has these two placeholders, so they must not be bound for
        // wholesale.
        if (retail) {
            header.bind(QStringLiteral("bid"), b.reference);
            header.bind(QStringLiteral("yhje"), b.discount ? QVariant(shop::roundMoney(*b.discount)) : QVariant());
        }
        if (header.exec() != 1)
            throw db::Error(QStringLiteral("销售单未能写入。"));
    });
    steps.run(texts.lines, [&] {
        // One statement serves all lines, with every placeholder bound again on each pass. dzl is
        // fixed at 1, and zhje is worked out from quantity and price, for example 3 at 9.50 gives
        // 28.50, while zje is taken from the line.
        db::Query line(c, QStringLiteral("INSERT INTO %1 (xsid, spid, dj, zje, czy, dzl, zhje, sl) "
                                         "VALUES (:xsid, :spid, :dj, :zje, :czy, 1, :zhje, :sl)")
                              .arg(retail ? QLatin1String("lsxssp") : QLatin1String("pfxssp")));
        for (const BookedLine &l : lines) {
            line.bind(QStringLiteral("xsid"), b.number);
            line.bind(QStringLiteral("spid"), l.spid);
            line.bindNumber(QStringLiteral("dj"), shop::roundMoney(l.dj));
            line.bindNumber(QStringLiteral("zje"), shop::roundMoney(l.zje));
            line.bind(QStringLiteral("czy"), l.czy);
            line.bindNumber(QStringLiteral("zhje"), shop::roundMoney(l.sl * l.dj));
            line.bindNumber(QStringLiteral("sl"), l.sl);
            if (line.exec() != 1)
                throw db::Error(QStringLiteral("销售单的商品明细未能全部写入。"));
        }
    });
    steps.run(texts.movements, [&] {
        QVector<stock::MovementRow> movements;
        for (const BookedLine &l : lines)
            movements.append({l.spid, l.spmc, l.sl});
        stock::writeMovements(c, b.date, stock::Movement::Sale, movements, b.operatorName);
    });
    // The statistics keep names, not ids, and an empty handler name when there is no handler.
    steps.run(texts.statistics, [&] {
        stock::writeStatisticsLines(c,
                                    {QStringLiteral("xs"), b.number, b.date, b.withHandler ? p.handlerName : QString(),
                                     p.warehouseName, p.customerName},
                                    lines);
    });
    steps.run(texts.dayTotals, [&] {
        stock::Figures sales = b.figures;
        sales.cgsl = sales.cgje = 0;
        stock::addToDayTotals(c, b.dayTotalsDate, sales, b.dayTotalsOperator);
    });
    steps.run(texts.cash, [&] {
        // The money that changed hands: what was received, not the document's amount (a later
        // receipt voucher takes what is owed).
        stock::CashEntry cash;
        cash.date = b.date;
        cash.did = b.number;
        cash.dlx = QStringLiteral("商品销售");
        cash.amount = b.received;
        cash.jbr = b.withHandler ? p.handlerName : QString();
        cash.gkmc = p.customerName;
        cash.ckmc = p.warehouseName;
        cash.bz = b.journalRemark;
        stock::bookCash(c, cash);
    });
    // As with the customer's count, a handler whose row has gone since the check makes the step
    // throw, which undoes the sale.
    if (b.withHandler) {
        steps.run(texts.handlerCount, [&] {
            if (db::exec(c, QStringLiteral("UPDATE ygxx SET xss = ifnull(xss, 0) + 1 WHERE id = :id"),
                         {{QStringLiteral("id"), p.handlerId}}) != 1)
                throw db::Error(QStringLiteral("经办人已不存在。"));
        });
    }
}

} // namespace sales
