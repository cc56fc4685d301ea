/*
 * Keeps the open bill in the database while it is rung up. Its lines go into posxssp one by one
 * under the number drawn by newBillNumber, and suspending only adds a posxsd header marked 'gd'
 * over lines that stay where they are. Resuming takes that header away and keeps the lines;
 * deleting removes both. Text that is no number is returned as a message before anything is
 * written, while nullopt means the write was committed.
 */
#include "till/bill_save.h"
#include "common/dateformat.h"
#include "common/docno.h"
#include "common/numbers.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/sys/clock.h"

namespace till
{

namespace
{

// The header of a suspended bill: noted "gd" and not taken by a sale.
const char *const SuspendedHeader = "bz = 'gd' AND id NOT IN (SELECT id FROM lsxsd)";

// The condition is appended as it stands, so the head must end in "WHERE " or "AND ".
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

// The caller binds :xsid. The inner join leaves out a line whose goods row is gone, and rebate is
// the unit price after the rate, not rounded here: 10.00 at 0.9 gives 9.00.
QString billLinesSql()
{
    return QStringLiteral(
        "SELECT spxx.id, spxx.spmc, spxx.jj, posxssp.id AS DID, posxssp.dj, posxssp.sl, posxssp.dzl, "
        "posxssp.zje AS A, posxssp.zhje, spxx.ys, spxx.jm, spxx.dw, posxssp.xsid AS XDID, posxssp.spid, "
        "(posxssp.dj * posxssp.dzl) AS rebate, spxx.ggxh FROM posxssp INNER JOIN spxx ON posxssp.spid = spxx.id "
        "WHERE posxssp.xsid = :xsid ORDER BY posxssp.id ASC");
}

std::optional<QString> writeLine(db::Connection &c, const NewLine &line)
{
    const std::optional<double> quantity = shop::parseNumber(line.quantityText);
    if (!quantity)
        return shop::notANumberText(QStringLiteral("数量"));
    // Rounded once, after the whole product: 0.9 * 9.99 * 3 = 26.973 is stored as 26.97, in both
    // zhje and zje.
    const double amount = shop::roundMoney(line.rate * line.retailPrice * *quantity);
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
    return std::nullopt;
}

std::optional<QString> editLine(db::Connection &c, const LineChange &change)
{
    // The order here fixes the meaning of values[0] to values[2] below, and the first box that
    // fails to parse is the one named.
    const std::pair<const QString &, const char *> boxes[] = {
        {change.priceText, "商品单价"}, {change.rateText, "折扣率"}, {change.quantityText, "新数量"}};
    double values[3];
    for (int i = 0; i < 3; ++i) {
        const std::optional<double> value = shop::parseNumber(boxes[i].first);
        if (!value)
            return shop::notANumberText(QString::fromUtf8(boxes[i].second));
        values[i] = *value;
    }
    // The price is money: kept to the cent, and the amount is worked out from what is kept.
    const double price = shop::roundMoney(values[0]);
    const double rate = values[1];
    const double quantity = values[2];
    // A typed price of 3.336 is kept as 3.34, so at rate 0.5 and quantity 3 the amount is 5.01;
    // the unrounded price would give 5.00 and disagree with the stored dj.
    const double amount = shop::roundMoney(price * rate * quantity);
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
    // No row has this id any more, so the edit ends in an exception, before the commit, instead of
    // passing for saved.
    if (changed != 1)
        throw db::Error(QStringLiteral("该行商品已不存在。"));
    t.commit();
    return std::nullopt;
}

// The row count is not looked at: a line already gone is no error here, unlike in editLine.
void deleteLine(db::Connection &c, qint64 lineId)
{
    db::exec(c, QStringLiteral("DELETE FROM posxssp WHERE id = :id"), {{QStringLiteral("id"), lineId}});
}

// Opens no transaction itself, so deleteSuspendedBill can run it inside its own.
void deleteBillLines(db::Connection &c, const QString &billNumber)
{
    db::exec(c, QStringLiteral("DELETE FROM posxssp WHERE xsid = :xsid"), {{QStringLiteral("xsid"), billNumber}});
}

void suspendBill(db::Connection &c, const QString &billNumber, const QString &cashier)
{
    // The bill number becomes the header's id, which is how the lines' xsid finds it again. In the
    // date format "mm" is the month and "nn" the minutes.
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
    // The added bracket closes EXISTS after the suspended condition. Only this cashier's bills
    // count, whereas suspendedBillsSql lists those of every cashier.
    return db::scalar(c,
                      suspended(QStringLiteral("SELECT EXISTS (SELECT 1 FROM posxsd WHERE czy = :czy AND ")) +
                          QLatin1Char(')'),
                      {{QStringLiteral("czy"), cashier}})
               .toInt() != 0;
}

// False when no suspended header has this number, for example because the bill was already resumed
// or its id is in lsxsd.
bool resumeBill(db::Connection &c, const QString &billNumber)
{
    db::Transaction t(c);
    const int removed = db::exec(c, suspended(QStringLiteral("DELETE FROM posxsd WHERE id = :id AND ")),
                                 {{QStringLiteral("id"), billNumber}});
    t.commit();
    return removed > 0;
}

bool deleteSuspendedBill(db::Connection &c, const QString &billNumber)
{
    db::Transaction t(c);
    // The header goes first because its row count is the check: a bill that is not suspended
    // returns here with its lines untouched.
    if (db::exec(c, suspended(QStringLiteral("DELETE FROM posxsd WHERE id = :id AND ")),
                 {{QStringLiteral("id"), billNumber}}) == 0)
        return false;
    deleteBillLines(c, billNumber);
    t.commit();
    return true;
}

} // namespace till
