#include "backoffice/sales/logic/counter_sales_query.h"

namespace sales
{

namespace
{

Params periodParams(const QDateTime &from, const QDateTime &to)
{
    const QString format = QStringLiteral("yyyy-MM-dd HH:mm:ss");
    return {{QStringLiteral("D1"), from.toString(format)}, {QStringLiteral("D2"), to.toString(format)}};
}

// Adds "AND <condition>" and its value when `value` is set.
void narrow(Statement &s, const QString &value, const QString &condition, std::initializer_list<QString> names)
{
    if (value.isEmpty())
        return;
    s.sql += QStringLiteral(" AND ") + condition;
    for (const QString &name : names)
        s.params << qMakePair(name, QVariant(value));
}

} // namespace

Statement counterBills(const QDateTime &from, const QDateTime &to, const QString &cashier, const QString &handler)
{
    Statement s{QStringLiteral("SELECT xsrq, id, sfje, czy, jbr, yfje, hy, bz FROM posxsd "
                               "WHERE xsrq BETWEEN :D1 AND :D2"),
                periodParams(from, to)};
    narrow(s, cashier, QStringLiteral("czy = :czy"), {QStringLiteral("czy")});
    narrow(s, handler, QStringLiteral("jbr = :jbr"), {QStringLiteral("jbr")});
    return s;
}

Statement counterBillLines(const QDateTime &from, const QDateTime &to, const QString &text)
{
    const QString lines = QStringLiteral("FROM posxsd INNER JOIN posxssp ON posxssp.xsid = posxsd.id "
                                         "INNER JOIN spxx ON spxx.id = posxssp.spid");
    const QString period = QStringLiteral(" WHERE posxsd.xsrq BETWEEN :D1 AND :D2");
    Statement s{QStringLiteral("SELECT posxsd.xsrq AS xsrq, posxsd.id AS id, posxsd.hy AS hy, posxssp.spid AS spid, "
                               "spxx.spmc AS spmc, posxssp.dj AS dj, posxssp.dzl AS dzl, posxssp.sl AS sl, "
                               "posxssp.zje AS zje, spxx.dw AS dw, spxx.ggxh AS ggxh, spxx.ys AS ys, hyxx.mc AS mc ") +
                    lines + QStringLiteral(" LEFT JOIN hyxx ON posxsd.hy = hyxx.id") + period,
                periodParams(from, to)};
    // Without a filter the member's name only names a row: the footer sums the period's lines
    // per goods item, goods item by goods item (those that exist, as the list joins them).
    if (text.isEmpty())
        s.footerSql = QStringLiteral("SELECT IFNULL(sum(g.n), 0) AS n, total(g.sl) AS sl, total(g.zje) AS zje "
                                     "FROM spxx CROSS JOIN line_totals('posxssp', :D1, :D2, spxx.id) g");
    narrow(s, text, QStringLiteral("(posxsd.id = :id OR hyxx.mc = :mc)"), {QStringLiteral("id"), QStringLiteral("mc")});
    return s;
}

Statement counterRanking(const QDateTime &from, const QDateTime &to, const QString &goodsName)
{
    // Goods item by goods item, the most sold first (their index gives that order without a
    // sort), each with its lines of the period (line_rows(), gathered once from the sales lines
    // digest): the first rows show at once, whatever the period's length.
    Statement s{
        QStringLiteral("SELECT l.spid AS spid, spxx.spmc AS spmc, spxx.xspl AS xspl, l.dj AS dj, l.sl AS sl, "
                       "l.zje AS zje, (l.dj - spxx.jj) * l.sl AS lr, (l.dj - spxx.jj) * l.sl / l.zje * 100 AS lrl "
                       "FROM spxx CROSS JOIN line_rows('posxssp', :D1, :D2, spxx.id) l WHERE l.zje > 0"),
        periodParams(from, to)};
    // The footer sums the same lines per goods item: the profit of a goods item's lines at its
    // purchase price is the sum of price times quantity less the price times their quantity.
    s.footerSql = QStringLiteral("SELECT IFNULL(sum(g.zn), 0) AS n, total(g.zsl) AS sl, total(g.zzje) AS zje, "
                                 "total(g.zdjsl - spxx.jj * g.zlrsl) AS lr "
                                 "FROM spxx CROSS JOIN line_totals('posxssp', :D1, :D2, spxx.id) g WHERE g.zn > 0");
    if (!goodsName.isEmpty()) {
        s.footerSql += QStringLiteral(" AND spxx.spmc = :spmc");
        narrow(s, goodsName, QStringLiteral("spxx.spmc = :spmc"), {QStringLiteral("spmc")});
    }
    s.sql += QStringLiteral(" ORDER BY spxx.xspl DESC");
    return s;
}

Statement memberSales(const QDateTime &from, const QDateTime &to, const QString &text)
{
    Statement s{QStringLiteral("SELECT hyxsd.id AS id, hyxsd.xsrq AS xsrq, hyxsd.je AS je, hyxsd.czy AS czy, "
                               "hyxsd.bz AS bz, hyxx.mc AS mc, hyxsd.hy AS hy "
                               "FROM hyxsd INNER JOIN hyxx ON hyxsd.hy = hyxx.id "
                               "WHERE hyxsd.xsrq BETWEEN :D1 AND :D2"),
                periodParams(from, to)};
    narrow(s, text, QStringLiteral("(hyxx.mc = :mc OR hyxsd.hy = :hy)"), {QStringLiteral("mc"), QStringLiteral("hy")});
    return s;
}

Statement memberSaleLines(const QString &saleId)
{
    return {QStringLiteral("SELECT hyxssp.spid AS spid, spxx.spmc AS spmc, hyxssp.dj AS dj, hyxssp.sl AS sl, "
                           "hyxssp.zje AS zje, hyxssp.dzl AS dzl, hyxsd.hy AS hy, hyxx.mc AS mc "
                           "FROM hyxssp INNER JOIN spxx ON hyxssp.spid = spxx.id "
                           "INNER JOIN hyxsd ON hyxssp.xsid = hyxsd.id INNER JOIN hyxx ON hyxsd.hy = hyxx.id "
                           "WHERE hyxssp.xsid = :xsid ORDER BY hyxssp.rowid"),
            {{QStringLiteral("xsid"), saleId}}};
}

Statement cashierTakings(const QDateTime &from, const QDateTime &to, const QString &cashier)
{
    // Each operator's bills of the period are summed from the cashier index (idx_posxsd_czy),
    // where they stand together and in time order: no sort of the period's bills, and the first
    // cashier's row is ready once that cashier's bills are read. An operator without bills in
    // the period has no row; bills of a name no operator has are left out; a name that two
    // operators hold gives both a row.
    Statement s{QStringLiteral("SELECT Sum(posxsd.yfje) AS yfzje, Sum(posxsd.sfje) AS sfzje, czy.mc AS czy, "
                               "czy.mc AS mc, czy.id AS id FROM czy CROSS JOIN posxsd "
                               "WHERE posxsd.czy = czy.mc AND posxsd.xsrq BETWEEN :D1 AND :D2"),
                periodParams(from, to)};
    narrow(s, cashier, QStringLiteral("posxsd.czy = :mc"), {QStringLiteral("mc")});
    s.sql += QStringLiteral(" GROUP BY czy.rowid");
    return s;
}

Statement cashierBills(const QDateTime &from, const QDateTime &to, const QString &cashier)
{
    Statement s{QStringLiteral("SELECT id, xsrq, yfje, sfje FROM posxsd WHERE xsrq BETWEEN :D1 AND :D2"),
                periodParams(from, to)};
    narrow(s, cashier, QStringLiteral("czy = :czy"), {QStringLiteral("czy")});
    return s;
}

Statement cashMovements(const QDate &from, const QDate &to, const QString &cashier)
{
    const QString cashierCondition = cashier.isEmpty() ? QString() : QStringLiteral(" AND syy = :syy");
    Statement s{QStringLiteral("SELECT id, rq, je AS rk, 0 AS ck, syy, czy, 'POS 入款' AS djlx FROM crk "
                               "WHERE rq BETWEEN :A1 AND :A2 AND cr = 'r'%1 UNION ALL "
                               "SELECT id, rq, 0 AS rk, je AS ck, syy, czy, 'POS 出款' AS djlx FROM crk "
                               "WHERE rq BETWEEN :A1 AND :A2 AND cr = 'c'%1")
                    .arg(cashierCondition),
                {{QStringLiteral("A1"), from.toString(QStringLiteral("yyyy-MM-dd"))},
                 {QStringLiteral("A2"), to.toString(QStringLiteral("yyyy-MM-dd"))}}};
    if (!cashier.isEmpty())
        s.params << qMakePair(QStringLiteral("syy"), QVariant(cashier));
    return s;
}

Statement counterGoodsTotals(const QDateTime &from, const QDateTime &to, const QString &goodsName)
{
    // The lines of the period summed per goods item (in the order of the goods), and only those
    // sums meet their goods; a goods item that is gone drops out.
    Statement s{QStringLiteral("SELECT g.spid AS spid, spxx.spmc AS spmc, g.sl AS slhj, g.zje AS zjehj "
                               "FROM line_totals('posxssp', :D1, :D2) g INNER JOIN spxx ON spxx.id = g.spid"),
                periodParams(from, to)};
    if (!goodsName.isEmpty()) {
        s.sql += QStringLiteral(" WHERE spxx.spmc = :spmc");
        s.params << qMakePair(QStringLiteral("spmc"), QVariant(goodsName));
    }
    return s;
}

} // namespace sales
