/*
 * Writes, changes and removes the unsaved document lines in tmp and moves the goods' total stock
 * by the same quantities. The calls that touch stock share one pattern: open a transaction, move
 * the stock through reserve(), write the lines, then commit, so an exception on the way undoes
 * both. Giving back is the same move with a negative quantity. The quantities given back are read
 * from the stored rows inside the transaction, not taken from the caller.
 */
#include "backoffice/core/logic/working_lines.h"

#include "common/books/stock_book.h"
#include "common/docno.h"
#include "common/log.h"
#include "common/numbers.h"
#include "common/running_program.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QVariant>
#include <cmath>
#include <functional>

namespace lines
{

namespace
{

using Part = LineError::Part;

// Runs one half of a call; a database failure becomes a LineError of that half.
void runPart(Part part, const std::function<void()> &work)
{
    try {
        work();
    } catch (const LineError &) {
        // LineError is itself a db::Error, so it has to be caught first; the handler below would
        // replace its part with the part of this call.
        throw;
    } catch (const db::Error &e) {
        throw LineError(part, e.message());
    }
}

// The change of spxx.kc that a line of `quantity` makes.
double reservation(Direction direction, double quantity)
{
    // The quantity may be negative, which turns the move round: giving back 3 on a stock-out line
    // passes -3 and yields +3.
    switch (direction) {
    case Direction::StockIn:
        return quantity;
    case Direction::StockOut:
        return -quantity;
    case Direction::Unreserved:
        break;
    }
    return 0;
}

// Moves the stock for one line. Only addLine() insists that the goods item exists; changing or
// removing a line goes on without it, so lines of a deleted item can still be cleared away.
void reserve(db::Connection &c, const QString &spid, double quantity, Direction direction, bool goodsMustExist)
{
    const double delta = reservation(direction, quantity);
    if (direction == Direction::Unreserved) {
        // No stock is moved for these documents, so a missing goods item would go unnoticed
        // without this query.
        if (goodsMustExist && db::scalar(c, QStringLiteral("SELECT EXISTS (SELECT 1 FROM spxx WHERE id = :id)"),
                                         {{QStringLiteral("id"), spid}})
                                      .toInt() == 0)
            throw LineError(Part::Reservation, QStringLiteral("商品“%1”已不存在。").arg(spid));
        return;
    }
    // The move stands first in the condition because it must run in either case; goodsMustExist
    // only decides whether a failed move is an error.
    if (!stock::moveTotalStock(c, spid, delta) && goodsMustExist)
        throw LineError(Part::Reservation, QStringLiteral("商品“%1”已不存在。").arg(spid));
}

void requireValid(double price, double quantity)
{
    // NaN is not less than 0, so the comparisons alone would let it through to the stock.
    if (!std::isfinite(price) || !std::isfinite(quantity) || price < 0 || quantity < 0)
        throw LineError(Part::Line, QStringLiteral("价格和数量必须是不小于 0 的数字。"));
}

QString priceColumnName(PriceColumn column)
{
    // A column name cannot be bound as a parameter, so it is put into the SQL text; it is one of
    // these two literals, not caller text.
    return column == PriceColumn::Sale ? QStringLiteral("sj") : QStringLiteral("jj");
}

// The document's lines (all, or the pending ones), optionally of one kind.
QString documentCondition(Which which, const QString &kind)
{
    // documentParams() must add :bz under the same test as here, or the statement and its
    // parameters no longer match.
    QString where = QStringLiteral("dh = :dh");
    if (which == Which::Pending)
        where += QStringLiteral(" AND tag = 0");
    if (!kind.isEmpty())
        where += QStringLiteral(" AND bz = :bz");
    return where;
}

db::Params documentParams(const QString &dh, const QString &kind)
{
    db::Params p{{QStringLiteral("dh"), dh}};
    if (!kind.isEmpty())
        p.append({QStringLiteral("bz"), kind});
    return p;
}

// A line's amount: its price as stored (to the cent) times its quantity, to the cent.
double amount(double price, double quantity)
{
    // Rounding the price first keeps the amount equal to what the stored price gives: 9.996 times
    // 3 is 10.00 times 3 = 30.00, where the unrounded price would give 29.99.
    return shop::roundMoney(shop::roundMoney(price) * quantity);
}

QVariant orNull(const std::optional<double> &v)
{
    return v ? QVariant(shop::roundMoney(*v)) : QVariant();
}

} // namespace

QString addLine(db::Connection &c, const NewLine &line, Direction direction)
{
    requireValid(line.price, line.quantity);
    db::Transaction t(c);
    runPart(Part::Reservation, [&] { reserve(c, line.spid, line.quantity, direction, true); });
    QString key;
    runPart(Part::Line, [&] {
        key = shop::newLineKey(c);
        const QString priceColumn = priceColumnName(line.priceColumn);
        db::Query q(c,
                    QStringLiteral("INSERT INTO tmp (dh, idate, tag, bz, spid, spmc, jm, dw, ggxh, ys, sccs, sl, %1, "
                                   "cbj, zje, rq, czy) VALUES (:dh, :idate, :tag, :bz, :spid, :spmc, :jm, :dw, :ggxh, "
                                   ":ys, :sccs, :sl, :price, :cbj, :zje, :rq, :czy)")
                        .arg(priceColumn));
        q.bind(QStringLiteral("dh"), line.dh);
        q.bind(QStringLiteral("idate"), key);
        q.bind(QStringLiteral("tag"), int(line.state));
        // An empty kind is stored as NULL, which no "bz = :bz" matches, so such lines are found
        // only by calls that name no kind.
        q.bind(QStringLiteral("bz"), line.bz.isEmpty() ? QVariant() : QVariant(line.bz));
        q.bind(QStringLiteral("spid"), line.spid);
        q.bind(QStringLiteral("spmc"), line.spmc);
        q.bind(QStringLiteral("jm"), line.jm);
        q.bind(QStringLiteral("dw"), line.dw);
        q.bind(QStringLiteral("ggxh"), line.ggxh);
        q.bind(QStringLiteral("ys"), line.ys ? QVariant(*line.ys) : QVariant());
        q.bind(QStringLiteral("sccs"), line.sccs);
        q.bindNumber(QStringLiteral("sl"), line.quantity);
        q.bindNumber(QStringLiteral("price"), shop::roundMoney(line.price));
        q.bind(QStringLiteral("cbj"), orNull(line.costPrice));
        q.bindNumber(QStringLiteral("zje"), amount(line.price, line.quantity));
        q.bind(QStringLiteral("rq"), line.rq);
        q.bind(QStringLiteral("czy"), line.czy);
        q.exec();
        // The commit is inside this part, so a database failure while committing also reaches the
        // window as a LineError of the line.
        t.commit();
    });
    return key;
}

void changeLine(db::Connection &c, const QString &dh, const QString &idate, PriceColumn column,
                const LineChange &change, Direction direction)
{
    requireValid(change.price, change.quantity);
    db::Transaction t(c);
    db::Rows found;
    runPart(Part::Line, [&] {
        found = db::readAll(c, QStringLiteral("SELECT spid, sl FROM tmp WHERE dh = :dh AND idate = :idate"),
                            {{QStringLiteral("dh"), dh}, {QStringLiteral("idate"), idate}});
        if (found.isEmpty())
            throw LineError(Part::Line, QStringLiteral("该行商品已不存在。"));
    });
    const QString spid = found.first().text(QStringLiteral("spid"));
    // The difference has to start from the quantity that was reserved, which is the stored one.
    const double old = found.first().number(QStringLiteral("sl"));
    // A stock-out line going from 5 to 8 passes 3 and lowers the stock by 3; going from 5 to 2
    // passes -3 and raises it by 3.
    runPart(Part::Reservation, [&] { reserve(c, spid, change.quantity - old, direction, false); });
    runPart(Part::Line, [&] {
        QString sql = QStringLiteral("UPDATE tmp SET %1 = :price, sl = :sl, zje = :zje").arg(priceColumnName(column));
        // Without a new cost price the column is left out of the statement, so the stored one is
        // kept rather than cleared.
        if (change.costPrice)
            sql += QStringLiteral(", cbj = :cbj");
        db::Query q(c, sql + QStringLiteral(" WHERE dh = :dh AND idate = :idate"));
        q.bindNumber(QStringLiteral("price"), shop::roundMoney(change.price));
        q.bindNumber(QStringLiteral("sl"), change.quantity);
        q.bindNumber(QStringLiteral("zje"), amount(change.price, change.quantity));
        if (change.costPrice)
            q.bindNumber(QStringLiteral("cbj"), shop::roundMoney(*change.costPrice));
        q.bind(QStringLiteral("dh"), dh);
        q.bind(QStringLiteral("idate"), idate);
        // The stock has already been moved here; throwing before the commit takes that move back
        // as well.
        if (q.exec() != 1)
            throw LineError(Part::Line, QStringLiteral("该行商品已不存在。"));
        t.commit();
    });
}

void deleteLine(db::Connection &c, const QString &dh, const QString &idate, Direction direction)
{
    db::Transaction t(c);
    db::Rows found;
    const db::Params key{{QStringLiteral("dh"), dh}, {QStringLiteral("idate"), idate}};
    runPart(Part::Line, [&] {
        found = db::readAll(c, QStringLiteral("SELECT spid, sl FROM tmp WHERE dh = :dh AND idate = :idate"), key);
    });
    // Leaves without a commit, since nothing has been written. A second delete of the same line
    // therefore cannot give its stock back twice.
    if (found.isEmpty())
        return;
    runPart(Part::Reservation, [&] {
        reserve(c, found.first().text(QStringLiteral("spid")), -found.first().number(QStringLiteral("sl")), direction,
                false);
    });
    runPart(Part::Line, [&] {
        db::exec(c, QStringLiteral("DELETE FROM tmp WHERE dh = :dh AND idate = :idate"), key);
        t.commit();
    });
}

int confirmPending(db::Connection &c, const QString &dh, const QString &kind)
{
    int confirmed = 0;
    runPart(Part::Line, [&] {
        db::Transaction t(c);
        // Only the tag changes. The stock was reserved when the lines were added, so confirming
        // must not move it again. Lines already confirmed fail the condition and are not counted.
        confirmed =
            db::exec(c, QStringLiteral("UPDATE tmp SET tag = 1 WHERE ") + documentCondition(Which::Pending, kind),
                     documentParams(dh, kind));
        t.commit();
    });
    return confirmed;
}

int discardLines(db::Connection &c, const QString &dh, Which which, Direction direction, const QString &kind)
{
    db::Transaction t(c);
    // The read and the delete use the same condition and parameters within one transaction, so the
    // lines given back are the ones deleted.
    const QString where = documentCondition(which, kind);
    const db::Params params = documentParams(dh, kind);
    db::Rows found;
    runPart(Part::Line,
            [&] { found = db::readAll(c, QStringLiteral("SELECT spid, sl FROM tmp WHERE ") + where, params); });
    runPart(Part::Reservation, [&] {
        // Goes line by line, so an item that stands on two lines gets both quantities back.
        for (const db::Row &line : std::as_const(found))
            reserve(c, line.text(QStringLiteral("spid")), -line.number(QStringLiteral("sl")), direction, false);
    });
    int deleted = 0;
    runPart(Part::Line, [&] {
        deleted = db::exec(c, QStringLiteral("DELETE FROM tmp WHERE ") + where, params);
        t.commit();
    });
    return deleted;
}

int moveLines(db::Connection &c, const QString &from, const QString &to, const QString &kind)
{
    int moved = 0;
    runPart(Part::Line, [&] {
        // The tag and the line keys stay as they are, so pending lines remain pending under the
        // new number. Every line takes the new kind, whatever it had before.
        moved = db::exec(c, QStringLiteral("UPDATE tmp SET dh = :to, bz = :bz WHERE dh = :from"),
                         {{QStringLiteral("to"), to}, {QStringLiteral("bz"), kind}, {QStringLiteral("from"), from}});
    });
    return moved;
}

std::optional<Direction> directionOfDocument(const QString &dh)
{
    using namespace shop::documents;
    static const std::pair<const shop::DocumentKind *, Direction> kinds[] = {
        {&PurchaseReceipt, Direction::StockIn}, {&RetailReturn, Direction::StockIn},
        {&WholesaleReturn, Direction::StockIn}, {&RetailSale, Direction::StockOut},
        {&WholesaleSale, Direction::StockOut},  {&PurchaseReturn, Direction::StockOut},
        {&Loss, Direction::Unreserved},         {&Overflow, Direction::Unreserved},
        {&Split, Direction::Unreserved},        {&Bundle, Direction::Unreserved},
    };
    // The first matching prefix decides. Case is ignored, so a number typed in small letters finds
    // the same direction.
    for (const auto &[kind, direction] : kinds)
        if (dh.startsWith(QLatin1String(kind->prefix), Qt::CaseInsensitive))
            return direction;
    return std::nullopt;
}

Abandoned giveBackAbandonedLines(db::Connection &c)
{
    Abandoned given;
    // One transaction spans all the holds, so a failure at a later document also restores the
    // earlier ones and removes their log rows.
    db::Transaction t(c);
    const db::Rows holds = db::readAll(c, QStringLiteral("SELECT dh, jsj, jcid, jcqd, cx FROM dhyl ORDER BY dh"));
    for (const db::Row &hold : holds) {
        shop::ProgramIdentity holder;
        holder.host = hold.text(QStringLiteral("jsj"));
        holder.pid = hold.integer(QStringLiteral("jcid"));
        holder.started = hold.text(QStringLiteral("jcqd"));
        holder.program = hold.text(QStringLiteral("cx"));
        // Any answer other than Gone keeps the lines: taking stock back from a program that still
        // runs would break its document.
        if (shop::livenessOf(holder) != shop::Liveness::Gone)
            continue;
        const QString dh = hold.text(QStringLiteral("dh"));
        const db::Params number{{QStringLiteral("dh"), dh}};
        // Read before the lines are discarded, because the log row needs the count and an operator
        // afterwards. An aggregate without grouping gives one row even for no lines, so first()
        // has a row to read.
        const db::Rows found =
            db::readAll(c, QStringLiteral("SELECT count(*) AS n, min(czy) AS czy FROM tmp WHERE dh = :dh"), number);
        const int count = found.first().integer(QStringLiteral("n"));
        if (count > 0) {
            const std::optional<Direction> direction = directionOfDocument(dh);
            // Without a direction the stock could not be given back correctly, so both the lines
            // and the hold stay.
            if (!direction)
                continue;
            discardLines(c, dh, Which::All, *direction);
            shop::writeLog(c,
                           QStringLiteral("程序%1（进程号 %2）停止时未保存的单据%3共%4行已删除，其预留的库存已退回。")
                               .arg(holder.program)
                               .arg(holder.pid)
                               .arg(dh)
                               .arg(count),
                           found.first().text(QStringLiteral("czy")));
            ++given.documents;
            given.lines += count;
        }
        // Also reached when the document had no lines: its hold is removed, but it is neither
        // logged nor counted.
        db::exec(c, QStringLiteral("DELETE FROM dhyl WHERE dh = :dh"), number);
    }
    t.commit();
    return given;
}

double receiptCostPrice(db::Connection &c, const QString &spid, double price)
{
    // A plain mean over the receipt lines, not weighted by quantity: lines at 10 and 14 give 12.
    // Over no lines avg() is NULL, and then the given price is used.
    const QVariant average =
        db::scalar(c, QStringLiteral("SELECT avg(dj) FROM jhsp WHERE spid = :spid"), {{QStringLiteral("spid"), spid}});
    return average.isNull() ? price : average.toDouble();
}

} // namespace lines
