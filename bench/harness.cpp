/*
 * Runs the registered benchmarks on two copies of one demo shop, encrypted and plain, and prints
 * the two figures side by side with their ratio. Registration happens during static initialisation
 * and stores only names and functions. main() then has the shops made or checked, upgraded and
 * packed before the library runs anything. Each run receives its Shop, whose shared connection
 * opens on first use and is kept from then on, so paths and cipher must be set before that. The
 * reporter gathers the figures as runs end and prints the table last.
 */
#include "bench/harness.h"
#include "common/install.h"
#include "common/sales_digest/sales_digest.h"
#include "common/schema.h"
#include "platform/db/convert.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "tools/makedb/demo.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QSettings>
#include <QStandardPaths>
#include <cstdio>
#include <vector>

namespace bench
{

namespace
{

// Raised whenever the demo generator writes different rows: a kept shop is then made again.
const char kDemoVersion[] = "demo-3";

// Unset, unreadable, zero and negative values all give the fallback: SHOP_BENCH_YEARS=0 means 3
// years, not an empty shop.
int setting(const char *name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

QString cacheFolder()
{
    QString base = qEnvironmentVariable("XDG_CACHE_HOME");
    if (base.isEmpty())
        base = QDir::home().filePath(QStringLiteral(".cache"));
    return QDir(base).filePath(QStringLiteral("shop-bench"));
}

// What the kept shop must match: the schema of this build and the demo's size and version.
QByteArray shopSignature(const QString &scratch, int goods, int years)
{
    // Leftovers of an interrupted run go first, with SQLite's side files, so the schema is read
    // from a newly created database.
    for (const char *suffix : {"", "-wal", "-shm"})
        QFile::remove(scratch + QLatin1String(suffix));
    QString schema;
    {
        // The inner block ends the connection before its files are removed below. Sorting by name
        // makes the schema text independent of the order in which tables and indexes were created.
        auto c = db::Connection::create(scratch, db::Cipher::plain());
        shop::createShopDatabase(*c);
        schema = db::scalar(*c, QStringLiteral("SELECT group_concat(sql, ';') FROM (SELECT sql FROM sqlite_master "
                                               "WHERE sql IS NOT NULL ORDER BY name)"))
                     .toString();
    }
    for (const char *suffix : {"", "-wal", "-shm"})
        QFile::remove(scratch + QLatin1String(suffix));
    // With the default sizes the hashed text ends in "|250000|3|demo-3", so a change of schema,
    // size or demo version each gives another signature.
    return QCryptographicHash::hash(
               (schema + QStringLiteral("|%1|%2|%3").arg(goods).arg(years).arg(QLatin1String(kDemoVersion))).toUtf8(),
               QCryptographicHash::Sha256)
        .toHex();
}

// Holds both shops for the life of the process; shops() has the one instance. The constructor's
// order matters: paths first, then the files, then the key, and only then the first connection.
struct Shops {
    Shop encrypted{Variant::Encrypted};
    Shop plain{Variant::Plain};

    Shops()
    {
        const int goods = setting("SHOP_BENCH_GOODS", 250000);
        const int years = setting("SHOP_BENCH_YEARS", 3);
        const QDir cache(cacheFolder());
        cache.mkpath(QStringLiteral("."));
        // A shop made by `makedb --demo` is taken as it is; the demo shop of the cache is made
        // again whenever this build's schema or demo differs from the one it was made by.
        const QString given = qEnvironmentVariable("SHOP_BENCH_SHOP");
        // The sizes are part of the folder name, as in demo-250000-3, so shops of different sizes
        // are kept side by side.
        const QString folder =
            given.isEmpty() ? cache.filePath(QStringLiteral("demo-%1-%2").arg(goods).arg(years)) : given;
        // Must come before the existence checks below, which read the database paths it sets.
        setFolders(folder);
        if (given.isEmpty()) {
            const QString signatureFile = QDir(folder).filePath(QStringLiteral("signature"));
            const QByteArray signature = shopSignature(cache.filePath(QStringLiteral("schema.db")), goods, years);
            QFile kept(signatureFile);
            // A missing signature file counts as not current, and so does a missing database of
            // either shop. A given shop skips this check and is never remade.
            const bool current = kept.open(QIODevice::ReadOnly) && kept.readAll() == signature &&
                                 QFile::exists(encrypted.database) && QFile::exists(plain.database);
            kept.close();
            if (!current)
                make(folder, goods, years, signature, signatureFile);
        } else if (!QFile::exists(encrypted.database)) {
            qFatal("SHOP_BENCH_SHOP: no shop in %s", qPrintable(folder));
        }
        // make() has set this already for its own copy, but for a kept or given shop this is where
        // the key is first read. It has to precede connection(), which keeps whatever cipher it
        // opened with.
        encrypted.cipher = db::Cipher::rawKey(shopKey(folder));
        // Reached only for a given shop: in the cache, a missing plain copy has already led to
        // make().
        if (!QFile::exists(plain.database))
            makePlainCopy();
        // A shop of an older schema is measured as the programs would find it once they have
        // opened it.
        for (Shop *s : {&encrypted, &plain})
            shop::upgradeShopDatabase(s->connection());
        // The back office packs the sales lines digest of past days as it runs; a shop it has
        // not yet run on is packed here first (timed apart).
        for (Shop *s : {&encrypted, &plain}) {
            QElapsedTimer timer;
            timer.start();
            const int days = shop::refreshSalesDigest(s->connection(), QDate::currentDate());
            if (days > 0)
                std::fprintf(stderr, "  sales digest: %d days packed in %.1f s\n", days, timer.elapsed() / 1000.0);
        }
    }

    // The plain folder lies inside the shop folder, so removing the shop folder removes both
    // copies. The encrypted shop's cipher is left alone, since shop.ini may not exist yet.
    void setFolders(const QString &folder)
    {
        encrypted.folder = folder;
        encrypted.database = QDir(folder).filePath(QStringLiteral("data/data.mdb"));
        plain.folder = QDir(folder).filePath(QStringLiteral("plain"));
        plain.database = QDir(plain.folder).filePath(QStringLiteral("data/data.mdb"));
        plain.cipher = db::Cipher::plain();
    }

    // A missing file or entry gives an empty key rather than an error here.
    static QByteArray shopKey(const QString &folder)
    {
        return QSettings(QDir(folder).filePath(QStringLiteral("shop.ini")), QSettings::IniFormat)
            .value(QStringLiteral("shop/DatabasePassword"))
            .toString()
            .toLatin1();
    }

    // Needs encrypted.cipher to be set, as the source is read through it.
    void makePlainCopy()
    {
        QElapsedTimer timer;
        timer.start();
        QDir().mkpath(QFileInfo(plain.database).absolutePath());
        db::copyDatabaseFile(encrypted.database, encrypted.cipher, plain.database, db::Cipher::plain(),
                             db::CopyCheck::RowCounts);
        std::fprintf(stderr, "  plain copy made in %.1f s\n", timer.elapsed() / 1000.0);
    }

    // Deletes the folder with its old signature and writes the new one last. A run broken off
    // midway therefore leaves no signature, and the next run starts over.
    void make(const QString &folder, int goods, int years, const QByteArray &signature, const QString &signatureFile)
    {
        QDir(folder).removeRecursively();
        QElapsedTimer timer;
        timer.start();
        std::fprintf(stderr, "Making the demo shop of %d goods and %d years in %s\n", goods, years, qPrintable(folder));
        int shown = -1;
        const shop::CreateShopResult made =
            shop::createDemoShop(folder, QDir(folder).filePath(QStringLiteral("shop.ini")), goods, years,
                                 [&](int percent, const QString &stage) {
                                     // Integer division lets a line through only when the tens
                                     // change: 19 to 20 prints, 20 to 27 does not.
                                     if (percent / 10 != shown / 10)
                                         std::fprintf(stderr, "  %3d%%  %6.1f s  %s\n", percent,
                                                      timer.elapsed() / 1000.0, qPrintable(stage));
                                     shown = percent;
                                 });
        if (!made.ok)
            qFatal("demo shop: %s", qPrintable(made.error));
        std::fprintf(stderr, "  made in %.1f s\n", timer.elapsed() / 1000.0);
        encrypted.cipher = db::Cipher::rawKey(shopKey(folder));
        makePlainCopy();
        QFile out(signatureFile);
        if (out.open(QIODevice::WriteOnly))
            out.write(signature);
    }
};

// The static is built by the first call, which may take long; main() makes that call before the
// benchmarks run.
Shops &shops()
{
    static Shops all;
    return all;
}

// These words become part of the benchmark names, and PairReporter recognises the plain shop by
// the second one. Change them together.
const char *variantName(Variant v)
{
    return v == Variant::Encrypted ? "encrypted" : "plain";
}

// The console report, then a table of each figure on both shops and their ratio.
class PairReporter : public benchmark::ConsoleReporter
{
  public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            // With --benchmark_repetitions the median of the repetitions is the figure.
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            // Failed runs and aggregates such as mean or stddev are left out. Single repetitions
            // are recorded too, but the median is reported after them and overwrites their figure.
            if (run.error_occurred || !(run.run_type == Run::RT_Iteration || median))
                continue;
            // "Name/encrypted" and "Name/plain"; a figure of the encrypted shop alone has no suffix.
            const QString name = QString::fromStdString(run.benchmark_name());
            // Splits at the first slash. For "XFooter/plain/iterations:3" the figure is "XFooter",
            // and the rest is only tested for how it starts, so what the library appends does no
            // harm.
            const int slash = name.indexOf(QLatin1Char('/'));
            const QString figure = slash < 0 ? name : name.left(slash);
            Figure &f = m_figures[figure];
            const auto size = run.counters.find(kMegabytes);
            const bool memory = size != run.counters.end();
            (name.mid(slash + 1).startsWith(QLatin1String("plain")) ? f.plain : f.encrypted) =
                memory ? double(size->second) : run.GetAdjustedRealTime();
            f.unit = memory ? "MB" : benchmark::GetTimeUnitString(run.time_unit);
            // The map sorts by name; this list keeps the order in which figures were first
            // reported, for the table.
            if (!m_order.contains(figure))
                m_order << figure;
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\n%-42s %14s %14s %8s\n", "figure", "encrypted", "plain", "ratio");
        for (const QString &name : std::as_const(m_order)) {
            const Figure &f = m_figures[name];
            const QString encrypted =
                f.encrypted < 0 ? QStringLiteral("-")
                                : QStringLiteral("%1 %2").arg(f.encrypted, 0, 'f', 3).arg(QLatin1String(f.unit));
            const QString plain = f.plain < 0
                                      ? QStringLiteral("-")
                                      : QStringLiteral("%1 %2").arg(f.plain, 0, 'f', 3).arg(QLatin1String(f.unit));
            // A ratio needs both figures: 3.0 ms encrypted and 2.0 ms plain give 1.50. Both sides
            // share one unit because registerPair() configures them alike.
            const QString ratio =
                f.encrypted > 0 && f.plain > 0 ? QString::number(f.encrypted / f.plain, 'f', 2) : QStringLiteral("-");
            std::printf("%-42s %14s %14s %8s\n", qPrintable(name), qPrintable(encrypted), qPrintable(plain),
                        qPrintable(ratio));
        }
        std::fflush(stdout);
    }

  private:
    // -1 marks a shop without a figure, printed as "-".
    struct Figure {
        double encrypted = -1, plain = -1;
        const char *unit = "";
    };
    QMap<QString, Figure> m_figures;
    QStringList m_order;
};

// Takes the first number after the field name, which the kernel gives in kB: "VmRSS: 20480 kB"
// becomes 20. Returns -1 where the file cannot be opened or lacks the field.
double statusMegabytes(const char *field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

} // namespace

double residentMegabytes()
{
    return statusMegabytes("VmRSS:");
}
// The kernel's high-water mark covers the whole life of the process, so work done earlier in it
// counts too.
double peakResidentMegabytes()
{
    return statusMegabytes("VmHWM:");
}

db::Connection &Shop::connection()
{
    if (!m_connection)
        m_connection = open();
    return *m_connection;
}

std::unique_ptr<db::Connection> Shop::open() const
{
    return std::make_unique<db::Connection>(database, cipher);
}

QString Shop::lastDay()
{
    return db::scalar(connection(), QStringLiteral("SELECT max(xsrq) FROM lsxsd")).toString();
}

Shop &shop(Variant variant)
{
    return variant == Variant::Encrypted ? shops().encrypted : shops().plain;
}

// The lambda keeps its own copy of `run`, as it outlives this call, and asks for shop(v) only when
// the benchmark runs. Registering thus makes no shop before main(). The result exists so that a
// static can be initialised with it.
bool registerPair(const char *name, const Run &run, const Configure &configure)
{
    for (Variant v : {Variant::Encrypted, Variant::Plain}) {
        const std::string full = std::string(name) + '/' + variantName(v);
        benchmark::internal::Benchmark *b =
            benchmark::RegisterBenchmark(full.c_str(), [run, v](benchmark::State &state) { run(state, shop(v)); });
        if (configure)
            configure(b);
    }
    return true;
}

void Shop::change()
{
    db::Transaction change(connection());
    db::exec(connection(), QStringLiteral("UPDATE xtcs SET xt = xt"));
    change.rollback();
}

// The queries are closed first, so none of them is still open across the write and its rollback.
void Shop::changeUntimed(benchmark::State &state, std::initializer_list<db::Query *> closed)
{
    state.PauseTiming();
    for (db::Query *q : closed)
        q->close();
    change();
    state.ResumeTiming();
}

// A column name cannot be bound, so it is spliced into the SQL: pass fixed names only. With 250000
// rows the offset is 125000.
QString sampleGoods(Shop &shop, const char *column)
{
    return db::scalar(shop.connection(), QStringLiteral("SELECT %1 FROM spxx ORDER BY id LIMIT 1 OFFSET "
                                                        "(SELECT count(*) / 2 FROM spxx)")
                                             .arg(QLatin1String(column)))
        .toString();
}

} // namespace bench

// Set by a benchmark file that runs a child process of this program in its own role.
int benchChildMain(int argc, char **argv);
int firstReportChildMain(int argc, char **argv);

int main(int argc, char **argv)
{
    // A result of 0 or more means this process was a child with its own role and is done; a
    // negative one goes on. Asked before anything else, so a child makes neither the application
    // nor the shops here.
    if (const int rc = benchChildMain(argc, argv); rc >= 0)
        return rc;
    if (const int rc = firstReportChildMain(argc, argv); rc >= 0)
        return rc;
    // Has to be set before QApplication, which reads it. Windows then need no display, while a
    // platform chosen by the user stays.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The library removes the flags it knows from argv; a leftover ends the program before any
    // shop is made.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    bench::shops(); // both shops are made before any timing
    bench::PairReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
