#include "common/books/document_profit.h"
#include "common/books/stock_book.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/sys/clock.h"
#include "tools/makedb/demo_shop.h"

#include <cstdio>

namespace shop
{

namespace demo
{

QByteArray number(const char *prefix, const QDateTime &t, bool fourDigitYear, bool seconds, bool millis)
{
    char buffer[40];
    const QDate d = t.date();
    const QTime time = t.time();
    int n = std::snprintf(buffer, sizeof buffer, "%s%0*d%02d%02d%02d%02d", prefix, fourDigitYear ? 4 : 2,
                          fourDigitYear ? d.year() : d.year() % 100, d.month(), d.day(), time.hour(), time.minute());
    if (seconds)
        n += std::snprintf(buffer + n, sizeof buffer - n, "%02d", time.second());
    if (millis)
        n += std::snprintf(buffer + n, sizeof buffer - n, "%d", time.msec());
    return QByteArray(buffer, n);
}

QByteArray timeText(const QDateTime &t)
{
    char buffer[24];
    const QDate d = t.date();
    const QTime time = t.time();
    const int n = std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", d.year(), d.month(), d.day(),
                                time.hour(), time.minute(), time.second());
    return QByteArray(buffer, n);
}

Demo::Demo(db::Connection &c, SideWriter &side, int goodsCount, int years, const DemoProgress &progress)
    : m_c(c), m_side(side), m_goodsCount(goodsCount), m_years(qMax(1, years)), m_progress(progress), m_rng(20260315),
      m_customerRng(20260316), m_inventoryRng(20260318)
{
}

// Partners, members and goods, and the statements of the documents.
void Demo::prepare()
{
    m_today = sys::Clock::today();
    m_first = m_today.addDays(1 - 365 * m_years);
    m_days = int(m_first.daysTo(m_today)) + 1;
    m_admin = utf8(db::scalar(m_c, QStringLiteral("SELECT mc FROM czy WHERE id = '01'")).toString());

    report(0, QStringLiteral("goods and partners"));
    db::Transaction master(m_c);
    makeMasterData();
    makeGoods();
    master.commit();
    prepareStatements();
}

// The documents, day by day.
void Demo::writeBusiness()
{
    for (int day = 0; day < m_days; ++day) {
        if (day % 31 == 0)
            m_c.execScript(QStringLiteral("BEGIN"));
        runDay(day);
        if (day % 31 == 30 || day == m_days - 1) {
            m_c.execScript(QStringLiteral("COMMIT"));
            report(2 + 78 * (day + 1) / m_days,
                   QStringLiteral("business up to %1").arg(date(day).toString(QStringLiteral("yyyy-MM-dd"))));
        }
    }
    m_inserts.clear();
}

// What the saves kept up to date: goods and stock, ledgers, day totals, counters.
void Demo::writeTotals()
{
    report(80, QStringLiteral("stock, ledgers and totals"));
    db::Transaction totals(m_c);
    // The goods go in without the trigger that adds each to the index of the goods texts:
    // the index is built from all of them at once afterwards, several times faster.
    QStringList triggers;
    for (const char *index : {"spxx_text", "spxx_spec_text"}) {
        triggers << db::scalar(m_c, QStringLiteral("SELECT sql FROM sqlite_master WHERE name = '%1_insert'")
                                        .arg(QLatin1String(index)))
                        .toString();
        m_c.execScript(QStringLiteral("DROP TRIGGER %1_insert").arg(QLatin1String(index)));
    }
    writeGoodsAndStock();
    for (const QString &trigger : std::as_const(triggers))
        m_c.execScript(trigger);
    m_c.execScript(QStringLiteral("INSERT INTO spxx_text (spxx_text) VALUES ('rebuild'); "
                                  "INSERT INTO spxx_spec_text (spxx_spec_text) VALUES ('rebuild')"));
    writeCounters();
    writeFinance();
    writePartnerRecords();
    totals.commit();
}

void Demo::prepareStatements()
{
    auto insert = [this](const char *name, const char *table, std::initializer_list<const char *> columns) {
        m_inserts.insert(QByteArray(name), std::make_shared<Insert>(m_c, table, columns));
    };
    // The retail sale lines, the statistics, the cash journal and the log go to the second writer.
    auto side = [this](const char *name, const char *table, std::initializer_list<const char *> columns) {
        m_inserts.insert(QByteArray(name), std::make_shared<Insert>(m_side, table, columns));
    };
    insert("jhd", "jhd", {"id", "ghs", "ck", "jhrq", "yfje", "sfje", "yhje", "jbr", "bz", "czy", "bid"});
    insert("jhsp", "jhsp", {"id", "jhid", "spid", "dj", "sl", "zje", "czy"});
    insert("ghsfk", "ghsfk", {"id", "ghs", "fkrq", "fkfs", "fkje", "jbr", "bz", "czy"});
    insert("lsxsd", "lsxsd",
           {"id", "kh", "ck", "xsrq", "yfje", "sfje", "yhje", "jbr", "bz", "czy", "bid", "hy", "rjid"});
    side("lsxssp", "lsxssp", {"xsid", "spid", "dj", "sl", "zje", "czy", "dzl", "zhje"});
    insert("posxsd", "posxsd", {"id", "hy", "xsrq", "yfje", "sfje", "bz", "czy", "rjid", "jbr"});
    insert("posxssp", "posxssp", {"id", "xsid", "spid", "dj", "sl", "dzl", "zhje", "zje", "czy"});
    insert("hyxsd", "hyxsd", {"id", "hy", "xsrq", "je", "jf", "ye", "bz", "czy", "zh", "ew"});
    insert("hyxssp", "hyxssp", {"id", "xsid", "spid", "dj", "sl", "zje", "czy", "dzl", "zhje"});
    insert("posthd", "posthd", {"id", "hy", "xsrq", "yfje", "sfje", "bz", "czy", "rjid", "jbr"});
    insert("posthsp", "posthsp", {"xsid", "spid", "dj", "xssl", "sl", "zje", "czy", "dzl", "zhje"});
    insert("pfxsd", "pfxsd", {"id", "kh", "ck", "xsrq", "yfje", "sfje", "jbr", "bz", "czy"});
    insert("pfxssp", "pfxssp", {"xsid", "spid", "dj", "sl", "zje", "czy", "dzl", "zhje"});
    insert("crk", "crk", {"id", "rq", "je", "cr", "syy", "czy"});
    insert("thd", "thd", {"id", "ghs", "ck", "thrq", "yfje", "sfje", "jbr", "bz", "czy", "bid"});
    insert("thsp", "thsp", {"thid", "spid", "dj", "zje", "sl", "czy"});
    insert("xsthd", "xsthd", {"id", "kh", "ck", "xsrq", "yfje", "sfje", "jbr", "bz", "czy"});
    insert("xsthsp", "xsthsp", {"xsid", "spid", "dj", "sl", "zje", "czy", "dzl", "zhje"});
    insert("khfk", "khfk", {"id", "kh", "fkrq", "fkfs", "fkje", "jbr", "bz", "czy"});
    insert("jhgl", "jhgl", {"jhid", "jh", "khid", "rq", "spid", "dj", "sl", "ckid", "jbr", "czy", "bz"});
    insert("kcdbd", "kcdbd", {"id", "dcck", "drck", "dbrq", "jbr", "bz", "czy"});
    insert("dbsp", "dbsp", {"dbid", "spid", "sl", "czy"});
    insert("cfd", "cfd", {"id", "ck", "cfrq", "spid", "cbj", "sl", "jbr", "czy", "bz"});
    insert("cfsp", "cfsp", {"cfid", "spid", "dj", "sl", "zje", "czy"});
    insert("kbd", "kbd", {"id", "ck", "kbrq", "spid", "cbj", "sl", "jbr", "czy", "bz"});
    insert("kbsp", "kbsp", {"kbid", "spid", "dj", "sl", "zje", "czy"});
    side("rz", "rz", {"sj", "czy", "nr"});
    side("tempspbd.cg", "tempspbd", {"rq", "spid", "spmc", "cg", "czy"});
    side("tempspbd.xs", "tempspbd", {"rq", "spid", "spmc", "xs", "czy"});
    side("tempspbd.xt", "tempspbd", {"rq", "spid", "spmc", "xt", "czy"});
    side("tempxsph", "tempxsph",
         {"bz", "djh", "kdrq", "spid", "spmc", "jm", "dw", "dj", "sl", "zje", "lr", "jbr", "czy", "ck", "ywf", "ggxh",
          "ys", "fdbz"});
    side("xjyh", "xjyh", {"rq", "did", "dlx", "je", "jbr", "gkmc", "ckmc", "kmmc", "bz", "zhid"});
    prepareInventoryStatements();
    m_payDebt = std::make_unique<db::BulkStatement>(
        m_c, QStringLiteral("UPDATE jhd SET sfje = sfje + :sfje, bz = :bz WHERE id = :id"));
}

// A day's business, in the order the shop works it; each area's steps are called here.
void Demo::runDay(int day)
{
    m_receiptsToday = 0;
    if (day == 0)
        openingStock();
    payDebts(day);
    restock(day);
    returnToSuppliers(day);
    tillCash(day, true);
    lendGoods(day);
    sell(day);
    takeReturns(day);
    customerReturn(day);
    customerReceipt(day);
    tillCash(day, false);
    transferStock(day);
    splitAndBundle(day);
    lossesAndOverflows(day);
    busyYear(day);
    takeStock(day);
    noteLowStock();
}

} // namespace demo

using demo::Demo;
using demo::SideTable;
using demo::sideTableOf;
using demo::SideWriter;

double demoSaleLinesPerDay(int goodsCount)
{
    return goodsCount / 55.0;
}

void fillDemo(db::Connection &c, int goodsCount, int years, const DemoProgress &progress)
{
    if (goodsCount < 0)
        goodsCount = 0;
    // A new file that nobody else has open: written without a journal, with a large cache and
    // two threads for sorting the indexes; the shop's own settings come back at the end. The
    // demo binds its numbers as numbers: the checks that keep text out of number columns are
    // left out while it writes (each such check builds a little table per row written, which
    // made the demo several times slower).
    const qint64 cacheSize = db::scalar(c, QStringLiteral("PRAGMA cache_size")).toLongLong();
    c.execScript(QStringLiteral("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; PRAGMA cache_size=-262144; "
                                "PRAGMA threads=2; PRAGMA ignore_check_constraints=ON"));

    // The sales lines digest has nothing packed yet in a new shop: its triggers (which drop the
    // blocks of the days written) are left out while the business is written, and come back at
    // the end. The back office packs the days.
    QStringList digestTriggers;
    QStringList digestTriggerNames;
    {
        // The documents' profits too, and the sales per customer and goods category: worked out
        // from all the lines at once at the end.
        db::Query q(c, QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'trigger' "
                                      "AND (name LIKE 'sales!_digest!_%' ESCAPE '!' "
                                      "OR name LIKE 'document!_profit!_%' ESCAPE '!' "
                                      "OR name LIKE 'customer!_category!_summary!_%' ESCAPE '!')"));
        q.open();
        while (q.next()) {
            digestTriggerNames << q.text("name");
            digestTriggers << q.text("sql");
        }
    }
    for (const QString &name : std::as_const(digestTriggerNames))
        c.execScript(QStringLiteral("DROP TRIGGER %1").arg(name));

    // The tables with indexes to build come first, the largest first: each is copied into the
    // shop while the second writer builds the next one's indexes.
    QList<SideTable> sideTables;
    for (const char *table : {"tempxsph", "lsxssp", "tempspbd", "xjyh", "rz"})
        sideTables << sideTableOf(c, QLatin1String(table));

    SideWriter writer(c.path() + QStringLiteral(".demo-part"), sideTables);
    Demo demo(c, writer, goodsCount, years, progress);
    demo.prepare();
    writer.start();
    demo.writeBusiness();
    writer.close();
    demo.writeTotals();

    // The second writer's tables, each copied whole into the shop's (still empty) one as soon
    // as its file is complete: those without indexes to build first.
    if (progress)
        progress(85, QStringLiteral("sale lines, statistics, cash journal and log"));
    QList<int> copyOrder;
    for (int t = 0; t < writer.tableCount(); ++t)
        if (writer.table(t).laterIndexes.isEmpty())
            copyOrder << t;
    for (int t = 0; t < writer.tableCount(); ++t)
        if (!writer.table(t).laterIndexes.isEmpty())
            copyOrder << t;
    for (int i = 0; i < copyOrder.size(); ++i) {
        const int t = copyOrder[i];
        writer.waitFor(t);
        db::exec(c, QStringLiteral("ATTACH :file AS side KEY ''"), {{QStringLiteral("file"), writer.path(t)}});
        // The name is one of the fixed list above; the file's path is bound.
        c.execScript(QStringLiteral("INSERT INTO main.%1 SELECT * FROM side.%1").arg(writer.table(t).name));
        c.execScript(QStringLiteral("DETACH side"));
        if (progress)
            progress(85 + 14 * (i + 1) / int(copyOrder.size()), QStringLiteral("%1 copied").arg(writer.table(t).name));
    }
    writer.finish();
    // The statistics summaries, as the saves keep them with every line they write.
    {
        db::Transaction summaries(c);
        stock::rebuildStatisticsSummaries(c);
        stock::rebuildDocumentProfits(c);
        summaries.commit();
    }
    for (const QString &trigger : std::as_const(digestTriggers))
        c.execScript(trigger);
    // The index of the goods texts merged into one piece.
    c.execScript(QStringLiteral("INSERT INTO spxx_text (spxx_text) VALUES ('optimize'); "
                                "INSERT INTO spxx_spec_text (spxx_spec_text) VALUES ('optimize')"));

    c.execScript(QStringLiteral("PRAGMA synchronous=FULL; PRAGMA threads=0; PRAGMA ignore_check_constraints=OFF; "
                                "PRAGMA cache_size=%1")
                     .arg(cacheSize));
    if (db::scalar(c, QStringLiteral("PRAGMA journal_mode=WAL")).toString() != QLatin1String("wal"))
        throw db::Error(QStringLiteral("数据库引擎未能启用预写日志（WAL）模式"));
    if (progress)
        progress(100, QStringLiteral("done"));
}

CreateShopResult createDemoShop(const QString &dir, const QString &iniPath, int goodsCount, int years,
                                const DemoProgress &progress)
{
    if (goodsCount <= 0)
        return createShop(dir, iniPath);
    return createShop(dir, iniPath, [&](db::Connection &c) { fillDemo(c, goodsCount, years, progress); });
}

} // namespace shop
