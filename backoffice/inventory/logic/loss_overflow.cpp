/*
 * Turns working lines in tmp into a saved loss or overflow document and builds the statements that
 * list such documents. addLine and changeLineQuantity accept only quantities above 0;
 * saveLossOverflow later reads the lines back by document number, writes what follows from them
 * and deletes them, in one transaction. Losses and overflows share this code: LossKind selects the
 * table names, the texts and the sign of the stock and money effect, while the document lines keep
 * positive quantities. The queries on saved documents are written with the loss tables' names and
 * pass through forKind.
 */
#include "backoffice/inventory/logic/loss_overflow.h"

#include "backoffice/core/logic/working_lines.h"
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

// The tables and columns of a kind: header, lines, date column, lines' document column.
struct Tables {
    const char *header, *lines, *date, *key;
};

// These names go into the SQL text through arg(), since table and column names cannot be bound as
// parameters. The initialisers must keep the order of the fields: header, lines, date, key.
Tables tablesOf(LossKind kind)
{
    return kind == LossKind::Loss ? Tables{"bsd", "bssp", "bsrq", "bsid"} : Tables{"byd", "bysp", "byrq", "byid"};
}

// Puts the kind's table and column names into a statement written for losses.
QString forKind(LossKind kind, QString sql)
{
    if (kind == LossKind::Loss)
        return sql;
    // Replaces plain substrings wherever they stand. No replacement produces text that a later one
    // looks for, so "bssp.bsid = bsd.id" becomes "bysp.byid = byd.id". A parameter whose name
    // contained one of these words would be renamed too and no longer match its bound name.
    return sql.replace(QStringLiteral("bsd"), QStringLiteral("byd"))
        .replace(QStringLiteral("bssp"), QStringLiteral("bysp"))
        .replace(QStringLiteral("bsrq"), QStringLiteral("byrq"))
        .replace(QStringLiteral("bsid"), QStringLiteral("byid"));
}

// Year first and zero-padded, so dates compared as text sort in calendar order, which BETWEEN and
// ORDER BY need. The save stores its dates through this same function.
QString day(const QDate &d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

// The names must match the :D1 and :D2 of the statements below. BETWEEN includes both days, so
// passing the same date twice selects that one day.
lists::Params period(const QDate &from, const QDate &to)
{
    return {{QStringLiteral("D1"), day(from)}, {QStringLiteral("D2"), day(to)}};
}

// Unreadable text, 0 and negative numbers all give an empty result, so the callers need only one
// refusal message. The sign of the stock movement is not typed but follows from the kind.
std::optional<double> positiveQuantity(const QString &typed)
{
    const std::optional<double> value = shop::parseQuantity(typed);
    if (!value || *value <= 0)
        return std::nullopt;
    return value;
}

} // namespace

QString kindText(LossKind kind)
{
    return kind == LossKind::Loss ? QStringLiteral("商品报损") : QStringLiteral("商品报溢");
}

QString shortText(LossKind kind)
{
    return kind == LossKind::Loss ? QStringLiteral("报损") : QStringLiteral("报溢");
}

QString lineKind(LossKind kind)
{
    return kind == LossKind::Loss ? QStringLiteral("BS") : QStringLiteral("BY");
}

const shop::DocumentKind &documentKind(LossKind kind)
{
    return kind == LossKind::Loss ? shop::documents::Loss : shop::documents::Overflow;
}

QString documentRemark(LossKind kind)
{
    return kind == LossKind::Loss ? QStringLiteral("盘点库存报损") : QStringLiteral("盘点库存报溢");
}

// The stored quantity is positive for both kinds and only the effects carry a sign. A loss of 3
// pieces at a purchase price of 2.50 stores sl 3, changes the stock by -3 and books je as -7.50;
// the same line as an overflow gives +3 and 7.50.
shop::SaveResult saveLossOverflow(db::Connection &c, const LossOverflowEntry &entry)
{
    const bool loss = entry.kind == LossKind::Loss;
    const QString stepText = loss ? QStringLiteral("错误号:0x160001") : QStringLiteral("错误号：0x160003");
    const Tables t = tablesOf(entry.kind);
    const double sign = loss ? -1 : 1;
    db::Steps steps;
    return shop::runSave(
        [&]() -> shop::SaveResult {
            db::Transaction transaction(c);
            // Declared outside the steps because the later steps use the lines and the number that
            // the first one obtains.
            db::Rows lines;
            QString number;
            steps.run(stepText, [&] {
                // The LEFT JOIN keeps a line whose goods row is gone, and ifnull values it at 0,
                // as it does goods without a purchase price. An inner join would drop such a line
                // from the document without a message.
                lines = db::readAll(c,
                                    QStringLiteral("SELECT tmp.spid, tmp.sl, ifnull(spxx.jj, 0) AS jj FROM tmp "
                                                   "LEFT JOIN spxx ON spxx.id = tmp.spid WHERE tmp.dh = :dh "
                                                   "ORDER BY tmp.rowid"),
                                    {{QStringLiteral("dh"), entry.number}});
                // Without lines no document number is kept or drawn for a document that will not
                // exist.
                if (!lines.isEmpty())
                    number = shop::keepOrDrawDocumentNumber(c, documentKind(entry.kind), entry.number);
            });
            // Leaves before the first insert and without a commit; the empty message tells the
            // caller that there was nothing to save.
            if (lines.isEmpty())
                return shop::SaveResult::refused(QString());
            // This fixed text goes into the header and the lines. The remark from the entry is
            // used further down, in the yyfy row.
            const QString remark = documentRemark(entry.kind);
            steps.run(stepText, [&] {
                shop::writeLog(c, (loss ? QStringLiteral("增加商品报损单") : QStringLiteral("增加商品报溢单")) + number,
                               entry.operatorName);
                db::exec(c,
                         QStringLiteral("INSERT INTO %1 (id, ck, %2, jbr, bz, czy) VALUES (:id, :ck, :rq, :jbr, :bz, "
                                        ":czy)")
                             .arg(QLatin1String(t.header), QLatin1String(t.date)),
                         {{QStringLiteral("id"), number},
                          {QStringLiteral("ck"), entry.warehouse},
                          {QStringLiteral("rq"), day(entry.date)},
                          {QStringLiteral("jbr"), entry.handler},
                          {QStringLiteral("bz"), remark},
                          {QStringLiteral("czy"), entry.operatorName}});
                // Prepared once and bound anew for each line. The key column receives the final
                // document number, which ties the line to the header inserted above.
                db::Query line(c, QStringLiteral("INSERT INTO %1 (%2, spid, sl, bz, czy) VALUES (:id, :spid, :sl, "
                                                 ":bz, :czy)")
                                      .arg(QLatin1String(t.lines), QLatin1String(t.key)));
                // Collected over the whole loop so that the stock moves in one call for the entire
                // document.
                QVector<stock::StockChange> changes;
                double amount = 0;
                for (const db::Row &l : std::as_const(lines)) {
                    const double quantity = l.number(QStringLiteral("sl"));
                    line.bind(QStringLiteral("id"), number);
                    line.bind(QStringLiteral("spid"), l.text(QStringLiteral("spid")));
                    line.bindNumber(QStringLiteral("sl"), quantity);
                    line.bind(QStringLiteral("bz"), remark);
                    line.bind(QStringLiteral("czy"), entry.operatorName);
                    line.exec();
                    changes.append({l.text(QStringLiteral("spid")), sign * quantity, {}, 0});
                    // Summed without sign and without rounding; both are applied once to the
                    // total, so rounding differences of single lines do not add up.
                    amount += l.number(QStringLiteral("jj")) * quantity;
                }
                // Stock and ledger change inside the same transaction as the document, so neither
                // can be stored without it. The ledger call gets no quantities, only the day and
                // the warehouse, and comes after the document lines and stock rows are written.
                stock::moveStock(c, entry.warehouse, changes, stock::TotalStock::Moved);
                stock::recomputeLedger(c, entry.date, entry.warehouse);
                db::Query income(c, QStringLiteral("INSERT INTO yyfy (rq, lx, je, jbr, bz, czy, sc) "
                                                   "VALUES (:rq, :lx, :je, :jbr, :bz, :czy, :sc)"));
                income.bind(QStringLiteral("rq"), day(entry.date));
                income.bind(QStringLiteral("lx"),
                            loss ? QStringLiteral("商品报损支出") : QStringLiteral("商品报溢收入"));
                // Adding 0.0 turns a negative zero into a plain 0: a loss whose goods all have
                // price 0 gives -1 * 0 = -0.0, which would otherwise be bound as such.
                income.bindNumber(QStringLiteral("je"), shop::roundMoney(sign * amount) + 0.0);
                income.bind(QStringLiteral("jbr"), entry.handler);
                income.bind(QStringLiteral("bz"), entry.remark);
                income.bind(QStringLiteral("czy"), entry.operatorName);
                income.bind(QStringLiteral("sc"), loss ? QStringLiteral("费用") : QStringLiteral("收入"));
                income.exec();
            });
            // A step of its own, so that a failure here is reported under its own number. The
            // commit belongs to it and comes last: the working lines disappear only together with
            // the document being stored.
            steps.run(QStringLiteral("错误号：0x160004"), [&] {
                db::exec(c, QStringLiteral("DELETE FROM tmp WHERE dh = :dh"), {{QStringLiteral("dh"), entry.number}});
                transaction.commit();
            });
            return shop::SaveResult::saved(number);
        },
        &steps, stepText);
}

QString quantityText(LossKind kind, bool adding)
{
    return (adding ? QStringLiteral("请输入%1商品数量。") : QStringLiteral("请修改%1商品数量。")).arg(shortText(kind));
}

// The quantity is checked before a transaction is opened, so a refused entry does not touch the
// database.
shop::SaveResult addLine(db::Connection &c, LossKind kind, const QString &number, const LineGoods &goods,
                         const QString &quantity, const QString &operatorName)
{
    const std::optional<double> value = positiveQuantity(quantity);
    if (!value)
        return shop::SaveResult::refused(quantityText(kind, true));
    return shop::runSave(
        [&]() -> shop::SaveResult {
            db::Transaction t(c);
            // The check shares a transaction with the insert and keeps each goods item to one line
            // per document. Adding 3 pieces of goods already listed with 2 is refused, not summed
            // to 5.
            if (db::scalar(c, QStringLiteral("SELECT EXISTS (SELECT 1 FROM tmp WHERE dh = :dh AND spid = :spid)"),
                           {{QStringLiteral("dh"), number}, {QStringLiteral("spid"), goods.spid}})
                    .toInt() != 0)
                return shop::SaveResult::refused(QStringLiteral("选择商品已存在，请对该商品进行“修改数量”操作。"));
            // The goods' texts are copied into the working line, which lets documentWorkingLines
            // show it without joining spxx. bz records whether the line belongs to a loss or an
            // overflow.
            lines::NewLine line;
            line.dh = number;
            line.bz = lineKind(kind);
            line.spid = goods.spid;
            line.spmc = goods.spmc;
            line.dw = goods.dw;
            line.ggxh = goods.ggxh;
            line.ys = goods.ys;
            line.quantity = *value;
            line.czy = operatorName;
            line.state = lines::State::Confirmed;
            lines::addLine(c, line, lines::Direction::Unreserved);
            t.commit();
            return shop::SaveResult::saved(number);
        },
        nullptr, QStringLiteral("错误号：0x940001"));
}

// The line is found by document number and idate together; the kind only words the refusal.
shop::SaveResult changeLineQuantity(db::Connection &c, LossKind kind, const QString &number, const QString &idate,
                                    const QString &quantity)
{
    const std::optional<double> value = positiveQuantity(quantity);
    if (!value)
        return shop::SaveResult::refused(quantityText(kind, false));
    return shop::runWrite(
        [&] {
            lines::changeLine(c, number, idate, lines::PriceColumn::Purchase, {0, *value, {}},
                              lines::Direction::Unreserved);
        },
        nullptr, QStringLiteral("错误号：0x940002"));
}

// Lists stock rows rather than goods, so goods without a row in this warehouse are missing, while
// rows with quantity 0 do appear. An empty text lists the whole warehouse.
lists::Statement warehouseGoods(qint64 ck, const QString &text, bool alsoByCode)
{
    lists::Statement s{QStringLiteral("SELECT spxx.id, spxx.spmc, spxx.dw, spxx.ggxh, spxx.ys, kc.sl, ckxx.ckmc, "
                                      "kc.id AS row_key FROM kc INNER JOIN spxx ON spxx.id = kc.spid "
                                      "INNER JOIN ckxx ON kc.ck = ckxx.id WHERE kc.ck = :ck"),
                       {{QStringLiteral("ck"), ck}}};
    if (!text.isEmpty()) {
        const QString like = QLatin1Char('%') + text + QLatin1Char('%');
        // The brackets keep the alternatives together. Without them AND would bind tighter than
        // OR, and a match on jm or spmc would bring in rows of other warehouses.
        s.sql += QStringLiteral(" AND (spxx.tm LIKE :tm OR spxx.jm LIKE :jm OR spxx.spmc LIKE :spmc");
        s.params += {{QStringLiteral("tm"), like}, {QStringLiteral("jm"), like}, {QStringLiteral("spmc"), like}};
        // The extra alternative has to be added before the bracket closes, together with its
        // parameter.
        if (alsoByCode) {
            s.sql += QStringLiteral(" OR spxx.id LIKE :id");
            s.params.append({QStringLiteral("id"), like});
        }
        s.sql += QLatin1Char(')');
    }
    s.sql += QStringLiteral(" ORDER BY kc.id");
    return s;
}

lists::Statement documentWorkingLines(const QString &number)
{
    return {QStringLiteral("SELECT spid, spmc, dw, ggxh, ys, sl, dh, idate FROM tmp WHERE dh = :dh ORDER BY rowid"),
            {{QStringLiteral("dh"), number}}};
}

// The inner joins leave out a document whose warehouse or handler row no longer exists. Both
// filters compare the complete name, and an empty one adds no condition.
lists::Statement documentList(LossKind kind, const QDate &from, const QDate &to, const QString &warehouse,
                              const QString &handler)
{
    lists::Statement s{forKind(kind, QStringLiteral("SELECT bsd.id, bsd.bsrq AS rq, ckxx.ckmc, ygxx.ygmc, bsd.czy, "
                                                    "bsd.bz FROM (bsd INNER JOIN ckxx ON bsd.ck = ckxx.id) "
                                                    "INNER JOIN ygxx ON bsd.jbr = ygxx.id "
                                                    "WHERE bsd.bsrq BETWEEN :D1 AND :D2")),
                       period(from, to)};
    if (!warehouse.isEmpty()) {
        s.sql += QStringLiteral(" AND ckxx.ckmc = :ckmc");
        s.params.append({QStringLiteral("ckmc"), warehouse});
    }
    if (!handler.isEmpty()) {
        s.sql += QStringLiteral(" AND ygxx.ygmc = :ygmc");
        s.params.append({QStringLiteral("ygmc"), handler});
    }
    // Appended after the filters, so it needs its own pass through forKind; the filter conditions
    // name only ckxx and ygxx and need none. The id settles the order within one day.
    s.sql += forKind(kind, QStringLiteral(" ORDER BY bsd.bsrq, bsd.id"));
    return s;
}

// The period is tested on the header's date, since the line is tied to a day only through its
// document. Goods details come from the goods row as it is now.
lists::Statement lineList(LossKind kind, const QDate &from, const QDate &to)
{
    return {forKind(kind, QStringLiteral("SELECT bssp.spid, bssp.bsid, spxx.spmc, bssp.sl, spxx.dw, spxx.ggxh, "
                                         "spxx.ys, spxx.sccs, spxx.bz FROM (bssp INNER JOIN spxx ON bssp.spid = "
                                         "spxx.id) INNER JOIN bsd ON bssp.bsid = bsd.id "
                                         "WHERE bsd.bsrq BETWEEN :D1 AND :D2 ORDER BY bsd.bsrq, bssp.rowid")),
            period(from, to)};
}

// Operator and remark are taken from the line, whereas warehouse and handler exist only on the
// header and are looked up through it.
lists::Statement detailList(LossKind kind, const QDate &from, const QDate &to)
{
    return {forKind(kind, QStringLiteral("SELECT bsd.bsrq AS rq, bsd.id, bssp.spid, spxx.spmc, bssp.sl, ckxx.ckmc, "
                                         "ygxx.ygmc, bssp.czy, bssp.bz FROM bsd INNER JOIN bssp ON bsd.id = bssp.bsid "
                                         "INNER JOIN spxx ON bssp.spid = spxx.id INNER JOIN ckxx ON ckxx.id = bsd.ck "
                                         "INNER JOIN ygxx ON ygxx.id = bsd.jbr WHERE bsd.bsrq BETWEEN :D1 AND :D2 "
                                         "ORDER BY bsd.bsrq, bssp.rowid")),
            period(from, to)};
}

// The LEFT JOIN keeps lines whose goods have no category. The value uses the current purchase
// price, so after a price change it can differ from the amount booked in yyfy at the save: 3
// pieces booked at 2.50 as 7.50 show 9.00 once the price is 3.00.
lists::Statement documentLines(LossKind kind, const QString &id)
{
    return {forKind(kind, QStringLiteral("SELECT bssp.spid, spxx.spmc, lb.name, bssp.sl, spxx.jj, "
                                         "bssp.sl * spxx.jj AS zje, spxx.dw, spxx.ggxh, spxx.ys, bssp.bz "
                                         "FROM bssp INNER JOIN spxx ON bssp.spid = spxx.id "
                                         "LEFT JOIN lb ON spxx.lbid = lb.id WHERE bssp.bsid = :document "
                                         "ORDER BY bssp.rowid")),
            {{QStringLiteral("document"), id}}};
}

// Has the columns of documentList plus the handler's id jbr, and yields at most one row if the id
// is unique.
lists::Statement documentHeader(LossKind kind, const QString &id)
{
    return {forKind(kind, QStringLiteral("SELECT bsd.id, bsd.bsrq AS rq, ckxx.ckmc, ygxx.ygmc, bsd.czy, bsd.bz, "
                                         "bsd.jbr FROM (bsd INNER JOIN ckxx ON bsd.ck = ckxx.id) "
                                         "INNER JOIN ygxx ON bsd.jbr = ygxx.id WHERE bsd.id = :id")),
            {{QStringLiteral("id"), id}}};
}

} // namespace inventory
