#include "backoffice/admin/logic/document_query.h"
#include "common/search_text.h"

#include <QVector>

namespace admin
{

namespace
{

struct Kind {
    const char *name;
    const char *header;
    const char *number;  // header key
    const char *date;    // header date column
    const char *partner; // "ghs" supplier, "kh" customer, nullptr none
    const char *bid;     // header column of the paper document, nullptr none
    const char *lines;   // line table
    const char *lineKey; // line column pointing to the header
    bool amounts;        // header has yfje/sfje, lines have dj/zje
};

const QVector<Kind> &kinds()
{
    static const QVector<Kind> k = {
        {"采购进货单", "jhd", "id", "jhrq", "ghs", "bid", "jhsp", "jhid", true},
        {"采购退货单", "thd", "id", "thrq", "ghs", nullptr, "thsp", "thid", true},
        {"零售销售单", "lsxsd", "id", "xsrq", "kh", "bid", "lsxssp", "xsid", true},
        {"批发销售单", "pfxsd", "id", "xsrq", "kh", nullptr, "pfxssp", "xsid", true},
        {"销售退货单", "xsthd", "id", "xsrq", "kh", nullptr, "xsthsp", "xsid", true},
        {"库存调拨单", "kcdbd", "id", "dbrq", nullptr, nullptr, "dbsp", "dbid", false},
        {"库存报损单", "bsd", "id", "bsrq", nullptr, nullptr, "bssp", "bsid", true},
        {"库存报溢单", "byd", "id", "byrq", nullptr, nullptr, "bysp", "byid", true},
    };
    return k;
}

QString selectOf(const Kind &k, DocumentSearch search)
{
    const QString h = QString::fromLatin1(k.header);
    const bool transfer = h == QLatin1String("kcdbd");
    const bool voucherAmounts = h == QLatin1String("bsd") || h == QLatin1String("byd") || transfer;
    QString gk = QStringLiteral("''");
    QString joins;
    if (k.partner && QLatin1String(k.partner) == QLatin1String("ghs")) {
        gk = QStringLiteral("g.ghsmc");
        joins += QStringLiteral(" LEFT JOIN ghsxx g ON g.id = %1.ghs").arg(h);
    } else if (k.partner) {
        gk = QStringLiteral("g.khmc");
        joins += QStringLiteral(" LEFT JOIN khxx g ON g.id = %1.kh").arg(h);
    }
    QString ckmc;
    if (transfer) {
        ckmc = QStringLiteral("IFNULL(c1.ckmc, '') || ' 转 ' || IFNULL(c2.ckmc, '')");
        joins += QStringLiteral(" LEFT JOIN ckxx c1 ON c1.id = kcdbd.dcck LEFT JOIN ckxx c2 ON c2.id = kcdbd.drck");
    } else {
        ckmc = QStringLiteral("c.ckmc");
        joins += QStringLiteral(" LEFT JOIN ckxx c ON c.id = %1.ck").arg(h);
    }
    joins += QStringLiteral(" LEFT JOIN ygxx y ON y.id = %1.jbr").arg(h);
    const QString amounts = voucherAmounts ? QStringLiteral("0 AS yfje, 0 AS sfje")
                                           : QStringLiteral("%1.yfje AS yfje, %1.sfje AS sfje").arg(h);
    const QString bid = k.bid ? QStringLiteral("%1.%2").arg(h, QLatin1String(k.bid)) : QStringLiteral("''");
    QString sql = QStringLiteral("SELECT %1.%2 AS djh, %1.%3 AS djrq, '%4' AS djlx, %5 AS gk, %6 AS ckmc, %7, "
                                 "y.ygmc AS ygmc, %8 AS bid, %1.bz AS bz FROM %1%9")
                      .arg(h, QLatin1String(k.number), QLatin1String(k.date), QString::fromUtf8(k.name), gk, ckmc,
                           amounts, bid, joins);
    if (search == DocumentSearch::ByRemark)
        sql += QStringLiteral(" WHERE ") + shop::likeCondition(h + QStringLiteral(".bz"), QStringLiteral("bz"));
    else if (search == DocumentSearch::ByNumber)
        sql += QStringLiteral(" WHERE ") +
               shop::likeCondition(h + QLatin1Char('.') + QLatin1String(k.number), QStringLiteral("id"));
    return sql;
}

const QStringList &listColumns()
{
    static const QStringList c = {QStringLiteral("djh"),  QStringLiteral("djrq"), QStringLiteral("djlx"),
                                  QStringLiteral("gk"),   QStringLiteral("ckmc"), QStringLiteral("yfje"),
                                  QStringLiteral("sfje"), QStringLiteral("ygmc"), QStringLiteral("bid"),
                                  QStringLiteral("bz")};
    return c;
}

} // namespace

QStringList documentKinds()
{
    QStringList out;
    for (const Kind &k : kinds())
        out << QString::fromUtf8(k.name);
    return out;
}

QString documentListSql(DocumentSearch search, const QString &orderColumn, bool descending)
{
    QStringList selects;
    for (const Kind &k : kinds())
        selects << selectOf(k, search);
    const QString column = listColumns().contains(orderColumn) ? orderColumn : QStringLiteral("djh");
    return selects.join(QStringLiteral(" UNION ")) +
           QStringLiteral(" ORDER BY %1 %2").arg(column, descending ? QStringLiteral("DESC") : QStringLiteral("ASC"));
}

QString documentLinesSql(const QString &kind)
{
    for (const Kind &k : kinds()) {
        if (QString::fromUtf8(k.name) != kind)
            continue;
        const QString l = QString::fromLatin1(k.lines);
        const QString price = k.amounts ? QStringLiteral("%1.dj AS dj").arg(l) : QStringLiteral("0 AS dj");
        const QString amount = k.amounts ? QStringLiteral("%1.zje AS zje").arg(l) : QStringLiteral("0 AS zje");
        return QStringLiteral(
                   "SELECT %1.spid AS spid, spxx.spmc AS spmc, spxx.dw AS dw, spxx.ggxh AS ggxh, spxx.ys AS ys, "
                   "%2, %1.sl AS sl, %3 FROM %1 LEFT JOIN spxx ON spxx.id = %1.spid WHERE %1.%4 = :id ORDER BY "
                   "%1.rowid")
            .arg(l, price, amount, QLatin1String(k.lineKey));
    }
    return {};
}

} // namespace admin
