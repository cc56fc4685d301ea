// Customer returns and the customer accounts on the large demo shop: the save of a 10-line line
// return and the deletion of a 10-line retail sale (their commits durable), a year of customer
// documents (first rows, then the sums of the footer), and the year's account summary. The two
// saves run on 2000-01-01 as operator "bench" and take their documents out again afterwards, so
// the kept shop stays as the demo made it.
#include "backoffice/core/logic/data_module.h"
#include "backoffice/core/logic/working_lines.h"
#include "backoffice/sales/logic/customer_account_save.h"
#include "backoffice/sales/logic/customer_accounts.h"
#include "backoffice/sales/logic/customer_return_save.h"
#include "backoffice/sales/logic/sale_save.h"
#include "bench/harness.h"
#include "common/docno.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/sys/clock.h"

namespace
{

void milli(benchmark::internal::Benchmark *b)
{
    b->Unit(benchmark::kMillisecond);
}

struct Parties {
    qint64 customerId;
    QString customer, warehouse, handler;
};

Parties partiesOf(db::Connection &c)
{
    const db::Row customer =
        db::readAll(c, QStringLiteral("SELECT id, khmc FROM khxx ORDER BY mrkh DESC, id LIMIT 1")).first();
    return {customer.integer(QStringLiteral("id")), customer.text(QStringLiteral("khmc")),
            db::scalar(c, QStringLiteral("SELECT ckmc FROM ckxx ORDER BY mrck DESC, id LIMIT 1")).toString(),
            db::scalar(c, QStringLiteral("SELECT ygmc FROM ygxx ORDER BY id LIMIT 1")).toString()};
}

db::Rows tenGoods(db::Connection &c)
{
    return db::readAll(c, QStringLiteral("SELECT id, spmc, jm, dw, ggxh, sccs, sj FROM spxx ORDER BY id "
                                         "LIMIT 10 OFFSET (SELECT count(*) / 3 FROM spxx)"));
}

// Ten working lines of `number` (not timed): a return's raise spxx.kc, a sale's lower it.
void addTenLines(db::Connection &c, const db::Rows &goods, const QString &number, lines::Direction direction,
                 const QString &kind)
{
    for (const db::Row &g : goods) {
        lines::NewLine l;
        l.dh = number;
        l.bz = kind;
        l.spid = g.text(QStringLiteral("id"));
        l.spmc = g.text(QStringLiteral("spmc"));
        l.jm = g.text(QStringLiteral("jm"));
        l.dw = g.text(QStringLiteral("dw"));
        l.ggxh = g.text(QStringLiteral("ggxh"));
        l.sccs = g.text(QStringLiteral("sccs"));
        l.quantity = 1;
        l.priceColumn = lines::PriceColumn::Sale;
        l.price = g.number(QStringLiteral("sj"));
        l.rq = sys::Clock::today();
        l.czy = QStringLiteral("系统管理员");
        l.state = lines::State::Confirmed;
        lines::addLine(c, l, direction);
    }
}

const QDateTime BenchTime(QDate(2000, 1, 1), QTime(12, 0));

// The clock of the n-th saving: a second later each time, as at a real counter. Numbers and line
// keys are drawn from the clock, and a program never hands one out twice: with a clock that
// stood still every draw would step over all the keys given before it.
void setBenchClock(int n)
{
    sys::Clock::set(BenchTime.addSecs(n));
}
const QString BenchOperator = QStringLiteral("bench");

// The rows of the bench day that the saves and deletions left: ledger, day totals, movements, log.
void removeBenchDay(db::Connection &c)
{
    db::Transaction t(c);
    db::exec(c, QStringLiteral("DELETE FROM kcjs WHERE rq = '2000-01'"));
    db::exec(c, QStringLiteral("DELETE FROM tempyyfx WHERE rq = '2000-01-01'"));
    db::exec(c, QStringLiteral("DELETE FROM tempspbd WHERE rq = '2000-01-01' AND czy = 'bench'"));
    db::exec(c, QStringLiteral("DELETE FROM rz WHERE sj GLOB '2000-01-01 *' AND czy = 'bench'"));
    t.commit();
}

QDate lastDay(bench::Shop &shop)
{
    return QDate::fromString(shop.lastDay(), QStringLiteral("yyyy-MM-dd"));
}

} // namespace

// Ten return lines entered (not timed), then the line-return save in one transaction.
BENCH_PAIR(CustomerLineReturn10Lines, milli)
{
    db::Connection &c = shop.connection();
    const db::Rows goods = tenGoods(c);
    const Parties p = partiesOf(c);
    QStringList saved;
    for (auto _ : state) {
        state.PauseTiming();
        setBenchClock(int(saved.size()));
        sales::ReturnEntry e;
        e.number = shop::previewDocumentNumber(c, shop::documents::RetailReturn);
        e.customerId = p.customerId;
        e.customerName = p.customer;
        e.warehouse = p.warehouse;
        e.handler = p.handler;
        e.date = sys::Clock::today();
        e.operatorName = BenchOperator;
        addTenLines(c, goods, e.number, lines::Direction::StockIn, QString());
        state.ResumeTiming();
        const shop::SaveResult result = sales::saveLineReturn(c, e);
        if (!result.ok()) {
            state.SkipWithError(result.message.toUtf8().constData());
            break;
        }
        saved << result.number;
    }
    state.counters["returns"] = saved.size();
    // Taken out again: stock, cash and counters back.
    for (const QString &number : std::as_const(saved))
        sales::deleteCustomerDocument(c, number, BenchOperator);
    removeBenchDay(c);
    sys::Clock::set({});
}

// A 10-line retail sale saved (not timed), then its deletion in one transaction.
BENCH_PAIR(CustomerSaleDeletion10Lines, milli)
{
    db::Connection &c = shop.connection();
    const db::Rows goods = tenGoods(c);
    const Parties p = partiesOf(c);
    int deleted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        setBenchClock(deleted);
        sales::SaleEntry e;
        e.kind = sales::SaleKind::Retail;
        e.number = shop::previewDocumentNumber(c, shop::documents::RetailSale);
        e.customerId = p.customerId;
        e.customerName = p.customer;
        e.warehouse = p.warehouse;
        e.handler = p.handler;
        e.date = sys::Clock::today();
        e.received = QStringLiteral("0");
        e.shortfall = stock::Shortfall::Debt;
        e.operatorName = BenchOperator;
        addTenLines(c, goods, e.number, lines::Direction::StockOut, QStringLiteral("LS"));
        const shop::SaveResult sale = sales::saveSale(c, e);
        if (!sale.ok()) {
            state.SkipWithError(sale.message.toUtf8().constData());
            break;
        }
        state.ResumeTiming();
        const shop::SaveResult result = sales::deleteCustomerDocument(c, sale.number, BenchOperator);
        if (!result.ok()) {
            state.SkipWithError(result.message.toUtf8().constData());
            break;
        }
        ++deleted;
    }
    // The customer's count of purchases, raised by each sale, and the bench day's rows.
    db::exec(c, QStringLiteral("UPDATE khxx SET pl = pl - :n WHERE id = :id"),
             {{QStringLiteral("n"), deleted}, {QStringLiteral("id"), p.customerId}});
    removeBenchDay(c);
    sys::Clock::set({});
}

namespace
{

void openStatement(db::Query &q, const lists::Statement &s)
{
    q.setSql(s.sql);
    for (const auto &p : s.params)
        q.bind(p.first, p.second);
    q.open();
}

} // namespace

// The last year of customer documents: the first screen of rows.
BENCH_PAIR(CustomerDocumentsYearFirstRows, milli)
{
    db::Connection &c = shop.connection();
    const QDate to = lastDay(shop);
    const lists::Statement s = sales::customerDocuments(sales::AccountFilter::All, to.addYears(-1), to);
    for (auto _ : state) {
        db::Query q(c);
        openStatement(q, s);
        q.fetchMore(40);
        benchmark::DoNotOptimize(q.fetchedRows());
    }
}

// The same year: the footer's count and sums over every row.
BENCH_PAIR(CustomerDocumentsYearSums, milli)
{
    db::Connection &c = shop.connection();
    const QDate to = lastDay(shop);
    const lists::Statement list = sales::customerDocuments(sales::AccountFilter::All, to.addYears(-1), to);
    const lists::Statement s = lists::footerOf(
        list, {QStringLiteral("yfje"), QStringLiteral("sfje"), QStringLiteral("qk"), QStringLiteral("yhje")});
    qint64 rows = 0;
    for (auto _ : state) {
        db::Query q(c);
        openStatement(q, s);
        rows = q.value(0, QStringLiteral("n")).toLongLong();
    }
    state.counters["rows"] = double(rows);
}

// The year's account summary, every row.
BENCH_PAIR(CustomerAccountSummaryYear, milli)
{
    db::Connection &c = shop.connection();
    const QDate to = lastDay(shop);
    const lists::Statement s = sales::accountSummary(to.addYears(-1), to);
    int rows = 0;
    for (auto _ : state) {
        db::Query q(c);
        openStatement(q, s);
        rows = q.fetchAll();
    }
    state.counters["rows"] = rows;
}
