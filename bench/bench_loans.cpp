// Goods lent to customers on the large demo shop: a 10-line loan's save, a return and a sale
// from a loan (each commit durable), and the three pages of the loan lists over the last year
// (first rows and footer).
// query_lists.h uses db::Query.
#include "platform/db/query.h"

#include "backoffice/daily/logic/loan_lists.h"
#include "backoffice/daily/logic/loan_save.h"
#include "bench/harness.h"
#include "bench/query_lists.h"
#include "common/docno.h"
#include "platform/sys/clock.h"

namespace
{

// What a loan needs: ten goods of the middle of the goods table, a customer, a warehouse that
// holds them and a handler.
struct LoanParts {
    QStringList goods;
    qint64 customer = -1, warehouse = -1, handler = -1;

    explicit LoanParts(db::Connection &c)
    {
        for (const db::Row &g : db::readAll(c, QStringLiteral("SELECT id FROM spxx ORDER BY id LIMIT 10 OFFSET "
                                                              "(SELECT count(*) / 2 FROM spxx)")))
            goods << g.text(QStringLiteral("id"));
        customer = db::scalar(c, QStringLiteral("SELECT id FROM khxx ORDER BY id DESC LIMIT 1")).toLongLong();
        warehouse = db::scalar(c, QStringLiteral("SELECT id FROM ckxx ORDER BY mrck DESC, id LIMIT 1")).toLongLong();
        handler = db::scalar(c, QStringLiteral("SELECT id FROM ygxx ORDER BY id LIMIT 1")).toLongLong();
    }

    // A loan of `lines` goods, saved; returns its first line.
    qint64 lend(db::Connection &c, int lines)
    {
        loans::LoanEntry e;
        e.number = shop::previewDocumentNumber(c, shop::documents::Loan);
        for (int i = 0; i < lines; ++i)
            e.lineIds << loans::addPendingLine(c, e.number, goods.at(i), 2, QStringLiteral("系统管理员"));
        e.customerId = customer;
        e.warehouseId = warehouse;
        e.handlerId = handler;
        e.date = sys::Clock::today();
        e.operatorName = QStringLiteral("系统管理员");
        if (!loans::saveLoan(c, e).ok())
            return -1;
        return e.lineIds.first();
    }
};

} // namespace

// The pending lines entered (not timed), then the save: the lines completed, the stock of
// each moved, the log row.
// A hundred saves each: their numbers are drawn from the clock's seconds, and a save of well
// under a millisecond would use up every free number of the next seconds long before the
// benchmark library has settled on a count.
static void hundredSaves(benchmark::internal::Benchmark *b)
{
    b->Unit(benchmark::kMillisecond)->Iterations(100);
}

BENCH_PAIR(LoanSave10Lines, hundredSaves)
{
    db::Connection &c = shop.connection();
    LoanParts parts(c);
    for (auto _ : state) {
        state.PauseTiming();
        loans::LoanEntry e;
        e.number = shop::previewDocumentNumber(c, shop::documents::Loan);
        for (const QString &spid : parts.goods)
            e.lineIds << loans::addPendingLine(c, e.number, spid, 2, QStringLiteral("系统管理员"));
        e.customerId = parts.customer;
        e.warehouseId = parts.warehouse;
        e.handlerId = parts.handler;
        e.date = sys::Clock::today();
        e.operatorName = QStringLiteral("系统管理员");
        state.ResumeTiming();
        const shop::SaveResult r = loans::saveLoan(c, e);
        if (!r.ok()) {
            state.SkipWithError(r.message.toUtf8().constData());
            break;
        }
    }
}

// A loan of one line (not timed), then the return of half of it.
BENCH_PAIR(LoanReturn, hundredSaves)
{
    db::Connection &c = shop.connection();
    LoanParts parts(c);
    for (auto _ : state) {
        state.PauseTiming();
        loans::ReturnEntry e;
        e.loanLineId = parts.lend(c, 1);
        e.number = shop::previewDocumentNumber(c, shop::documents::LoanReturn);
        e.quantity = QStringLiteral("1");
        e.handlerId = parts.handler;
        e.date = sys::Clock::today();
        e.operatorName = QStringLiteral("系统管理员");
        state.ResumeTiming();
        const shop::SaveResult r = loans::saveLoanReturn(c, e);
        if (!r.ok()) {
            state.SkipWithError(r.message.toUtf8().constData());
            break;
        }
    }
}

// A loan of one line (not timed), then its sale: the retail sale with its statistics, ledger,
// day totals, journal and cash.
BENCH_PAIR(LoanConversion, hundredSaves)
{
    db::Connection &c = shop.connection();
    LoanParts parts(c);
    for (auto _ : state) {
        state.PauseTiming();
        loans::ConversionEntry e;
        e.loanLineId = parts.lend(c, 1);
        e.number = shop::previewDocumentNumber(c, shop::documents::LoanSale);
        e.price = QStringLiteral("10");
        e.handlerId = parts.handler;
        e.date = sys::Clock::today();
        e.operatorName = QStringLiteral("系统管理员");
        state.ResumeTiming();
        const shop::SaveResult r = loans::convertLoan(c, e);
        if (!r.ok()) {
            state.SkipWithError(r.message.toUtf8().constData());
            break;
        }
    }
}

namespace
{

loans::LoanFilter yearFilter(const bench::Year &year, bool cleared)
{
    loans::LoanFilter f;
    f.from = year.from;
    f.to = year.to;
    f.includeCleared = cleared;
    return f;
}

const bool registered =
    bench::registerList("LoanLines", [](const bench::Year &y) { return loans::loanLines(yearFilter(y, true)); },
                        {QStringLiteral("sl"), QStringLiteral("zje")}) &&
    bench::registerList("LoansByCustomer",
                        [](const bench::Year &y) { return loans::loansByCustomer(yearFilter(y, true)); },
                        {QStringLiteral("jhsl"), QStringLiteral("jhje"), QStringLiteral("lwje")}) &&
    bench::registerList("LoansByGoods", [](const bench::Year &y) { return loans::loansByGoods(yearFilter(y, true)); },
                        {QStringLiteral("jhsl")});

} // namespace
