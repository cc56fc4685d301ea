/*
 * Books the effects of a document on stock, the month ledger, the day totals, the statistics and
 * the accounts, as SQL on the connection the caller passes in. The writing functions demand an
 * open write transaction and leave commit and rollback to the caller. Stock moves change kc and,
 * on request, the total in spxx; the ledger then copies the warehouse totals, so stock has to be
 * moved before the ledger is written. Statistics lines are mirrored in two summaries that are
 * adjusted by adding the same lines with sign 1 or -1, which ties each change of the lines to a
 * fixed order of steps.
 */
#include "common/books/stock_book.h"
#include "common/books/customer_category_summary.h"
#include "common/numbers.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/query.h"

#include <QSet>
#include <QVariant>

namespace stock
{

namespace
{

// One document touches several tables, so a failure halfway must be undone as a whole; outside a
// transaction each statement would stand alone.
void requireTransaction(db::Connection &c)
{
    if (!c.inWriteTransaction())
        throw db::Error(QStringLiteral("库存、账目和统计只能在保存单据的事务中记入。"));
}

// ISO order makes the text sort and compare by date, and its ten characters match the substr(kdrq,
// 1, 10) used as the day in the summaries.
QString dayText(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

QVariant orNull(const std::optional<QString> &text)
{
    return text ? QVariant(*text) : QVariant();
}

// An amount for a money column: to the cent, and never "-0".
double money(double value)
{
    const double rounded = shop::roundMoney(value);
    // Negative zero compares equal to 0, so this test catches it too: -0.001 rounds to zero and
    // comes out as a plain 0.0.
    return rounded == 0 ? 0.0 : rounded;
}

// Adds `sign` times the statistics lines that `where` selects (a condition on tempxsph with the
// parameters `params`) to the summaries, one row per day, kind, handler, warehouse and partner.
void addLinesToSummaries(db::Connection &c, const QString &where, const db::Params &params, double sign)
{
    // Each summary's statement takes the caller's parameters and the sign.
    const auto add = [&](const QString &sql) {
        db::Query q(c, sql);
        for (const auto &[name, value] : params)
            q.bind(name, value);
        q.bindNumber(QStringLiteral("sign"), sign);
        q.exec();
    };
    // The lines are read from tempxsph itself, so they must be there when this runs: after the
    // insert when adding, before the delete when taking out. Cost is derived as amount less
    // profit: zje 100 with lr 30 gives 70. Absent keys become '' because NULLs are distinct in a
    // unique key and would not meet the conflict clause, leaving a new row each time.
    add(QStringLiteral("INSERT INTO statistics_summary (day, kind, handler, warehouse, partner, quantity, "
                       "amount, cost, profit, lines) "
                       "SELECT substr(kdrq, 1, 10), ifnull(bz, ''), ifnull(jbr, ''), ifnull(ck, ''), "
                       "ifnull(ywf, ''), :sign * total(sl), :sign * total(zje), "
                       ":sign * total(ifnull(zje, 0) - ifnull(lr, 0)), :sign * total(lr), "
                       ":sign * count(*) FROM tempxsph WHERE kdrq IS NOT NULL AND (%1) "
                       "GROUP BY 1, 2, 3, 4, 5 "
                       "ON CONFLICT (day, kind, handler, warehouse, partner) DO UPDATE SET "
                       "quantity = quantity + excluded.quantity, amount = amount + excluded.amount, "
                       "cost = cost + excluded.cost, profit = profit + excluded.profit, "
                       "lines = lines + excluded.lines")
            .arg(where));
    // The same lines per customer and goods category.
    add(addToCustomerCategorySummarySql(where));
}

bool goodsExists(db::Connection &c, const QString &spid)
{
    return db::scalar(c, QStringLiteral("SELECT EXISTS (SELECT 1 FROM spxx WHERE id = :id)"),
                      {{QStringLiteral("id"), spid}})
               .toInt() != 0;
}

QString missingGoodsText(const QString &spid)
{
    return QStringLiteral("商品“%1”已不存在。").arg(spid);
}

// The figures of a ledger or day row as bound values, money to the cent.
void bindFigures(db::Query &q, const Figures &f)
{
    q.bindNumber(QStringLiteral("cgsl"), f.cgsl);
    q.bindNumber(QStringLiteral("cgje"), money(f.cgje));
    q.bindNumber(QStringLiteral("xssl"), f.xssl);
    q.bindNumber(QStringLiteral("xsje"), money(f.xsje));
    q.bindNumber(QStringLiteral("xscb"), money(f.xscb));
    q.bindNumber(QStringLiteral("xslr"), money(f.xslr));
}

// The SET list that adds the figures of `excluded` to a row (money kept to the cent).
const char *addFiguresSql()
{
    // Shared by the ledger and the day totals. ifnull matters because NULL plus a number is NULL,
    // which would lose the figure. The money sums are rounded again after the addition, since
    // adding two rounded doubles can leave a tail: 0.1 + 0.2 is stored as 0.3. Quantities are not
    // rounded.
    return "cgsl = ifnull(cgsl, 0) + excluded.cgsl, cgje = round(ifnull(cgje, 0) + excluded.cgje, 2), "
           "xssl = ifnull(xssl, 0) + excluded.xssl, xsje = round(ifnull(xsje, 0) + excluded.xsje, 2), "
           "xscb = round(ifnull(xscb, 0) + excluded.xscb, 2), xslr = round(ifnull(xslr, 0) + excluded.xslr, 2)";
}

// Replaces the stock quantity and value of the month's row with the current warehouse totals. The
// purchase and sale figures of an existing row are not in the SET list and stay as they are.
void upsertLedgerStock(db::Connection &c, const QString &month, qint64 ck)
{
    const WarehouseTotals totals = warehouseTotals(c, ck);
    db::Query q(c, QStringLiteral("INSERT INTO kcjs (rq, ck, sl, zje) VALUES (:rq, :ck, :sl, :zje) "
                                  "ON CONFLICT (rq, ck) DO UPDATE SET sl = excluded.sl, zje = excluded.zje"));
    q.bind(QStringLiteral("rq"), month);
    q.bind(QStringLiteral("ck"), ck);
    q.bindNumber(QStringLiteral("sl"), totals.quantity);
    q.bindNumber(QStringLiteral("zje"), money(totals.value));
    q.exec();
}

} // namespace

// ---- stock

namespace
{

// A change as the parameters :spid, :sl, :cbj, :newcbj and :xssl (cost prices to the cent).
void bindChange(db::Query &q, const StockChange &change)
{
    q.bind(QStringLiteral("spid"), change.spid);
    q.bindNumber(QStringLiteral("sl"), change.quantity);
    // NULL is a meaningful value here: it tells the stock statements that the change carries no
    // cost price and an existing row must keep its own.
    if (change.costPrice)
        q.bindNumber(QStringLiteral("cbj"), money(*change.costPrice));
    else
        q.bind(QStringLiteral("cbj"), QVariant());
    if (change.newRowCost)
        q.bindNumber(QStringLiteral("newcbj"), money(*change.newRowCost));
    else
        q.bind(QStringLiteral("newcbj"), QVariant());
    q.bindNumber(QStringLiteral("xssl"), change.sold);
}

// Applies the changes one after another, so goods named twice simply add up. A missing goods item
// throws after earlier changes have been written; undoing those is left to the caller's rollback.
void moveStockByRow(db::Connection &c, qint64 ck, const QVector<StockChange> &changes, TotalStock total)
{
    // A new row takes the first cost price present of :cbj, :newcbj and 0, while an existing row
    // changes its price only for :cbj. With no costPrice and a newRowCost of 12.50, a new row
    // starts at 12.50 and an existing one keeps its price.
    db::Query row(
        c, QStringLiteral(
               "INSERT INTO kc (spid, ck, sl, cbj, xssl) VALUES (:spid, :ck, :sl, coalesce(:cbj, :newcbj, 0), :xssl) "
               "ON CONFLICT (spid, ck) DO UPDATE SET sl = ifnull(sl, 0) + excluded.sl, "
               "cbj = CASE WHEN :cbj IS NULL THEN cbj ELSE excluded.cbj END, "
               "xssl = ifnull(xssl, 0) + excluded.xssl"));
    for (const StockChange &change : changes) {
        // With Moved the update of spxx doubles as the existence check, since it reports whether a
        // row was hit. Otherwise spxx is left untouched and the goods item is looked up
        // separately.
        if (total == TotalStock::Moved) {
            if (!moveTotalStock(c, change.spid, change.quantity))
                throw db::Error(missingGoodsText(change.spid));
        } else if (!goodsExists(c, change.spid)) {
            throw db::Error(missingGoodsText(change.spid));
        }
        row.bind(QStringLiteral("ck"), ck);
        bindChange(row, change);
        row.exec();
    }
}

// Whether two changes name one goods item (compared as the goods codes are: without case).
bool namesGoodsTwice(const QVector<StockChange> &changes)
{
    QSet<QString> seen;
    seen.reserve(changes.size());
    for (const StockChange &change : changes) {
        // Case folding joins at least everything the NOCASE column of the temporary table joins,
        // so a batch that passes here cannot break its UNIQUE constraint. A pair that only folding
        // joins merely sends the batch down the row-by-row path.
        const QString spid = change.spid.toCaseFolded();
        if (seen.contains(spid))
            return true;
        seen.insert(spid);
    }
    return false;
}

// The batch as one statement per table: the changes go into a temporary table first (in their
// order, one goods item each), then spxx and kc move from it. The kc rows are written in the
// changes' order, so the warehouse totals that the kc triggers keep add up as by row.
void moveStockAsSet(db::Connection &c, qint64 ck, const QVector<StockChange> &changes, TotalStock total)
{
    // The table stays with the connection between batches. It is emptied first because a batch
    // refused for a missing goods item throws before the delete at the end.
    c.execScript(QStringLiteral(
        "CREATE TEMP TABLE IF NOT EXISTS stock_changes (seq INTEGER PRIMARY KEY, "
        "spid TEXT COLLATE NOCASE NOT NULL UNIQUE, sl REAL NOT NULL, cbj REAL, newcbj REAL, xssl REAL NOT NULL); "
        "DELETE FROM temp.stock_changes"));
    // seq is not given, so SQLite numbers the rows upwards as they are inserted; later statements
    // rely on it for the order of the changes.
    db::Query add(c, QStringLiteral("INSERT INTO temp.stock_changes (spid, sl, cbj, newcbj, xssl) "
                                    "VALUES (:spid, :sl, :cbj, :newcbj, :xssl)"));
    for (const StockChange &change : changes) {
        bindChange(add, change);
        add.exec();
    }
    // The first goods item (in the changes' order) that does not exist refuses the batch.
    const QVariant missing =
        db::scalar(c, QStringLiteral("SELECT c.spid FROM temp.stock_changes c WHERE NOT EXISTS "
                                     "(SELECT 1 FROM spxx WHERE spxx.id = c.spid) ORDER BY c.seq LIMIT 1"));
    // This comes before spxx and kc are touched, so a refused batch has changed no stock.
    if (!missing.isNull())
        throw db::Error(missingGoodsText(missing.toString()));
    // The WHERE clause is essential: for goods outside the batch the subquery yields NULL, and
    // adding it would wipe their total.
    if (total == TotalStock::Moved)
        db::exec(c, QStringLiteral("UPDATE spxx SET kc = ifnull(kc, 0) + (SELECT c.sl FROM temp.stock_changes c "
                                   "WHERE c.spid = spxx.id) WHERE id IN (SELECT spid FROM temp.stock_changes)"));
    // excluded.cbj already holds the price after coalesce, so it cannot show whether the change
    // had a cost price; the subquery looks that up in the temporary table again. WHERE 1 keeps
    // every row and is there for SQLite's parser, which can otherwise take the ON of an upsert fed
    // by a SELECT for a join condition.
    db::exec(c,
             QStringLiteral("INSERT INTO kc (spid, ck, sl, cbj, xssl) SELECT spid, :ck, sl, coalesce(cbj, newcbj, 0), "
                            "xssl FROM temp.stock_changes WHERE 1 ORDER BY seq "
                            "ON CONFLICT (spid, ck) DO UPDATE SET sl = ifnull(sl, 0) + excluded.sl, "
                            "cbj = CASE WHEN (SELECT c.cbj FROM temp.stock_changes c WHERE c.spid = excluded.spid) "
                            "IS NULL THEN cbj ELSE excluded.cbj END, xssl = ifnull(xssl, 0) + excluded.xssl"),
             {{QStringLiteral("ck"), ck}});
    db::exec(c, QStringLiteral("DELETE FROM temp.stock_changes"));
}

} // namespace

// Both paths are meant to give the same stock; the choice between them concerns the number of
// statements run.
void moveStock(db::Connection &c, qint64 ck, const QVector<StockChange> &changes, TotalStock total, Batch batch)
{
    requireTransaction(c);
    const bool asSet = batch == Batch::AsSet || (batch == Batch::Auto && changes.size() >= SetBatchSize);
    // Goods named twice force the row path even when AsSet was asked for, because the temporary
    // table accepts each item once. By row, +5 and -2 of one item end as +3.
    if (asSet && !namesGoodsTwice(changes))
        moveStockAsSet(c, ck, changes, total);
    else
        moveStockByRow(c, ck, changes, total);
}

// Returns false when no goods row has this id and leaves it to the caller whether that is an
// error; moveStockByRow turns it into one.
bool moveTotalStock(db::Connection &c, const QString &spid, double quantity)
{
    requireTransaction(c);
    db::Query q(c, QStringLiteral("UPDATE spxx SET kc = ifnull(kc, 0) + :sl WHERE id = :id"));
    q.bindNumber(QStringLiteral("sl"), quantity);
    q.bind(QStringLiteral("id"), spid);
    return q.exec() > 0;
}

// Each total is the sum of two stored columns, so reading sl or zje of kchz alone would miss a
// part. A warehouse without a row yields value-initialized totals instead of an error.
WarehouseTotals warehouseTotals(db::Connection &c, qint64 ck)
{
    const db::Rows rows = db::readAll(c,
                                      QStringLiteral("SELECT sl + slwc AS sl, zje + zjewc AS zje FROM kchz "
                                                     "WHERE ck = :ck"),
                                      {{QStringLiteral("ck"), ck}});
    if (rows.isEmpty())
        return {};
    return {rows.first().number(QStringLiteral("sl")), rows.first().number(QStringLiteral("zje"))};
}

// ---- month ledger and day totals

QString ledgerMonth(const QDate &date)
{
    // The result is the key rq of kcjs, so every day of a month leads to the same ledger row of a
    // warehouse.
    return date.toString(QStringLiteral("yyyy-MM"));
}

void recomputeLedger(db::Connection &c, const QDate &date, qint64 ck)
{
    requireTransaction(c);
    upsertLedgerStock(c, ledgerMonth(date), ck);
}

// Goes by the list of warehouses, not by the stock totals, so a warehouse without a totals row
// gets a ledger row for the month as well.
void recomputeLedgerOfEveryWarehouse(db::Connection &c, const QDate &date)
{
    requireTransaction(c);
    const QString month = ledgerMonth(date);
    for (const db::Row &warehouse : db::readAll(c, QStringLiteral("SELECT id FROM ckxx ORDER BY id")))
        upsertLedgerStock(c, month, warehouse.integer(QStringLiteral("id")));
}

// The stock totals are used only when the month's row is created. An existing row gets the six
// figures added and keeps its sl and zje, which are left to moveLedger or the recompute functions.
void addToLedger(db::Connection &c, const QDate &date, qint64 ck, const Figures &figures)
{
    requireTransaction(c);
    const WarehouseTotals totals = warehouseTotals(c, ck);
    db::Query q(c, QStringLiteral("INSERT INTO kcjs (rq, ck, sl, zje, cgsl, cgje, xssl, xsje, xscb, xslr) "
                                  "VALUES (:rq, :ck, :sl, :zje, :cgsl, :cgje, :xssl, :xsje, :xscb, :xslr) "
                                  "ON CONFLICT (rq, ck) DO UPDATE SET ") +
                       QString::fromUtf8(addFiguresSql()));
    q.bind(QStringLiteral("rq"), ledgerMonth(date));
    q.bind(QStringLiteral("ck"), ck);
    q.bindNumber(QStringLiteral("sl"), totals.quantity);
    q.bindNumber(QStringLiteral("zje"), money(totals.value));
    bindFigures(q, figures);
    q.exec();
}

// An existing row is shifted by the given quantity and value, whatever the warehouse holds now, so
// a month already past keeps its own closing stock. A new row takes the current totals without
// adding the move to them: they include it only if the stock was moved before this call. With a
// stored sl of 40 and a quantity of -3 the row goes to 37.
void moveLedger(db::Connection &c, const QDate &date, qint64 ck, double quantity, double value, const Figures &figures)
{
    requireTransaction(c);
    const WarehouseTotals totals = warehouseTotals(c, ck);
    db::Query q(c, QStringLiteral("INSERT INTO kcjs (rq, ck, sl, zje, cgsl, cgje, xssl, xsje, xscb, xslr) "
                                  "VALUES (:rq, :ck, :sl, :zje, :cgsl, :cgje, :xssl, :xsje, :xscb, :xslr) "
                                  "ON CONFLICT (rq, ck) DO UPDATE SET sl = ifnull(sl, 0) + :moved, "
                                  "zje = round(ifnull(zje, 0) + :value, 2), ") +
                       QString::fromUtf8(addFiguresSql()));
    q.bind(QStringLiteral("rq"), ledgerMonth(date));
    q.bind(QStringLiteral("ck"), ck);
    q.bindNumber(QStringLiteral("sl"), totals.quantity);
    q.bindNumber(QStringLiteral("zje"), money(totals.value));
    q.bindNumber(QStringLiteral("moved"), quantity);
    q.bindNumber(QStringLiteral("value"), money(value));
    bindFigures(q, figures);
    q.exec();
}

void addToDayTotals(db::Connection &c, const QDate &date, const Figures &figures,
                    const std::optional<QString> &operatorName)
{
    requireTransaction(c);
    // The day alone is the key, so all operators share one row. Its czy is the last name given; a
    // booking without a name keeps the stored one.
    db::Query q(c, QStringLiteral("INSERT INTO tempyyfx (rq, cgsl, cgje, xssl, xsje, xscb, xslr, czy) "
                                  "VALUES (:rq, :cgsl, :cgje, :xssl, :xsje, :xscb, :xslr, :czy) "
                                  "ON CONFLICT (rq) DO UPDATE SET ") +
                       QString::fromUtf8(addFiguresSql()) + QStringLiteral(", czy = ifnull(excluded.czy, czy)"));
    q.bind(QStringLiteral("rq"), dayText(date));
    bindFigures(q, figures);
    q.bind(QStringLiteral("czy"), orNull(operatorName));
    q.exec();
}

// ---- statistics rows

void writeMovements(db::Connection &c, const QDate &date, Movement kind, const QVector<MovementRow> &rows,
                    const QString &operatorName)
{
    // Writes a row per movement, with the quantity in the one column that belongs to the kind.
    // Nothing is merged with earlier rows of the same day and goods.
    requireTransaction(c);
    const char *column = "cg";
    switch (kind) {
    case Movement::Purchase:
        column = "cg";
        break;
    case Movement::PurchaseReturn:
        column = "ct";
        break;
    case Movement::Sale:
        column = "xs";
        break;
    case Movement::CustomerReturn:
        column = "xt";
        break;
    }
    // A column name cannot be bound as a parameter, so it is put into the text; it comes from the
    // literals of the switch.
    db::Query q(c,
                QStringLiteral("INSERT INTO tempspbd (rq, spid, spmc, %1, czy) VALUES (:rq, :spid, :spmc, :sl, :czy)")
                    .arg(QLatin1String(column)));
    for (const MovementRow &row : rows) {
        q.bind(QStringLiteral("rq"), dayText(date));
        q.bind(QStringLiteral("spid"), row.spid);
        q.bind(QStringLiteral("spmc"), row.spmc);
        q.bindNumber(QStringLiteral("sl"), row.quantity);
        q.bind(QStringLiteral("czy"), operatorName);
        q.exec();
    }
}

// Inserts the lines first and then adds exactly those to the summaries. Signs are taken as given,
// so a return must arrive with negative quantity, amount and profit.
void writeStatisticsLines(db::Connection &c, const StatisticsDocument &document, const QVector<StatisticsLine> &lines)
{
    requireTransaction(c);
    // Inside the write transaction no other connection can insert, and new rowids follow the
    // highest one. If that is 41, three new lines get 42 to 44 and "rowid > 41" selects just them;
    // an empty table starts from 0.
    const qint64 before = db::scalar(c, QStringLiteral("SELECT ifnull(max(rowid), 0) FROM tempxsph")).toLongLong();
    db::Query q(c, QStringLiteral("INSERT INTO tempxsph (bz, djh, kdrq, spid, spmc, jm, dw, ggxh, ys, dj, sl, zje, lr, "
                                  "jbr, czy, ck, ywf) VALUES (:bz, :djh, :kdrq, :spid, :spmc, :jm, :dw, :ggxh, :ys, "
                                  ":dj, :sl, :zje, :lr, :jbr, :czy, :ck, :ywf)"));
    for (const StatisticsLine &line : lines) {
        q.bind(QStringLiteral("bz"), document.bz);
        q.bind(QStringLiteral("djh"), document.djh);
        q.bind(QStringLiteral("kdrq"), dayText(document.kdrq));
        q.bind(QStringLiteral("spid"), line.spid);
        q.bind(QStringLiteral("spmc"), line.spmc);
        q.bind(QStringLiteral("jm"), line.jm);
        q.bind(QStringLiteral("dw"), line.dw);
        q.bind(QStringLiteral("ggxh"), line.ggxh);
        q.bind(QStringLiteral("ys"), orNull(line.ys));
        q.bindNumber(QStringLiteral("dj"), money(line.dj));
        q.bindNumber(QStringLiteral("sl"), line.sl);
        q.bindNumber(QStringLiteral("zje"), money(line.zje));
        q.bindNumber(QStringLiteral("lr"), money(line.lr));
        q.bind(QStringLiteral("jbr"), document.jbr);
        q.bind(QStringLiteral("czy"), line.czy);
        q.bind(QStringLiteral("ck"), document.ck);
        q.bind(QStringLiteral("ywf"), document.ywf);
        q.exec();
    }
    // The lines just written are the ones after the last line before them.
    addLinesToSummaries(c, QStringLiteral("rowid > :before"), {{QStringLiteral("before"), before}}, 1);
}

// The sign turns quantity, amount and profit but not the price: sl 2 and zje 50 with sign -1
// become -2 and -50, while dj stays positive, so price times quantity still has the sign of the
// amount.
StatisticsLine statisticsLineFrom(const db::Row &row, const QString &operatorName, double sign,
                                  const StatisticsColumns &columns)
{
    StatisticsLine line;
    line.spid = row.text(QStringLiteral("spid"));
    line.spmc = row.text(QStringLiteral("spmc"));
    line.jm = row.text(QStringLiteral("jm"));
    line.dw = row.text(QStringLiteral("dw"));
    line.ggxh = row.text(QStringLiteral("ggxh"));
    // Without a colour column, or with NULL in it, ys stays unset and is later stored as NULL.
    if (!columns.colour.isEmpty()) {
        const QVariant colour = row.value(columns.colour);
        if (!colour.isNull())
            line.ys = colour.toString();
    }
    line.dj = row.number(columns.price);
    line.sl = sign * row.number(QStringLiteral("sl"));
    line.zje = sign * row.number(QStringLiteral("zje"));
    // A source without a profit column leaves lr at the initial value of StatisticsLine.
    if (!columns.profit.isEmpty())
        line.lr = sign * row.number(columns.profit);
    line.czy = operatorName;
    return line;
}

// Takes a document out in a fixed order: subtract its lines from the summaries, drop the rows left
// empty, then delete the lines. All of these steps find their lines or days through tempxsph, so
// deleting the lines earlier would leave the summaries too high. Without bz, the lines of every
// kind under this number go.
void removeStatisticsLines(db::Connection &c, const QString &djh, const std::optional<QString> &bz)
{
    requireTransaction(c);
    db::Params params{{QStringLiteral("djh"), djh}};
    QString where = QStringLiteral("djh = :djh");
    if (bz) {
        where += QStringLiteral(" AND bz = :bz");
        params.append({QStringLiteral("bz"), *bz});
    }
    // Emptiness is judged by the line count, since sums of doubles may leave a small remainder. A
    // summary row with 3 lines that loses 3 reaches 0 and is deleted below; one with 5 keeps 2 and
    // stays.
    addLinesToSummaries(c, where, params, -1);
    // The rows whose lines all went.
    db::exec(c,
             QStringLiteral("DELETE FROM statistics_summary WHERE lines <= 0 AND day IN "
                            "(SELECT substr(kdrq, 1, 10) FROM tempxsph WHERE %1)")
                 .arg(where),
             params);
    db::exec(c, dropEmptyCustomerCategoryRowsSql(where), params);
    db::exec(c, QStringLiteral("DELETE FROM tempxsph WHERE ") + where, params);
}

// Both tables must be emptied first, because the shared statements add to rows that exist and
// would otherwise double them. The condition "1" selects all lines.
void rebuildStatisticsSummaries(db::Connection &c)
{
    requireTransaction(c);
    db::exec(c, QStringLiteral("DELETE FROM statistics_summary"));
    db::exec(c, QStringLiteral("DELETE FROM customer_category_summary"));
    addLinesToSummaries(c, QStringLiteral("1"), {}, 1);
}

// ---- money

void bookCash(db::Connection &c, const CashEntry &entry)
{
    // The journal comes first: it checks that the account exists and throws before the balance is
    // moved.
    writeCashJournal(c, entry);
    moveAccountBalance(c, entry);
}

void writeCashJournal(db::Connection &c, const CashEntry &entry)
{
    requireTransaction(c);
    // The account is read for its name as well as to check it: the journal row keeps a copy of
    // kmmc beside the id.
    const db::Rows account =
        db::readAll(c, QStringLiteral("SELECT kmmc FROM yhzh WHERE id = :id"), {{QStringLiteral("id"), entry.account}});
    if (account.isEmpty())
        throw db::Error(QStringLiteral("账户（编号 %1）不存在。").arg(entry.account));
    db::Query journal(c, QStringLiteral("INSERT INTO xjyh (rq, did, dlx, je, jbr, gkmc, ckmc, kmmc, bz, zhid) "
                                        "VALUES (:rq, :did, :dlx, :je, :jbr, :gkmc, :ckmc, :kmmc, :bz, :zhid)"));
    journal.bind(QStringLiteral("rq"), dayText(entry.date));
    journal.bind(QStringLiteral("did"), entry.did);
    journal.bind(QStringLiteral("dlx"), entry.dlx);
    journal.bindNumber(QStringLiteral("je"), money(entry.amount));
    journal.bind(QStringLiteral("jbr"), entry.jbr);
    journal.bind(QStringLiteral("gkmc"), entry.gkmc);
    journal.bind(QStringLiteral("ckmc"), orNull(entry.ckmc));
    journal.bind(QStringLiteral("kmmc"), account.first().value(QStringLiteral("kmmc")));
    journal.bind(QStringLiteral("bz"), entry.bz);
    journal.bind(QStringLiteral("zhid"), entry.account);
    journal.exec();
}

// The bookings have to be read and reversed before the rows are deleted, because the journal is
// where their amounts and accounts come from.
void reverseJournal(db::Connection &c, const QString &did)
{
    reverseBookings(c, journalBookings(c, did));
    deleteJournalRows(c, did);
}

QVector<JournalBooking> journalBookings(db::Connection &c, const QString &did)
{
    QVector<JournalBooking> bookings;
    // A row with zhid is matched by id alone; if that account is gone, the result is NULL and the
    // name is not tried. A row without zhid is matched by name, and the lowest id wins when
    // several accounts share it.
    const db::Rows rows = db::readAll(
        c,
        QStringLiteral("SELECT x.je AS je, CASE WHEN x.zhid IS NULL THEN (SELECT min(a.id) FROM yhzh a WHERE "
                       "a.kmmc = x.kmmc) ELSE (SELECT a.id FROM yhzh a WHERE a.id = x.zhid) END AS account "
                       "FROM xjyh x WHERE x.did = :did ORDER BY x.rowid"),
        {{QStringLiteral("did"), did}});
    for (const db::Row &r : rows) {
        JournalBooking booking;
        booking.amount = r.number(QStringLiteral("je"));
        const QVariant account = r.value(QStringLiteral("account"));
        if (!account.isNull())
            booking.account = account.toLongLong();
        bookings.append(booking);
    }
    return bookings;
}

void reverseBookings(db::Connection &c, const QVector<JournalBooking> &bookings)
{
    for (const JournalBooking &booking : bookings) {
        // A booking whose account was not found has no balance to correct and is passed over
        // without an error.
        if (!booking.account)
            continue;
        // moveAccountBalance reads just the amount and the account, so the other fields can stay
        // unset. A booking of 120.50 is taken back as -120.50.
        CashEntry back;
        back.amount = -booking.amount;
        back.account = *booking.account;
        moveAccountBalance(c, back);
    }
}

void deleteJournalRows(db::Connection &c, const QString &did)
{
    requireTransaction(c);
    db::exec(c, QStringLiteral("DELETE FROM xjyh WHERE did = :did"), {{QStringLiteral("did"), did}});
}

void moveAccountBalance(db::Connection &c, const CashEntry &entry)
{
    requireTransaction(c);
    db::Query balance(c, QStringLiteral("UPDATE yhzh SET zje = round(ifnull(zje, 0) + :je, 2) WHERE id = :id"));
    balance.bindNumber(QStringLiteral("je"), money(entry.amount));
    balance.bind(QStringLiteral("id"), entry.account);
    // The number of updated rows reveals a missing account, which an UPDATE by itself would pass
    // over in silence.
    if (balance.exec() != 1)
        throw db::Error(QStringLiteral("账户（编号 %1）不存在。").arg(entry.account));
}

bool needsShortfallChoice(double payable, double paid, Shortfall choice)
{
    // Both sides are rounded before the comparison, so a difference below a cent is not a
    // shortfall: 10.004 payable against 10.00 paid asks for no choice.
    return money(paid) < money(payable) && choice == Shortfall::None;
}

// Of 100 payable with 95 paid, Discount gives 5 and Debt gives 0, as the rest stays owed. An empty
// result means the header cannot be settled this way: more was paid than is due, or less was paid
// and no choice was made.
std::optional<double> headerDiscount(double payable, double paid, Shortfall choice)
{
    const double due = money(payable);
    const double given = money(paid);
    if (given > due)
        return std::nullopt;
    if (given == due)
        return 0.0;
    switch (choice) {
    case Shortfall::Discount:
        // Rounded again because the difference of two cent amounts can carry a tail: 100.10 -
        // 99.90 falls slightly short of 0.20 in doubles.
        return money(due - given);
    case Shortfall::Debt:
        return 0.0;
    case Shortfall::None:
        break;
    }
    return std::nullopt;
}

} // namespace stock
