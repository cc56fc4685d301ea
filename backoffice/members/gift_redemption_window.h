#pragma once
#include <QDialog>
#include <memory>

#include "common/gift_quantity_dialog.h"

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTreeWidget;

namespace db {
class Query;
class RowsModel;
} // namespace db
namespace grid {
class DataGrid;
}

// The gift redemption window "赠品兑换" of the back office: a member (or an ordinary customer)
// exchanges points for gifts.
class GiftRedemptionWindow : public QDialog, public shop::GiftListHost {
    Q_OBJECT
public:
    explicit GiftRedemptionWindow(QWidget *parent = nullptr);
    ~GiftRedemptionWindow() override;

    QWidget *pnl1;
    QLabel *lbl3; // document number
    QLineEdit *edt1; // member number
    QCheckBox *chk1; // ordinary customer
    QLabel *lbl2; // member shown: number
    QLabel *lbl6; // name
    QLabel *lbl8; // level
    QLabel *lbl9; // points
    QLineEdit *edt2; // gift search
    QPushButton *btn4;
    grid::DataGrid *dbgrdh1;
    QTreeWidget *lv1;
    QMenu *pm1;
    QAction *mniN1;
    QLabel *lbl15; // total points needed
    QLabel *lbl18; // total quantity
    QPushButton *btn1; // remove line
    QPushButton *btn2; // change quantity
    QPushButton *btn3; // redeem

    // Enter in edt1.
    void memberLookup();
    // Enter in edt2, btn4.
    void giftSearch();

    // shop::GiftListHost
    std::optional<shop::GiftInfo> currentGift() const override;
    std::optional<double> giftStock(const QString &zpid) const override;
    QVector<shop::GiftLine> giftLines() const override;
    int selectedGiftLine() const override;
    void appendGiftLine(const shop::GiftLine &line) override;
    void changeGiftLine(int row, const shop::GiftLine &line) override;

public Q_SLOTS:
    void btn1Click();
    void btn2Click();
    void btn3Click();
    void chk1Click();
    void dbgrdh1DblClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void openGifts(const QString &sql, const QString &like, const QString &errorText);
    void updateTotals();
    void newNumber();
    std::unique_ptr<db::Query> uniqry2;
    db::RowsModel *m_gifts = nullptr;
    bool m_shown = false;
};
