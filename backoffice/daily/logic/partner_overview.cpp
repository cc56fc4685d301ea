/*
 * Builds the SQL for one supplier's or customer's overview and runs the parts that answer at once:
 * party lookup, totals and remark. The Side picks table and column names, which are pasted into
 * the SQL text, while ids, names and remarks are bound as parameters. partyDocuments and
 * documentLines only hand back a statement, and the bm column of a listed row is the table name
 * documentLines takes. The list, its totals statement and partyTotals each spell out the same
 * tables and joins, so a change to which documents count has to be made in all three.
 */
#include "backoffice/daily/logic/partner_overview.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"

namespace daily
{

namespace
{

QString masterTable(Side side)
{
    return side == Side::Supplier ? QStringLiteral("ghsxx") : QStringLiteral("khxx");
}

QString nameColumn(Side side)
{
    return side == Side::Supplier ? QStringLiteral("ghsmc") : QStringLiteral("khmc");
}

// `where` becomes part of the SQL text, so it may hold only fixed text with placeholders, and
// `params` must bind each of them. Aliasing the name column to mc lets one piece of code read both
// master tables.
std::optional<Party> firstParty(db::Connection &c, Side side, const QString &where, const db::Params &params)
{
    const db::Rows rows =
        db::readAll(c,
                    QStringLiteral("SELECT id, %1 AS mc, lxr, lxdh, lxdz, bz FROM %2 WHERE %3 ORDER BY id LIMIT 1")
                        .arg(nameColumn(side), masterTable(side), where),
                    params);
    if (rows.isEmpty())
        return std::nullopt;
    const db::Row &r = rows.first();
    // Party is filled by position: this order must stay the order of its fields, since five of the
    // six are strings and a swap would still compile.
    return Party{r.integer(QStringLiteral("id")), r.text(QStringLiteral("mc")),   r.text(QStringLiteral("lxr")),
                 r.text(QStringLiteral("lxdh")),  r.text(QStringLiteral("lxdz")), r.text(QStringLiteral("bz"))};
}

// One kind of document of the overview: header table, its date-free columns and kind text.
QString documentSelect(Side side, const QString &table, const QString &kind)
{
    const QString owner = ownerColumn(side);
    // The column aliases differ by side because the two lists use different column names: id, jbr
    // and lx for a supplier, djh, ygmc and djlx for a customer. voucherSelect repeats the same
    // choice.
    const QString number = side == Side::Supplier ? QStringLiteral("id") : QStringLiteral("djh");
    const QString handler = side == Side::Supplier ? QStringLiteral("jbr") : QStringLiteral("ygmc");
    const QString kindColumn = side == Side::Supplier ? QStringLiteral("lx") : QStringLiteral("djlx");
    // For a supplier's jhd this reads jhd.id AS id, ygxx.ygmc AS jbr, '进货单' AS lx and 'jhd' AS bm,
    // filtered by jhd.ghs = :party. Under the supplier alias jbr the row thus carries the
    // handler's name, not the id stored in jhd.jbr.
    return QStringLiteral("SELECT %1.id AS %2, ckxx.ckmc AS ckmc, %1.yfje AS yfje, %1.sfje AS sfje, ygxx.ygmc AS %3, "
                          "'%4' AS %5, '%1' AS bm, %1.rowid AS row_key FROM (%1 INNER JOIN ckxx ON %1.ck = ckxx.id) "
                          "INNER JOIN ygxx ON %1.jbr = ygxx.id WHERE %1.%6 = :party")
        .arg(table, number, handler, kind, kindColumn, owner);
}

// Has to give the same eight columns in the same order as documentSelect, because UNION ALL
// matches columns by position. A voucher joins no warehouse and owes nothing, so an empty text and
// 0 fill those two places, and fkje takes the place of the amount paid.
QString voucherSelect(Side side)
{
    const QString table = side == Side::Supplier ? QStringLiteral("ghsfk") : QStringLiteral("khfk");
    const QString owner = ownerColumn(side);
    const QString number = side == Side::Supplier ? QStringLiteral("id") : QStringLiteral("djh");
    const QString handler = side == Side::Supplier ? QStringLiteral("jbr") : QStringLiteral("ygmc");
    const QString kindColumn = side == Side::Supplier ? QStringLiteral("lx") : QStringLiteral("djlx");
    return QStringLiteral("SELECT %1.id AS %2, '' AS ckmc, 0 AS yfje, %1.fkje AS sfje, ygxx.ygmc AS %3, "
                          "'现金' AS %4, '%1' AS bm, %1.rowid AS row_key FROM %1 INNER JOIN ygxx ON %1.jbr = ygxx.id "
                          "WHERE %1.%5 = :party")
        .arg(table, number, handler, kindColumn, owner);
}

// The same rows as the list, only the amounts: the warehouse and handler joins stay, since
// a document whose warehouse or handler is gone is not listed either.
QString amountsSelect(Side side, const QString &table, bool voucher)
{
    const QString owner = ownerColumn(side);
    // Vouchers join only ygxx, as in voucherSelect, so both leave out a voucher whose handler is
    // gone.
    if (voucher)
        return QStringLiteral("SELECT 0 AS yfje, %1.fkje AS sfje FROM %1 INNER JOIN ygxx ON %1.jbr = ygxx.id "
                              "WHERE %1.%2 = :party")
            .arg(table, owner);
    return QStringLiteral("SELECT %1.yfje AS yfje, %1.sfje AS sfje FROM (%1 INNER JOIN ckxx ON %1.ck = ckxx.id) "
                          "INNER JOIN ygxx ON %1.jbr = ygxx.id WHERE %1.%2 = :party")
        .arg(table, owner);
}

} // namespace

QString ownerColumn(Side side)
{
    return side == Side::Supplier ? QStringLiteral("ghs") : QStringLiteral("kh");
}

// The name is matched as given, with no trimming or wildcard. Of several parties sharing a name,
// the one with the lowest id is returned.
std::optional<Party> findParty(db::Connection &c, Side side, const QString &name)
{
    return firstParty(c, side, nameColumn(side) + QStringLiteral(" = :name"), {{QStringLiteral("name"), name}});
}

std::optional<Party> partyById(db::Connection &c, Side side, qint64 id)
{
    return firstParty(c, side, QStringLiteral("id = :id"), {{QStringLiteral("id"), id}});
}

// Sets no ORDER BY, so a caller must not count on the order of the rows.
lists::Statement allCustomers()
{
    return {QStringLiteral("SELECT khxx.id, khxx.khmc, khxx.lxr, khxx.lxdh, khxx.lxdz, khxx.bz FROM khxx"), {}};
}

lists::Statement partyNames(Side side)
{
    return side == Side::Supplier ? lists::Statement{QStringLiteral("SELECT id, ghsmc AS mc FROM ghsxx"), {}}
                                  : lists::Statement{QStringLiteral("SELECT id, khmc AS mc FROM khxx"), {}};
}

// Must name the same columns in the same order as the ORDER BY in partyDocuments. The row key
// alone is not unique across tables: a jhd row and a thd row can both have key 5, and bm then puts
// jhd first.
QStringList partyDocumentsOrder()
{
    return {QStringLiteral("row_key"), QStringLiteral("bm")};
}

lists::Statement partyDocuments(Side side, qint64 partyId)
{
    const bool supplier = side == Side::Supplier;
    // Both kinds of return carry the text "退货单", and only bm tells thd from xsthd. The first
    // SELECT gives the whole union its column names.
    const QString sql =
        documentSelect(side, supplier ? QStringLiteral("jhd") : QStringLiteral("lsxsd"),
                       supplier ? QStringLiteral("进货单") : QStringLiteral("销售单")) +
        QStringLiteral(" UNION ALL ") +
        documentSelect(side, supplier ? QStringLiteral("thd") : QStringLiteral("xsthd"), QStringLiteral("退货单")) +
        QStringLiteral(" UNION ALL ") + voucherSelect(side) + QStringLiteral(" ORDER BY row_key, bm");
    // Covers the same three tables as the list, without the ORDER BY or the display columns. Its
    // only placeholder is :party, so the one parameter list returned below fits both statements.
    const QString totals = amountsSelect(side, supplier ? QStringLiteral("jhd") : QStringLiteral("lsxsd"), false) +
                           QStringLiteral(" UNION ALL ") +
                           amountsSelect(side, supplier ? QStringLiteral("thd") : QStringLiteral("xsthd"), false) +
                           QStringLiteral(" UNION ALL ") +
                           amountsSelect(side, supplier ? QStringLiteral("ghsfk") : QStringLiteral("khfk"), true);
    return {sql, {{QStringLiteral("party"), partyId}}, totals};
}

namespace
{

// The amounts of one kind of the party's documents summed per warehouse and handler first (in
// the order of the owner's index, which holds them), then joined as the list joins its rows: a
// document whose warehouse or handler is gone is not counted, as it is not listed.
QString groupedAmounts(Side side, const QString &table, bool voucher)
{
    const QString owner = ownerColumn(side);
    if (voucher)
        return QStringLiteral("SELECT 0 AS yfje, g.sfje AS sfje FROM (SELECT jbr, total(fkje) AS sfje FROM %1 "
                              "WHERE %2 = :party GROUP BY jbr) AS g INNER JOIN ygxx ON g.jbr = ygxx.id")
            .arg(table, owner);
    // Three lsxsd rows owing 10, 20 and 30 with the same warehouse and handler become one group
    // row of 60, so the names are looked up once instead of three times. The join still comes
    // after the grouping, so a group whose ck or jbr has no match drops out whole.
    return QStringLiteral("SELECT g.yfje AS yfje, g.sfje AS sfje FROM ((SELECT ck, jbr, total(yfje) AS yfje, "
                          "total(sfje) AS sfje FROM %1 WHERE %2 = :party GROUP BY ck, jbr) AS g INNER JOIN ckxx "
                          "ON g.ck = ckxx.id) INNER JOIN ygxx ON g.jbr = ygxx.id")
        .arg(table, owner);
}

} // namespace

// Adds up the kinds with their stored signs. A sale owing 100 with 60 paid, a return of -20 and
// -20, and a receipt of 30 give 80 owed and 70 paid, a difference of 10.
Totals partyTotals(db::Connection &c, Side side, qint64 partyId)
{
    const bool supplier = side == Side::Supplier;
    const QString amounts = groupedAmounts(side, supplier ? QStringLiteral("jhd") : QStringLiteral("lsxsd"), false) +
                            QStringLiteral(" UNION ALL ") +
                            groupedAmounts(side, supplier ? QStringLiteral("thd") : QStringLiteral("xsthd"), false) +
                            QStringLiteral(" UNION ALL ") +
                            groupedAmounts(side, supplier ? QStringLiteral("ghsfk") : QStringLiteral("khfk"), true);
    // total() gives 0.0 where sum() would give NULL, so a party without documents reads as 0 and
    // 0. The outer query has no GROUP BY and gives one row even then.
    const db::Rows rows = db::readAll(
        c, QStringLiteral("SELECT total(yfje) AS owed, total(sfje) AS paid FROM (") + amounts + QStringLiteral(")"),
        {{QStringLiteral("party"), partyId}});
    if (rows.isEmpty())
        return {};
    return {rows.first().number(QStringLiteral("owed")), rows.first().number(QStringLiteral("paid"))};
}

// `table` is only compared with the four names below and never pasted into the SQL. A new kind of
// document with lines needs a branch here as well as its SELECT in partyDocuments.
std::optional<lists::Statement> documentLines(const QString &table, const QString &documentId)
{
    // header table -> line table and its document column
    QString lines, key;
    if (table == QLatin1String("jhd")) {
        lines = QStringLiteral("jhsp");
        key = QStringLiteral("jhid");
    } else if (table == QLatin1String("thd")) {
        lines = QStringLiteral("thsp");
        key = QStringLiteral("thid");
    } else if (table == QLatin1String("lsxsd")) {
        lines = QStringLiteral("lsxssp");
        key = QStringLiteral("xsid");
    } else if (table == QLatin1String("xsthd")) {
        lines = QStringLiteral("xsthsp");
        key = QStringLiteral("xsid");
    } else {
        // The voucher tables ghsfk and khfk end here, as does any unknown name.
        return std::nullopt;
    }
    // The inner join with spxx leaves out a line whose goods item no longer exists, so the lines
    // shown can add up to less than the document's amount.
    return lists::Statement{QStringLiteral("SELECT %1.spid, spxx.spmc, spxx.dw, %1.dj, %1.sl, %1.zje FROM spxx "
                                           "INNER JOIN %1 ON spxx.id = %1.spid WHERE %1.%2 = :id")
                                .arg(lines, key),
                            {{QStringLiteral("id"), documentId}}};
}

bool saveRemark(db::Connection &c, Side side, qint64 partyId, const QString &remark)
{
    // Trimming also removes tabs and line breaks at both ends of a customer's remark, while those
    // inside it stay.
    const QString bz = side == Side::Supplier ? remark : remark.trimmed();
    return db::exec(c, QStringLiteral("UPDATE %1 SET bz = :bz WHERE id = :id").arg(masterTable(side)),
                    {{QStringLiteral("bz"), bz}, {QStringLiteral("id"), partyId}}) > 0;
}

} // namespace daily
