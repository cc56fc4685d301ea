// The demo shop's money outside sales and purchases: two bank accounts with their opening
// balances, a year of income and expenses under several types (each with its cash journal row),
// transfers between the two accounts, and the fixed assets with an opening amount, increases and
// decreases. Each balance is its opening balance plus its journal; the fixed-asset total is the
// sum of the fixed-asset journal. Drawn from a stream of its own, so the rest of the demo shop
// stays as it was.
#include "tools/makedb/demo_shop.h"

#include "platform/db/query.h"

namespace shop::demo
{

namespace
{

struct Bank {
    const char *name;
    double opening;
};
const Bank Banks[] = {{"工商银行", 50000}, {"建设银行", 120000}};

struct Type {
    const char *name;
    int direction; // fylx.fyfx: 1 income, 0 expense
    double low, high;
};
const Type Types[] = {{"房租收入", 1, 800, 3000}, {"利息收入", 1, 5, 120}, {"其它收入", 1, 20, 500},
                      {"房租", 0, 2000, 6000},    {"水电费", 0, 150, 900}, {"员工工资", 0, 3000, 9000},
                      {"运杂费", 0, 30, 400},     {"办公费用", 0, 20, 300}};

} // namespace

void Demo::writeFinance()
{
    QRandomGenerator rng(20260338);
    auto amount = [&rng](double low, double high) { return round2(low + (high - low) * rng.generateDouble()); };
    const QDate start = qMax(m_first, m_today.addDays(-364));
    const int firstDay = int(m_first.daysTo(start));

    QVector<qint64> banks;
    QVector<double> balances;
    for (const Bank &b : Banks) {
        db::exec(m_c, QStringLiteral("INSERT INTO yhzh (kmlb, kmmc, zje, bz) VALUES ('全部银行合计 ', :kmmc, 0, '')"),
                 {{"kmmc", QString::fromUtf8(b.name)}});
        banks << db::scalar(m_c, QStringLiteral("SELECT max(id) FROM yhzh")).toLongLong();
        balances << b.opening;
    }
    for (const Type &t : Types)
        db::exec(m_c, QStringLiteral("INSERT INTO fylx (lxmc, fyfx, bz) VALUES (:lxmc, :fyfx, '')"),
                 {{"lxmc", QString::fromUtf8(t.name)}, {"fyfx", t.direction}});

    db::Query journal(m_c, QStringLiteral("INSERT INTO xjyh (rq, did, dlx, je, jbr, gkmc, ckmc, kmmc, bz, zhid) "
                                          "VALUES (:rq, '', :dlx, :je, :jbr, '', NULL, :kmmc, :bz, :zhid)"));
    auto book = [&](const QByteArray &rq, const char *dlx, double je, const Named &e, int bank, const QString &bz) {
        journal.bind(QStringLiteral("rq"), QString::fromUtf8(rq));
        journal.bind(QStringLiteral("dlx"), QString::fromUtf8(dlx));
        journal.bindNumber(QStringLiteral("je"), je);
        journal.bind(QStringLiteral("jbr"), QString::fromUtf8(e.name));
        journal.bind(QStringLiteral("kmmc"), QString::fromUtf8(Banks[bank].name));
        journal.bind(QStringLiteral("bz"), bz);
        journal.bind(QStringLiteral("zhid"), banks[bank]);
        journal.exec();
        balances[bank] = round2(balances[bank] + je);
    };
    db::Query yyfy(m_c, QStringLiteral("INSERT INTO yyfy (rq, lx, je, jbr, bz, czy, sc) "
                                       "VALUES (:rq, :lx, :je, :jbr, '', :czy, :sc)"));
    db::Query zcmx(m_c, QStringLiteral("INSERT INTO zcmx (rq, bz, je, jbr, lx) VALUES (:rq, :bz, :je, :jbr, :lx)"));
    double assets = 0;
    auto asset = [&](const QByteArray &rq, double je, const QVariant &jbr, const char *lx, const QString &bz) {
        zcmx.bind(QStringLiteral("rq"), QString::fromUtf8(rq));
        zcmx.bind(QStringLiteral("bz"), bz);
        zcmx.bindNumber(QStringLiteral("je"), je);
        zcmx.bind(QStringLiteral("jbr"), jbr);
        zcmx.bind(QStringLiteral("lx"), QString::fromUtf8(lx));
        zcmx.exec();
        assets = round2(assets + je);
    };
    asset(dayText(firstDay), 80000, QVariant(), "期初资产", QString());
    const double openingAssets = assets;

    for (int day = firstDay; day < m_days; ++day) {
        const QByteArray &rq = dayText(day);
        const QDate d = date(day);
        const Named &e = m_employees[rng.bounded(int(m_employees.size()))];
        // Rent and wages once a month, small income and expenses on some days.
        for (const Type &t : Types) {
            const bool monthly = t.high >= 2000;
            if (monthly ? d.day() != 1 + int(&t - Types) % 5 : rng.bounded(7) != 0)
                continue;
            const double je = t.direction ? amount(t.low, t.high) : -amount(t.low, t.high);
            const int bank = rng.bounded(2);
            book(rq, t.direction ? "收入收款" : "费用付款", je, e, bank, QString());
            yyfy.bind(QStringLiteral("rq"), QString::fromUtf8(rq));
            yyfy.bind(QStringLiteral("lx"), QString::fromUtf8(t.name));
            yyfy.bindNumber(QStringLiteral("je"), je);
            yyfy.bind(QStringLiteral("jbr"), e.id);
            yyfy.bind(QStringLiteral("czy"), QString::fromUtf8(m_admin));
            yyfy.bind(QStringLiteral("sc"), t.direction ? QStringLiteral("收入") : QStringLiteral("费用"));
            yyfy.exec();
        }
        // A transfer between the two accounts now and then: one pay-out and one pay-in.
        if (rng.bounded(20) == 0) {
            const int from = rng.bounded(2);
            const double je = amount(1000, 10000);
            book(rq, "现金银行付款", -je, e, from, QStringLiteral("转账"));
            book(rq, "现金银行收款", je, e, 1 - from, QStringLiteral("转账"));
        }
        if (rng.bounded(60) == 0)
            asset(rq, amount(500, 8000), QString::fromUtf8(e.name), "资产增加", QStringLiteral("购置设备"));
        else if (rng.bounded(90) == 0)
            asset(rq, -amount(100, 2000), QString::fromUtf8(e.name), "资产减少", QStringLiteral("报废"));
    }
    for (int i = 0; i < banks.size(); ++i)
        db::exec(m_c, QStringLiteral("UPDATE yhzh SET zje = :zje WHERE id = :id"),
                 {{"zje", balances[i]}, {"id", banks[i]}});
    db::exec(m_c, QStringLiteral("INSERT OR REPLACE INTO gdzc (id, qcje, ljje) VALUES (1, :qcje, :ljje)"),
             {{"qcje", openingAssets}, {"ljje", assets}});
}

} // namespace shop::demo
