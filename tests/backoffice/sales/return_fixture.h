#pragma once
// The sale shop (sale_fixture.h) with what customer returns and receipt vouchers need: return
// lines entered as the return goods search enters them (each raises spxx.kc at once), the
// return window's entry, a bank account 银行 at 50, and sales saved through the sale save.
#include "backoffice/sales/customer_account_save.h"
#include "backoffice/sales/customer_return_save.h"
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
    sales::SaleSaved saveTypicalReturn(const QString &refund = QStringLiteral("20"),
                                       const QDate &date = QDate(2026, 3, 15))
    {
        addReturnLine(sales::SaleKind::Retail, QStringLiteral("G1"), 2, 6, date);
        addReturnLine(sales::SaleKind::Retail, QStringLiteral("G2"), 1, 10, date);
        return sales::saveLineReturn(shop.db(), returnEntry(sales::SaleKind::Retail, refund, date));
    }

    // A saved sale of G1 3 × 6 and G2 2 × 3 (24), 24 received, under `number`, dated `date`.
    QString saveSale(sales::SaleKind kind, const QString &number = {}, const QDate &date = QDate(2026, 3, 15))
    {
        if (!number.isEmpty()) {
            if (kind == sales::SaleKind::Retail)
                retailNumber = number;
            else
                wholesaleNumber = number;
        }
        addLine(kind, QStringLiteral("G1"), 3, 6);
        addLine(kind, QStringLiteral("G2"), 2, 3);
        sales::SaleEntry e = entry(kind, QStringLiteral("24"));
        e.payable = QStringLiteral("24");
        e.date = date;
        const sales::SaleSaved saved = sales::saveSale(shop.db(), e);
        if (!saved.ok())
            qFatal("sale not saved: %s", qPrintable(saved.message));
        return saved.number;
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
    QString rowsOf(const QString &sql, const testing::Params &params = {})
    {
        QStringList out;
        for (const QVariantList &r : shop.rows(sql, params)) {
            QStringList cells;
            for (const QVariant &v : r)
                cells << (v.isNull() ? QStringLiteral("-") : v.toString());
            out << cells.join(QLatin1Char('|'));
        }
        return out.join(QStringLiteral(" / "));
    }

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
