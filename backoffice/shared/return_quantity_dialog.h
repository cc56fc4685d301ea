#pragma once
#include <QDialog>

#include "backoffice/shared/logic/return_lines.h"

class QLabel;
class QLineEdit;
class QPushButton;

// The quantity dialog Form67 "修改数量" of the return goods search: shows the goods item
// (lbl2) and its total stock (lbl3), takes the quantity (edt1, 1 at first) and the price
// (edt2, the search's price column at first), and on 确定 (btn1) or Enter in either box writes
// the line (lists::addReturnLine) and closes; 取消 (btn2) and Esc close it without
// writing. A refused or failed line keeps the dialog open with what was typed.
class ReturnQuantityDialog : public QDialog
{
    Q_OBJECT
  public:
    ReturnQuantityDialog(lists::ReturnKind kind, lists::ReturnLinesOpener *opener, const lists::ReturnGoods &goods,
                         QWidget *parent = nullptr);

  private:
    void confirm();

    lists::ReturnKind m_kind;
    lists::ReturnLinesOpener *m_opener;
    lists::ReturnGoods m_goods;
    QLabel *m_name;              // lbl2
    QLabel *m_stock;             // lbl3
    QLineEdit *m_quantity;       // edt1
    QLineEdit *m_price;          // edt2
    QPushButton *m_okButton;     // btn1
    QPushButton *m_cancelButton; // btn2
};
