/*
 * Turns the working lines of a warehouse transfer into a saved document, and edits those lines
 * while the transfer is still open. The line functions write straight to dbsp, so saveTransfer is
 * given only the number and the header entries and reads the goods back from the table. Its four
 * steps run inside one transaction and hand results on through `lines`, `number` and `outCost`.
 * Their order counts: the number is settled before anything is looked up by it, and both stock
 * moves come before the ledger is recomputed.
 */
#include "backoffice/inventory/logic/transfer_save.h"

#include "backoffice/inventory/logic/choices.h"
#include "common/books/stock_book.h"
#include "common/docno.h"
#include "common/log.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/sys/clock.h"

#include <QHash>

namespace inventory
{

namespace
{

const char *const HeaderStep = "错误号：0x140001";
const char *const OutStep = "错误号：0x140002";
const char *const InStep = "错误号：0x140003";
const char *const LedgerStep = "错误号：0x140004";

SaveResult refused(const char *text, TransferField field)
{
    return SaveResult::refused(QString::fromUtf8(text), field);
}

// Fits only statements whose single placeholder is :dbid; the ones that also filter by goods or
// warehouse build their own parameters.
db::Params byNumber(const QString &number)
{
    return {{QStringLiteral("dbid"), number}};
}

} // namespace

SaveResult saveTransfer(db::Connection &c, const TransferEntry &entry)
{
    const QString outName = entry.out.name.trimmed();
    const QString inName = entry.in.name.trimmed();
    // Two empty boxes pass this check on purpose, so that the user is told to choose the
    // out-warehouse rather than that both are the same.
    if (!outName.isEmpty() && outName.compare(inName, Qt::CaseInsensitive) == 0)
        return refused("调出和调入仓库不能相同。", TransferField::InWarehouse);

    // Read once, so the header date and both ledger recomputations use the same day even when the
    // save runs across midnight.
    const QDate today = sys::Clock::now().date();
    // Declared outside the lambda because runSave gets its address as well and needs it after the
    // lambda has ended.
    db::Steps steps;
    return shop::runSave(
        [&]() -> SaveResult {
            // Names and ids are read before the transaction; a box whose entry no longer names
            // its row is as good as empty.
            const std::optional<qint64> out = resolveChoice(c, ChoiceTable::Warehouse, entry.out);
            const std::optional<qint64> in = resolveChoice(c, ChoiceTable::Warehouse, entry.in);
            const std::optional<qint64> handler = resolveChoice(c, ChoiceTable::Employee, entry.handler);
            if (!out)
                return refused("请选择调出仓库。", TransferField::OutWarehouse);
            if (!in)
                return refused("请选择调入仓库。", TransferField::InWarehouse);
            // The check at the top compares only the typed names; this one compares the ids the
            // two boxes resolve to.
            if (*out == *in)
                return refused("调出和调入仓库不能相同。", TransferField::InWarehouse);
            if (!handler)
                return refused("请选择经办人。", TransferField::Handler);

            // Every return or exception from here to the commit leaves the scope of `t` with the
            // transaction uncommitted.
            db::Transaction t(c);
            db::Rows lines;
            QString number;
            steps.run(QString::fromUtf8(HeaderStep), [&] {
                lines = db::readAll(c, QStringLiteral("SELECT spid, sl FROM dbsp WHERE dbid = :dbid ORDER BY rowid"),
                                    byNumber(entry.number));
                // This return leaves only the step, not the save. The check on `lines` after the
                // step turns the empty list into a refusal, at a point where no number has been
                // drawn and nothing written.
                if (lines.isEmpty())
                    return;
                number = shop::keepOrDrawDocumentNumber(c, shop::documents::TransferAfterSave, entry.number,
                                                        shop::LineTableRows::Own);
                // The lines have to follow a newly drawn number, because the cost price query in
                // the next step finds them by `number`. `entry.number` is the old key and is not
                // used again after this.
                if (number != entry.number)
                    db::exec(c, QStringLiteral("UPDATE dbsp SET dbid = :kept WHERE dbid = :dbid"),
                             {{QStringLiteral("kept"), number}, {QStringLiteral("dbid"), entry.number}});
                db::Query header(c, QStringLiteral("INSERT INTO kcdbd (id, dcck, drck, dbrq, jbr, bz, czy) "
                                                   "VALUES (:id, :dcck, :drck, :dbrq, :jbr, :bz, :czy)"));
                header.bind(QStringLiteral("id"), number);
                header.bind(QStringLiteral("dcck"), *out);
                header.bind(QStringLiteral("drck"), *in);
                header.bind(QStringLiteral("dbrq"), today);
                header.bind(QStringLiteral("jbr"), *handler);
                header.bind(QStringLiteral("bz"), entry.remark);
                header.bind(QStringLiteral("czy"), entry.operatorName);
                // One header row must result. Throwing here fails the step, so no stock moves for
                // a transfer without a header.
                if (header.exec() != 1)
                    throw db::Error(QStringLiteral("调拨单未写入。"));
            });
            if (lines.isEmpty())
                return refused("没有选择调拨商品。", TransferField::Lines);

            // The out rows' cost prices, for the in-warehouse rows this transfer creates.
            QHash<QString, double> outCost;
            steps.run(QString::fromUtf8(OutStep), [&] {
                // Read before the out-warehouse is touched. The ids are lower-cased here and again
                // at the lookup, since QHash compares exactly and would keep "A1" and "a1" apart.
                for (const db::Row &row :
                     db::readAll(c,
                                 QStringLiteral("SELECT kc.spid, kc.cbj FROM kc WHERE kc.ck = :ck AND kc.spid IN "
                                                "(SELECT spid FROM dbsp WHERE dbid = :dbid)"),
                                 {{QStringLiteral("ck"), *out}, {QStringLiteral("dbid"), number}}))
                    outCost.insert(row.text(QStringLiteral("spid")).toLower(), row.number(QStringLiteral("cbj")));
                QVector<stock::StockChange> changes;
                // The sign carries the direction: a line of 3 becomes -3 for the out-warehouse
                // here and +3 for the in-warehouse in the next step, so the two moves cancel out
                // over both warehouses.
                for (const db::Row &line : std::as_const(lines))
                    changes.append({line.text(QStringLiteral("spid")), -line.number(QStringLiteral("sl")), {}, 0, {}});
                stock::moveStock(c, *out, changes, stock::TotalStock::Kept);
            });
            steps.run(QString::fromUtf8(InStep), [&] {
                QVector<stock::StockChange> changes;
                for (const db::Row &line : std::as_const(lines)) {
                    const QString spid = line.text(QStringLiteral("spid"));
                    // Goods without a kc row in the out-warehouse have no entry in the hash; they
                    // are passed on with an empty optional instead of a cost price of 0.
                    const auto cost = outCost.constFind(spid.toLower());
                    changes.append({spid,
                                    line.number(QStringLiteral("sl")),
                                    {},
                                    0,
                                    cost == outCost.constEnd() ? std::optional<double>() : *cost});
                }
                stock::moveStock(c, *in, changes, stock::TotalStock::Kept);
            });
            steps.run(QString::fromUtf8(LedgerStep), [&] {
                // Needs both stock moves done, and runs in the same transaction, so stock and
                // ledger are committed together.
                stock::recomputeLedger(c, today, *out);
                stock::recomputeLedger(c, today, *in);
                shop::writeLog(c, QStringLiteral("增加调拨单%1,共%2种商品").arg(number).arg(lines.size()),
                               entry.operatorName);
                // The commit is the last act of the last step, so an error while committing still
                // falls under the ledger step's text.
                t.commit();
            });
            return SaveResult::saved(number);
        },
        &steps);
}

void addTransferLine(db::Connection &c, const QString &number, const QString &spid, double quantity,
                     const QString &operatorName)
{
    // Holds the update and the insert that may follow it together as one change.
    db::Transaction t(c);
    // An empty quantity counts as 0: adding 3 to a line of 2 gives 5, adding 3 to a line whose sl
    // is NULL gives 3.
    db::Query add(c, QStringLiteral("UPDATE dbsp SET sl = ifnull(sl, 0) + :sl WHERE dbid = :dbid AND spid = :spid"));
    add.bind(QStringLiteral("dbid"), number);
    add.bind(QStringLiteral("spid"), spid);
    add.bindNumber(QStringLiteral("sl"), quantity);
    // No row updated means the goods are not on this transfer yet. Trying the update first is what
    // keeps repeated picks of the same goods on one line.
    if (add.exec() == 0) {
        db::Query line(c, QStringLiteral("INSERT INTO dbsp (dbid, spid, sl, czy) VALUES (:dbid, :spid, :sl, :czy)"));
        line.bind(QStringLiteral("dbid"), number);
        line.bind(QStringLiteral("spid"), spid);
        line.bindNumber(QStringLiteral("sl"), quantity);
        line.bind(QStringLiteral("czy"), operatorName);
        line.exec();
    }
    t.commit();
}

void changeTransferLine(db::Connection &c, const QString &number, const QString &spid, double quantity)
{
    // Replaces the quantity where addTransferLine adds to it. If no line matches, nothing changes
    // and nothing is reported, as the row count is not looked at.
    db::Query q(c, QStringLiteral("UPDATE dbsp SET sl = :sl WHERE dbid = :dbid AND spid = :spid"));
    q.bind(QStringLiteral("dbid"), number);
    q.bind(QStringLiteral("spid"), spid);
    q.bindNumber(QStringLiteral("sl"), quantity);
    q.exec();
}

void deleteTransferLine(db::Connection &c, const QString &number, const QString &spid)
{
    db::exec(c, QStringLiteral("DELETE FROM dbsp WHERE dbid = :dbid AND spid = :spid"),
             {{QStringLiteral("dbid"), number}, {QStringLiteral("spid"), spid}});
}

void discardTransferLines(db::Connection &c, const QString &number)
{
    db::exec(c, QStringLiteral("DELETE FROM dbsp WHERE dbid = :dbid"), byNumber(number));
}

} // namespace inventory
