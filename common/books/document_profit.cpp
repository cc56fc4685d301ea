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

// The profit rows of the documents whose lines `where` selects (a condition on the lines `l`),
// one per document: the same total over the same lines as a report that reads them.
QString profitRows(const Source &s, const QString &where)
{
    return QStringLiteral("INSERT INTO document_profit (kind, id, profit) "
                          "SELECT '%1', l.xsid, total((l.dj - spxx.jj) * l.sl * l.dzl) FROM %2 l "
                          "INNER JOIN spxx ON spxx.id = l.spid WHERE %3 GROUP BY l.xsid;\n")
        .arg(QLatin1String(s.header), QLatin1String(s.lines), where);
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

QString trigger(const QString &name, const QString &event, const QString &body)
{
    return QStringLiteral("CREATE TRIGGER IF NOT EXISTS document_profit_%1 AFTER %2\nBEGIN\n%3END;\n")
        .arg(name, event, body);
}

} // namespace

QString documentProfitScript()
{
    // kind is the header table of the document ('lsxsd', 'pfxsd', 'xsthd'), id its number; the
    // profit is not negated for a return. A document without lines that meet their goods has no
    // row (its profit is 0). A table with rowids, as every table of the shop: its copies and
    // conversions keep the rows by rowid.
    QString script =
        QStringLiteral("CREATE TABLE IF NOT EXISTS document_profit (\n"
                       "    kind TEXT NOT NULL COLLATE NOCASE,\n"
                       "    id TEXT NOT NULL COLLATE NOCASE,\n"
                       "    profit REAL NOT NULL DEFAULT 0 CHECK (typeof(profit) IN ('integer', 'real')),\n"
                       "    PRIMARY KEY (kind, id)\n"
                       ");\n");
    // A document's row is deleted, then made again from its lines: no conflict clause runs
    // inside a trigger (it would yield to the policy of the statement that fired it).
    QString goodsInserted, goodsDeleted, goodsPriced, goodsRenamed;
    for (const Source &s : Sources) {
        const QString lines = QLatin1String(s.lines);
        script += trigger(lines + QStringLiteral("_insert"), QStringLiteral("INSERT ON ") + lines,
                          recomputeDocument(s, QStringLiteral("new.xsid")));
        script += trigger(lines + QStringLiteral("_delete"), QStringLiteral("DELETE ON ") + lines,
                          recomputeDocument(s, QStringLiteral("old.xsid")));
        script += trigger(
            lines + QStringLiteral("_update"), QStringLiteral("UPDATE OF xsid, spid, dj, sl, dzl ON ") + lines,
            recomputeDocument(s, QStringLiteral("old.xsid")) + recomputeDocument(s, QStringLiteral("new.xsid")));
        goodsInserted += recomputeGoods(s, QStringLiteral("new.id"));
        goodsDeleted += recomputeGoods(s, QStringLiteral("old.id"));
        goodsPriced += recomputeGoods(s, QStringLiteral("new.id"));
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

} // namespace stock
