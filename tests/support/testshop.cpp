/*
 * Sets up a shop in a temporary folder, with its own settings file, a fixed clock and a freshly
 * created database, and gives tests short ways to fill it, read it back and make its statements
 * fail. The constructor changes state the whole process shares (settings path, clock, current
 * folder) and the destructor resets it, so two shops alive at once would disturb each other. The
 * helpers work on one connection, m_conn; joinedRows, dump and everyRow build their texts on rows,
 * and the add methods insert through exec.
 */
#include "tests/support/testshop.h"
#include "common/pinyin.h"
#include "common/schema.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/sys/clock.h"
#include "platform/sys/settings.h"
#include "tests/support/ui/boxes.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace testing
{

// A raw key of the current format (64 hex digits), as makedb writes into shop.ini.
TestShop::TestShop() : m_key("7e3c1a9f5b2d8e4c6a0f1b3d5e7c9a2b4d6f8e0a1c3b5d7f9e2a4c6b8d0f1e3a")
{
    // Remembered before the folder changes below, so that the destructor can go back to it.
    m_oldCwd = QDir::currentPath();
    QDir(m_dir.path()).mkpath(QStringLiteral("data"));
    // The path comes first: setValue must write the key into this shop's shop.ini.
    sys::Settings::setPath(QDir(m_dir.path()).filePath(QStringLiteral("shop.ini")));
    sys::Settings::setValue(sys::Settings::DatabasePassword, QString::fromUtf8(m_key));
    // A fixed moment, 10:20:30.045 on 15 March 2026, so results that depend on the date repeat
    // from run to run.
    sys::Clock::set(QDateTime(QDate(2026, 3, 15), QTime(10, 20, 30, 45)));
    {
        // The block destroys the creating connection before m_conn opens the same file.
        auto created = db::Connection::create(databasePath(), m_key);
        shop::createShopDatabase(*created);
    }
    m_conn = std::make_unique<db::Connection>(databasePath(), m_key);
    QDir::setCurrent(m_dir.path());
    // Called last, so the hook gets a shop with its database open and its folder current.
    if (testShopHooks().install)
        testShopHooks().install(*this);
}

TestShop::~TestShop()
{
    // Removed first, while the connection still exists; the temporary folder goes only after this
    // body, once the database is closed and the current folder is elsewhere.
    if (testShopHooks().remove)
        testShopHooks().remove();
    m_conn.reset();
    QDir::setCurrent(m_oldCwd);
    sys::Settings::setPath({});
    sys::Clock::set({});
}

TestShopHooks &testShopHooks()
{
    // One set of hooks for the whole process, made on first use, so it can be filled before a shop
    // exists.
    static TestShopHooks hooks;
    return hooks;
}

QString TestShop::databasePath() const
{
    return QDir(m_dir.path()).filePath(QStringLiteral("data/data.mdb"));
}

// The caller owns this connection. A failure set by failOn does not reach it, since a TEMP trigger
// belongs to m_conn alone.
std::unique_ptr<db::Connection> TestShop::openSecond() const
{
    return std::make_unique<db::Connection>(databasePath(), m_key);
}

// Rows (1, null) and (2, 'a') give "1|- / 2|a"; no rows give an empty text.
QString TestShop::joinedRows(const QString &sql, const Params &params)
{
    QStringList out;
    for (const QVariantList &r : rows(sql, params)) {
        QStringList cells;
        for (const QVariant &v : r)
            cells << (v.isNull() ? QStringLiteral("-") : v.toString());
        out << cells.join(QLatin1Char('|'));
    }
    return out.join(QStringLiteral(" / "));
}

QVariant TestShop::value(const QString &sql, const Params &params)
{
    return db::scalar(*m_conn, sql, params);
}

int TestShop::count(const QString &table, const QString &where, const Params &params)
{
    // Table and condition are pasted into the statement as they are; values belong in params,
    // named in the condition.
    QString sql = QStringLiteral("SELECT count(*) FROM ") + table;
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    return value(sql, params).toInt();
}

QVector<QVariantList> TestShop::rows(const QString &sql, const Params &params)
{
    db::Query q(*m_conn, sql);
    for (const auto &p : params)
        q.bind(p.first, p.second);
    q.open();
    QVector<QVariantList> out;
    const int n = q.fetchAll();
    for (int r = 0; r < n; ++r) {
        QVariantList row;
        for (int c = 0; c < q.columnCount(); ++c)
            row << q.value(r, c);
        out << row;
    }
    return out;
}

// Nulls read "<null>" here, which keeps them apart from empty texts. Ordering by rowid makes two
// dumps comparable, and needs a table that has one.
QStringList TestShop::dump(const QString &table)
{
    QStringList out;
    for (const QVariantList &row : rows(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" ORDER BY rowid"))) {
        QStringList cells;
        for (const QVariant &v : row)
            cells << (v.isNull() ? QStringLiteral("<null>") : v.toString());
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

QStringList TestShop::everyRow()
{
    QStringList all;
    // An underscore in LIKE matches any character, hence the escapes: without them a table named
    // "spxxAtext" would be skipped too.
    for (const QVariantList &t :
         rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' "
                             "AND name NOT LIKE 'spxx\\_text%' ESCAPE '\\' "
                             "AND name NOT LIKE 'spxx\\_spec\\_text%' ESCAPE '\\' "
                             "AND name NOT LIKE 'spxx\\_runs%' ESCAPE '\\' AND name <> 'goods_search_text' "
                             "ORDER BY name")))
        for (const QString &row : dump(t[0].toString()))
            all << t[0].toString() + QLatin1Char(':') + row;
    return all;
}

int TestShop::exec(const QString &sql, const Params &params)
{
    return db::exec(*m_conn, sql, params);
}

// The event completes "AFTER ...", as in "INSERT ON kc". ABORT undoes the statement that fired the
// trigger but leaves earlier ones of the same transaction in place, so rolling back is up to the
// tested code. The trigger name is fixed, so a new failure replaces the previous one.
void TestShop::failOn(const QString &event)
{
    stopFailing();
    m_conn->execScript(
        QStringLiteral("CREATE TEMP TRIGGER injected AFTER %1 BEGIN SELECT RAISE(ABORT, 'injected failure'); END")
            .arg(event));
}

void TestShop::stopFailing()
{
    m_conn->execScript(QStringLiteral("DROP TRIGGER IF EXISTS temp.injected"));
}

// The retail price fills both sj and pf, a category of -1 means the default one, and an empty
// barcode is stored as null. Stock starts at 0; setStock changes it.
QString TestShop::addGoods(const QString &id, const QString &name, double retail, double purchase, qint64 category,
                           const QString &barcode)
{
    exec(QStringLiteral("INSERT INTO spxx (id, lbid, spmc, tm, jm, dw, ggxh, ys, jj, sj, pf, zdkc, sccs, bz, kc) "
                        "VALUES (:id, :lbid, :spmc, :tm, :jm, '个', '', '', :jj, :sj, :sj, 0, '', '', 0)"),
         {{"id", id},
          {"jm", GetPinyinInitials(name)},
          {"lbid", category == -1 ? defaultCategory() : category},
          {"spmc", name},
          {"tm", barcode.isEmpty() ? QVariant() : QVariant(barcode)},
          {"jj", purchase},
          {"sj", retail}});
    return id;
}

// Stored with mrck 0, so defaultWarehouse never picks it.
qint64 TestShop::addWarehouse(const QString &name)
{
    exec(QStringLiteral(
             "INSERT INTO ckxx (ckmc, jm, fzr, lxdh, dz, bz, mrck, posck) VALUES (:mc, :jm, '', '', '', '', 0, 0)"),
         {{"mc", name}, {"jm", GetPinyinInitials(name)}});
    return m_conn->lastInsertId();
}

// Replaces the quantity rather than adding to it, then recomputes spxx.kc over all warehouses.
// With 5 in one and 3 in another kc is 8; setting the first to 2 makes it 5. One transaction
// covers both writes, so the total matches its parts.
void TestShop::setStock(const QString &spid, qint64 ck, double sl, double cbj)
{
    db::Transaction t(*m_conn);
    exec(QStringLiteral("INSERT INTO kc (spid, ck, sl, cbj) VALUES (:spid, :ck, :sl, :cbj) "
                        "ON CONFLICT (spid, ck) DO UPDATE SET sl = excluded.sl, cbj = excluded.cbj"),
         {{"sl", sl}, {"cbj", cbj}, {"spid", spid}, {"ck", ck}});
    exec(QStringLiteral("UPDATE spxx SET kc = (SELECT total(sl) FROM kc WHERE kc.spid = spxx.id) WHERE id = :spid"),
         {{"spid", spid}});
    t.commit();
}

// Rights are six texts of flags in the column order of qx. A missing or empty one becomes zeros of
// its width: {"11111"} leaves the second as "000000" and the third as "0000". Given texts are
// stored without a length check, and entries past the sixth are ignored.
void TestShop::addOperator(const QString &id, const QString &name, const QString &password, const QStringList &rights,
                           bool pos)
{
    static const int widths[6] = {5, 6, 4, 10, 6, 10};
    QStringList flags = rights;
    for (int i = 0; i < 6; ++i) {
        if (i >= flags.size())
            flags << QString();
        if (flags[i].isEmpty())
            flags[i] = QString(widths[i], QLatin1Char('0'));
    }
    db::Transaction t(*m_conn);
    exec(QStringLiteral("INSERT INTO czy (id, mc, zw, mm, pos, gz) VALUES (:id, :mc, '', :mm, :pos, 0)"),
         {{"id", id}, {"mc", name}, {"mm", password}, {"pos", pos ? 1 : 0}});
    exec(QStringLiteral(
             "INSERT INTO qx (czyid, cggl, xsgl, kcgl, tjbb, rcgl, qtcz) VALUES (:id, :a, :b, :c, :d, :e, :f)"),
         {{"id", id},
          {"a", flags[0]},
          {"b", flags[1]},
          {"c", flags[2]},
          {"d", flags[3]},
          {"e", flags[4]},
          {"f", flags[5]}});
    t.commit();
}

qint64 TestShop::addSupplier(const QString &name)
{
    exec(QStringLiteral("INSERT INTO ghsxx (ghsmc, jm, lxr, lxdh, lxdz, bz) VALUES (:mc, :jm, '', '', '', '')"),
         {{"mc", name}, {"jm", GetPinyinInitials(name)}});
    return m_conn->lastInsertId();
}

qint64 TestShop::addCustomer(const QString &name)
{
    exec(QStringLiteral("INSERT INTO khxx (khmc, jm, lxr, lxdh, lxdz, bz) VALUES (:mc, :jm, '', '', '', '')"),
         {{"mc", name}, {"jm", GetPinyinInitials(name)}});
    return m_conn->lastInsertId();
}

qint64 TestShop::addEmployee(const QString &name)
{
    exec(QStringLiteral(
             "INSERT INTO ygxx (ygmc, jm, zw, lxdh, lxdz, bz, cg, xs, kc) VALUES (:mc, :jm, '', '', '', '', 1, 1, 1)"),
         {{"mc", name}, {"jm", GetPinyinInitials(name)}});
    return m_conn->lastInsertId();
}

qint64 TestShop::defaultWarehouse()
{
    return value(QStringLiteral("SELECT id FROM ckxx WHERE mrck = 1 ORDER BY id LIMIT 1")).toLongLong();
}

// The lowest id among the categories without a parent.
qint64 TestShop::defaultCategory()
{
    return value(QStringLiteral("SELECT min(id) FROM lb WHERE parentid IS NULL")).toLongLong();
}

// Derives the version 1 tables from the current schema by taking out what came later, so edits to
// tables.sql can require edits here.
void createFirstSchemaShop(db::Connection &c)
{
    const auto resource = [](const QString &path) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            qFatal("missing resource %s", qPrintable(path));
        return QString::fromUtf8(f.readAll());
    };
    QString tables = resource(QStringLiteral(":/schema/tables.sql"));
    tables.remove(
        QRegularExpression(QStringLiteral(" CHECK \\(typeof\\(\\w+\\) IN \\('integer', 'real', 'null'\\)\\)")));
    tables.replace(QStringLiteral("CREATE UNIQUE INDEX idx_tmp_idate"), QStringLiteral("CREATE INDEX idx_tmp_idate"));
    // Returns named no receipt (thd.bid came with version 5).
    tables.remove(QRegularExpression(QStringLiteral(",\\s*(--[^\\n]*\\n\\s*)*bid TEXT COLLATE NOCASE(?=\\n\\);\\n"
                                                    "CREATE UNIQUE INDEX idx_thd_bid)")));
    // Must follow the column's removal, whose pattern looks ahead for this index to find the right
    // bid.
    tables.remove(QRegularExpression(QStringLiteral("CREATE UNIQUE INDEX idx_thd_bid[^;]*;")));
    // Stops the test run when a check or unique index survives the edits above, for instance one
    // newly added to the schema.
    if (tables.contains(QStringLiteral("CHECK")) || tables.contains(QStringLiteral("UNIQUE INDEX")))
        qFatal("the first schema differs from the current one in more than its checks");
    db::Transaction t(c);
    c.execScript(tables);
    c.execScript(resource(QStringLiteral(":/schema/rows.sql")));
    c.execScript(QStringLiteral("PRAGMA user_version = 1"));
    t.commit();
}

} // namespace testing
