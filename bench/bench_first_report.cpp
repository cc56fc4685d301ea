// The first report of a program over the last year of business: the goods sales ranking's first
// rows (商品销售排行) and the year of sales by goods (every row, as the goods sales statistics'
// summary reads them). Each run is a process of its own, started after the shop is open, so
// that nothing of the sales digest is at hand yet: neither the keys, nor the file's pages, nor
// the room for the totals. Measured twice: as the report right after start ("Cold"), and after
// the packing thread's reading of the year (shop::warmSalesDigest(), "Warmed"), as the back
// office's first report finds it once its packing thread has run. The later runs of the same
// reports are GoodsSalesRankingFirstRows (bench_sales_stats.cpp) and YearOfSalesByGoods.
#include "backoffice/statistics/logic/goods_sales_ranking.h"
#include "backoffice/statistics/logic/goods_sales_statistics.h"
#include "bench/query_lists.h"
#include "common/sales_digest/packing.h"
#include "platform/db/query.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <cstdio>
#include <exception>
#include <thread>

namespace
{

// The child's settings, in its environment.
constexpr char kDatabase[] = "SHOP_BENCH_FIRST_REPORT_DB";
constexpr char kKey[] = "SHOP_BENCH_FIRST_REPORT_KEY"; // empty: the plain copy
constexpr char kReport[] = "SHOP_BENCH_FIRST_REPORT";  // "ranking" or "goods"
constexpr char kWarmed[] = "SHOP_BENCH_FIRST_REPORT_WARMED";
constexpr char kFrom[] = "SHOP_BENCH_FIRST_REPORT_FROM";
constexpr char kTo[] = "SHOP_BENCH_FIRST_REPORT_TO";

lists::Statement reportOf(const QString &report, const QDate &from, const QDate &to)
{
    return report == QLatin1String("ranking") ? statistics::salesRanking(from, to, QString(), QString())
                                              : statistics::salesSummary(from, to);
}

void firstReport(benchmark::State &state, bench::Shop &shop, const char *report, bool warmed)
{
    const bench::Year y = bench::lastYear(shop);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kDatabase), shop.database);
    env.insert(QString::fromLatin1(kKey),
               shop.cipher.scheme == db::Cipher::Scheme::Plain ? QString() : QString::fromLatin1(shop.cipher.key));
    env.insert(QString::fromLatin1(kReport), QString::fromLatin1(report));
    env.insert(QString::fromLatin1(kWarmed), warmed ? QStringLiteral("1") : QStringLiteral("0"));
    env.insert(QString::fromLatin1(kFrom), y.from.toString(Qt::ISODate));
    env.insert(QString::fromLatin1(kTo), y.to.toString(Qt::ISODate));
    double rows = 0;
    for (auto _ : state) {
        QProcess child;
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::SeparateChannels);
        child.start(QCoreApplication::applicationFilePath(), {});
        if (!child.waitForFinished(600000) || child.exitCode() != 0) {
            state.SkipWithError(qPrintable(QStringLiteral("the report's process failed: ") +
                                           QString::fromLocal8Bit(child.readAllStandardError())));
            break;
        }
        const QList<QByteArray> figures = child.readAllStandardOutput().trimmed().split(' ');
        if (figures.size() != 2) {
            state.SkipWithError("the report's process gave no figure");
            break;
        }
        state.SetIterationTime(figures.value(0).toDouble() / 1000);
        rows = figures.value(1).toDouble();
    }
    state.counters["rows"] = rows;
}

void manual(benchmark::internal::Benchmark *b)
{
    bench::milli(b);
    b->UseManualTime();
    b->Iterations(3);
}

const bool registered =
    bench::registerPair(
        "FirstReportRankingCold",
        [](benchmark::State &state, bench::Shop &shop) { firstReport(state, shop, "ranking", false); }, manual) &&
    bench::registerPair(
        "FirstReportRankingWarmed",
        [](benchmark::State &state, bench::Shop &shop) { firstReport(state, shop, "ranking", true); }, manual) &&
    bench::registerPair(
        "FirstReportSalesByGoodsCold",
        [](benchmark::State &state, bench::Shop &shop) { firstReport(state, shop, "goods", false); }, manual) &&
    bench::registerPair(
        "FirstReportSalesByGoodsWarmed",
        [](benchmark::State &state, bench::Shop &shop) { firstReport(state, shop, "goods", true); }, manual);

} // namespace

// The child: opens the shop as the back office does at login, reads the year as the packing
// thread does when asked (on a thread and connection of its own, closed after), then times the
// report:
// the ranking's first rows as its grid shows them, every row of the sales by goods. Prints the
// milliseconds and the rows read; -1 when not started as a child.
int firstReportChildMain(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty(kDatabase))
        return -1;
    QCoreApplication app(argc, argv);
    const QByteArray key = qEnvironmentVariable(kKey).toLatin1();
    const db::Cipher cipher = key.isEmpty() ? db::Cipher::plain() : db::Cipher::rawKey(key);
    const QString path = qEnvironmentVariable(kDatabase);
    const QDate from = QDate::fromString(qEnvironmentVariable(kFrom), Qt::ISODate);
    const QDate to = QDate::fromString(qEnvironmentVariable(kTo), Qt::ISODate);
    const QString report = qEnvironmentVariable(kReport);
    try {
        db::Connection c(path, cipher);
        db::scalar(c, QStringLiteral("SELECT count(*) FROM ckxx"));
        if (qEnvironmentVariable(kWarmed) == QLatin1String("1")) {
            // On a thread of its own, as the packing thread reads it (its memory is another's).
            std::exception_ptr failed;
            std::thread packing([&] {
                try {
                    db::Connection own(path, cipher);
                    digest::warmLineDigest(own, from, to);
                } catch (...) {
                    failed = std::current_exception();
                }
            });
            packing.join();
            if (failed)
                std::rethrow_exception(failed);
        }
        QElapsedTimer timer;
        timer.start();
        db::Query q(c);
        bench::open(q, reportOf(report, from, to));
        const int rows = report == QLatin1String("ranking") ? q.fetchMore(50) : q.fetchAll();
        std::printf("%.3f %d\n", double(timer.nsecsElapsed()) / 1e6, rows);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
