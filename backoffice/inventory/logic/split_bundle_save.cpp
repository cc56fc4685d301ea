/*
 * Turns a page's working lines into a saved split or bundle document and moves the stock it stands
 * for. saveConversion checks the entry, reads goods, lines, warehouse and handler, and only then
 * opens a transaction with four named steps: header, lines, warehouse stock, and last the totals,
 * ledger and cleanup. textOf supplies the tables, columns and messages in which the two kinds
 * differ, so one path serves both. The number settled in the first step is used by the later ones,
 * and the commit is the last act of the last step.
 */
#include "backoffice/inventory/logic/split_bundle_save.h"

#include "backoffice/inventory/logic/quantity.h"
#include "common/books/stock_book.h"
#include "common/docno.h"
#include "common/log.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/sys/clock.h"

namespace inventory
{

namespace
{

// The names and texts that tell a split from a bundle.
struct ConversionText {
    // Held by reference, so the object has to live as long as the static tables in textOf.
    const shop::DocumentKind &kind;
    // Spliced into the SQL as identifiers, which cannot be bound as parameters, so they have to be
    // fixed names and never user input.
    const char *header, *lines, *lineKey, *dateColumn;
    const char *noMainGoods, *quantityLabel, *noLines, *noWarehouse;
    // The error texts of the steps: header, lines, stock, total stock with ledger and the rest.
    const char *headerStep, *linesStep, *stockStep, *restStep;
};

// Both tables are filled by position: a field added to ConversionText needs its value at the same
// place in each. They live until the program ends, so the returned reference stays valid.
const ConversionText &textOf(Conversion kind)
{
    static const ConversionText split{shop::documents::Split,
                                      "cfd",
                                      "cfsp",
                                      "cfid",
                                      "cfrq",
                                      "请指定拆分商品编号。",
                                      "拆分数量",
                                      "请选择需要拆分成的商品。",
                                      "请选择拆分仓库。",
                                      "错误号：0x150010",
                                      "错误号：0x150010",
                                      "错误号：0x150010",
                                      "错误号：0x150010"};
    static const ConversionText bundle{shop::documents::Bundle,
                                       "kbd",
                                       "kbsp",
                                       "kbid",
                                       "kbrq",
                                       "请指定捆绑商品编号。",
                                       "捆绑数量",
                                       "请选择需要捆绑成的商品。",
                                       "请选择捆绑仓库。",
                                       "错误号：0x150006",
                                       "错误号：0x150007",
                                       "错误号：0x150008",
                                       "错误号：0x150009"};
    return kind == Conversion::Split ? split : bundle;
}

} // namespace

QString conversionLineKind(Conversion kind)
{
    return kind == Conversion::Split ? QStringLiteral("CF") : QStringLiteral("KB");
}

// The checks run in a fixed order and stop at the first refusal: main goods, quantity, lines,
// warehouse, handler. The first two need no query when the field is empty or the quantity
// unreadable.
SaveResult saveConversion(db::Connection &c, const ConversionEntry &entry)
{
    const ConversionText &text = textOf(entry.kind);
    // Spaces alone count as no entry, and the lookup below uses the trimmed code.
    const QString mainGoods = entry.mainGoods.trimmed();
    if (mainGoods.isEmpty())
        return SaveResult::refused(QString::fromUtf8(text.noMainGoods), ConversionField::MainGoods);
    // A rejected entry leaves the value empty, and the parser's own text is passed on as the
    // refusal.
    const Quantity quantity = parseQuantity(entry.quantity, QString::fromUtf8(text.quantityLabel));
    if (!quantity.value)
        return SaveResult::refused(quantity.refusal, ConversionField::Quantity);
    const double mainQuantity = *quantity.value;
    const bool split = entry.kind == Conversion::Split;
    const QDate today = sys::Clock::now().date();
    // Serves both the reading and the deletion of the working lines. It holds the shown number,
    // because the lines stay under it even when the save draws another: shown 5 and drawn 6 gives
    // a document 6, while the rows of tmp under 5 are deleted.
    const db::Params working{{QStringLiteral("dh"), entry.number}};

    // Stands outside the lambda because the lambda fills it while runSave holds its address.
    db::Steps steps;
    return shop::runSave(
        [&]() -> SaveResult {
            // Everything the save needs is read before its first write.
            const QVariant goodsId = db::scalar(c, QStringLiteral("SELECT id FROM spxx WHERE id = :id"),
                                                {{QStringLiteral("id"), mainGoods}});
            if (!goodsId.isValid() || goodsId.isNull())
                return SaveResult::refused(QString::fromUtf8(text.noMainGoods), ConversionField::MainGoods);
            // From here on the id as stored in spxx is used instead of the typed text, so header
            // and stock changes carry the same key.
            const QString spid = goodsId.toString();
            // Held in memory because the lines are walked twice, once to insert them and once to
            // build the stock changes.
            const db::Rows lines = db::readAll(
                c, QStringLiteral("SELECT spid, jj, sl, zje FROM tmp WHERE dh = :dh ORDER BY idate"), working);
            if (lines.isEmpty())
                return SaveResult::refused(QString::fromUtf8(text.noLines), ConversionField::Lines);
            const std::optional<qint64> warehouse = resolveChoice(c, ChoiceTable::Warehouse, entry.warehouse);
            if (!warehouse)
                return SaveResult::refused(QString::fromUtf8(text.noWarehouse), ConversionField::Warehouse);
            const std::optional<qint64> handler = resolveChoice(c, ChoiceTable::Employee, entry.handler);
            if (!handler)
                return SaveResult::refused(QStringLiteral("请选择经办人。"), ConversionField::Handler);

            // Opened after the last refusal, so a refused save has nothing to undo. An exception
            // in a step leaves this scope before the commit.
            db::Transaction t(c);
            QString number;
            steps.run(QString::fromUtf8(text.headerStep), [&] {
                number = shop::keepOrDrawDocumentNumber(c, text.kind, entry.number);
                // Read before the stock step, so the header keeps the cost price from before this
                // document's own movement. Without a stock row the inner SELECT gives null, which
                // becomes 0.
                const double cost = db::scalar(c,
                                               QStringLiteral("SELECT ifnull((SELECT cbj FROM kc WHERE ck = :ck AND "
                                                              "spid = :spid), 0)"),
                                               {{QStringLiteral("ck"), *warehouse}, {QStringLiteral("spid"), spid}})
                                        .toDouble();
                db::Query header(c, QStringLiteral("INSERT INTO %1 (id, ck, %2, spid, cbj, sl, jbr, czy, bz) "
                                                   "VALUES (:id, :ck, :rq, :spid, :cbj, :sl, :jbr, :czy, :bz)")
                                        .arg(QLatin1String(text.header), QLatin1String(text.dateColumn)));
                header.bind(QStringLiteral("id"), number);
                header.bind(QStringLiteral("ck"), *warehouse);
                header.bind(QStringLiteral("rq"), entry.date);
                header.bind(QStringLiteral("spid"), spid);
                header.bindNumber(QStringLiteral("cbj"), cost);
                header.bindNumber(QStringLiteral("sl"), mainQuantity);
                header.bind(QStringLiteral("jbr"), *handler);
                header.bind(QStringLiteral("czy"), entry.operatorName);
                header.bind(QStringLiteral("bz"), entry.remark);
                // Exactly one row has to be reported as written; any other count ends the save
                // here, before lines or stock are touched.
                if (header.exec() != 1)
                    throw db::Error(QStringLiteral("单据未写入。"));
            });
            steps.run(QString::fromUtf8(text.linesStep), [&] {
                // Prepared once and bound anew for each line. The working line's jj becomes the
                // document's dj, and zje is copied, not calculated from price and quantity.
                db::Query line(c, QStringLiteral("INSERT INTO %1 (%2, spid, dj, sl, zje, czy) "
                                                 "VALUES (:id, :spid, :dj, :sl, :zje, :czy)")
                                      .arg(QLatin1String(text.lines), QLatin1String(text.lineKey)));
                for (const db::Row &l : lines) {
                    line.bind(QStringLiteral("id"), number);
                    line.bind(QStringLiteral("spid"), l.text(QStringLiteral("spid")));
                    line.bindNumber(QStringLiteral("dj"), l.number(QStringLiteral("jj")));
                    line.bindNumber(QStringLiteral("sl"), l.number(QStringLiteral("sl")));
                    line.bindNumber(QStringLiteral("zje"), l.number(QStringLiteral("zje")));
                    line.bind(QStringLiteral("czy"), entry.operatorName);
                    line.exec();
                }
            });
            // A split takes the main goods out and puts the components in; a bundle the reverse.
            const double sign = split ? 1 : -1;
            // Splitting 2 boxes into 24 bottles gives -2 for the box and +24 for the bottle;
            // bundling the same gives +2 and -24. Goods on several lines get one entry per line.
            QVector<stock::StockChange> changes{{spid, -sign * mainQuantity, {}, 0, {}}};
            for (const db::Row &l : lines)
                changes.append({l.text(QStringLiteral("spid")), sign * l.number(QStringLiteral("sl")), {}, 0, {}});
            // The warehouse's rows and the goods' totals move under steps of their own, so that a
            // failure names which of the two failed.
            steps.run(QString::fromUtf8(text.stockStep),
                      [&] { stock::moveStock(c, *warehouse, changes, stock::TotalStock::Kept); });
            // The stock step was told to keep the totals (TotalStock::Kept), so they move here
            // once; moving them in both steps would count each change twice.
            steps.run(QString::fromUtf8(text.restStep), [&] {
                for (const stock::StockChange &change : std::as_const(changes))
                    if (!stock::moveTotalStock(c, change.spid, change.quantity))
                        throw db::Error(QStringLiteral("商品“%1”已不存在。").arg(change.spid));
                // Comes after the stock moves, so that the recalculation sees the new quantities.
                stock::recomputeLedger(c, today, *warehouse);
                if (split)
                    shop::writeLog(c, QStringLiteral("增加商品拆分单") + number, entry.operatorName);
                // Part of the same transaction, so the working lines survive a failed save and the
                // user can try again.
                db::exec(c, QStringLiteral("DELETE FROM tmp WHERE dh = :dh"), working);
                // Committing inside the step puts a failing commit under this step's error text
                // too.
                t.commit();
            });
            return SaveResult::saved(number);
        },
        &steps);
}

} // namespace inventory
