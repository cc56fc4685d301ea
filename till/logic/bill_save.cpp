/*
 * Reads and writes the rows of the bill being entered and of suspended bills. Lines go into
 * posxssp under the bill's number as they are entered, while this code adds a posxsd header only
 * to suspend a bill. The presence and the mark of that header therefore decide the state: lines
 * without one are a left bill, a header noted "gd" is a suspended one. Functions that must be sure
 * of the state test it and write in one transaction, and return false when it has changed.
 */
#include "till/logic/bill_save.h"
#include "common/dateformat.h"
#include "common/docno.h"
#include "common/log.h"
#include "common/numbers.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/sys/clock.h"

#include <algorithm>

namespace till
{

using shop::SaveResult;

namespace
{

// The header of a suspended bill: noted "gd" and not taken by a sale.
const char *const SuspendedHeader = "bz = 'gd' AND id NOT IN (SELECT id FROM lsxsd)";

// The condition goes at the very end, so head has to stop where one can follow, after WHERE or
// AND. Sharing it keeps listing, resuming and deleting agreed on which bills are suspended.
QString suspended(const QString &head)
{
    return head + QString::fromUtf8(SuspendedHeader);
}

} // namespace

QString newBillNumber(db::Connection &c)
{
    // The bill's lines are written under this number as they are entered; the till is the one
    // program that draws "XS" numbers (one till per shop), and this program's memory of the
    // numbers it gave keeps the next bill from drawing it again before its first line.
    db::Transaction t(c);
    const QString number = shop::newDocumentNumber(c, shop::documents::CounterBill);
    t.commit();
    return number;
}

// The inner join shows only lines whose goods are still in spxx. rebate is the plain product and
// is not rounded: a price of 20.00 at rate 0.85 gives 17.00.
QString billLinesSql()
{
    return QStringLiteral(
        "SELECT spxx.id, spxx.spmc, spxx.jj, posxssp.id AS DID, posxssp.dj, posxssp.sl, posxssp.dzl, "
        "posxssp.zje AS A, posxssp.zhje, spxx.ys, spxx.jm, spxx.dw, posxssp.xsid AS XDID, posxssp.spid, "
        "(posxssp.dj * posxssp.dzl) AS rebate, spxx.ggxh FROM posxssp INNER JOIN spxx ON posxssp.spid = spxx.id "
        "WHERE posxssp.xsid = :xsid ORDER BY posxssp.id ASC");
}

// The quantity is parsed before the transaction opens, so a refusal does not reach the database.
SaveResult writeLine(db::Connection &c, const NewLine &line)
{
    const std::optional<double> quantity = shop::parseQuantity(line.quantityText);
    if (!quantity)
        return SaveResult::refused(shop::notANumberText(QStringLiteral("数量")));
    // Rounded once, at the end: 3 pieces at 9.99 with rate 0.85 make 25.4745, kept as 25.47. The
    // same figure goes into zhje and zje.
    const double amount = shop::roundMoney(line.rate * line.retailPrice * *quantity);
    return shop::runWrite([&] {
        db::Transaction t(c);
        db::exec(c,
                 QStringLiteral("INSERT INTO posxssp (xsid, spid, dj, sl, czy, dzl, zhje, zje) "
                                "VALUES (:xsid, :spid, :dj, :sl, :czy, :dzl, :zhje, :zje)"),
                 {{QStringLiteral("xsid"), line.billNumber},
                  {QStringLiteral("spid"), line.goodsId},
                  {QStringLiteral("dj"), line.retailPrice},
                  {QStringLiteral("sl"), *quantity},
                  {QStringLiteral("czy"), line.cashier},
                  {QStringLiteral("dzl"), line.rate},
                  {QStringLiteral("zhje"), amount},
                  {QStringLiteral("zje"), amount}});
        t.commit();
    });
}

// The boxes are checked from top to bottom and the first one that fails ends the call, so the
// message names a single box even when several are wrong. The write starts only when all three
// values are known.
SaveResult editLine(db::Connection &c, const LineChange &change)
{
    // The price is money and the quantity a quantity, each within its bounds.
    const struct {
        // Refers to the texts in change, which outlives this table, so nothing is copied.
        const QString &text;
        const char *label;
        std::optional<double> (*parse)(const QString &);
    } boxes[] = {{change.priceText, "商品单价", shop::parseMoney},
                 {change.rateText, "折扣率", shop::parseNumber},
                 {change.quantityText, "新数量", shop::parseQuantity}};
    double values[3];
    for (int i = 0; i < 3; ++i) {
        const std::optional<double> value = boxes[i].parse(boxes[i].text);
        if (!value)
            return SaveResult::refused(shop::notANumberText(QString::fromUtf8(boxes[i].label)));
        values[i] = *value;
    }
    // The price is money: kept to the cent, and the amount is worked out from what is kept.
    const double price = shop::roundMoney(values[0]);
    const double rate = values[1];
    const double quantity = values[2];
    // Worked out from the rounded price so that the stored columns agree: a price value of 3.333
    // is kept as 3.33, and 3 pieces at rate 1 make 9.99, where the unrounded price would have made
    // 10.00.
    const double amount = shop::roundMoney(price * rate * quantity);
    return shop::runWrite([&] {
        db::Transaction t(c);
        const int changed = db::exec(c,
                                     QStringLiteral("UPDATE posxssp SET zje = :zje, dj = :dj, dzl = :dzl, sl = :sl, "
                                                    "zhje = :zhje WHERE id = :id"),
                                     {{QStringLiteral("zje"), amount},
                                      {QStringLiteral("dj"), price},
                                      {QStringLiteral("dzl"), rate},
                                      {QStringLiteral("sl"), quantity},
                                      {QStringLiteral("zhje"), amount},
                                      {QStringLiteral("id"), change.lineId}});
        // The update matches on the id alone, so no changed row means the line has been deleted
        // meanwhile. Throwing before the commit reports this as a failure; without the test the
        // edit would seem to have worked.
        if (changed != 1)
            throw db::Error(QStringLiteral("该行商品已不存在。"));
        t.commit();
    });
}

QVector<LeftBill> leftBills(db::Connection &c)
{
    // The lines' bill numbers less the headers' numbers, both read in order from their indexes
    // and merged (a year of a busy till's lines in a fraction of a second, where a look-up of
    // each bill's header takes seconds); only the few bills left are summed.
    const db::Rows numbers = db::readAll(c, QStringLiteral("SELECT xsid FROM posxssp WHERE xsid IS NOT NULL "
                                                           "EXCEPT SELECT id FROM posxsd ORDER BY 1"));
    // Each bill is paired with the smallest id among its lines, because the query returns the
    // numbers in their own order and not in the order the bills were begun.
    QVector<std::pair<qint64, LeftBill>> bills;
    for (const db::Row &number : numbers) {
        const QString xsid = number.text(QStringLiteral("xsid"));
        const db::Rows sums = db::readAll(
            c,
            QStringLiteral("SELECT count(*) AS n, total(zhje) AS t, min(id) AS first FROM posxssp WHERE xsid = :xsid"),
            {{QStringLiteral("xsid"), xsid}});
        // An aggregate without GROUP BY gives exactly one row, so first() has a row to return
        // whatever the number, and total gives 0 instead of null when there is nothing to add.
        const db::Row &sum = sums.first();
        bills.append(
            {sum.integer(QStringLiteral("first")),
             {xsid, int(sum.integer(QStringLiteral("n"))), shop::roundMoney(sum.number(QStringLiteral("t")))}});
    }
    // Compares the line ids only. A line belongs to one bill, so no two bills share a smallest id
    // and the order is unambiguous.
    std::sort(bills.begin(), bills.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QVector<LeftBill> left;
    for (const auto &bill : bills)
        left.append(bill.second);
    return left;
}

bool dropLeftBill(db::Connection &c, const QString &billNumber, const QString &cashier)
{
    db::Transaction t(c);
    const db::Params number{{QStringLiteral("xsid"), billNumber}};
    // Asked again inside the transaction, because the bill may have been paid or suspended since
    // the list was read, and its lines then belong to that header.
    if (db::scalar(c, QStringLiteral("SELECT EXISTS (SELECT 1 FROM posxsd WHERE id = :xsid)"), number).toInt() != 0)
        return false;
    const int lines = db::exec(c, QStringLiteral("DELETE FROM posxssp WHERE xsid = :xsid"), number);
    // Without lines there is nothing left to drop, and leaving here keeps a deletion of 0 records
    // out of the log.
    if (lines == 0)
        return false;
    shop::writeLog(c, QStringLiteral("删除未结帐的前台销售单 %1 共%2条记录").arg(billNumber).arg(lines), cashier);
    t.commit();
    return true;
}

// The number of deleted rows is not looked at, so a line that is already gone passes without
// notice.
void deleteLine(db::Connection &c, qint64 lineId)
{
    db::exec(c, QStringLiteral("DELETE FROM posxssp WHERE id = :id"), {{QStringLiteral("id"), lineId}});
}

// Opens no transaction of its own, which lets deleteSuspendedBill run it inside the one it already
// holds.
void deleteBillLines(db::Connection &c, const QString &billNumber)
{
    db::exec(c, QStringLiteral("DELETE FROM posxssp WHERE xsid = :xsid"), {{QStringLiteral("xsid"), billNumber}});
}

// Adds only the header; the lines already stored under the number become those of the suspended
// bill. The literal 'gd' has to match the one in SuspendedHeader, or the bill would not be found
// again.
void suspendBill(db::Connection &c, const QString &billNumber, const QString &cashier)
{
    db::exec(c, QStringLiteral("INSERT INTO posxsd (id, xsrq, bz, czy) VALUES (:id, :xsrq, 'gd', :czy)"),
             {{QStringLiteral("id"), billNumber},
              {QStringLiteral("xsrq"), shop::formatDateTime(sys::Clock::now(), QStringLiteral("yyyy-mm-dd hh:nn:ss"))},
              {QStringLiteral("czy"), cashier}});
}

QString suspendedBillsSql()
{
    return suspended(QStringLiteral("SELECT id, xsrq FROM posxsd WHERE "));
}

QString suspendedGoodsSql()
{
    return QStringLiteral("SELECT spxx.spmc FROM posxssp INNER JOIN spxx ON posxssp.spid = spxx.id "
                          "WHERE posxssp.xsid = :xsid");
}

bool hasSuspendedBills(db::Connection &c, const QString &cashier)
{
    // The shared condition has to come last, so the cashier is tested before it and the bracket
    // added afterwards closes the EXISTS subquery, which yields 0 or 1.
    return db::scalar(c,
                      suspended(QStringLiteral("SELECT EXISTS (SELECT 1 FROM posxsd WHERE czy = :czy AND ")) +
                          QLatin1Char(')'),
                      {{QStringLiteral("czy"), cashier}})
               .toInt() != 0;
}

// The delete carries the suspended condition, so test and change are one statement: a bill already
// resumed or sold matches no row and gives false. The lines stay, and with the header gone the
// number is again that of a bill in progress.
bool resumeBill(db::Connection &c, const QString &billNumber)
{
    db::Transaction t(c);
    const int removed = db::exec(c, suspended(QStringLiteral("DELETE FROM posxsd WHERE id = :id AND ")),
                                 {{QStringLiteral("id"), billNumber}});
    t.commit();
    return removed > 0;
}

// The header goes first because its row count tells whether the bill is still suspended. Only then
// are the lines deleted; otherwise they could be those of a bill that was resumed or paid in the
// meantime.
bool deleteSuspendedBill(db::Connection &c, const QString &billNumber)
{
    db::Transaction t(c);
    if (db::exec(c, suspended(QStringLiteral("DELETE FROM posxsd WHERE id = :id AND ")),
                 {{QStringLiteral("id"), billNumber}}) == 0)
        return false;
    deleteBillLines(c, billNumber);
    t.commit();
    return true;
}

} // namespace till
