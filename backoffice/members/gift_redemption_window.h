#pragma once
#include <QDialog>
#include <memory>

#include "common/gift_list_host.h"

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

// The gift redemption window "赠品兑换" (F_zpdh) of the back office: a member (or an ordinary
// customer) exchanges points for gifts.
class GiftRedemptionWindow : public QDialog, public shop::GiftListHost
{
    Q_OBJECT
  public:
    explicit GiftRedemptionWindow(QWidget *parent = nullptr);
    ~GiftRedemptionWindow() override;

    // Puts a member number into the member entry and looks it up, as Enter there does.
    void lookUpMember(const QString &id);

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
    // Enter in the member entry.
    void lookUpEnteredMember();
    // Enter in the gift search, or its button: gifts whose number or name holds the text.
    void searchGifts();
    void switchOrdinaryCustomer();
    // Double click or Enter on the gift list: asks for the quantity of a new line.
    void addCurrentGift();
    void changeSelectedQuantity();
    void removeSelectedLine();
    void redeem();

    void loadGifts(const QString &sql, const QString &like, const QString &errorText);
    void updateTotals();
    void showNextNumber();

    QWidget *m_memberPanel;
    QLabel *m_documentNumber;
    QLineEdit *m_memberEntry;
    QCheckBox *m_ordinaryCustomer;
    QLabel *m_memberNumber; // the member shown
    QLabel *m_memberName;
    QLabel *m_memberLevel;
    QLabel *m_memberPoints;
    QLineEdit *m_giftSearch;
    QPushButton *m_giftSearchButton;
    grid::DataGrid *m_giftGrid;
    QTreeWidget *m_chosenGifts;
    QMenu *m_chosenGiftsMenu;
    QAction *m_removeAction;
    QLabel *m_totalPoints;
    QLabel *m_totalQuantity;
    QPushButton *m_removeButton;
    QPushButton *m_changeQuantityButton;
    QPushButton *m_redeemButton;

    std::unique_ptr<db::Query> m_giftQuery;
    db::RowsModel *m_gifts = nullptr;
    bool m_shown = false;
};
