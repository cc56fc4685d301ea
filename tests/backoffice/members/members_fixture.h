/*
 * Seeds a test shop's database and reports what a call under test did to it. The add helpers each
 * insert one row through bound parameters, and standardShop combines them into the data whose
 * numbers the tests compare against. A test can then run a call through attempt, which turns a
 * refusal or a failed database step into a plain value, and compare snapshots from before and
 * after to show that no row moved.
 */
#pragma once
// Rows the member tests start from.
#include "backoffice/members/logic/members_save.h"
#include "platform/db/error.h"
#include "tests/support/testshop.h"

#include <QtTest>
#include <functional>

namespace membertest
{

inline void addLevel(testing::TestShop &shop, const QString &jbid, const QString &jbmc, double zkl, int jfxx, int jfsx)
{
    shop.exec(QStringLiteral("insert into hyjbxx (jbid, jbmc, zkl, jfxx, jfsx) values (:a, :b, :c, :d, :e)"),
              {{QStringLiteral("a"), jbid},
               {QStringLiteral("b"), jbmc},
               {QStringLiteral("c"), zkl},
               {QStringLiteral("d"), jfxx},
               {QStringLiteral("e"), jfsx}});
}

inline void addMember(testing::TestShop &shop, const QString &id, const QString &mc, const QString &jb, double jf,
                      bool enabled = true, double zhje = 0)
{
    // The password column gets a fixed text instead of a real hash, so a test can recognise an
    // untouched password by comparing strings.
    shop.exec(QStringLiteral("insert into hyxx (id, mc, jb, zt, jf, mm, jrrq, qx, sj, zhje, zje, ye, cs, cg, bz)"
                             " values (:id, :mc, :jb, :zt, :jf, 'secret-hash', '2026-01-02', 0, 1, :zhje, 0, 0, 0, 0,"
                             " '')"),
              {{QStringLiteral("id"), id},
               {QStringLiteral("mc"), mc},
               {QStringLiteral("jb"), jb},
               {QStringLiteral("zt"), enabled},
               {QStringLiteral("jf"), jf},
               {QStringLiteral("zhje"), zhje}});
}

inline void addGift(testing::TestShop &shop, const QString &zpid, const QString &zpmc, double zpjf, double zpsl)
{
    shop.exec(QStringLiteral("insert into zpxx (zpid, zpmc, jm, zpjf, zpsl) values (:a, :b, '', :c, :d)"),
              {{QStringLiteral("a"), zpid},
               {QStringLiteral("b"), zpmc},
               {QStringLiteral("c"), zpjf},
               {QStringLiteral("d"), zpsl}});
}

// The usual shop of these tests: two levels, three members, gifts.
inline void standardShop(testing::TestShop &shop)
{
    addLevel(shop, QStringLiteral("01"), QStringLiteral("银卡"), 0.95, 1, 100);
    addLevel(shop, QStringLiteral("02"), QStringLiteral("金卡"), 0.9, 101, 500);
    addMember(shop, QStringLiteral("1001"), QStringLiteral("张三"), QStringLiteral("01"), 500);
    // The 99 points are one short of gift G2, which costs 100.
    addMember(shop, QStringLiteral("1002"), QStringLiteral("李四"), QStringLiteral("02"), 99);
    addMember(shop, QStringLiteral("1003"), QStringLiteral("王五"), QStringLiteral("01"), 800, false);
    addGift(shop, QStringLiteral("G1"), QStringLiteral("保温杯"), 50, 5);
    addGift(shop, QStringLiteral("G2"), QStringLiteral("雨伞"), 100, 1);
    // G0 costs no points, so it can be redeemed without a member.
    addGift(shop, QStringLiteral("G0"), QStringLiteral("购物袋"), 0, 20);
}

// What a refusal said; empty when the call went through.
struct Outcome {
    bool refused = false;
    QString text;
    QString field;
    QString caption;
    bool errorBox = false;
    QString step; // a failed step's error text
};

// Exceptions of other types pass through to the caller. A failed step fills only step and leaves
// refused false, so success means that both are unset.
inline Outcome attempt(const std::function<void()> &call)
{
    Outcome o;
    try {
        call();
    } catch (const members::Refused &r) {
        o.refused = true;
        o.text = r.text();
        o.field = r.field();
        o.caption = r.caption();
        o.errorBox = r.errorBox();
    } catch (const db::StepError &e) {
        o.step = e.stepText();
    }
    return o;
}

// Every row of the tables a member save may touch, to show that nothing changed.
inline QStringList snapshot(testing::TestShop &shop, const QStringList &tables)
{
    // Each table's rows follow its name, so a difference can be placed.
    QStringList all;
    for (const QString &t : tables)
        all << t + QStringLiteral(":") << shop.dump(t);
    return all;
}

} // namespace membertest
