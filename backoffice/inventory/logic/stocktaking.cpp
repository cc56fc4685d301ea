/*
 * Keeps physical counts in kcpd beside the book stock in kc and turns their differences into a
 * stock correction. The functions that take a typed quantity parse it first and refuse a bad one
 * before any write. The list functions only build statement text with its bound values and leave
 * running it to the caller. The gains list and the correction share one join and one difference
 * expression, so both work out a difference in the same way. correctStock reads the counts and
 * leaves them in place; its steps depend on the order they are written in.
 */
#include "backoffice/inventory/logic/stocktaking.h"

#include "common/books/stock_book.h"
#include "common/docno.h"
#include "common/log.h"
#include "common/numbers.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

namespace inventory
{

namespace
{

// A count as typed: empty is 0; otherwise a number of at least 0.
std::optional<double> countOf(const QString &typed)
{
    // Trimming makes a field of blanks count as empty, so it too is read as 0 and not as a bad
    // number.
    if (typed.trimmed().isEmpty())
        return 0.0;
    const std::optional<double> value = shop::parseQuantity(typed);
    // Zero passes, because finding nothing on the shelf is a valid count; only text without a
    // number and negative values are turned away.
    if (!value || *value < 0)
        return std::nullopt;
    return value;
}

// The names here must match the placeholders :spid and :ck in the statements that take these
// parameters, those of hasCount and deleteCount.
db::Params key(const QString &spid, qint64 ck)
{
    return {{QStringLiteral("spid"), spid}, {QStringLiteral("ck"), ck}};
}

// A count's book quantity: the stock row of the same goods in the same warehouse, 0 without one.
const char *kCountsWithBook = "FROM kcpd INNER JOIN spxx ON kcpd.spid = spxx.id "
                              "LEFT JOIN kc ON kc.spid = kcpd.spid AND kc.ck = kcpd.ck ";
// The LEFT JOIN leaves kc.sl null for counted goods without a stock row, and ifnull makes that a
// book quantity of 0. A count of 4 there is a gain of 4; without ifnull the difference would be
// null and the count would drop out of the correction.
const char *kBook = "ifnull(kc.sl, 0)";

// Count minus book, so a gain is positive and a loss negative: 7 counted against 10 in the books
// gives -3. The brackets matter, because correctStock puts a minus sign in front of this text to
// get the lost quantity, and gainsAndLosses multiplies it by the price.
QString differenceOf()
{
    return QStringLiteral("(kcpd.pdsl - %1)").arg(QLatin1String(kBook));
}

// The step number is the last digit of the code: step(6) gives 0x910006. A number of two digits
// would make the code longer than the others.
QString step(int n)
{
    return QStringLiteral("错误号:0x91000%1 更新数据失败。").arg(n);
}

} // namespace

bool hasCount(db::Connection &c, const QString &spid, qint64 ck)
{
    // EXISTS yields exactly one row holding 0 or 1, so the scalar is present whether or not there
    // is a count.
    return db::scalar(c, QStringLiteral("SELECT EXISTS (SELECT 1 FROM kcpd WHERE spid = :spid AND ck = :ck)"),
                      key(spid, ck))
               .toInt() != 0;
}

// This is a plain INSERT that does not look for an earlier count of the same goods and warehouse.
// hasCount answers that beforehand, and addToCount is the way to raise a count that is already
// there.
shop::SaveResult enterCount(db::Connection &c, const QString &spid, qint64 ck, const QString &quantity,
                            const QString &operatorName)
{
    const std::optional<double> value = countOf(quantity);
    if (!value)
        return shop::SaveResult::refused(shop::notANumberText(QStringLiteral("盘点数量")));
    return shop::runWrite(
        [&] {
            db::Query q(c, QStringLiteral("INSERT INTO kcpd (spid, pdsl, czy, ck) VALUES (:spid, :pdsl, :czy, :ck)"));
            q.bind(QStringLiteral("spid"), spid);
            q.bindNumber(QStringLiteral("pdsl"), *value);
            q.bind(QStringLiteral("czy"), operatorName);
            q.bind(QStringLiteral("ck"), ck);
            q.exec();
        },
        nullptr, QStringLiteral("错误号：0x170003"));
}

shop::SaveResult addToCount(db::Connection &c, const QString &spid, qint64 ck, const QString &quantity)
{
    const std::optional<double> value = countOf(quantity);
    if (!value)
        return shop::SaveResult::refused(shop::notANumberText(QStringLiteral("盘点数量")));
    return shop::runWrite([&] {
        // The sum is formed in the database from the stored value, so no earlier read is needed: 5
        // stored and 3 typed gives 8. A stored null is taken as 0, since null plus a number would
        // stay null.
        db::Query q(c, QStringLiteral("UPDATE kcpd SET pdsl = ifnull(pdsl, 0) + :sl WHERE spid = :spid AND ck = :ck"));
        q.bindNumber(QStringLiteral("sl"), *value);
        q.bind(QStringLiteral("spid"), spid);
        q.bind(QStringLiteral("ck"), ck);
        q.exec();
    });
}

shop::SaveResult changeCount(db::Connection &c, const QString &spid, qint64 ck, const QString &quantity)
{
    const QString failure = QStringLiteral("错误号:0x00090");
    // The text goes straight to parseQuantity and not through countOf, so the reading of an empty
    // field as 0 does not apply to a change. A refused text and a failed write both report the
    // same code.
    const std::optional<double> value = shop::parseQuantity(quantity);
    if (!value || *value < 0)
        return shop::SaveResult::refused(failure);
    return shop::runWrite(
        [&] {
            db::Query q(c, QStringLiteral("UPDATE kcpd SET pdsl = :pdsl WHERE spid = :spid AND ck = :ck"));
            q.bindNumber(QStringLiteral("pdsl"), *value);
            q.bind(QStringLiteral("spid"), spid);
            q.bind(QStringLiteral("ck"), ck);
            q.exec();
        },
        nullptr, failure);
}

shop::SaveResult deleteCount(db::Connection &c, const QString &spid, qint64 ck)
{
    return shop::runWrite(
        [&] { db::exec(c, QStringLiteral("DELETE FROM kcpd WHERE spid = :spid AND ck = :ck"), key(spid, ck)); },
        nullptr, QStringLiteral("错误号:0x170004"));
}

// Removes the counts of one warehouse and leaves those of the others. correctStock does not do
// this itself, so counts stay in kcpd until they are deleted here or one at a time.
shop::SaveResult clearCounts(db::Connection &c, qint64 ck)
{
    return shop::runWrite([&] {
        db::exec(c, QStringLiteral("DELETE FROM kcpd WHERE ck = :ck"), {{QStringLiteral("ck"), ck}});
    });
}

Progress progressOf(db::Connection &c, qint64 ck)
{
    // A SELECT of two subqueries without a FROM of its own returns one row even for a warehouse
    // without stock or counts, so rows.first() is there to read. The join to spxx keeps stock rows
    // whose goods no longer exist out of ts.
    const db::Rows rows =
        db::readAll(c,
                    QStringLiteral("SELECT (SELECT count(*) FROM kc INNER JOIN spxx ON kc.spid = spxx.id "
                                   "WHERE kc.ck = :ck) AS ts, "
                                   "(SELECT count(*) FROM kcpd WHERE kcpd.ck = :ck) AS sps"),
                    {{QStringLiteral("ck"), ck}});
    return {rows.first().integer(QStringLiteral("ts")), rows.first().integer(QStringLiteral("sps"))};
}

lists::Statement stockRowsMatching(const QString &text)
{
    // An empty text becomes %%, which matches any value that is not null and so lists the stock
    // rows of all warehouses. Goods stocked in two warehouses appear twice, told apart by kc.ck.
    const QString like = QLatin1Char('%') + text + QLatin1Char('%');
    return {QStringLiteral("SELECT spxx.id, spxx.spmc, spxx.dw, spxx.ggxh, spxx.ys, kc.sl, kc.ck, ckxx.ckmc, "
                           "kc.id AS row_key FROM kc INNER JOIN spxx ON kc.spid = spxx.id "
                           "INNER JOIN ckxx ON ckxx.id = kc.ck "
                           "WHERE spxx.id LIKE :ID OR spxx.spmc LIKE :spmc OR spxx.jm LIKE :jm ORDER BY kc.id"),
            {{QStringLiteral("ID"), like}, {QStringLiteral("spmc"), like}, {QStringLiteral("jm"), like}}};
}

lists::Statement countList(qint64 ck)
{
    // The shared join text ends in a space, so the next INNER JOIN can follow %2 directly. The
    // LEFT JOIN inside it keeps counts without a stock row in the list, with 0 as their book
    // quantity.
    return {QStringLiteral("SELECT kcpd.spid, spxx.spmc, %1 AS kc, kcpd.pdsl, ckxx.ckmc, kcpd.ck, spxx.dw, "
                           "spxx.ggxh, spxx.ys, spxx.sccs, spxx.bz, kcpd.rowid AS row_key %2"
                           "INNER JOIN ckxx ON kcpd.ck = ckxx.id WHERE kcpd.ck = :ck ORDER BY kcpd.rowid")
                .arg(QLatin1String(kBook), QLatin1String(kCountsWithBook)),
            {{QStringLiteral("ck"), ck}}};
}

lists::Statement notCountedList(const NotCountedFilter &filter)
{
    // Only the presence of a count row matters, not its quantity: goods counted as 0 are counted
    // and do not appear. The warehouse is part of the comparison, so a count elsewhere does not
    // hide this row. The WHERE is already open, which lets each filter below be added with AND.
    lists::Statement s{QStringLiteral("SELECT spxx.id, spxx.spmc, kc.sl AS kc, spxx.dw, spxx.ggxh, spxx.ys, "
                                      "spxx.sccs, spxx.bz, ckxx.ckmc, kc.id AS row_key FROM kc "
                                      "INNER JOIN spxx ON kc.spid = spxx.id INNER JOIN ckxx ON kc.ck = ckxx.id "
                                      "WHERE NOT EXISTS (SELECT 1 FROM kcpd WHERE kcpd.spid = kc.spid "
                                      "AND kcpd.ck = kc.ck)"),
                       {}};
    if (filter.warehouse) {
        s.sql += QStringLiteral(" AND kc.ck = :ck");
        s.params.append({QStringLiteral("ck"), *filter.warehouse});
    }
    if (filter.category) {
        s.sql += QStringLiteral(" AND spxx.lbid = :lbid");
        s.params.append({QStringLiteral("lbid"), *filter.category});
    }
    if (!filter.text.isEmpty()) {
        const QString like = QLatin1Char('%') + filter.text + QLatin1Char('%');
        // The brackets hold the two text tests together. AND binds tighter than OR, so without
        // them a match on the code would bring in rows from other warehouses and categories.
        s.sql += QStringLiteral(" AND (spxx.spmc LIKE :spmc OR spxx.id LIKE :id)");
        s.params.append({QStringLiteral("spmc"), like});
        s.params.append({QStringLiteral("id"), like});
    }
    s.sql += QStringLiteral(" ORDER BY kc.id");
    return s;
}

QString notCountedFailureText(const NotCountedFilter &filter)
{
    const bool w = filter.warehouse.has_value(), k = filter.category.has_value(), t = !filter.text.isEmpty();
    int code = 6;
    // The pair of warehouse and category is tested before either alone, or its own code 11 would
    // never be reached. With a text, a category gives 10 whether or not a warehouse is set. No
    // condition at all leaves 6.
    if (w && k)
        code = t ? 10 : 11;
    else if (k)
        code = t ? 10 : 8;
    else if (w)
        code = t ? 12 : 7;
    else if (t)
        code = 9;
    // The code is padded to two digits, so 6 ends in 0x170006 and 12 in 0x170012.
    return QStringLiteral("错误号: 0x1700%1").arg(code, 2, 10, QLatin1Char('0'));
}

lists::Statement gainsAndLosses(qint64 ck, const QString &difference)
{
    // The caller's name is only compared, never placed in the SQL: pypk selects that column name
    // and anything else gives yksl. The value ykje keeps the sign of the difference, so 3 pieces
    // lost at a price of 2.5 show as -7.5.
    return {QStringLiteral("SELECT kcpd.spid, spxx.spmc, %1 AS kc, kcpd.pdsl, %2 AS %3, spxx.jj * %2 AS ykje, "
                           "kcpd.rowid AS row_key %4WHERE kcpd.ck = :ck ORDER BY kcpd.rowid")
                .arg(QLatin1String(kBook), differenceOf(),
                     difference == QLatin1String("pypk") ? QStringLiteral("pypk") : QStringLiteral("yksl"),
                     QLatin1String(kCountsWithBook)),
            {{QStringLiteral("ck"), ck}}};
}

// Differences are read first, then the documents are written, then the stock is moved, then come
// the log and the ledger, all before one commit. If every count equals its book quantity, neither
// document is written, but the log row and the ledger update still happen.
shop::SaveResult correctStock(db::Connection &c, const CorrectionEntry &entry, Correction *written)
{
    const db::Params warehouse{{QStringLiteral("ck"), entry.warehouse}};
    const QString difference = differenceOf();
    // Table and column names cannot be bound, so they are set into the text from the literals
    // passed below, while the values are bound. The date column differs per document, but its
    // placeholder is :rq for both.
    const auto writeDocument = [&](const QString &header, const QString &dateColumn, const QString &number,
                                   const QString &remark) {
        db::exec(c,
                 QStringLiteral("INSERT INTO %1 (id, ck, %2, jbr, bz, czy) VALUES (:id, :ck, :rq, :jbr, :bz, :czy)")
                     .arg(header, dateColumn),
                 {{QStringLiteral("id"), number},
                  {QStringLiteral("ck"), entry.warehouse},
                  {QStringLiteral("rq"), entry.date.toString(QStringLiteral("yyyy-MM-dd"))},
                  {QStringLiteral("jbr"), entry.handler},
                  {QStringLiteral("bz"), remark},
                  {QStringLiteral("czy"), entry.operatorName}});
    };
    // The lines of one document: every count whose difference meets `condition`, the quantity
    // found or lost as a positive number, with the operator who counted it.
    const auto writeLines = [&](const QString &lines, const QString &keyColumn, const QString &number,
                                const QString &remark, const QString &condition, const QString &quantity) {
        const int n = db::exec(
            c,
            QStringLiteral("INSERT INTO %1 (%2, spid, sl, bz, czy) SELECT :id, kcpd.spid, %3, :bz, "
                           "kcpd.czy %4WHERE kcpd.ck = :ck AND %5 ORDER BY kcpd.rowid")
                .arg(lines, keyColumn, quantity, QLatin1String(kCountsWithBook), condition),
            {{QStringLiteral("id"), number}, {QStringLiteral("bz"), remark}, {QStringLiteral("ck"), entry.warehouse}});
        // The caller has already found a difference of this sign, so no line means the header
        // would stand alone. The exception leaves before the commit, and the header is not kept.
        if (n == 0)
            throw db::Error(QStringLiteral("没有写入单据商品。"));
    };

    db::Steps steps;
    return shop::runSave(
        [&]() -> shop::SaveResult {
            db::Transaction t(c);
            bool gains = false, losses = false;
            QString overflow, loss;
            QVector<stock::StockChange> changes;
            steps.run(step(6), [&] {
                // Both numbers are drawn before it is known which documents are needed. A number
                // without a document is left out of the log text and of the result.
                overflow = shop::newDocumentNumber(c, shop::documents::Overflow);
                loss = shop::newDocumentNumber(c, shop::documents::Loss);
                // Every difference, taken before any stock is set.
                for (const db::Row &r :
                     db::readAll(c,
                                 QStringLiteral("SELECT kcpd.spid, %1 AS diff %2WHERE kcpd.ck = :ck AND %1 <> 0 "
                                                "ORDER BY kcpd.rowid")
                                     .arg(difference, QLatin1String(kCountsWithBook)),
                                 warehouse)) {
                    const double diff = r.number(QStringLiteral("diff"));
                    changes.append({r.text(QStringLiteral("spid")), diff, {}, 0});
                    gains = gains || diff > 0;
                }
            });
            steps.run(step(7), [&] {
                // Losses are looked up by a query of their own, so that a failure here is reported
                // as step 7, the step of the loss document.
                losses = db::scalar(c,
                                    QStringLiteral("SELECT EXISTS (SELECT 1 %1WHERE kcpd.ck = :ck AND %2 < 0)")
                                        .arg(QLatin1String(kCountsWithBook), difference),
                                    warehouse)
                             .toInt() != 0;
            });
            if (gains) {
                steps.run(step(6), [&] {
                    writeDocument(QStringLiteral("byd"), QStringLiteral("byrq"), overflow,
                                  QStringLiteral("盘点库存报溢"));
                });
                // The lines are computed from kc again, so they must be written while the stock is
                // still unmoved. After moveStock book and count would agree, no difference would
                // be left and writeLines would throw.
                steps.run(step(8), [&] {
                    writeLines(QStringLiteral("bysp"), QStringLiteral("byid"), overflow, QStringLiteral("盘点库存报溢"),
                               difference + QStringLiteral(" > 0"), difference);
                });
            }
            if (losses) {
                steps.run(step(7), [&] {
                    writeDocument(QStringLiteral("bsd"), QStringLiteral("bsrq"), loss, QStringLiteral("盘点库存报损"));
                });
                // The leading minus turns the negative difference into the positive quantity lost:
                // -(7 - 10) books 3.
                steps.run(step(9), [&] {
                    writeLines(QStringLiteral("bssp"), QStringLiteral("bsid"), loss, QStringLiteral("盘点库存报损"),
                               difference + QStringLiteral(" < 0"), QStringLiteral("-") + difference);
                });
            }
            // The warehouse's rows and the goods' totals move together by count − book.
            steps.run(step(1), [&] { stock::moveStock(c, entry.warehouse, changes, stock::TotalStock::Moved); });
            steps.run(step(3), [&] {
                QString text = QStringLiteral("库存盘点修正") + entry.warehouseName;
                if (gains)
                    text += QStringLiteral(",报溢单") + overflow;
                if (losses)
                    text += QStringLiteral(",报损单") + loss;
                shop::writeLog(c, text, entry.operatorName);
            });
            bool ledgerRow = false;
            steps.run(step(3), [&] {
                // Whether the month already has a ledger row only chooses the error code of the
                // next step, 5 with a row and 4 without. recomputeLedger is called either way.
                ledgerRow =
                    db::scalar(c, QStringLiteral("SELECT EXISTS (SELECT 1 FROM kcjs WHERE rq = :rq AND ck = :ck)"),
                               {{QStringLiteral("rq"), stock::ledgerMonth(entry.date)},
                                {QStringLiteral("ck"), entry.warehouse}})
                        .toInt() != 0;
            });
            steps.run(step(ledgerRow ? 5 : 4), [&] {
                // The ledger is recomputed after the stock has moved. The commit belongs to the
                // same step, so a failing commit is reported with this code too.
                stock::recomputeLedger(c, entry.date, entry.warehouse);
                t.commit();
            });
            // Filled in only after the commit, so the caller does not receive numbers of documents
            // that were rolled back.
            if (written)
                *written = {gains ? overflow : QString(), losses ? loss : QString()};
            return shop::SaveResult::saved();
        },
        &steps, QString());
}

} // namespace inventory
