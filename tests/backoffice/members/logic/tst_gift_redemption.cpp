// Gift redemption: its effect on gifts, members, documents and log, its refusals, and two
// redemptions racing for the last gift.
#include "backoffice/members/logic/members_save.h"
#include "tests/backoffice/members/members_fixture.h"

#include <QtTest>
#include <atomic>
#include <thread>

using namespace membertest;
using testing::TestShop;

namespace
{

// The line total is worked out here, not by the caller: 2 pieces at 50 points carry 100, and a
// quantity of -2 carries -100.
shop::GiftLine line(const QString &zpid, double zpjf, double sl)
{
    return shop::GiftLine{zpid, zpid + QStringLiteral("名称"), zpjf, sl, zpjf * sl};
}

// Number, operator and date are fixed so that stored rows can be compared as whole text. Tests
// that need a second document replace the number, and those for ordinary customers set ordinary
// themselves.
members::Redemption forMember(const QString &member, const QVector<shop::GiftLine> &lines)
{
    members::Redemption r;
    r.number = QStringLiteral("DH2603151020300450");
    r.memberId = member;
    r.lines = lines;
    r.operatorName = QStringLiteral("管理员");
    r.date = QDate(2026, 3, 15);
    return r;
}

// The tables compared before and after a refusal. Stock, points, documents and the log are taken
// together, so a leftover in one of them is enough to fail the test.
const QStringList RedemptionTables{QStringLiteral("zpxx"), QStringLiteral("hyxx"), QStringLiteral("dhd"),
                                   QStringLiteral("dhzp"), QStringLiteral("rz")};

} // namespace

using Lines = QVector<shop::GiftLine>;
// Lets a vector of lines be a test data column. It has to stand outside the anonymous namespace,
// and the alias gives the macro a plain name.
Q_DECLARE_METATYPE(Lines)

class TestMembersGift : public QObject
{
    Q_OBJECT
  private Q_SLOTS:
    void memberRedeemsPointsForGifts()
    {
        TestShop shop;
        // The results below rest on this stock: member 1001 has 500 points and 1002 has 99; there
        // are 5 of G1, 20 of G0 and 1 of G2.
        standardShop(shop);
        const members::RedeemResult result = members::redeem(
            shop.db(),
            forMember(QStringLiteral("1001"), {line(QStringLiteral("G1"), 50, 2), line(QStringLiteral("G0"), 0, 3)}));
        QCOMPARE(result.number, QStringLiteral("DH2603151020300450"));
        // Points are 2 times 50 plus 3 times 0, so 100. The quantity adds up pieces over both
        // lines, 2 and 3, and 500 less 100 leaves 400.
        QCOMPARE(result.points, 100.0);
        QCOMPARE(result.quantity, 5.0);
        QCOMPARE(result.pointsLeft, 400.0);
        QCOMPARE(shop.value(QStringLiteral("select jf from hyxx where id = '1001'")).toDouble(), 400.0);
        // The other member and the gift not redeemed are checked too, which would catch an update
        // that reaches more rows than it should.
        QCOMPARE(shop.value(QStringLiteral("select jf from hyxx where id = '1002'")).toDouble(), 99.0);
        QCOMPARE(shop.value(QStringLiteral("select zpsl from zpxx where zpid = 'G1'")).toDouble(), 3.0);
        // A gift that costs no points still leaves the stock: 20 less 3.
        QCOMPARE(shop.value(QStringLiteral("select zpsl from zpxx where zpid = 'G0'")).toDouble(), 17.0);
        QCOMPARE(shop.value(QStringLiteral("select zpsl from zpxx where zpid = 'G2'")).toDouble(), 1.0);
        QCOMPARE(shop.dump(QStringLiteral("dhd")),
                 QStringList{"DH2603151020300450|1001|2026-03-15|5|100|积分兑换赠品|管理员"});
        QCOMPARE(shop.dump(QStringLiteral("dhzp")),
                 (QStringList{"DH2603151020300450|G1|50|2|100|管理员", "DH2603151020300450|G0|0|3|0|管理员"}));
        // A redemption writes no log row.
        QCOMPARE(shop.count(QStringLiteral("rz")), 0);
    }

    void pointsEqualToTheTotalAreEnough()
    {
        TestShop shop;
        standardShop(shop);
        // Exactly the price of one G2. Together with the refused case of 99 points this fixes the
        // limit: equal is enough, one less is not. The redemption may take points and stock down
        // to exactly 0.
        shop.exec(QStringLiteral("update hyxx set jf = 100 where id = '1002'"));
        members::redeem(shop.db(), forMember(QStringLiteral("1002"), {line(QStringLiteral("G2"), 100, 1)}));
        QCOMPARE(shop.value(QStringLiteral("select jf from hyxx where id = '1002'")).toDouble(), 0.0);
        QCOMPARE(shop.value(QStringLiteral("select zpsl from zpxx where zpid = 'G2'")).toDouble(), 0.0);
    }

    void ordinaryCustomerRedeemsGiftsWithoutPoints()
    {
        TestShop shop;
        standardShop(shop);
        members::Redemption r = forMember(QStringLiteral("1001"), {line(QStringLiteral("G0"), 0, 2)});
        r.ordinary = true; // the member number is not used
        members::redeem(shop.db(), r);
        QCOMPARE(shop.value(QStringLiteral("select hy from dhd")).toString(), QString());
        // The customer is stored as an empty text, not as NULL. The comparison above cannot tell
        // the two apart, since a NULL also reads as an empty string.
        QVERIFY(!shop.value(QStringLiteral("select hy from dhd")).isNull());
        QCOMPARE(shop.value(QStringLiteral("select jf from hyxx where id = '1001'")).toDouble(), 500.0);
        QCOMPARE(shop.value(QStringLiteral("select zpsl from zpxx where zpid = 'G0'")).toDouble(), 18.0);
    }

    void refusalsChangeNothing_data()
    {
        QTest::addColumn<bool>("ordinary");
        QTest::addColumn<QString>("member");
        QTest::addColumn<Lines>("lines");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("caption");
        QTest::newRow("no lines") << false << "1001" << Lines{} << "还没有选择任何兑换商品，不能完成兑换。"
                                  << "提示";
        // Member 1002 has 99 points against 100 needed.
        QTest::newRow("points short by one") << false << "1002" << Lines{line("G2", 100, 1)}
                                             << "本次赠品兑换需要积分100，当前会员积分为99，不能完成兑换。"
                                             << "会员客户";
        // One line with points is enough to refuse the whole redemption, even beside a free gift.
        // The text names the 50 points of G1.
        QTest::newRow("ordinary customer and points")
            << true << "" << Lines{line("G0", 0, 1), line("G1", 50, 1)}
            << "本次赠品兑换需要积分50，普通顾客只能兑换积分为0的赠品，不能完成兑换。"
            << "普通客户";
        QTest::newRow("disabled member") << false << "1003" << Lines{line("G1", 50, 1)}
                                         << "该会员已被禁用不能进行赠品兑换。"
                                         << "提示";
        QTest::newRow("unknown member") << false << "4040" << Lines{line("G1", 50, 1)} << "会员信息不存在，请检查。"
                                        << "提示";
        // The gift is free, but without the ordinary flag a member must still be found.
        QTest::newRow("no member shown") << false << "" << Lines{line("G0", 0, 1)} << "会员信息不存在，请检查。"
                                         << "提示";
        QTest::newRow("zero quantity") << false << "1001" << Lines{line("G1", 50, 1), line("G0", 0, 0)}
                                       << "兑换数量必须大于0，请重新输入。"
                                       << "提示";
        QTest::newRow("negative quantity would raise stock and points")
            << false << "1001" << Lines{line("G1", 50, -2)} << "兑换数量必须大于0，请重新输入。"
            << "提示";
        // Six pieces need 300 points, which the member's 500 cover, so the stock of 5 is what
        // refuses.
        QTest::newRow("more than the stock")
            << false << "1001" << Lines{line("G1", 50, 6)} << "赠品数量不足以兑换，请调整。"
            << "提示";
        // The points suffice, 50 plus 200 out of 500, and G1 is in stock. Only the second line
        // fails, so the snapshot shows that G1's stock is back at 5.
        QTest::newRow("second line short: first line undone")
            << false << "1001" << Lines{line("G1", 50, 1), line("G2", 100, 2)} << "赠品数量不足以兑换，请调整。"
            << "提示";
        // Each line alone fits the stock of 5, but together they ask for 6. Checking every line
        // against the starting stock would let this through.
        QTest::newRow("two lines of one gift beyond its stock")
            << false << "1001" << Lines{line("G1", 50, 3), line("G1", 50, 3)} << "赠品数量不足以兑换，请调整。"
            << "提示";
        // A gift that is not in the table is reported as a shortage, with the same text as too
        // little stock.
        QTest::newRow("gift deleted meanwhile")
            << false << "1001" << Lines{line("G9", 10, 1)} << "赠品数量不足以兑换，请调整。"
            << "提示";
    }
    void refusalsChangeNothing()
    {
        QFETCH(bool, ordinary);
        QFETCH(QString, member);
        QFETCH(Lines, lines);
        QFETCH(QString, text);
        QFETCH(QString, caption);
        TestShop shop;
        standardShop(shop);
        members::Redemption r = forMember(member, lines);
        r.ordinary = ordinary;
        // Taken after the shop is set up and directly before the call, so any difference
        // afterwards comes from the redemption.
        const QStringList before = snapshot(shop, RedemptionTables);
        const Outcome o = attempt([&] { members::redeem(shop.db(), r); });
        QVERIFY(o.refused);
        QCOMPARE(o.text, text);
        QCOMPARE(o.caption, caption);
        // The two refusals about points, captioned 会员客户 and 普通客户, come as error boxes; those
        // captioned 提示 do not.
        QCOMPARE(o.errorBox, caption != QStringLiteral("提示"));
        QCOMPARE(snapshot(shop, RedemptionTables), before);
        // A refusal must also end its transaction, or the connection would still be inside it at
        // the next save.
        QVERIFY(!shop.db().inTransaction());
    }

    void failingStepRollsBackTheWholeRedemption_data()
    {
        // The step is the code expected in the failure when an insert into that table is refused.
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("step");
        QTest::newRow("lines") << "dhzp"
                               << "zpdh0151";
        QTest::newRow("header") << "dhd"
                                << "zpdh0155";
    }
    void failingStepRollsBackTheWholeRedemption()
    {
        QFETCH(QString, table);
        QFETCH(QString, step);
        TestShop shop;
        standardShop(shop);
        // In SQLite, ABORT takes back only the failing statement and leaves the transaction open.
        // Changes made by earlier steps therefore vanish only if the redemption itself rolls back,
        // which the snapshot checks.
        shop.db().execScript(
            QStringLiteral("CREATE TRIGGER t BEFORE INSERT ON %1 BEGIN SELECT RAISE(ABORT, 'no'); END").arg(table));
        const QStringList before = snapshot(shop, RedemptionTables);
        const Outcome o = attempt([&] {
            members::redeem(shop.db(), forMember(QStringLiteral("1001"), {line(QStringLiteral("G1"), 50, 1)}));
        });
        QCOMPARE(o.step, step);
        QCOMPARE(snapshot(shop, RedemptionTables), before);
    }

    void aNumberTakenMeanwhileIsDrawnAgain()
    {
        TestShop shop;
        standardShop(shop);
        // Another operator's document already holds the number that forMember uses.
        shop.exec(QStringLiteral("insert into dhd (id, hy, dhrq, sl, jf, bz, czy) values"
                                 " ('DH2603151020300450', '', '2026-03-15', 1, 0, '积分兑换赠品', '收银员')"));
        const members::RedeemResult result =
            members::redeem(shop.db(), forMember(QStringLiteral("1001"), {line(QStringLiteral("G1"), 50, 1)}));
        // The number in the result can differ from the one passed in, so callers have to go on
        // with the result. The gift line is looked up under the new number to show that header and
        // lines moved together.
        QVERIFY(result.number.startsWith(QStringLiteral("DH")));
        QVERIFY(result.number != QStringLiteral("DH2603151020300450"));
        QCOMPARE(shop.count(QStringLiteral("dhd")), 2);
        QCOMPARE(
            shop.count(QStringLiteral("dhzp"), QStringLiteral("dhid = :id"), {{QStringLiteral("id"), result.number}}),
            1);
    }

    void aWindowShowingStaleStockIsRefused()
    {
        // Both windows listed one umbrella; the till redeemed it first.
        TestShop shop;
        standardShop(shop);
        // With 99 points the member would be refused for points; 1000 leaves the stock as the only
        // reason.
        shop.exec(QStringLiteral("update hyxx set jf = 1000 where id = '1002'"));
        // A second connection to the same shop stands for the other till.
        auto till = shop.openSecond();
        members::Redemption first = forMember(QStringLiteral("1001"), {line(QStringLiteral("G2"), 100, 1)});
        members::redeem(*till, first);
        const Outcome o = attempt([&] {
            members::Redemption second = forMember(QStringLiteral("1002"), {line(QStringLiteral("G2"), 100, 1)});
            // A number of its own, so the first document's number plays no part in the outcome.
            second.number = QStringLiteral("DH2603151020300451");
            members::redeem(shop.db(), second);
        });
        QCOMPARE(o.text, QStringLiteral("赠品数量不足以兑换，请调整。"));
        QCOMPARE(shop.value(QStringLiteral("select zpsl from zpxx where zpid = 'G2'")).toDouble(), 0.0);
        // The refused member keeps all 1000 points.
        QCOMPARE(shop.value(QStringLiteral("select jf from hyxx where id = '1002'")).toDouble(), 1000.0);
    }

    void pointsSpentElsewhereAreSeen()
    {
        TestShop shop;
        standardShop(shop);
        auto till = shop.openSecond();
        // The window showed 500 points; the till spent 250 of them.
        members::redeem(*till, forMember(QStringLiteral("1001"), {line(QStringLiteral("G1"), 50, 5)}));
        // The till took all 5 of G1. Stock is refilled so that the next 6 pieces fail on points
        // and not on stock.
        shop.exec(QStringLiteral("update zpxx set zpsl = 10 where zpid = 'G1'"));
        const QStringList before = snapshot(shop, RedemptionTables);
        const Outcome o = attempt([&] {
            members::Redemption r = forMember(QStringLiteral("1001"), {line(QStringLiteral("G1"), 50, 6)});
            r.number = QStringLiteral("DH2603151020300451");
            members::redeem(shop.db(), r);
        });
        // The 250 in the text is the balance after the till's redemption, 500 less 5 times 50, so
        // the points are read from the database at the time of saving.
        QCOMPARE(o.text, QStringLiteral("本次赠品兑换需要积分300，当前会员积分为250，不能完成兑换。"));
        QCOMPARE(o.caption, QStringLiteral("会员客户"));
        QCOMPARE(snapshot(shop, RedemptionTables), before);
    }

    void twoRedemptionsRaceForTheLastGift()
    {
        TestShop shop;
        standardShop(shop);
        // The 20 rounds cost 2000 points, exactly what both members have together. If one member
        // wins ten times and has nothing left, the other can still pay, so each round has a
        // winner.
        shop.exec(QStringLiteral("update hyxx set jf = 1000 where id in ('1001', '1002')"));
        auto other = shop.openSecond();
        const int rounds = 20;
        for (int round = 0; round < rounds; ++round) {
            // The previous round took the last piece, so every round starts with one again.
            shop.exec(QStringLiteral("update zpxx set zpsl = 1 where zpid = 'G2'"));
            std::atomic<int> saved{0};
            std::atomic<int> refused{0};
            std::atomic<int> failed{0};
            std::atomic<bool> go{false};
            auto run = [&](db::Connection *c, const QString &member, const QString &number) {
                // Both threads wait here until go is set, which brings their calls close together
                // instead of letting the first thread finish before the second has started.
                while (!go.load()) {
                }
                members::Redemption r = forMember(member, {line(QStringLiteral("G2"), 100, 1)});
                r.number = number;
                // An exception leaving a thread would end the whole program. Refusals are counted
                // apart from other errors, so that a locked database, for example, does not pass
                // as a proper refusal.
                try {
                    members::redeem(*c, r);
                    ++saved;
                } catch (const members::Refused &) {
                    ++refused;
                } catch (...) {
                    ++failed;
                }
            };
            // Each thread has its own connection, and the letter and round make each number
            // unique, so the two compete for the gift and not for a document number.
            std::thread a(run, &shop.db(), QStringLiteral("1001"), QStringLiteral("DHA%1").arg(round));
            std::thread b(run, other.get(), QStringLiteral("1002"), QStringLiteral("DHB%1").arg(round));
            go = true;
            // Both threads must be finished before the counters and the shop are read, and before
            // a failing check can leave the function, since they use its local variables.
            a.join();
            b.join();
            QCOMPARE(failed.load(), 0);
            QCOMPARE(saved.load(), 1);
            QCOMPARE(refused.load(), 1);
            QCOMPARE(shop.value(QStringLiteral("select zpsl from zpxx where zpid = 'G2'")).toDouble(), 0.0);
        }
        // Every redemption that was saved charged its own member once, and no stock went below zero.
        QCOMPARE(shop.count(QStringLiteral("dhd")), rounds);
        // With 20 rounds at 100 points the expected sum is 0. A double charge or a loser charged
        // as well would take it below that.
        QCOMPARE(shop.value(QStringLiteral("select sum(jf) from hyxx where id in ('1001', '1002')")).toDouble(),
                 2000.0 - 100.0 * rounds);
        QCOMPARE(shop.count(QStringLiteral("zpxx"), QStringLiteral("zpsl < 0")), 0);
        // The join counts only documents whose customer exists as a member, so one saved without
        // its member would make the number fall short of 20.
        QCOMPARE(shop.value(QStringLiteral("select count(*) from dhd d join hyxx h on h.id = d.hy")).toInt(), rounds);
    }
};

QTEST_MAIN(TestMembersGift)
#include "tst_gift_redemption.moc"
