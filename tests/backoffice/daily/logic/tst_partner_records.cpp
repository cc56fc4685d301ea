// What the supplier and customer overviews read (documents, totals, lines) and what they and
// the contract manager write (remark, contact log, contracts), by their effect on the tables.
#include "backoffice/daily/logic/partner_overview.h"
#include "backoffice/daily/logic/partner_records.h"
#include "platform/db/query.h"
#include "tests/support/testshop.h"

#include <QSet>
#include <QtTest>

using testing::TestShop;
using namespace daily;

namespace
{

// A supplier and a customer with the documents of the overviews' examples: receipt 1000/600,
// return −200/−200, voucher 300; sale 100/60, return −20/−20, receipt 30. The customer's
// documents carry front-counter ("XS") and wholesale-return ("PT") numbers.
struct Documents {
    // Members are initialised in the order of their declaration. The shop has to stay first,
    // because the initialisers of the four ids call it.
    TestShop shop;
    qint64 supplier = shop.addSupplier(QStringLiteral("供货商甲"));
    qint64 customer = shop.addCustomer(QStringLiteral("客户甲"));
    qint64 handler = shop.addEmployee(QStringLiteral("张三"));
    qint64 warehouse = shop.addWarehouse(QStringLiteral("一号库"));

    Documents()
    {
        shop.addGoods(QStringLiteral("G1"), QStringLiteral("毛巾"));
        const testing::Params s{{QStringLiteral("ghs"), supplier}, {QStringLiteral("jbr"), handler}};
        const testing::Params k{{QStringLiteral("kh"), customer}, {QStringLiteral("jbr"), handler}};
        // Payments to suppliers and from customers have no warehouse, so their statements use the
        // shorter lists. The copies with ck added serve the four document headers.
        testing::Params sc = s, kc = k;
        sc.append({QStringLiteral("ck"), warehouse});
        kc.append({QStringLiteral("ck"), warehouse});
        shop.exec(
            QStringLiteral("INSERT INTO jhd (id, ghs, ck, jbr, yfje, sfje) VALUES ('JH1', :ghs, :ck, :jbr, 1000, 600)"),
            sc);
        shop.exec(QStringLiteral("INSERT INTO jhsp (jhid, spid, dj, sl, zje) VALUES ('JH1', 'G1', 10, 100, 1000)"));
        shop.exec(QStringLiteral(
                      "INSERT INTO thd (id, ghs, ck, jbr, yfje, sfje) VALUES ('TH1', :ghs, :ck, :jbr, -200, -200)"),
                  sc);
        // A return has negative amounts in its header, -200, but positive quantities and amounts
        // in its lines, 20 x 10 = 200. Anything that compares the two has to allow for the sign.
        shop.exec(QStringLiteral("INSERT INTO thsp (thid, spid, dj, sl, zje) VALUES ('TH1', 'G1', 10, 20, 200)"));
        shop.exec(QStringLiteral("INSERT INTO ghsfk (id, ghs, jbr, fkje) VALUES ('FK1', :ghs, :jbr, 300)"), s);
        shop.exec(
            QStringLiteral("INSERT INTO lsxsd (id, kh, ck, jbr, yfje, sfje) VALUES ('XS1', :kh, :ck, :jbr, 100, 60)"),
            kc);
        shop.exec(QStringLiteral("INSERT INTO lsxssp (xsid, spid, dj, sl, zje) VALUES ('XS1', 'G1', 10, 10, 100)"));
        shop.exec(
            QStringLiteral("INSERT INTO xsthd (id, kh, ck, jbr, yfje, sfje) VALUES ('PT1', :kh, :ck, :jbr, -20, -20)"),
            kc);
        shop.exec(QStringLiteral("INSERT INTO xsthsp (xsid, spid, dj, sl, zje) VALUES ('PT1', 'G1', 10, 2, 20)"));
        shop.exec(QStringLiteral("INSERT INTO khfk (id, kh, jbr, fkje) VALUES ('KF1', :kh, :jbr, 30)"), k);
    }

    // The statement is wrapped and sorted by its first column, so the expected texts do not depend
    // on the order the list itself uses. That order is checked in documentsParkedAndResumed.
    QString rowsOf(const lists::Statement &s)
    {
        QString sql = s.sql;
        return shop.joinedRows(QStringLiteral("SELECT * FROM (") + sql + QStringLiteral(") ORDER BY 1"), s.params);
    }
};

// The first text answers an unknown handler, the second a write that fails. The caller supplies
// both, so each window can show wording of its own.
const RecordTexts CustomerTexts{QStringLiteral("经办人不合法，请重新选择。"), QStringLiteral("Error Code: 0x1110001")};

} // namespace

// Each test creates its own Documents, so rows deleted or faults set in one do not reach the next.
// Most tests run for both sides, because suppliers and customers keep their records in different
// tables behind the same functions.
class TestPartnerRecords : public QObject
{
    Q_OBJECT

  private Q_SLOTS:
    void documentsAndTotals_data()
    {
        // The side travels as an int, a type that QFETCH knows without a registration, and is
        // turned back into a Side in the test.
        QTest::addColumn<int>("side");
        QTest::addColumn<QString>("rows");
        QTest::addColumn<double>("owed");
        QTest::addColumn<double>("paid");
        QTest::addColumn<double>("difference");
        // Owed is 1000 - 200 = 800 and paid is 600 - 200 + 300 = 700, which leaves 100. A payment
        // counts as 0 owed and its full amount paid, and it shows an empty warehouse.
        QTest::newRow("supplier") << int(Side::Supplier)
                                  << "FK1||0|300|张三|现金|ghsfk|1 / JH1|一号库|1000|600|张三|进货单|jhd|1 / "
                                     "TH1|一号库|-200|-200|张三|退货单|thd|1"
                                  << 800.0 << 700.0 << 100.0;
        // The same sums for the customer are 100 - 20 = 80 owed and 60 - 20 + 30 = 70 paid, which
        // leaves 10.
        QTest::newRow("customer") << int(Side::Customer)
                                  << "KF1||0|30|张三|现金|khfk|1 / PT1|一号库|-20|-20|张三|退货单|xsthd|1 / "
                                     "XS1|一号库|100|60|张三|销售单|lsxsd|1"
                                  << 80.0 << 70.0 << 10.0;
    }
    void documentsAndTotals()
    {
        QFETCH(int, side);
        QFETCH(QString, rows);
        QFETCH(double, owed);
        QFETCH(double, paid);
        QFETCH(double, difference);
        Documents d;
        const qint64 party = Side(side) == Side::Supplier ? d.supplier : d.customer;
        QCOMPARE(d.rowsOf(partyDocuments(Side(side), party)), rows);
        const Totals t = partyTotals(d.shop.db(), Side(side), party);
        QCOMPARE(t.owed, owed);
        QCOMPARE(t.paid, paid);
        QCOMPARE(t.difference(), difference);
        // Another party's documents are not counted.
        QCOMPARE(partyTotals(d.shop.db(), Side(side), party + 100).owed, 0.0);
    }

    // A customer with more documents than a parked list reads ahead: the list, parked by its
    // order when another statement runs, goes on after its last row, and a sale written
    // meanwhile by another program shows once, in its place.
    void documentsParkedAndResumed()
    {
        Documents d;
        // The recursion adds XS2 to XS1501, which is 1500 sales on top of the fixture's three
        // documents and enough that the list is not read in one go.
        d.shop.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 2 UNION ALL SELECT i + 1 FROM n WHERE i < 1501) "
                                   "INSERT INTO lsxsd (id, kh, ck, jbr, yfje, sfje) SELECT 'XS' || i, :kh, :ck, :jbr, "
                                   "10, 10 FROM n"),
                    {{QStringLiteral("kh"), d.customer},
                     {QStringLiteral("ck"), d.warehouse},
                     {QStringLiteral("jbr"), d.handler}});
        const lists::Statement s = partyDocuments(Side::Customer, d.customer);
        db::Query q(d.shop.db(), s.sql);
        for (const auto &p : s.params)
            q.bind(p.first, p.second);
        // The query needs to know its sort order to find its place again after being parked, so
        // the order is handed over before the query is opened.
        q.setParkingOrder(partyDocumentsOrder());
        q.open();
        // This guards the test itself: had opening the query already read every row, nothing would
        // be left to resume and the checks below would pass without proving anything.
        QVERIFY(q.fetchedRows() < 1500);
        // Running another statement on the same connection while the list is still open is what
        // parks it.
        QCOMPARE(db::scalar(d.shop.db(), QStringLiteral("SELECT count(*) FROM khxx")).toInt(), 2);
        // The second connection plays the other program. Its sale copies customer, warehouse and
        // handler from XS1, so it belongs to the list being read.
        d.shop.openSecond()->execScript(
            QStringLiteral("INSERT INTO lsxsd (id, kh, ck, jbr, yfje, sfje) "
                           "SELECT 'XS9999', kh, ck, jbr, 5, 5 FROM lsxsd WHERE id = 'XS1'"));
        QStringList keys;
        // The table name goes into the key, so the same number in two tables would not look like a
        // duplicate.
        while (q.next())
            keys << q.text("bm") + QLatin1Char(':') + q.text("djh");
        // One payment, the 1500 added sales, XS1, PT1 and the late XS9999 make 1504 rows. The
        // count alone could hide one row lost and another repeated, so the next line checks that
        // the keys are distinct.
        QCOMPARE(keys.size(), 1 + 1500 + 1 + 1 + 1);
        QCOMPARE(QSet<QString>(keys.begin(), keys.end()).size(), keys.size());
        // The list is not sorted by number or grouped by table: the first document of each of the
        // three tables comes before the second sale.
        QCOMPARE(keys.mid(0, 4), QStringList({QStringLiteral("khfk:KF1"), QStringLiteral("lsxsd:XS1"),
                                              QStringLiteral("xsthd:PT1"), QStringLiteral("lsxsd:XS2")}));
        QCOMPARE(keys.last(), QStringLiteral("lsxsd:XS9999"));
    }

    // The totals sum the documents of every warehouse and handler; those of a warehouse that is
    // gone are neither listed nor counted (a receipt names no warehouse and stays).
    void totalsOverWarehousesAndHandlers()
    {
        Documents d;
        const qint64 other = d.shop.addEmployee(QStringLiteral("李四"));
        const qint64 second = d.shop.addWarehouse(QStringLiteral("二号库"));
        d.shop.exec(
            QStringLiteral("INSERT INTO lsxsd (id, kh, ck, jbr, yfje, sfje) VALUES ('XS2', :kh, :ck, :jbr, 50, "
                           "40)"),
            {{QStringLiteral("kh"), d.customer}, {QStringLiteral("ck"), second}, {QStringLiteral("jbr"), other}});
        Totals t = partyTotals(d.shop.db(), Side::Customer, d.customer);
        // The new sale adds 50 owed and 40 paid to the fixture's 80 and 70, although both its
        // warehouse and its handler differ.
        QCOMPARE(t.owed, 130.0);
        QCOMPARE(t.paid, 110.0);
        d.shop.exec(QStringLiteral("DELETE FROM ckxx WHERE id = :id"), {{QStringLiteral("id"), d.warehouse}});
        t = partyTotals(d.shop.db(), Side::Customer, d.customer);
        // XS1 and PT1 drop out with their warehouse, so the 50 of XS2 is all that is owed. Paid is
        // 40 from XS2 plus the payment of 30, which makes 70.
        QCOMPARE(t.owed, 50.0);
        QCOMPARE(t.paid, 70.0);
        QCOMPARE(d.rowsOf(partyDocuments(Side::Customer, d.customer)),
                 QStringLiteral("KF1||0|30|张三|现金|khfk|1 / XS2|二号库|50|40|李四|销售单|lsxsd|2"));
    }

    // A document whose handler is gone is neither listed nor counted.
    void goneHandlerLeavesListAndTotals()
    {
        Documents d;
        // With no employee left, even the payment disappears. List and totals have to apply the
        // same condition, or the sums under the list would not match its rows.
        d.shop.exec(QStringLiteral("DELETE FROM ygxx"));
        QCOMPARE(d.rowsOf(partyDocuments(Side::Supplier, d.supplier)), QString());
        const Totals t = partyTotals(d.shop.db(), Side::Supplier, d.supplier);
        QCOMPARE(t.owed, 0.0);
        QCOMPARE(t.paid, 0.0);
    }

    void linesByTable_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("rows");
        QTest::newRow("receipt") << "jhd"
                                 << "JH1"
                                 << "G1|毛巾|个|10|100|1000";
        // The lines of a return are listed with their positive quantity and amount, although the
        // header of TH1 says -200.
        QTest::newRow("purchase return") << "thd"
                                         << "TH1"
                                         << "G1|毛巾|个|10|20|200";
        QTest::newRow("front-counter sale") << "lsxsd"
                                            << "XS1"
                                            << "G1|毛巾|个|10|10|100";
        QTest::newRow("wholesale return") << "xsthd"
                                          << "PT1"
                                          << "G1|毛巾|个|10|2|20";
    }
    void linesByTable()
    {
        QFETCH(QString, table);
        QFETCH(QString, id);
        QFETCH(QString, rows);
        Documents d;
        const std::optional<lists::Statement> s = documentLines(table, id);
        // QVERIFY leaves the test function when it fails, so the empty optional is not
        // dereferenced below.
        QVERIFY(s);
        QCOMPARE(d.rowsOf(*s), rows);
        // Payments have no goods lines, so their tables give no statement at all, which a caller
        // must tell apart from a statement without rows.
        QVERIFY(!documentLines(QStringLiteral("khfk"), QStringLiteral("KF1")));
        QVERIFY(!documentLines(QStringLiteral("ghsfk"), QStringLiteral("FK1")));
    }

    void findAndRemark()
    {
        Documents d;
        // A second customer with the same name shows two things: the search settles on the earlier
        // one, and the remark is written by id and not by name.
        const qint64 twin = d.shop.addCustomer(QStringLiteral("客户甲"));
        // The name has to match in full; a part of it finds nobody.
        QVERIFY(!findParty(d.shop.db(), Side::Customer, QStringLiteral("客户")));
        QCOMPARE(findParty(d.shop.db(), Side::Customer, QStringLiteral("客户甲"))->id, d.customer);
        // The customer's remark is stored without the surrounding spaces, while the supplier's is
        // kept exactly as typed. The two sides differ here, so the trimming cannot move into code
        // they share.
        QVERIFY(saveRemark(d.shop.db(), Side::Customer, d.customer, QStringLiteral("  常客  ")));
        QVERIFY(saveRemark(d.shop.db(), Side::Supplier, d.supplier, QStringLiteral(" 月结 ")));
        QCOMPARE(
            d.shop.value(QStringLiteral("SELECT bz FROM khxx WHERE id = :id"), {{QStringLiteral("id"), d.customer}})
                .toString(),
            QStringLiteral("常客"));
        QCOMPARE(d.shop.value(QStringLiteral("SELECT bz FROM khxx WHERE id = :id"), {{QStringLiteral("id"), twin}})
                     .toString(),
                 QString());
        QCOMPARE(
            d.shop.value(QStringLiteral("SELECT bz FROM ghsxx WHERE id = :id"), {{QStringLiteral("id"), d.supplier}})
                .toString(),
            QStringLiteral(" 月结 "));
        // A remark of spaces alone ends up as empty text, which is also the way to clear one. The
        // check reads the value as text and so does not tell an empty string from NULL.
        QVERIFY(saveRemark(d.shop.db(), Side::Customer, d.customer, QStringLiteral("   ")));
        QCOMPARE(
            d.shop.value(QStringLiteral("SELECT bz FROM khxx WHERE id = :id"), {{QStringLiteral("id"), d.customer}})
                .toString(),
            QString());
    }

    void contactLog_data()
    {
        QTest::addColumn<int>("side");
        QTest::addColumn<QString>("table");
        QTest::newRow("supplier") << int(Side::Supplier) << "ghslx";
        QTest::newRow("customer") << int(Side::Customer) << "khlx";
    }
    void contactLog()
    {
        QFETCH(int, side);
        QFETCH(QString, table);
        Documents d;
        const qint64 party = Side(side) == Side::Supplier ? d.supplier : d.customer;
        const qint64 other = d.shop.addEmployee(QStringLiteral("李四"));
        // The handler is passed by name. The function looks it up and stores the id, as the dump
        // further down shows.
        QVERIFY(addContact(d.shop.db(), Side(side), party, {"2026-03-01", "询价", "张三"}, CustomerTexts).ok());
        QCOMPARE(d.rowsOf(contacts(Side(side), party)), QStringLiteral("1|2026-03-01|询价|张三"));

        // An unknown handler is refused and nothing is written.
        const shop::SaveResult refused =
            addContact(d.shop.db(), Side(side), party, {"2026-03-02", "催款", "王五"}, CustomerTexts);
        QCOMPARE(refused.status, shop::SaveResult::Status::Refused);
        QCOMPARE(refused.message, QStringLiteral("经办人不合法，请重新选择。"));
        // The count is still 1, so the handler is checked before the row is written or the row is
        // undone.
        QCOMPARE(d.shop.count(table), 1);

        QVERIFY(changeContact(d.shop.db(), Side(side), 1, {"2026-03-05", "已付款", "李四"}, CustomerTexts).ok());
        // The dump shows the raw row: the number of the contact, its owner, the date, the text and
        // the handler's id. The owner is unchanged, since a change is addressed by the contact's
        // number alone.
        QCOMPARE(d.shop.dump(table), QStringList{QStringLiteral("1|%1|2026-03-05|已付款|%2").arg(party).arg(other)});

        // A failing write shows the window's text and leaves the log as it was.
        d.shop.failOn(QStringLiteral("UPDATE ON ") + table);
        const shop::SaveResult failed =
            changeContact(d.shop.db(), Side(side), 1, {"2026-03-06", "x", "张三"}, CustomerTexts);
        QCOMPARE(failed.status, shop::SaveResult::Status::Failed);
        QCOMPARE(failed.message, QStringLiteral("Error Code: 0x1110001"));
        d.shop.failOn(QStringLiteral("INSERT ON ") + table);
        QVERIFY(addContact(d.shop.db(), Side(side), party, {"2026-03-06", "x", "张三"}, CustomerTexts).failed());
        d.shop.stopFailing();
        // Neither the failed change nor the failed insert has left a trace; the row still holds
        // the values of the successful change.
        QCOMPARE(d.shop.dump(table), QStringList{QStringLiteral("1|%1|2026-03-05|已付款|%2").arg(party).arg(other)});

        // A contact whose handler is gone is not listed; deletion removes the row.
        d.shop.exec(QStringLiteral("DELETE FROM ygxx WHERE id = :id"), {{QStringLiteral("id"), other}});
        QCOMPARE(d.rowsOf(contacts(Side(side), party)), QString());
        // Deletion goes by the contact's number, so it also reaches a row that the list no longer
        // shows.
        deleteContact(d.shop.db(), Side(side), 1);
        QCOMPARE(d.shop.count(table), 0);
    }

    void contracts_data()
    {
        QTest::addColumn<int>("side");
        QTest::addColumn<QString>("table");
        QTest::newRow("supplier") << int(Side::Supplier) << "htgl";
        QTest::newRow("customer") << int(Side::Customer) << "khhtgl";
    }
    void contracts()
    {
        QFETCH(int, side);
        QFETCH(QString, table);
        Documents d;
        const qint64 party = Side(side) == Side::Supplier ? d.supplier : d.customer;
        // The %1 is replaced by the name as it was typed, so this window's refusal can quote it,
        // unlike the fixed text used for the contact log.
        const RecordTexts texts{QStringLiteral("经办人“%1”未被录入，请重新正确输入。"), {}};
        QVERIFY(
            addContract(d.shop.db(), Side(side), party, {"2026-03-01", "供货合同", "/tmp/a.pdf", "张三"}, texts).ok());
        // The short code htjm is not part of the entry. It is derived from the name on saving, one
        // letter for each character, so 供货合同 gives GHHT.
        QCOMPARE(d.shop.joinedRows(QStringLiteral("SELECT rq, htmc, htjm, lj, jbr FROM ") + table),
                 QStringLiteral("2026-03-01|供货合同|GHHT|/tmp/a.pdf|%1").arg(d.handler));
        // Inside this class the plain name contracts means the test method, which hides the free
        // function, so the call has to be qualified with its namespace.
        QCOMPARE(d.rowsOf(daily::contracts(Side(side), party)),
                 QStringLiteral("1|2026-03-01|供货合同|/tmp/a.pdf|张三"));
        QCOMPARE(d.rowsOf(daily::contracts(Side(side), party + 100)), QString());

        const shop::SaveResult refused =
            changeContract(d.shop.db(), Side(side), 1, {"2026-03-09", "年度合同", "/tmp/b.pdf", "无名"}, texts);
        QCOMPARE(refused.message, QStringLiteral("经办人“无名”未被录入，请重新正确输入。"));
        QVERIFY(
            changeContract(d.shop.db(), Side(side), 1, {"2026-03-09", "年度合同", "/tmp/b.pdf", "张三"}, texts).ok());
        // Changing the name also renews the short code to NDHT. If the old code stayed, the search
        // by code would find the contract under its former name.
        QCOMPARE(d.shop.joinedRows(QStringLiteral("SELECT rq, htmc, htjm, lj FROM ") + table),
                 QStringLiteral("2026-03-09|年度合同|NDHT|/tmp/b.pdf"));

        // Search by name part or short code, over every owner.
        QCOMPARE(d.shop.joinedRows(QStringLiteral("SELECT htmc, ygmc FROM (") + searchContracts(Side(side), "ND").sql +
                                       QStringLiteral(")"),
                                   searchContracts(Side(side), "ND").params),
                 QStringLiteral("年度合同|张三"));
        // The % is searched for as a plain character; as a wildcard it would have found the
        // contract.
        QCOMPARE(d.rowsOf(searchContracts(Side(side), "%")), QString());

        // Without an error text of its own a failure shows the engine's message.
        d.shop.failOn(QStringLiteral("INSERT ON ") + table);
        const shop::SaveResult failed =
            addContract(d.shop.db(), Side(side), party, {"2026-03-01", "x", "/tmp/x", "张三"}, texts);
        // The fault is lifted before the checks, so that a failing check does not leave it set and
        // the deletion below runs normally.
        d.shop.stopFailing();
        QVERIFY(failed.failed());
        QVERIFY(!failed.message.isEmpty());
        QCOMPARE(d.shop.count(table), 1);
        deleteContract(d.shop.db(), Side(side), 1);
        QCOMPARE(d.shop.count(table), 0);
    }
};

// This main function starts Qt without a GUI, so the tests run without a display. The include
// after it brings in the moc output, which is needed because the class with Q_OBJECT is declared
// in a source file and not in a header.
QTEST_GUILESS_MAIN(TestPartnerRecords)
#include "tst_partner_records.moc"
