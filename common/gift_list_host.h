#pragma once
#include <QString>
#include <QVector>
#include <optional>

namespace shop
{

// A gift as the gift query of a redemption window shows it (zpid, zpmc, zpjf, zpssl).
struct GiftInfo {
    QString zpid;
    QString zpmc;
    QString zpjfText; // as the query gave it: empty means the gift has no points set
    double zpjf = 0;  // points per unit
    double zpssl = 0; // stock
};

// One line of the chosen-gift list (lv1): number, name, points per unit, quantity, points needed.
struct GiftLine {
    QString zpid;
    QString zpmc;
    double zpjf = 0;
    double sl = 0;
    double jf = 0; // zpjf × sl
};

// What the gift quantity dialog needs of the window that opens it: the current gift of its gift
// query in, a line appended to or changed in its chosen-gift list out. Both programs' redemption
// windows implement it.
class GiftListHost
{
  public:
    virtual ~GiftListHost() = default;
    // The current row of the gift query; nullopt when the query has no row.
    virtual std::optional<GiftInfo> currentGift() const = 0;
    // The stock of a gift now (checked when a line's quantity is changed); nullopt when unknown.
    virtual std::optional<double> giftStock(const QString &zpid) const = 0;
    virtual QVector<GiftLine> giftLines() const = 0;
    virtual int selectedGiftLine() const = 0; // -1 when none
    virtual void appendGiftLine(const GiftLine &line) = 0;
    virtual void changeGiftLine(int row, const GiftLine &line) = 0;
};

// A number in general form without trailing zeros ("2", "2.5", "0.3").
QString giftNumberText(double value);

} // namespace shop
