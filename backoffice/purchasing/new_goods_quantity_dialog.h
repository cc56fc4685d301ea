#pragma once
#include <QDialog>

#include "backoffice/purchasing/receipt_context.h"

class QLabel;
class QLineEdit;

// The quantity dialog Form58 "添加新商品": the purchase price and quantity of a goods item just
// created by the new goods window; "确定" writes its receipt line, already confirmed, with
// the price as cost price, and reserves its quantity (lines::addLine). Closes after a
// confirm, whether it succeeded or not; "取消" closes without a line.
class NewGoodsQuantityDialog : public QDialog
{
    Q_OBJECT
  public:
    // The goods item as the new goods window stored it.
    struct Goods {
        QString id, name, specification, unit, maker, colour, remark, shortCode;
        QString purchasePrice; // as typed: the price box starts with it
    };

    NewGoodsQuantityDialog(const purchasing::ReceiptContext &receipt, const Goods &goods, QWidget *parent = nullptr);

  private:
    void showTotal();
    void confirm();

    purchasing::ReceiptContext m_receipt;
    Goods m_goods;
    QLineEdit *m_price;    // edt1
    QLineEdit *m_quantity; // edt2
    QLabel *m_total;       // lbl21
};
