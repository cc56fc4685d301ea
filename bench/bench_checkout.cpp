// The till's checkout and return on the large demo shop: a bill of ten lines saved as a sale (stock per
// warehouse and in total, cash account, month ledger, retail sale and its lines, the till's
// header, log, statistics, day totals, cash journal), durable commit included. The bills are
// sold on a day before the demo's first; what each one wrote is taken out again outside the
// timing, so the kept shop stays as the demo made it.
#include "bench/harness.h"
#include "common/books/stock_book.h"
#include "common/docno.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/sys/clock.h"
#include "till/logic/bill_save.h"
#include "till/logic/checkout_save.h"
#include "till/logic/return_save.h"

#include <functional>

namespace
{

const QDate BenchDay(2000, 1, 1);

struct Sale {
    QString warehouse, employee;
    qint64 ck = 0;
    QStringList goods; // ten goods items stocked in the till's warehouse
    QVector<double> prices;
};

Sale sale(db::Connection &c)
{
    Sale s;
    const db::Rows warehouse =
        db::readAll(c, QStringLiteral("SELECT id, ckmc FROM ckxx ORDER BY posck DESC, id LIMIT 1"));
    s.ck = warehouse.first().integer(QStringLiteral("id"));
    s.warehouse = warehouse.first().text(QStringLiteral("ckmc"));
    s.employee = db::scalar(c, QStringLiteral("SELECT ygmc FROM ygxx ORDER BY id LIMIT 1")).toString();
    for (const db::Row &row :
         db::readAll(c,
                     QStringLiteral("SELECT spxx.id, spxx.sj FROM kc JOIN spxx ON spxx.id = kc.spid "
                                    "WHERE kc.ck = :ck ORDER BY kc.id LIMIT 10 "
                                    "OFFSET (SELECT count(*) / 2 FROM kc WHERE ck = :ck)"),
                     {{QStringLiteral("ck"), s.ck}})) {
        s.goods << row.text(QStringLiteral("id"));
        s.prices << row.number(QStringLiteral("sj"));
    }
    return s;
}

// A bill of ten lines as the sale window writes them, in one transaction.
QString writeBill(db::Connection &c, const Sale &s)
{
    db::Transaction t(c);
    const QString bill = shop::newDocumentNumber(c, shop::documents::CounterBill);
    for (int i = 0; i < s.goods.size(); ++i)
        till::writeLine(c, {bill, s.goods[i], s.prices[i], QString::number(1 + i % 3), 1.0, QStringLiteral("bench")});
    t.commit();
    return bill;
}

// Takes a saved till document out again: the stock of its lines (read by `linesSql`, parameter
// :xsid) moves by `sign` × their quantity, per warehouse and in total; `more` runs; the money it
// booked goes back into the cash account; its statistics, journal and log rows and the rows of
// `documentSql` (parameter :b) are deleted.
void takeOut(db::Connection &c, const Sale &s, const QString &number, const char *linesSql, double sign,
             const std::function<void()> &more, std::initializer_list<const char *> documentSql)
{
    db::Transaction t(c);
    QVector<stock::StockChange> back;
    for (const db::Row &line : db::readAll(c, QString::fromUtf8(linesSql), {{QStringLiteral("xsid"), number}})) {
        const double sl = line.number(QStringLiteral("sl"));
        back.append({line.text(QStringLiteral("spid")), sign * sl, std::nullopt, -sign * sl});
    }
    stock::moveStock(c, s.ck, back, stock::TotalStock::Moved);
    if (more)
        more();
    const double booked =
        db::scalar(c, QStringLiteral("SELECT je FROM xjyh WHERE did = :did"), {{QStringLiteral("did"), number}})
            .toDouble();
    stock::moveAccountBalance(c, {BenchDay, number, QString(), -booked});
    for (const char *sql : documentSql)
        db::exec(c, QString::fromUtf8(sql), {{QStringLiteral("b"), number}});
    stock::removeStatisticsLines(c, number);
    for (const char *sql : {"DELETE FROM xjyh WHERE did = :b",
                            "DELETE FROM rz WHERE sj = '2000-01-01 12:00:00' AND czy = 'bench' AND nr LIKE '%' || :b "
                            "|| '%'"})
        db::exec(c, QString::fromUtf8(sql), {{QStringLiteral("b"), number}});
    db::exec(c, QStringLiteral("DELETE FROM tempspbd WHERE rq = '2000-01-01' AND czy = 'bench'"));
    t.commit();
}

// Takes a saved bill out again: its stock, cash and counters back, its rows deleted.
void takeBack(db::Connection &c, const Sale &s, const QString &bill)
{
    takeOut(
        c, s, bill, "SELECT spid, sl FROM posxssp WHERE xsid = :xsid", 1,
        [&] {
            db::exec(c,
                     QStringLiteral("UPDATE spxx SET xspl = xspl - (SELECT count(*) FROM posxssp WHERE xsid = :xsid "
                                    "AND spid = spxx.id) WHERE id IN (SELECT spid FROM posxssp WHERE xsid = :xsid)"),
                     {{QStringLiteral("xsid"), bill}});
        },
        {"DELETE FROM lsxsd WHERE id = :b", "DELETE FROM lsxssp WHERE xsid = :b", "DELETE FROM posxsd WHERE id = :b",
         "DELETE FROM posxssp WHERE xsid = :b"});
}

// The bench day's ledger and day rows, and the bills of a run that was stopped half-way.
void clearBenchDay(db::Connection &c, const Sale &s)
{
    for (const db::Row &left : db::readAll(c, QStringLiteral("SELECT id FROM lsxsd WHERE id GLOB 'XS000101*'")))
        takeBack(c, s, left.text(QStringLiteral("id")));
    db::Transaction t(c);
    db::exec(c, QStringLiteral("DELETE FROM posxssp WHERE xsid GLOB 'XS000101*'"));
    db::exec(c, QStringLiteral("DELETE FROM tempyyfx WHERE rq = '2000-01-01'"));
    db::exec(c, QStringLiteral("DELETE FROM kcjs WHERE rq = '2000-01'"));
    t.commit();
}

// The start of a till benchmark: durable commits, the clock on the bench day, the goods of the
// sale and a clean bench day. Nothing (the benchmark skipped) when the till's warehouse stocks
// fewer than ten goods.
std::optional<Sale> startTillBench(benchmark::State &state, db::Connection &c)
{
    c.execScript(QStringLiteral("PRAGMA synchronous=FULL"));
    sys::Clock::set(QDateTime(BenchDay, QTime(12, 0)));
    Sale s = sale(c);
    if (s.goods.size() != 10) {
        state.SkipWithError("fewer than ten goods in the till's warehouse");
        sys::Clock::set({});
        return std::nullopt;
    }
    clearBenchDay(c, s);
    return s;
}

void endTillBench(db::Connection &c, const Sale &s)
{
    clearBenchDay(c, s);
    sys::Clock::set({});
}

} // namespace

BENCH_PAIR(TillCheckoutTenLines,
           [](benchmark::internal::Benchmark *b) { b->Unit(benchmark::kMillisecond)->Iterations(100); })
{
    db::Connection &c = shop.connection();
    const std::optional<Sale> started = startTillBench(state, c);
    if (!started)
        return;
    const Sale &s = *started;
    for (auto _ : state) {
        state.PauseTiming();
        const QString bill = writeBill(c, s);
        const double total = till::billTotals(c, bill).amount;
        state.ResumeTiming();
        const shop::SaveResult saved = till::saveCheckout(
            c, {bill, QStringLiteral("bench"), s.employee, s.warehouse, QString(), total + 10, 10, QString()});
        state.PauseTiming();
        if (!saved.ok())
            state.SkipWithError(qPrintable(saved.message));
        takeBack(c, s, bill);
        state.ResumeTiming();
    }
    endTillBench(c, s);
}

namespace
{

// Takes a submitted return out again: stock, cash and its rows (the picks included).
void takeBackSubmittedReturn(db::Connection &c, const Sale &s, const QString &number)
{
    takeOut(c, s, number, "SELECT spid, sl FROM posthsp WHERE xsid = :xsid", -1, {},
            {"DELETE FROM posthd WHERE id = :b", "DELETE FROM posthsp WHERE xsid = :b"});
}

} // namespace

// The till's return of a whole bill of ten lines: the submit (stock back per warehouse, month
// ledger, header, log, statistics, day totals, cash journal and account), durable commit
// included. The bill is sold once before; each return is picked before and taken out again
// after its timing.
BENCH_PAIR(TillReturnTenLines,
           [](benchmark::internal::Benchmark *b) { b->Unit(benchmark::kMillisecond)->Iterations(100); })
{
    db::Connection &c = shop.connection();
    const std::optional<Sale> started = startTillBench(state, c);
    if (!started)
        return;
    const Sale &s = *started;
    db::exec(c, QStringLiteral("DELETE FROM posthsp WHERE xsid GLOB 'XT000101*'"));
    const QString bill = writeBill(c, s);
    const double total = till::billTotals(c, bill).amount;
    if (const shop::SaveResult saved = till::saveCheckout(
            c, {bill, QStringLiteral("bench"), s.employee, s.warehouse, QString(), total, 0, QString()});
        !saved.ok()) {
        state.SkipWithError(qPrintable(saved.message));
        endTillBench(c, s);
        return;
    }
    const db::Rows lines = db::readAll(c, QStringLiteral("SELECT id, sl FROM posxssp WHERE xsid = :xsid ORDER BY id"),
                                       {{QStringLiteral("xsid"), bill}});
    for (auto _ : state) {
        state.PauseTiming();
        QString number = shop::previewDocumentNumber(c, shop::documents::CounterReturn);
        for (int i = 0; i < lines.size(); ++i)
            number = till::pickReturnLine(c,
                                          {number, bill, lines[i].integer(QStringLiteral("id")),
                                           lines[i].number(QStringLiteral("sl")), QStringLiteral("bench")},
                                          i == 0)
                         .number;
        state.ResumeTiming();
        const shop::SaveResult submitted =
            till::submitReturn(c, {number, bill, QStringLiteral("bench"), s.employee, s.warehouse, QString()});
        state.PauseTiming();
        if (!submitted.ok())
            state.SkipWithError(qPrintable(submitted.message));
        takeBackSubmittedReturn(c, s, number);
        state.ResumeTiming();
    }
    endTillBench(c, s);
}
