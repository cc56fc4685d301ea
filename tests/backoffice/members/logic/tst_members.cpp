// Members, levels, the points rule and the top-up: their saves, by their effect on the tables.
#include "backoffice/members/logic/members_save.h"
#include "common/password.h"
#include "platform/db/query.h"
#include "tests/backoffice/members/members_fixture.h"

#include <QtTest>
#include <limits>

using namespace membertest;
using testing::TestShop;

namespace
{

// Returns a form that saves without refusal when adding to the standard shop, so a test can change
// one field and know that field caused the outcome. The number 2001 must stay unused by the shop's
// own members, and the level name must be one the shop has.
members::MemberForm newMember()
{
    members::MemberForm f;
    f.id = QStringLiteral("2001");
    f.mc = QStringLiteral("赵六");
    f.levelName = QStringLiteral("银卡");
    f.jf = QStringLiteral("500");
    f.password = QStringLiteral("pw-2001");
    f.confirm = QStringLiteral("pw-2001");
    f.dh = QStringLiteral("13800000000");
    f.jrrq = QDate(2026, 3, 15);
    // Filled in although qx is false, so that the adding test can prove the date is dropped unless
    // qx is set.
    f.dqrq = QDate(2026, 4, 14);
    f.sr = QDate(1990, 5, 6);
    f.qx = false;
    f.sj = true;
    f.zt = true;
    f.bz = QStringLiteral("备注");
    return f;
}

// The table compared before and after a refused member save.
const QStringList MemberTables{QStringLiteral("hyxx")};
// A top-up changes the first four tables. The fifth, rz, should stay untouched, and listing it
// here means a stray row written there by a refused or failed top-up also breaks the comparison.
const QStringList TopUpTables{QStringLiteral("czxf"), QStringLiteral("hyxx"), QStringLiteral("xjyh"),
                              QStringLiteral("yhzh"), QStringLiteral("rz")};

} // namespace

// Each slot that touches tables builds its own TestShop, so no test depends on rows left by
// another. Refusals and failures are caught by attempt(): text and field hold the message and the
// control to focus, step holds the code of a failed database step. Slots ending in _data fill the
// table for the slot of the same name, which Qt Test then runs once per row.
class TestMembers : public QObject
{
    Q_OBJECT
  private Q_SLOTS:
    // ---- Members ----

    void addingStoresTheMemberWithAHashedPassword()
    {
        TestShop shop;
        standardShop(shop);
        members::saveMember(shop.db(), newMember(), true);
        // The checks below read this row by position, so a column added or moved here shifts the
        // indexes, from r[0] for mc to r[16] for mm.
        const auto rows = shop.rows(QStringLiteral("select mc, jb, zt, jf, dh, jrrq, dqrq, sj, qx, bz, zje, ye, cs, "
                                                   "zhje, cg, sr, mm from hyxx where id = '2001'"));
        QCOMPARE(rows.size(), 1);
        const QVariantList &r = rows[0];
        QCOMPARE(r[0].toString(), QStringLiteral("赵六"));
        // The form carries the level's name, 银卡, while the row stores the level's number, 01.
        QCOMPARE(r[1].toString(), QStringLiteral("01"));
        QCOMPARE(r[2].toInt(), 1);
        QCOMPARE(r[3].toDouble(), 500.0);
        QCOMPARE(r[4].toString(), QStringLiteral("13800000000"));
        QCOMPARE(r[5].toString(), QStringLiteral("2026-03-15"));
        QVERIFY(r[6].isNull()); // no expiry without the box
        QCOMPARE(r[7].toInt(), 1);
        QCOMPARE(r[8].toInt(), 0);
        QCOMPARE(r[9].toString(), QStringLiteral("备注"));
        // Positions 10 to 14 are zje, ye, cs, zhje and cg, which the form does not supply; a new
        // member starts with zero in them.
        for (int i = 10; i <= 14; ++i)
            QCOMPARE(r[i].toDouble(), 0.0);
        QCOMPARE(r[15].toString(), QStringLiteral("1990-05-06"));
        const QString stored = r[16].toString();
        QVERIFY(stored != QStringLiteral("pw-2001"));
        // A hash cannot be compared with a fixed string here, so the test checks three things: the
        // text is not the plain password, it has the form of a hash, and the original password
        // matches it.
        QVERIFY(shop::isHashedPassword(stored));
        QVERIFY(CheckPassword(QStringLiteral("pw-2001"), stored).match);
    }

    void addingWithExpiryAndEmptyPoints()
    {
        TestShop shop;
        standardShop(shop);
        members::MemberForm f = newMember();
        f.qx = true;
        f.jf.clear();
        members::saveMember(shop.db(), f, true);
        QCOMPARE(shop.value(QStringLiteral("select dqrq from hyxx where id = '2001'")).toString(),
                 QStringLiteral("2026-04-14"));
        QCOMPARE(shop.value(QStringLiteral("select qx from hyxx where id = '2001'")).toInt(), 1);
        // An empty points field must become a real zero. If jf were NULL, the || operator would
        // make the whole result NULL, and if it were text, typeof would give another prefix, so
        // one string checks both type and value.
        QCOMPARE(shop.value(QStringLiteral("select typeof(jf) || ':' || jf from hyxx where id = '2001'")).toString(),
                 QStringLiteral("real:0.0"));
    }

    // The field column names the one form member that the test overwrites with value; text and
    // focus are the exact message and control expected. A new field name here also needs a branch
    // in memberRefusals(), otherwise the form stays valid and the row fails because nothing is
    // refused.
    void memberRefusals_data()
    {
        QTest::addColumn<bool>("adding");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("focus");
        QTest::newRow("unknown level") << true << "levelName"
                                       << "钻石卡"
                                       << "级别设定不正确，请重新选择。"
                                       << "cbb1";
        QTest::newRow("empty name") << true << "mc"
                                    << ""
                                    << "会员名称不能为空，请重新输入。"
                                    << "edt2";
        // Two spaces get the same answer as an empty name, so the name has to be trimmed before it
        // is checked.
        QTest::newRow("blank name") << true << "mc"
                                    << "  "
                                    << "会员名称不能为空，请重新输入。"
                                    << "edt2";
        QTest::newRow("no level") << true << "levelName"
                                  << ""
                                  << "请选择会员级别。"
                                  << "cbb1";
        QTest::newRow("points not a number") << true << "jf"
                                             << "12abc"
                                             << "“会员积分”必须是数字，请重新输入。"
                                             << "edt3";
        // Relies on member 1001 already being in the standard shop.
        QTest::newRow("number in use") << true << "id"
                                       << "1001"
                                       << "会员编号重复，请重新设置。"
                                       << "edt1";
        QTest::newRow("passwords differ") << true << "confirm"
                                          << "other"
                                          << "两次输入密码不相同，请重新输入。"
                                          << "edt5";
        QTest::newRow("empty number") << true << "id"
                                      << ""
                                      << "会员编号不能为空，请重新输入。"
                                      << "edt1";
        QTest::newRow("number with letters") << true << "id"
                                             << "12a"
                                             << "会员编号只能由数字组成，请重新输入。"
                                             << "edt1";
        // Changing a member uses another wording and another control than adding does, edt4
        // instead of edt5, so the two cases cannot share one expected result.
        QTest::newRow("changing: passwords differ") << false << "confirm"
                                                    << "other"
                                                    << "两次输入的密码不相同，请重新输入。"
                                                    << "edt4";
        // The form still holds the password pw-2001, so an empty confirmation counts as a
        // mismatch. Only when both are empty is the stored password kept.
        QTest::newRow("changing: new password not confirmed") << false << "confirm"
                                                              << ""
                                                              << "两次输入的密码不相同，请重新输入。"
                                                              << "edt4";
    }
    void memberRefusals()
    {
        QFETCH(bool, adding);
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, text);
        QFETCH(QString, focus);
        TestShop shop;
        standardShop(shop);
        members::MemberForm f = newMember();
        // Changing needs a member that exists; with 2001 the save would fail on the missing row
        // instead of being refused for the password.
        if (!adding)
            f.id = QStringLiteral("1001");
        if (field == QLatin1String("levelName"))
            f.levelName = value;
        else if (field == QLatin1String("mc"))
            f.mc = value;
        else if (field == QLatin1String("jf"))
            f.jf = value;
        else if (field == QLatin1String("id"))
            f.id = value;
        else if (field == QLatin1String("confirm"))
            f.confirm = value;
        // Taken after the shop is filled and before the attempt, so the last comparison proves
        // that a refused save wrote nothing to hyxx.
        const QStringList before = snapshot(shop, MemberTables);
        const Outcome o = attempt([&] { members::saveMember(shop.db(), f, adding); });
        QVERIFY(o.refused);
        QCOMPARE(o.text, text);
        QCOMPARE(o.field, focus);
        QCOMPARE(snapshot(shop, MemberTables), before);
    }

    void changingKeepsJoinDateBalancesAndPasswordUnlessTyped()
    {
        TestShop shop;
        standardShop(shop);
        // Gives the member values other than zero and a stored expiry. Without them, a save that
        // wrongly reset the balances to zero, or that left the expiry alone, could not be told
        // from a correct one.
        shop.exec(QStringLiteral("update hyxx set zhje = 70, zje = 5, cs = 3, dqrq = '2026-12-31', qx = 1"
                                 " where id = '1001'"));
        members::MemberForm f = newMember();
        f.id = QStringLiteral("1001");
        f.mc = QStringLiteral("张三丰");
        f.levelName = QStringLiteral("金卡");
        f.jf = QStringLiteral("320");
        // Both password fields empty means the password is not being changed, which is why mm must
        // still read secret-hash afterwards.
        f.password.clear();
        f.confirm.clear();
        f.jrrq = QDate(2030, 1, 1); // not written when changing
        f.qx = false;               // clears the stored expiry
        f.zt = false;
        members::saveMember(shop.db(), f, false);
        const auto r = shop.rows(QStringLiteral("select mc, jb, jf, jrrq, dqrq, qx, zt, zhje, zje, cs, mm from hyxx"
                                                " where id = '1001'"))[0];
        QCOMPARE(r[0].toString(), QStringLiteral("张三丰"));
        QCOMPARE(r[1].toString(), QStringLiteral("02"));
        QCOMPARE(r[2].toDouble(), 320.0);
        // The join date the member already had, not the 2030-01-01 on the form.
        QCOMPARE(r[3].toString(), QStringLiteral("2026-01-02"));
        QVERIFY(r[4].isNull());
        QCOMPARE(r[5].toInt(), 0);
        QCOMPARE(r[6].toInt(), 0);
        QCOMPARE(r[7].toDouble(), 70.0);
        QCOMPARE(r[8].toDouble(), 5.0);
        QCOMPARE(r[9].toInt(), 3);
        QCOMPARE(r[10].toString(), QStringLiteral("secret-hash"));

        // Second save of the same form, now with a password typed and confirmed. This time mm must
        // be replaced, and by a hash rather than by the text typed.
        f.password = f.confirm = QStringLiteral("new-pw");
        members::saveMember(shop.db(), f, false);
        const QString stored = shop.value(QStringLiteral("select mm from hyxx where id = '1001'")).toString();
        QVERIFY(CheckPassword(QStringLiteral("new-pw"), stored).match);
        QVERIFY(!stored.contains(QStringLiteral("new-pw")));
    }

    void changingAMemberDeletedMeanwhileFails()
    {
        TestShop shop;
        standardShop(shop);
        members::MemberForm f = newMember();
        // No member has this number, which stands in for a row deleted while the form was open.
        // The save must fail with a step code, and the count of 3 shows that it did not insert the
        // member instead.
        f.id = QStringLiteral("9999");
        f.password.clear();
        f.confirm.clear();
        const Outcome o = attempt([&] { members::saveMember(shop.db(), f, false); });
        QCOMPARE(o.step, QStringLiteral("Error Code: 0x1210207"));
        QCOMPARE(shop.count(QStringLiteral("hyxx")), 3);
    }

    void memberListNeverShowsThePassword()
    {
        TestShop shop;
        standardShop(shop);
        // Runs both forms of the list statement, since each could expose mm on its own. Only the
        // search form has the id and mc parameters, and %% matches any text, so both forms should
        // return all three members.
        for (bool search : {false, true}) {
            db::Query q(shop.db(), members::memberListSql(search));
            if (search) {
                q.bind(QStringLiteral("id"), QStringLiteral("%%"));
                q.bind(QStringLiteral("mc"), QStringLiteral("%%"));
            }
            q.open();
            // A negative index means the result has no such column.
            QVERIFY(q.columnIndex(QStringLiteral("mm")) < 0);
            QVERIFY(q.columnIndex(QStringLiteral("jbmc")) >= 0);
            QCOMPARE(q.fetchAll(), 3);
        }
    }

    void memberSearch_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("part of the number") << "00" << QStringList{"1001", "1002", "1003"};
        // The search text may stand anywhere in the number: 02 becomes %02%, which fits 1002 but
        // not 1001 or 1003.
        QTest::newRow("end of the number") << "02" << QStringList{"1002"};
        QTest::newRow("part of the name") << "四" << QStringList{"1002"};
        QTest::newRow("nothing") << "赵" << QStringList{};
        // The text is bound as a parameter, so the quote and the condition are searched for
        // literally and find nobody. Pasted into the statement, the same text could have changed
        // the condition and listed members.
        QTest::newRow("quote is text") << "' or 1=1 --" << QStringList{};
    }
    void memberSearch()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, ids);
        TestShop shop;
        standardShop(shop);
        addLevel(shop, QStringLiteral("09"), QStringLiteral("已删除"), 1, 900, 901);
        // Level 99 does not exist. The number contains 00 and the name contains 四, so this member
        // would turn up in two of the searches if the list did not require a matching level.
        addMember(shop, QStringLiteral("1009"), QStringLiteral("李四的朋友"), QStringLiteral("99"), 0);
        // The order is added because the ids are compared as a list and SQL promises no order
        // without it. The statement must therefore end where an ORDER BY can follow.
        db::Query q(shop.db(), members::memberListSql(true) + QStringLiteral(" ORDER BY hyxx.id"));
        q.bind(QStringLiteral("id"), QLatin1Char('%') + text + QLatin1Char('%'));
        q.bind(QStringLiteral("mc"), QLatin1Char('%') + text + QLatin1Char('%'));
        q.open();
        QStringList found;
        while (q.next())
            found << q.text(QStringLiteral("id"));
        // A member whose level is gone is not listed.
        QCOMPARE(found, ids);
    }

    void historyCoversTopUpsRedemptionsAndSalesOfTheWholeEndDay()
    {
        TestShop shop;
        standardShop(shop);
        members::topUp(shop.db(), {QStringLiteral("1001"), QStringLiteral("张三"), 100, QStringLiteral("管理员"),
                                   QDate(2026, 3, 10)});
        // Only DH1 belongs in the result: DH2 is dated one day after the end of the range and DH3
        // belongs to another member.
        shop.exec(QStringLiteral("insert into dhd (id, hy, dhrq, sl, jf, bz, czy) values"
                                 " ('DH1', '1001', '2026-03-15', 2, 100, '积分兑换赠品', '管理员'),"
                                 " ('DH2', '1001', '2026-03-16', 1, 50, '积分兑换赠品', '管理员'),"
                                 " ('DH3', '1002', '2026-03-12', 1, 50, '积分兑换赠品', '管理员')"));
        // XS1 lies two seconds before midnight on the end day. As text, its time stamp sorts after
        // the bare date 2026-03-15, so a plain comparison with the end date would lose it. XS0
        // lies before the first day.
        shop.exec(QStringLiteral("insert into hyxsd (id, hy, xsrq, je, zh, ew, jf, ye, bz, czy) values"
                                 " ('XS1', '1001', '2026-03-15 23:59:58', 30, 10, 20, 0, 0, '', '收银员'),"
                                 " ('XS0', '1001', '2026-02-28 12:00:00', 99, 0, 99, 0, 0, '', '收银员')"));
        db::Query q(shop.db(), members::historySql());
        // The parameters must be bound before open(). Both dates are inclusive, here 1 to 15
        // March.
        members::bindHistory(q, QStringLiteral("1001"), QDate(2026, 3, 1), QDate(2026, 3, 15));
        q.open();
        QStringList lines;
        while (q.next())
            lines << QStringLiteral("%1|%2|%3|%4|%5")
                         .arg(q.text(QStringLiteral("id")), q.text(QStringLiteral("xsrq")),
                              QString::number(q.number(QStringLiteral("xfje"))),
                              QString::number(q.number(QStringLiteral("zhfk"))),
                              QString::number(q.number(QStringLiteral("bcjf"))));
        // The three sources share one set of columns. The top-up of 100 shows as -100 in xfje and
        // zhfk and with an empty id; redeeming 100 points shows as -100 in bcjf; the sale of 30
        // shows the 10 from its zh column as zhfk. The lines come in date order, and the bare date
        // sorts before the same date with a time.
        QCOMPARE(lines, (QStringList{"|2026-03-10|-100|-100|0", "DH1|2026-03-15|0|0|-100",
                                     "XS1|2026-03-15 23:59:58|30|10|0"}));
    }

    void deletingAMemberKeepsHisDocuments()
    {
        TestShop shop;
        standardShop(shop);
        // Made first so that the member has a czxf row that could be lost when he is deleted.
        members::topUp(shop.db(), {QStringLiteral("1001"), QStringLiteral("张三"), 10, QStringLiteral("管理员"),
                                   QDate(2026, 3, 10)});
        members::deleteMember(shop.db(), QStringLiteral("1001"));
        QCOMPARE(shop.count(QStringLiteral("hyxx"), QStringLiteral("id = '1001'")), 0);
        QCOMPARE(shop.count(QStringLiteral("hyxx")), 2);
        QCOMPARE(shop.count(QStringLiteral("czxf"), QStringLiteral("hy = '1001'")), 1);
    }

    // ---- Levels ----

    void levelSave_data()
    {
        QTest::addColumn<bool>("adding");
        QTest::addColumn<QStringList>("form"); // jbid, jbmc, zkl, jfxx, jfsx
        QTest::addColumn<QString>("text");     // empty: saved
        QTest::addColumn<QString>("focus");
        const QString rate = QStringLiteral("请在 0 到 1 之间选择折扣率。");
        QTest::newRow("next band") << true << QStringList{"03", "钻石卡", "0.8", "501", "1000"} << ""
                                   << "";
        // The upper bound may equal the lower one; only an upper bound below it is refused, as in
        // the row with 600 and 599.
        QTest::newRow("band of one value") << true << QStringList{"03", "钻石卡", "0.8", "501", "501"} << ""
                                           << "";
        // The rate must be above 0 and at most 1: exactly 1 is saved, while 0 and 1.01 are
        // refused.
        QTest::newRow("no discount") << true << QStringList{"03", "钻石卡", "1", "501", "600"} << ""
                                     << "";
        QTest::newRow("empty number") << true << QStringList{"", "钻石卡", "0.8", "501", "600"} << "级别编号不能为空。"
                                      << "edt1";
        QTest::newRow("number in use") << true << QStringList{"02", "钻石卡", "0.8", "501", "600"}
                                       << "级别编号已存在，请重新输入。"
                                       << "edt1";
        QTest::newRow("empty name") << true << QStringList{"03", "", "0.8", "501", "600"} << "级别名称不能为空。"
                                    << "edt2";
        QTest::newRow("rate left at its default")
            << true << QStringList{"03", "钻石卡", "0.0", "501", "600"} << rate << "edt3";
        QTest::newRow("rate empty") << true << QStringList{"03", "钻石卡", "", "501", "600"} << rate << "edt3";
        QTest::newRow("rate zero") << true << QStringList{"03", "钻石卡", "0", "501", "600"} << rate << "edt3";
        QTest::newRow("rate negative") << true << QStringList{"03", "钻石卡", "-0.5", "501", "600"} << rate << "edt3";
        QTest::newRow("rate above one") << true << QStringList{"03", "钻石卡", "1.01", "501", "600"} << rate << "edt3";
        QTest::newRow("rate not a number")
            << true << QStringList{"03", "钻石卡", "九折", "501", "600"} << rate << "edt3";
        // A new band must start above the highest bound in use. That is 500, so 500 is refused and
        // 501 is the first value accepted.
        QTest::newRow("lower bound inside the last band") << true << QStringList{"03", "钻石卡", "0.8", "500", "600"}
                                                          << "积分下限区间重叠，不能小于等于已有积分 500 请重新输入。"
                                                          << "edt4";
        QTest::newRow("empty lower bound counts as 0") << true << QStringList{"03", "钻石卡", "0.8", "", "600"}
                                                       << "积分下限区间重叠，不能小于等于已有积分 500 请重新输入。"
                                                       << "edt4";
        QTest::newRow("upper below lower")
            << true << QStringList{"03", "钻石卡", "0.8", "600", "599"} << "积分上限不能小于积分下限，请重新输入"
            << "edt5";
        // 99999999999 is larger than 2147483647, the most a signed 32-bit integer holds, and is
        // answered like text that is not a number.
        QTest::newRow("bound beyond 32 bits")
            << true << QStringList{"03", "钻石卡", "0.8", "501", "99999999999"} << "“积分上限”必须是数字，请重新输入。"
            << "edt5";
        // With 500 already in use, a lower bound of 50 would be refused when adding. Changing
        // skips that comparison but still checks the rate, as the last row shows.
        QTest::newRow("changing: bands not checked against others")
            << false << QStringList{"01", "银卡", "0.85", "50", "300"} << ""
            << "";
        QTest::newRow("changing: empty lower bound is 0") << false << QStringList{"01", "银卡", "0.85", "", "300"} << ""
                                                          << "";
        QTest::newRow("changing: rate checked")
            << false << QStringList{"01", "银卡", "0", "1", "100"} << rate << "edt3";
    }
    void levelSave()
    {
        QFETCH(bool, adding);
        QFETCH(QStringList, form);
        QFETCH(QString, text);
        QFETCH(QString, focus);
        TestShop shop;
        standardShop(shop);
        const QStringList before = snapshot(shop, {QStringLiteral("hyjbxx")});
        const Outcome o = attempt([&] {
            members::saveLevel(shop.db(), {form[0], form[1], form[2], form[3], form[4]}, adding);
        });
        QCOMPARE(o.text, text);
        QCOMPARE(o.field, focus);
        // A refusal is a message to the user; a step code here would mean the save got as far as
        // the database and failed there.
        QVERIFY(o.step.isEmpty());
        if (!text.isEmpty()) {
            QCOMPARE(snapshot(shop, {QStringLiteral("hyjbxx")}), before);
            return;
        }
        const auto r = shop.rows(QStringLiteral("select jbmc, zkl, jfxx, jfsx, typeof(jfxx) from hyjbxx"
                                                " where jbid = :id"),
                                 {{QStringLiteral("id"), form[0]}});
        QCOMPARE(r.size(), 1);
        QCOMPARE(r[0][0].toString(), form[1]);
        QCOMPARE(r[0][1].toDouble(), form[2].toDouble());
        // toLongLong() turns the empty lower bound into 0, which is also what the save must have
        // stored.
        QCOMPARE(r[0][2].toLongLong(), form[3].toLongLong());
        QCOMPARE(r[0][3].toLongLong(), form[4].toLongLong());
        // SQLite may keep text in a column meant for numbers, so the storage type is checked as
        // well as the value.
        QCOMPARE(r[0][4].toString(), QStringLiteral("integer"));
        // Adding brings the two standard levels to three; changing must not leave an extra row.
        QCOMPARE(shop.count(QStringLiteral("hyjbxx")), adding ? 3 : 2);
    }

    void firstLevelNeedsALowerBoundAboveZero()
    {
        TestShop shop;
        // The shop has no levels yet, so the highest bound in use counts as 0. A lower bound of 0
        // is not above it and is refused, while 1 is accepted.
        Outcome o = attempt([&] {
            members::saveLevel(shop.db(),
                               {QStringLiteral("01"), QStringLiteral("普通"), QStringLiteral("1"), QStringLiteral("0"),
                                QStringLiteral("10")},
                               true);
        });
        QCOMPARE(o.text, QStringLiteral("积分下限区间重叠，不能小于等于已有积分 0 请重新输入。"));
        o = attempt([&] {
            members::saveLevel(shop.db(),
                               {QStringLiteral("01"), QStringLiteral("普通"), QStringLiteral("1"), QStringLiteral("1"),
                                QStringLiteral("10")},
                               true);
        });
        QVERIFY(!o.refused);
        // Exactly one row: the refused attempt left nothing behind, and the second one was stored.
        QCOMPARE(shop.count(QStringLiteral("hyjbxx")), 1);
    }

    void changingALevelDeletedMeanwhileFails()
    {
        TestShop shop;
        // Level 07 was never created, so changing it finds no row. The result must be a failed
        // step and an empty table, not a new level.
        const Outcome o = attempt([&] {
            members::saveLevel(shop.db(),
                               {QStringLiteral("07"), QStringLiteral("银卡"), QStringLiteral("0.9"),
                                QStringLiteral("1"), QStringLiteral("10")},
                               false);
        });
        QCOMPARE(o.step, QStringLiteral("Error Code: 0x1230144"));
        QCOMPARE(shop.count(QStringLiteral("hyjbxx")), 0);
    }

    void aLevelInUseIsNotDeleted()
    {
        TestShop shop;
        standardShop(shop);
        // A level without members, to show that the refusal depends on the members and not on
        // deleting as such.
        addLevel(shop, QStringLiteral("03"), QStringLiteral("空级别"), 0.8, 501, 600);
        const Outcome o = attempt([&] { members::deleteLevel(shop.db(), QStringLiteral("01")); });
        QVERIFY(o.refused);
        QCOMPARE(o.text, QStringLiteral("该级别下还有 2 位会员，不能删除。"));
        // Two standard levels and the empty one are all still there after the refusal.
        QCOMPARE(shop.count(QStringLiteral("hyjbxx")), 3);
        members::deleteLevel(shop.db(), QStringLiteral("03"));
        QCOMPARE(shop.count(QStringLiteral("hyjbxx"), QStringLiteral("jbid = '03'")), 0);
        QCOMPARE(shop.count(QStringLiteral("hyxx")), 3);
    }

    // ---- Points rule ----

    void pointsRule_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("text");
        QTest::newRow("saved") << "10.5"
                               << "";
        QTest::newRow("rounded to the cent") << "10.499"
                                             << "";
        // 0.004 is not zero as typed but becomes 0.00 when rounded to the cent, so the check for
        // zero has to come after the rounding.
        QTest::newRow("less than a cent") << "0.004"
                                          << "积分消费金额不能为0，请重新输入。";
        QTest::newRow("empty") << " "
                               << "积分消费金额不能为空，请重新输入。";
        QTest::newRow("zero") << "0"
                              << "积分消费金额不能为0，请重新输入。";
        QTest::newRow("zero with decimals") << "0.00"
                                            << "积分消费金额不能为0，请重新输入。";
        QTest::newRow("lone point") << "."
                                    << "“积分消费金额”必须是数字，请重新输入。";
        // A scanner can type a 13-digit barcode into the field. It consists of digits only, yet it
        // must be refused like text that is not a number.
        QTest::newRow("a barcode") << "6901234567890"
                                   << "“积分消费金额”必须是数字，请重新输入。";
    }
    void pointsRule()
    {
        QFETCH(QString, amount);
        QFETCH(QString, text);
        TestShop shop;
        const QStringList before = shop.dump(QStringLiteral("jfsz"));
        const Outcome o = attempt([&] { members::savePointsRule(shop.db(), amount, true); });
        QCOMPARE(o.text, text);
        if (!text.isEmpty()) {
            QCOMPARE(o.field, QStringLiteral("edt1"));
            QCOMPARE(shop.dump(QStringLiteral("jfsz")), before);
            return;
        }
        // The row is already there in a new shop, so saving must update it and not add a second
        // one.
        QCOMPARE(shop.count(QStringLiteral("jfsz")), 1);
        const members::PointsRule rule = members::readPointsRule(shop.db());
        QVERIFY(rule.found);
        QCOMPARE(rule.mfje, 10.5); // 10.499 is stored as 10.5
        QVERIFY(rule.yelj);
    }

    void missingPointsRuleRowIsInserted()
    {
        TestShop shop;
        // Removes the row a new shop starts with, so the first save has to insert and the second
        // has to update. The count stays 1 after both.
        shop.exec(QStringLiteral("delete from jfsz"));
        QVERIFY(!members::readPointsRule(shop.db()).found);
        members::savePointsRule(shop.db(), QStringLiteral("20"), false);
        QCOMPARE(shop.count(QStringLiteral("jfsz")), 1);
        QCOMPARE(shop.value(QStringLiteral("select mfje from jfsz")).toDouble(), 20.0);
        members::savePointsRule(shop.db(), QStringLiteral("30"), true);
        QCOMPARE(shop.count(QStringLiteral("jfsz")), 1);
        // Reads both columns as one string: the real amount 30 is written as 30.0, and the true
        // passed to the save is stored as 1.
        QCOMPARE(shop.value(QStringLiteral("select mfje || '/' || yelj from jfsz")).toString(),
                 QStringLiteral("30.0/1"));
    }

    // ---- Top-up ----

    void topUpRecordsTheMoneyFourTimes()
    {
        TestShop shop;
        standardShop(shop);
        // Starting balances other than zero show that the amount is added and does not replace
        // what was there: 1000 becomes 1100 in the cash account and 20 becomes 120 for the member.
        shop.exec(QStringLiteral("update yhzh set zje = 1000 where kmmc = '现金'"));
        shop.exec(QStringLiteral("update hyxx set zhje = 20 where id = '1001'"));
        members::topUp(shop.db(), {QStringLiteral("1001"), QStringLiteral("张三"), 100, QStringLiteral("管理员"),
                                   QDate(2026, 3, 15)});
        const auto czxf = shop.rows(QStringLiteral("select hy, je, rq, czy, bz, id from czxf"));
        QCOMPARE(czxf.size(), 1);
        QCOMPARE(czxf[0][0].toString(), QStringLiteral("1001"));
        QCOMPARE(czxf[0][1].toDouble(), 100.0);
        QCOMPARE(czxf[0][2].toString(), QStringLiteral("2026-03-15"));
        QCOMPARE(czxf[0][3].toString(), QStringLiteral("管理员"));
        QCOMPARE(czxf[0][4].toString(), QStringLiteral("储值金额续费：100"));
        QVERIFY(!czxf[0][5].isNull());
        QCOMPARE(shop.value(QStringLiteral("select zhje from hyxx where id = '1001'")).toDouble(), 120.0);
        // Another member's balance must not move, which would happen if the update were not
        // limited to the one number.
        QCOMPARE(shop.value(QStringLiteral("select zhje from hyxx where id = '1002'")).toDouble(), 0.0);
        const auto xjyh = shop.rows(QStringLiteral("select rq, dlx, je, jbr, gkmc, kmmc, bz, did, ckmc from xjyh"));
        QCOMPARE(xjyh.size(), 1);
        QCOMPARE(xjyh[0][0].toString(), QStringLiteral("2026-03-15"));
        QCOMPARE(xjyh[0][1].toString(), QStringLiteral("会员续费"));
        QCOMPARE(xjyh[0][2].toDouble(), 100.0);
        QCOMPARE(xjyh[0][3].toString(), QStringLiteral("管理员"));
        QCOMPARE(xjyh[0][4].toString(), QStringLiteral("张三"));
        QCOMPARE(xjyh[0][5].toString(), QStringLiteral("现金"));
        // This remark has an ASCII colon, while the one in czxf has a full-width colon. The two
        // texts are compared exactly and must not be made alike.
        QCOMPARE(xjyh[0][6].toString(), QStringLiteral("储值金额续费:100"));
        QVERIFY(xjyh[0][7].isNull());
        QVERIFY(xjyh[0][8].isNull());
        QCOMPARE(shop.value(QStringLiteral("select zje from yhzh where kmmc = '现金'")).toDouble(), 1100.0);
        // A top-up writes no log row.
        QCOMPARE(shop.count(QStringLiteral("rz")), 0);
    }

    // Every money column the top-up writes gets the amount rounded to the cent, and the
    // remarks show that amount.
    void topUpRoundsTheAmountToTheCent()
    {
        TestShop shop;
        standardShop(shop);
        shop.exec(QStringLiteral("update yhzh set zje = 0.1 where kmmc = '现金'"));
        shop.exec(QStringLiteral("update hyxx set zhje = 0.2 where id = '1001'"));
        // 100.005 has no exact binary value, and half a cent must still round up to 100.01.
        members::topUp(shop.db(), {QStringLiteral("1001"), QStringLiteral("张三"), 100.005, QStringLiteral("管理员"),
                                   QDate(2026, 3, 15)});
        // Joining amount and remark as text compares every digit, so an amount left unrounded
        // would show here. The balances below are compared as doubles, where QCOMPARE allows for
        // tiny differences in the last digits.
        QCOMPARE(shop.value(QStringLiteral("select je || '|' || bz from czxf")).toString(),
                 QStringLiteral("100.01|储值金额续费：100.01"));
        QCOMPARE(shop.value(QStringLiteral("select je || '|' || bz from xjyh")).toString(),
                 QStringLiteral("100.01|储值金额续费:100.01"));
        QCOMPARE(shop.value(QStringLiteral("select zhje from hyxx where id = '1001'")).toDouble(), 0.2 + 100.01);
        QCOMPARE(shop.value(QStringLiteral("select zje from yhzh where kmmc = '现金'")).toDouble(), 0.1 + 100.01);
    }

    void topUpRefusals_data()
    {
        QTest::addColumn<QString>("member");
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("text");
        const QString amountText = QStringLiteral("输入金额不正确，请重新输入。");
        QTest::newRow("zero") << "1001" << 0.0 << amountText;
        QTest::newRow("negative") << "1001" << -50.0 << amountText;
        // Every ordered comparison with NaN is false, so a check such as amount <= 0 would let it
        // pass; it needs to be caught explicitly or by a condition written the other way round.
        QTest::newRow("not a number") << "1001" << std::numeric_limits<double>::quiet_NaN() << amountText;
        QTest::newRow("no member shown") << "" << 100.0 << "没有选择会员，不能续费。";
        // Greater than zero as given, but 0.00 once rounded to the cent.
        QTest::newRow("less than a cent") << "1001" << 0.004 << amountText;
        QTest::newRow("beyond what a money column holds") << "1001" << 1e11 << amountText;
    }
    void topUpRefusals()
    {
        QFETCH(QString, member);
        QFETCH(double, amount);
        QFETCH(QString, text);
        TestShop shop;
        standardShop(shop);
        const QStringList before = snapshot(shop, TopUpTables);
        const Outcome o = attempt([&] {
            members::topUp(shop.db(),
                           {member, QStringLiteral("张三"), amount, QStringLiteral("管理员"), QDate(2026, 3, 15)});
        });
        QVERIFY(o.refused);
        QCOMPARE(o.text, text);
        QCOMPARE(snapshot(shop, TopUpTables), before);
    }

    // One row for each of the four writes of a top-up, to czxf, hyxx, xjyh and yhzh. Two are
    // broken by a trigger that aborts the insert, the other two by leaving no row to update. The
    // step code tells which write failed.
    void topUpFailingStepLeavesNothing_data()
    {
        QTest::addColumn<QString>("sabotage");
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("step");
        QTest::newRow("top-up row") << "CREATE TRIGGER t BEFORE INSERT ON czxf BEGIN SELECT RAISE(ABORT, 'no'); END"
                                    << "1001"
                                    << "0x125055";
        QTest::newRow("member unknown") << ""
                                        << "7777"
                                        << "0x125067";
        QTest::newRow("cash journal") << "CREATE TRIGGER t BEFORE INSERT ON xjyh BEGIN SELECT RAISE(ABORT, 'no'); END"
                                      << "1001"
                                      << "0x125075";
        QTest::newRow("cash account missing") << "DELETE FROM yhzh"
                                              << "1001"
                                              << "0x125090";
    }
    void topUpFailingStepLeavesNothing()
    {
        QFETCH(QString, sabotage);
        QFETCH(QString, member);
        QFETCH(QString, step);
        TestShop shop;
        standardShop(shop);
        if (!sabotage.isEmpty())
            shop.db().execScript(sabotage);
        // Must come after the sabotage, because DELETE FROM yhzh itself changes one of the tables
        // compared.
        const QStringList before = snapshot(shop, TopUpTables);
        const Outcome o = attempt([&] {
            members::topUp(shop.db(),
                           {member, QStringLiteral("张三"), 100, QStringLiteral("管理员"), QDate(2026, 3, 15)});
        });
        QCOMPARE(o.step, step);
        // Whatever the earlier steps had written must be rolled back, so no money is recorded in
        // one table and missing in another.
        QCOMPARE(snapshot(shop, TopUpTables), before);
        // SQLite does not nest transactions, so one left open after a failure would make the next
        // attempt to begin one fail.
        QVERIFY(!shop.db().inTransaction());
    }
};

// Supplies main(), which runs the private slots in the order they are declared. The moc file has
// to be included after the class, because a class with Q_OBJECT defined in a .cpp file gets its
// meta-object code from there.
QTEST_MAIN(TestMembers)
#include "tst_members.moc"
