#pragma once
#include <QDialog>

#include "backoffice/sales/logic/sale_document.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace lists
{
class QueryGrid;
}

// The quantity dialog Form78 of the sales goods picker: shows the goods item picked, offers its
// price (the retail price, or the wholesale price to the cent with halves to the even digit),
// takes a quantity (1 at first) and, on 确定 (btn1, or Enter in the quantity box), writes the
// line into the sale document and reserves its quantity in the goods' total stock, in one
// transaction. 退出 (btn2) and Esc close it without writing. The retail dialog lists the goods
// item's retail sales (销售历史).
class SaleQuantityDialog : public QDialog
{
    Q_OBJECT
  public:
    // The picker's tag, which the dialog takes.
    enum class Opener {
        RetailSale = 0,    // caption "选择商品（零售销售）"
        WholesaleSale = 1, // caption "选择商品（批发销售）"
    };

    SaleQuantityDialog(sales::SaleLinesOpener *document, const sales::PickedGoods &goods, QWidget *parent = nullptr);
    void setOpener(Opener opener) { m_opener = opener; }

  protected:
    void showEvent(QShowEvent *event) override;

  private:
    sales::SaleKind kind() const;
    void fill();
    void confirm();

    sales::SaleLinesOpener *m_document;
    sales::PickedGoods m_goods;
    Opener m_opener = Opener::RetailSale;
    bool m_shown = false;

    QLabel *m_id;                // lbl2
    QLabel *m_name;              // lbl13
    QLabel *m_model;             // lbl4
    QLabel *m_maker;             // lbl6
    QLabel *m_stock;             // lbl8
    QLabel *m_colour;            // lbl15
    QLabel *m_unit;              // lbl14
    QLabel *m_remark;            // lbl16
    QLineEdit *m_price;          // edt1
    QLineEdit *m_quantity;       // edt2
    QPushButton *m_okButton;     // btn1
    QPushButton *m_exitButton;   // btn2
    lists::QueryGrid *m_history; // dbgrdh1
};
