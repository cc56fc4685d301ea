/*
 * Sets up a small shop and produces the entries that loan tests save, then reads the tables back.
 * Control runs in one direction: a previewed number gets a pending line, the line's id goes into a
 * loan entry with that same number, and the id of a saved loan line feeds the return and
 * conversion entries. The entry builders save nothing, so a test can alter a field before it
 * passes the entry on. Only the helper that makes a finished loan saves by itself.
 */
#pragma once
// A shop for the loan tests: goods G (retail 10, purchase price 6) with 10 in the warehouse W
// at cost price 7 and 4 in the warehouse W2, goods H (retail 5, purchase price 2) without any
// stock row, customer 甲客户 (lwje 50, pl 2), handler 小李 and 现金 at 100.
#include "backoffice/daily/logic/loan_save.h"
#include "common/docno.h"
#include "platform/db/transaction.h"
#include "tests/support/testshop.h"

#include <QStringList>

namespace loantest
{

struct LoanFixture {
    testing::TestShop shop;
    // These initialisers run in the order of declaration and call the shop, so the shop has to
    // stay declared above them.
    qint64 w = shop.addWarehouse(QStringLiteral("W仓"));
    qint64 w2 = shop.addWarehouse(QStringLiteral("W2仓"));
    qint64 customer = shop.addCustomer(QStringLiteral("甲客户"));
    qint64 handler = shop.addEmployee(QStringLiteral("小李"));
    QString op = QStringLiteral("系统管理员");

    LoanFixture()
    {
        shop.addGoods(QStringLiteral("G"), QStringLiteral("矿泉水"), 10, 6);
        shop.addGoods(QStringLiteral("H"), QStringLiteral("面包"), 5, 2);
        shop.exec(QStringLiteral("UPDATE spxx SET ys = '蓝色', ggxh = '500ml' WHERE id = 'G'"));
        shop.setStock(QStringLiteral("G"), w, 10, 7);
        shop.setStock(QStringLiteral("G"), w2, 4, 7);
        shop.exec(QStringLiteral("UPDATE khxx SET lwje = 50, pl = 2 WHERE id = :id"), {{"id", customer}});
        // An UPDATE changes only rows that exist, so this relies on the new shop already having
        // account 1.
        shop.exec(QStringLiteral("UPDATE yhzh SET zje = 100 WHERE id = 1"));
    }

    QString preview(const shop::DocumentKind &kind) { return shop::previewDocumentNumber(shop.db(), kind); }

    qint64 pending(const QString &number, const QString &spid, double quantity)
    {
        return loans::addPendingLine(shop.db(), number, spid, quantity, op);
    }

    // A default argument cannot name a member, so a negative warehouse stands for w; pass w2 to
    // lend from the other one. The ids must be pending lines entered under the same number.
    loans::LoanEntry loan(const QString &number, const QVector<qint64> &ids, qint64 warehouse = -1)
    {
        loans::LoanEntry e;
        e.lineIds = ids;
        e.number = number;
        e.customerId = customer;
        e.warehouseId = warehouse < 0 ? w : warehouse;
        e.handlerId = handler;
        e.date = QDate(2026, 3, 14);
        e.remark = QStringLiteral("试用");
        e.operatorName = op;
        return e;
    }

    // A saved loan of one line; returns the line's id.
    qint64 lend(const QString &spid, double quantity, qint64 warehouse = -1)
    {
        // The number is taken once and used for both the pending line and the entry, so that the
        // two belong together.
        const QString number = preview(shop::documents::Loan);
        const qint64 id = pending(number, spid, quantity);
        const shop::SaveResult r = loans::saveLoan(shop.db(), loan(number, {id}, warehouse));
        // The QtTest checks return from a void function and cannot be used here. qFatal ends the
        // program, so no test goes on with the id of a loan that was not saved.
        if (!r.ok())
            qFatal("loan not saved: %s", qPrintable(r.message));
        return id;
    }

    // Only fills the entry. The quantity is text, as typed, so a test can also pass something that
    // is not a number.
    loans::ReturnEntry giveBack(qint64 line, const QString &quantity)
    {
        loans::ReturnEntry e;
        e.loanLineId = line;
        e.number = preview(shop::documents::LoanReturn);
        e.quantity = quantity;
        e.handlerId = handler;
        e.date = QDate(2026, 3, 15);
        e.remark = QStringLiteral("还回");
        e.operatorName = op;
        return e;
    }

    // Takes the price as text and sets no quantity. The number comes from the loan sale kind, not
    // from the loan's own number.
    loans::ConversionEntry sell(qint64 line, const QString &price)
    {
        loans::ConversionEntry e;
        e.loanLineId = line;
        e.number = preview(shop::documents::LoanSale);
        e.price = price;
        e.handlerId = handler;
        e.date = QDate(2026, 3, 15);
        e.remark = QStringLiteral("留用");
        e.operatorName = op;
        return e;
    }

    QString row(const QString &sql, const testing::Params &params = {}) { return shop.joinedRows(sql, params); }
    // The stock of one warehouse. A null value also turns into 0, so 0 alone does not prove that a
    // stock row exists.
    double stock(const QString &spid, qint64 ck)
    {
        return shop.value(QStringLiteral("SELECT sl FROM kc WHERE spid = :s AND ck = :c"), {{"s", spid}, {"c", ck}})
            .toDouble();
    }
    // Reads the total kept on the goods row instead of adding up the warehouse rows, so a test can
    // check both separately.
    double total(const QString &spid)
    {
        return shop.value(QStringLiteral("SELECT kc FROM spxx WHERE id = :s"), {{"s", spid}}).toDouble();
    }

    // Every table a loan, return or conversion writes.
    QStringList everything()
    {
        // Each table's name goes in before its rows, so two snapshots that differ show which table
        // changed, even when a table is empty.
        QStringList all;
        for (const char *t : {"jhgl", "kc", "kchz", "spxx", "kcjs", "lsxsd", "lsxssp", "tempspbd", "tempxsph",
                              "statistics_summary", "tempyyfx", "xjyh", "yhzh", "ygxx", "khxx", "rz"})
            all << QString::fromLatin1(t) << shop.dump(QString::fromLatin1(t));
        return all;
    }

    void failOn(const QString &event) { shop.failOn(event); }
};

} // namespace loantest
