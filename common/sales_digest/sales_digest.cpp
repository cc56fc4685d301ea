#include "common/sales_digest/sales_digest.h"
#include "common/sales_digest/block.h"
#include "common/sales_digest/packing.h"
#include "common/sales_digest/sql_functions.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"

#include <QCryptographicHash>
#include <QHash>
#include <QStringList>
#include <functional>

namespace shop
{

namespace
{

// A lines table with the documents that date its lines, under the name its blocks are kept by
// (the lines table's own, unless the table is packed a second way).
struct DatedLines {
    const char *lines;
    const char *documents;      // nullptr: the lines carry their date (tempxsph)
    const char *name = nullptr; // nullptr: the lines table's name

    QString sourceName() const { return QLatin1String(name ? name : lines); }
    // The prefix of the names of its triggers on `table`: sales_digest_<table> for a source
    // named after its lines, sales_digest_<name>_<table> for another way of packing them.
    QString triggerPrefix(const char *table) const
    {
        return QStringLiteral("sales_digest_") + (name ? QLatin1String(name) + QLatin1Char('_') : QString()) +
               QLatin1String(table);
    }
};

// The retail lines per goods item and warehouse of their document (the key's second part), with
// what the cost and profit of the sales at each warehouse's cost price need: quantity sl, amount
// zje, as price dj * dzl and as "profit" lr the weighed quantity sl * dzl where dj is not NULL,
// so that djsl - cbj * lr is the profit Σ (dj - cbj) * sl * dzl over the lines that have one.
// Tagged (the profit column), every line of kind 0 and no warehouse tag.
constexpr char RetailCostLines[] = "lsxssp_ck";

// The statistics lines the digest packs: every kind but the purchase receipts and returns.
constexpr char StatisticsSaleRows[] = "bz NOT IN ('ct', 'cj')";

const DatedLines Sources[] = {{"posxssp", "posxsd"},
                              {"lsxssp", "lsxsd"},
                              {"pfxssp", "pfxsd"},
                              {"tempxsph", nullptr},
                              {"lsxssp", "lsxsd", RetailCostLines}};

// Sources digested once and read plain now (a year of customer returns reads in well under a
// millisecond without blocks): a shop that still holds their blocks, keys, fingerprint or
// triggers has them dropped at upgrade.
const DatedLines Retired[] = {{"xsthsp", "xsthd"}};

QList<digest::DigestSource> digestSources()
{
    QList<digest::DigestSource> sources;
    for (const DatedLines &s : Sources) {
        const QString lines = QLatin1String(s.lines);
        if (!s.documents) {
            // Every line but the purchases: the sales (kind 0, what line_totals() reads unless
            // asked for every kind) and the customer returns, with their profit and warehouse.
            sources.append({lines, 2,
                            QStringLiteral("SELECT spid, spmc, sl, zje, NULL, lr, bz <> 'xs', ck FROM tempxsph "
                                           "WHERE kdrq >= :lo AND kdrq %1 :hi AND ") +
                                QLatin1String(StatisticsSaleRows),
                            QStringLiteral("SELECT min(kdrq) FROM tempxsph WHERE kdrq >= :from"), true});
            continue;
        }
        const QString documents = QLatin1String(s.documents);
        if (s.name) {
            sources.append({s.sourceName(), 2,
                            QStringLiteral("SELECT %2.spid, %3.ck, %2.sl, %2.zje, %2.dj * %2.dzl, CASE WHEN "
                                           "%2.dj IS NOT NULL THEN %2.sl * %2.dzl END, 0, NULL FROM %3 INNER JOIN "
                                           "%2 ON %2.xsid = %3.id WHERE %3.xsrq >= :lo AND %3.xsrq %1 :hi")
                                .arg(QStringLiteral("%1"), lines, documents),
                            QStringLiteral("SELECT min(xsrq) FROM %1 WHERE xsrq >= :from").arg(documents), true});
            continue;
        }
        sources.append({lines, 1,
                        QStringLiteral("SELECT %2.spid, %2.sl, %2.zje, %2.dj FROM %3 INNER JOIN %2 ON %2.xsid = %3.id "
                                       "WHERE %3.xsrq >= :lo AND %3.xsrq %1 :hi")
                            .arg(QStringLiteral("%1"), lines, documents),
                        QStringLiteral("SELECT min(xsrq) FROM %1 WHERE xsrq >= :from").arg(documents)});
    }
    return sources;
}

// line_totals() is known to every connection the programs open.
const bool installed = [] {
    digest::installLineDigest(QStringLiteral("sales_digest_blocks"), QStringLiteral("sales_digest_keys"),
                              QStringLiteral("sales_digest_sources"), digestSources());
    return true;
}();

// Drops the block whose day holds `date` (the latest day not after it, when `date` comes before
// the next day): a date written otherwise than yyyy-MM-dd... still falls in at most one block.
QString dropBlock(const QString &lines, const QString &date)
{
    return QStringLiteral("    DELETE FROM sales_digest_blocks WHERE ly = '%1' AND rq = "
                          "(SELECT max(rq) FROM sales_digest_blocks WHERE ly = '%1' AND rq <= %2) "
                          "AND %2 < date(rq, '+1 day');\n")
        .arg(lines, date);
}

// The three triggers on `table` (a lines table, or the documents that date its lines) that drop
// the blocks of the source `s` holding the date of a row inserted, deleted or updated (before and
// after). `dateOf` gives that date of the row "new" or "old"; `when`, if set, the condition a
// row must meet to count; `updated` the columns an update must touch (empty: any). The names
// are those of the fixed list of lines tables above, never a value from outside.
QString dropTriggers(const DatedLines &s, const char *table, const std::function<QString(const char *)> &dateOf,
                     const std::function<QString(const char *)> &when = {}, const QString &updated = {})
{
    QString script;
    const QString name = s.triggerPrefix(table);
    const QString lines = s.sourceName();
    const auto trigger = [&](const char *event, const QString &of, const QString &body, const QString &condition) {
        script += QStringLiteral("CREATE TRIGGER %1_%2 AFTER %3%4 ON %5%6\nBEGIN\n%7END;\n\n")
                      .arg(name, QString::fromLatin1(event).toLower(), QLatin1String(event), of, QLatin1String(table),
                           condition.isEmpty() ? QString() : QStringLiteral(" WHEN ") + condition, body);
    };
    const auto condition = [&](const char *row) { return when ? when(row) : QString(); };
    trigger("INSERT", {}, dropBlock(lines, dateOf("new")), condition("new"));
    trigger("DELETE", {}, dropBlock(lines, dateOf("old")), condition("old"));
    trigger("UPDATE", updated.isEmpty() ? QString() : QStringLiteral(" OF ") + updated,
            dropBlock(lines, dateOf("old")) + dropBlock(lines, dateOf("new")),
            when ? condition("old") + QStringLiteral(" OR ") + condition("new") : QString());
    return script;
}

// The triggers that drop the blocks of one source.
QString triggersOf(const DatedLines &s)
{
    if (!s.documents)
        return dropTriggers(
            s, s.lines, [](const char *row) { return QStringLiteral("%1.kdrq").arg(QLatin1String(row)); },
            [](const char *row) {
                return QStringLiteral("%1.").arg(QLatin1String(row)) + QLatin1String(StatisticsSaleRows);
            });
    const QString documents = QLatin1String(s.documents);
    QString script = dropTriggers(s, s.lines, [&](const char *row) {
        return QStringLiteral("(SELECT xsrq FROM %1 WHERE id = %2.xsid)").arg(documents, QLatin1String(row));
    });
    // A document's lines count by its date and number: a document that comes, goes, moves
    // to another day or is renumbered changes its days (and, for the lines packed per
    // warehouse, one that moves to another warehouse).
    script += dropTriggers(
        s, s.documents, [](const char *row) { return QStringLiteral("%1.xsrq").arg(QLatin1String(row)); }, {},
        s.name ? QStringLiteral("id, xsrq, ck") : QStringLiteral("id, xsrq"));
    return script;
}

// What a source's blocks mean, as a hash: the block format, the SQL that reads its lines and
// dates, and the triggers that drop its changed days. A block packed under another fingerprint
// may hold other lines than the ones its day now has.
QString fingerprintOf(const DatedLines &s)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const digest::DigestSource &d : digestSources()) {
        if (d.name != s.sourceName())
            continue;
        hash.addData(digest::blockFormat(d.tagged));
        hash.addData(QByteArray::number(d.keyParts) + '\n' + d.lines.toUtf8() + '\n' + d.firstDateFrom.toUtf8() + '\n');
    }
    hash.addData(triggersOf(s).toUtf8());
    return QString::fromLatin1(hash.result().toHex());
}

// The fingerprints the file holds, by source.
QHash<QString, QString> storedFingerprints(db::Connection &connection)
{
    QHash<QString, QString> stored;
    db::Query q(connection, QStringLiteral("SELECT ly, fingerprint FROM sales_digest_sources"));
    q.open();
    while (q.next())
        stored.insert(q.text("ly").toLower(), q.text("fingerprint"));
    return stored;
}

// Stores the source's fingerprint with a new stamp: the keys the program's connections read of
// the source before are not taken for the file's from now on.
void storeFingerprint(db::Connection &connection, const DatedLines &s)
{
    db::Query(connection, QStringLiteral("INSERT OR REPLACE INTO sales_digest_sources (ly, fingerprint, stamp) "
                                         "VALUES (:ly, :f, lower(hex(randomblob(16))))"))
        .bind(QStringLiteral("ly"), s.sourceName())
        .bind(QStringLiteral("f"), fingerprintOf(s))
        .exec();
}

} // namespace

QString salesDigestTablesScript()
{
    (void)installed;
    return QStringLiteral("-- The sales lines digest: per lines table (ly) and day (rq, yyyy-MM-dd) the day's lines\n"
                          "-- packed (sj, hs lines), read by line_totals(). A block holds the lines whose date d has\n"
                          "-- rq <= d < the next day; the triggers drop it when any of them changes.\n"
                          "CREATE TABLE IF NOT EXISTS sales_digest_blocks (\n"
                          "    ly TEXT COLLATE NOCASE NOT NULL,\n"
                          "    rq TEXT COLLATE NOCASE NOT NULL,\n"
                          "    hs INTEGER NOT NULL,\n"
                          "    sj BLOB NOT NULL,\n"
                          "    PRIMARY KEY (ly, rq)\n"
                          ");\n\n"
                          "-- The keys the blocks name by number (id, given in order per lines table, never changed).\n"
                          "CREATE TABLE IF NOT EXISTS sales_digest_keys (\n"
                          "    ly TEXT COLLATE NOCASE NOT NULL,\n"
                          "    id INTEGER NOT NULL,\n"
                          "    spid TEXT COLLATE NOCASE,\n"
                          "    spmc TEXT COLLATE NOCASE,\n"
                          "    PRIMARY KEY (ly, id)\n"
                          ");\n\n"
                          "-- What each source's blocks were packed under (see docs/sales-digest.md): a source whose\n"
                          "-- definition changed has its blocks and keys dropped and its triggers made again. The\n"
                          "-- stamp (random, written anew with the fingerprint) names the history of its keys: the\n"
                          "-- program's connections share the keys they read under it.\n"
                          "CREATE TABLE IF NOT EXISTS sales_digest_sources (\n"
                          "    ly TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,\n"
                          "    fingerprint TEXT COLLATE NOCASE NOT NULL,\n"
                          "    stamp TEXT COLLATE NOCASE\n"
                          ");\n\n");
}

QString salesDigestTriggersScript()
{
    QString script;
    for (const DatedLines &s : Sources)
        script += triggersOf(s);
    return script;
}

QString salesDigestScript()
{
    return salesDigestTablesScript() + salesDigestTriggersScript();
}

bool salesDigestSourcesCurrent(db::Connection &connection)
{
    const QHash<QString, QString> stored = storedFingerprints(connection);
    for (const DatedLines &s : Sources)
        if (stored.value(s.sourceName()) != fingerprintOf(s))
            return false;
    for (const DatedLines &s : Retired)
        if (stored.contains(s.sourceName()))
            return false;
    return true;
}

void recordSalesDigestSources(db::Connection &connection)
{
    for (const DatedLines &s : Sources)
        storeFingerprint(connection, s);
}

namespace
{

// Drops what the digest holds of a source: its blocks, keys and triggers.
void dropSource(db::Connection &connection, const DatedLines &s)
{
    for (const char *table : {"sales_digest_blocks", "sales_digest_keys"})
        db::Query(connection, QStringLiteral("DELETE FROM %1 WHERE ly = :ly").arg(QLatin1String(table)))
            .bind(QStringLiteral("ly"), s.sourceName())
            .exec();
    // The names are those of the fixed lists of sources above, never a value from outside.
    for (const char *table : {s.lines, s.documents}) {
        if (!table)
            continue;
        for (const char *event : {"insert", "delete", "update"})
            connection.execScript(
                QStringLiteral("DROP TRIGGER IF EXISTS %1_%2").arg(s.triggerPrefix(table), QLatin1String(event)));
    }
}

} // namespace

void renewSalesDigestSources(db::Connection &connection)
{
    const QHash<QString, QString> stored = storedFingerprints(connection);
    for (const DatedLines &s : Sources) {
        if (stored.value(s.sourceName()) == fingerprintOf(s))
            continue;
        dropSource(connection, s);
        connection.execScript(triggersOf(s));
        storeFingerprint(connection, s);
    }
    for (const DatedLines &s : Retired) {
        dropSource(connection, s);
        db::Query(connection, QStringLiteral("DELETE FROM sales_digest_sources WHERE ly = :ly"))
            .bind(QStringLiteral("ly"), s.sourceName())
            .exec();
    }
}

void stampSalesDigestSources(db::Connection &connection)
{
    db::Query(connection, QStringLiteral("UPDATE sales_digest_sources SET stamp = lower(hex(randomblob(16))) "
                                         "WHERE stamp IS NULL OR stamp = ''"))
        .exec();
}

int refreshSalesDigest(db::Connection &connection, const QDate &before, const std::function<bool()> &keepGoing)
{
    int packed = 0;
    for (const DatedLines &s : Sources) {
        if (keepGoing && !keepGoing())
            break;
        packed += digest::refreshLineDigest(connection, s.sourceName(), before, keepGoing);
    }
    if (!keepGoing || keepGoing())
        digest::readLineDigestKeys(connection);
    return packed;
}

void warmSalesDigest(db::Connection &connection, const QDate &today, const std::function<bool()> &keepGoing)
{
    digest::warmLineDigest(connection, QDate(today.year(), 1, 1), today, keepGoing);
}

} // namespace shop
