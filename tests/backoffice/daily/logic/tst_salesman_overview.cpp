/*
 * Checks the figures, lookups and saves around one salesman directly against a shop database, with
 * no window involved. Each test fills its own TestShop through Shop and then calls the functions
 * under test. Those given shop.db() do their work at once and return a value or a SaveResult,
 * while salesmanDocuments, salesmanDocumentLines and workLog return a Statement that the test runs
 * through joinedRows. Failures are forced with failOn, and stopFailing has to follow before the
 * same write can succeed.
 */
#include "backoffice/daily/logic/salesman_overview.h"
#include "tests/backoffice/statistics/statistics_fixture.h"

#include <QtTest>

using namespace daily;
using namespace statisticstest;
using testing::TestShop;

class TestSalesmanOverview : public QObject
{
    Q_OBJECT
  private Q_SLOTS:
    // The four totals over every date: 800元, 700元, 400元, 400元; the wholesale sale counts in none.
    void totals()
    {
        TestShop shop;
        Shop f(shop);
        f.addSalesmanDocuments();
        const SalesmanTotals t = salesmanTotals(shop.db(), f.zhang);
        // Returns count against their own side: purchases are 1000 for CJ1 less 200 for CT1, and
        // payments by us are 600 less 200 plus the voucher's 300, which makes 700. Sales are 500
        // less 100, and payments to us 450 less 100 plus 50, which makes 400.
        QCOMPARE(amountText(t.purchases), QStringLiteral("800元"));
        QCOMPARE(amountText(t.paidByUs), QStringLiteral("700元"));
        QCOMPARE(amountText(t.sales), QStringLiteral("400元"));
        QCOMPARE(amountText(t.paidToUs), QStringLiteral("400元"));
        const SalesmanTotals none = salesmanTotals(shop.db(), 12345);
        // An id without documents must still give a zero amount, not an empty text.
        QCOMPARE(amountText(none.purchases), QStringLiteral("0元"));
    }

    // Every document of the handler, wholesale sales left out; a voucher due 0.
    void documents()
    {
        TestShop shop;
        Shop f(shop);
        f.addSalesmanDocuments();
        const Statement s = salesmanDocuments(f.zhang);
        // The statement is wrapped in a subselect and sorted by number, so the check does not
        // depend on the order in which it lists the documents. Returns carry negative amounts, and
        // vouchers have no warehouse.
        QCOMPARE(shop.joinedRows(QStringLiteral("SELECT * FROM (%1) ORDER BY djh").arg(s.sql), s.params),
                 QStringLiteral("CJ1|甲供货商|一号库|1000|600|采购进货 / CT1|甲供货商|一号库|-200|-200|采购退货 / "
                                "GF1|乙供货商||0|300|现金 / KF1|甲客户||0|50|现金 / "
                                "LS1|甲客户|一号库|500|450|商品销售 / XT1|甲客户|二号库|-100|-100|销售退货"));
    }

    // The lines of each listed kind by the row's kind, front-counter bills and wholesale returns
    // included; vouchers have none.
    void documentLines_data()
    {
        QTest::addColumn<QString>("djlx");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("lines");
        QTest::newRow("receipt") << "采购进货"
                                 << "CJ1"
                                 << "A001|笔记本|个|10|100|1000";
        QTest::newRow("purchase return") << "采购退货"
                                         << "CT1"
                                         << "A001|笔记本|个|10|20|200";
        QTest::newRow("retail sale") << "商品销售"
                                     << "LS1"
                                     << "B002|钢笔|个|5|100|500";
        // XS1 shares its kind with LS1, so the statement has to find either number under 商品销售. It
        // is not among the documents listed for 张三 in documents(), so the lines are found without
        // regard to the handler.
        QTest::newRow("front-counter bill") << "商品销售"
                                            << "XS1"
                                            << "A001|笔记本|个|10|1|10";
        QTest::newRow("customer return") << "销售退货"
                                         << "XT1"
                                         << "B002|钢笔|个|5|20|100";
        QTest::newRow("wholesale return") << "销售退货"
                                          << "PT1"
                                          << "B002|钢笔|个|5|1|5";
        QTest::newRow("voucher") << "现金"
                                 << "GF1"
                                 << "";
    }
    void documentLines()
    {
        QFETCH(QString, djlx);
        QFETCH(QString, number);
        QFETCH(QString, lines);
        TestShop shop;
        Shop f(shop);
        f.addSalesmanDocuments();
        const Statement s = salesmanDocumentLines(djlx, number);
        // An empty expectation marks a kind without lines: the statement itself must then be
        // empty, and there is nothing to run.
        if (lines.isEmpty()) {
            QVERIFY(s.sql.isEmpty());
            return;
        }
        QCOMPARE(shop.joinedRows(s.sql, s.params), lines);
    }

    // Finding by name and by id; a name of nobody finds none.
    void findSalesman()
    {
        TestShop shop;
        Shop f(shop);
        shop.exec(
            QStringLiteral("UPDATE ygxx SET zw = '经理', lxdh = '123', lxdz = '北京', bz = '旧备注' WHERE id = :id"),
            {{"id", f.li}});
        const auto li = salesmanNamed(shop.db(), QStringLiteral("李四"));
        QVERIFY(li);
        QCOMPARE(li->id, f.li);
        QCOMPARE(QStringList({li->zw, li->lxdh, li->lxdz, li->bz}),
                 QStringList({QStringLiteral("经理"), QStringLiteral("123"), QStringLiteral("北京"),
                              QStringLiteral("旧备注")}));
        QVERIFY(!salesmanNamed(shop.db(), QStringLiteral("王五")));
        QCOMPARE(salesmanWithId(shop.db(), f.zhang)->ygmc, QStringLiteral("张三"));
    }

    // The note goes to the salesman given; none given is refused; a failure is reported with
    // its code and changes nothing.
    void note()
    {
        TestShop shop;
        Shop f(shop);
        // An id of -1 stands for no salesman chosen.
        QCOMPARE(saveNote(shop.db(), -1, QStringLiteral("x")).message, QStringLiteral("请选择业务员。"));
        QVERIFY(saveNote(shop.db(), f.li, QStringLiteral("新备注")).ok());
        QCOMPARE(shop.value(QStringLiteral("SELECT bz FROM ygxx WHERE id = :id"), {{"id", f.li}}).toString(),
                 QStringLiteral("新备注"));
        // The other salesman's note must still be empty, which shows that the update was limited
        // to the id given.
        QCOMPARE(shop.value(QStringLiteral("SELECT bz FROM ygxx WHERE id = :id"), {{"id", f.zhang}}).toString(),
                 QString());
        // The whole table is compared before and after, so a partly applied update would show
        // whichever column it touched.
        const QStringList before = shop.dump(QStringLiteral("ygxx"));
        shop.failOn(QStringLiteral("UPDATE ON ygxx"));
        const SaveResult failed = saveNote(shop.db(), f.li, QStringLiteral("再改"));
        shop.stopFailing();
        QVERIFY(failed.failed());
        QCOMPARE(failed.message, QStringLiteral("Error Code: 0x320002"));
        QCOMPARE(shop.dump(QStringLiteral("ygxx")), before);
    }

    // Adding, changing (date and text as given) and deleting entries of the work log.
    void workLogEntries()
    {
        TestShop shop;
        Shop f(shop);
        // These two calls break one rule each, an empty text with a valid salesman and a valid
        // text without one. The count of 0 after them shows that neither wrote a row.
        QCOMPARE(addLogEntry(shop.db(), f.li, QDate(2026, 3, 1), QString()).message,
                 QStringLiteral("请输入日志内容。"));
        QCOMPARE(addLogEntry(shop.db(), -1, QDate(2026, 3, 1), QStringLiteral("拜访")).message,
                 QStringLiteral("请选择业务员。"));
        QCOMPARE(shop.count(QStringLiteral("ywyrz")), 0);
        QVERIFY(addLogEntry(shop.db(), f.li, QDate(2026, 3, 1), QStringLiteral("拜访甲客户")).ok());
        QVERIFY(addLogEntry(shop.db(), f.zhang, QDate(2026, 3, 2), QStringLiteral("进货")).ok());
        // 李四 has exactly one entry here, so the lookup by ywy gives the id that the later calls
        // change and delete.
        const qint64 entry =
            shop.value(QStringLiteral("SELECT id FROM ywyrz WHERE ywy = :y"), {{"y", f.li}}).toLongLong();
        const Statement log = workLog(f.li);
        QCOMPARE(shop.joinedRows(QStringLiteral("SELECT rq, nr FROM (%1)").arg(log.sql), log.params),
                 QStringLiteral("2026-03-01|拜访甲客户"));

        QCOMPARE(changeLogEntry(shop.db(), entry, QDate(2026, 3, 1), QString()).message,
                 QStringLiteral("请输入日志内容。"));
        QVERIFY(changeLogEntry(shop.db(), entry, QDate(2026, 3, 1), QStringLiteral("再访甲客户")).ok());
        QCOMPARE(shop.joinedRows(QStringLiteral("SELECT rq, nr, ywy FROM ywyrz ORDER BY id")),
                 QStringLiteral("2026-03-01|再访甲客户|%1 / 2026-03-02|进货|%2").arg(f.li).arg(f.zhang));

        shop.failOn(QStringLiteral("DELETE ON ywyrz"));
        const SaveResult failed = deleteLogEntry(shop.db(), entry);
        shop.stopFailing();
        QCOMPARE(failed.message, QStringLiteral("Error Code: 0x320003"));
        QCOMPARE(shop.count(QStringLiteral("ywyrz")), 2);
        // The same id can be deleted once the fault is lifted, and the row that remains is the
        // other salesman's.
        QVERIFY(deleteLogEntry(shop.db(), entry).ok());
        QCOMPARE(shop.joinedRows(QStringLiteral("SELECT nr FROM ywyrz")), QStringLiteral("进货"));
    }
};

// No widgets are used, so a core application without a GUI is enough.
QTEST_GUILESS_MAIN(TestSalesmanOverview)
#include "tst_salesman_overview.moc"
