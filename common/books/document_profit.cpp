#include "common/books/document_profit.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"

#include <QStringList>

namespace stock
{

namespace
{

struct Source {
    const char *header; // the kind stored in document_profit
    const char *lines;
};

const Source Sources[] = {{"lsxsd", "lsxssp"}, {"pfxsd", "pfxssp"}, {"xsthd", "xsthsp"}};

// The header's columns a row copies, so a period's rows are read by date, handler, warehouse
// and customer without the header.
const char *const HeaderColumns[] = {"xsrq", "jbr", "ck", "kh"};

// The sums over the lines `l` joined with their goods that a purchase price changes.
const char *const LinesProfit = "total((l.dj - spxx.jj) * l.sl * l.dzl)";
const char *const LinesMargin = "total(l.zje - l.sl * spxx.jj)";

// The rows of the documents whose lines `where` selects (a condition on the lines `l`), one per
// document: the same totals over the same lines as a report that reads them, with the header's
// date and keys (none without a header).
QString profitRows(const Source &s, const QString &where)
{
    // The header is looked up once per document, after its lines are summed.
    return QStringLiteral("INSERT INTO document_profit (kind, id, profit, xsrq, jbr, ck, kh, lines, sl, zje, lr) "
                          "SELECT '%1', d.xsid, d.profit, h.xsrq, h.jbr, h.ck, h.kh, d.lines, d.sl, d.zje, d.lr FROM ("
                          "SELECT l.xsid AS xsid, %4 AS profit, count(*) AS lines, "
                          "total(l.sl) AS sl, total(l.zje) AS zje, %5 AS lr FROM %2 l "
                          "INNER JOIN spxx ON spxx.id = l.spid WHERE %3 GROUP BY l.xsid) d "
                          "LEFT JOIN %1 h ON h.id = d.xsid;\n")
        .arg(QLatin1String(s.header), QLatin1String(s.lines), where, QLatin1String(LinesProfit),
             QLatin1String(LinesMargin));
}

// Copies the header's date and keys from `row` ("new"; "NULL" for a header gone) to
// the row of document `id`.
QString headerCopied(const Source &s, const QString &row, const QString &id)
{
    QStringList set;
    for (const char *column : HeaderColumns)
        set << QStringLiteral("%1 = %2").arg(
            QLatin1String(column), row == QLatin1String("NULL") ? row : row + QLatin1Char('.') + QLatin1String(column));
    return QStringLiteral("UPDATE document_profit SET %1 WHERE kind = '%2' AND id = %3;\n")
        .arg(set.join(QStringLiteral(", ")), QLatin1String(s.header), id);
}

// Works out again the profit of document `xsid` (an expression of the trigger's row).
QString recomputeDocument(const Source &s, const QString &xsid)
{
    return QStringLiteral("DELETE FROM document_profit WHERE kind = '%1' AND id = %2;\n")
               .arg(QLatin1String(s.header), xsid) +
           profitRows(s, QStringLiteral("l.xsid = %1").arg(xsid));
}

// Works out again the profit of every document with a line of goods item `spid`.
QString recomputeGoods(const Source &s, const QString &spid)
{
    const QString documents = QStringLiteral("(SELECT xsid FROM %1 WHERE spid = %2)").arg(QLatin1String(s.lines), spid);
    return QStringLiteral("DELETE FROM document_profit WHERE kind = '%1' AND id IN %2;\n")
               .arg(QLatin1String(s.header), documents) +
           profitRows(s, QStringLiteral("l.xsid IN %1").arg(documents));
}

// Works out again the profit and margin of every document with a line of goods item `spid`
// whose purchase price changed: its lines and their count, quantity and amount stay, so its row
// is updated in place and its keys are left alone.
QString repriceGoods(const Source &s, const QString &spid)
{
    return QStringLiteral("UPDATE document_profit SET (profit, lr) = (SELECT %4, %5 FROM %2 l "
                          "INNER JOIN spxx ON spxx.id = l.spid WHERE l.xsid = document_profit.id) "
                          "WHERE kind = '%1' AND id IN (SELECT xsid FROM %2 WHERE spid = %3);\n")
        .arg(QLatin1String(s.header), QLatin1String(s.lines), spid, QLatin1String(LinesProfit),
             QLatin1String(LinesMargin));
}

QString trigger(const QString &name, const QString &event, const QString &body)
{
    return QStringLiteral("CREATE TRIGGER IF NOT EXISTS document_profit_%1 AFTER %2\nBEGIN\n%3END;\n")
        .arg(name, event, body);
}

} // namespace

QString documentProfitScript()
{
    // kind is the header table of the document ('lsxsd', 'pfxsd', 'xsthd'), id its number; no
    // figure is negated for a return. Over the lines that meet their goods: the profit, their
    // count (lines), Σ sl, Σ zje and Σ (zje − sl × spxx.jj) (lr). xsrq, jbr, ck and kh are the
    // header's (NULL while the document has none). A document without lines that meet their
    // goods has no row (its figures are 0). A table with rowids, as every table of the shop: its
    // copies and conversions keep the rows by rowid. The index holds every figure after the
    // keys a period's footer filters by, so a footer reads one range of it.
    QString script =
        QStringLiteral("CREATE TABLE IF NOT EXISTS document_profit (\n"
                       "    kind TEXT NOT NULL COLLATE NOCASE,\n"
                       "    id TEXT NOT NULL COLLATE NOCASE,\n"
                       "    profit REAL NOT NULL DEFAULT 0 CHECK (typeof(profit) IN ('integer', 'real')),\n"
                       "    xsrq TEXT COLLATE NOCASE,\n"
                       "    jbr INTEGER,\n"
                       "    ck INTEGER,\n"
                       "    kh INTEGER,\n"
                       "    lines INTEGER NOT NULL DEFAULT 0,\n"
                       "    sl REAL NOT NULL DEFAULT 0 CHECK (typeof(sl) IN ('integer', 'real')),\n"
                       "    zje REAL NOT NULL DEFAULT 0 CHECK (typeof(zje) IN ('integer', 'real')),\n"
                       "    lr REAL NOT NULL DEFAULT 0 CHECK (typeof(lr) IN ('integer', 'real')),\n"
                       "    PRIMARY KEY (kind, id)\n"
                       ");\n"
                       "CREATE INDEX IF NOT EXISTS idx_document_profit_xsrq ON document_profit "
                       "(kind, xsrq, jbr, ck, kh, profit, lines, sl, zje, lr);\n");
    // A document's row is deleted, then made again from its lines (a new purchase price only
    // updates its profit and margin): no conflict clause runs inside a trigger (it would yield
    // to the policy of the statement that fired it).
    QString goodsInserted, goodsDeleted, goodsPriced, goodsRenamed;
    for (const Source &s : Sources) {
        const QString lines = QLatin1String(s.lines);
        const QString header = QLatin1String(s.header);
        script += trigger(header + QStringLiteral("_insert"), QStringLiteral("INSERT ON ") + header,
                          headerCopied(s, QStringLiteral("new"), QStringLiteral("new.id")));
        script += trigger(header + QStringLiteral("_delete"), QStringLiteral("DELETE ON ") + header,
                          headerCopied(s, QStringLiteral("NULL"), QStringLiteral("old.id")));
        script +=
            trigger(header + QStringLiteral("_update"), QStringLiteral("UPDATE OF id, xsrq, jbr, ck, kh ON ") + header,
                    headerCopied(s, QStringLiteral("NULL"), QStringLiteral("old.id")) +
                        headerCopied(s, QStringLiteral("new"), QStringLiteral("new.id")));
        script += trigger(lines + QStringLiteral("_insert"), QStringLiteral("INSERT ON ") + lines,
                          recomputeDocument(s, QStringLiteral("new.xsid")));
        script += trigger(lines + QStringLiteral("_delete"), QStringLiteral("DELETE ON ") + lines,
                          recomputeDocument(s, QStringLiteral("old.xsid")));
        script += trigger(
            lines + QStringLiteral("_update"), QStringLiteral("UPDATE OF xsid, spid, dj, sl, zje, dzl ON ") + lines,
            recomputeDocument(s, QStringLiteral("old.xsid")) + recomputeDocument(s, QStringLiteral("new.xsid")));
        goodsInserted += recomputeGoods(s, QStringLiteral("new.id"));
        goodsDeleted += recomputeGoods(s, QStringLiteral("old.id"));
        goodsPriced += repriceGoods(s, QStringLiteral("new.id"));
        goodsRenamed += recomputeGoods(s, QStringLiteral("old.id")) + recomputeGoods(s, QStringLiteral("new.id"));
    }
    // The goods' purchase price prices every line of the goods item, whenever it was sold.
    script += trigger(QStringLiteral("spxx_insert"), QStringLiteral("INSERT ON spxx"), goodsInserted);
    script += trigger(QStringLiteral("spxx_delete"), QStringLiteral("DELETE ON spxx"), goodsDeleted);
    script +=
        trigger(QStringLiteral("spxx_price"),
                QStringLiteral("UPDATE OF jj ON spxx WHEN old.id IS new.id AND old.jj IS NOT new.jj"), goodsPriced);
    script += trigger(QStringLiteral("spxx_id"), QStringLiteral("UPDATE OF id ON spxx WHEN old.id IS NOT new.id"),
                      goodsRenamed);
    return script;
}

void rebuildDocumentProfits(db::Connection &c)
{
    if (!c.inWriteTransaction())
        throw db::Error(QStringLiteral("单据利润只能在事务中重建。"));
    QString script = QStringLiteral("DELETE FROM document_profit;\n");
    for (const Source &s : Sources)
        script += profitRows(s, QStringLiteral("l.xsid IS NOT NULL"));
    c.execScript(script);
}

QString documentProfitOf(const QString &header)
{
    return QStringLiteral("ifnull((SELECT p.profit FROM document_profit p WHERE p.kind = '%1' AND p.id = %1.id), 0.0)")
        .arg(header);
}

QString documentSumsOfPeriod(const QString &header)
{
    return QStringLiteral("FROM document_profit p INNER JOIN ygxx ON ygxx.id = p.jbr INNER JOIN ckxx ON ckxx.id = p.ck "
                          "INNER JOIN khxx ON khxx.id = p.kh WHERE p.kind = '%1' AND p.xsrq BETWEEN :D1 AND :D2")
        .arg(header);
}

} // namespace stock
