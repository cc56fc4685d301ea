// The sales lines digest: line_totals() gives what grouping the lines themselves gives, and
// line_rows() the lines themselves, whether their days are packed or not, after any change to
// lines or documents (the lines a connection keeps of a period too), and whatever its blocks
// hold.
#include "common/sales_digest/sales_digest.h"
#include "common/schema.h"
#include "platform/db/backup.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "tests/support/testshop.h"

#include <QtTest>
#include <cmath>
#include <iterator>
#include <random>
#include <thread>

using testing::Params;
using testing::TestShop;

namespace
{

// Which statistics lines a reading takes: the condition on the lines, and the same asked of
// line_totals() (its constraints on the function's table t). The parameter :ck when used.
struct Scope {
    const char *name;
    // Put into the WHERE of the inner SELECT on tempxsph by referenceOf(); the other sources do
    // not use it.
    const char *lines;
    // Put after WHERE by digestOf(). "1" sets no constraint, which must give the sales alone,
    // without returns.
    const char *digest;
    const char *warehouse; // nullptr: no :ck; "<null>": NULL
};
// The first entry doubles as the plain reading of the sources without scopes, so it has to stay
// first and without parameters. The warehouse is asked as "w1" while fill() writes both "W1" and
// "w1", and both must be counted. A NULL warehouse equals nothing in SQL, so that scope must give
// no rows rather than the lines without a warehouse. The last entry gives withxt as an expression
// instead of a bare 1.
const Scope Scopes[] = {
    {"sales", "bz = 'xs'", "1", nullptr},
    {"sales and returns", "bz NOT IN ('ct', 'cj')", "t.withxt = 1", nullptr},
    {"sales and returns of W1", "bz NOT IN ('ct', 'cj') AND ck = :ck", "t.withxt = 1 AND t.ck = :ck", "w1"},
    {"sales of W2", "bz = 'xs' AND ck = :ck", "t.ck = :ck", "W2"},
    {"sales and returns, no warehouse named", "bz NOT IN ('ct', 'cj') AND ck = :ck", "t.withxt = 1 AND t.ck = :ck",
     "<null>"},
    {"sales and returns of a warehouse without lines", "bz NOT IN ('ct', 'cj') AND ck = :ck",
     "t.withxt = 0 + 1 AND t.ck = :ck", "W9"},
};

// What line_totals() must give, from the lines themselves: per key, as GROUP BY on the NOCASE
// columns groups them.
QString referenceOf(const QString &source, const Scope &scope = Scopes[0])
{
    // Twelve values in the order of the columns in Digest, since they are compared by position.
    // sum() gives NULL when no value went in and total() gives 0.0, and the digest has to show the
    // same difference. The columns with dj * sl leave out a line that lacks either, and the
    // condition zje > 0 leaves out both returns and NULL amounts.
    const QString sums = QStringLiteral(
        "count(*), sum(l.sl), sum(l.zje), "
        "total(CASE WHEN l.dj IS NOT NULL AND l.sl IS NOT NULL THEN l.dj * l.sl END), "
        "total(CASE WHEN l.dj IS NOT NULL AND l.sl IS NOT NULL THEN l.sl END), "
        "total(l.zje > 0), sum(CASE WHEN l.zje > 0 THEN l.sl END), sum(CASE WHEN l.zje > 0 THEN l.zje END), "
        "total(CASE WHEN l.zje > 0 AND l.dj IS NOT NULL AND l.sl IS NOT NULL THEN l.dj * l.sl END), "
        "total(CASE WHEN l.zje > 0 AND l.dj IS NOT NULL AND l.sl IS NOT NULL THEN l.sl END), "
        "sum(l.lr), sum(CASE WHEN l.zje > 0 THEN l.lr END)");
    // Statistics lines carry their own date and are grouped by goods id and name. They have no
    // price here, so the price columns come out as 0. The key is written in lower case because a
    // group of "G1" and "g1" may show either spelling, and the two readings need not show the same
    // one.
    if (source == QLatin1String("tempxsph"))
        return QStringLiteral("SELECT lower(l.spid) || '|' || ifnull(lower(l.spmc), '<null>'), %1 FROM "
                              "(SELECT spid, spmc, sl, zje, NULL AS dj, lr FROM tempxsph "
                              "WHERE kdrq BETWEEN :d1 AND :d2 AND %2) l GROUP BY l.spid, l.spmc")
            .arg(sums, QLatin1String(scope.lines));
    // The warehouse comes from the document and the price is the discounted one. With sl = 2 and
    // dzl = 0.85 the profit column holds 1.7; a NULL discount makes both the price and that column
    // NULL.
    if (source == QLatin1String("lsxssp_ck"))
        return QStringLiteral("SELECT lower(l.spid) || '|' || ifnull(l.ck, '<null>'), %1 FROM "
                              "(SELECT x.spid, d.ck, x.sl, x.zje, x.dj * x.dzl AS dj, "
                              "CASE WHEN x.dj IS NOT NULL THEN x.sl * x.dzl END AS lr FROM lsxsd d "
                              "INNER JOIN lsxssp x ON x.xsid = d.id "
                              "WHERE d.xsrq BETWEEN :d1 AND :d2) l GROUP BY l.spid, l.ck")
            .arg(sums);
    // The remaining two sources have no second key and no profit, hence the fixed '<null>' and the
    // NULL lr. The inner join leaves out lines without a document, and the document's date decides
    // the period.
    const QString documents = source == QLatin1String("posxssp") ? QStringLiteral("posxsd") : QStringLiteral("lsxsd");
    return QStringLiteral("SELECT lower(l.spid) || '|<null>', %1 FROM %2 d INNER JOIN "
                          "(SELECT *, NULL AS lr FROM %3) l ON l.xsid = d.id "
                          "WHERE d.xsrq BETWEEN :d1 AND :d2 GROUP BY l.spid")
        .arg(sums, documents, source);
}

// The columns stand in the order of the sums in referenceOf(). The three sums over lines with an
// amount above zero are turned into NULL when zn is 0, as sum() gives for a group without such
// lines.
const QString Digest =
    QStringLiteral("SELECT lower(spid) || '|' || ifnull(lower(spmc), '<null>'), n, sl, zje, djsl, lrsl, zn, "
                   "CASE WHEN zn > 0 THEN zsl END, CASE WHEN zn > 0 THEN zzje END, zdjsl, zlrsl, lr, "
                   "CASE WHEN zn > 0 THEN zlr END FROM line_totals(:ly, :d1, :d2) t");

// The digest's reading of a scope, and the parameters the scope adds.
QString digestOf(const Scope &scope)
{
    return Digest + QStringLiteral(" WHERE ") + QLatin1String(scope.digest);
}
Params paramsOf(const Scope &scope)
{
    // No parameter is named for a scope that does not use :ck, so its statement gets just the ones
    // it contains.
    if (!scope.warehouse)
        return {};
    // A typed null keeps :ck among the parameters and binds it as NULL, unlike the empty list
    // above, which names no parameter at all.
    if (QLatin1String(scope.warehouse) == QLatin1String("<null>"))
        return {{"ck", QVariant(QMetaType(QMetaType::QString))}};
    return {{"ck", QString::fromLatin1(scope.warehouse)}};
}

// Maps the first column to the rest, so values can be compared without regard to row order. Of two
// rows with the same key only the last is kept; a doubled key therefore shows in the order lists
// of compareScope(), not here.
QMap<QString, QVariantList> byKey(const QVector<QVariantList> &rows)
{
    QMap<QString, QVariantList> map;
    for (const QVariantList &row : rows)
        map.insert(row.value(0).toString(), row.mid(1));
    return map;
}

// NULL equals only NULL, so a 0 in place of a missing sum is a difference. Numbers may differ by a
// billionth of their size, and by 1e-9 for values below 1, because adding the same doubles in
// another order can change the last digits: for a sum of 2000 the room is 0.000002.
bool same(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    const double x = a.toDouble();
    const double y = b.toDouble();
    return std::fabs(x - y) <= 1e-9 * std::max(1.0, std::fabs(x));
}

// The periods every comparison reads: whole days, days cut by times, one day, none.
struct Period {
    const char *from;
    const char *to;
};
// Dates are compared as text, so the sources answer differently. "2026-03-03" to "2026-03-03"
// takes the retail and statistics lines of that day but no till line, whose document reads
// "2026-03-03 08:15:00" and sorts after the bare date. In the period cut by times, day 2 gives the
// till documents from 12:15 on and day 5 only the one of 08:15. The reversed period must give
// nothing, and the widest one takes in everything.
const Period Periods[] = {
    {"2026-03-01", "2026-03-31 23:59:59"}, {"2026-03-02 12:00:00", "2026-03-05 09:30:00"},
    {"2026-03-03", "2026-03-03"},          {"2026-03-03", "2026-03-04"},
    {"2026-03-05", "2026-03-02"},          {"2025-01-01", "2027-01-01"},
};

// lsxssp_ck: the retail lines per goods item and warehouse, with the weighed quantity as profit.
const char *const Sources[] = {"posxssp", "lsxssp", "tempxsph", "lsxssp_ck"};

} // namespace

// The expected values are worked out from the lines in the same database at the moment of each
// comparison, not written down, so a test may change lines freely and compare again. A typical
// test packs days with refreshSalesDigest(), disturbs something and then calls compareAll() and
// compareLines().
class TestSalesDigest : public QObject
{
    Q_OBJECT

  private:
    // Owned for one test row: init() makes it and cleanup() drops it. Further connections come
    // from openSecond() and are declared inside the tests, so they close before the shop goes.
    std::unique_ptr<TestShop> m_shop;

    // Lines over six days of March 2026: goods ids that differ only in case, NULL prices,
    // quantities and amounts, returns (amounts below zero), a document without lines and lines
    // without a document.
    static void fill(TestShop &s)
    {
        int line = 0;
        for (int day = 1; day <= 6; ++day) {
            for (int doc = 0; doc < 4; ++doc) {
                const QString date = QStringLiteral("2026-03-%1").arg(day, 2, 10, QLatin1Char('0'));
                // Day and document number make the id: D13 is document 3 of 1 March, D40 document
                // 0 of 4 March. The statements in changesDropTheirDays_data() rely on this.
                const QString id = QStringLiteral("D%1%2").arg(day).arg(doc);
                // 08:15, 12:15, 16:15 and 20:15, so the times 09:30 and 12:00 in Periods fall
                // between documents of one day.
                const QString time = QStringLiteral(" %1:15:00").arg(8 + doc * 4, 2, 10, QLatin1Char('0'));
                s.exec(QStringLiteral("INSERT INTO posxsd (id, xsrq) VALUES (:id, :d)"),
                       {{"id", id}, {"d", date + time}});
                // Retail documents of warehouse 1, 2 and none.
                s.exec(QStringLiteral("INSERT INTO lsxsd (id, xsrq, ck) VALUES (:id, :d, :ck)"),
                       {{"id", id}, {"d", date}, {"ck", doc == 2 ? QVariant(QMetaType(QMetaType::Int)) : 1 + doc % 2}});
                for (int i = 0; i < 3 + doc; ++i, ++line) {
                    const QString spid =
                        (line % 7 == 0) ? QStringLiteral("g%1").arg(line % 5) : QStringLiteral("G%1").arg(line % 5);
                    const QVariant sl = line % 11 == 0 ? QVariant() : QVariant(1 + line % 3);
                    const QVariant dj = line % 13 == 0 ? QVariant() : QVariant(2.5 + line % 4 * 0.1);
                    const QVariant zje =
                        line % 17 == 0 ? QVariant() : QVariant((line % 9 == 0 ? -1 : 1) * (1.1 + line % 6));
                    const Params p{{"id", id}, {"spid", spid}, {"sl", sl}, {"dj", dj}, {"zje", zje}};
                    s.exec(QStringLiteral(
                               "INSERT INTO posxssp (xsid, spid, sl, dj, zje) VALUES (:id, :spid, :sl, :dj, :zje)"),
                           p);
                    // Discounts: none, 0.85, and NULL.
                    const QVariant dzl =
                        line % 8 == 0 ? QVariant(QMetaType(QMetaType::Double)) : QVariant(line % 3 == 0 ? 0.85 : 1.0);
                    s.exec(QStringLiteral("INSERT INTO lsxssp (xsid, spid, sl, dj, zje, dzl) "
                                          "VALUES (:id, :spid, :sl, :dj, :zje, :dzl)"),
                           p + Params{{"dzl", dzl}});
                    // Sales, customer returns, purchase receipts and returns, of three warehouses
                    // (one written in two cases) and none, with a profit or none.
                    const char *const warehouses[] = {"W1", "w1", "W2", nullptr};
                    const char *const kind = line % 10 == 0   ? "cj"
                                             : line % 10 == 5 ? (line % 20 == 5 ? "xt" : "XT")
                                             : line % 23 == 0 ? "ct"
                                             : line % 4       ? "xs"
                                                              : "XS";
                    // Neighbouring lines share a warehouse: 0 and 1 have "W1", 2 and 3 "w1", 4 and
                    // 5 "W2", 6 and 7 none.
                    const char *const ck = warehouses[(line / 2) % 4];
                    s.exec(QStringLiteral("INSERT INTO tempxsph (bz, kdrq, spid, spmc, sl, zje, lr, ck) "
                                          "VALUES (:bz, :d, :spid, :spmc, :sl, :zje, :lr, :ck)"),
                           {{"bz", QString::fromLatin1(kind)},
                            {"d", date},
                            {"spid", spid},
                            {"spmc", line % 19 == 0 ? QVariant()
                                                    : QVariant(line % 2 ? QStringLiteral("甲") : QStringLiteral("乙"))},
                            {"sl", sl},
                            {"zje", zje},
                            {"lr", line % 29 == 0 ? QVariant() : QVariant((line % 3 - 1) * (0.35 + line % 5))},
                            {"ck", ck ? QVariant(QString::fromLatin1(ck)) : QVariant(QMetaType(QMetaType::QString))}});
                }
            }
        }
        // This document has no lines and must add no group. The line of "NONE" below has no
        // document and so no day; it stays out of the totals until a test inserts that document.
        s.exec(QStringLiteral("INSERT INTO posxsd (id, xsrq) VALUES ('EMPTY', '2026-03-03 10:00:00')"));
        s.exec(QStringLiteral("INSERT INTO posxssp (xsid, spid, sl, zje) VALUES ('NONE', 'G1', 5, 5)"));
    }

    // Compares line_totals() with the lines over every period and source.
    void compareAll(const char *state)
    {
        // Six scopes for the statistics lines and one for each of the other three sources, each
        // over six periods: 54 comparisons for one state of the shop. The state text goes into the
        // failure message and is what tells which of a test's many calls went wrong.
        for (const char *source : Sources) {
            // The statistics lines in every scope, the others as they are.
            const bool scoped = QLatin1String(source) == QLatin1String("tempxsph");
            for (const Scope &scope : Scopes) {
                // The loop variable is a reference into Scopes, so comparing addresses tells
                // whether it is the first entry.
                if (!scoped && &scope != &Scopes[0])
                    continue;
                compareScope(state, source, scope);
            }
        }
    }

    void compareScope(const char *state, const char *source, const Scope &scope)
    {
        {
            for (const Period &p : Periods) {
                // The period and the scope's parameters serve both statements; the digest's adds
                // only the name of the source.
                const Params period =
                    Params{{"d1", QString::fromLatin1(p.from)}, {"d2", QString::fromLatin1(p.to)}} + paramsOf(scope);
                const auto expected = byKey(m_shop->rows(referenceOf(QString::fromLatin1(source), scope), period));
                const auto actual =
                    byKey(m_shop->rows(digestOf(scope), Params{{"ly", QString::fromLatin1(source)}} + period));
                const QString where = QStringLiteral("%1, %2 (%5), %3..%4")
                                          .arg(QLatin1String(state), QLatin1String(source), QLatin1String(p.from),
                                               QLatin1String(p.to), QLatin1String(scope.name));
                // Rows in the order of their keys, as GROUP BY gives them.
                const QString ordered =
                    referenceOf(QString::fromLatin1(source), scope) +
                    (QLatin1String(source) == QLatin1String("tempxsph")    ? QStringLiteral(" ORDER BY l.spid, l.spmc")
                     : QLatin1String(source) == QLatin1String("lsxssp_ck") ? QStringLiteral(" ORDER BY l.spid, l.ck")
                                                                           : QStringLiteral(" ORDER BY l.spid"));
                // Order is compared on its own, as whole lists, because byKey() sorts and would
                // hide it. The lists also show a row that is missing or given twice.
                QStringList expectedOrder;
                for (const QVariantList &row : m_shop->rows(ordered, period))
                    expectedOrder << row.value(0).toString();
                QStringList actualOrder;
                for (const QVariantList &row :
                     m_shop->rows(digestOf(scope), Params{{"ly", QString::fromLatin1(source)}} + period))
                    actualOrder << row.value(0).toString();
                QVERIFY2(actualOrder == expectedOrder, qPrintable(where));
                // Asked goods item by goods item, the same rows.
                const QString table = QString::fromLatin1(source).section(QLatin1Char('_'), 0, 0);
                // Reads the totals once more with a goods id as fourth argument. SQLite does not
                // reorder a CROSS JOIN, so the function is asked once for each id on the left. The
                // ids are in lower case while the lines hold both spellings, and some have no line
                // in the period and must add no row. The statement is made from digestOf() by text
                // replacement, so its FROM has to stay worded as in Digest. "lsxssp_ck" takes its
                // ids from the table "lsxssp".
                const auto keyed = byKey(m_shop->rows(
                    digestOf(scope).replace(QStringLiteral("FROM line_totals(:ly, :d1, :d2) t"),
                                            QStringLiteral("FROM (SELECT DISTINCT lower(spid) AS k FROM %1) g "
                                                           "CROSS JOIN line_totals(:ly, :d1, :d2, g.k) t")
                                                .arg(table)),
                    Params{{"ly", QString::fromLatin1(source)}} + period));
                // Compared with the map's own equality, not with same(): both sides come from the
                // digest.
                QVERIFY2(keyed == actual, qPrintable(where));
                // The sets of keys come first, so that a missing or extra group is named as such
                // instead of showing up as a row of empty values below.
                QVERIFY2(expected.keys() == actual.keys(),
                         qPrintable(where + QStringLiteral(": keys ") + actual.keys().join(',') +
                                    QStringLiteral(" / ") + expected.keys().join(',')));
                for (auto it = expected.begin(); it != expected.end(); ++it) {
                    const QVariantList &a = actual.value(it.key());
                    // The column number in the message counts from after the key: 0 is n, 1 is sl,
                    // 2 is zje, and so on in the order of Digest.
                    for (int c = 0; c < it.value().size(); ++c)
                        QVERIFY2(same(a.value(c), it.value().value(c)),
                                 qPrintable(where + QStringLiteral(": %1 column %2: %3, not %4")
                                                        .arg(it.key())
                                                        .arg(c)
                                                        .arg(a.value(c).toString(), it.value().value(c).toString())));
                }
            }
        }
    }

    // Compares line_rows() with the lines over every period, for the tables grouped by goods
    // item: the same lines, key by key.
    void compareLines(const char *state)
    {
        // Gives each line as one text and sorts them, since no order of the lines is asked for
        // here. Equal lines stay in the list as often as they occur, so a line given twice or
        // dropped is a difference even when its twin is present.
        const auto texts = [this](const QString &sql, const Params &params) {
            QStringList out;
            for (const QVariantList &row : m_shop->rows(sql, params))
                out << row.value(0).toString();
            out.sort();
            return out;
        };
        // The values go in as text, without the tolerance used for sums: a line's numbers have to
        // come back as they were stored. "-" stands for NULL and cannot be confused with 0.
        const QString line = QStringLiteral("lower(l.spid) || '|' || ifnull(l.sl, '-') || '|' || ifnull(l.zje, '-') || "
                                            "'|' || ifnull(l.dj, '-')");
        // Only these two, as line_rows() refuses the statistics lines (see
        // unknownLinesAreAnError()).
        for (const char *source : {"posxssp", "lsxssp"}) {
            const QString lines = QString::fromLatin1(source);
            const QString documents =
                lines == QLatin1String("posxssp") ? QStringLiteral("posxsd") : QStringLiteral("lsxsd");
            for (const Period &p : Periods) {
                const Params period{{"d1", QString::fromLatin1(p.from)}, {"d2", QString::fromLatin1(p.to)}};
                const QStringList expected =
                    texts(QStringLiteral(
                              "SELECT %1 FROM %2 d INNER JOIN %3 l ON l.xsid = d.id WHERE d.xsrq BETWEEN :d1 AND :d2")
                              .arg(line, documents, lines),
                          period);
                // line_rows() takes one goods id at a time, so the ids of the whole table are fed
                // to it. An id without lines in the period adds nothing.
                const QStringList actual =
                    texts(QStringLiteral("SELECT %1 FROM (SELECT DISTINCT lower(spid) AS k FROM %2) g "
                                         "CROSS JOIN line_rows(:ly, :d1, :d2, g.k) l")
                              .arg(line, lines),
                          Params{{"ly", lines}} + period);
                QVERIFY2(actual == expected,
                         qPrintable(QStringLiteral("%1, %2, %3..%4: ")
                                        .arg(QLatin1String(state), lines, QLatin1String(p.from), QLatin1String(p.to)) +
                                    actual.join(QLatin1Char(' ')) + QStringLiteral(" / ") +
                                    expected.join(QLatin1Char(' '))));
            }
        }
    }

    // The stamp of each source's keys, by source.
    QMap<QString, QString> stamps()
    {
        QMap<QString, QString> out;
        for (const QVariantList &row : m_shop->rows(QStringLiteral("SELECT ly, stamp FROM sales_digest_sources")))
            out.insert(row.value(0).toString(), row.value(1).toString());
        return out;
    }

    // There is one block per source and packed day, so this is the number of days packed; after
    // fill() it is at most 6.
    int blocks(const QString &source)
    {
        return m_shop->count(QStringLiteral("sales_digest_blocks"), QStringLiteral("ly = :ly"), {{"ly", source}});
    }

  private slots:
    // QtTest calls init() and cleanup() around each row of a data-driven test as well, so no row
    // sees the blocks or edits of the one before.
    void init()
    {
        m_shop = std::make_unique<TestShop>();
        fill(*m_shop);
    }
    void cleanup() { m_shop.reset(); }

    void totalsEqualTheLinesPackedOrNot()
    {
        compareAll("nothing packed");
        compareLines("nothing packed");
        // Packing stops before the given day: the last day stays unpacked.
        const int packed = shop::refreshSalesDigest(m_shop->db(), QDate(2026, 3, 6));
        // Days 1 to 5 for each of the four sources in Sources.
        QCOMPARE(packed, 5 + 5 + 5 + 5);
        QCOMPARE(blocks(QStringLiteral("posxssp")), 5);
        compareAll("packed up to 03-05");
        compareLines("packed up to 03-05");
        // Asked again with the same day there is nothing left to pack. The next call has a later
        // limit and adds the sixth day alone.
        QCOMPARE(shop::refreshSalesDigest(m_shop->db(), QDate(2026, 3, 6)), 0);
        shop::refreshSalesDigest(m_shop->db(), QDate(2027, 1, 1));
        QCOMPARE(blocks(QStringLiteral("lsxssp")), 6);
        compareAll("all packed");
        compareLines("all packed");
    }

    // Each change drops the blocks of the days it touches, and only those; the totals follow
    // the change before and after the days are packed again.
    void changesDropTheirDays_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("dropped"); // source:day (lsxssp's days are lsxssp_ck's too)
        // D40 belongs to 4 March. Only "lsxssp" is named in such rows; the test adds the same day
        // of "lsxssp_ck", which is built from the same lines.
        QTest::newRow("a retail line's discount")
            << "UPDATE lsxssp SET dzl = 0.5 WHERE rowid = (SELECT min(rowid) FROM lsxssp WHERE xsid = 'D40')"
            << QStringList{"lsxssp:2026-03-04"};
        // Only the totals per warehouse depend on this column, so "lsxssp" keeps its day. D13 has
        // warehouse 2 from fill() already (1 + 3 % 2), so writing the column is enough to drop the
        // block, even with the same value.
        QTest::newRow("a retail document's warehouse")
            << "UPDATE lsxsd SET ck = 2 WHERE id = 'D13'" << QStringList{"lsxssp_ck:2026-03-01"};
        // No source reads the cashier, and an edit of such a column must not cost a packed day.
        QTest::newRow("a retail document's cashier") << "UPDATE lsxsd SET czy = 'x' WHERE id = 'D13'" << QStringList{};
        QTest::newRow("a bill line added")
            << "INSERT INTO posxssp (xsid, spid, sl, dj, zje) VALUES ('D30', 'G9', 2, 3, 6)"
            << QStringList{"posxssp:2026-03-03"};
        QTest::newRow("a line's quantity")
            << "UPDATE lsxssp SET sl = 40 WHERE rowid = (SELECT min(rowid) FROM lsxssp WHERE xsid = 'D20')"
            << QStringList{"lsxssp:2026-03-02"};
        // Both days change: the one the line leaves (D11, 1 March) and the one it joins (D50, 5
        // March).
        QTest::newRow("a line moved to another bill") << "UPDATE posxssp SET xsid = 'D50' WHERE xsid = 'D11'"
                                                      << QStringList{"posxssp:2026-03-01", "posxssp:2026-03-05"};
        QTest::newRow("a bill's lines deleted")
            << "DELETE FROM posxssp WHERE xsid = 'D42'" << QStringList{"posxssp:2026-03-04"};
        // The lines stay in their table but have no date any more, so they leave the totals of 1
        // March.
        QTest::newRow("a document deleted, its lines kept")
            << "DELETE FROM lsxsd WHERE id = 'D13'" << QStringList{"lsxssp:2026-03-01"};
        QTest::newRow("a bill moved to another day")
            << "UPDATE posxsd SET xsrq = '2026-03-06 09:00:00' WHERE id = 'D21'"
            << QStringList{"posxssp:2026-03-02", "posxssp:2026-03-06"};
        // REPLACE removes the old row without an UPDATE, and SQLite runs delete triggers for it
        // only when recursive triggers are switched on. The old day, 2 March, has to be dropped
        // all the same.
        QTest::newRow("a replaced document row")
            << "INSERT OR REPLACE INTO posxsd (id, xsrq) VALUES ('D21', '2026-03-06 09:00:00')"
            << QStringList{"posxssp:2026-03-02", "posxssp:2026-03-06"};
        QTest::newRow("a document renumbered")
            << "UPDATE lsxsd SET id = 'X' WHERE id = 'D33'" << QStringList{"lsxssp:2026-03-03"};
        // fill() left a line for "NONE" without a document. This insert gives it a date, so a
        // document alone can change the totals of a day.
        QTest::newRow("a document for lines that had none")
            << "INSERT INTO posxsd (id, xsrq) VALUES ('NONE', '2026-03-02 23:00:00')"
            << QStringList{"posxssp:2026-03-02"};
        QTest::newRow("a statistics line's date") << "UPDATE tempxsph SET kdrq = '2026-03-01' WHERE rowid = (SELECT "
                                                     "min(rowid) FROM tempxsph WHERE kdrq = '2026-03-04' AND bz = 'xs')"
                                                  << QStringList{"tempxsph:2026-03-01", "tempxsph:2026-03-04"};
        // Purchases and purchase returns are in none of the digest's readings, so adding one
        // leaves the packed days alone.
        QTest::newRow("a statistics line of a purchase")
            << "INSERT INTO tempxsph (bz, kdrq, spid, sl, zje) VALUES ('cj', '2026-03-02', 'G1', 1, 1)"
            << QStringList{};
        QTest::newRow("a statistics sale line deleted") << "DELETE FROM tempxsph WHERE rowid = (SELECT min(rowid) FROM "
                                                           "tempxsph WHERE kdrq = '2026-03-05' AND bz = 'XS')"
                                                        << QStringList{"tempxsph:2026-03-05"};
        QTest::newRow("a statistics return line") << "INSERT INTO tempxsph (bz, kdrq, spid, spmc, sl, zje, lr, ck) "
                                                     "VALUES ('xt', '2026-03-02', 'G1', '甲', -1, -2, -0.5, 'W2')"
                                                  << QStringList{"tempxsph:2026-03-02"};
        QTest::newRow("a statistics line of a purchase return")
            << "INSERT INTO tempxsph (bz, kdrq, spid, sl, zje) VALUES ('CT', '2026-03-02', 'G1', -1, -1)"
            << QStringList{};
        QTest::newRow("a statistics line's warehouse")
            << "UPDATE tempxsph SET ck = 'W9' WHERE rowid = (SELECT min(rowid) FROM tempxsph "
               "WHERE kdrq = '2026-03-04' AND bz = 'xt')"
            << QStringList{"tempxsph:2026-03-04"};
        QTest::newRow("a statistics line's profit")
            << "UPDATE tempxsph SET lr = 99 WHERE rowid = (SELECT max(rowid) FROM tempxsph "
               "WHERE kdrq = '2026-03-01' AND bz = 'xs')"
            << QStringList{"tempxsph:2026-03-01"};
        // The line leaves the digest by its kind alone, with date and amounts unchanged, so the
        // kind as it was before the update has to be looked at too.
        QTest::newRow("a sale line made a purchase")
            << "UPDATE tempxsph SET bz = 'cj' WHERE rowid = (SELECT max(rowid) FROM tempxsph "
               "WHERE kdrq = '2026-03-03' AND bz = 'xs')"
            << QStringList{"tempxsph:2026-03-03"};
    }
    void changesDropTheirDays()
    {
        QFETCH(QString, change);
        QFETCH(QStringList, dropped);
        // Goes through a copy because the list grows inside the loop. mid(6) cuts off "lsxssp" and
        // keeps the colon, so "lsxssp:2026-03-04" adds "lsxssp_ck:2026-03-04".
        for (const QString &d : QStringList(dropped))
            if (d.startsWith(QLatin1String("lsxssp:")))
                dropped << QStringLiteral("lsxssp_ck") + d.mid(6);
        shop::refreshSalesDigest(m_shop->db(), QDate(2027, 1, 1));
        const QStringList before = m_shop->dump(QStringLiteral("sales_digest_blocks"));
        const auto daysOf = [&] {
            QStringList days;
            for (const QVariantList &row :
                 m_shop->rows(QStringLiteral("SELECT ly || ':' || rq FROM sales_digest_blocks ORDER BY 1")))
                days << row.value(0).toString();
            return days;
        };
        const QStringList packed = daysOf();
        m_shop->exec(change);
        QStringList expected = packed;
        for (const QString &d : dropped)
            expected.removeOne(d);
        // Equality of the whole lists shows both halves: the named days are gone, and no other day
        // of any source went with them.
        QCOMPARE(daysOf(), expected);
        compareAll("after the change");
        compareLines("after the change");
        shop::refreshSalesDigest(m_shop->db(), QDate(2027, 1, 1));
        compareAll("packed again");
        compareLines("packed again");
        // Where nothing was to be dropped, the packing in between must have found nothing to do,
        // so the blocks are the same as before the change.
        if (dropped.isEmpty())
            QCOMPARE(m_shop->dump(QStringLiteral("sales_digest_blocks")), before);
    }

    // A block that cannot be read is passed over: its day is read from the lines.
    void aDamagedBlockIsReadFromTheLines_data()
    {
        // An SQL expression for the new contents, written in terms of the present block sj, so the
        // damage lands in a real block.
        QTest::addColumn<QString>("block");
        QTest::addColumn<bool>("packedAgain"); // a block of another kind is packed again
        QTest::newRow("empty") << "x''" << true;
        QTest::newRow("another kind") << "x'4c4431030000000000000000'" << true;
        // From here on the block still begins as a current one does. Packing does not look further
        // and leaves it in place, so readers go on taking that day from the lines.
        QTest::newRow("cut short") << "substr(sj, 1, length(sj) - 3)" << false;
        // Replaces bytes 9 to 12 and keeps the length, so the length cannot give the damage away;
        // the next row does the same with byte 13 alone.
        QTest::newRow("first line's key out of range") << "substr(sj, 1, 8) || x'ff000000' || substr(sj, 13)" << false;
        QTest::newRow("a value of an unknown kind") << "substr(sj, 1, 12) || x'ff' || substr(sj, 14)" << false;
        QTest::newRow("a byte too many") << "sj || x'00'" << false;
    }
    void aDamagedBlockIsReadFromTheLines()
    {
        QFETCH(QString, block);
        QFETCH(bool, packedAgain);
        shop::refreshSalesDigest(m_shop->db(), QDate(2027, 1, 1));
        const QStringList packed = m_shop->dump(QStringLiteral("sales_digest_blocks"));
        // There is no condition on the source, so the block of 3 March is damaged in all four.
        m_shop->exec(QStringLiteral("UPDATE sales_digest_blocks SET sj = %1 WHERE rq = '2026-03-03'").arg(block));
        compareAll("damaged");
        compareLines("damaged");
        // The day of each source with lines (posxssp, lsxssp, tempxsph, lsxssp_ck).
        QCOMPARE(shop::refreshSalesDigest(m_shop->db(), QDate(2027, 1, 1)), packedAgain ? 4 : 0);
        if (packedAgain)
            QCOMPARE(m_shop->dump(QStringLiteral("sales_digest_blocks")).size(), packed.size());
        compareAll("after packing");
    }

    // Keys numbered by a packing that was rolled back are numbered again for other goods: a
    // connection that read the first numbering reads the second.
    void keysOfARolledBackPackingAreReadAgain()
    {
        // Days 1 to 3 are packed and stay so; the key numbers at stake are those given after this
        // point.
        shop::refreshSalesDigest(m_shop->db(), QDate(2026, 3, 4));
        compareAll("packed up to 03-03");
        {
            // N1 is a new goods id, so packing 5 March inside the transaction numbers a new key,
            // and compareAll() makes this connection read it. The rollback takes the number back
            // from the file, but not from what the connection has already read.
            db::Transaction t(m_shop->db());
            m_shop->exec(QStringLiteral("INSERT INTO posxssp (xsid, spid, sl, dj, zje) VALUES ('D50', 'N1', 1, 1, 1)"));
            shop::refreshSalesDigest(m_shop->db(), QDate(2026, 3, 7));
            compareAll("packed, not committed");
            t.rollback();
        }
        // M1 is new as well and can get the number N1 had. compareAll() compares keys by name, so
        // a reading with the old numbering would show this line under N1.
        m_shop->exec(QStringLiteral("INSERT INTO posxssp (xsid, spid, sl, dj, zje) VALUES ('D50', 'M1', 2, 2, 4)"));
        shop::refreshSalesDigest(m_shop->db(), QDate(2026, 3, 7));
        compareAll("packed again");
        QCOMPARE(m_shop
                     ->value(QStringLiteral("SELECT count(*) FROM line_totals('posxssp', '2026-03-01', '2026-03-07') "
                                            "WHERE spid IN ('N1', 'M1')"))
                     .toInt(),
                 1);
    }

    // The lines and totals a connection keeps of a period follow what another program saves.
    void keptLinesFollowAnotherProgramsSave()
    {
        shop::refreshSalesDigest(m_shop->db(), QDate(2027, 1, 1));
        // fill() uses the ids 0 to 4 only, so G9 has no lines yet. The two statements spell it
        // "G9" and "g9", and both must find it.
        const QString count =
            QStringLiteral("SELECT count(*) FROM line_rows('posxssp', '2026-03-01', '2026-03-31', 'G9')");
        const QString totals =
            QStringLiteral("SELECT count(*) FROM line_totals('posxssp', '2026-03-01', '2026-03-31', 'g9')");
        // Asked before the other connection writes, so that there is something kept which the save
        // has to make outdated; without these two readings the later ones would be first readings.
        QCOMPARE(m_shop->value(count).toInt(), 0);
        QCOMPARE(m_shop->value(totals).toInt(), 0);
        auto other = m_shop->openSecond();
        // A connection of its own stands for the other program. Document D30 is of 3 March, inside
        // the period asked for.
        db::exec(*other, QStringLiteral("INSERT INTO posxssp (xsid, spid, sl, dj, zje) VALUES ('D30', 'G9', 2, 3, 6)"));
        QCOMPARE(m_shop->value(count).toInt(), 1);
        QCOMPARE(m_shop->value(totals).toInt(), 1);
        compareLines("after another program's save");
        compareAll("after another program's save");
    }

    // A reader whose view began before another connection saved a new goods item's line and
    // packed its day again reads the totals of its own view (the old block, without the new
    // key, though the packing connection shares the keys it read with the program's other
    // connections), and the new line once its view moves on.
    void aReaderKeepsItsViewWhileAnotherPacks()
    {
        shop::refreshSalesDigest(m_shop->db(), QDate(2026, 3, 7));
        auto reader = m_shop->openSecond();
        const QString totals = QStringLiteral(
            "SELECT count(*), total(sl), total(zje) FROM line_totals('posxssp', '2026-03-01', '2026-03-31 23:59:59')");
        const QString fresh = QStringLiteral("SELECT count(*) FROM line_totals('posxssp', '2026-03-01', "
                                             "'2026-03-31 23:59:59') WHERE spid = 'N1'");
        // The count and both sums as text, so that two readings can be compared as wholes, to the
        // last digit shown.
        const auto sums = [&](db::Connection &c) {
            db::Query q(c, totals);
            q.open();
            return QStringList{q.value(0, 0).toString(), q.value(0, 1).toString(), q.value(0, 2).toString()};
        };
        const QStringList before = sums(*reader);
        QCOMPARE(before, sums(m_shop->db()));

        // A plain BEGIN takes no view in SQLite; the first reading after it does. That is why the
        // count below has to come before the other connection's insert.
        db::exec(*reader, QStringLiteral("BEGIN"));
        QCOMPARE(db::scalar(*reader, fresh).toInt(), 0); // the reader's view begins here
        m_shop->exec(QStringLiteral("INSERT INTO posxssp (xsid, spid, sl, dj, zje) VALUES ('D50', 'N1', 7, 1, 7)"));
        shop::refreshSalesDigest(m_shop->db(), QDate(2026, 3, 7)); // packs the day again, numbers the new key
        // The writer already finds N1 in the block it packed, while the reader, asked at the same
        // moment, must neither see the new key nor have its sums moved.
        QCOMPARE(db::scalar(m_shop->db(), fresh).toInt(), 1);
        QCOMPARE(db::scalar(*reader, fresh).toInt(), 0);
        QCOMPARE(sums(*reader), before);
        db::exec(*reader, QStringLiteral("COMMIT"));

        // After COMMIT the next statement takes a new view, and from here both connections must
        // agree. The last check makes sure the sums did change, as otherwise the equality before
        // would prove little.
        QCOMPARE(db::scalar(*reader, fresh).toInt(), 1);
        QCOMPARE(sums(*reader), sums(m_shop->db()));
        QVERIFY(sums(*reader) != before);
        compareAll("after a new goods item's line was packed");
    }

    // A source whose definition changed since its days were packed (its stored fingerprint is
    // another) loses its blocks and keys at the next upgrade or open, and gets its triggers
    // again; the other sources keep theirs. What it reads then are its lines.
    void aChangedSourceDefinitionDropsItsBlocks()
    {
        shop::refreshSalesDigest(m_shop->db(), QDate(2027, 1, 1));
        QVERIFY(shop::salesDigestSourcesCurrent(m_shop->db()));
        // Includes the contents of the blocks in hex, so a block of another source that was packed
        // again with other bytes would show, not only a missing one.
        const auto others = [this] {
            QStringList out;
            for (const QVariantList &row : m_shop->rows(
                     QStringLiteral("SELECT ly || ':' || rq || ':' || hs || ':' || hex(sj) FROM sales_digest_blocks "
                                    "WHERE ly <> 'posxssp' ORDER BY 1")))
                out << row.value(0).toString();
            return out;
        };
        const QStringList kept = others();
        // Puts the names and texts of the digest's triggers, sorted by name, into one value, so a
        // single comparison finds a trigger that is missing, extra or worded otherwise. "_" is a
        // wildcard in LIKE, hence the escape.
        const QString triggers =
            QStringLiteral("SELECT group_concat(name || ':' || sql, ';') FROM (SELECT name, sql FROM "
                           "sqlite_master WHERE type = 'trigger' AND name LIKE 'sales!_digest!_%' "
                           "ESCAPE '!' ORDER BY name)");
        const QString made = m_shop->value(triggers).toString();
        const QMap<QString, QString> stampsBefore = stamps();
        // As an older build left them: another fingerprint, a trigger of its own kind.
        m_shop->exec(QStringLiteral("UPDATE sales_digest_sources SET fingerprint = 'older' WHERE ly = 'posxssp'"));
        m_shop->exec(QStringLiteral("DROP TRIGGER sales_digest_posxsd_update"));
        m_shop->exec(QStringLiteral("CREATE TRIGGER sales_digest_posxsd_update AFTER UPDATE OF xsrq ON posxsd "
                                    "BEGIN SELECT 1; END"));
        QVERIFY(!shop::salesDigestSourcesCurrent(m_shop->db()));

        QVERIFY(shop::upgradeShopDatabase(m_shop->db()).isEmpty());
        QVERIFY(shop::salesDigestSourcesCurrent(m_shop->db()));
        QCOMPARE(blocks(QStringLiteral("posxssp")), 0);
        QCOMPARE(m_shop->count(QStringLiteral("sales_digest_keys"), QStringLiteral("ly = 'posxssp'")), 0);
        QCOMPARE(others(), kept);
        QCOMPARE(m_shop->value(triggers).toString(), made);
        // Its keys' history begins again under a new stamp; the others keep theirs.
        QVERIFY(stamps().value(QStringLiteral("posxssp")) != stampsBefore.value(QStringLiteral("posxssp")));
        QVERIFY(!stamps().value(QStringLiteral("posxssp")).isEmpty());
        // Taking the changed source out of both maps leaves the others, whose stamps have to be
        // equal one by one.
        auto othersNow = stamps();
        othersNow.remove(QStringLiteral("posxssp"));
        auto othersBefore = stampsBefore;
        othersBefore.remove(QStringLiteral("posxssp"));
        QCOMPARE(othersNow, othersBefore);
        compareAll("the changed source's blocks dropped");
        shop::refreshSalesDigest(m_shop->db(), QDate(2027, 1, 1));
        QCOMPARE(blocks(QStringLiteral("posxssp")), 6);
        m_shop->exec(QStringLiteral("UPDATE posxsd SET xsrq = '2026-03-06 09:00:00' WHERE id = 'D21'"));
        QCOMPARE(blocks(QStringLiteral("posxssp")), 4);
        compareAll("packed under the current definition");
        // Nothing to renew: the file is left as it is.
        const QStringList all = m_shop->dump(QStringLiteral("sales_digest_blocks"));
        // A second upgrade finds the fingerprint current and must not drop or write any block.
        QVERIFY(shop::upgradeShopDatabase(m_shop->db()).isEmpty());
        QCOMPARE(m_shop->dump(QStringLiteral("sales_digest_blocks")), all);
    }

    // A source that is read plain now (the customer returns) loses what an older build kept of it
    // (blocks, keys, fingerprint, triggers) at the next upgrade; the other sources keep theirs.
    void aRetiredSourceIsDroppedOnUpgrade()
    {
        shop::refreshSalesDigest(m_shop->db(), QDate(2027, 1, 1));
        // Taken before the retired source is added by hand, so after the upgrade the tables must
        // be back to exactly this.
        const QStringList kept = m_shop->dump(QStringLiteral("sales_digest_blocks"));
        const QStringList keys = m_shop->dump(QStringLiteral("sales_digest_keys"));
        // As an older build left it.
        m_shop->exec(QStringLiteral("INSERT INTO sales_digest_sources (ly, fingerprint, stamp) "
                                    "VALUES ('xsthsp', 'older', 'x')"));
        m_shop->exec(QStringLiteral(
            "INSERT INTO sales_digest_blocks (ly, rq, hs, sj) VALUES ('xsthsp', '2026-03-01', 1, x'00')"));
        m_shop->exec(
            QStringLiteral("INSERT INTO sales_digest_keys (ly, id, spid, spmc) VALUES ('xsthsp', 0, 'A', NULL)"));
        // One trigger on the lines and one on the documents of the retired source, since both
        // tables once fed it. The search further down for names beginning with "xsth" covers the
        // two.
        for (const char *table : {"xsthsp", "xsthd"})
            m_shop->exec(QStringLiteral("CREATE TRIGGER sales_digest_%1_insert AFTER INSERT ON %1 BEGIN SELECT 1; END")
                             .arg(QLatin1String(table)));
        // A source that is stored but no longer defined makes the shop count as out of date, even
        // though the others are all current.
        QVERIFY(!shop::salesDigestSourcesCurrent(m_shop->db()));

        QVERIFY(shop::upgradeShopDatabase(m_shop->db()).isEmpty());
        QVERIFY(shop::salesDigestSourcesCurrent(m_shop->db()));
        QCOMPARE(m_shop->count(QStringLiteral("sales_digest_sources"), QStringLiteral("ly = 'xsthsp'")), 0);
        QCOMPARE(m_shop->dump(QStringLiteral("sales_digest_blocks")), kept);
        QCOMPARE(m_shop->dump(QStringLiteral("sales_digest_keys")), keys);
        QCOMPARE(m_shop
                     ->value(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'trigger' "
                                            "AND (name LIKE 'sales!_digest!_xsth%' ESCAPE '!')"))
                     .toInt(),
                 0);
        // A new shop has no trigger of it either.
        testing::TestShop fresh;
        QCOMPARE(fresh
                     .value(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'trigger' "
                                           "AND (name LIKE 'sales!_digest!_xsth%' ESCAPE '!')"))
                     .toInt(),
                 0);
        compareAll("after the retired source was dropped");
    }

    // A seeded sequence of random edits of lines and documents (the ways the programs write
    // them, and some they do not), with packings between: after each step line_totals() and
    // line_rows() give what the lines themselves give.
    void randomEditsKeepTheTotals_data()
    {
        QTest::addColumn<uint>("seed");
        // Fixed seeds, each named in its row, so a failing sequence can be run again step by step.
        for (const uint seed : {1u, 7u, 2026u})
            QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed;
    }
    void randomEditsKeepTheTotals()
    {
        QFETCH(uint, seed);
        std::mt19937 random(seed);
        // Gives 0 to n - 1. The numbers of std::mt19937 are laid down by the C++ standard while
        // those of its distributions are not, so taking the remainder gives the same sequence with
        // any library.
        const auto pick = [&random](int n) { return int(random() % unsigned(n)); };
        // Each statement names the parameters it wants from the list below. Several may hit
        // nothing, for example a document that was deleted some steps earlier; that counts as a
        // step like any other.
        const char *const edits[] = {
            "INSERT INTO posxssp (xsid, spid, sl, dj, zje) VALUES (:doc, :goods, :n, :price, :amount)",
            "INSERT INTO lsxssp (xsid, spid, sl, dj, zje) VALUES (:doc, :goods, :n, :price, :amount)",
            "UPDATE posxssp SET sl = :n, zje = :amount WHERE rowid = (SELECT min(rowid) FROM posxssp WHERE xsid = "
            ":doc)",
            "UPDATE lsxssp SET spid = :goods WHERE rowid = (SELECT max(rowid) FROM lsxssp WHERE xsid = :doc)",
            "DELETE FROM lsxssp WHERE rowid = (SELECT min(rowid) FROM lsxssp WHERE xsid = :doc)",
            "UPDATE posxsd SET xsrq = :day || ' 10:30:00' WHERE id = :doc",
            "UPDATE lsxsd SET xsrq = :day WHERE id = :doc",
            "INSERT OR REPLACE INTO posxsd (id, xsrq) VALUES (:doc, :day || ' 18:00:00')",
            "DELETE FROM lsxsd WHERE id = :doc",
            "INSERT OR IGNORE INTO lsxsd (id, xsrq) VALUES (:doc, :day)",
            "UPDATE OR IGNORE posxsd SET id = :doc WHERE id = (SELECT min(id) FROM posxsd WHERE xsrq >= :day)",
            "INSERT INTO tempxsph (bz, kdrq, spid, spmc, sl, zje) VALUES ('xs', :day, :goods, '甲', :n, :amount)",
            "UPDATE tempxsph SET kdrq = :day WHERE rowid = (SELECT min(rowid) FROM tempxsph WHERE spid = :goods)",
            "UPDATE tempxsph SET bz = 'cj' WHERE rowid = (SELECT max(rowid) FROM tempxsph WHERE spid = :goods)",
            "DELETE FROM tempxsph WHERE rowid = (SELECT max(rowid) FROM tempxsph WHERE kdrq = :day)",
            "INSERT INTO tempxsph (bz, kdrq, spid, spmc, sl, zje, lr, ck) "
            "VALUES ('xt', :day, :goods, '乙', :n, :amount, :price, 'w2')",
            "UPDATE tempxsph SET ck = 'W1', lr = :price WHERE rowid = (SELECT min(rowid) FROM tempxsph WHERE spid = "
            ":goods)",
        };
        for (int step = 0; step < 25; ++step) {
            QString done;
            // About one step in four packs. The limit runs from 1 to 7 March, so a packing may
            // cover no day at all, some of them or all six, and later edits meet packed and
            // unpacked days alike.
            if (pick(4) == 0) {
                shop::refreshSalesDigest(m_shop->db(), QDate(2026, 3, 1 + pick(7)));
                done = QStringLiteral("packing");
            } else {
                const QString sql = QString::fromUtf8(edits[pick(int(std::size(edits)))]);
                // The ranges go beyond what fill() wrote: documents end in 0 to 4 though only 0 to
                // 3 exist, and goods run from 0 to 6 though only 0 to 4 exist. So lines without a
                // document and new keys turn up as well. Quantity, price and amount are NULL one
                // time in five, and amounts run from -1.75 to 6.25.
                const Params all{
                    {"doc", QStringLiteral("D%1%2").arg(1 + pick(6)).arg(pick(5))},
                    {"goods", QStringLiteral("%1%2").arg(pick(2) ? QLatin1Char('G') : QLatin1Char('g')).arg(pick(7))},
                    {"day", QStringLiteral("2026-03-%1").arg(1 + pick(6), 2, 10, QLatin1Char('0'))},
                    {"n", pick(5) == 0 ? QVariant() : QVariant(1 + pick(4))},
                    {"price", pick(5) == 0 ? QVariant() : QVariant(1.5 + pick(3))},
                    {"amount", pick(5) == 0 ? QVariant() : QVariant(pick(9) - 2 + 0.25)}};
                Params used;
                // All values are drawn at each step, used or not, and then only those the
                // statement names are bound.
                for (const auto &p : all)
                    if (sql.contains(QLatin1Char(':') + p.first))
                        used << p;
                m_shop->exec(sql, used);
                done = sql;
            }
            // Held in a variable because compareAll() and compareLines() take a bare pointer,
            // which has to stay valid through both calls.
            const QByteArray state = QStringLiteral("seed %1, step %2 (%3)").arg(seed).arg(step).arg(done).toUtf8();
            compareAll(state.constData());
            compareLines(state.constData());
        }
    }

    // A backup of another shop restored over this one (the engine writes its pages into the same
    // file: same path, same inode) is read with its own keys, not with those this program's
    // connections read of the history it replaced, though the two number as many keys and
    // their highest key alike.
    void aRestoredHistoryIsReadWithItsOwnKeys()
    {
        const QString path = m_shop->databasePath();
        const QString backup = QDir(m_shop->dir()).filePath(QStringLiteral("other.bak"));
        {
            TestShop other;
            fill(other);
            // The only difference between the two shops: one goods id has another name. Both
            // therefore get the same number of keys in the digest, and only the name behind one
            // number differs.
            other.exec(QStringLiteral("UPDATE posxssp SET spid = 'Q0' WHERE spid = 'G0'"));
            shop::refreshSalesDigest(other.db(), QDate(2027, 1, 1));
            const QString highest = QStringLiteral("SELECT id || ':' || spid FROM sales_digest_keys "
                                                   "WHERE ly = 'posxssp' ORDER BY id DESC LIMIT 1");
            shop::refreshSalesDigest(m_shop->db(), QDate(2027, 1, 1));
            // These two checks secure the premise of the test: the highest key is alike in both
            // shops while key 0 is not. Telling the histories apart by the number of keys or by
            // the last one would not work here.
            QCOMPARE(other.value(highest), m_shop->value(highest));
            QVERIFY(
                other.value(QStringLiteral("SELECT spid FROM sales_digest_keys WHERE ly = 'posxssp' AND id = 0")) !=
                m_shop->value(QStringLiteral("SELECT spid FROM sales_digest_keys WHERE ly = 'posxssp' AND id = 0")));
            db::backupFile(other.databasePath(), other.key(), backup);
        }
        compareAll("before the restore"); // this connection and the shared keys hold this history's
        // Opened and read before the restore, so this connection too holds keys of the history
        // that is about to be replaced.
        auto second = m_shop->openSecond();
        db::scalar(*second, QStringLiteral("SELECT count(*) FROM line_totals('posxssp', '2026-03-01', '2026-03-31')"));

        db::restoreFile(backup, m_shop->key(), path, {});
        QCOMPARE(m_shop->value(QStringLiteral("SELECT count(*) FROM posxssp WHERE spid = 'Q0'")).toInt() > 0, true);
        compareAll("after the restore");
        compareLines("after the restore");
        // Sums compared to the cent: the digest adds a key's lines in another order.
        const QString all = QStringLiteral("SELECT group_concat(printf('%s:%.2f:%.2f', spid, sl, zje), ' ') FROM "
                                           "line_totals('posxssp', '2026-03-01', '2026-03-31 23:59:59')");
        const QString plain = QStringLiteral(
            "SELECT group_concat(printf('%s:%.2f:%.2f', spid, sl, zje), ' ') FROM (SELECT l.spid, sum(l.sl) AS sl, "
            "sum(l.zje) AS zje FROM posxsd d INNER JOIN posxssp l ON l.xsid = d.id "
            "WHERE d.xsrq BETWEEN '2026-03-01' AND '2026-03-31 23:59:59' GROUP BY l.spid ORDER BY l.spid)");
        // Each connection is compared with its own reading of the lines, so the check does not
        // rest on the first connection having noticed the restore.
        QCOMPARE(db::scalar(*second, all), db::scalar(*second, plain));
        // A connection opened after the restore, and the packing, go on with the restored keys.
        auto third = m_shop->openSecond();
        QCOMPARE(db::scalar(*third, all), db::scalar(*third, plain));
        // A new goods id after the restore: its number has to continue the restored keys. It is
        // packed through the third connection and read through the second, which had begun with
        // the old history.
        m_shop->exec(QStringLiteral("INSERT INTO posxssp (xsid, spid, sl, dj, zje) VALUES ('D30', 'N1', 2, 3, 6)"));
        shop::refreshSalesDigest(*third, QDate(2027, 1, 1));
        QCOMPARE(db::scalar(*second, all), db::scalar(*second, plain));
        compareAll("packed after the restore");
    }

    // Two programs packing the same file at once: each day is packed under the write lock, the
    // keys are numbered once, and the totals are those of the lines.
    void twoPackersAtOnce()
    {
        // Each on a connection of its own thread, as the back office's packer opens one.
        const QString path = m_shop->databasePath();
        const QByteArray key = m_shop->key();
        // An exception that leaves a thread's function ends the program, so each thread puts its
        // own aside. They are read only after both joins.
        std::exception_ptr failed[2];
        const auto pack = [&](std::exception_ptr &failure) {
            try {
                db::Connection c(path, key);
                shop::refreshSalesDigest(c, QDate(2027, 1, 1));
            } catch (...) {
                failure = std::current_exception();
            }
        };
        std::thread first(pack, std::ref(failed[0]));
        std::thread second(pack, std::ref(failed[1]));
        first.join();
        second.join();
        QVERIFY(!failed[0] && !failed[1]);
        auto other = m_shop->openSecond();
        // Six blocks for each source, however the two threads shared the days between them.
        for (const char *source : Sources)
            QCOMPARE(blocks(QString::fromLatin1(source)), 6);
        // GROUP BY counts two NULL names as equal, so this also finds a doubled key in the sources
        // that have no second key.
        QCOMPARE(m_shop
                     ->value(QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM sales_digest_keys "
                                            "GROUP BY ly, spid, spmc HAVING count(*) > 1)"))
                     .toInt(),
                 0);
        // Numbers start at 0 and leave no gap: five keys must have 4 as their highest. A source
        // where this does not hold is counted.
        QCOMPARE(m_shop
                     ->value(QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM sales_digest_keys GROUP BY ly "
                                            "HAVING max(id) + 1 <> count(*))"))
                     .toInt(),
                 0);
        QCOMPARE(shop::refreshSalesDigest(*other, QDate(2027, 1, 1)), 0);
        compareAll("packed by two at once");
        compareLines("packed by two at once");
    }

    // A shop that already holds lines when it gets the digest (version 9, before it) reads them
    // from the lines at once, packs them, and gets a stamp per source; a shop of version 13
    // (before the stamps) keeps its blocks and keys and gets a stamp per source.
    void anUpgradedShopWithLinesReadsThem()
    {
        shop::refreshSalesDigest(m_shop->db(), QDate(2026, 3, 4));
        const QStringList blocksBefore = m_shop->dump(QStringLiteral("sales_digest_blocks"));
        const QStringList keysBefore = m_shop->dump(QStringLiteral("sales_digest_keys"));
        // Takes the shop back to what version 13 had, the column gone and the version lowered,
        // while three packed days stay in it and have to survive the upgrade.
        m_shop->exec(QStringLiteral("ALTER TABLE sales_digest_sources DROP COLUMN stamp"));
        m_shop->exec(QStringLiteral("PRAGMA user_version = 13"));
        QVERIFY(shop::upgradeShopDatabase(m_shop->db()).isEmpty());
        QCOMPARE(m_shop->dump(QStringLiteral("sales_digest_blocks")), blocksBefore);
        QCOMPARE(m_shop->dump(QStringLiteral("sales_digest_keys")), keysBefore);
        QCOMPARE(m_shop
                     ->value(QStringLiteral("SELECT count(DISTINCT stamp) FROM sales_digest_sources "
                                            "WHERE length(stamp) = 32"))
                     .toInt(),
                 5); // every source of the shop, not only those compared here
        compareAll("a version 13 shop upgraded");

        // As version 9 left it: the lines, no digest.
        QStringList dropped;
        // These triggers sit on the sales tables, so dropping the digest's own tables would leave
        // them behind, still naming tables that are gone. They are therefore dropped first, by
        // name.
        for (const QVariantList &row :
             m_shop->rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'trigger' "
                                         "AND name LIKE 'sales!_digest!_%' ESCAPE '!'")))
            dropped << row.value(0).toString();
        for (const QString &name : std::as_const(dropped))
            m_shop->exec(QStringLiteral("DROP TRIGGER %1").arg(name));
        for (const char *table : {"sales_digest_blocks", "sales_digest_keys", "sales_digest_sources"})
            m_shop->exec(QStringLiteral("DROP TABLE %1").arg(QLatin1String(table)));
        m_shop->exec(QStringLiteral("PRAGMA user_version = 9"));
        QVERIFY(shop::upgradeShopDatabase(m_shop->db()).isEmpty());
        QCOMPARE(m_shop->value(QStringLiteral("PRAGMA user_version")).toInt(), shop::schemaVersion());
        QCOMPARE(m_shop->count(QStringLiteral("sales_digest_blocks")), 0);
        QCOMPARE(m_shop
                     ->value(QStringLiteral("SELECT count(DISTINCT stamp) FROM sales_digest_sources "
                                            "WHERE length(stamp) = 32"))
                     .toInt(),
                 5);
        compareAll("a version 9 shop upgraded");
        compareLines("a version 9 shop upgraded");
        // All six days for the four sources compared here; the fifth has no lines in this shop and
        // adds nothing.
        QCOMPARE(shop::refreshSalesDigest(m_shop->db(), QDate(2027, 1, 1)), 4 * 6);
        compareAll("a version 9 shop packed");
        // The upgrade must have made the triggers too: moving D21 drops 2 and 6 March and leaves 4
        // of 6 blocks.
        m_shop->exec(QStringLiteral("UPDATE posxsd SET xsrq = '2026-03-06 09:00:00' WHERE id = 'D21'"));
        QCOMPARE(blocks(QStringLiteral("posxssp")), 4);
        compareAll("a version 9 shop after a change");
    }

    // The packing thread's reading of the year changes nothing in the file, and the room for
    // totals its connection leaves when it closes serves another connection's other period
    // with that period's totals alone.
    void aWarmedYearLeavesTheTotalsAsTheyAre()
    {
        shop::refreshSalesDigest(m_shop->db(), QDate(2026, 3, 5));
        const QStringList blocksBefore = m_shop->dump(QStringLiteral("sales_digest_blocks"));
        const QStringList keysBefore = m_shop->dump(QStringLiteral("sales_digest_keys"));
        {
            auto packing = m_shop->openSecond();
            // Leaving the block closes this connection, which has to happen before "report" is
            // opened below, so that the room it used is free to be taken over.
            shop::warmSalesDigest(*packing, QDate(2026, 3, 31));
        }
        QCOMPARE(m_shop->dump(QStringLiteral("sales_digest_blocks")), blocksBefore);
        QCOMPARE(m_shop->dump(QStringLiteral("sales_digest_keys")), keysBefore);
        // arg() replaces only %1 here; the marks meant for printf have no digit right after the
        // percent sign and stay as they are.
        const QString sums =
            QStringLiteral("SELECT group_concat(printf('%s:%s:%d:%.2f:%.2f:%.2f', lower(spid), spmc, n, sl, zje, "
                           "lr), ' ') FROM (%1)");
        // Two days out of the year just read, with returns and for one warehouse: totals left over
        // from the longer period would be too high. The plain statement below turns the comma into
        // AND for its BETWEEN.
        const QString period = QStringLiteral("'2026-03-02', '2026-03-03'");
        const QString digest =
            sums.arg(QStringLiteral("SELECT * FROM line_totals('tempxsph', %1) t WHERE t.withxt = 1 AND t.ck = 'W1'")
                         .arg(period));
        const QString plain =
            sums.arg(QStringLiteral("SELECT spid, spmc, count(*) AS n, sum(sl) AS sl, sum(zje) AS zje, sum(lr) AS lr "
                                    "FROM tempxsph WHERE kdrq BETWEEN %1 AND bz NOT IN ('ct', 'cj') AND ck = 'W1' "
                                    "GROUP BY spid, spmc ORDER BY spid, spmc")
                         .arg(QString(period).replace(QStringLiteral(", "), QStringLiteral(" AND "))));
        auto report = m_shop->openSecond();
        // Two empty results would be equal as well, so the lines have to give something first.
        QVERIFY(!db::scalar(*report, plain).toString().isEmpty());
        QCOMPARE(db::scalar(*report, digest), db::scalar(*report, plain));
        // Stopped before it reads anything: nothing is read, nothing fails.
        shop::warmSalesDigest(*report, QDate(2026, 3, 31), [] { return false; });
        compareAll("after the year was read");
    }

    void packingStopsWhenAsked()
    {
        int asked = 0;
        // The function answers yes twice and no the third time. How many days lie between two
        // questions is left open, hence a range from 1 to 3. A packing that was stopped is a valid
        // state: the remaining days are read from the lines.
        const int packed = shop::refreshSalesDigest(m_shop->db(), QDate(2027, 1, 1), [&] { return ++asked < 3; });
        QVERIFY(packed >= 1 && packed <= 3);
        compareAll("partly packed");
    }

    void unknownLinesAreAnError()
    {
        // Three ways to ask wrongly: a table that is no source, a call without its period, and
        // line_rows() on the statistics lines, for which only totals exist. Each has to fail
        // rather than give an empty result, which would look like a period without sales.
        QVERIFY_THROWS_EXCEPTION(std::exception, m_shop->rows(QStringLiteral(
                                                     "SELECT * FROM line_totals('spxx', '2026-01-01', '2026-12-31')")));
        QVERIFY_THROWS_EXCEPTION(std::exception, m_shop->rows(QStringLiteral("SELECT * FROM line_totals('posxssp')")));
        QVERIFY_THROWS_EXCEPTION(std::exception, m_shop->rows(QStringLiteral("SELECT * FROM line_rows('tempxsph', "
                                                                             "'2026-01-01', '2026-12-31', 'G1')")));
    }
};

QTEST_GUILESS_MAIN(TestSalesDigest)
#include "tst_sales_digest.moc"
