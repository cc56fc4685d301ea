// The data layer on the large demo shop: opening, goods lookups and searches, saves with the
// durable commit, and a year of sales grouped by goods as the statistics read it.
#include "backoffice/goods/logic/goods_save.h"
#include "bench/harness.h"
#include "common/search_text.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QDate>

namespace
{

void micro(benchmark::internal::Benchmark *b)
{
    b->Unit(benchmark::kMicrosecond);
}
void milli(benchmark::internal::Benchmark *b)
{
    b->Unit(benchmark::kMillisecond);
}
// A figure near a second, measured as the lists' footers are: the mean of three runs, the
// first of them the connection's first (it reads the digest's keys and decrypts the pages then).
void threeRuns(benchmark::internal::Benchmark *b)
{
    milli(b);
    b->Iterations(3);
}

// Runs a query and reads up to 50 rows; `expectRows` says whether it must find some.
void runQuery(benchmark::State &state, db::Connection &c, const QString &sql, const QString &value, bool expectRows)
{
    db::Query q(c, sql);
    q.bind(QStringLiteral("v"), value);
    for (auto _ : state) {
        q.open();
        benchmark::DoNotOptimize(q.fetchMore(50));
        if ((q.fetchedRows() > 0) != expectRows)
            state.SkipWithError(expectRows ? "no row found" : "a row was found");
    }
}

// Reads all rows of `q` in each run, after a change of the file outside the timing (so the
// period a connection keeps of the digest is gathered again); returns the rows of the last.
int readAfterEachChange(benchmark::State &state, bench::Shop &shop, db::Query &q)
{
    int rows = 0;
    for (auto _ : state) {
        shop.changeUntimed(state, {&q});
        q.open();
        rows = q.fetchAll();
    }
    return rows;
}

} // namespace

// Open the file, give the key, read the schema and one goods row: what a program does first
// (the connection is closed outside the timing). The first open of a process, which also pays
// for the engine's and the cipher's set-up, is OpenKeyFirstReadNewProcess (bench_startup.cpp).
BENCH_PAIR(OpenKeyFirstRead, micro)
{
    const QString id = bench::sampleGoods(shop, "id");
    for (auto _ : state) {
        auto c = shop.open();
        benchmark::DoNotOptimize(db::scalar(*c, QStringLiteral("SELECT spmc FROM spxx WHERE id = :id"), {{"id", id}}));
        state.PauseTiming();
        c.reset();
        state.ResumeTiming();
    }
}

BENCH_PAIR(LookupByCode, micro)
{
    runQuery(state, shop.connection(), QStringLiteral("SELECT * FROM spxx WHERE id = :v"),
             bench::sampleGoods(shop, "id"), true);
}

BENCH_PAIR(LookupByBarcode, micro)
{
    runQuery(state, shop.connection(), QStringLiteral("SELECT * FROM spxx WHERE tm = :v"),
             bench::sampleGoods(shop, "tm"), true);
}

BENCH_PAIR(ShortCodePrefixFirst50, micro)
{
    runQuery(state, shop.connection(),
             QStringLiteral("SELECT * FROM spxx WHERE jm >= :v AND jm < :v || x'FFFF' ORDER BY jm LIMIT 50"),
             bench::sampleGoods(shop, "jm").left(2), true);
}

namespace
{

// The goods list's search statement for a text, made as the window makes it (the index of the
// goods texts asked how to find the goods), opened, and its first rows read.
int searchFirstRows(db::Connection &c, const QString &typed)
{
    const goods::GoodsSearch search = goods::searchGoods(c, typed);
    db::Query q(c, search.sql);
    for (const auto &p : search.params)
        q.bind(p.first, p.second);
    q.open();
    q.fetchMore(50);
    return q.fetchedRows();
}

} // namespace

// The goods list's search (code, name, barcode or short code containing a text), first rows.
BENCH_PAIR(GoodsSearchFirstRows, milli)
{
    const QString typed = bench::sampleGoods(shop, "spmc").mid(2, 3);
    for (auto _ : state)
        benchmark::DoNotOptimize(searchFirstRows(shop.connection(), typed));
}

// A name that no goods item has a part of: every name is read (warm cache).
BENCH_PAIR(GoodsNameSearchNoMatch, milli)
{
    db::Query q(shop.connection(), QStringLiteral("SELECT id, spmc FROM spxx WHERE spmc LIKE :pattern ESCAPE '\\'"));
    q.bind(QStringLiteral("pattern"), shop::likePattern(QStringLiteral("没有这种商品")));
    q.open();
    q.fetchAll();
    for (auto _ : state) {
        q.open();
        benchmark::DoNotOptimize(q.fetchMore(50));
        if (q.fetchedRows() > 0)
            state.SkipWithError("a row was found");
    }
}

// The goods list's search finding nothing: the index of the goods texts names no goods item
// (warm cache).
BENCH_PAIR(GoodsSearchNoMatch, milli)
{
    const QString typed = QStringLiteral("没有这种商品");
    searchFirstRows(shop.connection(), typed);
    for (auto _ : state) {
        if (searchFirstRows(shop.connection(), typed) > 0)
            state.SkipWithError("a row was found");
    }
    state.counters["goods"] = db::scalar(shop.connection(), QStringLiteral("SELECT count(*) FROM spxx")).toDouble();
}

// A sale of ten lines saved with the durable commit: header, lines, statistics rows, cash
// journal row, in one transaction (the rows are taken out again outside the timing).
BENCH_PAIR(Insert10LineDocumentDurable, milli)
{
    db::Connection &c = shop.connection();
    c.execScript(QStringLiteral("PRAGMA synchronous=FULL"));
    QStringList goods;
    {
        db::Query q(c, QStringLiteral("SELECT id FROM spxx ORDER BY id LIMIT 10 OFFSET 1000"));
        q.open();
        while (q.next())
            goods << q.text(QStringLiteral("id"));
    }
    int round = 0;
    for (auto _ : state) {
        const QString id = QStringLiteral("BENCH%1").arg(++round);
        db::Transaction t(c);
        db::exec(c,
                 QStringLiteral("INSERT INTO lsxsd (id, kh, ck, xsrq, yfje, sfje, jbr, bz, czy) "
                                "VALUES (:id, 11, 1, '2026-03-15', 100, 100, 1, '', 'bench')"),
                 {{"id", id}});
        for (const QString &spid : std::as_const(goods)) {
            db::exec(c,
                     QStringLiteral("INSERT INTO lsxssp (xsid, spid, dj, sl, zje, czy, dzl, zhje) "
                                    "VALUES (:id, :spid, 10, 1, 10, 'bench', 1, 10)"),
                     {{"id", id}, {"spid", spid}});
            db::exec(
                c,
                QStringLiteral("INSERT INTO tempxsph (bz, djh, kdrq, spid, spmc, sl, zje, lr) "
                               "SELECT 'xs', :id, '2026-03-15', id, spmc, 1, 10, sj - jj FROM spxx WHERE id = :spid"),
                {{"id", id}, {"spid", spid}});
        }
        db::exec(
            c,
            QStringLiteral("INSERT INTO xjyh (rq, did, dlx, je, jbr, gkmc, ckmc, kmmc, bz) "
                           "VALUES ('2026-03-15', :id, '商品销售', 100, 'bench', '普通客户', '主仓库', '现金', '')"),
            {{"id", id}});
        t.commit();
        state.PauseTiming();
        db::Transaction undo(c);
        for (const char *sql : {"DELETE FROM lsxsd WHERE id = :id", "DELETE FROM lsxssp WHERE xsid = :id",
                                "DELETE FROM tempxsph WHERE djh = :id", "DELETE FROM xjyh WHERE did = :id"})
            db::exec(c, QString::fromLatin1(sql), {{"id", id}});
        undo.commit();
        state.ResumeTiming();
    }
}

BENCH_PAIR(Insert1000LinesInOneTransaction, milli)
{
    db::Connection &c = shop.connection();
    int round = 0;
    for (auto _ : state) {
        const QString dh = QStringLiteral("BENCH%1").arg(++round);
        db::Transaction t(c);
        db::Query ins(
            c, QStringLiteral("INSERT INTO tmp (dh, idate, tag, bz, spid, spmc, jm, dw, sl, jj, sj, cbj, zje, rq, czy) "
                              "SELECT :dh, :idate, 1, '', id, spmc, jm, dw, :sl, jj, sj, jj, sj * :sl, '2026-03-15', "
                              "'bench' FROM spxx WHERE id = :id"));
        for (int i = 0; i < 1000; ++i) {
            ins.bind(QStringLiteral("dh"), dh)
                .bind(QStringLiteral("idate"), QString::number(i))
                .bind(QStringLiteral("sl"), 1.0 + i % 5)
                .bind(QStringLiteral("id"), QString::number(10000001 + i * 37));
            ins.exec();
        }
        t.commit();
        state.PauseTiming();
        db::exec(c, QStringLiteral("DELETE FROM tmp WHERE dh = :dh"), {{QStringLiteral("dh"), dh}});
        state.ResumeTiming();
    }
}

// The sales summary per goods item of the statistics over the last year of business: sale
// lines of the statistics table within the dates, grouped by goods and name (from the sales
// lines digest), with the goods' supplier and cost. Written as such a report is: going through
// the goods in the index that holds their cost and supplier, each with its totals, so that the
// goods' own rows (33 MB on the demo shop) do not push the year's blocks out of the page cache.
BENCH_PAIR(YearOfSalesByGoods, threeRuns)
{
    db::Connection &c = shop.connection();
    const QDate last = QDate::fromString(shop.lastDay(), QStringLiteral("yyyy-MM-dd"));
    db::Query q(c, QStringLiteral("SELECT t.spid, t.spmc, g.ghsmc, t.sl, t.zje, t.zje - s.jj * t.sl AS lr, "
                                  "(t.zje - s.jj * t.sl) / CASE WHEN t.zje = 0 THEN 1 ELSE t.zje END * 100 AS lrl "
                                  "FROM spxx s CROSS JOIN line_totals('tempxsph', :d1, :d2, s.id) t "
                                  "LEFT JOIN ghsxx g ON g.id = s.zhghs"));
    q.bind(QStringLiteral("d1"), last.addDays(-364)).bind(QStringLiteral("d2"), last);
    state.counters["goods"] = readAfterEachChange(state, shop, q);
    // Counted from the digest: counting the lines themselves would read their table's index
    // through the page cache and leave the next benchmark a cache with nothing of its own.
    state.counters["lines"] = db::scalar(c, QStringLiteral("SELECT total(n) FROM line_totals('tempxsph', :d1, :d2)"),
                                         {{"d1", last.addDays(-364)}, {"d2", last}})
                                  .toDouble();
}

namespace
{

// A year of one digest source's lines summed per goods item (count, quantity, amount, price
// times quantity), up to the demo's last day: through the digest (line_totals(), the period the
// connection keeps dropped before each run) or plainly, the documents of the year met by their
// date and their lines grouped. What the wholesale and customer return lists' footers, and the
// suppliers' summary (the returns), read.
void sourceYear(benchmark::State &state, bench::Shop &shop, const char *lines, const char *documents, bool digest)
{
    db::Connection &c = shop.connection();
    const QDate last = QDate::fromString(shop.lastDay(), QStringLiteral("yyyy-MM-dd"));
    const QString sql =
        digest ? QStringLiteral("SELECT spid, n, sl, zje, djsl, lrsl FROM line_totals('%1', :d1, :d2)")
                     .arg(QLatin1String(lines))
               : QStringLiteral("SELECT l.spid, count(*), sum(l.sl), sum(l.zje), "
                                "total(CASE WHEN l.dj IS NOT NULL AND l.sl IS NOT NULL THEN l.dj * l.sl END), "
                                "total(CASE WHEN l.dj IS NOT NULL AND l.sl IS NOT NULL THEN l.sl END) "
                                "FROM %2 d INNER JOIN %1 l ON l.xsid = d.id WHERE d.xsrq BETWEEN :d1 AND :d2 "
                                "GROUP BY l.spid")
                     .arg(QLatin1String(lines), QLatin1String(documents));
    db::Query q(c, sql);
    q.bind(QStringLiteral("d1"), last.addDays(-364))
        .bind(QStringLiteral("d2"), last.toString(Qt::ISODate) + QStringLiteral(" 23:59:59"));
    state.counters["goods"] = readAfterEachChange(state, shop, q);
    state.counters["documents"] =
        db::scalar(
            c, QStringLiteral("SELECT count(*) FROM %1 WHERE xsrq BETWEEN :d1 AND :d2").arg(QLatin1String(documents)),
            {{"d1", last.addDays(-364)}, {"d2", last.toString(Qt::ISODate) + QStringLiteral(" 23:59:59")}})
            .toDouble();
}

} // namespace

BENCH_PAIR(YearOfReturnsByGoodsPlain, milli)
{
    sourceYear(state, shop, "xsthsp", "xsthd", false);
}
BENCH_PAIR(YearOfWholesaleByGoodsDigest, milli)
{
    sourceYear(state, shop, "pfxssp", "pfxsd", true);
}
BENCH_PAIR(YearOfWholesaleByGoodsPlain, milli)
{
    sourceYear(state, shop, "pfxssp", "pfxsd", false);
}
