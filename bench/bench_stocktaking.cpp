// Overflow, loss and stocktaking on the large demo shop: a loss of ten lines and the correction
// of the demo's open stocktaking saved with the durable commit (as the demo made it, and with
// every count off the book), the stock of 10,000 goods moved by row and as a set, and the first
// rows of the not-counted list of the main warehouse.
#include "backoffice/core/logic/working_lines.h"
#include "backoffice/inventory/logic/loss_overflow.h"
#include "backoffice/inventory/logic/stocktaking.h"
#include "bench/harness.h"
#include "bench/kept_rows.h"
#include "common/books/stock_book.h"
#include "platform/db/transaction.h"

namespace
{

const QString kOperator = QStringLiteral("bench-inventory");

// The warehouse of the demo's open stocktaking (the one with the most counts).
qint64 countedWarehouse(db::Connection &c)
{
    return db::scalar(c, QStringLiteral("SELECT ck FROM kcpd GROUP BY ck ORDER BY count(*) DESC LIMIT 1")).toLongLong();
}

} // namespace

// A loss of ten lines of the main warehouse, saved as the overflow and loss window saves it; the
// shop is put back outside the timing.
BENCH_PAIR(LossSave10Lines, [](benchmark::internal::Benchmark *b) { b->Unit(benchmark::kMillisecond); })
{
    db::Connection &c = shop.connection();
    c.execScript(QStringLiteral("PRAGMA synchronous=FULL"));
    const bench::ReceiptSetup setup(shop);
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString dh = QStringLiteral("BSBENCH%1").arg(++round);
        std::vector<bench::KeptRows> kept;
        {
            db::Transaction t(c);
            kept.emplace_back(c, QStringLiteral("kc"), QStringLiteral("ck = :ck AND spid IN ") + setup.inList(),
                              db::Params{{QStringLiteral("ck"), setup.warehouse}});
            kept.emplace_back(c, QStringLiteral("spxx"), QStringLiteral("id IN ") + setup.inList(), db::Params{});
            kept.emplace_back(c, QStringLiteral("kcjs"), QStringLiteral("rq = :rq AND ck = :ck"),
                              db::Params{{QStringLiteral("rq"), stock::ledgerMonth(setup.date)},
                                         {QStringLiteral("ck"), setup.warehouse}});
            t.commit();
        }
        for (int i = 0; i < setup.goods.size(); ++i) {
            const shop::SaveResult added = inventory::addLine(c, inventory::LossKind::Loss, dh,
                                                              {setup.goods[i], QStringLiteral("商品"), {}, {}, {}},
                                                              QString::number(1 + i % 3), kOperator);
            if (!added.ok())
                state.SkipWithError(qPrintable(added.message));
        }
        inventory::LossOverflowEntry entry;
        entry.kind = inventory::LossKind::Loss;
        entry.number = dh;
        entry.warehouse = setup.warehouse;
        entry.handler = setup.handler;
        entry.operatorName = kOperator;
        entry.date = setup.date;
        state.ResumeTiming();

        const shop::SaveResult saved = inventory::saveLossOverflow(c, entry);

        state.PauseTiming();
        if (!saved.ok())
            state.SkipWithError(qPrintable(saved.message));
        db::Transaction undo(c);
        for (bench::KeptRows &rows : kept)
            rows.restore();
        const db::Params number{{QStringLiteral("id"), saved.number}};
        for (const char *sql : {"DELETE FROM bsd WHERE id = :id", "DELETE FROM bssp WHERE bsid = :id"})
            db::exec(c, QString::fromLatin1(sql), number);
        db::exec(c, QStringLiteral("DELETE FROM yyfy WHERE czy = :czy"), {{QStringLiteral("czy"), kOperator}});
        db::exec(c, QStringLiteral("DELETE FROM rz WHERE czy = :czy"), {{QStringLiteral("czy"), kOperator}});
        undo.commit();
        state.ResumeTiming();
    }
}

namespace
{

// The correction of the counts of the counted warehouse with the durable commit; the shop is put back
// outside the timing.
void correctCounts(benchmark::State &state, bench::Shop &shop)
{
    db::Connection &c = shop.connection();
    c.execScript(QStringLiteral("PRAGMA synchronous=FULL"));
    const qint64 ck = countedWarehouse(c);
    const QDate today = QDate::fromString(shop.lastDay(), QStringLiteral("yyyy-MM-dd"));
    state.counters["counts"] =
        db::scalar(c, QStringLiteral("SELECT count(*) FROM kcpd WHERE ck = :ck"), {{QStringLiteral("ck"), ck}})
            .toDouble();
    state.counters["changes"] =
        db::scalar(c,
                   QStringLiteral("SELECT count(*) FROM kcpd LEFT JOIN kc ON kc.spid = kcpd.spid AND kc.ck = kcpd.ck "
                                  "WHERE kcpd.ck = :ck AND kcpd.pdsl <> ifnull(kc.sl, 0)"),
                   {{QStringLiteral("ck"), ck}})
            .toDouble();
    const QString counted = QStringLiteral("(SELECT spid FROM kcpd WHERE ck = %1)").arg(ck);
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<bench::KeptRows> kept;
        {
            db::Transaction t(c);
            kept.emplace_back(c, QStringLiteral("kc"), QStringLiteral("ck = :ck AND spid IN ") + counted,
                              db::Params{{QStringLiteral("ck"), ck}});
            kept.emplace_back(
                c, QStringLiteral("spxx"),
                QStringLiteral("id IN (SELECT kcpd.spid FROM kcpd LEFT JOIN kc ON kc.spid = kcpd.spid "
                               "AND kc.ck = kcpd.ck WHERE kcpd.ck = :ck AND kcpd.pdsl <> ifnull(kc.sl, 0))"),
                db::Params{{QStringLiteral("ck"), ck}});
            kept.emplace_back(
                c, QStringLiteral("kcjs"), QStringLiteral("rq = :rq AND ck = :ck"),
                db::Params{{QStringLiteral("rq"), stock::ledgerMonth(today)}, {QStringLiteral("ck"), ck}});
            t.commit();
        }
        inventory::Correction written;
        state.ResumeTiming();

        const shop::SaveResult saved =
            inventory::correctStock(c, {ck, QStringLiteral("主仓库"), 1, kOperator, today}, &written);

        state.PauseTiming();
        if (!saved.ok())
            state.SkipWithError(qPrintable(saved.message));
        db::Transaction undo(c);
        for (bench::KeptRows &rows : kept)
            rows.restore();
        for (const QString &id : {written.overflow, written.loss})
            for (const char *sql : {"DELETE FROM byd WHERE id = :id", "DELETE FROM bysp WHERE byid = :id",
                                    "DELETE FROM bsd WHERE id = :id", "DELETE FROM bssp WHERE bsid = :id"})
                db::exec(c, QString::fromLatin1(sql), {{QStringLiteral("id"), id}});
        db::exec(c, QStringLiteral("DELETE FROM rz WHERE czy = :czy"), {{QStringLiteral("czy"), kOperator}});
        undo.commit();
        state.ResumeTiming();
    }
}

// Every count of the demo's open stocktaking one above the book (put back afterwards): the
// correction then moves as many goods items as there are counts.
class EveryCountOff
{
  public:
    explicit EveryCountOff(db::Connection &c) : m_c(c)
    {
        const qint64 ck = countedWarehouse(c);
        db::Transaction t(c);
        m_kept.emplace_back(c, QStringLiteral("kcpd"), QStringLiteral("ck = :ck"),
                            db::Params{{QStringLiteral("ck"), ck}});
        db::exec(c,
                 QStringLiteral("UPDATE kcpd SET pdsl = 1 + ifnull((SELECT kc.sl FROM kc WHERE kc.spid = kcpd.spid "
                                "AND kc.ck = kcpd.ck), 0) WHERE ck = :ck"),
                 {{QStringLiteral("ck"), ck}});
        t.commit();
    }
    ~EveryCountOff()
    {
        db::Transaction t(m_c);
        for (bench::KeptRows &rows : m_kept)
            rows.restore();
        t.commit();
    }

  private:
    db::Connection &m_c;
    std::vector<bench::KeptRows> m_kept;
};

// The stock of the counted goods moved in the warehouse and in total, one batch of 10,000
// changes written by row and as a set (rolled back outside the timing, no commit).
void moveCountedStock(benchmark::State &state, bench::Shop &shop, stock::Batch batch)
{
    db::Connection &c = shop.connection();
    const qint64 ck = countedWarehouse(c);
    QVector<stock::StockChange> changes;
    for (const db::Row &row : db::readAll(c, QStringLiteral("SELECT spid FROM kcpd WHERE ck = :ck ORDER BY rowid"),
                                          {{QStringLiteral("ck"), ck}}))
        changes.append({row.text(QStringLiteral("spid")), 1});
    state.counters["changes"] = double(changes.size());
    for (auto _ : state) {
        {
            db::Transaction t(c);
            stock::moveStock(c, ck, changes, stock::TotalStock::Moved, batch);
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
}

} // namespace

// The correction of the demo's open stocktaking (10,000 counts, one in ten off the book): the
// documents of the gains and the losses, the stock in the warehouse and in total, the log and
// the ledger, with the durable commit.
BENCH_PAIR(StocktakingCorrection,
           [](benchmark::internal::Benchmark *b) { b->Unit(benchmark::kMillisecond)->Iterations(3); })
{
    correctCounts(state, shop);
}

// The same correction with every count off the book: 10,000 goods items moved at once.
BENCH_PAIR(StocktakingCorrectionEveryCountOff,
           [](benchmark::internal::Benchmark *b) { b->Unit(benchmark::kMillisecond)->Iterations(3); })
{
    const EveryCountOff off(shop.connection());
    correctCounts(state, shop);
}

BENCH_PAIR(MoveStockBatchByRow,
           [](benchmark::internal::Benchmark *b) { b->Unit(benchmark::kMillisecond)->Iterations(3); })
{
    moveCountedStock(state, shop, stock::Batch::ByRow);
}

BENCH_PAIR(MoveStockBatchAsSet,
           [](benchmark::internal::Benchmark *b) { b->Unit(benchmark::kMillisecond)->Iterations(3); })
{
    moveCountedStock(state, shop, stock::Batch::AsSet);
}

// The not-counted list of the counted warehouse as the stocktaking window opens it: its first
// rows.
BENCH_PAIR(NotCountedListFirstRows, [](benchmark::internal::Benchmark *b) { b->Unit(benchmark::kMillisecond); })
{
    db::Connection &c = shop.connection();
    const qint64 ck = countedWarehouse(c);
    for (auto _ : state) {
        const lists::Statement s = inventory::notCountedList({ck, std::nullopt, {}});
        db::Query q(c, s.sql);
        for (const auto &p : s.params)
            q.bind(p.first, p.second);
        q.open();
        benchmark::DoNotOptimize(q.fetchedRows());
    }
}
