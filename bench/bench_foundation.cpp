// Goods lookups and a 1,000-line save on a demo shop of 250,000 goods.
#include "common/demo.h"
#include "common/schema.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

const int kGoods = 250000;

struct DemoShop {
    QTemporaryDir dir;
    std::unique_ptr<db::Connection> conn;
    DemoShop()
    {
        const QString path = QDir(dir.path()).filePath(QStringLiteral("data.mdb"));
        {
            auto c = db::Connection::create(path, "bench-key");
            shop::createShopDatabase(*c);
            shop::fillDemo(*c, kGoods);
        }
        conn = std::make_unique<db::Connection>(path, "bench-key");
    }
};

DemoShop &demo()
{
    static DemoShop shop;
    return shop;
}

// A goods row somewhere in the middle of the table.
QString sample(const char *column)
{
    return db::scalar(*demo().conn, QStringLiteral("SELECT %1 FROM spxx WHERE id = '10125000'").arg(QLatin1String(column)))
        .toString();
}

void runLookup(benchmark::State &state, const QString &sql, const QString &value)
{
    db::Query q(*demo().conn, sql);
    q.bind(QStringLiteral("v"), value);
    for (auto _ : state) {
        q.open();
        const int n = q.fetchMore(50);
        benchmark::DoNotOptimize(n);
        if (q.fetchedRows() == 0)
            state.SkipWithError("no row found");
    }
}

void BM_LookupByCode(benchmark::State &state)
{
    runLookup(state, QStringLiteral("SELECT * FROM spxx WHERE id = :v"), QStringLiteral("10125000"));
}

void BM_LookupByBarcode(benchmark::State &state)
{
    runLookup(state, QStringLiteral("SELECT * FROM spxx WHERE tm = :v"), sample("tm"));
}

void BM_ShortCodePrefixFirst50(benchmark::State &state)
{
    runLookup(state, QStringLiteral("SELECT * FROM spxx WHERE jm >= :v AND jm < :v || x'FFFF' ORDER BY jm LIMIT 50"),
              sample("jm").left(2));
}

void BM_NameFragmentFirst50(benchmark::State &state)
{
    runLookup(state, QStringLiteral("SELECT * FROM spxx WHERE spmc LIKE '%' || :v || '%' LIMIT 50"),
              sample("spmc").mid(1, 2));
}

void BM_Insert1000LinesInOneTransaction(benchmark::State &state)
{
    db::Connection &c = *demo().conn;
    int round = 0;
    for (auto _ : state) {
        const QString dh = QStringLiteral("BENCH%1").arg(++round);
        db::Transaction t(c);
        db::Query ins(c, QStringLiteral(
            "INSERT INTO tmp (dh, idate, tag, bz, spid, spmc, jm, dw, sl, jj, sj, cbj, zje, rq, czy) "
            "SELECT :dh, :idate, 1, '', id, spmc, jm, dw, :sl, jj, sj, jj, sj * :sl, '2026-03-15', 'bench' "
            "FROM spxx WHERE id = :id"));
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

} // namespace

BENCHMARK(BM_LookupByCode)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LookupByBarcode)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShortCodePrefixFirst50)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NameFragmentFirst50)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Insert1000LinesInOneTransaction)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    demo();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
