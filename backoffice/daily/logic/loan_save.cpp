/*
 * Writes loans to jhgl and carries them through their life. A line starts as pending (jh 'j', no
 * rq), becomes a saved loan when saveLoan gives it a date, and its sl then falls with each return
 * or conversion, which also writes a counter row (jh 'h') with negative quantity. Each save checks
 * its entry, opens a transaction, tests again what another program may have changed, settles the
 * document number, writes rows and stock, and commits last. A loan takes goods out of the
 * warehouse and a return brings them back; a conversion changes no quantity on hand, as the goods
 * left with the loan.
 */
#include "backoffice/daily/logic/loan_save.h"

#include "backoffice/sales/logic/sale_save.h"
#include "common/books/stock_book.h"
#include "common/docno.h"
#include "common/errors.h"
#include "common/log.h"
#include "common/numbers.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QVariant>

namespace loans
{

namespace
{

// Quantities are compared with this much room for the residue of decimal fractions in floating point.
constexpr double QuantityRoom = 1e-9;

QString failureText(const char *code)
{
    return shop::errorCode(shop::ErrorPrefix::English, QLatin1String(code));
}

// " IN (:line0, :line1, …)" over the ids, with their values.
QString idList(const QVector<qint64> &ids, db::Params &params)
{
    QStringList names;
    for (int i = 0; i < ids.size(); ++i) {
        // The names line0, line1 and so on must differ from the other parameters of a statement,
        // as saveLoan binds ids and fields such as jhid and khid together.
        const QString name = QStringLiteral("line%1").arg(i);
        names.append(QLatin1Char(':') + name);
        params.append({name, ids.at(i)});
    }
    // Both callers turn away an empty list first, so the brackets hold at least one name.
    return QStringLiteral(" IN (") + names.join(QLatin1Char(',')) + QLatin1Char(')');
}

bool exists(db::Connection &c, const char *table, qint64 id)
{
    // A table name cannot be bound as a value and goes into the SQL text, so pass fixed names from
    // the code here, never input.
    return !db::readAll(c, QStringLiteral("SELECT 1 FROM %1 WHERE id = :id").arg(QLatin1String(table)),
                        {{QStringLiteral("id"), id}})
                .isEmpty();
}

QString handlerRefusalText()
{
    return QStringLiteral("经办人不合法，请重新选择。");
}

// The saved loan line of `id` with what the dialogs and the conversion need of it.
const char *kLoanLineSql =
    "SELECT j.id, j.jhid, j.khid, k.khmc, j.ckid, ck.ckmc, y.ygmc, j.bz, j.spid, s.spmc, s.jm, s.dw, s.ggxh, "
    "s.ys, j.rq, j.sl, s.sj, s.jj FROM jhgl j LEFT JOIN khxx k ON k.id = j.khid LEFT JOIN ckxx ck ON ck.id = "
    "j.ckid LEFT JOIN ygxx y ON y.id = j.jbr LEFT JOIN spxx s ON s.id = j.spid "
    "WHERE j.id = :id AND j.jh = 'j' AND j.rq IS NOT NULL";

} // namespace

qint64 addPendingLine(db::Connection &c, const QString &number, const QString &spid, double quantity,
                      const QString &operatorName)
{
    // Customer, date, warehouse and handler stay NULL until saveLoan fills them. The missing rq is
    // what marks the line as pending, and the stock is not touched yet.
    db::Query q(c, QStringLiteral("INSERT INTO jhgl (jhid, spid, sl, czy, jh) VALUES (:jhid, :spid, :sl, :czy, 'j')"));
    q.bind(QStringLiteral("jhid"), number);
    q.bind(QStringLiteral("spid"), spid);
    q.bindNumber(QStringLiteral("sl"), quantity);
    q.bind(QStringLiteral("czy"), operatorName);
    q.exec();
    // last_insert_rowid belongs to the connection, so it must be read on the same one and before
    // any other INSERT.
    return db::readAll(c, QStringLiteral("SELECT last_insert_rowid() AS id")).first().integer(QStringLiteral("id"));
}

void changePendingLine(db::Connection &c, qint64 id, double quantity)
{
    // The conditions on jh and rq keep a line that has been saved meanwhile from being altered. In
    // that case no row changes and no error is raised.
    db::Query q(c, QStringLiteral("UPDATE jhgl SET sl = :sl WHERE id = :id AND jh = 'j' AND rq IS NULL"));
    q.bindNumber(QStringLiteral("sl"), quantity);
    q.bind(QStringLiteral("id"), id);
    q.exec();
}

void deletePendingLines(db::Connection &c, const QVector<qint64> &ids)
{
    if (ids.isEmpty())
        return;
    db::Params params;
    const QString in = idList(ids, params);
    // With the same guard, ids of lines that are already part of a saved loan are passed over, so
    // a late clean-up cannot delete a booked loan.
    db::exec(c, QStringLiteral("DELETE FROM jhgl WHERE jh = 'j' AND rq IS NULL AND id") + in, params);
}

SaveResult saveLoan(db::Connection &c, const LoanEntry &e)
{
    // There is nothing to book without lines, and idList must not get an empty list.
    if (e.lineIds.isEmpty())
        return SaveResult::refused(QString());
    const QString failure = failureText("116001");
    db::Steps steps;
    return shop::runSave(
        [&] {
            // A negative id means nothing was chosen and is refused without a query. The lookup
            // catches a customer deleted since the window listed it. These checks stand inside
            // runSave because a failing query throws.
            if (e.customerId < 0 || !exists(c, "khxx", e.customerId))
                return SaveResult::refused(QStringLiteral("请指定客户。"), Field::Customer);
            if (e.warehouseId < 0 || !exists(c, "ckxx", e.warehouseId))
                return SaveResult::refused(QStringLiteral("仓库名称不合法，请重新选择。"), Field::Warehouse);
            if (e.handlerId < 0 || !exists(c, "ygxx", e.handlerId))
                return SaveResult::refused(handlerRefusalText(), Field::Handler);

            db::Transaction t(c);
            db::Params lineParams;
            const QString in = idList(e.lineIds, lineParams);
            // Declared outside the steps because later ones need them: lines feeds the stock
            // movement, number goes to the rows, the log and the result.
            db::Rows lines;
            QString number;
            steps.run(failure, [&] {
                lines = db::readAll(c,
                                    QStringLiteral("SELECT spid, sl FROM jhgl WHERE jh = 'j' AND rq IS NULL AND id") +
                                        in + QStringLiteral(" ORDER BY id"),
                                    lineParams);
                // Each id must still be a pending line. With three ids and two rows found, one was
                // deleted or saved elsewhere, and the whole save fails instead of booking a part.
                // An id given twice fails too, as IN returns its row once.
                if (lines.size() != e.lineIds.size())
                    throw db::Error(QStringLiteral("借货明细已不存在。"));
                // The lines' own number does not count as taken: set aside, the number shown is
                // kept unless a saved loan or another window's lines hold it.
                db::exec(c, QStringLiteral("UPDATE jhgl SET jhid = NULL WHERE id") + in, lineParams);
                number = shop::keepOrDrawDocumentNumber(c, shop::documents::Loan, e.number);
            });
            // Setting rq turns the pending lines into a saved loan. The values are added to a copy
            // of the line ids because the statement needs both sets.
            steps.run(failure, [&] {
                db::Params params = lineParams;
                params += db::Params{{QStringLiteral("jhid"), number},
                                     {QStringLiteral("khid"), e.customerId},
                                     {QStringLiteral("rq"), e.date.toString(QStringLiteral("yyyy-MM-dd"))},
                                     {QStringLiteral("ckid"), e.warehouseId},
                                     {QStringLiteral("jbr"), e.handlerId},
                                     {QStringLiteral("bz"), e.remark}};
                // One affected row per id is required; any other count throws before the stock is
                // moved.
                if (db::exec(c,
                             QStringLiteral("UPDATE jhgl SET jhid = :jhid, khid = :khid, rq = :rq, ckid = :ckid, "
                                            "jbr = :jbr, bz = :bz WHERE id") +
                                 in,
                             params) != e.lineIds.size())
                    throw db::Error(QStringLiteral("借货明细未能全部保存。"));
            });
            steps.run(failure, [&] {
                QVector<stock::StockChange> changes;
                // Uses the quantities read in the first step. Asking again for rows without rq
                // would find none, as the lines carry a date by now. A line of 5 gives a change of
                // -5, since lent goods leave the warehouse.
                for (const db::Row &line : std::as_const(lines))
                    changes.append({line.text(QStringLiteral("spid")), -line.number(QStringLiteral("sl"))});
                stock::moveStock(c, e.warehouseId, changes, stock::TotalStock::Moved);
            });
            // The log entry is written before the commit and so stands or falls with the loan. The
            // commit is inside the step so that its failure is reported with the same code.
            steps.run(failure, [&] {
                shop::writeLog(c, QStringLiteral("新增借货单:") + number, e.operatorName);
                t.commit();
            });
            return SaveResult::saved(number);
        },
        &steps, failure);
}

std::optional<LoanLine> loanLine(db::Connection &c, qint64 id)
{
    // Finds saved loan lines only: a pending line or a row with jh 'h' gives nullopt, like an
    // unknown id. The LEFT JOINs in the statement still return the line when its customer,
    // warehouse, handler or goods record is gone.
    const db::Rows rows = db::readAll(c, QString::fromUtf8(kLoanLineSql), {{QStringLiteral("id"), id}});
    if (rows.isEmpty())
        return std::nullopt;
    const db::Row &r = rows.first();
    LoanLine l;
    l.id = r.integer(QStringLiteral("id"));
    l.jhid = r.text(QStringLiteral("jhid"));
    l.customerId = r.integer(QStringLiteral("khid"));
    l.customerName = r.text(QStringLiteral("khmc"));
    l.warehouseId = r.integer(QStringLiteral("ckid"));
    l.warehouseName = r.text(QStringLiteral("ckmc"));
    l.handlerName = r.text(QStringLiteral("ygmc"));
    l.remark = r.text(QStringLiteral("bz"));
    l.spid = r.text(QStringLiteral("spid"));
    l.spmc = r.text(QStringLiteral("spmc"));
    l.jm = r.text(QStringLiteral("jm"));
    l.dw = r.text(QStringLiteral("dw"));
    l.ggxh = r.text(QStringLiteral("ggxh"));
    l.ys = r.text(QStringLiteral("ys"));
    l.date = QDate::fromString(r.text(QStringLiteral("rq")), QStringLiteral("yyyy-MM-dd"));
    // This is what is still out, not what was lent: a loan of 10 with 4 returned gives 6.
    l.outstanding = r.number(QStringLiteral("sl"));
    l.retailPrice = r.number(QStringLiteral("sj"));
    l.purchasePrice = r.number(QStringLiteral("jj"));
    return l;
}

// Shared by the early check and the one under the write lock, so the user reads the same reason
// whichever of them refuses.
QString returnAboveOutstandingText()
{
    return QStringLiteral("还货数量不能大于未还数量。");
}

SaveResult saveLoanReturn(db::Connection &c, const ReturnEntry &e)
{
    const std::optional<double> quantity = shop::parseQuantity(e.quantity.trimmed());
    if (!quantity || *quantity < 0)
        return SaveResult::refused(QStringLiteral("请指定还货数量。"), Field::Quantity);
    const double q = *quantity;
    const QString failure = failureText("118001");
    db::Steps steps;
    return shop::runSave(
        [&] {
            if (e.handlerId < 0 || !exists(c, "ygxx", e.handlerId))
                return SaveResult::refused(handlerRefusalText(), Field::Handler);
            const std::optional<LoanLine> line = loanLine(c, e.loanLineId);
            // The room lets a full return pass despite rounding. A loan of 0.3 with 0.1 returned
            // twice holds 0.09999999999999998, and a last return of 0.1 would be refused without
            // it.
            if (!line || line->outstanding <= 0 || q > line->outstanding + QuantityRoom)
                return SaveResult::refused(returnAboveOutstandingText(), Field::Quantity);

            db::Transaction t(c);
            QString number;
            const db::Params lineId{{QStringLiteral("id"), e.loanLineId}};
            steps.run(failure, [&] {
                // Checked again under the write lock: another program may have returned meanwhile.
                db::Params params = lineId;
                params.append({QStringLiteral("q"), q});
                params.append({QStringLiteral("room"), QuantityRoom});
                // Test and subtraction are one statement, so nothing can change between them. If 5
                // were out at the early check and another program returned 3, a return of 4 finds
                // sl = 2, matches no row and is refused. SaveRefusal carries the user's text and
                // field, where db::Error would stand for a technical failure.
                if (db::exec(c,
                             QStringLiteral("UPDATE jhgl SET sl = sl - :q WHERE id = :id AND jh = 'j' AND rq IS NOT "
                                            "NULL AND sl > 0 AND sl + :room >= :q"),
                             params) != 1)
                    throw shop::SaveRefusal(returnAboveOutstandingText(), Field::Quantity);
            });
            steps.run(failure,
                      [&] { number = shop::keepOrDrawDocumentNumber(c, shop::documents::LoanReturn, e.number); });
            steps.run(failure, [&] {
                // Customer, goods and warehouse are copied from the loan line, so the return goes
                // back to where the goods were lent from. The quantity is stored negative; a
                // return of 2 is a row with sl -2.
                db::Query row(c, QStringLiteral("INSERT INTO jhgl (khid, rq, jhid, spid, sl, ckid, jbr, czy, bz, jh) "
                                                "SELECT khid, :rq, :jhid, spid, :sl, ckid, :jbr, :czy, :bz, 'h' "
                                                "FROM jhgl WHERE id = :id"));
                row.bind(QStringLiteral("rq"), e.date.toString(QStringLiteral("yyyy-MM-dd")));
                row.bind(QStringLiteral("jhid"), number);
                row.bindNumber(QStringLiteral("sl"), -q);
                row.bind(QStringLiteral("jbr"), e.handlerId);
                row.bind(QStringLiteral("czy"), e.operatorName);
                row.bind(QStringLiteral("bz"), e.remark);
                row.bind(QStringLiteral("id"), e.loanLineId);
                if (row.exec() != 1)
                    throw db::Error(QStringLiteral("还货记录未能写入。"));
            });
            steps.run(failure, [&] {
                // The line read before the transaction supplies just the goods and the warehouse
                // here. The quantity is q, which the UPDATE has accepted, and it is positive
                // because the goods come back.
                stock::moveStock(c, line->warehouseId, {{line->spid, q}}, stock::TotalStock::Moved);
            });
            steps.run(failure, [&] {
                shop::writeLog(c, QStringLiteral("新增还货单:") + number, e.operatorName);
                t.commit();
            });
            return SaveResult::saved(number);
        },
        &steps, failure);
}

QString nothingOutstandingText()
{
    return QStringLiteral("该借货已无未还数量，不能转为销售。");
}

SaveResult convertLoan(db::Connection &c, const ConversionEntry &e)
{
    // A price of 0 is accepted; a negative one or text that is no amount is refused before the
    // database is used.
    const std::optional<double> price = shop::parseMoney(e.price.trimmed());
    if (!price || *price < 0)
        return SaveResult::refused(shop::notANumberText(QStringLiteral("销售单价")), Field::Price);
    if (e.handlerId < 0)
        return SaveResult::refused(handlerRefusalText(), Field::Handler);
    const QString failure = failureText("1190001");
    db::Steps steps;
    return shop::runSave(
        [&] {
            // Reads the name instead of calling exists, because the booking below stores the
            // handler's name as well as the id.
            const db::Rows handler = db::readAll(c, QStringLiteral("SELECT ygmc FROM ygxx WHERE id = :id"),
                                                 {{QStringLiteral("id"), e.handlerId}});
            if (handler.isEmpty())
                return SaveResult::refused(handlerRefusalText(), Field::Handler);
            // An early answer for the usual case, without opening a transaction; the decision that
            // counts is made again below.
            if (const std::optional<LoanLine> before = loanLine(c, e.loanLineId); !before || before->outstanding <= 0)
                return SaveResult::refused(nothingOutstandingText());

            db::Transaction t(c);
            // Read again under the write lock: the quantity converted is what is out now.
            std::optional<LoanLine> line;
            double costPrice = 0;
            QString number;
            steps.run(failure, [&] {
                line = loanLine(c, e.loanLineId);
                if (!line || line->outstanding <= 0)
                    throw shop::SaveRefusal(nothingOutstandingText());
                // The cost price comes from the stock row of the warehouse the goods were lent
                // from. A missing row is covered by the isEmpty test and a NULL cbj by ifnull;
                // both count as cost 0.
                const db::Rows cost = db::readAll(
                    c, QStringLiteral("SELECT ifnull(cbj, 0) AS cbj FROM kc WHERE spid = :spid AND ck = :ck"),
                    {{QStringLiteral("spid"), line->spid}, {QStringLiteral("ck"), line->warehouseId}});
                costPrice = cost.isEmpty() ? 0 : cost.first().number(QStringLiteral("cbj"));
                number = shop::keepOrDrawDocumentNumber(c, shop::documents::LoanSale, e.number);
            });
            // The whole outstanding quantity is converted, there is no partial conversion. With 3
            // out at a price of 12.5 the amount is 37.5.
            const double q = line->outstanding;
            const double amount = q * *price;
            const QString date = e.date.toString(QStringLiteral("yyyy-MM-dd"));
            steps.run(failure, [&] {
                // Unlike a return, this row keeps the jhid of the loan; the number drawn above
                // belongs to the sale. The price goes into dj.
                db::Query row(c, QStringLiteral("INSERT INTO jhgl (khid, rq, jhid, spid, dj, sl, ckid, jbr, czy, bz, "
                                                "jh) SELECT khid, :rq, jhid, spid, :dj, :sl, ckid, :jbr, :czy, :bz, "
                                                "'h' FROM jhgl WHERE id = :id"));
                row.bind(QStringLiteral("rq"), date);
                row.bindNumber(QStringLiteral("dj"), shop::roundMoney(*price));
                row.bindNumber(QStringLiteral("sl"), -q);
                row.bind(QStringLiteral("jbr"), e.handlerId);
                row.bind(QStringLiteral("czy"), e.operatorName);
                row.bind(QStringLiteral("bz"), QStringLiteral("借货转销售 ") + e.remark);
                row.bind(QStringLiteral("id"), e.loanLineId);
                if (row.exec() != 1)
                    throw db::Error(QStringLiteral("转销售记录未能写入。"));
            });
            steps.run(failure, [&] {
                // q is the sl read under the same lock, so the line drops to 0, as in 5 - 5, and
                // leaves the lists of outstanding loans. The affected row count confirms that the
                // line was still open.
                db::Query update(c, QStringLiteral("UPDATE jhgl SET sl = sl - :q WHERE id = :id AND jh = 'j' AND "
                                                   "sl > 0"));
                update.bindNumber(QStringLiteral("q"), q);
                update.bind(QStringLiteral("id"), e.loanLineId);
                if (update.exec() != 1)
                    throw shop::SaveRefusal(nothingOutstandingText());
            });
            steps.run(failure, [&] {
                // The change in quantity is 0 because saveLoan already took the goods out of the
                // warehouse; subtracting q again would count them twice. Just the sold quantity is
                // reported.
                stock::StockChange sold{line->spid, 0};
                sold.sold = q;
                stock::moveStock(c, line->warehouseId, {sold});
            });

            sales::Booking booking;
            booking.kind = sales::SaleKind::Retail;
            booking.number = number;
            booking.parties.customerId = line->customerId;
            booking.parties.customerName = line->customerName;
            booking.parties.warehouseId = line->warehouseId;
            booking.parties.warehouseName = line->warehouseName;
            booking.parties.handlerId = e.handlerId;
            booking.parties.handlerName = handler.first().text(QStringLiteral("ygmc"));
            booking.date = e.date;
            // Payable and received are the same amount, so the sale leaves no debt for the
            // customer.
            booking.payable = amount;
            booking.received = amount;
            booking.discount = 0.0; // paid in full
            // Ties the sale to its loan, since the sale runs under a number of its own.
            booking.reference = line->jhid;
            booking.remark = QStringLiteral("销售：借转销 ") + e.remark;
            booking.journalRemark = e.remark;
            booking.operatorName = e.operatorName;
            booking.ledgerDate = e.date;
            booking.ledgerSales = true;
            booking.dayTotalsDate = e.date;
            booking.dayTotalsOperator = e.operatorName;
            // Profit is reckoned against the goods' purchase price jj, whereas xscb uses the
            // warehouse's cost price cbj, so xslr need not equal xsje minus xscb. For 4 sold at 15
            // with jj 10 and cbj 9: xsje 60, xscb 36, xslr 20.
            const double profit = q * (*price - line->purchasePrice);
            booking.figures.xssl = q;
            booking.figures.xsje = shop::roundMoney(amount);
            booking.figures.xscb = q * costPrice;
            booking.figures.xslr = profit;

            sales::BookedLine booked;
            booked.spid = line->spid;
            booked.spmc = line->spmc;
            booked.jm = line->jm;
            booked.dw = line->dw;
            booked.ggxh = line->ggxh;
            // Set only when the goods have a value; otherwise the field keeps its default instead
            // of an empty text.
            if (!line->ys.isEmpty())
                booked.ys = line->ys;
            booked.dj = *price;
            booked.sl = q;
            booked.zje = amount;
            booked.lr = profit;
            booked.czy = e.operatorName;
            // The same text is passed for each of the booking's failure places, so any failure in
            // a conversion shows one code. The call sits between the opening of t and its commit,
            // which binds the sale to the changes in jhgl and the stock.
            sales::bookSale(c, steps, {failure, failure, failure, failure, failure, failure, failure, failure, failure},
                            booking, {booked});

            steps.run(failure, [&] {
                // The log names the loan that was converted, while the caller gets back the number
                // of the sale.
                shop::writeLog(c, QStringLiteral("新增还货(借转销) ") + line->jhid, e.operatorName);
                t.commit();
            });
            return SaveResult::saved(number);
        },
        &steps, failure);
}

} // namespace loans
