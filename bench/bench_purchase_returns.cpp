// Purchase returns on the large demo shop: a line return of ten lines saved with the durable
// commit.
#include "backoffice/core/logic/working_lines.h"
#include "backoffice/purchasing/logic/purchase_return_save.h"
#include "bench/harness.h"
#include "bench/kept_rows.h"
#include "common/books/stock_book.h"
#include "platform/db/transaction.h"

namespace
{

// Measures saving a purchase return while leaving the shop as it was found. Each round copies the
// rows the work will change, enters the working lines, times only saveLineReturn, then restores
// the copies and deletes what was added. This operator name is written on the lines and the entry
// and is what the clean-up later searches for, so it must not be the name of an operator in the
// shop.
const QString kOperator = QStringLiteral("bench-return");

} // namespace

// A line return of ten lines from the main warehouse, saved as the return window saves it,
// with the durable commit. Its lines are entered (reserving their quantities) and the shop is
// put back as it was outside the timing.
BENCH_PAIR(PurchaseReturnSave10Lines, [](benchmark::internal::Benchmark *b) { b->Unit(benchmark::kMillisecond); })
{
    db::Connection &c = shop.connection();
    c.execScript(QStringLiteral("PRAGMA synchronous=FULL"));
    const bench::ReceiptSetup setup(shop);
    // No iteration count is fixed, so the library may run this function several times with growing
    // counts, and the numbers start again at 1. That works because each round deletes its working
    // lines by dh at the end.
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString dh = QStringLiteral("CTBENCH%1").arg(++round);
        const QString day = setup.date.toString(QStringLiteral("yyyy-MM-dd"));
        std::vector<bench::KeptRows> kept;
        {
            // The copies must be taken before the lines are entered: entering them already
            // reserves stock, and a later copy would keep those reservations.
            db::Transaction t(c);
            kept.emplace_back(c, QStringLiteral("kc"), QStringLiteral("ck = :ck AND spid IN ") + setup.inList(),
                              db::Params{{QStringLiteral("ck"), setup.warehouse}});
            kept.emplace_back(c, QStringLiteral("spxx"), QStringLiteral("id IN ") + setup.inList(), db::Params{});
            kept.emplace_back(c, QStringLiteral("kcjs"), QStringLiteral("rq = :rq AND ck = :ck"),
                              db::Params{{QStringLiteral("rq"), stock::ledgerMonth(setup.date)},
                                         {QStringLiteral("ck"), setup.warehouse}});
            kept.emplace_back(c, QStringLiteral("tempyyfx"), QStringLiteral("rq = :rq"),
                              db::Params{{QStringLiteral("rq"), day}});
            kept.emplace_back(c, QStringLiteral("yhzh"), QStringLiteral("id = 1"), db::Params{});
            t.commit();
        }
        for (int i = 0; i < setup.goods.size(); ++i) {
            lines::NewLine line;
            line.dh = dh;
            line.spid = setup.goods[i];
            line.spmc = QStringLiteral("商品");
            // Quantities run 1, 2, 3, 1 and so on, while prices rise from 3.5 by one a line, so
            // the lines differ in amount.
            line.quantity = 1 + i % 3;
            line.price = 3.5 + i;
            line.rq = setup.date;
            line.czy = kOperator;
            line.state = lines::State::Confirmed;
            lines::addLine(c, line, lines::Direction::StockOut);
        }
        purchasing::ReturnEntry entry;
        entry.number = dh;
        entry.supplier = setup.supplierName;
        entry.warehouse = setup.warehouseName;
        entry.handler = setup.handlerName;
        entry.date = setup.date;
        // Payable and refunded are equal, so the return is settled in full.
        entry.payable = QStringLiteral("80");
        entry.refunded = QStringLiteral("80");
        entry.operatorName = kOperator;
        state.ResumeTiming();

        const shop::SaveResult saved = purchasing::saveLineReturn(c, entry);

        state.PauseTiming();
        if (!saved.ok())
            state.SkipWithError(qPrintable(saved.message));
        // Restores and deletes share one transaction, so the next round starts from the finished
        // clean-up.
        db::Transaction undo(c);
        for (bench::KeptRows &rows : kept)
            rows.restore();
        // Rows the save created have no earlier copy to restore. They are found by the number the
        // save returned, whereas the working lines below are found by dh.
        const db::Params number{{QStringLiteral("id"), saved.number}};
        stock::removeStatisticsLines(c, saved.number);
        for (const char *sql : {"DELETE FROM thd WHERE id = :id", "DELETE FROM thsp WHERE thid = :id",
                                "DELETE FROM xjyh WHERE did = :id"})
            db::exec(c, QString::fromLatin1(sql), number);
        // Narrowed to the day and the bench operator, so rows of other operators on that day stay.
        db::exec(c, QStringLiteral("DELETE FROM tempspbd WHERE rq = :rq AND czy = :czy"),
                 {{QStringLiteral("rq"), day}, {QStringLiteral("czy"), kOperator}});
        db::exec(c, QStringLiteral("DELETE FROM rz WHERE czy = :czy"), {{QStringLiteral("czy"), kOperator}});
        db::exec(c, QStringLiteral("DELETE FROM tmp WHERE dh = :dh"), {{QStringLiteral("dh"), dh}});
        undo.commit();
        state.ResumeTiming();
    }
}
