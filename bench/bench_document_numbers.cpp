// Document numbers on the large demo shop: forty purchase receipts saved in a row within the
// same second (a clerk entering a pile of delivery notes), each drawing its number in its own
// write transaction past the numbers of the ones before, durable commit included. The figure is
// one round of forty; the receipts are taken out again outside the timing.
#include "bench/harness.h"
#include "common/docno.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/sys/clock.h"

#include <QDateTime>

BENCH_PAIR(ReceiptNumbersFortyInARow, [](benchmark::internal::Benchmark *b) { b->Unit(benchmark::kMillisecond); })
{
    db::Connection &c = shop.connection();
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A new hour of a year without documents for each round: the rounds before are not in the way.
        sys::Clock::set(QDateTime(QDate(2001, 1, 1), QTime(0, 0)).addSecs(3600 * ++round));
        state.ResumeTiming();
        for (int i = 0; i < 40; ++i) {
            db::Transaction t(c);
            db::exec(c, QStringLiteral("INSERT INTO jhd (id, jhrq) VALUES (:id, '2001-01-01')"),
                     {{QStringLiteral("id"), shop::newDocumentNumber(c, shop::documents::PurchaseReceipt)}});
            t.commit();
        }
        state.PauseTiming();
        db::Transaction t(c);
        db::exec(c, QStringLiteral("DELETE FROM jhd WHERE jhrq = '2001-01-01'"));
        t.commit();
        state.ResumeTiming();
    }
    sys::Clock::set({});
}
