#pragma once
#include "backoffice/shared/logic/return_lines.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace lists
{
class QueryGrid;
}

// The return goods search Form66 and its quantity dialog Form67 add one line at a time to a
// return being entered: the purchase return window (采购退货) and the customer return window
// (零售退货, 批发退货) open the search with their tag. The search lists the goods (by part of
// the code, name, barcode or short code, typed into edt1); Enter or a double click on the
// goods list dbgrdh1, or 添加 (btn1), opens the quantity dialog for the current goods item,
// which writes the line under the opener's number and moves the goods' total stock in one
// transaction (lines::addLine): down for a purchase return, up for a customer return. The
// search stays open for the next goods item; 退出 (Button1) or Esc closes it.
//
// Using it from a return window:
//   class MyWindow : public QDialog, public lists::ReturnLinesOpener { ... };
//   auto *search = new ReturnGoodsSearch(lists::ReturnKind::Retail, this, this);
//   ui::showModal(search);
// The opener's reloadLines() runs after every line written.
class ReturnGoodsSearch : public QDialog
{
    Q_OBJECT
  public:
    ReturnGoodsSearch(lists::ReturnKind kind, lists::ReturnLinesOpener *opener, QWidget *parent = nullptr);
    ~ReturnGoodsSearch() override;

    lists::ReturnKind kind() const { return m_kind; }

  protected:
    void showEvent(QShowEvent *event) override;

  private:
    bool handleKey(QWidget *focus, int key);
    void search();
    void addCurrentGoods();

    lists::ReturnKind m_kind;
    lists::ReturnLinesOpener *m_opener;
    bool m_shown = false;
    QLineEdit *m_search;       // edt1
    QPushButton *m_addButton;  // btn1
    QPushButton *m_exitButton; // Button1
    lists::QueryGrid *m_goods; // dbgrdh1
};
