#include "common/schema.h"
#include "common/books/customer_category_summary.h"
#include "common/books/document_profit.h"
#include "common/books/stock_book.h"
#include "common/goods_text_search.h"
#include "common/sales_digest/sales_digest.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QStringList>

static void initSchemaResources()
{
    Q_INIT_RESOURCE(schema);
}

namespace shop
{

int schemaVersion()
{
    return 24;
}

static QString resourceText(const QString &path)
{
    initSchemaResources();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw db::Error(QStringLiteral("missing resource %1").arg(path));
    return QString::fromUtf8(f.readAll());
}

void createShopDatabase(db::Connection &connection)
{
    db::Transaction t(connection);
    connection.execScript(resourceText(QStringLiteral(":/schema/tables.sql")));
    connection.execScript(resourceText(QStringLiteral(":/schema/stock_totals.sql")));
    connection.execScript(resourceText(QStringLiteral(":/schema/goods_text.sql")));
    connection.execScript(resourceText(QStringLiteral(":/schema/goods_spec_text.sql")));
    connection.execScript(resourceText(QStringLiteral(":/schema/goods_search_text.sql")));
    requireGoodsRunsTokenizer(connection);
    connection.execScript(resourceText(QStringLiteral(":/schema/goods_runs.sql")));
    connection.execScript(stock::documentProfitScript());
    connection.execScript(stock::customerCategorySummaryTriggers());
    connection.execScript(resourceText(QStringLiteral(":/schema/rows.sql")));
    connection.execScript(salesDigestScript());
    recordSalesDigestSources(connection);
    connection.execScript(QStringLiteral("PRAGMA user_version = %1").arg(schemaVersion()));
    t.commit();
}

bool isShopDatabase(db::Connection &connection)
{
    try {
        const int version = db::scalar(connection, QStringLiteral("PRAGMA user_version")).toInt();
        return version >= 1 && version <= schemaVersion() && hasShopTables(connection);
    } catch (const db::Error &) {
        return false;
    }
}

bool hasShopTables(db::Connection &connection)
{
    try {
        const int tables =
            db::scalar(connection, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name IN "
                                                  "('spxx','kc','czy','qx','rz','xtcs')"))
                .toInt();
        return tables == 6;
    } catch (const db::Error &) {
        return false;
    }
}

// ---- upgrades

namespace
{

struct TableDefinition {
    QString create;      // CREATE TABLE name (...)
    QStringList indexes; // CREATE [UNIQUE] INDEX ... ON name (...)
};

// The tables and indexes of the schema script by table name (the script has whole-line
// comments only, and CREATE TABLE and CREATE INDEX statements).
QHash<QString, TableDefinition> definitions()
{
    QStringList lines;
    for (const QString &line : resourceText(QStringLiteral(":/schema/tables.sql")).split(QLatin1Char('\n')))
        if (!line.trimmed().startsWith(QLatin1String("--")))
            lines << line;
    static const QRegularExpression table(QStringLiteral("^CREATE TABLE (\\w+) \\("));
    static const QRegularExpression index(QStringLiteral("^CREATE (?:UNIQUE )?INDEX \\w+ ON (\\w+) "));
    QHash<QString, TableDefinition> out;
    for (QString statement : lines.join(QLatin1Char('\n')).split(QLatin1Char(';'))) {
        statement = statement.trimmed();
        if (const QRegularExpressionMatch m = table.match(statement); m.hasMatch())
            out[m.captured(1)].create = statement;
        else if (const QRegularExpressionMatch i = index.match(statement); i.hasMatch())
            out[i.captured(1)].indexes << statement;
    }
    return out;
}

QStringList columnsOf(db::Connection &c, const QString &table)
{
    QStringList columns;
    db::Query q(c, QStringLiteral("SELECT name FROM pragma_table_info(:t) ORDER BY cid"));
    q.bind(QStringLiteral("t"), table);
    for (const db::Row &row : q.rows())
        columns << row.text(QStringLiteral("name"));
    return columns;
}

QStringList realColumnsOf(db::Connection &c, const QString &table)
{
    QStringList columns;
    db::Query q(c, QStringLiteral("SELECT name FROM pragma_table_info(:t) WHERE upper(type) = 'REAL' ORDER BY cid"));
    q.bind(QStringLiteral("t"), table);
    for (const db::Row &row : q.rows())
        columns << row.text(QStringLiteral("name"));
    return columns;
}

QString quoted(const QString &name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// Version 2: the working lines' key tmp.idate is unique (two lines that shared one get
// distinct keys first), and every REAL column refuses text. SQLite adds a CHECK only by
// rebuilding the table: each table is copied into a new one of the current definition with
// every row, value and rowid, its indexes made again and its AUTOINCREMENT counter kept. A table
// that holds a text or blob in a number column, or a column the current definition does not
// have, is left as it is (it could not be copied whole); the rows of every table stay.
QStringList upgradeToVersion2(db::Connection &c)
{
    QStringList leftAsTheyWere;
    db::exec(c, QStringLiteral("UPDATE tmp SET idate = idate || '-' || rowid WHERE idate IS NOT NULL AND rowid NOT IN "
                               "(SELECT min(rowid) FROM tmp WHERE idate IS NOT NULL GROUP BY idate)"));
    const QHash<QString, TableDefinition> defs = definitions();
    for (auto it = defs.cbegin(); it != defs.cend(); ++it) {
        const QString &name = it.key();
        if (!it.value().create.contains(QLatin1String(" REAL")))
            continue;
        const QStringList old = columnsOf(c, name);
        if (old.isEmpty())
            continue; // not in this file: made by nobody yet, nothing to keep
        const QString staging = name + QStringLiteral("__upgrade");
        c.execScript(QStringLiteral("DROP TABLE IF EXISTS %1").arg(quoted(staging)));
        QString create = it.value().create;
        create.replace(0, QStringLiteral("CREATE TABLE %1 (").arg(name).size(),
                       QStringLiteral("CREATE TABLE %1 (").arg(quoted(staging)));
        c.execScript(create);
        const QStringList current = columnsOf(c, staging);
        bool whole = true;
        for (const QString &column : old)
            whole = whole && current.contains(column, Qt::CaseInsensitive);
        for (const QString &column : realColumnsOf(c, staging)) {
            if (!whole || !old.contains(column, Qt::CaseInsensitive))
                continue;
            whole = db::scalar(c, QStringLiteral("SELECT NOT EXISTS (SELECT 1 FROM %1 WHERE typeof(%2) IN "
                                                 "('text', 'blob'))")
                                      .arg(quoted(name), quoted(column)))
                        .toInt() != 0;
        }
        if (!whole) {
            c.execScript(QStringLiteral("DROP TABLE %1").arg(quoted(staging)));
            leftAsTheyWere << name;
            continue;
        }
        // The rows keep their rowids (lists are ordered by them), also where no column holds it.
        const bool rowidColumn =
            db::scalar(c,
                       QStringLiteral("SELECT count(*) = 1 AND max(pk = 1 AND upper(type) = 'INTEGER') "
                                      "FROM pragma_table_info(:t) WHERE pk > 0"),
                       {{QStringLiteral("t"), name}})
                .toInt() != 0;
        QStringList columns;
        if (!rowidColumn)
            columns << QStringLiteral("rowid");
        for (const QString &column : old)
            columns << quoted(column);
        const QString list = columns.join(QStringLiteral(", "));
        const QVariant counter = db::scalar(c, QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = :t"),
                                            {{QStringLiteral("t"), name}});
        const qint64 rows = db::scalar(c, QStringLiteral("SELECT count(*) FROM %1").arg(quoted(name))).toLongLong();
        c.execScript(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3").arg(quoted(staging), list, quoted(name)));
        if (db::scalar(c, QStringLiteral("SELECT count(*) FROM %1").arg(quoted(staging))).toLongLong() != rows)
            throw db::Error(QStringLiteral("升级数据库时表 %1 的行数不符。").arg(name));
        c.execScript(QStringLiteral("DROP TABLE %1").arg(quoted(name)));
        c.execScript(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(quoted(staging), quoted(name)));
        for (const QString &index : it.value().indexes)
            c.execScript(index);
        // The counter as it was (the copy made one even for a table without rows).
        if (db::scalar(c, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'sqlite_sequence'"))
                .toInt()) {
            db::exec(c, QStringLiteral("DELETE FROM sqlite_sequence WHERE name = :t"), {{QStringLiteral("t"), name}});
            if (counter.isValid() && !counter.isNull())
                db::exec(c, QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (:t, :seq)"),
                         {{QStringLiteral("t"), name}, {QStringLiteral("seq"), counter}});
        }
    }
    // tmp kept its old definition: its key becomes unique all the same.
    if (leftAsTheyWere.contains(QStringLiteral("tmp")))
        c.execScript(QStringLiteral("DROP INDEX IF EXISTS idx_tmp_idate; "
                                    "CREATE UNIQUE INDEX idx_tmp_idate ON tmp (idate)"));
    return leftAsTheyWere;
}

// Version 3: the stock totals per warehouse (kchz) with the triggers on kc that keep them,
// filled from the stock rows as they stand; the goods name index carries the size and model (ggxh);
// the goods are indexed by how often they sold.
void upgradeToVersion3(db::Connection &c)
{
    c.execScript(QStringLiteral("DROP INDEX IF EXISTS idx_spxx_spmc; "
                                "CREATE INDEX idx_spxx_spmc ON spxx (spmc, id, tm, jm, ggxh); "
                                "CREATE INDEX IF NOT EXISTS idx_spxx_xspl ON spxx (xspl)"));
    c.execScript(resourceText(QStringLiteral(":/schema/stock_totals.sql")));
    db::exec(c, QStringLiteral("INSERT INTO kchz (ck, sl, zje) SELECT ck, total(sl), total(sl * cbj) FROM kc "
                               "WHERE ck IS NOT NULL GROUP BY ck"));
}

// Version 4: the goods texts the till searches are indexed (goods_text.sql), from the goods
// already there, the index merged into one piece.
void upgradeToVersion4(db::Connection &c)
{
    c.execScript(QStringLiteral("DROP TABLE IF EXISTS spxx_text"));
    c.execScript(resourceText(QStringLiteral(":/schema/goods_text.sql")));
    c.execScript(QStringLiteral("INSERT INTO spxx_text (spxx_text) VALUES ('rebuild'); "
                                "INSERT INTO spxx_text (spxx_text) VALUES ('optimize')"));
}

// Version 5: a purchase return names the receipt it returned whole (thd.bid), and a receipt
// is returned whole once. Returns saved before keep no receipt number.
void addWholeReturnReceiptToReturns(db::Connection &c)
{
    // A shop of the first schema has its tables rebuilt from today's definitions on the way,
    // which already hold the column.
    if (!columnsOf(c, QStringLiteral("thd")).contains(QLatin1String("bid"), Qt::CaseInsensitive))
        c.execScript(QStringLiteral("ALTER TABLE thd ADD COLUMN bid TEXT COLLATE NOCASE"));
    c.execScript(QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS idx_thd_bid ON thd (bid) WHERE bid IS NOT NULL"));
}

// Drops the named indexes and makes them again as the schema script defines them now.
void remakeIndexes(db::Connection &c, const QStringList &names)
{
    const QHash<QString, TableDefinition> tables = definitions();
    for (const QString &name : names) {
        QString create;
        for (const TableDefinition &table : tables)
            for (const QString &index : table.indexes)
                if (index.startsWith(QStringLiteral("CREATE INDEX %1 ").arg(name)))
                    create = index;
        if (create.isEmpty())
            throw db::Error(QStringLiteral("schema script lacks index %1").arg(name));
        c.execScript(QStringLiteral("DROP INDEX IF EXISTS %1; %2").arg(name, create));
    }
}

// Version 6: the sales documents and till bills are indexed by date together with the amounts
// their lists sum, and their lines by document together with the goods, price, quantity and
// amount: a period's lists and footers are read from the indexes alone. The indexes keep their
// names and are made again from the schema script.
void coverSalesListsByDate(db::Connection &c)
{
    remakeIndexes(c, {QStringLiteral("idx_lsxsd_xsrq"), QStringLiteral("idx_lsxssp_xsid"),
                      QStringLiteral("idx_pfxsd_xsrq"), QStringLiteral("idx_pfxssp_xsid"),
                      QStringLiteral("idx_posxsd_xsrq"), QStringLiteral("idx_posxssp_xsid")});
}

// Version 7: the retail sales' date index also holds the customer, so the customers' account
// summary over a period reads the index alone.
void coverRetailCustomersByDate(db::Connection &c)
{
    remakeIndexes(c, {QStringLiteral("idx_lsxsd_xsrq")});
}

// Version 8: the till bills are indexed by cashier and time with their amounts, for the takings
// per cashier.
void indexBillsByCashier(db::Connection &c)
{
    remakeIndexes(c, {QStringLiteral("idx_posxsd_czy")});
}

// Makes the named table as the schema script defines it now, unless the shop has it.
void makeTable(db::Connection &c, const QString &name)
{
    const QString create = definitions().value(name).create;
    if (create.isEmpty())
        throw db::Error(QStringLiteral("schema script lacks table %1").arg(name));
    if (columnsOf(c, name).isEmpty())
        c.execScript(create);
}

// Version 9: the document numbers windows show are held (dhyl) until their save.
void holdShownNumbers(db::Connection &c)
{
    makeTable(c, QStringLiteral("dhyl"));
}

// Version 10: the sales lines digest (xsrhz, xsrhzj) with its triggers, its blocks packed later
// (refreshSalesDigest; until then the lines are read as before), and the goods index that its
// sums meet the goods through.
void digestSalesLines(db::Connection &c)
{
    if (columnsOf(c, QStringLiteral("xsrhz")).isEmpty() &&
        columnsOf(c, QStringLiteral("sales_digest_blocks")).isEmpty())
        c.execScript(salesDigestScript());
    remakeIndexes(c, {QStringLiteral("idx_spxx_cost")});
}

// Version 11: a shown number's hold names the program that holds it (dhyl.jsj, jcid, jcqd, cx).
// Holds made before name none: their lines are left as they are.
void nameNumberHolders(db::Connection &c)
{
    const QStringList columns = columnsOf(c, QStringLiteral("dhyl"));
    const QStringList added{QStringLiteral("jsj TEXT COLLATE NOCASE"), QStringLiteral("jcid INTEGER"),
                            QStringLiteral("jcqd TEXT COLLATE NOCASE"), QStringLiteral("cx TEXT COLLATE NOCASE")};
    for (const QString &column : added)
        if (!columns.contains(column.section(QLatin1Char(' '), 0, 0), Qt::CaseInsensitive))
            c.execScript(QStringLiteral("ALTER TABLE dhyl ADD COLUMN ") + column);
}

// Drops the triggers whose names match `pattern` (LIKE, escaped by "!").
void dropTriggers(db::Connection &c, const QString &pattern)
{
    QStringList triggers;
    {
        db::Query q(c, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'trigger' "
                                      "AND name LIKE :pattern ESCAPE '!'"));
        q.bind(QStringLiteral("pattern"), pattern);
        for (const db::Row &row : q.rows())
            triggers << row.text(QStringLiteral("name"));
    }
    for (const QString &name : std::as_const(triggers))
        c.execScript(QStringLiteral("DROP TRIGGER \"%1\"").arg(name));
}

// Version 12: the sales digest's tables get names that say what they hold (xsrhz becomes
// sales_digest_blocks, xsrhzj sales_digest_keys), their blocks and keys kept as they are; the
// triggers that drop a changed day's block are made again under names of the same kind, and
// each source's fingerprint is kept (sales_digest_sources).
void nameSalesDigestTables(db::Connection &c)
{
    if (columnsOf(c, QStringLiteral("xsrhz")).isEmpty())
        return;
    // The blocks were packed under the same definitions as this step's: their fingerprints are
    // stored as they are, so the upgrade keeps them.
    dropTriggers(c, QStringLiteral("xsrhz!_%"));
    c.execScript(QStringLiteral("ALTER TABLE xsrhz RENAME TO sales_digest_blocks; "
                                "ALTER TABLE xsrhzj RENAME TO sales_digest_keys;"));
    c.execScript(salesDigestTablesScript());
    c.execScript(salesDigestTriggersScript());
    recordSalesDigestSources(c);
}

// Version 13: the cash journal names the account a row booked by id (xjyh.zhid; rows written
// before take the first account of their name), and the statistics summaries
// (statistics_summary) are made and filled from the statistics lines.
void summariseStatistics(db::Connection &c)
{
    if (!columnsOf(c, QStringLiteral("xjyh")).contains(QLatin1String("zhid"), Qt::CaseInsensitive))
        c.execScript(QStringLiteral("ALTER TABLE xjyh ADD COLUMN zhid INTEGER"));
    db::exec(c, QStringLiteral("UPDATE xjyh SET zhid = (SELECT min(id) FROM yhzh WHERE yhzh.kmmc = xjyh.kmmc) "
                               "WHERE zhid IS NULL"));
    makeTable(c, QStringLiteral("statistics_summary"));
    stock::rebuildStatisticsSummaries(c);
}

// Version 14: the lists of stock movements, finance and statistics find their rows by goods item
// (every line table), by handler and date (the documents), by account (the cash journal) and by
// type (income and expenses); the goods' cost index also holds maker and category.
void indexMovementsHandlersAndAccounts(db::Connection &c)
{
    remakeIndexes(
        c, {QStringLiteral("idx_spxx_cost"),   QStringLiteral("idx_jhd_jbr"),     QStringLiteral("idx_thd_jbr"),
            QStringLiteral("idx_thsp_spid"),   QStringLiteral("idx_ghsfk_jbr"),   QStringLiteral("idx_lsxsd_jbr"),
            QStringLiteral("idx_pfxsd_jbr"),   QStringLiteral("idx_pfxssp_spid"), QStringLiteral("idx_xsthd_jbr"),
            QStringLiteral("idx_xsthsp_spid"), QStringLiteral("idx_khfk_jbr"),    QStringLiteral("idx_dbsp_spid"),
            QStringLiteral("idx_cfd_spid"),    QStringLiteral("idx_cfsp_spid"),   QStringLiteral("idx_kbd_spid"),
            QStringLiteral("idx_kbsp_spid"),   QStringLiteral("idx_bssp_spid"),   QStringLiteral("idx_bysp_spid"),
            QStringLiteral("idx_xjyh_kmmc"),   QStringLiteral("idx_yyfy_lx")});
}

// Version 15: each sales digest source gets a stamp (sales_digest_sources.stamp), the name
// under which the program's connections share the keys they read of it; its blocks and keys
// are kept.
void stampSalesDigest(db::Connection &c)
{
    if (!columnsOf(c, QStringLiteral("sales_digest_sources")).contains(QLatin1String("stamp"), Qt::CaseInsensitive))
        c.execScript(QStringLiteral("ALTER TABLE sales_digest_sources ADD COLUMN stamp TEXT COLLATE NOCASE"));
    stampSalesDigestSources(c);
}

// Version 16: the goods' size and model are indexed like the goods texts (goods_spec_text.sql),
// from the goods already there, for the back office's searches.
void indexGoodsSpecifications(db::Connection &c)
{
    c.execScript(QStringLiteral("DROP TABLE IF EXISTS spxx_spec_text; DROP TRIGGER IF EXISTS spxx_spec_text_insert; "
                                "DROP TRIGGER IF EXISTS spxx_spec_text_delete; "
                                "DROP TRIGGER IF EXISTS spxx_spec_text_update"));
    c.execScript(resourceText(QStringLiteral(":/schema/goods_spec_text.sql")));
    c.execScript(QStringLiteral("INSERT INTO spxx_spec_text (spxx_spec_text) VALUES ('rebuild'); "
                                "INSERT INTO spxx_spec_text (spxx_spec_text) VALUES ('optimize')"));
}

// Version 17: the profit of each sales document (document_profit), kept by triggers on the
// sales lines and the goods' purchase price, worked out from the lines already there.
void keepDocumentProfits(db::Connection &c)
{
    c.execScript(stock::documentProfitScript());
    stock::rebuildDocumentProfits(c);
}

// Version 18: the retail sales are indexed by customer with the warehouse, the handler and the
// amounts, so the customer overview's totals of the customer who takes every till bill are read
// from the index alone.
void coverCustomerDocumentTotals(db::Connection &c)
{
    remakeIndexes(c, {QStringLiteral("idx_lsxsd_kh_totals")});
}

// Version 19: the sales statistics by supplier find a supplier's goods (idx_spxx_zhghs) and a
// period's purchase rows (idx_tempxsph_purchases) by index.
void indexSuppliersGoodsAndPurchaseRows(db::Connection &c)
{
    remakeIndexes(c, {QStringLiteral("idx_spxx_zhghs"), QStringLiteral("idx_tempxsph_purchases")});
}

// Version 20: the sale and return lines summed per day, kind, customer and goods category
// (customer_category_summary) with the triggers on spxx that keep it, filled from the lines.
void summariseCustomerCategories(db::Connection &c)
{
    makeTable(c, QStringLiteral("customer_category_summary"));
    c.execScript(stock::customerCategorySummaryTriggers());
    stock::rebuildCustomerCategorySummary(c);
}

// Version 21: each document's row of document_profit also holds its lines' count and sums and
// its header's date and keys, indexed for the footers of a period. A table of version 17 to 20
// is made again, with its triggers, from the lines and headers; one made by the step of version
// 17 of this program has them already. The retail sales' date index also holds the warehouse and
// the handler, so the footers read the amounts of a period from the index alone.
void sumDocumentsForFooters(db::Connection &c)
{
    remakeIndexes(c, {QStringLiteral("idx_lsxsd_xsrq")});
    if (columnsOf(c, QStringLiteral("document_profit")).contains(QStringLiteral("xsrq")))
        return;
    dropTriggers(c, QStringLiteral("document!_profit!_%"));
    c.execScript(QStringLiteral("DROP TABLE IF EXISTS document_profit"));
    keepDocumentProfits(c);
}

// Version 22: the goods texts a search looks in, joined per goods item in the list's order
// (goods_search_text.sql, which fills it from the goods already there).
void joinGoodsSearchTexts(db::Connection &c)
{
    c.execScript(
        QStringLiteral("DROP TABLE IF EXISTS goods_search_text; DROP TRIGGER IF EXISTS goods_search_text_insert; "
                       "DROP TRIGGER IF EXISTS goods_search_text_delete; "
                       "DROP TRIGGER IF EXISTS goods_search_text_update"));
    c.execScript(resourceText(QStringLiteral(":/schema/goods_search_text.sql")));
}

// Version 23: the goods of a category with their code and purchase price (idx_spxx_category), so
// the category page of the sales statistics goes through a category's goods from the index alone.
void indexCategoryGoods(db::Connection &c)
{
    remakeIndexes(c, {QStringLiteral("idx_spxx_category")});
}

// Version 24: every run of one or two characters of the goods texts is indexed (goods_runs.sql),
// from the goods already there.
void indexShortGoodsRuns(db::Connection &c)
{
    requireGoodsRunsTokenizer(c);
    c.execScript(QStringLiteral("DROP TABLE IF EXISTS spxx_runs; DROP TRIGGER IF EXISTS spxx_runs_insert; "
                                "DROP TRIGGER IF EXISTS spxx_runs_delete; DROP TRIGGER IF EXISTS spxx_runs_update"));
    c.execScript(resourceText(QStringLiteral(":/schema/goods_runs.sql")));
    c.execScript(QStringLiteral("INSERT INTO spxx_runs (spxx_runs) VALUES ('rebuild'); "
                                "INSERT INTO spxx_runs (spxx_runs) VALUES ('optimize')"));
}

} // namespace

QStringList upgradeShopDatabase(db::Connection &connection)
{
    QStringList leftAsTheyWere;
    // A shop of this version is left alone unless a sales digest source's definition changed
    // since its blocks were packed.
    if (db::scalar(connection, QStringLiteral("PRAGMA user_version")).toInt() >= schemaVersion() &&
        salesDigestSourcesCurrent(connection))
        return leftAsTheyWere;
    db::Transaction t(connection);
    // Read again under the write lock: the other program may have upgraded meanwhile.
    const int version = db::scalar(connection, QStringLiteral("PRAGMA user_version")).toInt();
    if (version >= schemaVersion()) {
        renewSalesDigestSources(connection);
        t.commit();
        return leftAsTheyWere;
    }
    if (version < 1)
        throw db::Error(QStringLiteral("数据库的版本 %1 无法升级。").arg(version));
    if (version < 2)
        leftAsTheyWere << upgradeToVersion2(connection);
    if (version < 3)
        upgradeToVersion3(connection);
    if (version < 4)
        upgradeToVersion4(connection);
    if (version < 5)
        addWholeReturnReceiptToReturns(connection);
    if (version < 6)
        coverSalesListsByDate(connection);
    if (version < 7)
        coverRetailCustomersByDate(connection);
    if (version < 8)
        indexBillsByCashier(connection);
    if (version < 9)
        holdShownNumbers(connection);
    if (version < 10)
        digestSalesLines(connection);
    if (version < 11)
        nameNumberHolders(connection);
    if (version < 12)
        nameSalesDigestTables(connection);
    if (version < 13)
        summariseStatistics(connection);
    if (version < 14)
        indexMovementsHandlersAndAccounts(connection);
    if (version < 15)
        stampSalesDigest(connection);
    if (version < 16)
        indexGoodsSpecifications(connection);
    if (version < 17)
        keepDocumentProfits(connection);
    if (version < 18)
        coverCustomerDocumentTotals(connection);
    if (version < 19)
        indexSuppliersGoodsAndPurchaseRows(connection);
    if (version < 20)
        summariseCustomerCategories(connection);
    if (version < 21)
        sumDocumentsForFooters(connection);
    if (version < 22)
        joinGoodsSearchTexts(connection);
    if (version < 23)
        indexCategoryGoods(connection);
    if (version < 24)
        indexShortGoodsRuns(connection);
    renewSalesDigestSources(connection);
    connection.execScript(QStringLiteral("PRAGMA user_version = %1").arg(schemaVersion()));
    t.commit();
    return leftAsTheyWere;
}

} // namespace shop
