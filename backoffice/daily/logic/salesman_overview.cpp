/*
 * Reads what one employee has handled and keeps the employee's note and work log. A Salesman found
 * by name or id supplies the id that the totals, the document list, the log and the note are then
 * keyed by; a negative id means that nobody is selected. The reading functions either query at
 * once or return a Statement for a list to run. The writing functions check their input first and
 * then run one SQL statement inside shop::runWrite(), whose SaveResult they hand back.
 */
#include "backoffice/daily/logic/salesman_overview.h"
#include "common/numbers.h"
#include "platform/db/query.h"

namespace daily
{

namespace
{

// Ends with the FROM clause so that firstSalesman() can append a condition. The aliases are the
// names by which it reads the row back.
const char *const SalesmanColumns = "SELECT ygxx.id AS id, ygxx.ygmc AS ygmc, ygxx.zw AS zw, ygxx.lxdh AS lxdh, "
                                    "ygxx.lxdz AS lxdz, ygxx.bz AS bz FROM ygxx";

// The condition must begin with a space, and its placeholder must be the one given in name, as the
// value is bound under that name. Several matches are cut to one row without a sort order, so
// which of two namesakes is returned is not fixed here.
std::optional<Salesman> firstSalesman(db::Connection &c, const QString &condition, const QString &name,
                                      const QVariant &value)
{
    const db::Rows rows =
        db::readAll(c, QLatin1String(SalesmanColumns) + condition + QStringLiteral(" LIMIT 1"), {{name, value}});
    if (rows.isEmpty())
        return std::nullopt;
    const db::Row &r = rows.first();
    return Salesman{r.integer(QStringLiteral("id")), r.text(QStringLiteral("ygmc")), r.text(QStringLiteral("zw")),
                    r.text(QStringLiteral("lxdh")),  r.text(QStringLiteral("lxdz")), r.text(QStringLiteral("bz"))};
}

// SQLite's total() gives 0.0 when no row matches, where sum() would give NULL. Table and column
// are spliced into the SQL, so pass literals only.
double sumOf(db::Connection &c, const char *table, const char *column, qint64 salesmanId)
{
    return db::scalar(c,
                      QStringLiteral("SELECT total(%1) FROM %2 WHERE jbr = :jbr")
                          .arg(QLatin1String(column), QLatin1String(table)),
                      {{QStringLiteral("jbr"), salesmanId}})
        .toDouble();
}

} // namespace

Statement salesmen()
{
    return {QLatin1String(SalesmanColumns), {}};
}

std::optional<Salesman> salesmanNamed(db::Connection &c, const QString &name)
{
    return firstSalesman(c, QStringLiteral(" WHERE ygxx.ygmc = :ygmc"), QStringLiteral("ygmc"), name);
}

std::optional<Salesman> salesmanWithId(db::Connection &c, qint64 id)
{
    return firstSalesman(c, QStringLiteral(" WHERE ygxx.id = :id"), QStringLiteral("id"), id);
}

// Runs ten separate sums, one for each table and column. Return documents are added, not
// subtracted, so they lower a total only where their amounts are negative: jhd.yfje of 1000 and
// thd.yfje of -200 give purchases of 800. Vouchers (ghsfk, khfk) count only towards the paid sums.
SalesmanTotals salesmanTotals(db::Connection &c, qint64 salesmanId)
{
    SalesmanTotals t;
    t.purchases = sumOf(c, "jhd", "yfje", salesmanId) + sumOf(c, "thd", "yfje", salesmanId);
    t.paidByUs = sumOf(c, "jhd", "sfje", salesmanId) + sumOf(c, "ghsfk", "fkje", salesmanId) +
                 sumOf(c, "thd", "sfje", salesmanId);
    t.sales = sumOf(c, "lsxsd", "yfje", salesmanId) + sumOf(c, "xsthd", "yfje", salesmanId);
    t.paidToUs = sumOf(c, "khfk", "fkje", salesmanId) + sumOf(c, "lsxsd", "sfje", salesmanId) +
                 sumOf(c, "xsthd", "sfje", salesmanId);
    return t;
}

QString amountText(double amount)
{
    return shop::moneyText(amount) + QStringLiteral("元");
}

// Glues six SELECTs into one list. They must keep the same six columns in the same order, because
// UNION ALL matches columns by position and takes the names from the first part.
Statement salesmanDocuments(qint64 salesmanId)
{
    // Each row is one document of its own number: UNION ALL lists what UNION would.
    const auto document = [](const char *head, const char *partner, const char *partnerKey, const char *name,
                             const char *kind) {
        // For jhd this becomes "SELECT jhd.id AS djh, ghsxx.ghsmc AS gk, ...". The inner joins
        // leave out a document whose partner or ck has no matching row.
        return QStringLiteral("SELECT %1.id AS djh, %2.%4 AS gk, ckxx.ckmc AS ckmc, %1.yfje AS yfje, %1.sfje AS sfje, "
                              "'%5' AS djlx FROM %1 INNER JOIN %2 ON %2.id = %1.%3 INNER JOIN ckxx ON ckxx.id = %1.ck "
                              "WHERE %1.jbr = :jbr")
            .arg(QLatin1String(head), QLatin1String(partner), QLatin1String(partnerKey), QLatin1String(name),
                 QString::fromUtf8(kind));
    };
    // Vouchers have no ck and no yfje, so constants fill these columns to keep the shape of the
    // other parts.
    const auto voucher = [](const char *head, const char *partner, const char *partnerKey, const char *name) {
        return QStringLiteral(
                   "SELECT %1.id AS djh, %2.%4 AS gk, '' AS ckmc, 0 AS yfje, %1.fkje AS sfje, '现金' AS djlx "
                   "FROM %1 INNER JOIN %2 ON %2.id = %1.%3 WHERE %1.jbr = :jbr")
            .arg(QLatin1String(head), QLatin1String(partner), QLatin1String(partnerKey), QLatin1String(name));
    };
    // The kind texts are also the keys by which salesmanDocumentLines() finds the line table;
    // change them in both places.
    const QStringList parts = {document("jhd", "ghsxx", "ghs", "ghsmc", "采购进货"),
                               document("thd", "ghsxx", "ghs", "ghsmc", "采购退货"),
                               voucher("ghsfk", "ghsxx", "ghs", "ghsmc"),
                               document("lsxsd", "khxx", "kh", "khmc", "商品销售"),
                               voucher("khfk", "khxx", "kh", "khmc"),
                               document("xsthd", "khxx", "kh", "khmc", "销售退货")};
    // Every part uses the placeholder :jbr, so a single parameter serves all six.
    return {parts.join(QStringLiteral(" UNION ALL ")), {{QStringLiteral("jbr"), salesmanId}}};
}

// Maps the kind text to a line table and the column that points to the document: "采购退货" with
// number "12" reads thsp where thid is 12.
Statement salesmanDocumentLines(const QString &djlx, const QString &number)
{
    const char *table = nullptr;
    // Both sales tables use xsid, so only the two purchase kinds replace it.
    const char *key = "xsid";
    if (djlx == QStringLiteral("采购进货")) {
        table = "jhsp";
        key = "jhid";
    } else if (djlx == QStringLiteral("采购退货")) {
        table = "thsp";
        key = "thid";
    } else if (djlx == QStringLiteral("商品销售")) {
        table = "lsxssp";
    } else if (djlx == QStringLiteral("销售退货")) {
        table = "xsthsp";
    }
    // Vouchers and unknown kinds end here, so callers must expect a statement without SQL.
    if (!table)
        return {};
    return {QStringLiteral("SELECT %1.spid AS spid, spxx.spmc AS spmc, spxx.dw AS dw, %1.dj AS dj, %1.sl AS sl, "
                           "%1.zje AS zje FROM %1 INNER JOIN spxx ON spxx.id = %1.spid WHERE %1.%2 = :id")
                .arg(QLatin1String(table), QLatin1String(key)),
            {{QStringLiteral("id"), number}}};
}

Statement workLog(qint64 salesmanId)
{
    return {QStringLiteral("SELECT id, rq, nr FROM ywyrz WHERE ywy = :ywy"), {{QStringLiteral("ywy"), salesmanId}}};
}

// An empty note is accepted and clears the stored one.
SaveResult saveNote(db::Connection &c, qint64 salesmanId, const QString &note)
{
    if (salesmanId < 0)
        return SaveResult::refused(QStringLiteral("请选择业务员。"));
    return shop::runWrite(
        [&] {
            db::exec(c, QStringLiteral("UPDATE ygxx SET bz = :bz WHERE id = :id"),
                     {{QStringLiteral("bz"), note}, {QStringLiteral("id"), salesmanId}});
        },
        nullptr, QStringLiteral("Error Code: 0x320002"));
}

// Text is checked before the salesman, so with both missing the message asks for the text. Only a
// truly empty text is refused; blanks count as text.
SaveResult addLogEntry(db::Connection &c, qint64 salesmanId, const QDate &date, const QString &text)
{
    if (text.isEmpty())
        return SaveResult::refused(QStringLiteral("请输入日志内容。"));
    if (salesmanId < 0)
        return SaveResult::refused(QStringLiteral("请选择业务员。"));
    return shop::runWrite([&] {
        db::exec(c, QStringLiteral("INSERT INTO ywyrz (rq, nr, ywy) VALUES (:rq, :nr, :ywy)"),
                 {{QStringLiteral("rq"), date.toString(QStringLiteral("yyyy-MM-dd"))},
                  {QStringLiteral("nr"), text},
                  {QStringLiteral("ywy"), salesmanId}});
    });
}

// Leaves ywy alone, so the entry stays with its employee and no salesman id is needed.
SaveResult changeLogEntry(db::Connection &c, qint64 entryId, const QDate &date, const QString &text)
{
    if (text.isEmpty())
        return SaveResult::refused(QStringLiteral("请输入日志内容。"));
    return shop::runWrite([&] {
        db::exec(c, QStringLiteral("UPDATE ywyrz SET rq = :rq, nr = :nr WHERE id = :id"),
                 {{QStringLiteral("rq"), date.toString(QStringLiteral("yyyy-MM-dd"))},
                  {QStringLiteral("nr"), text},
                  {QStringLiteral("id"), entryId}});
    });
}

// Has no check of its own; the caller must pass the id of an existing entry, as listed by
// workLog().
SaveResult deleteLogEntry(db::Connection &c, qint64 entryId)
{
    return shop::runWrite(
        [&] {
            db::exec(c, QStringLiteral("DELETE FROM ywyrz WHERE id = :id"), {{QStringLiteral("id"), entryId}});
        },
        nullptr, QStringLiteral("Error Code: 0x320003"));
}

} // namespace daily
