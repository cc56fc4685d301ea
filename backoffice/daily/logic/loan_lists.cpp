/*
 * Composes the SELECT statements over jhgl, the table that holds loan lines (jh 'j') and return or
 * conversion rows (jh 'h'); nothing is changed here. The three list pages and their detail lists
 * share one FROM clause and one condition builder, so a page and its details select by the same
 * rules. Each condition is added together with its value, which keeps the SQL text and the
 * parameters in step.
 */
#include "backoffice/daily/logic/loan_lists.h"

#include "common/goods_text_search.h"
#include "common/search_text.h"

#include <QStringList>

namespace loans
{

namespace
{

QString day(const QDate &date)
{
    // Year first with fixed widths makes the text sort like the date, which the BETWEEN
    // comparisons on rq rely on.
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

// The saved loan lines with their customer, goods, warehouse and handler.
const char *kLoanFrom = " FROM jhgl j JOIN khxx k ON k.id = j.khid JOIN spxx s ON s.id = j.spid "
                        "JOIN ckxx ck ON ck.id = j.ckid JOIN ygxx y ON y.id = j.jbr";

// The conditions of a filter after " WHERE ", with their values.
QString conditions(const LoanFilter &f, lists::Params &params)
{
    // These two terms are present for every filter, so the result is never empty and a caller may
    // put it straight after WHERE and add further AND terms. Pending lines drop out because a NULL
    // rq is never BETWEEN two days.
    QStringList terms{QStringLiteral("j.jh = 'j'"), QStringLiteral("j.rq BETWEEN :D1 AND :D2")};
    params.append({QStringLiteral("D1"), day(f.from)});
    params.append({QStringLiteral("D2"), day(f.to)});
    if (!f.includeCleared)
        terms << QStringLiteral("j.sl <> 0");
    if (!f.customerName.trimmed().isEmpty()) {
        terms << shop::likeCondition(QStringLiteral("k.khmc"), QStringLiteral("khmc"));
        params.append({QStringLiteral("khmc"), shop::likePattern(f.customerName.trimmed())});
    }
    // Tests whether an id is present, not its value: an id of 0 or -1 still becomes a condition
    // and does not mean "no filter".
    if (f.customerId) {
        terms << QStringLiteral("j.khid = :khid");
        params.append({QStringLiteral("khid"), *f.customerId});
    }
    if (!f.goodsName.trimmed().isEmpty()) {
        terms << shop::likeCondition(QStringLiteral("s.spmc"), QStringLiteral("spmc"));
        params.append({QStringLiteral("spmc"), shop::likePattern(f.goodsName.trimmed())});
    }
    if (f.warehouseId) {
        terms << QStringLiteral("j.ckid = :ckid");
        params.append({QStringLiteral("ckid"), *f.warehouseId});
    }
    if (f.handlerId) {
        terms << QStringLiteral("j.jbr = :jbr");
        params.append({QStringLiteral("jbr"), *f.handlerId});
    }
    return terms.join(QStringLiteral(" AND "));
}

// The columns of a detail list of loan lines.
const char *kDetailColumns = "SELECT k.khmc, j.jhid, j.rq, j.spid, s.spmc, s.jj, j.sl, j.sl * ifnull(s.jj, 0) AS zje, "
                             "ck.ckmc, y.ygmc, j.czy, j.bz, s.sccs, j.khid, j.id";

} // namespace

lists::Statement loanGoods(db::Connection &c, const QString &text)
{
    lists::Statement s{QStringLiteral("SELECT id, spmc, dw, ggxh, ys, kc FROM spxx"), {}};
    if (!text.trimmed().isEmpty()) {
        // The condition and its values come as a pair from the search; both must be taken over, or
        // placeholders are left without a value.
        const shop::GoodsTextMatch match = shop::searchGoodsText(
            c, QStringLiteral("spxx"), {QStringLiteral("spmc"), QStringLiteral("jm")}, text.trimmed());
        s.sql += QStringLiteral(" WHERE ") + match.condition;
        s.params += match.params;
    }
    s.sql += QStringLiteral(" ORDER BY id");
    return s;
}

lists::Statement pendingLines(const QVector<qint64> &ids)
{
    lists::Statement s;
    QStringList names;
    // One placeholder per id: the ids 7 and 9 give "IN (:line0,:line1)" with line0 = 7 and line1 =
    // 9. With no ids the list is IN (NULL), which matches no row because a comparison with NULL is
    // never true. The LEFT JOIN keeps a line whose goods item is gone.
    for (int i = 0; i < ids.size(); ++i) {
        names << QStringLiteral(":line%1").arg(i);
        s.params.append({QStringLiteral("line%1").arg(i), ids.at(i)});
    }
    // No line yet: a list that finds nothing.
    s.sql = QStringLiteral("SELECT s.spmc, s.dw, j.sl, j.id, j.spid FROM jhgl j LEFT JOIN spxx s ON s.id = j.spid "
                           "WHERE j.id IN (%1) ORDER BY j.id")
                .arg(names.isEmpty() ? QStringLiteral("NULL") : names.join(QLatin1Char(',')));
    return s;
}

lists::Statement customers()
{
    return {QStringLiteral("SELECT id, khmc FROM khxx ORDER BY id"), {}};
}

lists::Statement outstandingLines(qint64 customerId)
{
    // sl is lowered by each return and conversion, so sl > 0 means goods still out. The rq test
    // keeps out pending lines, and the oldest loan comes first.
    return {QStringLiteral("SELECT j.spid, s.spmc, s.dw, s.ggxh, s.ys, j.sl, j.sl AS jhsl, j.id FROM jhgl j "
                           "JOIN spxx s ON s.id = j.spid WHERE j.khid = :khid AND j.jh = 'j' AND j.rq IS NOT NULL "
                           "AND j.sl > 0 ORDER BY j.rq, j.id"),
            {{QStringLiteral("khid"), customerId}}};
}

lists::Statement loanLines(const LoanFilter &filter)
{
    lists::Statement s;
    // The LEFT JOIN on goods and warehouse keeps lines without a stock row, with cbj NULL. A goods
    // item without purchase price is valued at 0 by ifnull, so zje is 0 and not NULL.
    s.sql = QStringLiteral("SELECT k.khmc, k.id AS khid, j.rq, j.jhid, j.ckid, j.jbr, j.id, j.spid, s.spmc, s.jj, "
                           "j.sl, s.sj, s.ggxh, s.ys, s.dw, s.jm, j.sl * ifnull(s.jj, 0) AS zje, ck.ckmc, y.ygmc, "
                           "j.czy, j.bz, s.sccs, kc.cbj") +
            QString::fromUtf8(kLoanFrom) +
            QStringLiteral(" LEFT JOIN kc ON kc.spid = j.spid AND kc.ck = j.ckid WHERE ") +
            conditions(filter, s.params) + QStringLiteral(" ORDER BY j.rq, j.id");
    return s;
}

lists::Statement returnRows(qint64 customerId, const QString &spid, const QDate &from, const QDate &to)
{
    // Rows with jh 'h' store the quantity negative, hence abs: sl -3 at jj 20 is listed as hsl 3
    // and zje 60.
    return {QStringLiteral("SELECT j.jhid, j.rq, j.spid, s.spmc, s.dw, s.jj, abs(j.sl) AS hsl, "
                           "abs(j.sl) * ifnull(s.jj, 0) AS zje, y.ygmc, j.czy, j.bz, s.sccs, j.id FROM jhgl j "
                           "JOIN spxx s ON s.id = j.spid LEFT JOIN ygxx y ON y.id = j.jbr WHERE j.jh = 'h' AND "
                           "j.khid = :khid AND j.spid = :spid AND j.rq BETWEEN :D1 AND :D2 ORDER BY j.rq, j.id"),
            {{QStringLiteral("khid"), customerId},
             {QStringLiteral("spid"), spid},
             {QStringLiteral("D1"), day(from)},
             {QStringLiteral("D2"), day(to)}}};
}

lists::Statement loansByCustomer(const LoanFilter &filter)
{
    lists::Statement s;
    // The joins go by id and add no rows, so no quantity counts twice: lines of 2 at jj 10 and 3
    // at jj 20 give jhsl 5 and jhje 80. lwje stays outside the sums because it belongs to the
    // customer; summed, it would grow with each line.
    s.sql = QStringLiteral("SELECT k.khmc, j.khid, k.lxr, total(j.sl) AS jhsl, total(j.sl * ifnull(s.jj, 0)) AS "
                           "jhje, k.lwje") +
            QString::fromUtf8(kLoanFrom) + QStringLiteral(" WHERE ") + conditions(filter, s.params) +
            QStringLiteral(" GROUP BY j.khid ORDER BY k.khmc, j.khid");
    return s;
}

lists::Statement customerLoans(qint64 customerId, const QDate &from, const QDate &to)
{
    LoanFilter f;
    f.from = from;
    f.to = to;
    f.customerId = customerId;
    // Without this, conditions() would add sl <> 0 and fully returned lines would vanish from the
    // customer's detail list.
    f.includeCleared = true;
    lists::Statement s;
    s.sql = QString::fromUtf8(kDetailColumns) + QString::fromUtf8(kLoanFrom) + QStringLiteral(" WHERE ") +
            conditions(f, s.params) + QStringLiteral(" ORDER BY j.rq, j.id");
    return s;
}

lists::Statement loansByGoods(const LoanFilter &filter)
{
    lists::Statement s;
    s.sql = QStringLiteral("SELECT j.spid, s.spmc, s.dw, s.ggxh, s.ys, total(j.sl) AS jhsl") +
            QString::fromUtf8(kLoanFrom) + QStringLiteral(" WHERE ") + conditions(filter, s.params) +
            QStringLiteral(" GROUP BY j.spid ORDER BY j.spid");
    return s;
}

lists::Statement goodsLoans(const QString &spid, const QDate &from, const QDate &to)
{
    LoanFilter f;
    f.from = from;
    f.to = to;
    f.includeCleared = true;
    lists::Statement s;
    // LoanFilter has no field for a goods id, so this condition is added after the shared ones,
    // with its value appended below.
    s.sql = QString::fromUtf8(kDetailColumns) + QString::fromUtf8(kLoanFrom) + QStringLiteral(" WHERE ") +
            conditions(f, s.params) + QStringLiteral(" AND j.spid = :spid ORDER BY j.rq, j.id");
    s.params.append({QStringLiteral("spid"), spid});
    return s;
}

} // namespace loans
