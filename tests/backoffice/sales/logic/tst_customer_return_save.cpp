// The customer return saves, receipt vouchers and deletions of customer documents, by their
// effect on the tables; and what a refusal or a failure at any step leaves behind: nothing.
#include "tests/backoffice/sales/return_fixture.h"

#include <QtTest>

using sales::SaleKind;
using salestest::ReturnFixture;

// Runs saves, whole-sale returns, receipt vouchers and deletions against a database and compares
// the resulting rows, balances and messages with literal texts. Apart from documentKinds, which
// checks pure functions of the number, each test builds its own ReturnFixture, so no state passes
// from one to the next and their order is free. Data flows from fixture helpers into a sales::
// call, then back through SQL reads such as row(), ledger() and cash(). Tests of a refusal or
// failure take everything() just before the call and demand the same list after it, so setup has
// to be finished before that snapshot.
class tst_CustomerReturnSave : public QObject
{
    Q_OBJECT
  private slots:
    void lineReturnAndItsDeletion();
    void lineReturnBooksItsDate();
    void refundEqualToTheLines();
    // Qt Test pairs a slot with its data by name: nextNumberOfEachKind runs once per row that
    // nextNumberOfEachKind_data adds. Renaming one of the two without the other leaves the QFETCH
    // calls with no data to read.
    void nextNumberOfEachKind_data();
    void nextNumberOfEachKind();
    void returnRefusals_data();
    void returnRefusals();
    void wholeSaleReturn_data();
    void wholeSaleReturn();
    void wholeSaleGoneMeanwhileIsTold_data();
    void wholeSaleGoneMeanwhileIsTold();
    void wholeSaleReturnGivesBackWhatTheSaleTookIn_data();
    void wholeSaleReturnGivesBackWhatTheSaleTookIn();
    void counterBillAtARateTakenBack_data();
    void counterBillAtARateTakenBack();
    void secondDeletionIsToldTheDocumentIsGone_data();
    void secondDeletionIsToldTheDocumentIsGone();
    void saleDeletion_data();
    void saleDeletion();
    void wholeSaleReturnDeletionKeepsTheSaleNumbersLines();
    void voucherAndItsDeletion();
    void voucherWithoutJournalRowFallsBackToItsMethod();
    void deletionReversesTheAccountItBooked_data();
    void deletionReversesTheAccountItBooked();
    void voucherRefusals_data();
    void voucherRefusals();
    void documentKinds_data();
    void documentKinds();
    void failureAtEveryStep_data();
    void failureAtEveryStep();
};

// G1 2 × 6 (jj 4) and G2 1 × 10 (jj 2) into 主仓库, 应退 22, 实退 20; then deleted.
void tst_CustomerReturnSave::lineReturnAndItsDeletion()
{
    // The expected figures below build on the fixture's starting state: 10 of G1 in the main
    // warehouse, none of G2, and 100 in cash. A change to those starting values shifts nearly all
    // the literals in this test.
    ReturnFixture f;
    const QStringList before = f.everything();
    const shop::SaveResult saved = f.saveTypicalReturn();
    QVERIFY2(saved.ok(), qPrintable(saved.message));
    // With no saved document holding it, the number offered beforehand is the one used;
    // nextNumberOfEachKind covers the case where it is taken.
    QCOMPARE(saved.number, f.retailReturn);

    QCOMPARE(f.row(QStringLiteral("SELECT id, kh, ck, xsrq, yfje, sfje, jbr, bz, czy FROM xsthd")),
             QStringLiteral("%1|%2|%3|2026-03-15|-22|-20|%4|退货|系统管理员")
                 .arg(f.retailReturn)
                 .arg(f.customer)
                 .arg(f.main)
                 .arg(f.handler));
    QCOMPARE(f.rowsOf(QStringLiteral("SELECT xsid, spid, dj, sl, zje, dzl, zhje, czy FROM xsthsp ORDER BY spid")),
             QStringLiteral("%1|G1|6|2|12|1|12|系统管理员 / %1|G2|10|1|10|1|10|系统管理员").arg(f.retailReturn));
    // Stock: the warehouse's rows (G2 gets one), the total as the lines left it, sold quantity kept.
    QCOMPARE(f.rowsOf(QStringLiteral("SELECT spid, sl, xssl FROM kc WHERE ck = :ck ORDER BY spid"), {{"ck", f.main}}),
             QStringLiteral("G1|12|0 / G2|1|0"));
    QCOMPARE(f.total(QStringLiteral("G1")), 12.0);
    QCOMPARE(f.total(QStringLiteral("G2")), 1.0);
    // Stock is 10 + 2 + 1 = 13. The sales figures go negative because a return is booked as a sale
    // turned round: quantity -3, amount -(12 + 10) = -22, cost -(2 × 4 + 1 × 2) = -10, and profit
    // -22 + 10 = -12.
    QCOMPARE(f.ledger(), QStringLiteral("13|48|-3|-22|-10|-12"));
    QCOMPARE(f.row(QStringLiteral("SELECT rq, xssl, xsje, xscb, xslr, czy FROM tempyyfx")),
             QStringLiteral("2026-03-15|-3|-22|-10|-12|系统管理员"));
    // A return counts in xt and leaves xs at 0. Sale deletions do the reverse and write a negative
    // xs, so the two columns must not be swapped.
    QCOMPARE(f.rowsOf(QStringLiteral("SELECT rq, spid, spmc, xs, xt FROM tempspbd ORDER BY spid")),
             QStringLiteral("2026-03-15|G1|矿泉水|0|2 / 2026-03-15|G2|面包|0|1"));
    // The profit column lr is worked out per line from the purchase price: G1 (6 - 4) × 2 = 4 and
    // G2 (10 - 2) × 1 = 8. Together they give the 12 by which the ledger's profit fell.
    QCOMPARE(f.rowsOf(QStringLiteral("SELECT bz, djh, kdrq, spid, dj, sl, zje, lr, jbr, czy, ck, ywf FROM tempxsph "
                                     "ORDER BY spid")),
             QStringLiteral("xt|%1|2026-03-15|G1|6|2|12|4|小李|系统管理员|主仓库|甲客户 / "
                            "xt|%1|2026-03-15|G2|10|1|10|8|小李|系统管理员|主仓库|甲客户")
                 .arg(f.retailReturn));
    // Money: the lines' rows and the difference to 实退; "现金" goes down by 实退.
    QCOMPARE(f.rowsOf(QStringLiteral("SELECT rq, did, dlx, je, jbr, gkmc, ckmc, kmmc FROM xjyh ORDER BY rowid")),
             QStringLiteral("2026-03-15|%1|顾客退货|-12|小李|甲客户|主仓库|现金 / "
                            "2026-03-15|%1|顾客退货|-10|小李|甲客户|主仓库|现金 / "
                            "2026-03-15|%1|顾客退货|2|小李|甲客户|主仓库|现金")
                 .arg(f.retailReturn));
    // The three journal rows sum to -12 - 10 + 2 = -20, so the cash falls from 100 to 80. Journal
    // and balance have to move by the same amount, or the deletion could not restore the one from
    // the other.
    QCOMPARE(f.cash(), 80.0);
    QCOMPARE(f.shop.value(QStringLiteral("SELECT xss FROM ygxx WHERE id = :id"), {{"id", f.handler}}).toInt(), 1);
    QCOMPARE(f.shop.value(QStringLiteral("SELECT nr FROM rz ORDER BY rowid DESC LIMIT 1")).toString(),
             QStringLiteral("增加销售退货单%1共2种商品").arg(f.retailReturn));
    // The working lines are used up by the save. Left in tmp, they could turn up again in a later
    // document.
    QCOMPARE(f.shop.count(QStringLiteral("tmp")), 0);
    // The 2 kept back (22 due, 20 paid) is settled by the extra journal row alone and does not
    // become a debt of the customer.
    QCOMPARE(f.shop.value(QStringLiteral("SELECT lwje FROM khxx WHERE id = :id"), {{"id", f.customer}}).toDouble(),
             0.0);

    // The deletion gives everything back, books the movements and writes its log row.
    const shop::SaveResult deleted =
        sales::deleteCustomerDocument(f.shop.db(), f.retailReturn, QStringLiteral("系统管理员"));
    QVERIFY2(deleted.ok(), qPrintable(deleted.message));
    QCOMPARE(f.shop.count(QStringLiteral("xsthd")) + f.shop.count(QStringLiteral("xsthsp")), 0);
    QCOMPARE(f.rowsOf(QStringLiteral("SELECT spid, sl, xssl FROM kc WHERE ck = :ck ORDER BY spid"), {{"ck", f.main}}),
             QStringLiteral("G1|10|0 / G2|0|0"));
    QCOMPARE(f.total(QStringLiteral("G1")), 10.0);
    QCOMPARE(f.total(QStringLiteral("G2")), 0.0);
    // The deletion falls in the same month as the return, so both bookings meet in one ledger row
    // and cancel: -3 + 3, -22 + 22, -10 + 10 and -12 + 12. lineReturnBooksItsDate shows what
    // happens when the months differ.
    QCOMPARE(f.ledger(), QStringLiteral("10|40|0|0|0|0"));
    QCOMPARE(f.row(QStringLiteral("SELECT xssl, xsje, xscb, xslr FROM tempyyfx")), QStringLiteral("0|0|0|0"));
    QCOMPARE(f.shop.count(QStringLiteral("xjyh")), 0);
    QCOMPARE(f.cash(), 100.0);
    QCOMPARE(f.shop.count(QStringLiteral("tempxsph")), 0);
    // Movements are history and are not removed. The deletion adds rows with a negative xt, which
    // offset the 2 and the 1 that the return wrote.
    QCOMPARE(f.rowsOf(QStringLiteral("SELECT spid, xt FROM tempspbd WHERE xt < 0 ORDER BY spid")),
             QStringLiteral("G1|-2 / G2|-1"));
    QCOMPARE(f.shop.value(QStringLiteral("SELECT xss FROM ygxx WHERE id = :id"), {{"id", f.handler}}).toInt(), 0);
    QCOMPARE(f.shop.value(QStringLiteral("SELECT nr FROM rz ORDER BY rowid DESC LIMIT 1")).toString(),
             QStringLiteral("删除销售退货单%1 ").arg(f.retailReturn));
    // What stays apart from the log and the movements: the G2 stock row created at 0.
    QStringList after = f.everything();
    // These six tables are left out because a save and its deletion may leave rows behind in them,
    // such as a new log entry or a stock row standing at 0. The filter relies on everything()
    // starting a row's text with its table name and a colon.
    after.removeIf([](const QString &r) {
        return r.startsWith(QLatin1String("rz:")) || r.startsWith(QLatin1String("tempspbd:")) ||
               r.startsWith(QLatin1String("kc:")) || r.startsWith(QLatin1String("kchz:")) ||
               r.startsWith(QLatin1String("kcjs:")) || r.startsWith(QLatin1String("tempyyfx:"));
    });
    // The same prefixes must be removed from both lists. A table dropped from only one of them
    // would show up as a difference even if nothing had changed.
    QStringList was = before;
    was.removeIf([](const QString &r) {
        return r.startsWith(QLatin1String("rz:")) || r.startsWith(QLatin1String("tempspbd:")) ||
               r.startsWith(QLatin1String("kc:")) || r.startsWith(QLatin1String("kchz:")) ||
               r.startsWith(QLatin1String("kcjs:")) || r.startsWith(QLatin1String("tempyyfx:"));
    });
    QCOMPARE(after, was);
}

// A line return books its return date: the ledger row of that month, the day row of that day;
// its deletion books today.
void tst_CustomerReturnSave::lineReturnBooksItsDate()
{
    ReturnFixture f;
    // February is chosen so that the document's date and the current date, 2026-03-15, fall in
    // different months. With both in March this test could not tell which date was booked.
    QVERIFY(f.saveTypicalReturn(QStringLiteral("22"), QDate(2026, 2, 20)).ok());
    QCOMPARE(f.ledger(QStringLiteral("2026-02")), QStringLiteral("13|48|-3|-22|-10|-12"));
    // An empty text means March has no ledger row yet: saving a back-dated return must not open
    // one for the current month.
    QCOMPARE(f.ledger(QStringLiteral("2026-03")), QString());
    QCOMPARE(f.rowsOf(QStringLiteral("SELECT DISTINCT rq FROM xjyh")), QStringLiteral("2026-02-20"));
    QCOMPARE(f.rowsOf(QStringLiteral("SELECT rq FROM tempyyfx")), QStringLiteral("2026-02-20"));

    QVERIFY(sales::deleteCustomerDocument(f.shop.db(), f.retailReturn, QStringLiteral("系统管理员")).ok());
    // February stays as the return left it, since the deletion does not reach back into an earlier
    // month. The reversal goes to March with positive figures, so the two months together give -3
    // + 3 = 0 sold and -22 + 22 = 0 in amount.
    QCOMPARE(f.ledger(QStringLiteral("2026-02")), QStringLiteral("13|48|-3|-22|-10|-12"));
    QCOMPARE(f.ledger(QStringLiteral("2026-03")), QStringLiteral("10|40|3|22|10|12"));
    QCOMPARE(f.row(QStringLiteral("SELECT xssl, xsje, xscb, xslr FROM tempyyfx WHERE rq = '2026-03-15'")),
             QStringLiteral("3|22|10|12"));
}

// 实退 equal to the lines' total: no extra journal row.
void tst_CustomerReturnSave::refundEqualToTheLines()
{
    ReturnFixture f;
    QVERIFY(f.saveTypicalReturn(QStringLiteral("22")).ok());
    // The lines give -12 and -10, which is already the 22 paid out. A third row here would be a
    // booking of 0.
    QCOMPARE(f.rowsOf(QStringLiteral("SELECT je FROM xjyh ORDER BY rowid")), QStringLiteral("-12 / -10"));
    // 100 - 22 = 78, against 80 in the typical return, where only 20 was paid.
    QCOMPARE(f.cash(), 78.0);
    QCOMPARE(f.row(QStringLiteral("SELECT yfje, sfje FROM xsthd")), QStringLiteral("-22|-22"));
}

void tst_CustomerReturnSave::nextNumberOfEachKind_data()
{
    // The kind travels as an int because a test column needs a type known to Qt's meta-type
    // system; the test casts it back to SaleKind.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("prefix");
    QTest::newRow("retail") << int(SaleKind::Retail) << "XT";
    QTest::newRow("wholesale") << int(SaleKind::Wholesale) << "PT";
}

// A return keeps the number shown, or draws one of its kind when a saved document holds it.
void tst_CustomerReturnSave::nextNumberOfEachKind()
{
    QFETCH(int, kind);
    QFETCH(QString, prefix);
    ReturnFixture f;
    const auto k = SaleKind(kind);
    // A bare header takes the number the entry is about to use, as if another window had saved
    // first. It has to go in before the save, or the offered number would still be free.
    f.shop.exec(QStringLiteral("INSERT INTO xsthd (id) VALUES (:id)"), {{"id", f.returnNumber(k)}});
    f.addReturnLine(k, QStringLiteral("G1"), 1, 6);
    const shop::SaveResult saved = sales::saveLineReturn(f.shop.db(), f.returnEntry(k, QStringLiteral("6")));
    QVERIFY2(saved.ok(), qPrintable(saved.message));
    QVERIFY(saved.number != f.returnNumber(k));
    QVERIFY(saved.number.startsWith(prefix));
    // The lines must follow the header to the newly drawn number. If they kept the number first
    // shown, they would hang on the other document that holds it.
    QCOMPARE(f.rowsOf(QStringLiteral("SELECT DISTINCT xsid FROM xsthsp")), saved.number);
    // The working lines have to go even though the document was saved under another number than
    // the one shown while they were entered.
    QCOMPARE(f.shop.count(QStringLiteral("tmp")), 0);
}

void tst_CustomerReturnSave::returnRefusals_data()
{
    // The field column names the member of the entry to spoil, value is what goes into it, and
    // message is the full text expected. The names are matched as plain strings in returnRefusals,
    // so a new one needs its own branch there.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    QTest::newRow("no customer") << "customer"
                                 << ""
                                 << "客户名称不能为空。";
    // The name stays filled in and only the id points at no customer. The refusal must therefore
    // look the customer up and not just test the name for being empty.
    QTest::newRow("customer gone") << "customerId"
                                   << "999"
                                   << "客户名称不能为空。";
    QTest::newRow("no warehouse") << "warehouse"
                                  << ""
                                  << "仓库名称不能为空。";
    QTest::newRow("unknown warehouse") << "warehouse"
                                       << "三号库"
                                       << "仓库名称不能为空。";
    // The handler is a single blank, so a text of nothing but spaces has to count as empty.
    QTest::newRow("no handler") << "handler"
                                << " "
                                << "经办人不能为空。";
    QTest::newRow("unknown handler") << "handler"
                                     << "小王"
                                     << "经办人不能为空。";
    // The second character is the letter O and not a zero. Parsing must reject the whole text and
    // not stop after the 2.
    QTest::newRow("refund no number") << "refund"
                                      << "2O"
                                      << "“实退金额”必须是数字，请重新输入。";
    QTest::newRow("refund beyond what a money column holds") << "refund"
                                                             << "99999999999999999999"
                                                             << "“实退金额”必须是数字，请重新输入。";
    QTest::newRow("no lines") << "lines"
                              << ""
                              << "请先添加退货商品。";
}

void tst_CustomerReturnSave::returnRefusals()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, message);
    ReturnFixture f;
    // "lines" is no member of the entry: this case works by leaving out the one line that the
    // others get. That line of 2 × 6 = 12 matches the refund of 12, so nothing but the spoiled
    // field can cause a refusal.
    if (field != QLatin1String("lines"))
        f.addReturnLine(SaleKind::Retail, QStringLiteral("G1"), 2, 6);
    sales::ReturnEntry e = f.returnEntry(SaleKind::Retail, QStringLiteral("12"));
    if (field == QLatin1String("customer"))
        e.customerName = value;
    else if (field == QLatin1String("customerId"))
        e.customerId = value.toLongLong();
    else if (field == QLatin1String("warehouse"))
        e.warehouse = value;
    else if (field == QLatin1String("handler"))
        e.handler = value;
    else if (field == QLatin1String("refund"))
        e.refund = value;
    // Taken after the line and the entry are prepared, so that the comparison at the end sees only
    // what the refused save itself wrote.
    const QStringList before = f.everything();
    const shop::SaveResult saved = sales::saveLineReturn(f.shop.db(), e);
    QCOMPARE(int(saved.status), int(shop::SaveResult::Status::Refused));
    QCOMPARE(saved.message, message);
    QCOMPARE(f.everything(), before);
}

void tst_CustomerReturnSave::wholeSaleReturn_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("saleNumber"); // empty: as drawn
    QTest::newRow("retail sale") << int(SaleKind::Retail) << "";
    QTest::newRow("wholesale sale") << int(SaleKind::Wholesale) << "";
    // This number starts with XS, unlike the number a retail sale draws for itself, but the bill
    // lies in the same retail tables and must be found there.
    QTest::newRow("front-counter bill") << int(SaleKind::Retail) << "XS26021010203045";
}

// A sale of February (G1 3 × 6, G2 2 × 3, all paid) returned whole today: the sale goes, stock
// comes back in total and in the warehouse, the books are dated today, the header keeps the
// window's date, the statistics lines carry the sale's number.
void tst_CustomerReturnSave::wholeSaleReturn()
{
    QFETCH(int, kind);
    QFETCH(QString, saleNumber);
    ReturnFixture f;
    const auto k = SaleKind(kind);
    // Selling 3 of G1 at 6 and 2 of G2 at 3 brings in 18 + 6 = 24 and takes G1 from 10 to 7.
    // February keeps the sale's month apart from the month of the return.
    QString number = f.saveSale(k, {}, QDate(2026, 2, 10));
    if (!saleNumber.isEmpty()) {
        // A front-counter bill copied into the retail tables.
        f.shop.exec(QStringLiteral("UPDATE lsxsd SET id = :n"), {{"n", saleNumber}});
        // Lines, statistics and journal refer to the sale by its number, so all of them are
        // renamed along with the header. Missing one would split the sale, and the return would
        // find only part of it.
        f.shop.exec(QStringLiteral("UPDATE lsxssp SET xsid = :n"), {{"n", saleNumber}});
        f.shop.exec(QStringLiteral("UPDATE tempxsph SET djh = :n"), {{"n", saleNumber}});
        f.shop.exec(QStringLiteral("UPDATE xjyh SET did = :n"), {{"n", saleNumber}});
        number = saleNumber;
    }
    QCOMPARE(f.total(QStringLiteral("G1")), 7.0);
    QCOMPARE(f.cash(), 124.0);
    // Three dates are in play: the sale on 02-10, the window's date 03-12 and the current day
    // 03-15. That makes it possible to tell below which one each table was given.
    sales::ReturnEntry e = f.returnEntry(k, QStringLiteral("24"), QDate(2026, 3, 12));
    const shop::SaveResult saved = sales::returnWholeSale(f.shop.db(), e, number);
    QVERIFY2(saved.ok(), qPrintable(saved.message));
    QCOMPARE(saved.number, f.returnNumber(k));

    // Retail and wholesale sales are kept in separate header and line tables. Only the pair
    // belonging to the kind under test was filled, so that is the pair that must end up empty.
    const QString header = k == SaleKind::Retail ? QStringLiteral("lsxsd") : QStringLiteral("pfxsd");
    const QString lineTable = k == SaleKind::Retail ? QStringLiteral("lsxssp") : QStringLiteral("pfxssp");
    QCOMPARE(f.shop.count(header) + f.shop.count(lineTable), 0);
    QCOMPARE(f.row(QStringLiteral("SELECT id, xsrq, yfje, sfje FROM xsthd")),
             QStringLiteral("%1|2026-03-12|-24|-24").arg(saved.number));
    QCOMPARE(f.rowsOf(QStringLiteral("SELECT spid, dj, sl, zje FROM xsthsp ORDER BY spid")),
             QStringLiteral("G1|6|3|18 / G2|3|2|6"));
    QCOMPARE(f.total(QStringLiteral("G1")), 10.0);
    QCOMPARE(f.total(QStringLiteral("G2")), 0.0);
    // The sold quantities 3 and 2 stay although the stock is back: a whole return is a new
    // document beside the sale. Deleting the sale, by contrast, brings them down to 0.
    QCOMPARE(f.rowsOf(QStringLiteral("SELECT spid, sl, xssl FROM kc WHERE ck = :ck ORDER BY spid"), {{"ck", f.main}}),
             QStringLiteral("G1|10|3 / G2|0|2"));
    // The sale's month keeps the sale; the return is booked in the current month and day.
    QCOMPARE(f.ledger(QStringLiteral("2026-02")), QStringLiteral("5|28|5|24|16|8"));
    // The current month takes the full reversal: -5 pieces, -24 in amount, -16 in cost (3 × 4 + 2
    // × 2) and -8 in profit. Stock stands at 10 again.
    QCOMPARE(f.ledger(QStringLiteral("2026-03")), QStringLiteral("10|40|-5|-24|-16|-8"));
    QCOMPARE(f.row(QStringLiteral("SELECT xssl, xsje, xscb, xslr FROM tempyyfx WHERE rq = '2026-03-15'")),
             QStringLiteral("-5|-24|-16|-8"));
    // The xs lines of the sale remain, and xt lines are added under the same sale number. Here the
    // number is the sale's, while the journal below uses the return's own.
    QCOMPARE(f.rowsOf(QStringLiteral("SELECT bz, djh, kdrq, sl FROM tempxsph ORDER BY bz, spid")),
             QStringLiteral("xs|%1|2026-02-10|3 / xs|%1|2026-02-10|2 / xt|%1|2026-03-15|3 / xt|%1|2026-03-15|2")
                 .arg(number));
    // The journal keeps the sale's receipt of 24 and adds one row per returned line, -18 and -6,
    // under the return's number. That link is what lets a deletion of the return find its money.
    QCOMPARE(f.rowsOf(QStringLiteral("SELECT rq, did, je FROM xjyh ORDER BY rowid")),
             QStringLiteral("2026-02-10|%1|24 / 2026-03-15|%2|-18 / 2026-03-15|%2|-6").arg(number, saved.number));
    QCOMPARE(f.cash(), 100.0);
    // The handler's count was 1 after the sale and the return adds another 1, so returning a sale
    // does not undo the count it gave.
    QCOMPARE(f.shop.value(QStringLiteral("SELECT xss FROM ygxx WHERE id = :id"), {{"id", f.handler}}).toInt(), 2);
}

void tst_CustomerReturnSave::wholeSaleGoneMeanwhileIsTold_data()
{
    QTest::addColumn<bool>("returned"); // else deleted
    QTest::newRow("returned whole by another window") << true;
    QTest::newRow("deleted by another window") << false;
}

// The sale was returned whole or deleted since the window showed it: the return says so and
// writes nothing.
void tst_CustomerReturnSave::wholeSaleGoneMeanwhileIsTold()
{
    QFETCH(bool, returned);
    ReturnFixture f;
    const QString number = f.saveSale(SaleKind::Retail);
    // Either branch makes the sale disappear completely, one leaving a return document behind and
    // the other none. The later attempt must give the same answer for both.
    if (returned)
        QVERIFY(
            sales::returnWholeSale(f.shop.db(), f.returnEntry(SaleKind::Retail, QStringLiteral("24")), number).ok());
    else
        QVERIFY(sales::deleteCustomerDocument(f.shop.db(), number, QStringLiteral("管理员")).ok());
    // The first operation has already changed the tables, so the snapshot belongs after it and
    // before the second attempt.
    const QStringList before = f.everything();
    // The result is kept in its own type here because the gone flag is read below. Elsewhere the
    // same call is stored as a plain SaveResult, which carries only status, number, message and
    // field.
    const sales::WholeSaleReturn again =
        sales::returnWholeSale(f.shop.db(), f.returnEntry(SaleKind::Retail, QStringLiteral("24")), number);
    QCOMPARE(int(again.status), int(shop::SaveResult::Status::Refused));
    QCOMPARE(again.message, QStringLiteral("销售单 %1 已退货或已删除，不能再退货。").arg(number));
    // The flag lets a caller tell a vanished sale from an ordinary refusal without comparing
    // message texts.
    QVERIFY(again.gone);
    QCOMPARE(f.everything(), before);
}

void tst_CustomerReturnSave::wholeSaleReturnGivesBackWhatTheSaleTookIn_data()
{
    QTest::addColumn<int>("kind"); // a SaleKind, or 2 for a till bill
    QTest::addColumn<QString>("received");
    QTest::addColumn<int>("shortfall");
    QTest::addColumn<QString>("refund");
    QTest::addColumn<QString>("refused"); // empty: saved
    // The value 2 marks a till bill and must stay different from both SaleKind values, since the
    // test checks for it before casting the number to a SaleKind.
    const int retail = int(SaleKind::Retail), wholesale = int(SaleKind::Wholesale), bill = 2;
    const int discount = int(stock::Shortfall::Discount), debt = int(stock::Shortfall::Debt),
              none = int(stock::Shortfall::None);
    const QString above = QStringLiteral("实退金额不能大于应退金额。");
    QTest::newRow("retail 24 paid 20, a discount") << retail << "20" << discount << "20"
                                                   << "";
    QTest::newRow("retail 24 paid 20, a debt") << retail << "20" << debt << "20"
                                               << "";
    QTest::newRow("wholesale 24 paid 20") << wholesale << "20" << none << "20"
                                          << "";
    // The bill charged 5.4 but the till took in 5 after rounding, so 5 is the amount that may be
    // paid back.
    QTest::newRow("till bill of 5.4 rounded to 5") << bill << "5" << none << "5"
                                                   << "";
    // The limit works in one direction only: paying back 15 of the 20 taken in is accepted and
    // leaves 5 in the cash.
    QTest::newRow("less than was taken in") << retail << "20" << discount << "15"
                                            << "";
    // The lines still add up to 24, but only 20 was received. Accepting 24 would pay out 4 that
    // never came in.
    QTest::newRow("the lines' total") << retail << "20" << discount << "24" << above;
    // 20.01 against 20 checks the edge itself: equal is accepted, as the rows above show, and the
    // smallest step beyond it is refused.
    QTest::newRow("a cent more") << wholesale << "20" << none << "20.01" << above;
    QTest::newRow("till bill: its charged amount") << bill << "5" << none << "5.4" << above;
}

// A sale of 24 paid 20 returned whole pays back 20: the cash ends where it started. 应退 is what
// the sale took in; 实退 above it is refused, writing nothing.
void tst_CustomerReturnSave::wholeSaleReturnGivesBackWhatTheSaleTookIn()
{
    QFETCH(int, kind);
    QFETCH(QString, received);
    QFETCH(int, shortfall);
    QFETCH(QString, refund);
    QFETCH(QString, refused);
    ReturnFixture f;
    const bool bill = kind == 2;
    // A till bill is returned as a retail sale, so the marker value is replaced before it can be
    // cast to a SaleKind.
    const SaleKind k = bill ? SaleKind::Retail : SaleKind(kind);
    const QString number = bill ? f.saveCounterBill(received.toDouble())
                                : f.saveSale(k, {}, QDate(2026, 3, 15), received, stock::Shortfall(shortfall));
    const double takenIn = received.toDouble();
    // Confirms the starting point before the return: only the money received reached the cash, for
    // instance 100 + 20 = 120 for a sale of 24, whatever became of the missing 4.
    QCOMPARE(f.cash(), 100 + takenIn);
    const QStringList before = f.everything();
    const shop::SaveResult saved = sales::returnWholeSale(f.shop.db(), f.returnEntry(k, refund), number);
    if (!refused.isEmpty()) {
        QCOMPARE(int(saved.status), int(shop::SaveResult::Status::Refused));
        QCOMPARE(saved.message, refused);
        // The refusal also names the field at fault, so a caller can point to the refund and need
        // not work it out from the message.
        QCOMPARE(int(saved.field), int(sales::Field::Received));
        QCOMPARE(f.everything(), before);
        // The checks that follow describe a return that was saved, so a refused row ends here.
        return;
    }
    QVERIFY2(saved.ok(), qPrintable(saved.message));
    // With 20 received and 20 refunded the cash is back at 100; with a refund of 15 it stays at
    // 105.
    QCOMPARE(f.cash(), 100 + takenIn - refund.toDouble());
    // The amount due is what the sale took in and not the lines' total: for a refund of 15 on the
    // sale of 24 the header reads -20|-15.
    QCOMPARE(f.row(QStringLiteral("SELECT yfje, sfje FROM xsthd")),
             QStringLiteral("%1|%2").arg(-takenIn).arg(-refund.toDouble()));
    // The return's journal rows add up to what was paid back.
    QCOMPARE(
        f.shop.value(QStringLiteral("SELECT round(total(je), 2) FROM xjyh WHERE did = :did"), {{"did", saved.number}})
            .toDouble(),
        -refund.toDouble());
    QCOMPARE(f.shop.count(QStringLiteral("lsxsd")) + f.shop.count(QStringLiteral("pfxsd")), 0);
}

void tst_CustomerReturnSave::counterBillAtARateTakenBack_data()
{
    QTest::addColumn<bool>("whole"); // returned whole, else deleted
    QTest::newRow("deleted") << false;
    QTest::newRow("returned whole") << true;
}

// A till bill of 6 at the rate 0.9 charged 5.4: deleting it or returning it whole takes back
// what the till booked, leaving no sales figure behind in the month's ledger or the day's totals.
void tst_CustomerReturnSave::counterBillAtARateTakenBack()
{
    QFETCH(bool, whole);
    ReturnFixture f;
    const QString bill = f.saveCounterBill();
    // One piece at 6 × 0.9 = 5.4 with a cost of 4 leaves a profit of 1.4. The two halves of the
    // text are the month's ledger and the day's totals, which the till booked alike.
    QCOMPARE(f.salesFigures(), QStringLiteral("1|5.4|4|1.4 / 1|5.4|4|1.4"));
    QCOMPARE(f.cash(), 105.4);
    if (whole) {
        const shop::SaveResult saved =
            sales::returnWholeSale(f.shop.db(), f.returnEntry(SaleKind::Retail, QStringLiteral("5.4")), bill);
        QVERIFY2(saved.ok(), qPrintable(saved.message));
        // The return keeps the price the bill charged.
        QCOMPARE(f.row(QStringLiteral("SELECT dj, sl, zje, zhje FROM xsthsp")), QStringLiteral("5.4|1|5.4|5.4"));
        // The profit is 5.4 - 4 = 1.4, the same as the bill's. Taken back at the list price of 6
        // it would be 2, and the totals would end below zero.
        QCOMPARE(f.row(QStringLiteral("SELECT dj, sl, zje, lr FROM tempxsph WHERE bz = 'xt'")),
                 QStringLiteral("5.4|1|5.4|1.4"));
        QCOMPARE(f.row(QStringLiteral("SELECT yfje, sfje FROM xsthd")), QStringLiteral("-5.4|-5.4"));
    } else {
        const shop::SaveResult r = sales::deleteCustomerDocument(f.shop.db(), bill, QStringLiteral("管理员"));
        QVERIFY2(r.ok(), qPrintable(r.message));
    }
    // Both ways of undoing the bill fall in its own month and day, so the figures cancel within
    // the same rows and all come to exactly 0.
    QCOMPARE(f.salesFigures(), QStringLiteral("0|0|0|0 / 0|0|0|0"));
    QCOMPARE(f.cash(), 100.0);
    QCOMPARE(f.total(QStringLiteral("G1")), 10.0);
    QCOMPARE(f.row(QStringLiteral("SELECT sl FROM kc WHERE spid = 'G1' AND ck = :ck"), {{"ck", f.main}}),
             QStringLiteral("10"));
}

void tst_CustomerReturnSave::secondDeletionIsToldTheDocumentIsGone_data()
{
    // The column holds the two-letter start of a number, from which the fixture saves a document
    // of that sort. The five rows cover sales, a till bill, a return and a voucher, which are
    // deleted from different tables.
    QTest::addColumn<QString>("kind");
    QTest::newRow("retail sale") << "LS";
    QTest::newRow("wholesale sale") << "PF";
    QTest::newRow("till bill") << "XS";
    QTest::newRow("return") << "XT";
    QTest::newRow("receipt voucher") << "KF";
}

// Deleted once (by another window): a second deletion says the document is gone, not a step
// code, and changes nothing.
void tst_CustomerReturnSave::secondDeletionIsToldTheDocumentIsGone()
{
    QFETCH(QString, kind);
    ReturnFixture f;
    const QString number = f.saveDocument(kind);
    QVERIFY(sales::deleteCustomerDocument(f.shop.db(), number, QStringLiteral("管理员")).ok());
    // The first deletion is a legitimate change and writes its log row. The snapshot comes after
    // it, so a log row from the second attempt would be noticed.
    const QStringList before = f.everything();
    const shop::SaveResult again = sales::deleteCustomerDocument(f.shop.db(), number, QStringLiteral("管理员"));
    QCOMPARE(int(again.status), int(shop::SaveResult::Status::Refused));
    QCOMPARE(again.message, QStringLiteral("单据“%1”已不存在。").arg(number));
    QCOMPARE(f.everything(), before);
}

void tst_CustomerReturnSave::saleDeletion_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("log");
    // The log text ends in a space after the number, and the comparison is exact, so the space has
    // to stay. The %1 is filled in by the test once the sale's number is known.
    QTest::newRow("retail") << int(SaleKind::Retail) << "删除零售销售单%1 ";
    QTest::newRow("wholesale") << int(SaleKind::Wholesale) << "删除批发销售单%1 ";
}

// A sale of February deleted today: stock back in total and per warehouse, its sold quantity
// lowered, the current month's ledger and today's totals lowered, its statistics lines and its
// money gone, the handler's count down.
void tst_CustomerReturnSave::saleDeletion()
{
    QFETCH(int, kind);
    QFETCH(QString, log);
    ReturnFixture f;
    const auto k = SaleKind(kind);
    const QString number = f.saveSale(k, {}, QDate(2026, 2, 10));
    // A row of the other warehouse in the current month serves as a control. If the deletion
    // picked ledger rows by month alone, its 100 would change and the check further down would
    // fail.
    f.shop.exec(QStringLiteral("INSERT INTO kcjs (rq, ck, xssl) VALUES ('2026-03', :ck, 100)"), {{"ck", f.second}});
    const shop::SaveResult r = sales::deleteCustomerDocument(f.shop.db(), number, QStringLiteral("管理员"));
    QVERIFY2(r.ok(), qPrintable(r.message));
    // The sold quantities return to 0 here, unlike after a whole return, because a deleted sale
    // counts as never made.
    QCOMPARE(f.rowsOf(QStringLiteral("SELECT spid, sl, xssl FROM kc WHERE ck = :ck ORDER BY spid"), {{"ck", f.main}}),
             QStringLiteral("G1|10|0 / G2|0|0"));
    QCOMPARE(f.total(QStringLiteral("G1")), 10.0);
    QCOMPARE(f.total(QStringLiteral("G2")), 0.0);
    QCOMPARE(f.ledger(QStringLiteral("2026-02")), QStringLiteral("5|28|5|24|16|8"));
    // The sale was booked in February, but its reversal lands in the month of the deletion.
    // February keeps 5 sold for 24 and March gets -5 for -24.
    QCOMPARE(f.ledger(QStringLiteral("2026-03")), QStringLiteral("10|40|-5|-24|-16|-8"));
    QCOMPARE(f.row(QStringLiteral("SELECT xssl FROM kcjs WHERE ck = :ck"), {{"ck", f.second}}), QStringLiteral("100"));
    QCOMPARE(f.row(QStringLiteral("SELECT xssl, xsje, xscb, xslr FROM tempyyfx WHERE rq = '2026-03-15'")),
             QStringLiteral("-5|-24|-16|-8"));
    // The deletion writes counter-movements dated today and signed with the user who deleted, not
    // with the one who made the sale.
    QCOMPARE(f.rowsOf(QStringLiteral("SELECT rq, spid, xs, czy FROM tempspbd WHERE xs < 0 ORDER BY spid")),
             QStringLiteral("2026-03-15|G1|-3|管理员 / 2026-03-15|G2|-2|管理员"));
    // Statistics lines and journal rows are really removed, whereas the ledger and the day totals
    // are corrected by negative figures.
    QCOMPARE(f.shop.count(QStringLiteral("tempxsph")), 0);
    QCOMPARE(f.shop.count(QStringLiteral("xjyh")), 0);
    QCOMPARE(f.cash(), 100.0);
    QCOMPARE(f.shop.value(QStringLiteral("SELECT xss FROM ygxx WHERE id = :id"), {{"id", f.handler}}).toInt(), 0);
    QCOMPARE(f.shop.value(QStringLiteral("SELECT nr FROM rz ORDER BY rowid DESC LIMIT 1")).toString(), log.arg(number));
    QCOMPARE(f.shop.count(QStringLiteral("lsxsd")) + f.shop.count(QStringLiteral("pfxsd")) +
                 f.shop.count(QStringLiteral("lsxssp")) + f.shop.count(QStringLiteral("pfxssp")),
             0);
    // Deleted once: a second deletion finds nothing, says so and changes nothing.
    const QStringList before = f.everything();
    QCOMPARE(int(sales::deleteCustomerDocument(f.shop.db(), number, QStringLiteral("管理员")).status),
             int(shop::SaveResult::Status::Refused));
    QCOMPARE(f.everything(), before);
}

// A whole-sale return's statistics lines carry the sale's number: deleting the return leaves
// them.
void tst_CustomerReturnSave::wholeSaleReturnDeletionKeepsTheSaleNumbersLines()
{
    ReturnFixture f;
    const QString number = f.saveSale(SaleKind::Retail);
    const shop::SaveResult saved =
        sales::returnWholeSale(f.shop.db(), f.returnEntry(SaleKind::Retail, QStringLiteral("24")), number);
    QVERIFY(saved.ok());
    QVERIFY(sales::deleteCustomerDocument(f.shop.db(), saved.number, QStringLiteral("管理员")).ok());
    // The deletion looks for statistics under the return's number, and these two lines carry the
    // sale's, so they are not matched.
    QCOMPARE(f.shop.count(QStringLiteral("tempxsph"), QStringLiteral("bz = 'xt'")), 2);
    // The stock the return brought back goes out again; the sale stays deleted.
    QCOMPARE(f.total(QStringLiteral("G1")), 7.0);
    // G1 went 10, 7, 10 and is now 7 again. The sold quantity of 3 was untouched by the return and
    // is untouched by its deletion.
    QCOMPARE(f.row(QStringLiteral("SELECT sl, xssl FROM kc WHERE spid = 'G1' AND ck = :ck"), {{"ck", f.main}}),
             QStringLiteral("7|3"));
    // The cash runs 100, 124, 100 and back to 124: the refund is undone, and the sale's receipt
    // still stands although the sale document is gone.
    QCOMPARE(f.cash(), 124.0);
}

void tst_CustomerReturnSave::voucherAndItsDeletion()
{
    ReturnFixture f;
    // Debt is asked for before and after the save, so the text is seen both at zero and with a
    // negative balance.
    QCOMPARE(sales::voucherDebtText(f.shop.db(), f.customer), QStringLiteral("0 元"));
    const shop::SaveResult r = sales::saveVoucher(f.shop.db(), f.voucher(QStringLiteral("100")));
    QVERIFY2(r.ok(), qPrintable(r.message));
    QCOMPARE(r.number, QStringLiteral("KF26031510203045"));
    QCOMPARE(
        f.row(QStringLiteral("SELECT id, kh, fkrq, fkfs, fkje, jbr, bz, czy FROM khfk")),
        QStringLiteral("KF26031510203045|%1|2026-03-14|转账|100|%2|还款|系统管理员").arg(f.customer).arg(f.handler));
    // A receipt lowers what the customer owes. Starting from 0, a payment of 100 gives -100, which
    // stands for a credit.
    QCOMPARE(f.shop.value(QStringLiteral("SELECT lwje FROM khxx WHERE id = :id"), {{"id", f.customer}}).toDouble(),
             -100.0);
    // The account named in the voucher receives the money, 50 + 100 = 150. The payment method, 转账,
    // is stored separately and does not decide where the amount goes.
    QCOMPARE(f.account(QStringLiteral("银行")), 150.0);
    QCOMPARE(f.cash(), 100.0);
    // The journal row takes the voucher's own date, 2026-03-14, and the chosen account. The
    // deletion below relies on this row to find the account.
    QCOMPARE(f.row(QStringLiteral("SELECT rq, did, dlx, je, jbr, gkmc, kmmc FROM xjyh")),
             QStringLiteral("2026-03-14|KF26031510203045|收款单收款|100|小李|甲客户|银行"));
    QCOMPARE(f.shop.value(QStringLiteral("SELECT nr FROM rz ORDER BY rowid DESC LIMIT 1")).toString(),
             QStringLiteral("新增付款单KF26031510203045付款金额：100元"));
    QCOMPARE(sales::voucherDebtText(f.shop.db(), f.customer), QStringLiteral("-100 元"));

    const shop::SaveResult d =
        sales::deleteCustomerDocument(f.shop.db(), QStringLiteral("KF26031510203045"), QStringLiteral("管理员"));
    QVERIFY2(d.ok(), qPrintable(d.message));
    QCOMPARE(f.shop.count(QStringLiteral("khfk")) + f.shop.count(QStringLiteral("xjyh")), 0);
    // The bank goes from 150 back to 50 and the customer from -100 back to 0, so both sides of the
    // booking are undone together.
    QCOMPARE(f.account(QStringLiteral("银行")), 50.0);
    QCOMPARE(f.shop.value(QStringLiteral("SELECT lwje FROM khxx WHERE id = :id"), {{"id", f.customer}}).toDouble(),
             0.0);
    QCOMPARE(f.shop.value(QStringLiteral("SELECT nr FROM rz ORDER BY rowid DESC LIMIT 1")).toString(),
             QStringLiteral("删除客户预付款单KF26031510203045"));
}

void tst_CustomerReturnSave::deletionReversesTheAccountItBooked_data()
{
    QTest::addColumn<bool>("voucher"); // a receipt voucher, else a retail sale
    QTest::newRow("receipt voucher") << true;
    QTest::newRow("retail sale") << false;
}

// Two accounts share a name: the deletion takes the money back from the account the journal
// row booked only; the other keeps its balance.
void tst_CustomerReturnSave::deletionReversesTheAccountItBooked()
{
    QFETCH(bool, voucher);
    ReturnFixture f;
    const QString name = voucher ? QStringLiteral("银行") : QStringLiteral("现金");
    // The second account has the same name but its own balance of 70. A deletion that updated
    // accounts by name would take the amount from both.
    f.shop.exec(QStringLiteral("INSERT INTO yhzh (kmlb, kmmc, zje) VALUES ('银行', :n, 70)"), {{"n", name}});
    // The account just inserted has the highest id. The queries below that order by id and take
    // one row therefore read the older account.
    const qint64 twin = f.shop.value(QStringLiteral("SELECT max(id) FROM yhzh")).toLongLong();
    const double before =
        f.shop.value(QStringLiteral("SELECT zje FROM yhzh WHERE kmmc = :n ORDER BY id LIMIT 1"), {{"n", name}})
            .toDouble();
    const QString number = voucher ? sales::saveVoucher(f.shop.db(), f.voucher(QStringLiteral("100"))).number
                                   : f.saveSale(sales::SaleKind::Retail);
    QVERIFY(!number.isEmpty());
    // Makes sure the money really went to the older account. Without this, a save that booked
    // nothing would let the later checks pass with no reversal having taken place.
    QVERIFY(f.shop.value(QStringLiteral("SELECT zje FROM yhzh WHERE kmmc = :n ORDER BY id LIMIT 1"), {{"n", name}})
                .toDouble() != before);
    const shop::SaveResult d = sales::deleteCustomerDocument(f.shop.db(), number, QStringLiteral("管理员"));
    QVERIFY2(d.ok(), qPrintable(d.message));
    QCOMPARE(f.shop.value(QStringLiteral("SELECT zje FROM yhzh WHERE kmmc = :n ORDER BY id LIMIT 1"), {{"n", name}})
                 .toDouble(),
             before);
    // The twin is read by its id, since its name would match either account.
    QCOMPARE(f.shop.value(QStringLiteral("SELECT zje FROM yhzh WHERE id = :id"), {{"id", twin}}).toDouble(), 70.0);
    QCOMPARE(f.shop.count(QStringLiteral("xjyh")), 0);
}

// A voucher from before the journal row existed: the account named like its method gives the
// amount back; without one only the customer, the log and the voucher change.
void tst_CustomerReturnSave::voucherWithoutJournalRowFallsBackToItsMethod()
{
    ReturnFixture f;
    // The vouchers are inserted directly, so no journal row, account booking or debt change goes
    // with them. KF1 has a method that is also an account name; KF2 has a method that no account
    // is named after.
    f.shop.exec(
        QStringLiteral("INSERT INTO khfk (id, kh, fkrq, fkfs, fkje, jbr) VALUES "
                       "('KF1', :kh, '2026-03-01', '银行', 30, :jbr), ('KF2', :kh, '2026-03-01', '支票', 5, :jbr)"),
        {{"kh", f.customer}, {"jbr", f.handler}});
    QVERIFY(sales::deleteCustomerDocument(f.shop.db(), QStringLiteral("KF1"), QStringLiteral("管理员")).ok());
    // With no journal row to follow, the method 银行 is taken as the account name: 50 - 30 = 20.
    QCOMPARE(f.account(QStringLiteral("银行")), 20.0);
    QVERIFY(sales::deleteCustomerDocument(f.shop.db(), QStringLiteral("KF2"), QStringLiteral("管理员")).ok());
    // No account is called 支票, so neither the bank nor the cash moves. The deletion still succeeds
    // and does not stop for want of an account.
    QCOMPARE(f.account(QStringLiteral("银行")), 20.0);
    QCOMPARE(f.cash(), 100.0);
    // Both deletions raise the customer's debt, 30 + 5 = 35. It started at 0 because the direct
    // inserts never lowered it.
    QCOMPARE(f.shop.value(QStringLiteral("SELECT lwje FROM khxx WHERE id = :id"), {{"id", f.customer}}).toDouble(),
             35.0);
    QCOMPARE(f.shop.count(QStringLiteral("khfk")), 0);
}

void tst_CustomerReturnSave::voucherRefusals_data()
{
    // Works like the table of returnRefusals_data, but a field name that voucherRefusals does not
    // know is treated as the customer id, so a misspelt name would test the wrong thing.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    QTest::newRow("no amount") << "amount"
                               << ""
                               << "请输入付款金额。";
    // An exponent with no digits after it is not a complete number and must not be read as 1.
    QTest::newRow("amount no number") << "amount"
                                      << "1e"
                                      << "请输入付款金额。";
    QTest::newRow("amount 0") << "amount"
                              << "0"
                              << "请输入付款金额。";
    // The bound itself is already too large, so accepted amounts lie strictly below 100000000000.
    QTest::newRow("amount at the money bound") << "amount"
                                               << "100000000000"
                                               << "请输入付款金额。";
    QTest::newRow("no method") << "method"
                               << ""
                               << "请选择付款方式。";
    // This text is the choice for adding a new method and not a method itself. It is not empty, so
    // it has to be recognised on its own.
    QTest::newRow("new method entry") << "method"
                                      << "新增付款方式...."
                                      << "请选择付款方式。";
    QTest::newRow("no handler") << "handler"
                                << ""
                                << "请选择经办人。";
    QTest::newRow("unknown handler") << "handler"
                                     << "小王"
                                     << "请选择经办人。";
    // Both the unknown and the empty account get the same message, so the account is looked up and
    // not merely tested for being filled in.
    QTest::newRow("unknown account") << "account"
                                     << "信用社"
                                     << "请选择付款帐户。";
    QTest::newRow("no account") << "account"
                                << ""
                                << "请选择付款帐户。";
    QTest::newRow("customer gone") << "customer"
                                   << "999"
                                   << "所选客户为未指定客户，不能进行收款。";
}

void tst_CustomerReturnSave::voucherRefusals()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, message);
    ReturnFixture f;
    // The entry starts out valid and a single field is spoiled, so the message can only come from
    // that field and not from an earlier check.
    sales::VoucherEntry v = f.voucher(QStringLiteral("100"));
    if (field == QLatin1String("amount"))
        v.amount = value;
    else if (field == QLatin1String("method"))
        v.method = value;
    else if (field == QLatin1String("handler"))
        v.handler = value;
    else if (field == QLatin1String("account"))
        v.account = value;
    else
        v.customerId = value.toLongLong();
    const QStringList before = f.everything();
    const shop::SaveResult r = sales::saveVoucher(f.shop.db(), v);
    QCOMPARE(int(r.status), int(shop::SaveResult::Status::Refused));
    QCOMPARE(r.message, message);
    QCOMPARE(f.everything(), before);
}

void tst_CustomerReturnSave::documentKinds_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("question");
    using K = sales::DocumentKind;
    // The first two letters of the number decide the kind. LS and XS both count as retail sales,
    // since till bills are handled together with them.
    QTest::newRow("LS") << "LS2603" << int(K::RetailSale) << "确认删除零售销售单 LS2603 吗？";
    QTest::newRow("XS") << "XS2603" << int(K::RetailSale) << "确认删除零售销售单 XS2603 吗？";
    QTest::newRow("PF") << "PF2603" << int(K::WholesaleSale) << "确认删除批发销售单 PF2603 吗？";
    QTest::newRow("XT") << "XT2603" << int(K::Return) << "确认删除零售退货单 XT2603 吗？";
    // PT and XT share the kind Return, and the question is built from the kind, so it uses the
    // retail wording for both.
    QTest::newRow("PT asks as XT") << "PT2603" << int(K::Return) << "确认删除零售退货单 PT2603 吗？";
    QTest::newRow("KF") << "KF2603" << int(K::Receipt) << "确认删除预付款单 KF2603 吗？";
    // An unknown start gives the kind None and an empty question, which leaves nothing to confirm.
    QTest::newRow("none") << "CJ2603" << int(K::None) << "";
}

void tst_CustomerReturnSave::documentKinds()
{
    // Both functions work from the text of the number alone, so no document of that number needs
    // to exist and no fixture is built.
    QFETCH(QString, number);
    QFETCH(int, kind);
    QFETCH(QString, question);
    QCOMPARE(int(sales::documentKindOf(number)), kind);
    QCOMPARE(sales::deletionQuestion(number), question);
}

namespace
{
// The values go through an int test column and are cast back in failureAtEveryStep. A new
// operation needs a branch in both switches there: one to prepare the data, one to run it.
enum Operation { LineReturn, WholeReturn, DeleteSale, DeleteReturn, Voucher, DeleteVoucher };
}

void tst_CustomerReturnSave::failureAtEveryStep_data()
{
    // The event is the part of an SQL trigger definition that follows AFTER. It has to occur
    // during the operation, or nothing fails and the row is reported as an error. "UPDATE OF sl"
    // and "UPDATE OF xssl" tell apart two updates of the same table kcjs.
    QTest::addColumn<int>("operation");
    QTest::addColumn<QString>("event");
    QTest::addColumn<QString>("text");
    // Several steps may share one code, as the three stock writes of a line return do. The texts
    // are compared exactly: saves write a plain colon and a space after 错误号, deletions a
    // full-width colon, and mixing them up fails the row.
    const struct {
        Operation op;
        const char *name, *event, *text;
    } steps[] = {
        {LineReturn, "line return: stock row", "UPDATE ON kc", "错误号: 0x090003"},
        {LineReturn, "line return: new stock row", "INSERT ON kc", "错误号: 0x090003"},
        {LineReturn, "line return: warehouse totals", "UPDATE ON kchz", "错误号: 0x090003"},
        {LineReturn, "line return: ledger row", "INSERT ON kcjs", "错误号: 0x090004"},
        {LineReturn, "line return: ledger stock", "UPDATE OF sl ON kcjs", "错误号: 0x090005"},
        {LineReturn, "line return: log", "INSERT ON rz", "错误号: 0x090006"},
        {LineReturn, "line return: movements", "INSERT ON tempspbd", "错误号: 0x090007"},
        {LineReturn, "line return: statistics", "INSERT ON tempxsph", "错误号: 0x090009"},
        {LineReturn, "line return: day totals", "INSERT ON tempyyfx", "错误号: 0x090010"},
        {LineReturn, "line return: journal", "INSERT ON xjyh", "错误号: 0x090011"},
        {LineReturn, "line return: header", "INSERT ON xsthd", "错误号: 0x090012"},
        {LineReturn, "line return: lines", "INSERT ON xsthsp", "错误号: 0x090012"},
        {LineReturn, "line return: handler", "UPDATE ON ygxx", "错误号: 0x090014"},
        {LineReturn, "line return: cash", "UPDATE ON yhzh", "错误号: 0x090015"},
        {LineReturn, "line return: working lines", "DELETE ON tmp", "错误号: 0x090016"},
        {WholeReturn, "whole return: total stock", "UPDATE OF kc ON spxx", "错误号: 0x090031"},
        {WholeReturn, "whole return: stock row", "UPDATE ON kc", "错误号: 0x090018"},
        {WholeReturn, "whole return: ledger stock", "UPDATE OF sl ON kcjs", "错误号: 0x090019"},
        {WholeReturn, "whole return: ledger sales", "UPDATE OF xssl ON kcjs", "错误号: 0x090020"},
        {WholeReturn, "whole return: log", "INSERT ON rz", "错误号: 0x090021"},
        {WholeReturn, "whole return: movements", "INSERT ON tempspbd", "错误号: 0x090022"},
        {WholeReturn, "whole return: statistics", "INSERT ON tempxsph", "错误号: 0x090023"},
        {WholeReturn, "whole return: day totals", "UPDATE ON tempyyfx", "错误号: 0x090024"},
        {WholeReturn, "whole return: journal", "INSERT ON xjyh", "错误号: 0x090025"},
        {WholeReturn, "whole return: header", "INSERT ON xsthd", "错误号: 0x090026"},
        {WholeReturn, "whole return: lines", "INSERT ON xsthsp", "错误号: 0x090027"},
        {WholeReturn, "whole return: handler", "UPDATE ON ygxx", "错误号: 0x090028"},
        {WholeReturn, "whole return: cash", "UPDATE ON yhzh", "错误号: 0x090029"},
        {WholeReturn, "whole return: sale lines", "DELETE ON lsxssp", "错误号: 0x090030"},
        {WholeReturn, "whole return: sale header", "DELETE ON lsxsd", "错误号: 0x090031"},
        {DeleteSale, "sale deletion: stock row", "UPDATE ON kc", "错误号：0x100002"},
        {DeleteSale, "sale deletion: ledger", "UPDATE OF xssl ON kcjs", "错误号：0x100003"},
        {DeleteSale, "sale deletion: log", "INSERT ON rz", "错误号：0x100004"},
        {DeleteSale, "sale deletion: total stock", "UPDATE OF kc ON spxx", "错误号：0x100005"},
        {DeleteSale, "sale deletion: movements", "INSERT ON tempspbd", "错误号：0x100006"},
        {DeleteSale, "sale deletion: statistics", "DELETE ON tempxsph", "错误号：0x100007"},
        {DeleteSale, "sale deletion: day totals", "UPDATE ON tempyyfx", "错误号：0x100008"},
        {DeleteSale, "sale deletion: handler", "UPDATE ON ygxx", "错误号：0x100009"},
        {DeleteSale, "sale deletion: lines", "DELETE ON lsxssp", "错误号：0x100010"},
        {DeleteSale, "sale deletion: account", "UPDATE ON yhzh", "错误号：0x100011"},
        {DeleteSale, "sale deletion: journal", "DELETE ON xjyh", "错误号：0x100011"},
        {DeleteSale, "sale deletion: header", "DELETE ON lsxsd", "错误号：0x100011"},
        {DeleteReturn, "return deletion: stock row", "UPDATE ON kc", "错误号：0x100021"},
        {DeleteReturn, "return deletion: ledger", "UPDATE OF xssl ON kcjs", "错误号：0x100022"},
        {DeleteReturn, "return deletion: log", "INSERT ON rz", "错误号：0x100023"},
        {DeleteReturn, "return deletion: total stock", "UPDATE OF kc ON spxx", "错误号：0x100024"},
        {DeleteReturn, "return deletion: movements", "INSERT ON tempspbd", "错误号：0x100025"},
        {DeleteReturn, "return deletion: statistics", "DELETE ON tempxsph", "错误号：0x100025"},
        {DeleteReturn, "return deletion: day totals", "UPDATE ON tempyyfx", "错误号：0x100026"},
        {DeleteReturn, "return deletion: handler", "UPDATE ON ygxx", "错误号：0x100027"},
        {DeleteReturn, "return deletion: lines", "DELETE ON xsthsp", "错误号：0x100028"},
        {DeleteReturn, "return deletion: account", "UPDATE ON yhzh", "错误号：0x100029"},
        {DeleteReturn, "return deletion: header", "DELETE ON xsthd", "错误号：0x100029"},
        {Voucher, "voucher: row", "INSERT ON khfk", "错误号: 0x820001"},
        {Voucher, "voucher: customer", "UPDATE ON khxx", "错误号: 0x820002"},
        {Voucher, "voucher: log", "INSERT ON rz", "错误号: 0x820003"},
        {Voucher, "voucher: journal", "INSERT ON xjyh", "错误号: 0x820004"},
        {Voucher, "voucher: account", "UPDATE ON yhzh", "错误号: 0x820004"},
        {DeleteVoucher, "voucher deletion: account", "UPDATE ON yhzh", "错误号：0x100030"},
        {DeleteVoucher, "voucher deletion: journal", "DELETE ON xjyh", "错误号：0x100030"},
        {DeleteVoucher, "voucher deletion: customer", "UPDATE ON khxx", "错误号：0x100031"},
        {DeleteVoucher, "voucher deletion: log", "INSERT ON rz", "错误号：0x100032"},
        {DeleteVoucher, "voucher deletion: row", "DELETE ON khfk", "错误号：0x100033"},
    };
    // The name identifies the failing step in the test report, so it states both the operation and
    // the step.
    for (const auto &s : steps)
        QTest::newRow(s.name) << int(s.op) << s.event << s.text;
}

void tst_CustomerReturnSave::failureAtEveryStep()
{
    QFETCH(int, operation);
    QFETCH(QString, event);
    QFETCH(QString, text);
    ReturnFixture f;
    QString sale;
    // Prepares what the operation needs while the database still works normally. Done after the
    // trigger is in place, the setup itself could hit the injected failure.
    switch (Operation(operation)) {
    case LineReturn:
        // The lines are only entered here and not saved, because the save is the operation under
        // test. saveTypicalReturn would already have carried it out.
        f.addReturnLine(SaleKind::Retail, QStringLiteral("G1"), 2, 6);
        f.addReturnLine(SaleKind::Retail, QStringLiteral("G2"), 1, 10);
        break;
    case WholeReturn:
    case DeleteSale:
        sale = f.saveSale(SaleKind::Retail);
        break;
    case DeleteReturn:
        QVERIFY(f.saveTypicalReturn().ok());
        break;
    case Voucher:
        break;
    case DeleteVoucher:
        QVERIFY(sales::saveVoucher(f.shop.db(), f.voucher(QStringLiteral("100"))).ok());
        break;
    }
    // The snapshot includes the prepared sale, return or voucher, so a deletion that fails halfway
    // has to leave that document whole.
    const QStringList before = f.everything();
    // For "UPDATE ON kc" this becomes a trigger that aborts right after a row of kc is updated.
    // ABORT undoes only the statement concerned and leaves the transaction open, so earlier steps
    // vanish only if the operation rolls back itself. A TEMP trigger belongs to the connection and
    // goes away with it.
    f.shop.db().execScript(
        QStringLiteral("CREATE TEMP TRIGGER injected AFTER %1 BEGIN SELECT RAISE(ABORT, 'injected failure'); END")
            .arg(event));

    QString message;
    bool failed = false;
    switch (Operation(operation)) {
    case LineReturn: {
        // Paying 20 on lines worth 22 also brings in the extra journal row for the difference, as
        // in the typical return.
        const shop::SaveResult s =
            sales::saveLineReturn(f.shop.db(), f.returnEntry(SaleKind::Retail, QStringLiteral("20")));
        failed = s.status == shop::SaveResult::Status::Failed;
        message = s.message;
        break;
    }
    case WholeReturn: {
        const shop::SaveResult s =
            sales::returnWholeSale(f.shop.db(), f.returnEntry(SaleKind::Retail, QStringLiteral("20")), sale);
        failed = s.status == shop::SaveResult::Status::Failed;
        message = s.message;
        break;
    }
    case DeleteSale:
    case DeleteReturn:
    case DeleteVoucher: {
        // The voucher's number is written out because the fixture's voucher is saved under this
        // same number, as voucherAndItsDeletion checks.
        const QString number = operation == DeleteSale     ? sale
                               : operation == DeleteReturn ? f.retailReturn
                                                           : QStringLiteral("KF26031510203045");
        const shop::SaveResult r = sales::deleteCustomerDocument(f.shop.db(), number, QStringLiteral("管理员"));
        failed = r.status == shop::SaveResult::Status::Failed;
        message = r.message;
        break;
    }
    case Voucher: {
        const shop::SaveResult r = sales::saveVoucher(f.shop.db(), f.voucher(QStringLiteral("100")));
        failed = r.status == shop::SaveResult::Status::Failed;
        message = r.message;
        break;
    }
    }
    // The status must be Failed and not Refused: a refusal comes from checking the input, and here
    // the input is valid. This also catches a trigger event that never occurred.
    QVERIFY(failed);
    // The user sees the code of the step and not the database's own text, so "injected failure"
    // must not appear here.
    QCOMPARE(message, text);
    // Steps that ran before the failing one must be undone too. For the last steps of an
    // operation, such as deleting the header, that means nearly all of its writes.
    QCOMPARE(f.everything(), before);
}

// The tests use the database and no windows, so a main with a QCoreApplication is enough and no
// display is needed. The class with Q_OBJECT is declared in this .cpp, so its moc output has to be
// included after it.
QTEST_GUILESS_MAIN(tst_CustomerReturnSave)
#include "tst_customer_return_save.moc"
