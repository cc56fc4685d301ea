#pragma once
#include <QDate>
#include <QString>
#include <QVector>
#include <optional>
#include <stdexcept>

#include "common/gift_redemption.h"
#include "common/save_result.h"

namespace db
{
class Connection;
class Query;
} // namespace db

// The statements of the member windows: members, levels, the points rule, top-ups and gift
// redemptions. Every function takes values; a refusal throws Refused before anything is
// written, a failed statement throws db::StepError with the step's error text and leaves
// nothing behind.
namespace members
{

// A save refused for a reason the user can correct: a shop::SaveRefusal (a save runner turns it
// into a Refused result with its text) that also says how the member windows show it. `field`
// names the control to focus (the object name in the dialog), `caption` the box caption;
// error boxes where `errorBox`.
class Refused : public shop::SaveRefusal
{
  public:
    explicit Refused(const QString &text, const QString &field = {}, const QString &caption = QStringLiteral("提示"),
                     bool errorBox = false);
    QString text() const { return message(); }
    QString field() const { return m_field; }
    QString caption() const { return m_caption; }
    bool errorBox() const { return m_errorBox; }

  private:
    QString m_field;
    QString m_caption;
    bool m_errorBox;
};

// ---- Members ----

// The member list with its level name; never the password. `search` adds the condition on
// number or name (parameters :id and :mc).
QString memberListSql(bool search);
// The member's history: top-ups, gift redemptions and member sales from `from` to the whole
// of `to`.
QString historySql();
void bindHistory(db::Query &query, const QString &memberId, const QDate &from, const QDate &to);

struct MemberForm {
    QString id;        // edt1
    QString mc;        // edt2
    QString levelName; // cbb1
    QString jf;        // edt3; empty = 0
    QString password;  // edt4
    QString confirm;   // edt5
    QString dh;        // edt6
    QDate jrrq;        // dtp1 (adding only)
    QDate dqrq;        // dtp2 (stored only when qx)
    QDate sr;          // dtp3
    bool qx = false;   // chk1
    bool sj = true;    // chk2
    bool zt = true;    // chk3
    QString bz;        // edt7
};

// Adds (adding) or changes the member `form.id`. Changing with an empty password keeps the
// stored one; a password is stored only as its hash.
void saveMember(db::Connection &c, const MemberForm &form, bool adding);
void deleteMember(db::Connection &c, const QString &id);

// ---- Levels and points rule ----

struct LevelForm {
    QString jbid; // edt1
    QString jbmc; // edt2
    QString zkl;  // edt3
    QString jfxx; // edt4
    QString jfsx; // edt5
};

void saveLevel(db::Connection &c, const LevelForm &form, bool adding);
// Refused while members hold the level.
void deleteLevel(db::Connection &c, const QString &jbid);

struct PointsRule {
    bool found = false;
    double mfje = 0;
    bool yelj = false;
};
PointsRule readPointsRule(db::Connection &c);
// Writes the one points-rule row (inserts it when missing). `mfje` is the typed text; the
// amount is stored rounded to the cent.
void savePointsRule(db::Connection &c, const QString &mfje, bool yelj);

// ---- Top-up ----

struct TopUp {
    QString memberId;
    QString memberName;
    double amount = 0;
    QString operatorName;
    QDate date;
};
// The four statements of a top-up in one transaction (step codes "0x125055", "0x125067",
// "0x125075", "0x125090"), with the amount rounded to the cent.
void topUp(db::Connection &c, const TopUp &t);

// ---- Gift redemption ----

using Redemption = shop::Redemption;
using RedeemResult = shop::RedeemResult;
// The shared redemption save with this window's step codes ("zpdh0135", "zpdh0144",
// "zpdh0151", "zpdh0155"); a refusal throws Refused.
RedeemResult redeem(db::Connection &c, const Redemption &r);

using shop::ordinaryPointsText;
using shop::pointsNeededText;

} // namespace members
