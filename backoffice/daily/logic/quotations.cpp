/*
 * Builds the list statements for price quotations and their pickers, and writes or deletes single
 * quote rows. The list functions touch no database: they return SQL text with its parameters for
 * the caller to run, while saveQuote() and deleteQuote() act on the connection at once. The Side
 * argument picks the tables, khbj with khxx or ghsbj with ghsxx, and must be the same for listing
 * and deleting one quote. Typed text travels as a bound parameter; only fixed table and column
 * names are spliced into the SQL.
 */
#include "backoffice/daily/logic/quotations.h"

#include "common/dateformat.h"
#include "common/id_by_name.h"
#include "common/numbers.h"
#include "common/search_text.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/sys/clock.h"

namespace daily
{

namespace
{

QString notListed(const QString &name)
{
    return QStringLiteral("“%1”未被收录，请重新选择。").arg(name);
}

} // namespace

// Starts from a SELECT whose WHERE already holds the date range, so each optional filter can
// simply append " AND ..." and its own parameter. Customer quotes are inner joined to ygxx, so one
// whose jbr matches no employee is not listed; the supplier list has no such join.
lists::Statement quotes(Side side, const QString &from, const QString &to, const QString &party, const QString &goods)
{
    const bool customer = side == Side::Customer;
    QString sql = customer
                      ? QStringLiteral("SELECT khxx.khmc, khbj.spid, spxx.spmc, khbj.bjrq, khbj.bj, spxx.jj, spxx.sj, "
                                       "spxx.dw, spxx.ggxh, spxx.ys, ygxx.ygmc, khbj.id, khbj.bz FROM ((khbj INNER "
                                       "JOIN khxx ON khbj.kh = khxx.id) INNER JOIN spxx ON khbj.spid = spxx.id) "
                                       "INNER JOIN ygxx ON khbj.jbr = ygxx.id WHERE khbj.bjrq BETWEEN :d1 AND :d2")
                      : QStringLiteral("SELECT ghsxx.ghsmc, ghsbj.spid, spxx.spmc, ghsbj.bjrq, ghsbj.bj, spxx.jj, "
                                       "spxx.sj, spxx.dw, spxx.ggxh, spxx.ys, ghsbj.id, ghsbj.bz FROM (ghsbj INNER "
                                       "JOIN ghsxx ON ghsbj.ghs = ghsxx.id) INNER JOIN spxx ON ghsbj.spid = spxx.id "
                                       "WHERE ghsbj.bjrq BETWEEN :d1 AND :d2");
    lists::Params params{{QStringLiteral("d1"), from}, {QStringLiteral("d2"), to}};
    // Compared literally with the text handed in: any other wording, even an empty one, is taken
    // as a party name to filter by.
    const QString all = customer ? QStringLiteral("所有客户") : QStringLiteral("所有供货商");
    if (party != all) {
        sql += customer ? QStringLiteral(" AND khxx.khmc = :mc") : QStringLiteral(" AND ghsxx.ghsmc = :mc");
        params.append({QStringLiteral("mc"), party});
    }
    if (goods != QStringLiteral("全部商品")) {
        sql += QStringLiteral(" AND ") + shop::likeCondition(QStringLiteral("spxx.spmc"), QStringLiteral("spmc"));
        params.append({QStringLiteral("spmc"), shop::likePattern(goods)});
    }
    return {sql, params};
}

// lxdh and lxdz stand in a different order on the two sides, so read these columns by name, not by
// position.
lists::Statement partyList(Side side)
{
    return side == Side::Customer
               ? lists::Statement{QStringLiteral("SELECT khxx.id, khxx.khmc, khxx.lxr, khxx.lxdh, khxx.lxdz FROM khxx"),
                                  {}}
               : lists::Statement{QStringLiteral("SELECT id, ghsmc, lxr, lxdz, lxdh FROM ghsxx"), {}};
}

lists::Statement quoteGoods(const QString &typed)
{
    const QString columns =
        QStringLiteral("SELECT spxx.id, spxx.spmc, spxx.jj, spxx.sj, spxx.dw, spxx.ggxh, spxx.ys FROM spxx");
    // Must stay the column that quoteGoodsOrder() names, since the list is resumed by it.
    const QString order = QStringLiteral(" ORDER BY spxx.id");
    if (typed.isEmpty())
        return {columns + order, {}};
    // One pattern is bound three times because each condition has its own parameter name: typing
    // "12" finds goods with 12 in spmc, in id or in jm.
    const QString pattern = shop::likePattern(typed);
    return {columns + QStringLiteral(" WHERE ") +
                shop::likeCondition(QStringLiteral("spxx.spmc"), QStringLiteral("a")) + QStringLiteral(" OR ") +
                shop::likeCondition(QStringLiteral("spxx.id"), QStringLiteral("b")) + QStringLiteral(" OR ") +
                shop::likeCondition(QStringLiteral("spxx.jm"), QStringLiteral("c")) + order,
            {{QStringLiteral("a"), pattern}, {QStringLiteral("b"), pattern}, {QStringLiteral("c"), pattern}}};
}

// Checks run in a fixed order and the first that fails decides the message, so a quote lacking
// both handler and party is refused for the handler. All refusals return before the transaction is
// opened.
shop::SaveResult saveQuote(db::Connection &c, Side side, const QuoteEntry &entry)
{
    const bool customer = side == Side::Customer;
    return shop::runSave([&] {
        // Replaced before parsing, so an empty price box is stored as 0 instead of being refused
        // as no number.
        const QString priceText = entry.price.isEmpty() ? QStringLiteral("0") : entry.price;
        if (entry.handler.isEmpty())
            return shop::SaveResult::refused(customer ? QStringLiteral("报价人不能为空，请重新选择。")
                                                      : QStringLiteral("经办不不能为空，请重新选择。"));
        const std::optional<qint64> jbr = shop::idByName(c, "ygxx", "ygmc", entry.handler);
        if (!jbr)
            return shop::SaveResult::refused(notListed(entry.handler));
        if (entry.party.isEmpty())
            return shop::SaveResult::refused(customer ? QStringLiteral("客户名称不能为空。")
                                                      : QStringLiteral("供货商名称不能为空。"));
        // The picked id counts only while the box still shows the picked name. With pickedId 7 and
        // pickedName "A", a box holding "A" gives 7; a box edited to "B" is looked up by name.
        std::optional<qint64> partyId;
        if (entry.pickedId >= 0 && entry.party == entry.pickedName)
            partyId = entry.pickedId;
        else
            partyId = customer ? shop::idByName(c, "khxx", "khmc", entry.party)
                               : shop::idByName(c, "ghsxx", "ghsmc", entry.party);
        if (!partyId)
            return shop::SaveResult::refused(notListed(entry.party));
        const std::optional<double> price = shop::parseMoney(priceText);
        if (!price)
            return shop::SaveResult::refused(
                shop::notANumberText(customer ? QStringLiteral("我方报价") : QStringLiteral("供货商报价")));
        db::Transaction t(c);
        // Table and party column cannot be bound as parameters, so they are filled in from
        // literals. The date comes from the clock, not from the entry.
        db::exec(c,
                 QStringLiteral("INSERT INTO %1 (spid, bj, %2, bjrq, jbr, czy, bz) VALUES (:spid, :bj, :party, :bjrq, "
                                ":jbr, :czy, :bz)")
                     .arg(customer ? QStringLiteral("khbj") : QStringLiteral("ghsbj"),
                          customer ? QStringLiteral("kh") : QStringLiteral("ghs")),
                 {{QStringLiteral("spid"), entry.spid},
                  {QStringLiteral("bj"), shop::roundMoney(*price)},
                  {QStringLiteral("party"), *partyId},
                  {QStringLiteral("bjrq"), shop::formatDateTime(sys::Clock::now(), QStringLiteral("yyyy-mm-dd"))},
                  {QStringLiteral("jbr"), *jbr},
                  {QStringLiteral("czy"), entry.operatorName},
                  {QStringLiteral("bz"), entry.remark}});
        t.commit();
        return shop::SaveResult::saved();
    });
}

QStringList quoteGoodsOrder()
{
    return {QStringLiteral("id")};
}

// The id is only meaningful together with its side: the wrong side would address a row of the
// other table.
void deleteQuote(db::Connection &c, Side side, qint64 id)
{
    db::exec(c,
             QStringLiteral("DELETE FROM %1 WHERE id = :id")
                 .arg(side == Side::Customer ? QStringLiteral("khbj") : QStringLiteral("ghsbj")),
             {{QStringLiteral("id"), id}});
}

} // namespace daily
