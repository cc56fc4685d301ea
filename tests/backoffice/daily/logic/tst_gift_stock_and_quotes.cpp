// Gift stock (new gifts, points, stock-ins, movements, history) and quotations, by their
// effect on the tables.
#include "backoffice/daily/logic/gift_stock.h"
#include "backoffice/daily/logic/quotations.h"
#include "common/numbers.h"
#include "platform/db/query.h"
#include "tests/support/testshop.h"

#include <QtTest>

using testing::TestShop;
using namespace daily;

namespace
{

// The statement becomes a subquery so that its rows can be put in a fixed order whatever order it
// has itself. Rows equal in the first two columns may come in either order, which does no harm
// where they are equal throughout.
QString rowsOf(TestShop &shop, const lists::Statement &s)
{
    return shop.joinedRows(QStringLiteral("SELECT * FROM (") + s.sql + QStringLiteral(") ORDER BY 1, 2"), s.params);
}

// A till redemption of `sl` of a gift on `day` by member H1.
void redeem(TestShop &shop, const QString &id, const QString &day, const QString &zpid, double sl)
{
    // Writes the head row and one gift line directly, joined by the id, and leaves the stock in
    // zpxx alone. A test that redeems 2 therefore still finds the old zpsl. The points are 0, and
    // the member is fixed as H1.
    shop.exec(QStringLiteral("INSERT INTO dhd (id, hy, dhrq, sl, jf, czy) VALUES (:id, 'H1', :d, :sl, 0, '收银员')"),
              {{QStringLiteral("id"), id}, {QStringLiteral("d"), day}, {QStringLiteral("sl"), sl}});
    shop.exec(
        QStringLiteral("INSERT INTO dhzp (dhid, zpid, zpjf, sl, jf, czy) VALUES (:id, :zpid, 10, :sl, 0, '收银员')"),
        {{QStringLiteral("id"), id}, {QStringLiteral("zpid"), zpid}, {QStringLiteral("sl"), sl}});
}

} // namespace

// Runs the gift and quotation functions on a shop built anew in each test, so the tests share no
// rows and can run in any order. Results are checked twice where it matters: by the status or
// message returned, and by what the tables hold afterwards. Expected rows contain 2026-03-15
// 10:20:30, so the tests depend on the shop's clock standing at that moment.
class TestGiftStockAndQuotes : public QObject
{
    Q_OBJECT

  private Q_SLOTS:
    // Each row breaks one input and keeps the others valid, so the message can come from one check
    // only.
    void addGiftRefusals_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("stock");
        QTest::addColumn<QString>("points");
        QTest::addColumn<QString>("message");
        QTest::newRow("no code") << ""
                                 << "杯子"
                                 << "0"
                                 << "0"
                                 << "赠品编号不能为空。";
        QTest::newRow("no name") << "Z9"
                                 << ""
                                 << "0"
                                 << "0"
                                 << "赠品编号不能为空。";
        // Z1 is taken because the test adds a gift under that code before it tries the row's
        // values.
        QTest::newRow("code taken") << "Z1"
                                    << "杯子"
                                    << "0"
                                    << "0"
                                    << "赠品编号已存在，请重新指定。";
        // A Chinese numeral does not count as a number, and neither does a number followed by a
        // unit, as in the next row.
        QTest::newRow("stock no number") << "Z9"
                                         << "杯子"
                                         << "五"
                                         << "0"
                                         << "Error Code: 0x1100001";
        QTest::newRow("points no number") << "Z9"
                                          << "杯子"
                                          << "0"
                                          << "10分"
                                          << "Error Code: 0x1100001";
    }
    void addGiftRefusals()
    {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, stock);
        QFETCH(QString, points);
        QFETCH(QString, message);
        TestShop shop;
        QVERIFY(
            addGift(shop.db(), QStringLiteral("Z1"), QStringLiteral("雨伞"), QStringLiteral("3"), QStringLiteral("50"))
                .ok());
        // Taken after Z1 is in, so the comparison below notices both an added row and a change to
        // the existing gift.
        const QStringList before = shop.dump(QStringLiteral("zpxx"));
        const shop::SaveResult r = addGift(shop.db(), code, name, stock, points);
        QCOMPARE(r.status, shop::SaveResult::Status::Refused);
        // A missing name has its own text, which replaces the message from the table for this row.
        // The case is found by its tag, so renaming the tag would bring the table's message back
        // into the comparison.
        if (QTest::currentDataTag() == QByteArray("no name"))
            message = QStringLiteral("赠品名称不能为空。");
        QCOMPARE(r.message, message);
        QCOMPARE(shop.dump(QStringLiteral("zpxx")), before);
        // The call passes stock 3 before points 50, while the table keeps the points first, hence
        // 50|3. YS is filled in without being passed.
        QCOMPARE(before, QStringList{QStringLiteral("Z1|雨伞|YS|50|3")});
    }

    // Stock-in of 5 and a till redemption of 2: movements "进货 5" and "兑换 −2", net 3.
    void stockInAndMovements()
    {
        TestShop shop;
        QVERIFY(
            addGift(shop.db(), QStringLiteral("Z1"), QStringLiteral("雨伞"), QStringLiteral("0"), QStringLiteral("50"))
                .ok());
        QVERIFY(stockInGift(shop.db(), QStringLiteral("Z1"), QStringLiteral("5"), QStringLiteral("管理员")).ok());
        redeem(shop, QStringLiteral("DH1"), QStringLiteral("2026-03-15"), QStringLiteral("Z1"), 2);
        // 0 + 5 = 5: the redemption of 2 shows in the movements but is not taken off zpsl, because
        // the helper writes only the redemption tables.
        QCOMPARE(shop.joinedRows(QStringLiteral("SELECT zpsl FROM zpxx")), QStringLiteral("5"));
        QCOMPARE(shop.dump(QStringLiteral("zpjh")),
                 QStringList{QStringLiteral("2026-03-15 10:20:30|Z1|雨伞|5|管理员")});
        // This holds only SQL text and parameters, no rows, so the same statement can be run again
        // below and then sees the later movements.
        const lists::Statement moves = giftMovements(QStringLiteral("Z1"));
        // Redemptions come first because the rows are sorted by the kind of movement. They carry a
        // day only, while stock-ins carry the time as well.
        QCOMPARE(rowsOf(shop, moves),
                 QStringLiteral("兑换|2026-03-15|Z1|雨伞|-2|收银员 / 进货|2026-03-15 10:20:30|Z1|雨伞|5|管理员"));
        // SQLite's total() always gives a floating value, even over no rows, so it is compared
        // with 3.0. Redemptions count as negative: 5 − 2 = 3.
        QCOMPARE(shop.value(QStringLiteral("SELECT total(ywl) FROM (") + moves.sql + QStringLiteral(")"), moves.params)
                     .toDouble(),
                 3.0);

        // Two redemptions of one day and operator make one row; two equal stock-ins stay two.
        redeem(shop, QStringLiteral("DH2"), QStringLiteral("2026-03-15"), QStringLiteral("Z1"), 1);
        QVERIFY(stockInGift(shop.db(), QStringLiteral("Z1"), QStringLiteral("5"), QStringLiteral("管理员")).ok());
        // The redemptions of 2 and 1 add up to −3 in one row. The two stock-ins are equal in every
        // field, so a list that dropped duplicates would lose one of them.
        QCOMPARE(rowsOf(shop, moves),
                 QStringLiteral("兑换|2026-03-15|Z1|雨伞|-3|收银员 / 进货|2026-03-15 10:20:30|Z1|雨伞|5|管理员 / "
                                "进货|2026-03-15 10:20:30|Z1|雨伞|5|管理员"));
        // A negative stock-in lowers the stock.
        QVERIFY(stockInGift(shop.db(), QStringLiteral("Z1"), QStringLiteral("-4"), QStringLiteral("管理员")).ok());
        // 5 + 5 − 4 = 6; the 3 redeemed pieces are again not part of this figure.
        QCOMPARE(shop.joinedRows(QStringLiteral("SELECT zpsl FROM zpxx")), QStringLiteral("6"));
    }

    // One row for each of the two writes of a stock-in. Whichever fails, the other must not
    // remain, or the stock and its history would no longer agree.
    void stockInFailureWritesNothing_data()
    {
        QTest::addColumn<QString>("event");
        QTest::newRow("stock update") << "UPDATE ON zpxx";
        QTest::newRow("stock-in row") << "INSERT ON zpjh";
    }
    void stockInFailureWritesNothing()
    {
        QFETCH(QString, event);
        TestShop shop;
        QVERIFY(
            addGift(shop.db(), QStringLiteral("Z1"), QStringLiteral("雨伞"), QStringLiteral("2"), QStringLiteral("50"))
                .ok());
        shop.failOn(event);
        // The database error comes back as a failed result instead of leaving the function as an
        // exception.
        QVERIFY(stockInGift(shop.db(), QStringLiteral("Z1"), QStringLiteral("5"), QStringLiteral("管理员")).failed());
        // The failure has to be lifted before the next stock-in, so that what is tested there is
        // the number check alone.
        shop.stopFailing();
        // The stock is still 2, not 7.
        QCOMPARE(shop.dump(QStringLiteral("zpxx")), QStringList{QStringLiteral("Z1|雨伞|YS|50|2")});
        QCOMPARE(shop.count(QStringLiteral("zpjh")), 0);
        // A unit after the number makes the quantity invalid. The text is built by the same shared
        // function that other number fields can use, with the field's name put in.
        const shop::SaveResult typed = stockInGift(shop.db(), QStringLiteral("Z1"), QStringLiteral("5个"), {});
        QCOMPARE(typed.message, shop::notANumberText(QStringLiteral("进货数量")));
        QCOMPARE(shop.count(QStringLiteral("zpjh")), 0);
    }

    void pointsChangeAndDelete()
    {
        TestShop shop;
        QVERIFY(
            addGift(shop.db(), QStringLiteral("Z1"), QStringLiteral("雨伞"), QStringLiteral("2"), QStringLiteral("50"))
                .ok());
        QVERIFY(changeGiftPoints(shop.db(), QStringLiteral("Z1"), QStringLiteral("80")).ok());
        // Text that is not a number and, below, a gift that does not exist are answered with the
        // same message. Neither changes the 80 points set before.
        QCOMPARE(changeGiftPoints(shop.db(), QStringLiteral("Z1"), QStringLiteral("八十")).message,
                 QStringLiteral("Error Code: 0x1100002"));
        QCOMPARE(changeGiftPoints(shop.db(), QStringLiteral("Z2"), QStringLiteral("8")).message,
                 QStringLiteral("Error Code: 0x1100002"));
        QCOMPARE(shop.dump(QStringLiteral("zpxx")), QStringList{QStringLiteral("Z1|雨伞|YS|80|2")});
        // This redemption exists so that the deletion has something to leave behind.
        redeem(shop, QStringLiteral("DH1"), QStringLiteral("2026-03-10"), QStringLiteral("Z1"), 1);
        deleteGift(shop.db(), QStringLiteral("Z1"));
        QCOMPARE(shop.count(QStringLiteral("zpxx")), 0);
        // Deleting a gift keeps its redemption lines. The movement list is nevertheless empty, so
        // it depends on the gift's own row. A null and an empty QString compare equal, so
        // QString() stands for no rows.
        QCOMPARE(shop.count(QStringLiteral("dhzp")), 1);
        QCOMPARE(rowsOf(shop, giftMovements(QStringLiteral("Z1"))), QString());
    }

    void history()
    {
        TestShop shop;
        QVERIFY(
            addGift(shop.db(), QStringLiteral("Z1"), QStringLiteral("雨伞"), QStringLiteral("9"), QStringLiteral("50"))
                .ok());
        // The helper redeems for H1 without creating the member, so the name shown in the history
        // has to be added here.
        shop.exec(QStringLiteral("INSERT INTO hyxx (id, mc) VALUES ('H1', '王会员')"));
        redeem(shop, QStringLiteral("DH1"), QStringLiteral("2026-03-05"), QStringLiteral("Z1"), 1);
        redeem(shop, QStringLiteral("DH2"), QStringLiteral("2026-03-15"), QStringLiteral("Z1"), 2);
        redeem(shop, QStringLiteral("DH3"), QStringLiteral("2026-03-16"), QStringLiteral("Z1"), 4);
        // A redemption without a member must still be listed, with dashes in place of the member's
        // id and name.
        shop.exec(QStringLiteral("UPDATE dhd SET hy = '' WHERE id = 'DH2'"));
        // Both end days belong to the range: the 5th and the 15th are listed, the 16th is not. The
        // gift is found by a part of its name, 伞 in 雨伞. The dash sorts before H1, which puts the
        // later redemption first.
        QCOMPARE(rowsOf(shop, redemptionHistory(QStringLiteral("2026-03-05"), QStringLiteral("2026-03-15"),
                                                QStringLiteral("伞"))),
                 QStringLiteral("-|-|Z1|2026-03-15|雨伞|2|收银员 / H1|王会员|Z1|2026-03-05|雨伞|1|收银员"));
        // The range covers all three redemptions, so the empty result shows that % is searched for
        // as a plain character and does not match everything.
        QCOMPARE(rowsOf(shop, redemptionHistory(QStringLiteral("2026-03-01"), QStringLiteral("2026-03-31"),
                                                QStringLiteral("%"))),
                 QString());
    }

    // A quote of G at 12.5 to C by E writes khbj with C's id; the party box decides.
    void saveQuote_data()
    {
        // The text in the box and the earlier pick can disagree. The box wins: a known name is
        // saved under its own id, while an unknown or empty one is refused even though a valid
        // pick is still there.
        QTest::addColumn<QString>("partyBox");
        QTest::addColumn<QString>("pickedName");
        QTest::addColumn<QString>("expected"); // customer name written, or the refusal
        QTest::newRow("picked") << "客户丙"
                                << "客户丙"
                                << "客户丙";
        QTest::newRow("typed over the pick") << "客户丁"
                                             << "客户丙"
                                             << "客户丁";
        QTest::newRow("typed, never picked") << "客户丁"
                                             << ""
                                             << "客户丁";
        QTest::newRow("typed unknown") << "客户戊"
                                       << "客户丙"
                                       << "“客户戊”未被收录，请重新选择。";
        QTest::newRow("empty party") << ""
                                     << "客户丙"
                                     << "客户名称不能为空。";
    }
    void saveQuote()
    {
        QFETCH(QString, partyBox);
        QFETCH(QString, pickedName);
        QFETCH(QString, expected);
        TestShop shop;
        shop.addGoods(QStringLiteral("G"), QStringLiteral("茶杯"));
        const qint64 c = shop.addCustomer(QStringLiteral("客户丙"));
        // The id is not kept, because the save has to find this customer by name.
        shop.addCustomer(QStringLiteral("客户丁"));
        const qint64 e = shop.addEmployee(QStringLiteral("员工E"));
        // The fields are filled by position: goods, price, handler, party box, picked id, picked
        // name, remark, operator. An id of -1 means nothing was picked.
        QuoteEntry q{QStringLiteral("G"),           QStringLiteral("12.5"),
                     QStringLiteral("员工E"),       partyBox,
                     pickedName.isEmpty() ? -1 : c, pickedName,
                     QStringLiteral("含税"),        QStringLiteral("管理员")};
        // The namespace is needed: inside the class, the plain name would find this test method
        // instead of the function under test.
        const shop::SaveResult r = daily::saveQuote(shop.db(), Side::Customer, q);
        // The expected column serves two purposes. Refusals end with a full stop and customer
        // names do not, which decides the branch; a new row has to keep to this.
        if (!expected.endsWith(QStringLiteral("。"))) {
            QVERIFY2(r.ok(), qPrintable(r.message));
            // Joining on the customer id proves that the id written belongs to the expected name,
            // not to the earlier pick. The handler is typed as a name and stored as the id e.
            QCOMPARE(
                shop.joinedRows(QStringLiteral("SELECT khbj.spid, bj, khxx.khmc, bjrq, jbr, czy, khbj.bz FROM khbj "
                                               "JOIN khxx ON khbj.kh = khxx.id")),
                QStringLiteral("G|12.5|%1|2026-03-15|%2|管理员|含税").arg(expected).arg(e));
            // The quote is dated on the last day of the range, so this also checks that the end
            // day is included. 全部商品 lifts the goods filter.
            const lists::Statement list = quotes(Side::Customer, QStringLiteral("2026-03-01"),
                                                 QStringLiteral("2026-03-15"), expected, QStringLiteral("全部商品"));
            // Only the first five fields are compared; the columns after them are left open.
            QCOMPARE(shop.joinedRows(list.sql, list.params).section(QLatin1Char('|'), 0, 4),
                     QStringLiteral("%1|G|茶杯|2026-03-15|12.5").arg(expected));
        } else {
            QCOMPARE(r.message, expected);
            QCOMPARE(shop.count(QStringLiteral("khbj")), 0);
        }
    }

    // The party is valid in each row, so the refusal can come only from the handler or the price.
    // A missing handler is worded differently for the two sides.
    void quoteRefusals_data()
    {
        QTest::addColumn<int>("side");
        QTest::addColumn<QString>("handler");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("message");
        QTest::newRow("our quote, no handler") << int(Side::Customer) << ""
                                               << "1"
                                               << "报价人不能为空，请重新选择。";
        QTest::newRow("supplier quote, no handler") << int(Side::Supplier) << ""
                                                    << "1"
                                                    << "经办不不能为空，请重新选择。";
        QTest::newRow("unknown handler") << int(Side::Supplier) << "无名"
                                         << "1"
                                         << "“无名”未被收录，请重新选择。";
        QTest::newRow("price no number") << int(Side::Supplier) << "员工E"
                                         << "1.2.3"
                                         << "“供货商报价”必须是数字，请重新输入。";
    }
    void quoteRefusals()
    {
        QFETCH(int, side);
        QFETCH(QString, handler);
        QFETCH(QString, price);
        QFETCH(QString, message);
        TestShop shop;
        shop.addGoods(QStringLiteral("G"), QStringLiteral("茶杯"));
        shop.addEmployee(QStringLiteral("员工E"));
        const qint64 s = shop.addSupplier(QStringLiteral("供货商乙"));
        const qint64 c = shop.addCustomer(QStringLiteral("客户丙"));
        // The side travels through the data table as an int and is turned back here.
        const bool customer = Side(side) == Side::Customer;
        const QString party = customer ? QStringLiteral("客户丙") : QStringLiteral("供货商乙");
        // The picked id and the name in the box belong to the same party. Remark and operator stay
        // empty, and that does not prevent the save below.
        QuoteEntry q{QStringLiteral("G"), price, handler, party, customer ? c : s, party, {}, {}};
        QCOMPARE(daily::saveQuote(shop.db(), Side(side), q).message, message);
        // Both tables are added up, so a quote written to the wrong side's table would be noticed
        // too.
        QCOMPARE(shop.count(QStringLiteral("khbj")) + shop.count(QStringLiteral("ghsbj")), 0);
        // An empty price counts as 0.
        q.handler = QStringLiteral("员工E");
        q.price.clear();
        // The handler is replaced together with the price because some rows fail on one and some
        // on the other; now the same entry can be saved.
        QVERIFY(daily::saveQuote(shop.db(), Side(side), q).ok());
        QCOMPARE(shop.value(QStringLiteral("SELECT bj FROM ") + (customer ? "khbj" : "ghsbj")).toDouble(), 0.0);
        // In a new shop the first quote gets id 1, so this also relies on the refused attempt
        // having written none.
        deleteQuote(shop.db(), Side(side), 1);
        QCOMPARE(shop.count(QStringLiteral("khbj")) + shop.count(QStringLiteral("ghsbj")), 0);
    }

    void quoteFilters()
    {
        TestShop shop;
        shop.addGoods(QStringLiteral("G1"), QStringLiteral("茶杯"));
        shop.addGoods(QStringLiteral("G2"), QStringLiteral("雨伞"));
        const qint64 s = shop.addSupplier(QStringLiteral("供货商乙"));
        // Written directly to give each quote its own date, where a save would use the current
        // day. No employee 999 exists, yet the quotes are listed, so an unknown handler does not
        // hide them.
        shop.exec(
            QStringLiteral("INSERT INTO ghsbj (spid, bj, ghs, bjrq, jbr) VALUES ('G1', 3, :s, '2026-03-10', 999), "
                           "('G2', 4, :s, '2026-03-15', 999), ('G2', 5, :s, '2026-03-16', 999)"),
            {{QStringLiteral("s"), s}});
        // The range is fixed at the 10th to the 15th, so only party and goods vary. Of the three
        // quotes, the one of the 16th stays out throughout.
        auto spids = [&](const QString &party, const QString &goods) {
            const lists::Statement l =
                quotes(Side::Supplier, QStringLiteral("2026-03-10"), QStringLiteral("2026-03-15"), party, goods);
            return shop.joinedRows(QStringLiteral("SELECT spid FROM (") + l.sql + QStringLiteral(") ORDER BY 1"),
                                   l.params);
        };
        // G2 appears once, for its quote of the 15th. The quotes of the 10th and the 15th lie on
        // the ends of the range and are both included.
        QCOMPARE(spids(QStringLiteral("所有供货商"), QStringLiteral("全部商品")), QStringLiteral("G1 / G2"));
        // The party has to match as a whole name: 供货商 is only a part of 供货商乙 and finds nothing.
        // Goods, by contrast, are found by a part, as 伞 is next.
        QCOMPARE(spids(QStringLiteral("供货商"), QStringLiteral("全部商品")), QString());
        QCOMPARE(spids(QStringLiteral("供货商乙"), QStringLiteral("伞")), QStringLiteral("G2"));
        // As in the gift history, % is taken literally and is no wildcard.
        QCOMPARE(spids(QStringLiteral("所有供货商"), QStringLiteral("%")), QString());
    }
};

// The tests need no windows, so this main creates only a QCoreApplication and runs without a
// display. The class is declared in a source file, which is why the moc output is included below.
QTEST_GUILESS_MAIN(TestGiftStockAndQuotes)
#include "tst_gift_stock_and_quotes.moc"
