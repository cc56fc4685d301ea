// Inventory saves on the large demo shop, durable commit and month rows included: a transfer of ten
// lines between the two first warehouses, and a split of one goods item into ten components. They
// are saved on a day before the demo's first; what each wrote is taken out again outside the
// timing, so the kept shop stays as the demo made it.
#include "backoffice/core/logic/working_lines.h"
#include "backoffice/inventory/logic/split_bundle_save.h"
#include "backoffice/inventory/logic/transfer_save.h"
#include "bench/harness.h"
#include "common/books/stock_book.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/sys/clock.h"

namespace
{

// Times two stock documents, a transfer and a split, against a copy of the shop that must look the
// same after each round. Both benchmarks first call startInventoryBench, which sets the clock and
// picks the warehouses, handler and goods. Each round then enters its working lines with the timer
// stopped, times the save call alone, and hands takeOut the opposite stock moves and the deletes
// for the document's rows. The clock is shared state, so each way out of a benchmark sets it back.
// BenchDay must lie in a month without ledger rows of the shop's own, because takeOut deletes that
// whole month.
const QDate BenchDay(2000, 1, 1);

struct Place {
    inventory::Choice out, in, handler;
    QStringList goods; // eleven goods items stocked in the out-warehouse
};

// On failure this marks the benchmark as skipped and returns nullopt, but the clock has already
// been moved by then, so the caller must reset it in that case too.
std::optional<Place> startInventoryBench(benchmark::State &state, db::Connection &c)
{
    // SQLite refuses to change this setting inside a transaction, so it is made before any is
    // opened. It holds for the connection, not for one save.
    c.execScript(QStringLiteral("PRAGMA synchronous=FULL"));
    sys::Clock::set(QDateTime(BenchDay, QTime(12, 0)));
    Place p;
    const db::Rows warehouses = db::readAll(c, QStringLiteral("SELECT id, ckmc FROM ckxx ORDER BY id LIMIT 2"));
    const db::Rows handler = db::readAll(c, QStringLiteral("SELECT id, ygmc FROM ygxx ORDER BY id LIMIT 1"));
    if (warehouses.size() < 2 || handler.isEmpty()) {
        state.SkipWithError("two warehouses and an employee are needed");
        return std::nullopt;
    }
    const auto choice = [](const db::Row &row, const char *name) {
        return inventory::Choice{row.integer(QStringLiteral("id")), row.text(QLatin1String(name))};
    };
    p.out = choice(warehouses[0], "ckmc");
    p.in = choice(warehouses[1], "ckmc");
    p.handler = choice(handler.first(), "ygmc");
    // Goods are taken from the middle of the warehouse's stock rows: with 1000 rows the offset is
    // 500 and rows 501 to 511 are read. At least 21 rows are needed, since 20 give an offset of 10
    // and leave only ten.
    for (const db::Row &row : db::readAll(c,
                                          QStringLiteral("SELECT spid FROM kc WHERE ck = :ck ORDER BY id LIMIT 11 "
                                                         "OFFSET (SELECT count(*) / 2 FROM kc WHERE ck = :ck)"),
                                          {{QStringLiteral("ck"), *p.out.id}}))
        p.goods << row.text(QStringLiteral("spid"));
    if (p.goods.size() != 11) {
        state.SkipWithError("fewer than eleven goods in the first warehouse");
        return std::nullopt;
    }
    return p;
}

// The stock moves of a saved document undone, its rows and the bench month's ledger rows deleted.
void takeOut(db::Connection &c, const QVector<QPair<qint64, stock::StockChange>> &moves, stock::TotalStock total,
             std::initializer_list<const char *> rows, const QString &number)
{
    db::Transaction t(c);
    // The caller passes the reverse of what the save did, each move paired with the id of the
    // warehouse it applies to.
    for (const auto &[ck, change] : moves)
        stock::moveStock(c, ck, {change}, total);
    for (const char *sql : rows)
        db::exec(c, QString::fromUtf8(sql), {{QStringLiteral("n"), number}});
    // Not limited to the document or its warehouses: every ledger row of the bench month goes.
    db::exec(c, QStringLiteral("DELETE FROM kcjs WHERE rq = :rq"),
             {{QStringLiteral("rq"), stock::ledgerMonth(BenchDay)}});
    // Matches log texts that end in the number, so DBBENCH1 does not also catch a text ending in
    // DBBENCH11.
    db::exec(c, QStringLiteral("DELETE FROM rz WHERE nr LIKE '%' || :n"), {{QStringLiteral("n"), number}});
    t.commit();
}

} // namespace

BENCH_PAIR(TransferSaveTenLines,
           [](benchmark::internal::Benchmark *b) { b->Unit(benchmark::kMillisecond)->Iterations(100); })
{
    db::Connection &c = shop.connection();
    const std::optional<Place> started = startInventoryBench(state, c);
    if (!started) {
        sys::Clock::set({});
        return;
    }
    const Place &p = *started;
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString number = QStringLiteral("DBBENCH%1").arg(++n);
        // Uses goods 0 to 9; the eleventh is needed only by the split.
        for (int i = 0; i < 10; ++i)
            inventory::addTransferLine(c, number, p.goods[i], 1, QStringLiteral("bench"));
        state.ResumeTiming();
        const inventory::SaveResult result =
            inventory::saveTransfer(c, {number, p.out, p.in, p.handler, QString(), QStringLiteral("bench")});
        state.PauseTiming();
        if (!result.ok())
            state.SkipWithError(qPrintable(result.message));
        QVector<QPair<qint64, stock::StockChange>> back;
        // One piece of each goods item went from the out-warehouse to the in-warehouse, so the way
        // back is +1 and -1, twenty moves in all. The two cancel out per item, which is why the
        // total is passed as Kept.
        for (int i = 0; i < 10; ++i) {
            back.append({*p.out.id, {p.goods[i], 1, {}, 0, {}}});
            back.append({*p.in.id, {p.goods[i], -1, {}, 0, {}}});
        }
        takeOut(c, back, stock::TotalStock::Kept,
                {"DELETE FROM kcdbd WHERE id = :n", "DELETE FROM dbsp WHERE dbid = :n"}, result.number);
        // The timer must be running again before the next round, because PauseTiming expects a
        // running timer.
        state.ResumeTiming();
    }
    sys::Clock::set({});
}

BENCH_PAIR(SplitSaveTenComponents,
           [](benchmark::internal::Benchmark *b) { b->Unit(benchmark::kMillisecond)->Iterations(100); })
{
    db::Connection &c = shop.connection();
    const std::optional<Place> started = startInventoryBench(state, c);
    if (!started) {
        sys::Clock::set({});
        return;
    }
    const Place &p = *started;
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString number = QStringLiteral("CFBENCH%1").arg(++n);
        // Item 0 is the one being split, so the components are items 1 to 10. The lines carry the
        // same number as the entry below.
        for (int i = 1; i <= 10; ++i) {
            lines::NewLine line;
            line.dh = number;
            line.bz = QStringLiteral("CF");
            line.spid = p.goods[i];
            line.quantity = 2;
            line.price = 1;
            line.state = lines::State::Confirmed;
            lines::addLine(c, line, lines::Direction::Unreserved);
        }
        inventory::ConversionEntry entry;
        entry.kind = inventory::Conversion::Split;
        entry.number = number;
        entry.warehouse = p.out;
        entry.date = BenchDay;
        entry.mainGoods = p.goods[0];
        entry.quantity = QStringLiteral("1");
        entry.handler = p.handler;
        entry.operatorName = QStringLiteral("bench");
        state.ResumeTiming();
        const inventory::SaveResult result = inventory::saveConversion(c, entry);
        state.PauseTiming();
        if (!result.ok())
            state.SkipWithError(qPrintable(result.message));
        // The split took one piece of item 0 and added two of each component. Undoing it is +1 and
        // ten times -2; the pieces in stock change by 19 overall, so the total is passed as Moved.
        QVector<QPair<qint64, stock::StockChange>> back{{*p.out.id, {p.goods[0], 1, {}, 0, {}}}};
        for (int i = 1; i <= 10; ++i)
            back.append({*p.out.id, {p.goods[i], -2, {}, 0, {}}});
        takeOut(c, back, stock::TotalStock::Moved,
                {"DELETE FROM cfd WHERE id = :n", "DELETE FROM cfsp WHERE cfid = :n"}, result.number);
        state.ResumeTiming();
    }
    sys::Clock::set({});
}
