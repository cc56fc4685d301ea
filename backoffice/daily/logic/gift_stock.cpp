/*
 * Reads gifts and their movements through statements that are only built here, as SQL text with
 * named values, and carries out the gift writes on the caller's connection. A write first parses
 * the typed numbers, then opens a transaction and runs its SQL in steps that carry the error text
 * for a failure. The commit comes last, so an exception on the way leaves nothing half written.
 * The tables are tied by zpid: zpxx holds the current stock and points, zpjh and dhzp what came in
 * and went out.
 */
#include "backoffice/daily/logic/gift_stock.h"

#include "common/dateformat.h"
#include "common/numbers.h"
#include "common/pinyin.h"
#include "common/search_text.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/sys/clock.h"

namespace daily
{

namespace
{

// Serves both for stock or points that do not parse and for a statement that fails, so the user
// sees one text for either cause.
const QString AddFailure = QStringLiteral("Error Code: 0x1100001");
const QString PointsFailure = QStringLiteral("Error Code: 0x1100002");

} // namespace

lists::Statement gifts(const QString &typedName)
{
    // An empty text drops the condition altogether. The text is not trimmed, so blanks count as
    // typed text and are searched for.
    if (typedName.isEmpty())
        return {QStringLiteral("SELECT * FROM zpxx"), {}};
    return {QStringLiteral("SELECT * FROM zpxx WHERE ") +
                shop::likeCondition(QStringLiteral("zpmc"), QStringLiteral("zpmc")),
            {{QStringLiteral("zpmc"), shop::likePattern(typedName)}}};
}

lists::Statement giftMovements(const QString &giftId)
{
    // Redemptions are summed per dhrq value and operator and negated: lines of 2 and 3 in one
    // group give one row with ywl -5. UNION ALL keeps two identical stock-ins as two rows, where
    // UNION would merge them. The redemption half joins zpxx and finds nothing once the gift is
    // deleted; the stock-in half reads the name stored in zpjh and still lists its rows.
    return {QStringLiteral(
                "SELECT '兑换' AS ywlx, dhd.dhrq AS dhrq, zpxx.zpid AS zpid, zpxx.zpmc AS zpmc, "
                "-total(dhzp.sl) AS ywl, dhd.czy AS czy FROM (dhzp INNER JOIN dhd ON dhzp.dhid = dhd.id) "
                "INNER JOIN zpxx ON dhzp.zpid = zpxx.zpid WHERE dhzp.zpid = :zpid "
                "GROUP BY dhd.dhrq, zpxx.zpmc, dhd.czy, zpxx.zpid "
                "UNION ALL "
                "SELECT '进货' AS ywlx, zpjh.jhrq AS dhrq, zpjh.zpid AS zpid, zpjh.zpmc AS zpmc, zpjh.sl AS ywl, "
                "zpjh.czy AS czy FROM zpjh WHERE zpjh.zpid = :zpid"),
            {{QStringLiteral("zpid"), giftId}}};
}

lists::Statement redemptionHistory(const QString &from, const QString &to, const QString &typedName)
{
    // The LEFT JOIN keeps redemptions whose member no longer exists, with empty id and mc. The
    // inner join to zpxx leaves out the lines of deleted gifts.
    return {QStringLiteral("SELECT hyxx.id AS id, hyxx.mc AS mc, dhzp.zpid AS zpid, dhd.dhrq AS dhrq, "
                           "zpxx.zpmc AS zpmc, dhzp.sl AS sl, dhd.czy AS czy FROM ((dhd LEFT JOIN hyxx "
                           "ON dhd.hy = hyxx.id) INNER JOIN dhzp ON dhd.id = dhzp.dhid) INNER JOIN zpxx "
                           "ON dhzp.zpid = zpxx.zpid WHERE dhd.dhrq BETWEEN :d1 AND :d2 AND ") +
                shop::likeCondition(QStringLiteral("zpxx.zpmc"), QStringLiteral("zpmc")),
            {{QStringLiteral("d1"), from},
             {QStringLiteral("d2"), to},
             {QStringLiteral("zpmc"), shop::likePattern(typedName)}}};
}

shop::SaveResult addGift(db::Connection &c, const QString &code, const QString &name, const QString &stock,
                         const QString &points)
{
    if (code.isEmpty())
        return shop::SaveResult::refused(QStringLiteral("赠品编号不能为空。"));
    if (name.isEmpty())
        return shop::SaveResult::refused(QStringLiteral("赠品名称不能为空。"));
    const std::optional<double> zpsl = shop::parseQuantity(stock);
    const std::optional<double> zpjf = shop::parseNumber(points);
    if (!zpsl || !zpjf)
        return shop::SaveResult::refused(AddFailure);
    db::Steps steps;
    return shop::runSave(
        [&] {
            db::Transaction t(c);
            bool taken = false;
            // Looked up in the same transaction as the INSERT, so that no other program can take
            // the code between the two.
            steps.run(AddFailure, [&] {
                taken = !db::readAll(c, QStringLiteral("SELECT zpid FROM zpxx WHERE zpid = :zpid"),
                                     {{QStringLiteral("zpid"), code}})
                             .isEmpty();
            });
            if (taken)
                return shop::SaveResult::refused(QStringLiteral("赠品编号已存在，请重新指定。"));
            steps.run(AddFailure, [&] {
                db::exec(c,
                         QStringLiteral("INSERT INTO zpxx (zpid, zpmc, jm, zpsl, zpjf) VALUES (:zpid, :zpmc, :jm, "
                                        ":zpsl, :zpjf)"),
                         {{QStringLiteral("zpid"), code},
                          {QStringLiteral("zpmc"), name},
                          {QStringLiteral("jm"), shop::GetPinyinInitials(name)},
                          {QStringLiteral("zpsl"), *zpsl},
                          {QStringLiteral("zpjf"), *zpjf}});
            });
            t.commit();
            return shop::SaveResult::saved(code);
        },
        &steps, AddFailure);
}

shop::SaveResult changeGiftPoints(db::Connection &c, const QString &code, const QString &points)
{
    const std::optional<double> zpjf = shop::parseNumber(points);
    if (!zpjf)
        return shop::SaveResult::refused(PointsFailure);
    db::Steps steps;
    return shop::runWrite(
        [&] {
            db::Transaction t(c);
            steps.run(PointsFailure, [&] {
                // The row count is the existence test: 0 rows means the gift was deleted after the
                // window listed it, and the throw turns that into a failed save.
                if (db::exec(c, QStringLiteral("UPDATE zpxx SET zpjf = :jf WHERE zpid = :id"),
                             {{QStringLiteral("jf"), *zpjf}, {QStringLiteral("id"), code}}) != 1)
                    throw db::Error(QStringLiteral("the gift is gone"));
            });
            t.commit();
        },
        &steps, PointsFailure);
}

shop::SaveResult stockInGift(db::Connection &c, const QString &code, const QString &quantity,
                             const QString &operatorName)
{
    const std::optional<double> sl = shop::parseQuantity(quantity);
    if (!sl)
        return shop::SaveResult::refused(shop::notANumberText(QStringLiteral("进货数量")));
    db::Steps steps;
    return shop::runWrite(
        [&] {
            db::Transaction t(c);
            steps.run({}, [&] {
                // Adds to the stored value instead of writing a total worked out earlier, so
                // stock-ins from two programs add up: 10, then +5 and +3, gives 18.
                if (db::exec(c, QStringLiteral("UPDATE zpxx SET zpsl = zpsl + :sl WHERE zpid = :id"),
                             {{QStringLiteral("sl"), *sl}, {QStringLiteral("id"), code}}) != 1)
                    throw db::Error(QStringLiteral("the gift is gone"));
            });
            // Copies the gift's name into zpjh, which keeps it after a rename or deletion. The row
            // count needs no check, as the UPDATE before it has found the gift. In this date
            // pattern nn stands for the minutes.
            steps.run({}, [&] {
                db::exec(c,
                         QStringLiteral("INSERT INTO zpjh (jhrq, zpid, zpmc, sl, czy) SELECT :jhrq, zpid, zpmc, :sl, "
                                        ":czy FROM zpxx WHERE zpid = :zpid"),
                         {{QStringLiteral("jhrq"),
                           shop::formatDateTime(sys::Clock::now(), QStringLiteral("yyyy-mm-dd hh:nn:ss"))},
                          {QStringLiteral("zpid"), code},
                          {QStringLiteral("sl"), *sl},
                          {QStringLiteral("czy"), operatorName}});
            });
            t.commit();
        },
        &steps);
}

void deleteGift(db::Connection &c, const QString &code)
{
    // Deleting a code that does not exist is no error, as the row count is ignored.
    db::exec(c, QStringLiteral("DELETE FROM zpxx WHERE zpid = :id"), {{QStringLiteral("id"), code}});
}

} // namespace daily
