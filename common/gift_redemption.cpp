/*
 * Reads members and gifts for the redemption windows and saves a redemption.
 * refusalBeforeRedeeming judges only what a window shows; redeemGifts checks again against the
 * database, and its answer is the one that counts. It first refuses what it can without the
 * database, then opens a transaction, reads the member and settles the document number. For each
 * line it takes the points, takes the stock and writes the dhzp row; the dhd row and the commit
 * come last. A refusal on the way ends the transaction uncommitted.
 */
#include "common/gift_redemption.h"
#include "common/docno.h"
#include "common/numbers.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/db/rowsmodel.h"
#include "platform/db/transaction.h"

#include <cmath>

namespace shop
{

namespace
{
// An invalid date gives an empty text.
QString dateText(const QDate &d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}
} // namespace

// The base class gets the text as UTF-8 for what(); windows can use text() without converting
// back.
RedemptionRefused::RedemptionRefused(const QString &text, const QString &caption, bool errorBox)
    : std::runtime_error(text.toStdString()), m_text(text), m_caption(caption), m_errorBox(errorBox)
{
}

// The alias zpssl is the name giftAt reads, so both gift queries must supply it.
QString giftsInStockSql()
{
    return QStringLiteral("select *,zpsl as zpssl from zpxx where zpsl > 0");
}

QString allGiftsSql()
{
    return QStringLiteral("select *,zpsl as zpssl from zpxx");
}

// Without a row the defaults come back, with found false. A disabled member is still found, with
// enabled false, so the caller can tell the two cases apart.
GiftMember lookUpGiftMember(db::Connection &c, const QString &id)
{
    GiftMember member;
    db::Query q(c, QStringLiteral("SELECT hyxx.id,hyxx.mc,hyjbxx.jbmc,hyxx.jf,hyxx.zt FROM hyxx INNER JOIN hyjbxx"
                                  " ON hyjbxx.jbid = hyxx.jb where hyxx.id = :id"));
    q.bind(QStringLiteral("id"), id);
    q.open();
    if (!q.next())
        return member;
    member.found = true;
    member.enabled = q.flag(QStringLiteral("zt"));
    member.id = q.text(QStringLiteral("id"));
    member.mc = q.text(QStringLiteral("mc"));
    member.jbmc = q.text(QStringLiteral("jbmc"));
    member.jf = q.number(QStringLiteral("jf"));
    return member;
}

std::optional<GiftInfo> giftAt(const db::RowsModel &gifts, int row)
{
    if (row < 0 || row >= gifts.rowCount())
        return std::nullopt;
    GiftInfo gift;
    gift.zpid = gifts.rawValue(row, QStringLiteral("zpid")).toString();
    gift.zpmc = gifts.rawValue(row, QStringLiteral("zpmc")).toString();
    const QVariant points = gifts.rawValue(row, QStringLiteral("zpjf"));
    // Null points become an empty text, while zpjf reads 0 for them as well; only the text tells
    // "not set" from "free".
    gift.zpjfText = points.isNull() ? QString() : points.toString();
    gift.zpjf = points.toDouble();
    gift.zpssl = gifts.rawValue(row, QStringLiteral("zpssl")).toDouble();
    return gift;
}

std::optional<double> giftStockNow(db::Connection &c, const QString &zpid)
{
    const QVariant v =
        db::scalar(c, QStringLiteral("select zpsl from zpxx where zpid = :zpid"), {{QStringLiteral("zpid"), zpid}});
    // Null is kept apart from 0, so an unknown stock is not taken for a sold-out gift.
    if (v.isNull())
        return std::nullopt;
    return v.toDouble();
}

// Relies on each line's jf being up to date with its quantity; an empty list gives zeros.
GiftTotals giftTotals(const QVector<GiftLine> &lines)
{
    GiftTotals totals;
    for (const GiftLine &line : lines) {
        totals.points += line.jf;
        totals.quantity += line.sl;
    }
    return totals;
}

bool isCompleteGift(const GiftInfo &gift)
{
    return !gift.zpmc.isEmpty() && !gift.zpid.isEmpty() && !gift.zpjfText.isEmpty();
}

std::optional<RedemptionRefused> refusalBeforeRedeeming(const QVector<GiftLine> &lines, bool ordinary,
                                                        const QString &memberShown, const QString &pointsShown)
{
    const QString hint = QStringLiteral("提示");
    if (lines.isEmpty())
        return RedemptionRefused(QStringLiteral("还没有选择任何兑换商品，不能完成兑换。"), hint, false);
    if (!ordinary && memberShown.isEmpty())
        return RedemptionRefused(QStringLiteral("会员信息不存在，请检查。"), hint, false);
    const double needed = giftTotals(lines).points;
    // A points text that cannot be read counts as 0, so only a redemption needing no points
    // passes.
    const double shown = parseNumber(pointsShown).value_or(0);
    if (needed <= shown)
        return std::nullopt;
    // For an ordinary customer the shown points are expected to be "0", so any gift that costs
    // points ends up here.
    if (ordinary)
        return RedemptionRefused(ordinaryPointsText(needed), QStringLiteral("普通客户"), true);
    return RedemptionRefused(pointsNeededText(needed, shown), QStringLiteral("会员客户"), true);
}

QString pointsNeededText(double points, double available)
{
    return QStringLiteral("本次赠品兑换需要积分%1，当前会员积分为%2，不能完成兑换。")
        .arg(giftNumberText(points), giftNumberText(available));
}

QString ordinaryPointsText(double points)
{
    return QStringLiteral("本次赠品兑换需要积分%1，普通顾客只能兑换积分为0的赠品，不能完成兑换。")
        .arg(giftNumberText(points));
}

// Totals are worked out from zpjf and sl, not from the lines' jf, so an outdated jf cannot change
// what is charged.
RedeemResult redeemGifts(db::Connection &c, const Redemption &r, const RedemptionTexts &texts)
{
    if (r.lines.isEmpty())
        throw RedemptionRefused(QStringLiteral("还没有选择任何兑换商品，不能完成兑换。"), QStringLiteral("提示"),
                                false);
    RedeemResult result;
    for (const GiftLine &line : r.lines) {
        // Written as a negation so that NaN, which fails every comparison, is refused too;
        // infinity needs the separate test.
        if (!(line.sl > 0) || !std::isfinite(line.sl))
            throw RedemptionRefused(QStringLiteral("兑换数量必须大于0，请重新输入。"), QStringLiteral("提示"), false);
        // Zero points are allowed. A negative value would add points to the member instead of
        // taking them.
        if (line.zpid.isEmpty() || !(line.zpjf >= 0))
            throw RedemptionRefused(QStringLiteral("赠品信息不完整或其它错误。"), QStringLiteral("提示"), false);
        result.points += line.zpjf * line.sl;
        result.quantity += line.sl;
    }
    if (!r.ordinary && r.memberId.isEmpty())
        throw RedemptionRefused(QStringLiteral("会员信息不存在，请检查。"), QStringLiteral("提示"), false);
    // No line has negative points by now, so lines cannot cancel each other out and a positive
    // total means some gift costs points.
    if (r.ordinary && result.points > 0)
        throw RedemptionRefused(ordinaryPointsText(result.points), QStringLiteral("普通客户"), true);

    // From here on, leaving before t.commit() keeps none of the writes, which is why the refusals
    // below can simply throw.
    db::Transaction t(c);
    db::Steps steps;

    // The member as he stands now, read under the write lock.
    double available = 0;
    if (!r.ordinary) {
        bool found = false;
        bool enabled = false;
        // The step only records what it read; the refusals follow outside it, as they are answers
        // to the user and not failed statements.
        steps.run(texts.memberStep, [&] {
            db::Query q(c, QStringLiteral("select zt, jf from hyxx where id = :id"));
            q.bind(QStringLiteral("id"), r.memberId);
            q.open();
            if (q.next()) {
                found = true;
                enabled = q.flag(QStringLiteral("zt"));
                available = q.number(QStringLiteral("jf"));
            }
        });
        if (!found)
            throw RedemptionRefused(QStringLiteral("会员信息不存在，请检查。"), QStringLiteral("提示"), false);
        if (!enabled)
            throw RedemptionRefused(texts.disabledMember, QStringLiteral("提示"), false);
        // Compared with the total of all lines, so a member who can pay for only some of them is
        // refused before any update.
        if (available < result.points)
            throw RedemptionRefused(pointsNeededText(result.points, available), QStringLiteral("会员客户"), true);
    }

    // The number the window showed, unless another save took it meanwhile.
    steps.run(texts.documentStep,
              [&] { result.number = keepOrDrawDocumentNumber(c, documents::GiftRedemption, r.number); });

    // The number must be settled before this loop, because every dhzp row carries it as dhid. It
    // may differ from r.number, so result.number is the one to use.
    for (const GiftLine &line : r.lines) {
        const double points = line.zpjf * line.sl;
        if (!r.ordinary) {
            int changed = 0;
            // Points go line by line: 60 points with lines of 30 and 20 fall to 30, then 10. The
            // conditions in the update repeat the checks above, so the balance cannot drop below
            // zero.
            steps.run(texts.memberStep, [&] {
                changed = db::exec(c,
                                   QStringLiteral("update hyxx set jf = jf - :jf where ID = :ID and zt <> 0"
                                                  " and jf >= :jf"),
                                   {{QStringLiteral("jf"), points}, {QStringLiteral("ID"), r.memberId}});
            });
            if (changed == 0)
                throw RedemptionRefused(pointsNeededText(result.points, available), QStringLiteral("会员客户"), true);
        }
        int changed = 0;
        // Test and subtraction are one statement, and no changed row means too little stock or no
        // such gift. Two lines of 3 on a stock of 5: the first leaves 2, the second changes
        // nothing, and the refusal undoes the first as well.
        steps.run(texts.stockStep, [&] {
            changed = db::exec(c,
                               QStringLiteral("update zpxx set zpsl = zpsl - :zpsl where zpid = :zpid"
                                              " and zpsl >= :zpsl"),
                               {{QStringLiteral("zpsl"), line.sl}, {QStringLiteral("zpid"), line.zpid}});
        });
        if (changed == 0)
            throw RedemptionRefused(QStringLiteral("赠品数量不足以兑换，请调整。"), QStringLiteral("提示"), false);
        // The row keeps the points per unit as redeemed, independent of later changes to zpxx.
        steps.run(texts.lineStep, [&] {
            db::exec(c,
                     QStringLiteral("insert into dhzp (dhid,zpid,zpjf,sl,jf,czy) values "
                                    "(:dhid,:zpid,:zpjf,:sl,:jf,:czy)"),
                     {{QStringLiteral("dhid"), result.number},
                      {QStringLiteral("zpid"), line.zpid},
                      {QStringLiteral("zpjf"), line.zpjf},
                      {QStringLiteral("sl"), line.sl},
                      {QStringLiteral("jf"), points},
                      {QStringLiteral("czy"), r.operatorName}});
        });
    }
    steps.run(texts.documentStep, [&] {
        db::exec(c, QStringLiteral("insert into dhd (id,hy,dhrq,sl,jf,bz,czy) values (:id,:hy,:dhrq,:sl,:jf,:bz,:czy)"),
                 {{QStringLiteral("id"), result.number},
                  {QStringLiteral("hy"), r.ordinary ? QStringLiteral("") : r.memberId},
                  {QStringLiteral("dhrq"), dateText(r.date)},
                  {QStringLiteral("sl"), result.quantity},
                  {QStringLiteral("jf"), result.points},
                  {QStringLiteral("bz"), QStringLiteral("积分兑换赠品")},
                  {QStringLiteral("czy"), r.operatorName}});
        // Read after all deductions and inside the transaction, so it is the balance this
        // redemption leaves. For an ordinary customer pointsLeft stays 0.
        if (!r.ordinary)
            result.pointsLeft = db::scalar(c, QStringLiteral("select jf from hyxx where id = :id"),
                                           {{QStringLiteral("id"), r.memberId}})
                                    .toDouble();
        // The commit belongs to the step, so its failure is reported with the document's step
        // text, and a result is returned only once everything is stored.
        t.commit();
    });
    return result;
}

} // namespace shop
