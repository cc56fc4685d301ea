#pragma once
// The sale shop (sale_fixture.h) with what customer returns and receipt vouchers need: return
// lines entered as the return goods search enters them (each raises spxx.kc at once), the
// return window's entry, a bank account 银行 at 50, and sales saved through the sale save.
#include "backoffice/sales/logic/customer_account_save.h"
#include "backoffice/sales/logic/customer_return_save.h"
#include "common/books/stock_book.h"
#include "common/numbers.h"
#include "platform/db/transaction.h"
#include "platform/sys/clock.h"
#include "tests/backoffice/sales/sale_fixture.h"

namespace salestest
{

struct ReturnFixture : SaleFixture {
    QString retailReturn = QStringLiteral("XT26031510203045");
    QString wholesaleReturn = QStringLiteral("PT26031510203045");

    ReturnFixture() { shop.exec(QStringLiteral("INSERT INTO yhzh (kmlb, kmmc, zje) VALUES ('银行', '银行', 50)")); }

    QString returnNumber(sales::SaleKind kind) const
    {
        return kind == sales::SaleKind::Retail ? retailReturn : wholesaleReturn;
    }

    QString addReturnLine(sales::SaleKind kind, const QString &spid, double quantity, double price,
                          const QDate &date = QDate(2026, 3, 15))
    {
        lines::NewLine l;
        l.dh = returnNumber(kind);
        l.spid = spid;
        l.spmc = shop.value(QStringLiteral("SELECT spmc FROM spxx WHERE id = :id"), {{"id", spid}}).toString();
        l.dw = QStringLiteral("个");
        l.quantity = quantity;
        l.priceColumn = lines::PriceColumn::Sale;
        l.price = price;
        l.rq = date;
        l.czy = QStringLiteral("录入员");
        l.state = lines::State::Confirmed;
        return lines::addLine(shop.db(), l, lines::Direction::StockIn);
    }

    sales::ReturnEntry returnEntry(sales::SaleKind kind, const QString &refund, const QDate &date = QDate(2026, 3, 15))
    {
        sales::ReturnEntry e;
        e.kind = kind;
        e.number = returnNumber(kind);
        e.customerId = customer;
        e.customerName = QStringLiteral("甲客户");
        e.warehouse = QStringLiteral("主仓库");
        e.handler = QStringLiteral("小李");
        e.date = date;
        e.refund = refund;
        e.remark = QStringLiteral("退货");
        e.operatorName = QStringLiteral("系统管理员");
        return e;
    }

    // G1 2 × 6 (jj 4) and G2 1 × 10 (jj 2) returned into 主仓库: 应退 22.
    shop::SaveResult saveTypicalReturn(const QString &refund = QStringLiteral("20"),
                                       const QDate &date = QDate(2026, 3, 15))
    {
        addReturnLine(sales::SaleKind::Retail, QStringLiteral("G1"), 2, 6, date);
        addReturnLine(sales::SaleKind::Retail, QStringLiteral("G2"), 1, 10, date);
        return sales::saveLineReturn(shop.db(), returnEntry(sales::SaleKind::Retail, refund, date));
    }

    // A saved sale of G1 3 × 6 and G2 2 × 3 (24), `received` (24 unless given, a retail
    // shortfall booked as `shortfall`), under `number`, dated `date`.
    QString saveSale(sales::SaleKind kind, const QString &number = {}, const QDate &date = QDate(2026, 3, 15),
                     const QString &received = QStringLiteral("24"),
                     stock::Shortfall shortfall = stock::Shortfall::None)
    {
        if (!number.isEmpty()) {
            if (kind == sales::SaleKind::Retail)
                retailNumber = number;
            else
                wholesaleNumber = number;
        }
        addLine(kind, QStringLiteral("G1"), 3, 6);
        addLine(kind, QStringLiteral("G2"), 2, 3);
        sales::SaleEntry e = entry(kind, received, shortfall);
        e.payable = QStringLiteral("24");
        e.date = date;
        const shop::SaveResult saved = sales::saveSale(shop.db(), e);
        if (!saved.ok())
            qFatal("sale not saved: %s", qPrintable(saved.message));
        return saved.number;
    }

    // A till bill as the till's checkout books it and copies it into the retail tables: G1
    // 1 × 6 at the rate 0.9, charged 5.4 (cost 4), out of 主仓库 today, the ordinary customer,
    // `kept` staying in the till (less than 5.4 after a rounding).
    QString saveCounterBill(double kept = 5.4, const QString &number = QStringLiteral("XS26031510203045"))
    {
        db::Connection &c = shop.db();
        const QDate today = sys::Clock::today();
        const double charged = 5.4, cost = 4;
        const stock::Figures figures{0, 0, 1, charged, cost, charged - cost};
        db::Transaction t(c);
        stock::moveStock(c, main, {{QStringLiteral("G1"), -1, std::nullopt, 1}}, stock::TotalStock::Moved);
        stock::recomputeLedger(c, today, main);
        stock::addToLedger(c, today, main, figures);
        shop.exec(QStringLiteral("INSERT INTO lsxsd (id, kh, ck, xsrq, yfje, sfje, jbr, bz, czy, yhje) VALUES "
                                 "(:id, 11, :ck, :rq, 5.4, :kept, 0, '', '收银员', :yhje)"),
                  {{"id", number},
                   {"ck", main},
                   {"rq", today.toString(QStringLiteral("yyyy-MM-dd"))},
                   {"kept", kept},
                   {"yhje", shop::roundMoney(charged - kept)}});
        shop.exec(QStringLiteral("INSERT INTO lsxssp (xsid, spid, dj, sl, zje, czy, dzl, zhje) VALUES "
                                 "(:id, 'G1', 6, 1, 5.4, '收银员', 0.9, 5.4)"),
                  {{"id", number}});
        stock::writeMovements(c, today, stock::Movement::Sale, {{QStringLiteral("G1"), QStringLiteral("矿泉水"), 1}},
                              QStringLiteral("收银员"));
        stock::StatisticsLine line;
        line.spid = QStringLiteral("G1");
        line.spmc = QStringLiteral("矿泉水");
        line.dj = 6 * 0.9;
        line.sl = 1;
        line.zje = charged;
        line.lr = (6 * 0.9 - cost) * 1;
        line.czy = QStringLiteral("收银员");
        stock::writeStatisticsLines(
            c, {QStringLiteral("xs"), number, today, QString(), QStringLiteral("主仓库"), QStringLiteral("普通客户")},
            {line});
        stock::addToDayTotals(c, today, figures);
        stock::CashEntry cash;
        cash.date = today;
        cash.did = number;
        cash.dlx = QStringLiteral("前台销售");
        cash.amount = kept;
        cash.gkmc = QStringLiteral("普通客户");
        cash.ckmc = QStringLiteral("主仓库");
        stock::bookCash(c, cash);
        t.commit();
        return number;
    }

    // A saved document of the kind its number tells: "LS" retail sale, "PF" wholesale sale, "XS"
    // till bill, "XT" return, "KF" receipt voucher; its number.
    QString saveDocument(const QString &kind)
    {
        if (kind == QLatin1String("LS"))
            return saveSale(sales::SaleKind::Retail);
        if (kind == QLatin1String("PF"))
            return saveSale(sales::SaleKind::Wholesale);
        if (kind == QLatin1String("XS"))
            return saveCounterBill();
        if (kind == QLatin1String("XT"))
            return saveTypicalReturn().number;
        return sales::saveVoucher(shop.db(), voucher(QStringLiteral("5"))).number;
    }

    // The sales figures of the ledger row of this month and 主仓库, and of today's totals.
    QString salesFigures()
    {
        return row(QStringLiteral("SELECT xssl, xsje, xscb, xslr FROM kcjs WHERE rq = '2026-03' AND ck = :ck"),
                   {{"ck", main}}) +
               QStringLiteral(" / ") +
               row(QStringLiteral("SELECT xssl, xsje, xscb, xslr FROM tempyyfx WHERE rq = '2026-03-15'"));
    }

    sales::VoucherEntry voucher(const QString &amount, const QString &account = QStringLiteral("银行"))
    {
        sales::VoucherEntry v;
        v.number = QStringLiteral("KF26031510203045");
        v.customerId = customer;
        v.amount = amount;
        v.date = QDate(2026, 3, 14);
        v.method = QStringLiteral("转账");
        v.account = account;
        v.handler = QStringLiteral("小李");
        v.remark = QStringLiteral("还款");
        v.operatorName = QStringLiteral("系统管理员");
        return v;
    }

    // Every row of a statement as "a|b|c" lines joined by " / ".
    QString rowsOf(const QString &sql, const testing::Params &params = {}) { return shop.joinedRows(sql, params); }

    double account(const QString &name)
    {
        return shop.value(QStringLiteral("SELECT zje FROM yhzh WHERE kmmc = :n"), {{"n", name}}).toDouble();
    }

    QString ledger(const QString &month = QStringLiteral("2026-03"))
    {
        return row(QStringLiteral("SELECT sl, zje, xssl, xsje, xscb, xslr FROM kcjs WHERE rq = :rq AND ck = :ck"),
                   {{"rq", month}, {"ck", main}});
    }
};

} // namespace salestest
