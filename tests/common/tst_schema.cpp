// The shop database as a new installation creates it: every table and column, the keys,
// defaults and indexes, and the rows a new database holds.
#include "common/pinyin.h"
#include "common/sales_digest/sales_digest.h"
#include "common/schema.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "tests/support/testshop.h"

#include <QSet>
#include <QtTest>
#include <sqlite3.h>
#include <utility>

using testing::TestShop;

namespace
{

// Expected columns per table: name:kind with b = bytes, c = counter key, i = integer,
// n = number, t = text, y = yes/no.
const QVector<QPair<const char *, const char *>> &expectedTables()
{
    // Built on the first call and shared by the two tests that read it. A new table needs an entry
    // here and a higher count in noOtherTables; a new column needs its name and kind in the
    // table's string, in any order, since the columns are looked up by name.
    static const QVector<QPair<const char *, const char *>> tables = {
        // master data and administration
        {"bf", "id:i zdbf:y sj:i lj:t"},
        {"rz", "sj:t czy:t nr:t"},
        {"czy", "id:t mc:t zw:t mm:t pos:y gz:y"},
        {"qx", "czyid:t cggl:t xsgl:t kcgl:t tjbb:t rcgl:t qtcz:t"},
        {"xtcs", "cgdj:i xjyh:y xgdj:y xs:y ysdh:y spbh:y ct:y tjcyjf:y shtc:y posblur:y xt:y posfkws:i xsws:i"},
        {"gsxx", "id:c gsmc:t gsjc:t lxdh:t lxdz:t"},
        {"lb", "id:c name:t jm:t parentid:i"},
        {"spxx", "id:t lbid:i spmc:t tm:t jm:t dw:t ggxh:t ys:t jj:n sj:n pf:n zdkc:n sccs:t bz:t kc:n scjj:n "
                 "zhghs:i xspl:i cgpl:i tjsp:y tj:n hyj:n tjqx:y ks:t js:t dzll:n sy:y dxdz:y"},
        {"dw", "id:c dwmc:t"},
        {"ys", "id:c ys:t"},
        {"fkfs", "id:c fkfs:t"},
        {"ckxx", "id:c ckmc:t jm:t fzr:t lxdh:t dz:t bz:t mrck:y posck:y"},
        {"ghsxx", "id:c ghsmc:t jm:t lxr:t lxdh:t lxdz:t bz:t lwje:n mrghs:y pl:i"},
        {"khxx", "id:c khmc:t jm:t lxr:t lxdh:t lxdz:t bz:t lwje:n mrkh:y pl:i"},
        {"ygxx", "id:c ygmc:t jm:t zw:t lxdh:t lxdz:t bz:t cg:y xs:y kc:y cgs:i xss:i"},
        {"hyjbxx", "jbid:t jbmc:t zkl:n jfxx:i jfsx:i"},
        {"hyxx", "id:t mc:t jb:t zt:y jf:n mm:t dh:t jrrq:t dqrq:t qx:y sj:y sr:t zhje:n zje:n ye:n cs:i cg:i bz:t"},
        {"jfsz", "mfje:n yelj:y"},
        {"czxf", "id:c hy:t je:n rq:t czy:t bz:t"},
        {"zpxx", "zpid:t zpmc:t jm:t zpjf:n zpsl:n"},
        {"zpjh", "jhrq:t zpid:t zpmc:t sl:n czy:t"},
        {"dhd", "id:t hy:t dhrq:t sl:n jf:n bz:t czy:t"},
        {"dhzp", "dhid:t zpid:t zpjf:n sl:n jf:n czy:t"},
        {"spdjb", "djrq:t spid:t spmc:t nr:t"},
        {"dxdz", "spid:t jbid:t dxdz:n"},
        // documents
        {"tmp",
         "dh:t idate:t tag:i bz:t spid:t spmc:t jm:t dw:t ggxh:t ys:t sccs:t sl:n jj:n sj:n cbj:n zje:n rq:t czy:t"},
        {"dhyl", "dh:t sj:t jsj:t jcid:i jcqd:t cx:t"},
        {"jhd", "id:t ghs:i ck:i jhrq:t yfje:n sfje:n yhje:n jbr:i bz:t czy:t bid:t"},
        {"jhsp", "id:c jhid:t spid:t dj:n sl:n zje:n czy:t"},
        {"thd", "id:t ghs:i ck:i thrq:t yfje:n sfje:n jbr:i bz:t czy:t bid:t"},
        {"thsp", "id:c thid:t spid:t dj:n sl:n zje:n czy:t"},
        {"ghsfk", "id:t ghs:i fkrq:t fkje:n fkfs:t jbr:i bz:t czy:t"},
        {"ckjth", "spid:t jt:t cksl:n"},
        {"lsxsd", "id:t kh:i ck:i xsrq:t yfje:n sfje:n yhje:n jbr:i bz:t czy:t bid:t hy:t rjid:t"},
        {"lsxssp", "xsid:t spid:t dj:n sl:n zje:n dzl:n zhje:n czy:t"},
        {"pfxsd", "id:t kh:i ck:i xsrq:t yfje:n sfje:n jbr:i bz:t czy:t"},
        {"pfxssp", "xsid:t spid:t dj:n sl:n zje:n dzl:n zhje:n czy:t"},
        {"xsthd", "id:t kh:i ck:i xsrq:t yfje:n sfje:n jbr:i bz:t czy:t"},
        {"xsthsp", "xsid:t spid:t dj:n sl:n zje:n dzl:n zhje:n czy:t"},
        {"khfk", "id:t kh:i fkrq:t fkje:n fkfs:t jbr:i bz:t czy:t"},
        {"posxsd", "id:t hy:t xsrq:t yfje:n sfje:n bz:t czy:t jbr:t rjid:t"},
        {"posxssp", "id:c xsid:t spid:t dj:n sl:n dzl:n zhje:n zje:n czy:t"},
        {"posthd", "id:t hy:t xsrq:t yfje:n sfje:n bz:t czy:t rjid:t jbr:t"},
        {"posthsp", "xsid:t spid:t dj:n xssl:n sl:n zje:n dzl:n zhje:n czy:t"},
        {"hyxsd", "id:t hy:t xsrq:t je:n zh:n ew:n jf:n ye:n bz:t czy:t"},
        {"hyxssp", "id:i xsid:t spid:t dj:n sl:n zje:n dzl:n zhje:n czy:t"},
        {"crk", "id:t rq:t je:n cr:t syy:t czy:t"},
        // stock, statistics, daily management
        {"kc", "id:c spid:t ck:i sl:n cbj:n xssl:n"},
        {"kcjs", "rq:t ck:i sl:n zje:n cgsl:n cgje:n xssl:n xsje:n xscb:n xslr:n"},
        {"kchz", "ck:i sl:n slwc:n zje:n zjewc:n"},
        {"sales_digest_blocks", "ly:t rq:t hs:i sj:b"},
        {"sales_digest_keys", "ly:t id:i spid:t spmc:t"},
        {"sales_digest_sources", "ly:t fingerprint:t stamp:t"},
        {"kcdbd", "id:t dcck:i drck:i dbrq:t jbr:i bz:t czy:t"},
        {"dbsp", "dbid:t spid:t sl:n czy:t"},
        {"cfd", "id:t ck:i cfrq:t spid:t cbj:n sl:n jbr:i czy:t bz:t"},
        {"cfsp", "cfid:t spid:t dj:n sl:n zje:n czy:t"},
        {"kbd", "id:t ck:i kbrq:t spid:t cbj:n sl:n jbr:i czy:t bz:t"},
        {"kbsp", "kbid:t spid:t dj:n sl:n zje:n czy:t"},
        {"bsd", "id:t ck:i bsrq:t jbr:i bz:t czy:t"},
        {"bssp", "bsid:t spid:t sl:n bz:t czy:t dj:n zje:n"},
        {"byd", "id:t ck:i byrq:t jbr:i bz:t czy:t"},
        {"bysp", "byid:t spid:t sl:n bz:t czy:t dj:n zje:n"},
        {"kcpd", "spid:t ck:i pdsl:n czy:t"},
        {"tempspbd", "rq:t spid:t spmc:t cg:n ct:n xs:n xt:n czy:t"},
        {"statistics_summary",
         "day:t kind:t handler:t warehouse:t partner:t quantity:n amount:n cost:n profit:n lines:i"},
        {"document_profit", "kind:t id:t profit:n xsrq:t jbr:i ck:i kh:i lines:i sl:n zje:n lr:n"},
        {"customer_category_summary", "category:i day:t kind:t partner:t quantity:n amount:n profit:n lines:i"},
        {"goods_search_text", "named:i spmc:t id:t texts:t"},
        {"tempxsph",
         "bz:t djh:t kdrq:t spid:t spmc:t jm:t dw:t ggxh:t ys:t dj:n sl:n zje:n lr:n jbr:t czy:t ck:t ywf:t fdbz:t"},
        {"tempyyfx", "rq:t cgsl:n cgje:n xssl:n xsje:n xscb:n xslr:n czy:t"},
        {"tempjbr", "khid:i ygid:i xsje:n thje:n czy:t"},
        {"tj", "ghs:t jhsl:n jhje:n xssl:n xsje:n lr:n tag:i"},
        {"xjyh", "rq:t did:t dlx:t je:n jbr:t gkmc:t ckmc:t kmmc:t bz:t zhid:i"},
        {"yhzh", "id:c kmlb:t kmmc:t zje:n bz:t"},
        {"yyfy", "rq:t lx:t je:n jbr:i bz:t czy:t sc:t"},
        {"fylx", "id:c lxmc:t fyfx:i bz:t"},
        {"zcmx", "rq:t bz:t je:n jbr:t lx:t"},
        {"gdzc", "id:i qcje:n ljje:n"},
        {"jhgl", "id:c jhid:t jh:t khid:i rq:t spid:t dj:n sl:n ckid:i jbr:i czy:t bz:t"},
        {"htgl", "id:c rq:t htmc:t htjm:t lj:t jbr:i ghs:i"},
        {"khhtgl", "id:c rq:t htmc:t htjm:t lj:t jbr:i kh:i"},
        {"ghslx", "id:c ghs:i rq:t nr:t jbr:i"},
        {"khlx", "id:c kh:i rq:t nr:t jbr:i"},
        {"ghsbj", "id:c spid:t bj:n ghs:i bjrq:t jbr:i czy:t bz:t"},
        {"khbj", "id:c spid:t bj:n kh:i bjrq:t jbr:i czy:t bz:t"},
        {"ywyrz", "id:c rq:t nr:t ywy:i"},
    };
    return tables;
}

struct ColumnInfo {
    // Declared type in upper case, so that the comparisons do not depend on how the schema spells
    // it.
    QString type;
    // The default as SQL text, such as 0; it is empty when the column declares none.
    QString defaultValue;
    bool notNull = false;
    bool primaryKey = false;
};

QMap<QString, ColumnInfo> tableInfo(TestShop &shop, const QString &table)
{
    QMap<QString, ColumnInfo> out;
    for (const QVariantList &row : shop.rows(QStringLiteral("PRAGMA table_info(%1)").arg(table))) {
        // cid, name, type, notnull, dflt_value, pk
        out.insert(row[1].toString(),
                   {row[2].toString().toUpper(), row[4].toString(), row[3].toInt() != 0, row[5].toInt() != 0});
    }
    return out;
}

QString collation(TestShop &shop, const QString &table, const QString &column)
{
    const char *type = nullptr;
    const char *coll = nullptr;
    int notNull = 0, pk = 0, autoinc = 0;
    // The byte arrays made from the names live until this call ends, which is long enough. The
    // returned collation name belongs to SQLite and is copied straight afterwards.
    const int rc = sqlite3_table_column_metadata(shop.db().handle(), "main", table.toUtf8().constData(),
                                                 column.toUtf8().constData(), &type, &coll, &notNull, &pk, &autoinc);
    return rc == SQLITE_OK && coll ? QString::fromUtf8(coll).toUpper() : QString();
}

// Tells whether a column is an AUTOINCREMENT key, which table_info does not show either. The flag
// stays 0 for an unknown column, so such a column counts as no counter.
bool autoIncrement(TestShop &shop, const QString &table, const QString &column)
{
    const char *type = nullptr;
    const char *coll = nullptr;
    int notNull = 0, pk = 0, autoinc = 0;
    sqlite3_table_column_metadata(shop.db().handle(), "main", table.toUtf8().constData(), column.toUtf8().constData(),
                                  &type, &coll, &notNull, &pk, &autoinc);
    return autoinc != 0;
}

// The query plan of a statement with its parameters bound, as one text.
QString plan(TestShop &shop, const QString &sql, const testing::Params &params)
{
    // The values are bound before the plan is read because a plan can depend on them: for a LIKE
    // with a bound pattern, SQLite can use an index only if the pattern does not begin with a
    // wildcard.
    db::Query q(shop.db(), QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
    for (const auto &p : params)
        q.bind(p.first, p.second);
    q.open();
    QStringList details;
    while (q.next())
        details << q.text(QStringLiteral("detail"));
    // A plan has one row per table or sorting step. Joining their details lets the caller search
    // for an index name without knowing which step uses it.
    return details.join(QStringLiteral("; "));
}

} // namespace

// The slots come in pairs: a _data function fills a table of rows, and QtTest runs the slot of the
// same name once per row. Tests that insert rows, drop objects or change the version make a
// TestShop of their own, so they cannot disturb the shared one or each other.
class tst_Schema : public QObject
{
    Q_OBJECT
    // One new database for the checks that only read it; every other test has its own.
    std::unique_ptr<TestShop> m_new;
    // Valid between initTestCase and cleanupTestCase. A test that takes its shop from here must
    // not write to it, because the checks of initial rows and the table list expect a database as
    // it was created.
    TestShop &newShop() { return *m_new; }
  private slots:
    // QtTest calls this once before the first test and cleanupTestCase once after the last, so the
    // many rows of the table, content and index checks share the cost of one database.
    void initTestCase() { m_new = std::make_unique<TestShop>(); }
    void cleanupTestCase() { m_new.reset(); }
    void everyTableAndColumn_data();
    void everyTableAndColumn();
    void noOtherTables();
    void versionAndRecognition();
    void initialRows_data();
    void initialRows();
    void initialShortCodes();
    void defaultsToZero_data();
    void defaultsToZero();
    void addingToColumnsLeftOut();
    void textComparesIgnoringCase_data();
    void textComparesIgnoringCase();
    void keysRefuseDuplicates_data();
    void keysRefuseDuplicates();
    void countersAssignIds();
    void lookupsUseIndexes_data();
    void lookupsUseIndexes();
    void salesIndexesWidenedOnUpgrade();
    void numberHoldsNameTheirProgramAfterUpgrade();
    void movementIndexesMadeOnUpgrade();
    void statisticsGoodsIndexesMadeOnUpgrade();
    void statisticsSummariesMadeOnUpgrade();
    void customerCategorySummaryMadeOnUpgrade();
    void salesDigestNamedOnUpgrade();
    void shortCodePrefixSearch_data();
    void shortCodePrefixSearch();
    void testShopHelpers();
};

// One row per table, named after it, so that a failure names the table and a single table can be
// run alone from the command line.
void tst_Schema::everyTableAndColumn_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("columns");
    for (const auto &t : expectedTables())
        QTest::newRow(t.first) << QString::fromLatin1(t.first) << QString::fromLatin1(t.second);
}

// Compares a table with its description in both directions: the listed columns must exist with the
// right kind, and the table must hold no columns beyond them.
void tst_Schema::everyTableAndColumn()
{
    QFETCH(QString, table);
    QFETCH(QString, columns);
    TestShop &shop = newShop();
    // The map is read once, but text and counter columns also need a metadata call each, for the
    // collation and the autoincrement flag.
    const QMap<QString, ColumnInfo> actual = tableInfo(shop, table);
    QVERIFY2(!actual.isEmpty(), qPrintable(table + " is missing"));

    QStringList expectedNames;
    // An entry such as "zdbf:y" splits at the colon into the name zdbf and the kind y.
    for (const QString &entry : columns.split(QLatin1Char(' '))) {
        const QString name = entry.section(QLatin1Char(':'), 0, 0);
        const QString kind = entry.section(QLatin1Char(':'), 1, 1);
        expectedNames << name;
        const QString where = table + QLatin1Char('.') + name;
        QVERIFY2(actual.contains(name), qPrintable(where + " is missing"));
        const ColumnInfo info = actual.value(name);
        // Text must be declared NOCASE, since codes, names and document kinds are compared without
        // regard to case throughout; textComparesIgnoringCase shows what this gives to queries.
        if (kind == QLatin1String("t")) {
            QCOMPARE(info.type, QStringLiteral("TEXT"));
            QVERIFY2(collation(shop, table, name) == QLatin1String("NOCASE"),
                     qPrintable(where + " does not ignore case"));
        } else if (kind == QLatin1String("n")) {
            QVERIFY2(info.type == QLatin1String("REAL"), qPrintable(where + " is " + info.type));
        } else if (kind == QLatin1String("i")) {
            QVERIFY2(info.type == QLatin1String("INTEGER"), qPrintable(where + " is " + info.type));
        } else if (kind == QLatin1String("y")) {
            // A yes/no column is an integer that is NOT NULL with default 0, so a row inserted
            // without it reads as no and a condition on it never meets a null.
            QVERIFY2(info.type == QLatin1String("INTEGER") && info.notNull && info.defaultValue == QLatin1String("0"),
                     qPrintable(where + " is not a yes/no column"));
        } else if (kind == QLatin1String("b")) {
            QVERIFY2(info.type == QLatin1String("BLOB"), qPrintable(where + " is " + info.type));
        } else if (kind == QLatin1String("c")) {
            // Being the integer primary key is not enough for a counter. AUTOINCREMENT is required
            // too, because without it SQLite may give the id of a deleted last row to a new one.
            QVERIFY2(info.type == QLatin1String("INTEGER") && info.primaryKey && autoIncrement(shop, table, name),
                     qPrintable(where + " is not a counter"));
        } else {
            // Catches a typing mistake in the expected list, which would otherwise let the column
            // pass unchecked.
            QFAIL(qPrintable("bad kind in the test table: " + where));
        }
    }
    // Collects the unexpected columns before failing, so that one run names them all.
    QStringList extra;
    for (const QString &name : actual.keys())
        if (!expectedNames.contains(name))
            extra << name;
    QVERIFY2(extra.isEmpty(), qPrintable(table + " has unexpected columns " + extra.join(QLatin1Char(','))));
}

// Compares the set of table names with the expected list, so both a missing table and an unlisted
// one fail. everyTableAndColumn alone would not notice a table that nobody listed.
void tst_Schema::noOtherTables()
{
    TestShop &shop = newShop();
    QSet<QString> expected;
    for (const auto &t : expectedTables())
        expected.insert(QString::fromLatin1(t.first));
    // A set drops repeated names, so the fixed count also catches a table entered twice in the
    // list or an entry lost from it.
    QCOMPARE(expected.size(), 87);
    // Besides them only the indexes of the goods texts, virtual tables with tables of their own.
    QSet<QString> actual;
    // An underscore matches any single character in LIKE, hence the escapes; the doubled backslash
    // in C++ is one in the SQL. The first condition leaves out SQLite's own tables, such as the
    // sqlite_sequence that AUTOINCREMENT needs. The name spxx_text needs a condition of its own
    // because its pattern asks for a further underscore.
    for (const QVariantList &row : shop.rows(QStringLiteral(
             "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
             "AND name NOT LIKE 'spxx\\_text\\_%' ESCAPE '\\' AND name <> 'spxx_text' "
             "AND name NOT LIKE 'spxx\\_spec\\_text%' ESCAPE '\\' AND name NOT LIKE 'spxx\\_runs%' ESCAPE '\\'")))
        actual.insert(row[0].toString());
    QCOMPARE(actual, expected);
    // The name filters above would hide an ordinary table of this name, so the stored SQL is
    // checked to begin as an fts5 virtual table.
    QVERIFY(shop.value(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'spxx_text'"))
                .toString()
                .startsWith(QLatin1String("CREATE VIRTUAL TABLE spxx_text USING fts5(")));
    QVERIFY(shop.value(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'spxx_runs'"))
                .toString()
                .startsWith(QLatin1String("CREATE VIRTUAL TABLE spxx_runs USING fts5(")));
}

// Uses its own shop because it changes the version. A user_version of 0 is what SQLite gives to a
// database that never set one, so with it the file must not be taken for a shop database, even
// though its tables are all there.
void tst_Schema::versionAndRecognition()
{
    TestShop shop;
    QCOMPARE(shop.value(QStringLiteral("PRAGMA user_version")).toInt(), shop::schemaVersion());
    QVERIFY(shop::schemaVersion() >= 1);
    QVERIFY(shop::isShopDatabase(shop.db()));
    shop.exec(QStringLiteral("PRAGMA user_version = 0"));
    QVERIFY(!shop::isShopDatabase(shop.db()));
}

// Each query returns one value, with several columns joined by bars into one text. In SQL a null
// joined to text makes the whole text null, so these rows also fail when a column that should be
// filled is null.
void tst_Schema::initialRows_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("expected");
    // The SQL is read as UTF-8 here, while the expected texts with Chinese names are passed as
    // ready QStrings.
    auto row = [](const char *name, const char *sql, const QString &expected) {
        QTest::newRow(name) << QString::fromUtf8(sql) << expected;
    };
    row("bf", "SELECT count(*) || '|' || id || '|' || zdbf || '|' || sj || '|' || lj FROM bf", "1|1|0|0|");
    row("xtcs one row", "SELECT count(*) FROM xtcs", "1");
    // The ten yes/no columns from xjyh to xt are joined without bars and give the ten zeros;
    // around them stand cgdj with 0, then posfkws and xsws with 2 each.
    row("xtcs values",
        "SELECT cgdj || '|' || xjyh || xgdj || xs || ysdh || spbh || ct || tjcyjf || shtc || posblur || xt "
        "|| '|' || posfkws || '|' || xsws FROM xtcs",
        "0|0000000000|2|2");
    // The amount is a REAL column, which SQLite turns into the text 1.0 and not 1; the yes/no
    // column stays 0.
    row("jfsz", "SELECT count(*) || '|' || mfje || '|' || yelj FROM jfsz", "1|1.0|0");
    row("gsxx", "SELECT count(*) FROM gsxx", "1");
    row("czy", "SELECT count(*) || '|' || id || '|' || mc || '|' || mm || '|' || pos FROM czy",
        QStringLiteral("1|01|系统管理员||0"));
    // The first operator gets every right: the six strings hold one digit per right, with lengths
    // 5, 6, 4, 10, 6 and 10, which is 41 digits in all. testShopHelpers expects the same 41 places
    // as zeros for an operator without rights.
    row("qx",
        "SELECT count(*) || '|' || czyid || '|' || cggl || '|' || xsgl || '|' || kcgl || '|' || tjbb || '|' || rcgl || "
        "'|' || qtcz FROM qx",
        "1|01|11111|111111|1111|1111111111|111111|1111111111");
    row("ghsxx", "SELECT count(*) || '|' || ghsmc FROM ghsxx", QStringLiteral("1|普通供货商"));
    // The ordinary customer has id 11 and not 1; countersAssignIds relies on new customers coming
    // after it.
    row("khxx", "SELECT count(*) || '|' || id || '|' || khmc || '|' || mrkh FROM khxx",
        QStringLiteral("1|11|普通客户|1"));
    row("ygxx", "SELECT count(*) FROM ygxx", "1");
    // The root category has no parent. ifnull turns that into a word, since the null would
    // otherwise wipe out the count as well.
    row("lb root", "SELECT count(*) || '|' || ifnull(parentid, 'null') FROM lb", "1|null");
    row("ckxx default", "SELECT count(*) || '|' || mrck || '|' || posck FROM ckxx", "1|1|1");
    row("yhzh", "SELECT count(*) || '|' || id || '|' || kmmc || '|' || kmlb || '|' || zje FROM yhzh",
        QStringLiteral("1|1|现金|现金|0.0"));
    // The inner query fixes the order in which group_concat sees the rows: fyfx 1 comes before
    // fyfx 0.
    row("fylx", "SELECT group_concat(lxmc || ':' || fyfx, ',') FROM (SELECT * FROM fylx ORDER BY fyfx DESC)",
        QStringLiteral("商品报溢收入:1,商品报损支出:0"));
    row("gdzc", "SELECT count(*) || '|' || id || '|' || qcje || '|' || ljje FROM gdzc", "1|1|0.0|0.0");
    // Counts rows whose short code is null or empty across five tables, so the expected number is
    // 0. initialShortCodes then checks the codes themselves.
    row("short codes filled",
        "SELECT count(*) FROM (SELECT jm FROM ghsxx UNION ALL SELECT jm FROM khxx UNION ALL "
        "SELECT jm FROM ygxx UNION ALL SELECT jm FROM lb UNION ALL SELECT jm FROM ckxx) WHERE ifnull(jm, '') = ''",
        "0");
    // The counts are added up, so a single stray row in one of these six tables makes the sum
    // differ from 0.
    row("nothing else",
        "SELECT (SELECT count(*) FROM spxx) + (SELECT count(*) FROM kc) + (SELECT count(*) FROM rz) + "
        "(SELECT count(*) FROM tmp) + (SELECT count(*) FROM hyxx) + (SELECT count(*) FROM tempyyfx)",
        "0");
}

// Runs one query of the table on the shared shop. A query that gives null turns into an empty text
// and fails, because none of the expected texts is empty.
void tst_Schema::initialRows()
{
    QFETCH(QString, sql);
    QFETCH(QString, expected);
    TestShop &shop = newShop();
    QCOMPARE(shop.value(sql).toString(), expected);
}

void tst_Schema::initialShortCodes()
{
    TestShop &shop = newShop();
    const QVector<QVariantList> rows = shop.rows(QStringLiteral(
        "SELECT ghsmc, jm FROM ghsxx UNION ALL SELECT khmc, jm FROM khxx UNION ALL SELECT ygmc, jm FROM ygxx "
        "UNION ALL SELECT name, jm FROM lb UNION ALL SELECT ckmc, jm FROM ckxx"));
    // One row from each of the five tables, so the count fails if one of them lost its first row
    // or gained a second.
    QCOMPARE(rows.size(), 5);
    // The expected code is computed from the stored name by the same function that the program
    // uses, so the test follows changes to the pinyin table and checks just that the installation
    // filled the codes in.
    for (const QVariantList &r : rows)
        QCOMPARE(r[1].toString(), GetPinyinInitials(r[0].toString()));
}

// Each insert sets little more than the key or name and leaves the listed columns out. In the
// tempspbd row one figure, xs, is given, and the other three must still default to zero.
void tst_Schema::defaultsToZero_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("insert");
    QTest::addColumn<QString>("columns");
    QTest::newRow("spxx") << "spxx"
                          << "INSERT INTO spxx (id, spmc) VALUES ('1', 'x')"
                          << "kc xspl cgpl tjsp tjqx sy dxdz";
    QTest::newRow("ghsxx") << "ghsxx"
                           << "INSERT INTO ghsxx (ghsmc) VALUES ('x')"
                           << "lwje pl mrghs";
    QTest::newRow("khxx") << "khxx"
                          << "INSERT INTO khxx (khmc) VALUES ('x')"
                          << "lwje pl mrkh";
    QTest::newRow("ygxx") << "ygxx"
                          << "INSERT INTO ygxx (ygmc) VALUES ('x')"
                          << "cgs xss cg xs kc";
    QTest::newRow("hyxx") << "hyxx"
                          << "INSERT INTO hyxx (id, mc) VALUES ('1', 'x')"
                          << "jf zhje zje ye cs cg zt qx sj";
    QTest::newRow("zpxx") << "zpxx"
                          << "INSERT INTO zpxx (zpid, zpmc) VALUES ('1', 'x')"
                          << "zpsl";
    QTest::newRow("kc") << "kc"
                        << "INSERT INTO kc (spid, ck) VALUES ('1', 1)"
                        << "sl xssl";
    QTest::newRow("kcjs") << "kcjs"
                          << "INSERT INTO kcjs (rq, ck) VALUES ('2026-03', 1)"
                          << "sl zje cgsl cgje xssl xsje xscb xslr";
    QTest::newRow("tempspbd") << "tempspbd"
                              << "INSERT INTO tempspbd (rq, spid, xs) VALUES ('2026-03-15', '1', 2)"
                              << "cg ct xt";
    QTest::newRow("tempyyfx") << "tempyyfx"
                              << "INSERT INTO tempyyfx (rq) VALUES ('2026-03-15')"
                              << "cgsl cgje xssl xsje xscb xslr";
    QTest::newRow("yhzh") << "yhzh"
                          << "INSERT INTO yhzh (kmmc) VALUES ('x')"
                          << "zje";
    QTest::newRow("bf") << "bf"
                        << "INSERT INTO bf (id) VALUES (2)"
                        << "zdbf sj";
}

// Inserts a row with columns left out and reads these back one at a time, so a failure names the
// column. The shop is new for each row of the table because the insert changes it.
void tst_Schema::defaultsToZero()
{
    QFETCH(QString, table);
    QFETCH(QString, insert);
    QFETCH(QString, columns);
    TestShop shop;
    shop.exec(insert);
    // The row is found again by its rowid, which works the same for tables with a counter and for
    // tables with a text key such as spxx.
    const qint64 rowid = shop.db().lastInsertId();
    for (const QString &column : columns.split(QLatin1Char(' '))) {
        const QVariant v =
            shop.value(QStringLiteral("SELECT %1 FROM %2 WHERE rowid = :r").arg(column, table), {{"r", rowid}});
        // The null test has to come first in meaning: a null converts to 0.0 in QVariant, so the
        // comparison alone would pass for a column without a default.
        QVERIFY2(!v.isNull() && v.toDouble() == 0, qPrintable(table + "." + column + " = " + v.toString()));
    }
}

void tst_Schema::addingToColumnsLeftOut()
{
    // The ledger and day rows are created by key alone, then added to.
    TestShop shop;
    // The insert gives the day and nothing else. Had xssl and xsje no default, they would be null,
    // and null + 2 is null, so the updates would lose their figures without an error.
    shop.exec(QStringLiteral("INSERT INTO tempyyfx (rq) VALUES ('2026-03-15')"));
    shop.exec(QStringLiteral("UPDATE tempyyfx SET xssl = xssl + 2, xsje = xsje + 19.5 WHERE rq = '2026-03-15'"));
    shop.exec(QStringLiteral("UPDATE tempyyfx SET xssl = xssl + 1, xsje = xsje + 0.5 WHERE rq = '2026-03-15'"));
    // 2 + 1 gives 3 pieces and 19.5 + 0.5 gives 20.0.
    QCOMPARE(shop.value(QStringLiteral("SELECT xssl FROM tempyyfx")).toDouble(), 3.0);
    QCOMPARE(shop.value(QStringLiteral("SELECT xsje FROM tempyyfx")).toDouble(), 20.0);

    // The same for the month ledger, whose rows are addressed by month and warehouse together.
    shop.exec(QStringLiteral("INSERT INTO kcjs (rq, ck) VALUES ('2026-03', 1)"));
    shop.exec(QStringLiteral("UPDATE kcjs SET cgsl = cgsl + 4, cgje = cgje + 24 WHERE rq = '2026-03' AND ck = 1"));
    QCOMPARE(shop.value(QStringLiteral("SELECT cgsl || '|' || cgje FROM kcjs")).toString(), QStringLiteral("4.0|24.0"));

    // Readers' sums over movement rows that set only one figure.
    shop.exec(QStringLiteral("INSERT INTO tempspbd (rq, spid, cg) VALUES ('2026-03-15', 'A', 10)"));
    // The first row reads as 10 - 0 and the second as 0 - 3, which gives 7. With nulls instead of
    // zeros both differences would be null and the sum would be null too. The lower-case 'a' in
    // the query finds the rows entered as 'A'.
    shop.exec(QStringLiteral("INSERT INTO tempspbd (rq, spid, ct) VALUES ('2026-03-15', 'A', 3)"));
    QCOMPARE(shop.value(QStringLiteral("SELECT sum(cg - ct) FROM tempspbd WHERE spid = 'a'")).toDouble(), 7.0);
}

// The queries are scaled so that the right answer is 3 in every row, which lets the test compare
// with one number. For the document kind, 'CJ' and 'cj' add 1 + 2 while 'xs' with 4 stays out.
void tst_Schema::textComparesIgnoringCase_data()
{
    QTest::addColumn<QString>("insert");
    QTest::addColumn<QString>("query");
    QTest::newRow("document kind")
        << "INSERT INTO tempxsph (bz, djh, sl) VALUES ('CJ', 'CJ1', 1), ('cj', 'CJ2', 2), ('xs', 'LS1', 4)"
        << "SELECT sum(sl) FROM tempxsph WHERE bz = 'cj'";
    // One match times 3; a comparison that respected case would find nothing and give 0.
    QTest::newRow("goods code") << "INSERT INTO spxx (id, spmc) VALUES ('ab12', 'x')"
                                << "SELECT count(*) * 3 FROM spxx WHERE id = 'AB12'";
    // Acme and ACME match and 'Acme Ltd' does not, so 2 + 1 is 3. Ignoring case must not turn
    // equality into a prefix match.
    QTest::newRow("customer name") << "INSERT INTO khxx (khmc) VALUES ('Acme'), ('ACME'), ('Acme Ltd')"
                                   << "SELECT count(*) + 1 FROM khxx WHERE khmc = 'acme'";
    // The pattern finds 'xs2603150001' and not the LS document, so the sum is 1 and the result 1 *
    // 3.
    QTest::newRow("document prefix") << "INSERT INTO lsxsd (id, yfje) VALUES ('xs2603150001', 1), ('LS2603150001', 2)"
                                     << "SELECT sum(yfje) * 3 FROM lsxsd WHERE id LIKE '%XS%'";
}

void tst_Schema::textComparesIgnoringCase()
{
    QFETCH(QString, insert);
    QFETCH(QString, query);
    TestShop shop;
    shop.exec(insert);
    QCOMPARE(shop.value(query).toInt(), 3);
}

// Pairs of inserts that agree on the key and, in most rows, differ in another column. Several
// pairs differ in the case of the key, such as 'A1' and 'a1' for kc: the key must take these for
// the same goods, or the stock of one item would be split over two rows.
void tst_Schema::keysRefuseDuplicates_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("duplicate");
    QTest::newRow("kc (spid, ck)") << "INSERT INTO kc (spid, ck, sl) VALUES ('A1', 1, 5)"
                                   << "INSERT INTO kc (spid, ck, sl) VALUES ('a1', 1, 7)";
    QTest::newRow("kcjs (rq, ck)") << "INSERT INTO kcjs (rq, ck) VALUES ('2026-03', 1)"
                                   << "INSERT INTO kcjs (rq, ck) VALUES ('2026-03', 1)";
    QTest::newRow("tempyyfx rq") << "INSERT INTO tempyyfx (rq) VALUES ('2026-03-15')"
                                 << "INSERT INTO tempyyfx (rq) VALUES ('2026-03-15')";
    QTest::newRow("ckjth (spid, jt)") << "INSERT INTO ckjth (spid, jt, cksl) VALUES ('A1', 'j', 1)"
                                      << "INSERT INTO ckjth (spid, jt, cksl) VALUES ('A1', 'J', 2)";
    QTest::newRow("kcpd (spid, ck)") << "INSERT INTO kcpd (spid, ck, pdsl) VALUES ('A1', 2, 1)"
                                     << "INSERT INTO kcpd (spid, ck, pdsl) VALUES ('A1', 2, 3)";
    QTest::newRow("dxdz (spid, jbid)") << "INSERT INTO dxdz (spid, jbid, dxdz) VALUES ('A1', '', 0.9)"
                                       << "INSERT INTO dxdz (spid, jbid, dxdz) VALUES ('A1', '', 0.8)";
    QTest::newRow("spxx id") << "INSERT INTO spxx (id, spmc) VALUES ('X1', 'a')"
                             << "INSERT INTO spxx (id, spmc) VALUES ('x1', 'b')";
    QTest::newRow("czy id") << "INSERT INTO czy (id, mc) VALUES ('02', 'a')"
                            << "INSERT INTO czy (id, mc) VALUES ('02', 'b')";
    QTest::newRow("jhd id") << "INSERT INTO jhd (id) VALUES ('CJ20260315102030')"
                            << "INSERT INTO jhd (id) VALUES ('cj20260315102030')";
    QTest::newRow("hyxx id") << "INSERT INTO hyxx (id, mc) VALUES ('880001', 'a')"
                             << "INSERT INTO hyxx (id, mc) VALUES ('880001', 'b')";
}

// A second insert with the same key must throw. INSERT OR IGNORE with the same values must then
// pass without an error and add nothing, which code that creates a row if it is not yet there
// depends on.
void tst_Schema::keysRefuseDuplicates()
{
    QFETCH(QString, first);
    QFETCH(QString, duplicate);
    TestShop shop;
    shop.exec(first);
    QVERIFY_THROWS_EXCEPTION(db::Error, shop.exec(duplicate));
    // The first row is unchanged, and INSERT OR IGNORE on the key leaves it too.
    const QString table = first.section(QLatin1Char(' '), 2, 2);
    // The table name is the third word of the insert. The new shop already has one operator, so
    // czy ends with 2 rows; the other tables of this test start empty and end with 1.
    QCOMPARE(shop.count(table), table == QLatin1String("czy") ? 2 : 1);
    // Replaces the verb and keeps the values, so the same key meets the same row, this time
    // without an exception.
    shop.exec(QString(duplicate).replace(QStringLiteral("INSERT INTO"), QStringLiteral("INSERT OR IGNORE INTO")));
    QCOMPARE(shop.count(table), table == QLatin1String("czy") ? 2 : 1);
}

// Checks where the counters start and that they move only forward. Documents keep the ids of
// customers, so an id given out a second time would attach the old documents to a new customer.
void tst_Schema::countersAssignIds()
{
    TestShop shop;
    // The ordinary customer holds id 11; new customers come after it.
    const qint64 first = shop.addCustomer(QStringLiteral("甲"));
    QVERIFY(first > 11);
    // A deleted counter is never handed out again.
    shop.exec(QStringLiteral("DELETE FROM khxx WHERE id = :id"), {{"id", first}});
    // The deleted customer held the highest id. A plain integer key would take the highest
    // remaining id plus one and so hand out the same number again; AUTOINCREMENT remembers the
    // highest id ever used.
    QVERIFY(shop.addCustomer(QStringLiteral("乙")) > first);
    shop.exec(QStringLiteral("INSERT INTO jhsp (jhid, spid) VALUES ('CJ1', 'A'), ('CJ1', 'B')"));
    // The receipt lines begin with no rows, so the first two get 1 and 2 even though both come
    // from one statement.
    QCOMPARE(shop.value(QStringLiteral("SELECT group_concat(id) FROM jhsp")).toString(), QStringLiteral("1,2"));
}

// Each row gives a statement, its parameters and the index its plan must name. A dropped index or
// a changed column order shows here as a failure, where the program itself would just become
// slower as the shop grows.
void tst_Schema::lookupsUseIndexes_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<testing::Params>("params");
    QTest::addColumn<QString>("index");
    // The statement is read as Latin-1, so it must stay plain ASCII; Chinese values go in through
    // the parameters.
    auto row = [](const char *name, const char *sql, const testing::Params &params, const char *index) {
        QTest::newRow(name) << QString::fromLatin1(sql) << params << QString::fromLatin1(index);
    };
    row("goods by barcode", "SELECT id FROM spxx WHERE tm = :tm", {{"tm", "6901234567892"}}, "idx_spxx_tm");
    // The upper bound is the prefix followed by two FF bytes. Such bytes do not occur in UTF-8
    // text, so the range ends after the last code with the prefix: 'hxbz' lies between 'hx' and
    // 'hx' + FFFF, and 'hy' lies beyond.
    row("goods by short code prefix (range)", "SELECT id FROM spxx WHERE jm >= :p AND jm < :p || x'FFFF'",
        {{"p", "hx"}}, "idx_spxx_jm");
    // LIKE ignores the case of ASCII letters by default, so SQLite can turn the prefix into an
    // index range only on an index with the NOCASE collation, which the column has.
    row("goods by short code prefix (like)", "SELECT id FROM spxx WHERE jm LIKE :p", {{"p", "hx%"}}, "idx_spxx_jm");
    // The same range works for Chinese names, since it compares bytes and needs no knowledge of
    // characters.
    row("goods by name prefix", "SELECT id FROM spxx WHERE spmc >= :p AND spmc < :p || x'FFFF'", {{"p", "红星"}},
        "idx_spxx_spmc");
    // A category's goods codes are read from the index that holds them; listed in the order the
    // goods were entered, through the category index alone.
    row("goods by category", "SELECT id FROM spxx WHERE lbid = :lb", {{"lb", 3}}, "COVERING INDEX idx_spxx_category");
    // Within one category the entries of an index on lbid alone are already in rowid order, so no
    // sorting is needed. An index with further columns orders them by those first.
    row("goods of a category as entered", "SELECT spmc FROM spxx WHERE lbid = :lb ORDER BY rowid", {{"lb", 3}},
        "idx_spxx_lbid");
    // SQLite names the index it makes for a text primary key or a UNIQUE constraint itself, as
    // sqlite_autoindex_ with the table and a number. These rows show that the key serves the
    // lookup and no further index is needed.
    row("goods by code", "SELECT spmc FROM spxx WHERE id = :id", {{"id", "10000001"}}, "sqlite_autoindex_spxx_1");
    row("stock of goods in a warehouse", "SELECT sl FROM kc WHERE spid = :s AND ck = :ck", {{"s", "1"}, {"ck", 1}},
        "sqlite_autoindex_kc_1");
    // The stock key begins with the goods code, so a search by warehouse alone cannot use it and
    // needs its own index.
    row("stock of a warehouse", "SELECT total(sl) FROM kc WHERE ck = :ck", {{"ck", 1}}, "idx_kc_ck");
    // Working lines are looked up in two ways, by document number and by the key of a single line,
    // and each way has its own index.
    row("working lines of a document", "SELECT * FROM tmp WHERE dh = :dh", {{"dh", "LS1"}}, "idx_tmp_dh");
    row("working line by key", "SELECT * FROM tmp WHERE idate = :k", {{"k", "2603151020300"}}, "idx_tmp_idate");
    // From here to the redemption lines the pattern is the same: the lines of a document are found
    // by its number, through an index named after the table and that column.
    row("receipt lines", "SELECT * FROM jhsp WHERE jhid = :id", {{"id", "CJ1"}}, "idx_jhsp_jhid");
    row("purchase return lines", "SELECT * FROM thsp WHERE thid = :id", {{"id", "CT1"}}, "idx_thsp_thid");
    row("retail lines", "SELECT * FROM lsxssp WHERE xsid = :id", {{"id", "LS1"}}, "idx_lsxssp_xsid");
    row("wholesale lines", "SELECT * FROM pfxssp WHERE xsid = :id", {{"id", "PF1"}}, "idx_pfxssp_xsid");
    row("customer return lines", "SELECT * FROM xsthsp WHERE xsid = :id", {{"id", "XT1"}}, "idx_xsthsp_xsid");
    row("till bill lines", "SELECT * FROM posxssp WHERE xsid = :id", {{"id", "XS1"}}, "idx_posxssp_xsid");
    row("member sale lines", "SELECT * FROM hyxssp WHERE xsid = :id", {{"id", "XS1"}}, "idx_hyxssp_xsid");
    row("till return lines", "SELECT * FROM posthsp WHERE xsid = :id", {{"id", "XT1"}}, "idx_posthsp_xsid");
    row("transfer lines", "SELECT * FROM dbsp WHERE dbid = :id", {{"id", "DB1"}}, "idx_dbsp_dbid");
    row("split lines", "SELECT * FROM cfsp WHERE cfid = :id", {{"id", "CF1"}}, "idx_cfsp_cfid");
    row("bundle lines", "SELECT * FROM kbsp WHERE kbid = :id", {{"id", "KB1"}}, "idx_kbsp_kbid");
    row("loss lines", "SELECT * FROM bssp WHERE bsid = :id", {{"id", "BS1"}}, "idx_bssp_bsid");
    row("overflow lines", "SELECT * FROM bysp WHERE byid = :id", {{"id", "BY1"}}, "idx_bysp_byid");
    row("redemption lines", "SELECT * FROM dhzp WHERE dhid = :id", {{"id", "DH1"}}, "idx_dhzp_dhid");
    // Dates are stored as text in year-month-day order, so a text range on the index is also a
    // range in time.
    row("movements by date", "SELECT * FROM tempspbd WHERE rq BETWEEN :a AND :b",
        {{"a", "2026-01-01"}, {"b", "2026-01-31"}}, "idx_tempspbd_rq");
    row("statistics lines by date", "SELECT * FROM tempxsph WHERE kdrq BETWEEN :a AND :b",
        {{"a", "2026-01-01"}, {"b", "2026-01-31"}}, "idx_tempxsph_kdrq");
    // The sales statistics by goods over a date range read the index alone.
    row("sales by goods over dates",
        "SELECT spid, spmc, sum(sl), sum(zje), sum(lr) FROM tempxsph WHERE kdrq BETWEEN :a AND :b AND bz = 'xs' "
        "GROUP BY spid, spmc",
        {{"a", "2026-01-01"}, {"b", "2026-01-31"}}, "COVERING INDEX idx_tempxsph_kdrq");
    // The statistics by supplier: a period's purchase rows from their own index alone, a
    // supplier's goods with their category.
    row("purchase rows over dates",
        "SELECT spid, sum(sl), sum(zje) FROM tempxsph WHERE kdrq BETWEEN :a AND :b AND bz NOT IN ('xs', 'xt') "
        "GROUP BY spid",
        {{"a", "2026-01-01"}, {"b", "2026-01-31"}}, "COVERING INDEX idx_tempxsph_purchases");
    // The index holds the category next to the supplier, so the goods rows themselves need not be
    // read; with the supplier alone in the index the plan would lose the word COVERING.
    row("goods of a supplier", "SELECT id, lbid FROM spxx WHERE zhghs = :g", {{"g", 2}},
        "COVERING INDEX idx_spxx_zhghs");
    row("cash journal by date", "SELECT * FROM xjyh WHERE rq BETWEEN :a AND :b",
        {{"a", "2026-01-01"}, {"b", "2026-01-31"}}, "idx_xjyh_rq");
    // The log stores times. Compared as text, '2026-01-31 10:00:00' is greater than '2026-01-31',
    // so a bare date as upper end would leave out the last day; the end of the day has to be
    // written out.
    row("log by time", "SELECT * FROM rz WHERE sj BETWEEN :a AND :b",
        {{"a", "2026-01-01"}, {"b", "2026-01-31 23:59:59"}}, "idx_rz_sj");
    row("receipts by date", "SELECT * FROM jhd WHERE jhrq BETWEEN :a AND :b",
        {{"a", "2026-01-01"}, {"b", "2026-01-31"}}, "idx_jhd_jhrq");
    row("retail sales by date", "SELECT * FROM lsxsd WHERE xsrq BETWEEN :a AND :b",
        {{"a", "2026-01-01"}, {"b", "2026-01-31"}}, "idx_lsxsd_xsrq");
    row("till bills by time", "SELECT * FROM posxsd WHERE xsrq BETWEEN :a AND :b",
        {{"a", "2026-01-01"}, {"b", "2026-01-31 23:59:59"}}, "idx_posxsd_xsrq");
    // The sales lists' footers over a period read the indexes alone.
    row("retail amounts over dates",
        "SELECT count(*), total(yfje), total(sfje), total(yhje) FROM lsxsd "
        "WHERE xsrq BETWEEN :a AND :b",
        {{"a", "2026-01-01"}, {"b", "2026-01-31"}}, "COVERING INDEX idx_lsxsd_xsrq");
    // Grouping by customer still has to find kh and both amounts in the index by date, so these
    // columns cannot be taken out of it without breaking this row.
    row("retail amounts by customer over dates",
        "SELECT kh, total(yfje), total(sfje) FROM lsxsd "
        "WHERE xsrq BETWEEN :a AND :b GROUP BY kh",
        {{"a", "2026-01-01"}, {"b", "2026-01-31"}}, "COVERING INDEX idx_lsxsd_xsrq");
    // Widens the demand to the warehouse and the handler: the index by date must hold kh, ck, jbr
    // and the two amounts together.
    row("retail amounts by customer, warehouse and handler over dates",
        "SELECT kh, ck, jbr, count(*), total(yfje), total(sfje) FROM lsxsd WHERE xsrq BETWEEN :a AND :b "
        "GROUP BY kh, ck, jbr",
        {{"a", "2026-01-01"}, {"b", "2026-01-31"}}, "COVERING INDEX idx_lsxsd_xsrq");
    row("wholesale amounts over dates", "SELECT total(yfje - sfje) FROM pfxsd WHERE xsrq BETWEEN :a AND :b",
        {{"a", "2026-01-01"}, {"b", "2026-01-31"}}, "COVERING INDEX idx_pfxsd_xsrq");
    // The cashier is read from the same index as the amounts. The separate index on the cashier
    // does not serve a search by time.
    row("takings over times",
        "SELECT czy, total(yfje), total(sfje) FROM posxsd WHERE xsrq BETWEEN :a AND :b "
        "GROUP BY czy",
        {{"a", "2026-01-01"}, {"b", "2026-01-31 23:59:59"}}, "COVERING INDEX idx_posxsd_xsrq");
    // The footers of a period's sales documents and lines read the sums kept per document.
    row("document sums over dates",
        "SELECT total(profit), total(lines), total(sl), total(zje), total(lr) FROM document_profit "
        "WHERE kind = 'lsxsd' AND xsrq BETWEEN :a AND :b AND jbr = 1 AND ck = 1 AND kh = 1",
        {{"a", "2026-01-01"}, {"b", "2026-01-31"}}, "COVERING INDEX idx_document_profit_xsrq");
    // Goods, price, quantity and amount sit in the index next to the document number, so totals
    // over many documents do not fetch the line rows.
    row("retail line amounts", "SELECT spid, dj, sl, zje FROM lsxssp WHERE xsid = :id", {{"id", "LS1"}},
        "COVERING INDEX idx_lsxssp_xsid");
    row("wholesale line amounts", "SELECT spid, dj, sl, zje FROM pfxssp WHERE xsid = :id", {{"id", "PF1"}},
        "COVERING INDEX idx_pfxssp_xsid");
    row("till line amounts", "SELECT spid, dj, sl, zje FROM posxssp WHERE xsid = :id", {{"id", "XS1"}},
        "COVERING INDEX idx_posxssp_xsid");
    // What the movement ledger, the finance journal and the statistics by handler read.
    for (const char *lines : {"pfxssp", "thsp", "xsthsp", "bssp", "bysp", "cfsp", "kbsp", "dbsp", "cfd", "kbd"})
        QTest::newRow(qPrintable(QStringLiteral("%1 by goods").arg(QLatin1String(lines))))
            << QStringLiteral("SELECT * FROM %1 WHERE spid = :s").arg(QLatin1String(lines))
            << testing::Params{{"s", "1"}} << QStringLiteral("idx_%1_spid").arg(QLatin1String(lines));
    const testing::Params handlerPeriod{{"j", 2}, {"a", "2026-01-01"}, {"b", "2026-12-31"}};
    // The handler is compared for equality and the date as a range, so an index with jbr before
    // the date can serve both. The date column has a different name in some tables and is
    // therefore given with the table.
    for (const auto &[table, date] : {std::pair{"jhd", "jhrq"},
                                      {"thd", "thrq"},
                                      {"lsxsd", "xsrq"},
                                      {"pfxsd", "xsrq"},
                                      {"xsthd", "xsrq"},
                                      {"ghsfk", "fkrq"},
                                      {"khfk", "fkrq"}})
        QTest::newRow(qPrintable(QStringLiteral("%1 by handler and date").arg(QLatin1String(table))))
            << QStringLiteral("SELECT * FROM %1 WHERE jbr = :j AND %2 BETWEEN :a AND :b")
                   .arg(QLatin1String(table), QLatin1String(date))
            << handlerPeriod << QStringLiteral("idx_%1_jbr").arg(QLatin1String(table));
    // A search by account name and period has its own index; the one on the date alone would read
    // the rows of the other accounts as well.
    row("cash journal of an account", "SELECT * FROM xjyh WHERE kmmc = :k AND rq BETWEEN :a AND :b",
        {{"k", "现金"}, {"a", "2026-01-01"}, {"b", "2026-12-31"}}, "idx_xjyh_kmmc");
    row("income and expenses of a type", "SELECT * FROM yyfy WHERE lx = :lx AND rq BETWEEN :a AND :b",
        {{"lx", "房租"}, {"a", "2026-01-01"}, {"b", "2026-12-31"}}, "idx_yyfy_lx");
    row("day totals", "SELECT * FROM tempyyfx WHERE rq = :rq", {{"rq", "2026-03-15"}}, "sqlite_autoindex_tempyyfx_1");
    // The ledger's key starts with the month and is complete with the warehouse, so the lookup
    // reaches a single row.
    row("month ledger", "SELECT * FROM kcjs WHERE rq = :rq AND ck = :ck", {{"rq", "2026-03"}, {"ck", 1}},
        "sqlite_autoindex_kcjs_1");
}

// Runs on the shared shop, since explaining a statement neither executes it nor changes the
// database.
void tst_Schema::lookupsUseIndexes()
{
    QFETCH(QString, sql);
    QFETCH(testing::Params, params);
    QFETCH(QString, index);
    TestShop &shop = newShop();
    const QString p = plan(shop, sql, params);
    // "COVERING INDEX x": the statement reads the index alone.
    const QString expected = index.startsWith(QLatin1String("COVERING ")) ? index : QStringLiteral("INDEX ") + index;
    // A plan reads like "SEARCH spxx USING INDEX idx_spxx_tm (tm=?)". An expectation without the
    // word COVERING accepts a covering plan too, since "COVERING INDEX x" contains "INDEX x"; one
    // with the word does not accept a plan that also reads the table. On failure the whole plan is
    // printed.
    QVERIFY2(p.contains(expected), qPrintable(p));
}

// A shop of the previous version, whose sales indexes held the date or document alone, gets
// the indexes a new shop has, its rows untouched.
void tst_Schema::salesIndexesWidenedOnUpgrade()
{
    // The upgrade tests share one method: take the state of a new shop, turn the shop back into an
    // older version, upgrade it and compare with the state noted first. Nothing about the new
    // schema is written down twice this way.
    TestShop shop;
    shop.exec(QStringLiteral("INSERT INTO lsxsd (id, xsrq, yfje, sfje) VALUES ('LS1', '2026-03-01', 10, 8)"));
    shop.exec(QStringLiteral("INSERT INTO posxssp (xsid, spid, dj, sl, zje) VALUES ('XS1', 'A', 2, 3, 6)"));
    // The SQL of the indexes in the order of their names, as one text. Indexes that SQLite makes
    // for keys have no SQL and are left out. As the statements are compared as stored, the upgrade
    // has to create an index with the same wording as a new installation.
    const QString indexes = QStringLiteral("SELECT group_concat(sql, ';') FROM (SELECT sql FROM sqlite_master "
                                           "WHERE type = 'index' AND sql IS NOT NULL ORDER BY name)");
    const QString fresh = shop.value(indexes).toString();
    // Taken before the indexes are changed, so that the comparison at the end covers the upgrade
    // and the preparation alike.
    const QStringList rows = shop.dump(QStringLiteral("lsxsd")) + shop.dump(QStringLiteral("posxssp"));
    // Each entry serves twice: its first word is the name to drop, and the whole text after CREATE
    // INDEX makes the narrow index. The name stays the same, so an upgrade that only creates
    // missing indexes by name would leave the narrow ones in place.
    for (const char *old : {"idx_lsxsd_xsrq ON lsxsd (xsrq)", "idx_lsxssp_xsid ON lsxssp (xsid)",
                            "idx_pfxsd_xsrq ON pfxsd (xsrq)", "idx_pfxssp_xsid ON pfxssp (xsid)",
                            "idx_posxsd_xsrq ON posxsd (xsrq)", "idx_posxssp_xsid ON posxssp (xsid)"}) {
        const QString index = QString::fromLatin1(old);
        shop.exec(QStringLiteral("DROP INDEX %1").arg(index.section(QLatin1Char(' '), 0, 0)));
        shop.exec(QStringLiteral("CREATE INDEX ") + index);
    }
    // Shops before version 8 have no cashier index on the till bills.
    shop.exec(QStringLiteral("DROP INDEX idx_posxsd_czy"));
    // The version number alone tells the upgrade where to start, so it is set last, when the shop
    // already looks the part.
    shop.exec(QStringLiteral("PRAGMA user_version = 4"));
    // Guards the test itself: if turning the shop back had changed nothing, the comparison after
    // the upgrade would prove nothing.
    QVERIFY(shop.value(indexes).toString() != fresh);
    // The upgrade reports by its return value, and an empty one is taken as success here.
    QVERIFY(shop::upgradeShopDatabase(shop.db()).isEmpty());
    QCOMPARE(shop.value(QStringLiteral("PRAGMA user_version")).toInt(), shop::schemaVersion());
    QCOMPARE(shop.value(indexes).toString(), fresh);
    QCOMPARE(shop.dump(QStringLiteral("lsxsd")) + shop.dump(QStringLiteral("posxssp")), rows);
    // Reads table and index content against each other, so an index that was remade but does not
    // match its rows would show.
    QCOMPARE(shop.value(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
}

// A shop of version 13 lacks the indexes by goods, handler, account and type, and its goods' cost
// index holds cost and supplier alone: the upgrade makes the indexes a new shop has.
void tst_Schema::movementIndexesMadeOnUpgrade()
{
    // One transfer line is enough to show that the rows survive; the rest of the test is about
    // indexes.
    TestShop shop;
    shop.exec(QStringLiteral("INSERT INTO dbsp (dbid, spid, sl) VALUES ('DB1', 'A', 2)"));
    const QString indexes = QStringLiteral("SELECT group_concat(sql, ';') FROM (SELECT sql FROM sqlite_master "
                                           "WHERE type = 'index' AND sql IS NOT NULL ORDER BY name)");
    const QString fresh = shop.value(indexes).toString();
    // Takes away seven of the later indexes, with at least one for each purpose: goods, handler,
    // account and type.
    for (const char *name : {"idx_jhd_jbr", "idx_thsp_spid", "idx_dbsp_spid", "idx_xjyh_kmmc", "idx_yyfy_lx",
                             "idx_khfk_jbr", "idx_cfd_spid"})
        shop.exec(QStringLiteral("DROP INDEX %1").arg(QLatin1String(name)));
    shop.exec(QStringLiteral("DROP INDEX idx_spxx_cost"));
    // This index exists in the old shop under its present name but with fewer columns, so the
    // upgrade must replace it; the comparison of the SQL below would show a narrow one left
    // behind.
    shop.exec(QStringLiteral("CREATE INDEX idx_spxx_cost ON spxx (id, jj, zhghs)"));
    shop.exec(QStringLiteral("PRAGMA user_version = 13"));
    QVERIFY(shop.value(indexes).toString() != fresh);
    QVERIFY(shop::upgradeShopDatabase(shop.db()).isEmpty());
    QCOMPARE(shop.value(QStringLiteral("PRAGMA user_version")).toInt(), shop::schemaVersion());
    QCOMPARE(shop.value(indexes).toString(), fresh);
    // A dump joins the values of a row with bars and writes a null as <null>; the last one is czy,
    // which the insert left out.
    QCOMPARE(shop.dump(QStringLiteral("dbsp")), QStringList{QStringLiteral("DB1|A|2|<null>")});
}

// A shop of version 18 finds neither a supplier's goods, nor a category's goods with their price,
// nor the purchase rows by index: the upgrade makes the indexes a new shop has, the rows untouched.
void tst_Schema::statisticsGoodsIndexesMadeOnUpgrade()
{
    TestShop shop;
    // One purchase and one sale, so the index for purchase rows is remade over a table that also
    // holds rows of the other sort.
    shop.exec(QStringLiteral("INSERT INTO tempxsph (bz, kdrq, spid, sl, zje) VALUES ('cj', '2026-03-01', 'A', 2, 12), "
                             "('xs', '2026-03-01', 'A', 1, 10)"));
    const QString indexes = QStringLiteral("SELECT group_concat(sql, ';') FROM (SELECT sql FROM sqlite_master "
                                           "WHERE type = 'index' AND sql IS NOT NULL ORDER BY name)");
    const QString fresh = shop.value(indexes).toString();
    const QStringList rows = shop.dump(QStringLiteral("tempxsph"));
    // Unlike in the two tests above, nothing is put in place of these indexes: the upgrade has to
    // create all three from nothing.
    shop.exec(QStringLiteral("DROP INDEX idx_spxx_zhghs"));
    shop.exec(QStringLiteral("DROP INDEX idx_tempxsph_purchases"));
    shop.exec(QStringLiteral("DROP INDEX idx_spxx_category"));
    shop.exec(QStringLiteral("PRAGMA user_version = 18"));
    QVERIFY(shop.value(indexes).toString() != fresh);
    QVERIFY(shop::upgradeShopDatabase(shop.db()).isEmpty());
    QCOMPARE(shop.value(QStringLiteral("PRAGMA user_version")).toInt(), shop::schemaVersion());
    QCOMPARE(shop.value(indexes).toString(), fresh);
    // The statistics lines must come through with the same values and in the same number.
    QCOMPARE(shop.dump(QStringLiteral("tempxsph")), rows);
    QCOMPARE(shop.value(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
}

// A shop of version 10 held the shown numbers without the program that shows them: the columns
// are added, the holds already there kept (naming no program).
void tst_Schema::numberHoldsNameTheirProgramAfterUpgrade()
{
    TestShop shop;
    // Lists name and type in the order of the columns, so the check also fails if the upgrade adds
    // the columns in another order than a new shop has them.
    const QString columns =
        QStringLiteral("SELECT group_concat(name || ':' || type, ' ') FROM pragma_table_info('dhyl')");
    const QString fresh = shop.value(columns).toString();
    // The table is made anew in its old form with two columns, since the present one has six.
    shop.exec(QStringLiteral("DROP TABLE dhyl"));
    shop.exec(
        QStringLiteral("CREATE TABLE dhyl (dh TEXT COLLATE NOCASE NOT NULL PRIMARY KEY, sj TEXT COLLATE NOCASE)"));
    shop.exec(QStringLiteral("INSERT INTO dhyl (dh, sj) VALUES ('CJ20260315102030', '2026-03-15T10:20:30')"));
    shop.exec(QStringLiteral("PRAGMA user_version = 10"));
    QVERIFY(shop::upgradeShopDatabase(shop.db()).isEmpty());
    QCOMPARE(shop.value(QStringLiteral("PRAGMA user_version")).toInt(), shop::schemaVersion());
    QCOMPARE(shop.value(columns).toString(), fresh);
    // The kept hold has its number and time, and the four columns added by the upgrade are null.
    // An empty or zero value in one of them would fail here.
    QCOMPARE(shop.dump(QStringLiteral("dhyl")),
             QStringList{QStringLiteral("CJ20260315102030|2026-03-15T10:20:30|<null>|<null>|<null>|<null>")});
}

// A shop of version 11 holds statistics lines and cash journal rows that name their account by
// name only: the upgrade adds the account id (the first account of the name) and makes the
// summaries from the lines.
void tst_Schema::statisticsSummariesMadeOnUpgrade()
{
    TestShop shop;
    // zhid is the last column of xjyh. The upgrade can add it only at the end, so the text matches
    // a new shop's only as long as it stays last there.
    const QString columns =
        QStringLiteral("SELECT group_concat(name || ':' || type, ' ') FROM pragma_table_info('xjyh')");
    const QString fresh = shop.value(columns).toString();
    // Without the summary table the upgrade has to compute the sums from the lines, which are
    // inserted below while the table is gone.
    shop.exec(QStringLiteral("DROP TABLE statistics_summary"));
    shop.exec(QStringLiteral("ALTER TABLE xjyh DROP COLUMN zhid"));
    // Two accounts with the same name, so that the test can tell the first from the second when a
    // journal row names just the name.
    shop.exec(
        QStringLiteral("INSERT INTO yhzh (kmlb, kmmc, zje) VALUES ('银行', '工商银行', 0), ('银行', '工商银行', 0)"));
    // Three cases for finding the account: a name that occurs once, a name that occurs twice and a
    // name with no account left.
    shop.exec(QStringLiteral("INSERT INTO xjyh (rq, did, je, kmmc) VALUES ('2026-03-01', 'XS1', 5, '现金'), "
                             "('2026-03-01', 'KF1', 9, '工商银行'), ('2026-03-01', 'KF2', 9, '已删账户')"));
    // The two sales share day, handler, warehouse and customer and must fall into one sum,
    // although the second carries a time and has no profit. The return lacks handler and customer,
    // and the purchase has another day and kind.
    shop.exec(QStringLiteral("INSERT INTO tempxsph (bz, djh, kdrq, sl, zje, lr, jbr, ck, ywf) VALUES "
                             "('xs', 'XS1', '2026-03-01', 2, 10, 4, '王五', '主仓库', '甲客户'), "
                             "('xs', 'XS2', '2026-03-01 09:30:00', 1, 5.5, NULL, '王五', '主仓库', '甲客户'), "
                             "('xt', 'XT1', '2026-03-01', -1, -5, -2, NULL, '主仓库', NULL), "
                             "('CJ', 'CJ1', '2026-03-02', 10, 60, 0, '李四', '二号仓', '供货甲')"));
    shop.exec(QStringLiteral("PRAGMA user_version = 11"));
    QVERIFY(shop::upgradeShopDatabase(shop.db()).isEmpty());
    QCOMPARE(shop.value(QStringLiteral("PRAGMA user_version")).toInt(), shop::schemaVersion());
    QCOMPARE(shop.value(columns).toString(), fresh);
    // For the sales, quantity is 2 + 1 = 3 and amount 10 + 5.5 = 15.5. The missing profit counts
    // as 0, so profit is 4 and cost 15.5 - 4 = 11.5, over 2 lines. For the return, cost is -5 + 2
    // = -3. Missing names are stored as empty text, not as null, which a dump would show as
    // <null>.
    QCOMPARE(shop.dump(QStringLiteral("statistics_summary")),
             QStringList({QStringLiteral("2026-03-01|xs|王五|主仓库|甲客户|3|15.5|11.5|4|2"),
                          QStringLiteral("2026-03-01|xt||主仓库||-1|-5|-3|-2|1"),
                          QStringLiteral("2026-03-02|CJ|李四|二号仓|供货甲|10|60|60|0|1")}));
    // The id is looked up and not written down, because it depends on the accounts a new shop
    // starts with.
    const qint64 firstBank =
        shop.value(QStringLiteral("SELECT min(id) FROM yhzh WHERE kmmc = '工商银行'")).toLongLong();
    // The cash row gets account 1, the bank row the lower of the two ids, and the row whose
    // account is gone keeps a null, shown here as a dash.
    QCOMPARE(shop.value(QStringLiteral("SELECT group_concat(did || ':' || ifnull(zhid, '-'), ' ') FROM "
                                       "(SELECT did, zhid FROM xjyh ORDER BY rowid)"))
                 .toString(),
             QStringLiteral("XS1:1 KF1:%1 KF2:-").arg(firstBank));
}

// A shop of version 18 has no sums per customer and goods category: the upgrade makes the table
// and its triggers as a new shop has them and fills it from the sale and return lines whose goods
// have a category (purchase lines, lines of goods that are gone or have no category count in
// none); a goods item moved afterwards moves its sums.
void tst_Schema::customerCategorySummaryMadeOnUpgrade()
{
    // Goods with three different categories are set up, so that the upgrade meets a subcategory,
    // the root and none at all.
    TestShop shop;
    // The exclamation mark is the escape character, so the underscores in the pattern stand for
    // themselves.
    const QString triggers =
        QStringLiteral("SELECT group_concat(sql, ' ') FROM (SELECT sql FROM sqlite_master WHERE type = 'trigger' "
                       "AND name LIKE 'customer!_category!_summary!_%' ESCAPE '!' ORDER BY name)");
    const QString fresh = shop.value(triggers).toString();
    // Makes sure the query finds the triggers at all. If it matched nothing, the comparison after
    // the upgrade would compare two empty texts and pass.
    QVERIFY(fresh.contains(QLatin1String("ON spxx")));
    // Dropping a table takes along the triggers attached to it but not those on other tables that
    // write to it. The three on spxx must therefore be dropped by name, or the changes to goods
    // below would fire them and fail for want of the table.
    shop.exec(QStringLiteral("DROP TABLE customer_category_summary"));
    for (const char *name : {"insert", "delete", "update"})
        shop.exec(QStringLiteral("DROP TRIGGER customer_category_summary_spxx_%1").arg(QLatin1String(name)));
    const qint64 root = shop.defaultCategory();
    shop.exec(QStringLiteral("INSERT INTO lb (name, parentid) VALUES ('饮料', :p)"), {{"p", root}});
    const qint64 drinks = shop.value(QStringLiteral("SELECT id FROM lb WHERE name = '饮料'")).toLongLong();
    shop.addGoods(QStringLiteral("X"), QStringLiteral("X"), 10, 6, drinks);
    // Y is added without a category and so goes into the default one, the root. Z starts there too
    // and loses its category two lines further down.
    shop.addGoods(QStringLiteral("Y"), QStringLiteral("Y"));
    shop.addGoods(QStringLiteral("Z"), QStringLiteral("Z"));
    shop.exec(QStringLiteral("UPDATE spxx SET lbid = NULL WHERE id = 'Z'"));
    // The lines with 'X' and 'x' are the same goods and belong together. The sale of Z, the sale
    // of 'GONE', which has no goods row, and the purchase must not be counted, so four of the
    // seven lines remain.
    shop.exec(QStringLiteral("INSERT INTO tempxsph (bz, djh, kdrq, spid, sl, zje, lr, ywf) VALUES "
                             "('xs', 'XS1', '2026-03-01', 'X', 2, 10, 4, '甲客户'), "
                             "('xs', 'XS1', '2026-03-01', 'x', 1, 5.5, NULL, '甲客户'), "
                             "('xs', 'XS2', '2026-03-01 09:30:00', 'Y', 1, 3, 1, NULL), "
                             "('xt', 'XT1', '2026-03-02', 'X', -1, -5, -2, '甲客户'), "
                             "('xs', 'XS3', '2026-03-02', 'Z', 1, 9, 3, '甲客户'), "
                             "('xs', 'XS4', '2026-03-02', 'GONE', 1, 9, 3, '甲客户'), "
                             "('CJ', 'CJ1', '2026-03-02', 'X', 10, 60, 0, '供货甲')"));
    shop.exec(QStringLiteral("PRAGMA user_version = 18"));
    QVERIFY(shop::upgradeShopDatabase(shop.db()).isEmpty());
    QCOMPARE(shop.value(QStringLiteral("PRAGMA user_version")).toInt(), shop::schemaVersion());
    QCOMPARE(shop.value(triggers).toString(), fresh);
    // The order is given by category, day, kind and partner, because the text compared below
    // depends on the order of the rows.
    const QString rows = QStringLiteral("SELECT category, day, kind, partner, quantity, amount, profit, lines FROM "
                                        "customer_category_summary ORDER BY 1, 2, 3, 4");
    const QString d = QString::number(drinks);
    const QString r = QString::number(root);
    // Counts the rows first, so that a wrong number of groups shows more plainly than in the long
    // text after it.
    QCOMPARE(shop.dump(QStringLiteral("customer_category_summary")).size(), 3);
    // The first placeholder is the root, which was made first and has the lower id. For the drinks
    // on 1 March the quantity is 2 + 1 = 3, the amount 10 + 5.5 = 15.5 and the profit 4 + 0. The
    // sale without a customer stands under an empty partner.
    QCOMPARE(shop.joinedRows(rows), QStringLiteral("%1|2026-03-01|xs||1|3|1|1 / %2|2026-03-01|xs|甲客户|3|15.5|4|2 / "
                                                   "%2|2026-03-02|xt|甲客户|-1|-5|-2|1")
                                        .arg(r, d));
    // Moves Y from the root to the drinks with no upgrade in between, so the remade trigger on
    // spxx has to do the work. The sums of Y appear under the new category, nothing stays under
    // the root, and the other two rows keep their values.
    shop.exec(QStringLiteral("UPDATE spxx SET lbid = :lb WHERE id = 'Y'"), {{"lb", drinks}});
    QCOMPARE(shop.joinedRows(rows), QStringLiteral("%1|2026-03-01|xs||1|3|1|1 / %1|2026-03-01|xs|甲客户|3|15.5|4|2 / "
                                                   "%1|2026-03-02|xt|甲客户|-1|-5|-2|1")
                                        .arg(d));
}

// A shop of version 11 kept its sales digest in xsrhz and xsrhzj: the tables are renamed with
// the blocks and keys they hold, the triggers made again under the new names, the sources'
// fingerprints stored (the blocks were packed under the same definitions); the totals read
// through the kept blocks are those of the lines, and a change after the upgrade drops its
// day's block.
void tst_Schema::salesDigestNamedOnUpgrade()
{
    TestShop shop;
    // One bill per day: A sells 1, 2 and 3 pieces at 2, B one piece a day at 5. The totals are
    // therefore A with 6 pieces and 12, and B with 3 pieces and 15.
    for (int day = 1; day <= 3; ++day) {
        const QString id = QStringLiteral("B%1").arg(day);
        shop.exec(QStringLiteral("INSERT INTO posxsd (id, xsrq) VALUES (:id, :d)"),
                  {{"id", id}, {"d", QStringLiteral("2026-03-0%1 10:00:00").arg(day)}});
        shop.exec(QStringLiteral("INSERT INTO posxssp (xsid, spid, sl, dj, zje) VALUES (:id, 'A', :sl, 2, :zje)"),
                  {{"id", id}, {"sl", day}, {"zje", 2 * day}});
        shop.exec(QStringLiteral("INSERT INTO posxssp (xsid, spid, sl, dj, zje) VALUES (:id, 'B', 1, 5, 5)"),
                  {{"id", id}});
    }
    // The day passed is the one after the last bill, and the result counts the days packed into
    // blocks, one for each of the three.
    QCOMPARE(shop::refreshSalesDigest(shop.db(), QDate(2026, 3, 4)), 3);
    // Lists trigger names that match a pattern, sorted so that lists can be compared. An
    // exclamation mark makes the following underscore a plain character.
    const auto names = [&shop](const char *pattern) {
        QStringList out;
        for (const QVariantList &row : shop.rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'trigger' "
                                                                "AND name LIKE :p ESCAPE '!' ORDER BY name"),
                                                 {{"p", QLatin1String(pattern)}}))
            out << row.value(0).toString();
        return out;
    };
    const QStringList triggers = names("sales!_digest!_%");
    // Three per table: the lines of four sources and their three document tables, and the retail
    // lines and documents again for the lines per warehouse.
    QCOMPARE(triggers.size(), 3 * 5 + 3 * 4);
    // Blocks and keys are noted before the tables are renamed. If they come out the same at the
    // end, the upgrade kept the packed data and did not throw it away to pack it again.
    const QStringList blocks = shop.dump(QStringLiteral("sales_digest_blocks"));
    const QStringList keys = shop.dump(QStringLiteral("sales_digest_keys"));
    // line_totals is queried like a table, with the source and the two ends of the period as
    // arguments; the upper end is a time because the bills carry times.
    const QString totals = QStringLiteral("SELECT group_concat(spid || '|' || sl || '|' || zje, ';') "
                                          "FROM line_totals('posxssp', '2026-03-01', '2026-03-03 23:59:59')");
    QCOMPARE(shop.value(totals).toString(), QStringLiteral("A|6.0|12.0;B|3.0|15.0"));

    // The digest as version 11 kept it.
    for (const QString &name : triggers)
        shop.exec(QStringLiteral("DROP TRIGGER %1").arg(name));
    // The triggers are gone by now. Otherwise SQLite would rewrite the table names inside them
    // during the rename, and triggers with new names would remain on the old tables.
    shop.exec(QStringLiteral("ALTER TABLE sales_digest_blocks RENAME TO xsrhz"));
    shop.exec(QStringLiteral("ALTER TABLE sales_digest_keys RENAME TO xsrhzj"));
    // Version 11 stored no fingerprints, so the upgrade has to write them itself;
    // salesDigestSourcesCurrent checks that below.
    shop.exec(QStringLiteral("DROP TABLE sales_digest_sources"));
    // The order of the replacements matters. The block table becomes xsrhz first; after that the
    // remaining sales_digest_ prefixes become xsrhz_. The other way round, the table would turn
    // into xsrhz_blocks, which does not exist.
    shop.db().execScript(shop::salesDigestTriggersScript()
                             .replace(QStringLiteral("sales_digest_blocks"), QStringLiteral("xsrhz"))
                             .replace(QStringLiteral("sales_digest_"), QStringLiteral("xsrhz_")));
    // As many old triggers as there were new ones, so the replaced script left out none and the
    // old shop is complete.
    QCOMPARE(names("xsrhz!_%").size(), triggers.size());
    shop.exec(QStringLiteral("PRAGMA user_version = 11"));

    QVERIFY(shop::upgradeShopDatabase(shop.db()).isEmpty());
    QCOMPARE(shop.value(QStringLiteral("PRAGMA user_version")).toInt(), shop::schemaVersion());
    // No trigger of the old name may stay behind: it would go on writing to a table that no longer
    // exists and make changes to sales lines fail.
    QCOMPARE(names("xsrhz!_%"), QStringList());
    QCOMPARE(names("sales!_digest!_%"), triggers);
    QCOMPARE(shop.value(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name IN ('xsrhz', 'xsrhzj')")).toInt(),
             0);
    // The blocks are compared as dumped, packed bytes included, and so are the keys that give the
    // goods for the ids.
    QCOMPARE(shop.dump(QStringLiteral("sales_digest_blocks")), blocks);
    QCOMPARE(shop.dump(QStringLiteral("sales_digest_keys")), keys);
    QVERIFY(shop::salesDigestSourcesCurrent(shop.db()));
    // Read right after the upgrade, this passes through the blocks that were kept and must still
    // give the sums of the lines.
    QCOMPARE(shop.value(totals).toString(), QStringLiteral("A|6.0|12.0;B|3.0|15.0"));

    // Changes a line of 2 March. The trigger has to drop the block of that day and leave the
    // blocks of 1 and 3 March, which still hold.
    shop.exec(QStringLiteral("UPDATE posxssp SET sl = 9 WHERE xsid = 'B2' AND spid = 'A'"));
    QCOMPARE(
        shop.value(QStringLiteral("SELECT group_concat(rq, ' ') FROM (SELECT rq FROM sales_digest_blocks ORDER BY rq)"))
            .toString(),
        QStringLiteral("2026-03-01 2026-03-03"));
    // A now has 1 + 9 + 3 = 13 pieces. The amount stays 12 because the update changed the quantity
    // alone. The result is right only if the second day is read from the lines and not from an old
    // block.
    QCOMPARE(shop.value(totals).toString(), QStringLiteral("A|13.0|12.0;B|3.0|15.0"));
    QCOMPARE(shop.value(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
}

// The prefixes are searched in six goods whose codes are HXBGDB, hxbz, Hx%1, HY, H and null. Found
// ids are listed in order with commas.
void tst_Schema::shortCodePrefixSearch_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("found");
    QTest::newRow("lower case finds every case") << "hx"
                                                 << "1,2,3";
    QTest::newRow("upper case the same") << "HXB"
                                         << "1,2";
    // In a LIKE search the percent sign would match the first three codes. The range takes it as a
    // character, so only Hx%1 is found.
    QTest::newRow("wildcards are plain characters") << "HX%"
                                                    << "3";
    QTest::newRow("no match") << "QQ"
                              << "";
    // The lower bound is inclusive, so a code that is equal to the prefix and has nothing after it
    // is found as well.
    QTest::newRow("whole code") << "hxbgdb"
                                << "1";
}

// Runs the range condition whose index use is checked in lookupsUseIndexes and looks at the rows
// it gives.
void tst_Schema::shortCodePrefixSearch()
{
    QFETCH(QString, prefix);
    QFETCH(QString, found);
    TestShop shop;
    shop.exec(QStringLiteral("INSERT INTO spxx (id, spmc, jm) VALUES ('1', 'a', 'HXBGDB'), ('2', 'b', 'hxbz'), "
                             "('3', 'c', 'Hx%1'), ('4', 'd', 'HY'), ('5', 'e', 'H'), ('6', 'f', NULL)"));
    // The column's collation makes both bounds ignore case. The code H sorts before 'hx' and HY
    // after the upper bound, and the null code makes the condition null, so these three never
    // appear for the prefix hx.
    const QVector<QVariantList> rows = shop.rows(
        QStringLiteral("SELECT id FROM spxx WHERE jm >= :p AND jm < :p || x'FFFF' ORDER BY id"), {{"p", prefix}});
    QStringList ids;
    for (const QVariantList &r : rows)
        ids << r[0].toString();
    QCOMPARE(ids.join(QLatin1Char(',')), found);
}

// Checks the helpers that the other tests prepare their data with. A helper that stored something
// else than it was told would make those tests pass or fail for the wrong reason.
void tst_Schema::testShopHelpers()
{
    TestShop shop;
    // The default warehouse is recognised by its mrck flag, and a warehouse added later must get
    // an id of its own.
    const qint64 main = shop.defaultWarehouse();
    QCOMPARE(shop.value(QStringLiteral("SELECT mrck FROM ckxx WHERE id = :id"), {{"id", main}}).toInt(), 1);
    const qint64 second = shop.addWarehouse(QStringLiteral("二号仓"));
    QVERIFY(second != main);

    // The arguments after the name are the selling price, the cost, the category and the barcode.
    // A category of -1 puts the goods into the default one.
    shop.addGoods(QStringLiteral("G1"), QStringLiteral("苹果"), 12.5, 8, -1, QStringLiteral("6900000000017"));
    QCOMPARE(
        shop.value(QStringLiteral(
                       "SELECT lbid || '|' || sj || '|' || jj || '|' || tm || '|' || kc FROM spxx WHERE id = 'G1'"))
            .toString(),
        QStringLiteral("%1|12.5|8.0|6900000000017|0.0").arg(shop.defaultCategory()));
    // The helper fills the short code from the name, so goods added this way can be found by it in
    // searches.
    QCOMPARE(shop.value(QStringLiteral("SELECT jm FROM spxx WHERE id = 'G1'")).toString(), QStringLiteral("PG"));
    shop.addGoods(QStringLiteral("G2"), QStringLiteral("梨"));
    // Without a barcode the column stays null and is not filled with an empty text.
    QVERIFY(shop.value(QStringLiteral("SELECT tm FROM spxx WHERE id = 'G2'")).isNull());

    // Creating, updating and a second warehouse: the total follows every change.
    shop.setStock(QStringLiteral("G1"), main, 5, 7.5);
    shop.setStock(QStringLiteral("G1"), second, 3);
    // Sets the stock of the main warehouse a second time. This replaces 5 by 9 in the same row, so
    // two stock rows remain and the total on the goods is 9 + 3 = 12, not 17.
    shop.setStock(QStringLiteral("G1"), main, 9, 7.5);
    QCOMPARE(shop.count(QStringLiteral("kc"), QStringLiteral("spid = 'G1'")), 2);
    QCOMPARE(shop.value(QStringLiteral("SELECT kc FROM spxx WHERE id = 'G1'")).toDouble(), 12.0);
    QCOMPARE(shop.value(QStringLiteral("SELECT cbj FROM kc WHERE spid = 'G1' AND ck = :ck"), {{"ck", main}}).toDouble(),
             7.5);
    // The changes to G1 must not reach the total of another goods item.
    QCOMPARE(shop.value(QStringLiteral("SELECT kc FROM spxx WHERE id = 'G2'")).toDouble(), 0.0);

    // With an empty list of rights the helper writes zeros for the six strings, 41 digits
    // together. The last argument sets the pos flag.
    shop.addOperator(QStringLiteral("02"), QStringLiteral("收银员"), QStringLiteral("abc"), {}, true);
    QCOMPARE(shop.value(QStringLiteral("SELECT mm || '|' || pos FROM czy WHERE id = '02'")).toString(),
             QStringLiteral("abc|1"));
    QCOMPARE(
        shop.value(QStringLiteral("SELECT cggl || xsgl || kcgl || tjbb || rcgl || qtcz FROM qx WHERE czyid = '02'"))
            .toString(),
        QString(41, QLatin1Char('0')));
    // Two of the six rights strings are given. They are stored as they are, while a blank one such
    // as xsgl becomes zeros of its full length, here 000000, so code that reads a right by its
    // position always finds a digit.
    shop.addOperator(
        QStringLiteral("03"), QStringLiteral("采购"), QString(),
        {QStringLiteral("10000"), QString(), QString(), QString(), QString(), QStringLiteral("0000000001")});
    QCOMPARE(
        shop.value(QStringLiteral("SELECT cggl || '|' || xsgl || '|' || qtcz FROM qx WHERE czyid = '03'")).toString(),
        QStringLiteral("10000|000000|0000000001"));

    // Supplier, customer and employee are read back by the returned id, which shows that it
    // belongs to the row just added.
    const qint64 supplier = shop.addSupplier(QStringLiteral("供货甲"));
    const qint64 customer = shop.addCustomer(QStringLiteral("客户甲"));
    const qint64 employee = shop.addEmployee(QStringLiteral("员工甲"));
    QCOMPARE(shop.value(QStringLiteral("SELECT ghsmc FROM ghsxx WHERE id = :id"), {{"id", supplier}}).toString(),
             QStringLiteral("供货甲"));
    QCOMPARE(shop.value(QStringLiteral("SELECT khmc FROM khxx WHERE id = :id"), {{"id", customer}}).toString(),
             QStringLiteral("客户甲"));
    // A new employee has the three flags cg, xs and kc set, which gives 111 after the name.
    QCOMPARE(shop.value(QStringLiteral("SELECT ygmc || cg || xs || kc FROM ygxx WHERE id = :id"), {{"id", employee}})
                 .toString(),
             QStringLiteral("员工甲111"));
}

// Runs with a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(tst_Schema)
#include "tst_schema.moc"
