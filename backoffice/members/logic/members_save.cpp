/*
 * Checks and writes members, their levels, the points rule, top-ups and gift redemptions. Input
 * that breaks a rule is answered with Refused, which carries the text and often the control to
 * correct; a database failure surfaces from a db::Steps step labelled with its own code. Writes
 * that belong together share one transaction, and its commit comes last, so a refusal or failure
 * on the way leaves before anything is committed. The list and history functions only build SQL or
 * bind its values, and the caller runs the query.
 */
#include "backoffice/members/logic/members_save.h"
#include "common/dates.h"
#include "common/docno.h"
#include "common/numbers.h"
#include "common/password.h"
#include "common/search_text.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <limits>

namespace members
{

// The text goes to the SaveRefusal base, while the control name, caption and kind of box are kept
// for showing the refusal.
Refused::Refused(const QString &text, const QString &field, const QString &caption, bool errorBox)
    : shop::SaveRefusal(text), m_field(field), m_caption(caption), m_errorBox(errorBox)
{
}

namespace
{

// Year first and fixed width, so comparing the texts gives the order of the dates, on which the
// BETWEEN conditions of the history rely. An invalid date gives an empty text.
QString dateText(const QDate &d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

// A statement that must change a row; none changed is a failure of its step.
void requireChanged(int changed, const char *what)
{
    // Call it before the commit: the exception then leaves the function with the earlier writes of
    // the transaction uncommitted.
    if (changed == 0)
        throw db::Error(QString::fromUtf8(what));
}

// Accepts only the ASCII digits 0 to 9, whereas QChar::isDigit would also let other scripts'
// digits through. "00123" passes; "12a" and an empty text do not.
bool allDigits(const QString &s)
{
    for (const QChar ch : s)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return false;
    return !s.isEmpty();
}

} // namespace

// ---- Members ----

QString memberListSql(bool search)
{
    // The inner join lists only members whose jb matches an existing level.
    QString sql = QStringLiteral(
        "SELECT hyxx.id, hyxx.mc, hyxx.sr, hyjbxx.jbmc, hyxx.jf, hyxx.zhje, hyxx.zje, hyxx.ye, hyxx.cs, hyxx.zt,"
        " hyxx.sj, hyxx.qx, hyxx.jrrq, hyxx.dqrq, hyxx.dh, hyxx.bz"
        " FROM hyxx INNER JOIN hyjbxx ON hyxx.jb = hyjbxx.jbid");
    // With search set, the caller must bind both id and mc before opening the query.
    if (search)
        sql += QStringLiteral(" WHERE ") + shop::likeCondition(QStringLiteral("hyxx.id"), QStringLiteral("id")) +
               QStringLiteral(" OR ") + shop::likeCondition(QStringLiteral("hyxx.mc"), QStringLiteral("mc"));
    return sql;
}

QString historySql()
{
    // Puts top-ups, gift redemptions and sales into one list. UNION matches columns by position,
    // so the three SELECTs must keep the same order, and ORDER BY 3 sorts by the date column xsrq.
    // Top-ups and redeemed points are negated: a top-up of 100 shows as -100 in xfje and zhfk, and
    // a redemption of 30 points as -30 in bcjf. Top-ups carry their number in di, the others in
    // id.
    return QStringLiteral(
        "SELECT czxf.id AS di, '' AS id, czxf.rq AS xsrq, -czxf.je AS xfje, -czxf.je AS zhfk, 0 AS ewfk,"
        " 0 AS bcjf, 0 AS jfye, czxf.czy, czxf.bz"
        " FROM czxf WHERE czxf.rq BETWEEN :D1 AND :D2 AND czxf.hy = :hy"
        " UNION"
        " SELECT '' AS di, dhd.id, dhd.dhrq AS xsrq, 0 AS xfje, 0 AS zhfk, 0 AS ewfk, -dhd.jf AS bcjf, 0 AS jfye,"
        " dhd.czy, dhd.bz"
        " FROM dhd WHERE dhd.dhrq BETWEEN :D1 AND :D2 AND dhd.hy = :hy"
        " UNION"
        " SELECT '' AS di, hyxsd.id, hyxsd.xsrq, hyxsd.je AS xfje, hyxsd.zh AS zhfk, hyxsd.ew AS ewfk,"
        " hyxsd.jf AS bcjf, hyxsd.ye AS jfye, hyxsd.czy, hyxsd.bz"
        " FROM hyxsd WHERE hyxsd.xsrq BETWEEN :D1 AND :D2 AND hyxsd.hy = :hy"
        " ORDER BY 3");
}

void bindHistory(db::Query &query, const QString &memberId, const QDate &from, const QDate &to)
{
    // Dates are text; the sale times of the end day sort after its bare date.
    query.bind(QStringLiteral("D1"), dateText(from));
    query.bind(QStringLiteral("D2"), shop::dayEnd(to));
    // Each name occurs in all three parts of the statement but is bound once.
    query.bind(QStringLiteral("hy"), memberId);
}

void saveMember(db::Connection &c, const MemberForm &form, bool adding)
{
    // Opened before the checks, so the lookups and the write run in the same transaction.
    db::Transaction t(c);
    db::Steps steps;

    QString levelId;
    // The form holds the level's name, but the member row stores its jbid. An empty name is passed
    // over here and refused further down, after the check of the member name.
    if (!form.levelName.isEmpty()) {
        bool found = false;
        steps.run(QStringLiteral("Error Code: 0x121084"), [&] {
            db::Query q(c, QStringLiteral("select jbid from hyjbxx where jbmc = :jbmc"));
            q.bind(QStringLiteral("jbmc"), form.levelName);
            q.open();
            if (q.next()) {
                found = true;
                levelId = q.text(QStringLiteral("jbid"));
            }
        });
        // The step only records whether a row was found. The refusal is thrown outside it and so
        // stays apart from the step's error code.
        if (!found)
            throw Refused(QStringLiteral("级别设定不正确，请重新选择。"), QStringLiteral("cbb1"));
    }
    if (form.mc.trimmed().isEmpty())
        throw Refused(QStringLiteral("会员名称不能为空，请重新输入。"), QStringLiteral("edt2"));
    if (form.levelName.isEmpty())
        throw Refused(QStringLiteral("请选择会员级别。"), QStringLiteral("cbb1"));
    double points = 0;
    // Blank points count as 0, while text that is not a number is refused.
    if (!form.jf.trimmed().isEmpty()) {
        const std::optional<double> parsed = shop::parseNumber(form.jf);
        if (!parsed)
            throw Refused(shop::notANumberText(QStringLiteral("会员积分")), QStringLiteral("edt3"));
        points = *parsed;
    }

    // Binds the columns that insert and update have in common. It reads levelId and points by
    // reference, so it may run only after both have been worked out.
    auto bindCommon = [&](db::Query &q) {
        q.bind(QStringLiteral("mc"), form.mc.trimmed());
        q.bind(QStringLiteral("jb"), levelId);
        q.bind(QStringLiteral("zt"), form.zt);
        q.bind(QStringLiteral("jf"), points);
        q.bind(QStringLiteral("dh"), form.dh);
        // dqrq is stored only when qx is set; otherwise NULL is written, whatever date the form
        // holds.
        q.bind(QStringLiteral("dqrq"), form.qx ? QVariant(dateText(form.dqrq)) : QVariant());
        q.bind(QStringLiteral("sj"), form.sj);
        q.bind(QStringLiteral("qx"), form.qx);
        q.bind(QStringLiteral("bz"), form.bz);
        q.bind(QStringLiteral("sr"), dateText(form.sr));
    };

    if (adding) {
        // The order of these checks decides which message appears first: duplicate number,
        // differing passwords, empty number, then characters other than digits. An empty number
        // skips the query and is refused below.
        if (!form.id.isEmpty()) {
            bool exists = false;
            steps.run(QStringLiteral("Error Code: 0x1210109"), [&] {
                // A null value is taken to mean that no row has this id.
                exists = !db::scalar(c, QStringLiteral("select id from hyxx where id = :id"),
                                     {{QStringLiteral("id"), form.id}})
                              .isNull();
            });
            if (exists)
                throw Refused(QStringLiteral("会员编号重复，请重新设置。"), QStringLiteral("edt1"));
        }
        if (shop::enteredPassword(form.password) != shop::enteredPassword(form.confirm))
            throw Refused(QStringLiteral("两次输入密码不相同，请重新输入。"), QStringLiteral("edt5"));
        if (form.id.isEmpty())
            throw Refused(QStringLiteral("会员编号不能为空，请重新输入。"), QStringLiteral("edt1"));
        if (!allDigits(form.id))
            throw Refused(QStringLiteral("会员编号只能由数字组成，请重新输入。"), QStringLiteral("edt1"));
        steps.run(QStringLiteral("Error Code: 0x1210207"), [&] {
            db::Query q(c,
                        QStringLiteral(
                            "insert into hyxx (id, mc, jb, zt, jf, dh, jrrq, dqrq, sj, qx, bz, zje, ye, cs, zhje, cg,"
                            " sr, mm) values (:id, :mc, :jb, :zt, :jf, :dh, :jrrq, :dqrq, :sj, :qx, :bz, :zje, :ye,"
                            " :cs, :zhje, :cg, :sr, :mm)"));
            bindCommon(q);
            q.bind(QStringLiteral("id"), form.id);
            // The joining date is written on insert only; the update below leaves it out, as it
            // does the amounts and counters.
            q.bind(QStringLiteral("jrrq"), dateText(form.jrrq));
            // A new member starts at 0 in these columns. Later changes come from elsewhere, such
            // as topUp for zhje, and not from this form.
            for (const char *zero : {"zje", "ye", "cs", "zhje", "cg"})
                q.bind(QString::fromLatin1(zero), 0);
            q.bind(QStringLiteral("mm"), HashPassword(form.password));
            q.exec();
        });
    } else {
        // A new password must be typed twice alike; none typed keeps the stored one.
        if (shop::enteredPassword(form.password) != shop::enteredPassword(form.confirm))
            throw Refused(QStringLiteral("两次输入的密码不相同，请重新输入。"), QStringLiteral("edt4"));
        steps.run(QStringLiteral("Error Code: 0x1210207"), [&] {
            // One flag governs both the mm part of the statement and its bind, so the placeholder
            // and its value appear together or not at all.
            const bool newPassword = !shop::enteredPassword(form.password).isEmpty();
            db::Query q(c, QStringLiteral("update hyxx set mc = :mc, jb = :jb, zt = :zt, jf = :jf, dh = :dh,"
                                          " dqrq = :dqrq, sj = :sj, qx = :qx, bz = :bz, sr = :sr") +
                               (newPassword ? QStringLiteral(", mm = :mm") : QString()) +
                               QStringLiteral(" where ID = :ID"));
            bindCommon(q);
            if (newPassword)
                q.bind(QStringLiteral("mm"), HashPassword(form.password));
            q.bind(QStringLiteral("ID"), form.id);
            // The member may have been deleted while the form was open; the update then matches no
            // row and is reported as a failure.
            requireChanged(q.exec(), "the member no longer exists");
        });
    }
    // The commit carries the same code as the write before it, so a failure of either is reported
    // as a failed save.
    steps.run(QStringLiteral("Error Code: 0x1210207"), [&] { t.commit(); });
}

void deleteMember(db::Connection &c, const QString &id)
{
    db::Steps steps;
    steps.run(QStringLiteral("Error Code: 0x410107"), [&] {
        // The number of deleted rows is not looked at, so a member who is already gone counts as
        // deleted.
        db::exec(c, QStringLiteral("delete from hyxx where ID = :ID"), {{QStringLiteral("ID"), id}});
    });
}

// ---- Levels and points rule ----

void saveLevel(db::Connection &c, const LevelForm &form, bool adding)
{
    if (form.jbid.isEmpty())
        throw Refused(QStringLiteral("级别编号不能为空。"), QStringLiteral("edt1"));

    db::Transaction t(c);
    db::Steps steps;
    // The number is the key and is not changed by an update, so only adding has to look for a
    // duplicate.
    if (adding) {
        bool exists = false;
        steps.run(QStringLiteral("Error Code: 0x123073"), [&] {
            exists = !db::scalar(c, QStringLiteral("select jbid from hyjbxx where jbid = :jbid"),
                                 {{QStringLiteral("jbid"), form.jbid}})
                          .isNull();
        });
        if (exists)
            throw Refused(QStringLiteral("级别编号已存在，请重新输入。"), QStringLiteral("edt1"));
    }
    if (form.jbmc.trimmed().isEmpty())
        throw Refused(QStringLiteral("级别名称不能为空。"), QStringLiteral("edt2"));

    // The rate is a factor: 0.9 is 10% off, 1 no discount; 0 would give the goods away.
    const std::optional<double> rate = shop::parseNumber(form.zkl);
    // Asking for the valid range and negating it also refuses a value that is not a number, for
    // which both comparisons are false. 0.9 and 1 pass; 0 and 1.2 do not.
    if (!rate || !(*rate > 0 && *rate <= 1))
        throw Refused(QStringLiteral("请在 0 到 1 之间选择折扣率。"), QStringLiteral("edt3"));

    // Reads one limit of the points range: blank counts as 0, and the value must fit 32 bits.
    // 3000000000 parses as a 64-bit number but is refused, with the label and control of the limit
    // concerned.
    auto bound = [](const QString &text, const QString &label, const QString &field) -> qint64 {
        if (text.trimmed().isEmpty())
            return 0;
        const std::optional<qint64> v = shop::parseInteger(text);
        if (!v || *v < std::numeric_limits<qint32>::min() || *v > std::numeric_limits<qint32>::max())
            throw Refused(shop::notANumberText(label), field);
        return *v;
    };
    const qint64 lower = bound(form.jfxx, QStringLiteral("积分下限"), QStringLiteral("edt4"));
    const qint64 upper = bound(form.jfsx, QStringLiteral("积分上限"), QStringLiteral("edt5"));

    // A new level must begin above the highest upper limit stored: with 999 stored, a lower limit
    // of 1000 passes and 999 is refused. An empty table gives NULL, which reads as 0, so the first
    // level has to begin at 1 or more.
    if (adding) {
        qint64 highest = 0;
        steps.run(QStringLiteral("Error Code: 0x1230113"),
                  [&] { highest = db::scalar(c, QStringLiteral("select max(jfsx) as zdz from hyjbxx")).toLongLong(); });
        if (highest >= lower)
            throw Refused(QStringLiteral("积分下限区间重叠，不能小于等于已有积分 ") + QString::number(highest) +
                              QStringLiteral(" 请重新输入。"),
                          QStringLiteral("edt4"));
    }
    // Equal limits are allowed and make a range of a single value.
    if (upper < lower)
        throw Refused(QStringLiteral("积分上限不能小于积分下限，请重新输入"), QStringLiteral("edt5"));

    steps.run(QStringLiteral("Error Code: 0x1230144"), [&] {
        // Both statements use the same placeholders, so one set of binds serves either.
        db::Query q(c, adding ? QStringLiteral("insert into hyjbxx (jbid,jbmc,zkl,jfxx,jfsx) values "
                                               "(:jbid,:jbmc,:zkl,:jfxx,:jfsx)")
                              : QStringLiteral("update hyjbxx set jbmc = :jbmc, zkl = :zkl, jfxx = :jfxx, jfsx = :jfsx"
                                               " where jbid = :jbid"));
        q.bind(QStringLiteral("jbid"), form.jbid);
        q.bind(QStringLiteral("jbmc"), form.jbmc);
        q.bind(QStringLiteral("zkl"), *rate);
        q.bind(QStringLiteral("jfxx"), lower);
        q.bind(QStringLiteral("jfsx"), upper);
        // This matters for the update, which matches no row if the level was deleted meanwhile. It
        // stands before the commit for that reason.
        requireChanged(q.exec(), "the level no longer exists");
        t.commit();
    });
}

void deleteLevel(db::Connection &c, const QString &jbid)
{
    db::Steps steps;
    int deleted = 0;
    int used = 0;
    steps.run(QStringLiteral("Error Code: 0x122066"), [&] {
        // One statement: a member given the level meanwhile keeps it.
        deleted = db::exec(c,
                           QStringLiteral("delete from hyjbxx where jbid = :jbid"
                                          " and not exists (select 1 from hyxx where hyxx.jb = :jbid)"),
                           {{QStringLiteral("jbid"), jbid}});
        // No row deleted has two possible causes, a level still in use or one already gone, and
        // the count tells them apart.
        if (deleted == 0)
            used = db::scalar(c, QStringLiteral("select count(*) from hyxx where jb = :jbid"),
                              {{QStringLiteral("jbid"), jbid}})
                       .toInt();
    });
    // A level in use by 3 members is refused with that number. A level that no longer exists
    // passes silently, since the wanted state is reached.
    if (deleted == 0 && used > 0)
        throw Refused(QStringLiteral("该级别下还有 %1 位会员，不能删除。").arg(used));
}

PointsRule readPointsRule(db::Connection &c)
{
    PointsRule rule;
    db::Steps steps;
    steps.run(QStringLiteral("Error Code: 0x410185"), [&] {
        db::Query q(c, QStringLiteral("select * from jfsz"));
        q.open();
        // The first row is the rule. With an empty table found stays false, so the caller can tell
        // a missing rule from a stored one.
        if (q.next()) {
            rule.found = true;
            rule.mfje = q.number(QStringLiteral("mfje"));
            rule.yelj = q.flag(QStringLiteral("yelj"));
        }
    });
    return rule;
}

void savePointsRule(db::Connection &c, const QString &mfje, bool yelj)
{
    if (mfje.trimmed().isEmpty())
        throw Refused(QStringLiteral("积分消费金额不能为空，请重新输入。"), QStringLiteral("edt1"));
    const std::optional<double> amount = shop::parseMoney(mfje);
    if (!amount)
        throw Refused(shop::notANumberText(QStringLiteral("积分消费金额")), QStringLiteral("edt1"));
    // The test is made on the rounded amount, the same value that is stored: 0.004 is above zero
    // but rounds to 0.00 and is refused.
    if (!(shop::roundMoney(*amount) > 0))
        throw Refused(QStringLiteral("积分消费金额不能为0，请重新输入。"), QStringLiteral("edt1"));

    db::Steps steps;
    steps.run(QStringLiteral("Error Code: 0x124063"), [&] {
        db::Transaction t(c);
        const QVector<QPair<QString, QVariant>> values{{QStringLiteral("mfje"), shop::roundMoney(*amount)},
                                                       {QStringLiteral("yelj"), yelj}};
        // The table is meant to hold one row, so the update needs no condition. The insert runs
        // only when there was no row to change, and both share the transaction.
        if (db::exec(c, QStringLiteral("update jfsz set mfje = :mfje, yelj = :yelj"), values) == 0)
            db::exec(c, QStringLiteral("insert into jfsz (mfje, yelj) values (:mfje, :yelj)"), values);
        t.commit();
    });
}

// ---- Top-up ----

void topUp(db::Connection &c, const TopUp &t)
{
    // Money is written rounded to the cent; what rounds to nothing is no top-up, nor is an
    // amount whose cents the money columns cannot hold.
    const double je = shop::roundMoney(t.amount);
    // Written as a negated comparison so that a negative amount and one that is not a number are
    // refused together with 0.
    if (!(je > 0) || !shop::isMoneyInBounds(je))
        throw Refused(QStringLiteral("输入金额不正确，请重新输入。"), QStringLiteral("edt1"));
    if (t.memberId.trimmed().isEmpty())
        throw Refused(QStringLiteral("没有选择会员，不能续费。"));

    const QString amount = shop::moneyText(je);
    const QString date = dateText(t.date);
    db::Transaction tr(c);
    db::Steps steps;
    // Four writes make one top-up: the top-up record, the member's balance, the cash journal entry
    // and the cash account. Each has its own code, so a failure shows which one stopped the whole.
    steps.run(QStringLiteral("0x125055"), [&] {
        db::exec(c, QStringLiteral("insert into czxf (hy,je,rq,czy,bz) values (:hy,:je,:rq,:czy,:bz)"),
                 {{QStringLiteral("hy"), t.memberId},
                  {QStringLiteral("je"), je},
                  {QStringLiteral("rq"), date},
                  {QStringLiteral("czy"), t.operatorName},
                  {QStringLiteral("bz"), QStringLiteral("储值金额续费：") + amount}});
    });
    steps.run(QStringLiteral("0x125067"), [&] {
        // The addition is done in SQL and not on a balance read earlier, so two top-ups at the
        // same time both count. If the member is missing, the record inserted above is not
        // committed.
        requireChanged(db::exec(c, QStringLiteral("update hyxx set zhje = zhje + :je where ID = :ID"),
                                {{QStringLiteral("je"), je}, {QStringLiteral("ID"), t.memberId}}),
                       "the member does not exist");
    });
    steps.run(QStringLiteral("0x125075"), [&] {
        db::exec(c,
                 QStringLiteral("insert into xjyh (rq,dlx,je,jbr,gkmc,kmmc,bz) values "
                                "(:rq,:dlx,:je,:jbr,:gkmc,:kmmc,:bz)"),
                 {{QStringLiteral("rq"), date},
                  {QStringLiteral("dlx"), QStringLiteral("会员续费")},
                  {QStringLiteral("je"), je},
                  {QStringLiteral("jbr"), t.operatorName},
                  {QStringLiteral("gkmc"), t.memberName},
                  {QStringLiteral("kmmc"), QStringLiteral("现金")},
                  {QStringLiteral("bz"), QStringLiteral("储值金额续费:") + amount}});
    });
    steps.run(QStringLiteral("0x125090"), [&] {
        // The account is found by its name, the same text that the journal entry above stores in
        // kmmc, so the two must stay alike.
        requireChanged(db::exec(c, QStringLiteral("update yhzh set zje = zje + :je where kmmc = :kmmc"),
                                {{QStringLiteral("je"), je}, {QStringLiteral("kmmc"), QStringLiteral("现金")}}),
                       "the cash account does not exist");
        // The commit belongs to the last step, after the cash account is known to exist; until
        // then none of the four writes is final.
        tr.commit();
    });
}

// ---- Gift redemption ----

RedeemResult redeem(db::Connection &c, const Redemption &r)
{
    // The exchange itself is done by shop::redeemGifts; this function supplies its step codes and
    // the wording for a disabled member.
    const shop::RedemptionTexts texts{QStringLiteral("zpdh0135"), QStringLiteral("zpdh0144"),
                                      QStringLiteral("zpdh0151"), QStringLiteral("zpdh0155"),
                                      QStringLiteral("该会员已被禁用不能进行赠品兑换。")};
    try {
        return shop::redeemGifts(c, r, texts);
    } catch (const shop::RedemptionRefused &e) {
        // Turns the shared refusal into the type used in this namespace, so callers handle one
        // kind. Caption and box are carried over, and the control name is left empty because none
        // is known here.
        throw Refused(e.text(), {}, e.caption(), e.errorBox());
    }
}

} // namespace members
