#pragma once
// A shop for purchase return tests: the receipt fixture's goods, warehouses, supplier and
// handler, with return lines entered as the quantity dialog enters them and receipts saved as
// the receipt window saves them.
#include "backoffice/purchasing/logic/purchase_return_save.h"
#include "tests/backoffice/purchasing/receipt_fixture.h"

namespace testing
{

struct ReturnFixture : ReceiptFixture {
    QString returnNumber = QStringLiteral("CT2603151020304");

    // A return line as Form67 writes it: the quantity leaves the goods' total stock at once.
    QString addReturnLine(const QString &spid, double quantity, double price)
    {
        lines::NewLine l;
        l.dh = returnNumber;
        l.spid = spid;
        l.spmc = shop.value(QStringLiteral("SELECT spmc FROM spxx WHERE id = :id"), {{"id", spid}}).toString();
        l.dw = QStringLiteral("个");
        l.quantity = quantity;
        l.price = price;
        l.rq = QDate(2026, 3, 15);
        l.czy = QStringLiteral("录入员");
        l.state = lines::State::Confirmed;
        return lines::addLine(shop.db(), l, lines::Direction::StockOut);
    }

    // A purchase receipt into W of (goods, quantity, price) lines, paid in full; its number.
    QString saveReceipt(const QVector<std::tuple<QString, double, double>> &receiptLines, const QString &dh)
    {
        double amount = 0;
        for (const auto &[spid, quantity, price] : receiptLines) {
            addLine(spid, quantity, price, dh);
            amount += quantity * price;
        }
        purchasing::ReceiptEntry e = entry(QString::number(amount));
        e.number = dh;
        const shop::SaveResult saved = purchasing::saveReceipt(shop.db(), e);
        if (!saved.ok())
            qFatal("receipt not saved: %s", qPrintable(saved.message));
        return saved.number;
    }

    purchasing::ReturnEntry returnEntry(const QString &payable, const QString &refunded)
    {
        purchasing::ReturnEntry e;
        e.number = returnNumber;
        e.supplier = QStringLiteral("供货甲");
        e.warehouse = QStringLiteral("W仓");
        e.handler = QStringLiteral("王五");
        e.date = QDate(2026, 3, 15);
        e.payable = payable;
        e.refunded = refunded;
        e.remark = QStringLiteral("破损");
        e.operatorName = QStringLiteral("系统管理员");
        return e;
    }

    // One row of a statement as "a|b|c" (numbers as the engine gives them).
    QString row(const QString &sql, const Params &params = {})
    {
        QStringList cells;
        const auto rows = shop.rows(sql, params);
        if (rows.isEmpty())
            return QStringLiteral("<none>");
        for (const QVariant &v : rows.first())
            cells << (v.isNull() ? QStringLiteral("<null>") : v.toString());
        return cells.join(QLatin1Char('|'));
    }
    double stockIn(const QString &spid, qint64 ck)
    {
        return shop
            .value(QStringLiteral("SELECT sl FROM kc WHERE spid = :spid AND ck = :ck"), {{"spid", spid}, {"ck", ck}})
            .toDouble();
    }
};

} // namespace testing
