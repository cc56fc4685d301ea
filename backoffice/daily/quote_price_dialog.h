#pragma once
#include "backoffice/daily/logic/partner_overview.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;

namespace daily
{

class PartyPickerPanel;

// Form115 "报价商品信息": the price, the employee, the party and a remark of one quote of the
// goods item picked in Form114; each press of 确定 saves one more quote (khbj for our quotes,
// ghsbj for suppliers'). The party is the one picked in its list (pnl1), kept by id; a name
// typed over it is looked up by its exact name.
class QuotePriceDialog : public QDialog
{
    Q_OBJECT
  public:
    // Side::Customer: our quote (the picker's tag 0); Side::Supplier: a supplier's (tag 1).
    QuotePriceDialog(Side side, QWidget *parent = nullptr);
    // The goods item: its number, name, selling and purchase price; the price box starts at
    // the selling price.
    void setGoods(const QString &id, const QString &name, double sellingPrice, double purchasePrice);

  private:
    void save();

    Side m_side;
    QLabel *m_goodsId, *m_goodsName, *m_sellingPrice, *m_purchasePrice;
    QLineEdit *m_price;
    QComboBox *m_handler;
    QLineEdit *m_party;
    QLineEdit *m_remark;
    PartyPickerPanel *m_picker;
    qint64 m_pickedId = -1;
    QString m_pickedName;
};

} // namespace daily
