// The footers of the sales lists that read a leaner form of the list (its amounts without the
// joins that only name a row, or its lines summed per goods item) count and sum exactly the rows
// the list shows, also where a document's customer, warehouse or handler, a line's goods item or
// a bill's member is gone, and whether the days' lines are packed in the digest or not.
#include "backoffice/sales/logic/counter_sales_query.h"
#include "backoffice/sales/logic/sales_query.h"
#include "common/sales_digest/sales_digest.h"
#include "tests/backoffice/sales/sales_fixture.h"

#include <QtTest>
#include <functional>

using namespace salestest;
using testing::TestShop;

namespace
{

using Make = std::function<lists::Statement()>;

// The footer's one row as "n=..;column=..;...".
QString footerRow(TestShop &shop, const lists::Statement &footer, const QStringList &sums)
{
    db::Query q(shop.db(), footer.sql);
    for (const auto &p : footer.params)
        q.bind(p.first, p.second);
    q.open();
    QStringList out{QStringLiteral("n=%1").arg(q.value(0, QStringLiteral("n")).toLongLong())};
    for (const QString &column : sums)
        out << QStringLiteral("%1=%2").arg(column).arg(q.value(0, column).toDouble());
    return out.join(QLatin1Char(';'));
}

// The rows each kind of list is read from, with what makes a joined name go missing.
void addBackOfficeRows(TestShop &shop)
{
    addDocuments(shop);
    // A document of a customer, warehouse and handler since deleted, with a line of a goods
    // item since deleted.
    shop.exec(QStringLiteral("INSERT INTO lsxsd (id, kh, ck, xsrq, yfje, sfje, yhje, jbr, bz, czy) VALUES "
                             "('LS2603130900005', 999, 998, '2026-03-13', 40, 25, NULL, 997, '', '张三')"));
    shop.exec(QStringLiteral("INSERT INTO lsxssp (xsid, spid, dj, sl, zje, dzl, zhje, czy) VALUES "
                             "('LS2603130900005', 'GONE', 8, 5, 40, 1, 40, '张三')"));
    shop.exec(QStringLiteral("INSERT INTO pfxssp (xsid, spid, dj, sl, zje, dzl, zhje, czy) VALUES "
                             "('%1', 'GONE', 3, 2, 6, 1, 6, '李四')")
                  .arg(Wholesale));
}

void addTillRows(TestShop &shop)
{
    addTill(shop);
    // A bill of a member since deleted, with a line of a goods item since deleted and a
    // returned (negative) line.
    shop.exec(QStringLiteral("INSERT INTO posxsd (id, hy, xsrq, yfje, sfje, bz, czy, jbr, rjid) VALUES "
                             "('XS6', 'M404', '2026-03-14 08:00:00', 9, 9, '', '收银B', '小李', '')"));
    shop.exec(QStringLiteral("INSERT INTO posxssp (xsid, spid, dj, sl, dzl, zhje, zje, czy) VALUES "
                             "('XS6', 'GONE', 9, 1, 1, 9, 9, '收银B'), ('XS6', 'A', 10, -1, 1, -10, -10, '收银B')"));
}

} // namespace

class TestSalesFooters : public QObject
{
    Q_OBJECT
  private Q_SLOTS:
    void leanFooterCountsTheListsRows_data()
    {
        QTest::addColumn<bool>("till");
        QTest::addColumn<bool>("packed");
        QTest::addColumn<Make>("make");
        QTest::addColumn<QStringList>("sums");
        QTest::addColumn<QString>("expected");
        const QDateTime from(MonthStart, QTime(0, 0));
        const QDateTime to(Today, QTime(23, 59, 59));
        for (const bool packed : {false, true}) {
            const auto row = [packed](const char *name) {
                return &QTest::newRow(
                    qPrintable(QString::fromLatin1(name) + (packed ? QStringLiteral(", packed") : QString())));
            };
            *row("documents") << false << packed << Make([] { return sales::saleInquiry(MonthStart, Today); })
                              << QStringList{"yfje", "sfje", "qk", "yhje"} << "n=4;yfje=200;sfje=145;qk=35;yhje=20";
            *row("lines") << false << packed << Make([] { return sales::saleLines(MonthStart, Today); })
                          << QStringList{"sl", "zje", "lr"} << "n=7;sl=19;zje=206;lr=68";
            *row("bill lines") << true << packed << Make([=] { return sales::counterBillLines(from, to, QString()); })
                               << QStringList{"sl", "zje"} << "n=6;sl=4;zje=15";
            *row("ranking") << true << packed << Make([=] { return sales::counterRanking(from, to, QString()); })
                            << QStringList{"sl", "zje", "lr"} << "n=4;sl=4;zje=25;lr=16";
            *row("ranking of a goods item")
                << true << packed << Make([=] { return sales::counterRanking(from, to, QStringLiteral("香蕉")); })
                << QStringList{"sl", "zje", "lr"} << "n=2;sl=2;zje=8;lr=4";
        }
    }

    void leanFooterCountsTheListsRows()
    {
        QFETCH(bool, till);
        QFETCH(bool, packed);
        QFETCH(Make, make);
        QFETCH(QStringList, sums);
        QFETCH(QString, expected);
        TestShop shop;
        if (till)
            addTillRows(shop);
        else
            addBackOfficeRows(shop);
        if (packed)
            QVERIFY(shop::refreshSalesDigest(shop.db(), Today.addDays(1)) > 0);
        lists::Statement list = make();
        QVERIFY(!list.totalsSql.isEmpty() || !list.footerSql.isEmpty());
        const QString lean = footerRow(shop, lists::footerOf(list, sums), sums);
        list.totalsSql.clear();
        list.footerSql.clear();
        QCOMPARE(lean, footerRow(shop, lists::footerOf(list, sums), sums));
        QCOMPARE(lean, expected);
    }

    // A list with its filter set reads its footer from the list itself where the filter needs
    // the joined names.
    void filteredListsKeepTheirOwnFooter()
    {
        const QDateTime from(MonthStart, QTime(0, 0));
        const QDateTime to(Today, QTime(23, 59, 59));
        QVERIFY(sales::counterBillLines(from, to, QStringLiteral("XS1")).totalsSql.isEmpty());
        QVERIFY(sales::counterBillLines(from, to, QStringLiteral("XS1")).footerSql.isEmpty());
        QVERIFY(sales::filteredDocuments({MonthStart, Today, QStringLiteral("甲客户"), {}, {}}).totalsSql.isEmpty());
    }
};

QTEST_MAIN(TestSalesFooters)
#include "tst_sales_footers.moc"
