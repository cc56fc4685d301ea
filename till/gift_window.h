#pragma once
#include <QDialog>
#include <memory>

#include "common/gift_redemption.h"

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTreeWidget;

namespace db
{
class Query;
class RowsModel;
} // namespace db
namespace grid
{
class DataGrid;
}

namespace till
{

class Bill;

// The gift redemption "赠品兑换" (Form10) of the till: a member looked up by number (or an
// ordinary customer, for gifts of no points) trades points for gifts; the lines are collected
// with the gift quantity dialog and redeemed in one transaction.
class GiftWindow : public QDialog, public shop::GiftListHost
{
    Q_OBJECT
  public:
    GiftWindow(Bill &bill, QWidget *parent = nullptr);
    ~GiftWindow() override;

    // shop::GiftListHost
    std::optional<shop::GiftInfo> currentGift() const override;
    std::optional<double> giftStock(const QString &zpid) const override;
    QVector<shop::GiftLine> giftLines() const override;
    int selectedGiftLine() const override;
    void appendGiftLine(const shop::GiftLine &line) override;
    void changeGiftLine(int row, const shop::GiftLine &line) override;

  protected:
    void showEvent(QShowEvent *event) override;

  private:
    void lookUpMember();
    void switchOrdinaryCustomer();
    void searchGifts();
    void loadGifts(const QString &sql, const QString &zpid, const QString &errorText);
    void addCurrentGift();
    void changeSelectedQuantity();
    void removeSelectedLine();
    void redeem();
    void showRefusal(const shop::RedemptionRefused &refusal);
    void updateTotals();
    void showNextNumber();

    Bill &m_bill;
    bool m_shown = false;
    std::unique_ptr<db::Query> m_giftQuery; // uniqry2
    db::RowsModel *m_gifts;
    QLabel *m_number;              // lbl3
    QLineEdit *m_memberEntry;      // edt1
    QCheckBox *m_ordinaryCustomer; // chk1
    QLabel *m_memberNumber;        // lbl2
    QLabel *m_memberName;          // lbl6
    QLabel *m_memberLevel;         // lbl8
    QLabel *m_memberPoints;        // lbl9
    QLineEdit *m_giftCode;         // edt2
    grid::DataGrid *m_giftGrid;    // dbgrdh1
    QTreeWidget *m_lines;          // lv1
    QMenu *m_linesMenu;            // pm1
    QAction *m_removeAction;       // mniN1
    QLabel *m_totalPoints;         // lbl15
    QLabel *m_totalQuantity;       // lbl18
    QPushButton *m_removeButton;   // btn1
    QPushButton *m_quantityButton; // btn2
    QPushButton *m_redeemButton;   // btn3
};

} // namespace till
