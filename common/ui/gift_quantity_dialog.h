#pragma once
#include <QDialog>

#include "common/ui/gift_list.h"

class QLabel;
class QLineEdit;
class QPushButton;

// The gift quantity dialog "赠品兑换" (F_Form15 in the back office; the front counter knows
// the same dialog as Form15): asks for the quantity of one gift line of the window that opens
// it, through that window's shop::GiftListHost.
class GiftQuantityDialog : public QDialog
{
    Q_OBJECT
  public:
    // The opener's tag: append a line for the opener's current gift, or change the quantity of
    // the opener's selected line.
    enum class Mode { AddLine = 0, ChangeQuantity = 1 };

    GiftQuantityDialog(shop::GiftListHost &host, Mode mode, QWidget *parent = nullptr);

  protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    // "确定", and Enter on a filled quantity.
    void applyQuantity();
    bool withinStock(const QString &zpid, double quantity, double stock, int exceptRow) const;

    shop::GiftListHost &m_host;
    const Mode m_mode;
    QLabel *m_quantityLabel;
    QLabel *m_giftName;
    QLineEdit *m_quantity;
    QPushButton *m_okButton;
    QPushButton *m_cancelButton;
};
