#pragma once
#include <QDate>
#include <QString>
#include <QVector>
#include <optional>
#include <stdexcept>

#include "common/gift_list_host.h"

namespace db
{
class Connection;
class RowsModel;
} // namespace db

// The save of a gift redemption, shared by the back office's and the till's redemption
// windows; each passes its own step codes and texts.
namespace shop
{

// The texts of one window's redemption.
struct RedemptionTexts {
    QString memberStep;     // reading the member and taking his points (hyxx)
    QString stockStep;      // the gift stock (zpxx)
    QString lineStep;       // the document's lines (dhzp)
    QString documentStep;   // the number and the document (dhd)
    QString disabledMember; // the refusal of a disabled member
};

struct Redemption {
    QString number; // "DH" number shown by the window
    bool ordinary = false;
    QString memberId; // the member looked up; ignored for an ordinary customer
    QVector<GiftLine> lines;
    QString operatorName;
    QDate date;
};

struct RedeemResult {
    QString number; // the number the document was saved under
    double points = 0;
    double quantity = 0;
    double pointsLeft = 0; // the member's points after the redemption
};

// A redemption refused for a reason the user can correct; nothing was written.
class RedemptionRefused : public std::runtime_error
{
  public:
    RedemptionRefused(const QString &text, const QString &caption, bool errorBox);
    QString text() const { return m_text; }
    QString caption() const { return m_caption; }
    bool errorBox() const { return m_errorBox; }

  private:
    QString m_text;
    QString m_caption;
    bool m_errorBox;
};

// Lowers the gift stock and the member's points only where enough remain, and writes the
// document (dhd, its hy the member's number, empty for an ordinary customer) with its lines
// (dhzp), all in one transaction. The member (found, enabled, enough points) and the gift
// stock are checked inside it, against what they are now. Throws RedemptionRefused before
// anything is kept, db::StepError with the step's text when a statement fails.
RedeemResult redeemGifts(db::Connection &c, const Redemption &r, const RedemptionTexts &texts);

// ---- what both redemption windows read

// The gift lists: the gifts in stock (shown once a member is found), and every gift.
QString giftsInStockSql();
QString allGiftsSql();

// The member of a redemption, looked up by number with his level's name (a member whose
// level does not exist is not found).
struct GiftMember {
    bool found = false;
    bool enabled = false;
    QString id, mc, jbmc;
    double jf = 0;
};
GiftMember lookUpGiftMember(db::Connection &c, const QString &id); // throws db::Error

// The gift on `row` of a gift list opened from one of the queries above; nullopt for no row.
std::optional<GiftInfo> giftAt(const db::RowsModel &gifts, int row);
// The stock of a gift now; nullopt when there is no such gift. Throws db::Error.
std::optional<double> giftStockNow(db::Connection &c, const QString &zpid);

struct GiftTotals {
    double points = 0;
    double quantity = 0;
};
GiftTotals giftTotals(const QVector<GiftLine> &lines);

// Whether a gift of a gift list has what a line needs: code, name and points.
bool isCompleteGift(const GiftInfo &gift);

// What a redemption window refuses before it asks to redeem: no lines, no member shown
// (unless `ordinary`), more points needed than `pointsShown` (the member's, "0" for an ordinary
// customer). nullopt when the redemption may be asked for.
std::optional<RedemptionRefused> refusalBeforeRedeeming(const QVector<GiftLine> &lines, bool ordinary,
                                                        const QString &memberShown, const QString &pointsShown);

QString pointsNeededText(double points, double available); // 会员客户 refusal
QString ordinaryPointsText(double points);                 // 普通客户 refusal

} // namespace shop
