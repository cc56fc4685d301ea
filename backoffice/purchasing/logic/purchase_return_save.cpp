/*
 * Books goods going back to a supplier, from working lines or from a stored receipt, through one
 * shared save. The two public saves differ in the SQL that yields the lines, the table of step
 * texts and the receipt number they pass. The shared routine checks the entry, reads and refuses
 * inside a transaction, then writes and commits in its last step. Figures are read with the sign
 * they are stored with and negated separately where a book needs it, so a change of sign has to be
 * followed through each step.
 */
#include "backoffice/purchasing/logic/purchase_return_save.h"

#include "backoffice/purchasing/logic/purchase_receipt_save.h"
#include "common/books/stock_book.h"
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

namespace purchasing
{

namespace
{

// The error texts of the steps of the two saves, in the order they run. A line return has
// no total-stock step: its lines reserved their quantities when they were entered.
struct ReturnSteps {
    const char *stock, *ledger, *log, *totalStock, *movements, *statistics, *dayTotals, *header, *lines, *journal,
        *balance;
};

// Values fill the fields by position, so a step added to ReturnSteps needs its text at the same
// place in both tables. The nullptr stands for totalStock, which saveReturn tests before running
// that step.
constexpr ReturnSteps kLineReturn{"错误号：0x30001A", "错误号：0x30001B", "错误号：0x30001C", nullptr,
                                  "错误号：0x30001D", "错误号：03F238",   "错误号：0x30001F", "错误号：0x300020",
                                  "错误号：0x300021", "错误号：0x300022", "错误号：0x300023"};
constexpr ReturnSteps kWholeReturn{"错误号：0x300000", "错误号：0x300001", "错误号：0x300002", "错误号：0x300003",
                                   "错误号：0x300004", "错误号：0x300005", "错误号：0x300006", "错误号：0x300007",
                                   "错误号：0x300008", "错误号：0x300009", "错误号：0x300010"};

// Where the returned lines come from: the working lines of the return, or the lines of the
// receipt returned whole. Both give spid, spmc, jm, dw, ggxh (of the goods), dj, sl, zje.
struct LineSource {
    // Pasted into the SQL as it stands, so it must be fixed text, must call the lines l and must
    // join spxx, whose columns the line read also selects. The number goes in through the bound
    // :key.
    QString from; // FROM ... WHERE ..., binding :key
    QString key;  // the return number, or the receipt number
    QString order;
};

SaveResult refused(const QString &text)
{
    return SaveResult::refused(text);
}

// An amount box as the save reads it: empty is 0; not a number, or below 0, is none.
std::optional<double> amountOf(const QString &typed)
{
    const std::optional<double> value = paidAmount(typed);
    if (!value || *value < 0)
        return std::nullopt;
    return shop::roundMoney(*value);
}

// `wholeReceipt` is empty for a line return and otherwise the receipt's number. It decides on the
// check for an earlier return, the value of thd.bid and the deletion of working lines, while
// `texts` decides on the total-stock step, so the two must be passed as a matching pair.
SaveResult saveReturn(db::Connection &c, const ReturnEntry &entry, const LineSource &source, const ReturnSteps &texts,
                      const QString &wholeReceipt)
{
    const QString supplier = entry.supplier.trimmed();
    const QString warehouse = entry.warehouse.trimmed();
    const QString handler = entry.handler.trimmed();
    if (supplier.isEmpty())
        return refused(QStringLiteral("请选择供货商。"));
    if (warehouse.isEmpty())
        return refused(QStringLiteral("请选择仓库。"));
    if (handler.isEmpty())
        return refused(QStringLiteral("请选择经办人。"));
    const std::optional<double> payable = amountOf(entry.payable);
    if (!payable)
        return refused(shop::notANumberText(QStringLiteral("应退金额")));
    const std::optional<double> refunded = amountOf(entry.refunded);
    if (!refunded)
        return refused(shop::notANumberText(QStringLiteral("实退金额")));
    const bool whole = !wholeReceipt.isEmpty();
    const db::Params key{{QStringLiteral("key"), source.key}};

    db::Steps steps;
    return shop::wordFailure(
        shop::runSave(
            [&]() -> shop::SaveResult {
                db::Transaction t(c);
                std::optional<qint64> supplierId, warehouseId, handlerId;
                db::Rows lines;
                double quantity = 0, amount = 0;
                bool returnedBefore = false;
                // Everything the save needs is read under the write lock before the first write.
                steps.run(QString::fromUtf8(texts.stock), [&] {
                    supplierId = idByName(c, "ghsxx", "ghsmc", supplier);
                    warehouseId = idByName(c, "ckxx", "ckmc", warehouse);
                    handlerId = idByName(c, "ygxx", "ygmc", handler);
                    // spmc, jm, dw and ggxh come from the goods row as it is now; dj, sl and zje
                    // come from the source line. The inner join drops lines whose goods are gone.
                    lines =
                        db::readAll(c,
                                    QStringLiteral("SELECT l.spid, spxx.spmc, spxx.jm, spxx.dw, spxx.ggxh, l.dj, l.sl, "
                                                   "l.zje ") +
                                        source.from + QStringLiteral(" ORDER BY ") + source.order,
                                    key);
                    const db::Rows totals = db::readAll(
                        c, QStringLiteral("SELECT total(l.sl) AS sl, total(l.zje) AS zje ") + source.from, key);
                    quantity = totals.first().number(QStringLiteral("sl"));
                    amount = shop::roundMoney(totals.first().number(QStringLiteral("zje")));
                    // A line return stores NULL in bid, which equals nothing in SQL, so an earlier
                    // line return of the same goods does not block this one.
                    if (whole)
                        returnedBefore =
                            db::scalar(c, QStringLiteral("SELECT EXISTS (SELECT 1 FROM thd WHERE bid = :bid)"),
                                       {{QStringLiteral("bid"), wholeReceipt}})
                                .toInt() != 0;
                });
                // For a whole return this covers an unknown receipt number as well as a receipt
                // with no line whose goods still exist, since both give an empty read.
                if (lines.isEmpty())
                    return refused(whole ? QStringLiteral("请先选择准备退货的单据。")
                                         : QStringLiteral("还没有选择退货商品。"));
                if (returnedBefore)
                    return refused(alreadyReturnedText());
                if (!supplierId)
                    return refused(QStringLiteral("供货商“%1”不存在，请重新选择。").arg(supplier));
                if (!warehouseId)
                    return refused(QStringLiteral("仓库“%1”不存在，请重新选择。").arg(warehouse));
                if (!handlerId)
                    return refused(QStringLiteral("经办人“%1”不存在，请重新选择。").arg(handler));

                QString number;
                steps.run(QString::fromUtf8(texts.stock), [&] {
                    number = shop::keepOrDrawDocumentNumber(c, shop::documents::PurchaseReturn, entry.number);
                    // A line with sl 3 changes the warehouse stock by -3. The cost place is left
                    // empty, where a receipt passes each line's cost.
                    QVector<stock::StockChange> changes;
                    for (const db::Row &line : std::as_const(lines))
                        changes.append({line.text(QStringLiteral("spid")), -line.number(QStringLiteral("sl")), {}, 0});
                    stock::moveStock(c, *warehouseId, changes);
                });
                // Built outside the steps because the ledger and the day totals both book it.
                // Returning 3 pieces for 60 in all gives cgsl -3 and cgje -60.
                stock::Figures purchases;
                purchases.cgsl = -quantity;
                purchases.cgje = -amount;
                steps.run(QString::fromUtf8(texts.ledger),
                          [&] { stock::moveLedger(c, entry.date, *warehouseId, -quantity, -amount, purchases); });
                steps.run(QString::fromUtf8(texts.log), [&] {
                    shop::writeLog(c, QStringLiteral("增加采购退货单%1共%2种商品").arg(number).arg(lines.size()),
                                   entry.operatorName);
                });
                // A false from moveTotalStock is turned into an error, so that the save stops and
                // is not committed with one of its goods left unmoved.
                if (texts.totalStock) {
                    steps.run(QString::fromUtf8(texts.totalStock), [&] {
                        // Two lines of one goods item both count.
                        for (const db::Row &line : std::as_const(lines))
                            if (!stock::moveTotalStock(c, line.text(QStringLiteral("spid")),
                                                       -line.number(QStringLiteral("sl"))))
                                throw db::Error(
                                    QStringLiteral("商品“%1”已不存在。").arg(line.text(QStringLiteral("spid"))));
                    });
                }
                steps.run(QString::fromUtf8(texts.movements), [&] {
                    // A return is booked as a negative purchase.
                    QVector<stock::MovementRow> movements;
                    for (const db::Row &line : std::as_const(lines))
                        movements.append({line.text(QStringLiteral("spid")), line.text(QStringLiteral("spmc")),
                                          -line.number(QStringLiteral("sl"))});
                    stock::writeMovements(c, entry.date, stock::Movement::Purchase, movements, entry.operatorName);
                });
                steps.run(QString::fromUtf8(texts.statistics), [&] {
                    QVector<stock::StatisticsLine> statistics;
                    // The line read selects no czy, so the operator of this return is passed
                    // instead, and the factor -1 takes the place of the receipt's 1.
                    for (const db::Row &line : std::as_const(lines))
                        statistics.append(stock::statisticsLineFrom(line, entry.operatorName, -1));
                    stock::writeStatisticsLines(
                        c, {QStringLiteral("ct"), number, entry.date, handler, warehouse, supplier}, statistics);
                });
                steps.run(QString::fromUtf8(texts.dayTotals),
                          [&] { stock::addToDayTotals(c, entry.date, purchases, entry.operatorName); });
                steps.run(QString::fromUtf8(texts.header), [&] {
                    db::Query header(
                        c, QStringLiteral("INSERT INTO thd (id, ghs, ck, thrq, yfje, sfje, jbr, bz, czy, bid) "
                                          "VALUES (:id, :ghs, :ck, :thrq, :yfje, :sfje, :jbr, :bz, :czy, :bid)"));
                    header.bind(QStringLiteral("id"), number);
                    header.bind(QStringLiteral("ghs"), *supplierId);
                    header.bind(QStringLiteral("ck"), *warehouseId);
                    header.bind(QStringLiteral("thrq"), entry.date);
                    // The zero case is kept apart because negating 0.0 gives -0.0 in floating
                    // point. An amount of 25.5 is stored as -25.5.
                    header.bindNumber(QStringLiteral("yfje"), payable == 0.0 ? 0.0 : -*payable);
                    header.bindNumber(QStringLiteral("sfje"), refunded == 0.0 ? 0.0 : -*refunded);
                    header.bind(QStringLiteral("jbr"), *handlerId);
                    header.bind(QStringLiteral("bz"), entry.remark);
                    header.bind(QStringLiteral("czy"), entry.operatorName);
                    // The check for an earlier whole return looks for this value, so it must hold
                    // the same text as `wholeReceipt`. NULL leaves a receipt open to a later whole
                    // return.
                    header.bind(QStringLiteral("bid"), whole ? QVariant(wholeReceipt) : QVariant());
                    header.exec();
                });
                steps.run(QString::fromUtf8(texts.lines), [&] {
                    // One statement is bound anew and run for each line. The figures keep the sign
                    // of the source: sl 3 and zje 60 are stored as 3 and 60, although the header's
                    // amounts are negated.
                    db::Query line(c, QStringLiteral("INSERT INTO thsp (thid, spid, dj, zje, sl, czy) "
                                                     "VALUES (:thid, :spid, :dj, :zje, :sl, :czy)"));
                    for (const db::Row &l : std::as_const(lines)) {
                        line.bind(QStringLiteral("thid"), number);
                        line.bind(QStringLiteral("spid"), l.text(QStringLiteral("spid")));
                        line.bindNumber(QStringLiteral("dj"), l.number(QStringLiteral("dj")));
                        line.bindNumber(QStringLiteral("zje"), l.number(QStringLiteral("zje")));
                        line.bindNumber(QStringLiteral("sl"), l.number(QStringLiteral("sl")));
                        line.bind(QStringLiteral("czy"), entry.operatorName);
                        line.exec();
                    }
                });
                // The money the supplier paid back comes into the cash account.
                stock::CashEntry cash;
                cash.date = entry.date;
                cash.did = number;
                cash.dlx = QStringLiteral("采购退货");
                // Taken from the refund typed, not from the amount payable: with 100 payable and
                // 60 refunded, 60 is booked.
                cash.amount = *refunded;
                cash.jbr = handler;
                cash.gkmc = supplier;
                cash.ckmc = warehouse;
                cash.bz = entry.remark;
                steps.run(QString::fromUtf8(texts.journal), [&] { stock::writeCashJournal(c, cash); });
                // The deletion and the commit belong to this step too, so a failure of theirs
                // shows the balance text.
                steps.run(QString::fromUtf8(texts.balance), [&] {
                    stock::moveAccountBalance(c, cash);
                    // A whole return took its lines from jhsp, so working lines under entry.number
                    // are left alone.
                    if (!whole)
                        db::exec(c, QStringLiteral("DELETE FROM tmp WHERE dh = :dh"),
                                 {{QStringLiteral("dh"), entry.number}});
                    t.commit();
                });
                return SaveResult::saved(number);
            },
            &steps, QString()),
        returnFailureText);
}

} // namespace

QString alreadyReturnedText()
{
    return QStringLiteral("该进货单已整单退货，不能重复退货。");
}

// `stepText` already carries its own prefix, unlike the bare code that saveFailureText expects.
QString returnFailureText(const QString &stepText)
{
    return shop::withSupport(stepText, shop::TwoLineBreaks, QStringLiteral("请重试或将该错误号发送至: "),
                             QStringLiteral(".\n\n给您带来的不便深表歉意!"));
}

// Renames jj to dj and hands out the rowid as r, so that both sources offer the same columns and
// the outer query has something to sort by. The empty last argument marks the line return.
SaveResult saveLineReturn(db::Connection &c, const ReturnEntry &entry)
{
    // The lines whose goods exist, in the order they were entered.
    return saveReturn(c, entry,
                      {QStringLiteral("FROM (SELECT spid, jj AS dj, sl, zje, rowid AS r FROM tmp WHERE dh = :key) l "
                                      "INNER JOIN spxx ON spxx.id = l.spid"),
                       entry.number, QStringLiteral("l.r")},
                      kLineReturn, {});
}

SaveResult saveWholeReturn(db::Connection &c, const ReturnEntry &entry, const QString &receipt)
{
    // An empty number must stop here, because saveReturn reads it as the sign of a line return and
    // would not run its check for an earlier return. The trim serves this test alone; the number
    // is passed on as given.
    if (receipt.trimmed().isEmpty())
        return refused(QStringLiteral("请先选择准备退货的单据。"));
    return saveReturn(c, entry,
                      {QStringLiteral("FROM (SELECT spid, dj, sl, zje, id AS r FROM jhsp WHERE jhid = :key) l "
                                      "INNER JOIN spxx ON spxx.id = l.spid"),
                       receipt, QStringLiteral("l.r")},
                      kWholeReturn, receipt);
}

} // namespace purchasing
