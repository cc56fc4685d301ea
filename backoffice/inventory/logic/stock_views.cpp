/*
 * Builds the statements behind the stock lists, goods lists and movement ledger, and runs a few
 * small queries itself. stockChangeRows and stockSearch collect conditions with their named
 * parameters and hand them to stockList, which forms the list and its footer totals from the same
 * conditions. goodsLedger and stockLevelLines join SELECTs that partSelect makes from the Parts
 * table, all sharing the parameters :id, :D1, :D2 and, for a warehouse, :ck. A placeholder in the
 * text and its entry in the parameter list therefore have to be added or removed together.
 * salesTotals reads its figures at once, and changeMinimumStock is the one function here that
 * writes.
 */
#include "backoffice/inventory/logic/stock_views.h"

#include "common/dates.h"
#include "common/goods_text_search.h"
#include "common/numbers.h"
#include "common/search_text.h"
#include "platform/db/error.h"
#include "platform/db/query.h"

namespace inventory
{

namespace
{

QString key()
{
    return QLatin1String(lists::RowKey);
}

// The period's bounds: its first day as a date text, the whole of its last day (a column that
// holds a date alone sorts before the end of its day, one with a time as well).
lists::Params period(const QDate &from, const QDate &to)
{
    // A bare date sorts before the same date followed by a time, so the whole first day lies
    // inside BETWEEN. A period whose start is after its end matches nothing.
    return {{QStringLiteral("D1"), from.toString(QStringLiteral("yyyy-MM-dd"))},
            {QStringLiteral("D2"), shop::dayEnd(to)}};
}

// The warehouses of the name the user chose.
const char *NamedWarehouses = "(SELECT ckxx.id FROM ckxx WHERE ckxx.ckmc = :ck)";

// The goods search of the stock lists: name, code or short code.
shop::GoodsTextMatch stockTextMatch(db::Connection &c, const QString &text)
{
    // The result holds the condition, the parameters it needs and whether an index answers it;
    // stockChangeRows uses all three.
    return shop::searchGoodsText(c, QStringLiteral("spxx"),
                                 {QStringLiteral("spmc"), QStringLiteral("id"), QStringLiteral("jm")}, text);
}

// Needs both kc and spxx in the FROM part. The value aima is quantity times cost price: 12 pieces
// at 2.5 give 30.
const char *StockColumns = "SELECT spxx.spmc AS spmc, spxx.dw AS dw, spxx.ggxh AS ggxh, spxx.ys AS ys, "
                           "spxx.jj AS jj, spxx.sj AS sj, spxx.sccs AS sccs, spxx.bz AS bz, spxx.scjj AS scjj, "
                           "kc.spid AS spid, kc.sl AS sl, kc.cbj AS cbj, kc.xssl AS xssl, kc.sl * kc.cbj AS aima, "
                           "kc.cbj AS gf, kc.id AS row_key";

// A stock list of the conditions given, in the order of the stock rows, with its lean form for
// the footer (the quantities and values of the same rows, the goods read only where a
// condition asks for them).
ListStatement stockList(const QStringList &conditions, const lists::Params &params, bool byGoods)
{
    // Without a condition on the goods the stock rows lead in their own order, so the first
    // rows come at once; a category leads through its goods (idx_spxx_lbid).
    const QString join = byGoods ? QStringLiteral(" FROM kc INNER JOIN spxx ON spxx.id = kc.spid")
                                 : QStringLiteral(" FROM kc CROSS JOIN spxx ON spxx.id = kc.spid");
    // The conditions are joined by AND as they stand, so one that contains an OR has to bring its
    // own parentheses. With no condition the WHERE is left out altogether.
    const QString where =
        conditions.isEmpty() ? QString() : QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    ListStatement list;
    // SQLite keeps the written table order of a CROSS JOIN, so kc stays the outer table and the
    // rows can come in kc.id order without a sort. The INNER JOIN leaves the choice to the
    // planner, which can start from the few matching goods and sort their rows afterwards.
    list.statement.sql = QLatin1String(StockColumns) + join + where + QStringLiteral(" ORDER BY kc.id");
    list.statement.params = params;
    // Uses the same join and conditions as the list, so the same parameters fit and the footer
    // covers exactly the listed rows.
    list.statement.totalsSql = QStringLiteral("SELECT kc.sl AS sl, kc.sl * kc.cbj AS aima") + join + where;
    list.parkingOrder = {key()};
    return list;
}

// ---- the movement ledger's parts

// One kind of document line in the ledger: SQL expressions over its lines and header.
struct LedgerPart {
    // Not unique: sales, splits and bundles have two parts each, so choosing one of these kinds
    // brings both.
    LedgerKind kind;
    // An SQL expression, so a plain text carries its own single quotes; partOf compares it with
    // them.
    const char *sm;        // the kind text
    // The other expressions of the part may use only the tables and aliases named here, besides
    // ckxx and ygxx, which partSelect joins itself.
    const char *from;      // lines and header, and the partner's table (LEFT JOIN)
    const char *djh;       // document number
    const char *partner;   // partner name
    // The text 0 in rks or cks means that the part moves nothing in that direction.
    const char *rks;       // quantity in
    const char *cks;       // quantity out
    const char *dj;        // unit price
    const char *zje;       // line amount
    const char *warehouse; // the header's warehouse id
    const char *handler;   // the header's handler id
    const char *operatorName;
    const char *date;
    // Serves as the output column spid and as the column compared with :id.
    const char *goods; // the goods code of the line
    // Makes partSelect work out direction and warehouse per row when a warehouse is chosen,
    // because one transfer line touches two of them.
    bool transfer = false;
};

// A split or bundle moves the main goods through its header and the components through its lines,
// hence two parts each. Splitting 2 of A into 24 of B shows 2 out in A's ledger, from cfd, and 24
// in in B's, from cfsp. A transfer counts its quantity both in and out while no warehouse is
// chosen, so it leaves the overall balance unchanged. The values are positional and follow the
// field order of LedgerPart.
const LedgerPart Parts[] = {
    {LedgerKind::Sales, "'零售销售'",
     "lsxssp INNER JOIN lsxsd ON lsxsd.id = lsxssp.xsid LEFT JOIN khxx ON khxx.id = lsxsd.kh", "lsxssp.xsid",
     "khxx.khmc", "0", "lsxssp.sl", "lsxssp.dj", "lsxssp.zje", "lsxsd.ck", "lsxsd.jbr", "lsxsd.czy", "lsxsd.xsrq",
     "lsxssp.spid"},
    {LedgerKind::Receipts, "'进货入库'",
     "jhsp INNER JOIN jhd ON jhd.id = jhsp.jhid LEFT JOIN ghsxx ON ghsxx.id = jhd.ghs", "jhsp.jhid", "ghsxx.ghsmc",
     "jhsp.sl", "0", "jhsp.dj", "jhsp.zje", "jhd.ck", "jhd.jbr", "jhd.czy", "jhd.jhrq", "jhsp.spid"},
    {LedgerKind::Sales, "'批发销售'",
     "pfxssp INNER JOIN pfxsd ON pfxsd.id = pfxssp.xsid LEFT JOIN khxx ON khxx.id = pfxsd.kh", "pfxssp.xsid",
     "khxx.khmc", "0", "pfxssp.sl", "pfxssp.dj", "pfxssp.zje", "pfxsd.ck", "pfxsd.jbr", "pfxsd.czy", "pfxsd.xsrq",
     "pfxssp.spid"},
    {LedgerKind::Losses, "'报损:' || IFNULL(bsd.bz, '')", "bssp INNER JOIN bsd ON bsd.id = bssp.bsid", "bssp.bsid",
     "''", "0", "bssp.sl", "0", "0", "bsd.ck", "bsd.jbr", "bssp.czy", "bsd.bsrq", "bssp.spid"},
    {LedgerKind::Overflows, "'报溢:' || IFNULL(byd.bz, '')", "bysp INNER JOIN byd ON byd.id = bysp.byid", "bysp.byid",
     "''", "bysp.sl", "0", "0", "0", "byd.ck", "byd.jbr", "bysp.czy", "byd.byrq", "bysp.spid"},
    {LedgerKind::PurchaseReturns, "'退货出库'",
     "thsp INNER JOIN thd ON thd.id = thsp.thid LEFT JOIN ghsxx ON ghsxx.id = thd.ghs", "thsp.thid", "ghsxx.ghsmc", "0",
     "thsp.sl", "thsp.dj", "thsp.zje", "thd.ck", "thd.jbr", "thd.czy", "thd.thrq", "thsp.spid"},
    {LedgerKind::CustomerReturns, "'退货入库'",
     "xsthsp INNER JOIN xsthd ON xsthd.id = xsthsp.xsid LEFT JOIN khxx ON khxx.id = xsthd.kh", "xsthsp.xsid",
     "khxx.khmc", "xsthsp.sl", "0", "xsthsp.dj", "xsthsp.zje", "xsthd.ck", "xsthd.jbr", "xsthd.czy", "xsthd.xsrq",
     "xsthsp.spid"},
    {LedgerKind::Splits, "'拆分入库'", "cfsp INNER JOIN cfd ON cfd.id = cfsp.cfid", "cfsp.cfid", "''", "cfsp.sl", "0",
     "cfsp.dj", "cfsp.zje", "cfd.ck", "cfd.jbr", "cfd.czy", "cfd.cfrq", "cfsp.spid"},
    {LedgerKind::Splits, "'拆分出库'", "cfd", "cfd.id", "''", "0", "cfd.sl", "0", "0", "cfd.ck", "cfd.jbr", "cfd.czy",
     "cfd.cfrq", "cfd.spid"},
    {LedgerKind::Bundles, "'捆绑增加'", "kbd", "kbd.id", "''", "kbd.sl", "0", "0", "0", "kbd.ck", "kbd.jbr", "kbd.czy",
     "kbd.kbrq", "kbd.spid"},
    {LedgerKind::Bundles, "'捆绑减少'", "kbsp INNER JOIN kbd ON kbd.id = kbsp.kbid", "kbsp.kbid", "''", "0", "kbsp.sl",
     "kbsp.dj", "kbsp.zje", "kbd.ck", "kbd.jbr", "kbd.czy", "kbd.kbrq", "kbsp.spid"},
    {LedgerKind::Transfers, "'从' || IFNULL(dc.ckmc, '') || '调拨到' || IFNULL(dr.ckmc, '')",
     "dbsp INNER JOIN kcdbd ON kcdbd.id = dbsp.dbid LEFT JOIN ckxx dc ON dc.id = kcdbd.dcck "
     "LEFT JOIN ckxx dr ON dr.id = kcdbd.drck",
     "dbsp.dbid", "''", "dbsp.sl", "dbsp.sl", "0", "0", "kcdbd.dcck", "kcdbd.jbr", "kcdbd.czy", "kcdbd.dbrq",
     "dbsp.spid", true},
};

// One part's SELECT: the goods :id in the period :D1 to :D2, and in the warehouses named :ck
// when `byWarehouse`. `sm` replaces the part's kind text when given.
QString partSelect(const LedgerPart &p, bool byWarehouse, const QString &sm = {})
{
    // The part's own expressions hold unless a transfer is seen from a chosen warehouse, which
    // replaces three of them below.
    QString warehouse = QString::fromUtf8(p.warehouse);
    QString rks = QString::fromUtf8(p.rks);
    QString cks = QString::fromUtf8(p.cks);
    QString condition;
    if (byWarehouse && p.transfer) {
        // The warehouse's side of the transfer: what it received counts in, what it sent out.
        const QString named = QLatin1String(NamedWarehouses);
        // For 5 pieces sent from A to B, B's ledger shows 5 in and 0 out, A's 0 in and 5 out. When
        // both sides bear the chosen name, the line shows 5 in both columns.
        rks = QStringLiteral("CASE WHEN kcdbd.drck IN %1 THEN dbsp.sl ELSE 0 END").arg(named);
        cks = QStringLiteral("CASE WHEN kcdbd.dcck IN %1 THEN dbsp.sl ELSE 0 END").arg(named);
        // The warehouse shown is the sending one if it bears the chosen name, otherwise the
        // receiving one.
        warehouse = QStringLiteral("CASE WHEN kcdbd.dcck IN %1 THEN kcdbd.dcck ELSE kcdbd.drck END").arg(named);
        // The parentheses are needed because this is appended to the conditions on goods and
        // period; a bare OR would let in transfers of other goods and other days.
        condition = QStringLiteral(" AND (kcdbd.dcck IN %1 OR kcdbd.drck IN %1)").arg(named);
    } else if (byWarehouse) {
        condition = QStringLiteral(" AND %1 IN %2").arg(warehouse, QLatin1String(NamedWarehouses));
    }
    // UNION ALL matches columns by position, so each part has to give these ten in this order. The
    // first arg call fills %1 to %9 and the second the remaining %10, so no inserted text may
    // contain a percent sign followed by a digit. The LEFT JOINs keep a line whose warehouse or
    // handler has no row, with an empty name.
    return QStringLiteral("SELECT %1 AS djh, %2 AS sm, %3 AS GhsKh, %4 AS rks, %5 AS cks, %6 AS dj, %7 AS zje, "
                          "ckxx.ckmc AS ckmc, ygxx.ygmc AS jbr, %8 AS czy, %9 AS rq, %10 AS spid FROM ")
               .arg(QString::fromUtf8(p.djh), sm.isEmpty() ? QString::fromUtf8(p.sm) : sm, QString::fromUtf8(p.partner),
                    rks, cks, QString::fromUtf8(p.dj), QString::fromUtf8(p.zje), QString::fromUtf8(p.operatorName),
                    QString::fromUtf8(p.date))
               .arg(QString::fromUtf8(p.goods)) +
           QString::fromUtf8(p.from) +
           QStringLiteral(" LEFT JOIN ckxx ON ckxx.id = %1 LEFT JOIN ygxx ON ygxx.id = %2 WHERE %3 = :id AND %4 "
                          "BETWEEN :D1 AND :D2")
               .arg(warehouse, QString::fromUtf8(p.handler), QString::fromUtf8(p.goods), QString::fromUtf8(p.date)) +
           condition;
}

// Finds a part by its kind text, quotes included, since the kind alone cannot tell retail from
// wholesale sales. The text has to exist in Parts: running past the loop is undefined behaviour,
// so changing a kind text there means changing it in stockLevelLines as well.
const LedgerPart &partOf(const char *sm)
{
    for (const LedgerPart &p : Parts)
        if (qstrcmp(p.sm, sm) == 0)
            return p;
    Q_UNREACHABLE();
}

} // namespace

// ---- stock change view

ListStatement stockChangeRows(db::Connection &c, const StockFilter &filter)
{
    lists::Params params;
    QStringList conditions;
    if (!filter.warehouse.isEmpty()) {
        // A name one warehouse holds leads through that warehouse's stock rows, which its index
        // keeps in the list's order: the first rows need no sort of the whole warehouse. A name
        // several warehouses share lists them all.
        const db::Params name{{QStringLiteral("ck"), filter.warehouse}};
        const QString named = QStringLiteral(" FROM ckxx WHERE ckxx.ckmc = :ck");
        // An unknown name counts 0 and takes the other branch, where the empty subquery matches no
        // row and the list stays empty.
        if (db::scalar(c, QStringLiteral("SELECT count(*)") + named, name).toInt() == 1) {
            conditions << QStringLiteral("kc.ck = :ckid");
            params.append({QStringLiteral("ckid"), db::scalar(c, QStringLiteral("SELECT id") + named, name)});
        } else {
            conditions << QStringLiteral("kc.ck IN ") + QLatin1String(NamedWarehouses);
            params.append({QStringLiteral("ck"), filter.warehouse});
        }
    }
    // A negative category means no filter, while 0 is an ordinary category id.
    if (filter.category >= 0) {
        conditions << QStringLiteral("spxx.lbid = :lbid");
        params.append({QStringLiteral("lbid"), filter.category});
    }
    // The few goods the index of the goods texts names lead to their stock rows.
    bool byGoods = filter.category >= 0;
    if (!filter.text.isEmpty()) {
        const shop::GoodsTextMatch match = stockTextMatch(c, filter.text);
        conditions << match.condition;
        params += match.params;
        // Either a category or an indexed text match is enough to let the goods lead; a text
        // search without the index leaves the stock rows leading.
        byGoods = byGoods || match.indexed;
    }
    return stockList(conditions, params, byGoods);
}

// Null, a text that is no number, 0 and negative values all count as short; 0.5 does not.
bool isShortOfStock(const QVariant &quantity)
{
    if (quantity.isNull())
        return true;
    bool number = false;
    const double value = quantity.toDouble(&number);
    return !number || value <= 0;
}

// The position is the meaning: stockSearch takes its comparison as an index into this list, so a
// new entry belongs at the end.
QStringList stockComparisons()
{
    return {QStringLiteral("="), QStringLiteral(">="), QStringLiteral("<="), QStringLiteral("<>")};
}

StockSearchStatement stockSearch(const StockSearch &search)
{
    lists::Params params;
    QStringList conditions;
    if (!search.supplier.isEmpty()) {
        // IN instead of an equals sign, because several suppliers can share a name.
        conditions << QStringLiteral("spxx.zhghs IN (SELECT ghsxx.id FROM ghsxx WHERE ghsxx.ghsmc = :ghsmc)");
        params.append({QStringLiteral("ghsmc"), search.supplier});
    }
    const QStringList comparisons = stockComparisons();
    // An index outside the list means no condition on the quantity, and the typed quantity is then
    // not even read.
    if (search.comparison >= 0 && search.comparison < comparisons.size()) {
        const std::optional<double> quantity = shop::parseNumber(search.quantity);
        if (!quantity)
            return {std::nullopt, QStringLiteral("查询的库存量不能为空，请重新设置数量。")};
        // Only the operator, taken from the fixed list, goes into the text; the number is bound.
        // Index 2 with a typed 10 gives kc.sl <= :vol with vol 10.
        conditions << QStringLiteral("kc.sl %1 :vol").arg(comparisons.at(search.comparison));
        params.append({QStringLiteral("vol"), *quantity});
    }
    if (!search.warehouse.isEmpty()) {
        conditions << QStringLiteral("kc.ck IN ") + QLatin1String(NamedWarehouses);
        params.append({QStringLiteral("ck"), search.warehouse});
    }
    return {stockList(conditions, params, false), {}};
}

// Adds up the rows of tempspbd per goods item. The text has to equal the whole name or the whole
// code; a part of either finds nothing.
Statement periodSummary(const QDate &from, const QDate &to, const QString &text)
{
    lists::Params params = period(from, to);
    QString condition;
    if (!text.isEmpty()) {
        // Without the parentheses the OR would admit rows with this code from outside the period.
        condition = QStringLiteral(" AND (tempspbd.spmc = :MC OR tempspbd.spid = :ID)");
        params.append({QStringLiteral("MC"), text});
        params.append({QStringLiteral("ID"), text});
    }
    // SQLite's total() gives 0 where sum() would give null, so the differences stay numbers: cg 30
    // and ct 4 give jhhj 26. The column kc comes from the goods row and does not depend on the
    // period.
    return {QStringLiteral("SELECT tempspbd.spid AS spid, spxx.spmc AS spmc, spxx.kc AS kc, "
                           "total(tempspbd.cg) AS cg, total(tempspbd.ct) AS ct, "
                           "total(tempspbd.cg) - total(tempspbd.ct) AS jhhj, total(tempspbd.xs) AS xs, "
                           "total(tempspbd.xt) AS xt, total(tempspbd.xs) - total(tempspbd.xt) AS xshj "
                           "FROM tempspbd INNER JOIN spxx ON tempspbd.spid = spxx.id "
                           "WHERE tempspbd.rq BETWEEN :D1 AND :D2") +
                condition + QStringLiteral(" GROUP BY tempspbd.spid ORDER BY tempspbd.spid"),
            params};
}

namespace
{

// Ends with the FROM part, so callers append their WHERE and ORDER BY with a leading space.
const char *GoodsColumns = "SELECT spxx.id AS id, spxx.spmc AS spmc, spxx.jj AS jj, spxx.sj AS sj, spxx.pf AS pf, "
                           "spxx.dw AS dw, spxx.ggxh AS ggxh, spxx.ys AS ys, spxx.sccs AS sccs, spxx.bz AS bz, "
                           "spxx.rowid AS row_key FROM spxx";

} // namespace

ListStatement goodsOfCategory(qint64 category)
{
    ListStatement list;
    list.statement.sql = QLatin1String(GoodsColumns);
    // A negative category lists the goods of all categories, including those without one.
    if (category >= 0) {
        list.statement.sql += QStringLiteral(" WHERE spxx.lbid = :lbid");
        list.statement.params.append({QStringLiteral("lbid"), category});
    }
    list.statement.sql += QStringLiteral(" ORDER BY spxx.rowid");
    list.parkingOrder = {key()};
    return list;
}

// Searches tm as well, which the stock lists do not. The match's condition follows WHERE directly,
// so it has to be complete in itself.
ListStatement goodsFound(db::Connection &c, const QString &text)
{
    ListStatement list;
    const shop::GoodsTextMatch match = shop::searchGoodsText(
        c, QStringLiteral("spxx"),
        {QStringLiteral("spmc"), QStringLiteral("id"), QStringLiteral("tm"), QStringLiteral("jm")}, text);
    list.statement.params = match.params;
    list.statement.sql = QLatin1String(GoodsColumns) + QStringLiteral(" WHERE ") + match.condition +
                         QStringLiteral(" ORDER BY spxx.rowid");
    list.parkingOrder = {key()};
    return list;
}

// ---- goods movement ledger

Statement goodsLedger(const QString &spid, const QDate &from, const QDate &to, const QString &warehouse,
                      LedgerKind kind)
{
    const bool byWarehouse = !warehouse.isEmpty();
    QStringList selects;
    // With LedgerKind::All each part is taken; Splits, for example, takes two, one for the
    // components in and one for the main goods out.
    for (const LedgerPart &p : Parts)
        if (kind == LedgerKind::All || p.kind == kind)
            selects << partSelect(p, byWarehouse);
    lists::Params params = period(from, to);
    // One entry serves all the joined SELECTs, since they use the same parameter name.
    params.append({QStringLiteral("id"), spid});
    if (byWarehouse)
        params.append({QStringLiteral("ck"), warehouse});
    // The ORDER BY stands behind the last SELECT but sorts the whole union, so it has to use the
    // output names rq and djh.
    return {selects.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY rq, djh"), params};
}

SalesTotals salesTotals(db::Connection &connection, const QString &spid, const QDate &from, const QDate &to)
{
    SalesTotals totals;
    const lists::Params params = period(from, to);
    // Retail and wholesale tables have the same column names, so one query text serves both with
    // only the table names exchanged.
    for (const bool retail : {true, false}) {
        const QString lines = retail ? QStringLiteral("lsxssp") : QStringLiteral("pfxssp");
        const QString header = retail ? QStringLiteral("lsxsd") : QStringLiteral("pfxsd");
        // The profit is reckoned with the goods' present jj, not a cost kept with the sale: 3
        // pieces sold at 8 with a jj of 5 give 9. A later change of jj therefore changes the
        // profit of past periods.
        db::Query q(connection, QStringLiteral("SELECT Sum((%1.dj - spxx.jj) * %1.sl) AS lr, Sum(%1.zje) AS ze FROM %1 "
                                               "INNER JOIN %2 ON %1.xsid = %2.id INNER JOIN spxx ON %1.spid = spxx.id "
                                               "WHERE %1.spid = :id AND %2.xsrq BETWEEN :D1 AND :D2")
                                    .arg(lines, header));
        q.bind(QStringLiteral("id"), spid);
        for (const auto &p : params)
            q.bind(p.first, p.second);
        q.open();
        // A sum without GROUP BY gives exactly one row even when no line matches. Its values are
        // then null, so the totals can hold null instead of 0.
        q.first();
        (retail ? totals.retailAmount : totals.wholesaleAmount) = q.value(QStringLiteral("ze"));
        (retail ? totals.retailProfit : totals.wholesaleProfit) = q.value(QStringLiteral("lr"));
    }
    return totals;
}

// Gives one line per stock row, including those at 0 or below. The inner joins drop a row whose
// goods or warehouse no longer exists.
Statement stockPerWarehouse(const QString &spid)
{
    return {QStringLiteral("SELECT kc.spid AS spid, spxx.spmc AS spmc, ckxx.ckmc AS ckmc, kc.sl AS sl, spxx.dw AS dw, "
                           "spxx.ggxh AS ggxh, spxx.ys AS ys FROM kc INNER JOIN spxx ON kc.spid = spxx.id "
                           "INNER JOIN ckxx ON ckxx.id = kc.ck WHERE kc.spid = :BH ORDER BY kc.ck"),
            {{QStringLiteral("BH"), spid}}};
}

// ---- stock level list

ListStatement stockLevels()
{
    ListStatement list;
    list.statement.sql = QStringLiteral("SELECT spxx.id AS id, spxx.spmc AS spmc, spxx.dw AS dw, spxx.ggxh AS ggxh, "
                                        "spxx.ys AS ys, spxx.kc AS kc, spxx.zdkc AS zdkc, spxx.rowid AS row_key "
                                        "FROM spxx ORDER BY spxx.rowid");
    list.parkingOrder = {key()};
    return list;
}

Statement stockLevelLines(const QString &spid, const QDate &from, const QDate &to)
{
    // Takes only sales, purchases and returns, so losses, overflows, splits, bundles and transfers
    // do not show here. The replacement texts carry their own quotes because they are inserted as
    // SQL. Without a warehouse no :ck occurs, and none is bound below.
    const QStringList selects{
        partSelect(partOf("'零售销售'"), false),
        partSelect(partOf("'批发销售'"), false),
        partSelect(partOf("'进货入库'"), false, QStringLiteral("'采购进货'")),
        partSelect(partOf("'退货出库'"), false, QStringLiteral("'采购退货'")),
        partSelect(partOf("'退货入库'"), false, QStringLiteral("'销售退货'")),
    };
    lists::Params params = period(from, to);
    params.append({QStringLiteral("id"), spid});
    // The outer SELECT renames jbr to ygmc and GhsKh to ghskh and drops price, amount and goods
    // code, which the parts still have to deliver.
    return {QStringLiteral("SELECT rq, djh, sm, GhsKh AS ghskh, rks, cks, ckmc, jbr AS ygmc, czy FROM (") +
                selects.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(") ORDER BY rq, djh"),
            params};
}

shop::SaveResult changeMinimumStock(db::Connection &connection, const QString &spid, const QString &typed)
{
    const QString failed = QStringLiteral("更新最低库存失败。");
    const std::optional<double> minimum = shop::parseQuantity(typed);
    // Refused before the database is touched; 0 is a valid minimum.
    if (!minimum || *minimum < 0)
        return shop::SaveResult::refused(failed);
    return shop::runSave(
        [&] {
            db::Query q(connection, QStringLiteral("UPDATE spxx SET zdkc = :zdkc WHERE id = :ID"));
            q.bindNumber(QStringLiteral("zdkc"), *minimum);
            q.bind(QStringLiteral("ID"), spid);
            // A code that no goods item has changes no row and is refused with the same text as a
            // bad entry.
            if (q.exec() != 1)
                return shop::SaveResult::refused(failed);
            return shop::SaveResult::saved();
        },
        nullptr, failed);
}

} // namespace inventory
