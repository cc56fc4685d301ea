#pragma once
#include <QDate>
#include <QDialog>
#include <QString>
#include <QVariant>

class QLineEdit;
class QPushButton;

namespace sales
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
//   class MyWindow : public QDialog, public purchasing::ReturnLinesOpener { ... };
//   auto *search = new ReturnGoodsSearch(purchasing::ReturnKind::Retail, this, this);
//   ui::showModal(search);
// The opener's reloadLines() runs after every line written.
namespace purchasing
{

// Who opens the search; the numbers are the openers' tags. The kind sets the caption, the
// price column offered (the sixth column of the goods list) and where the line's price goes.
enum class ReturnKind {
    Purchase = 0,  // 采购退货: jj "参考进价"; price into tmp.jj; stock leaves; checked against the stock
    Retail = 1,    // 零售退货: sj "零售售价"; price into tmp.sj; stock comes back
    Wholesale = 2, // 批发退货: pf "批发售价"; price into tmp.sj; stock comes back
};

// What the dialogs need of the return window that opened them.
class ReturnLinesOpener
{
  public:
    virtual ~ReturnLinesOpener() = default;
    virtual QString returnNumber() const = 0; // lbl3: the working lines' tmp.dh
    virtual QDate returnDate() const = 0;     // dtp1: the lines' tmp.rq
    // A line was written: list the lines again and recompute the totals.
    virtual void reloadLines() = 0;
};

// The goods item the quantity dialog is opened for: the current row of the search's list.
struct ReturnGoods {
    QString id, spmc, jm, ggxh, dw, sccs;
    QVariant kc;    // the goods' total stock as listed
    QVariant price; // the value of the list's price column (jj, sj or pf)
};

// The caption of the search for a kind ("采购退货(添加退货商品)", ...).
QString returnSearchCaption(ReturnKind kind);

// How adding a line ended: written, or refused with the text to show (nothing was written).
struct ReturnLineAdded {
    bool ok = false;
    QString message;
    QString key; // the line's key tmp.idate when written
};

// Adds one return line as the quantity dialog does: the quantity and price as typed (the
// quantity must be a number of at least 0, the price a number of at least 0); a purchase
// return may not take more than the goods' total stock (read now, over every warehouse).
// The line goes under `number` dated `date` by `operatorName`, confirmed (tmp.tag 1), and the
// goods' total stock moves by its quantity in the same transaction.
ReturnLineAdded addReturnLine(ReturnKind kind, const QString &number, const QDate &date, const ReturnGoods &goods,
                              const QString &quantity, const QString &price, const QString &operatorName);

} // namespace purchasing

class ReturnGoodsSearch : public QDialog
{
    Q_OBJECT
  public:
    ReturnGoodsSearch(purchasing::ReturnKind kind, purchasing::ReturnLinesOpener *opener, QWidget *parent = nullptr);
    ~ReturnGoodsSearch() override;

    purchasing::ReturnKind kind() const { return m_kind; }

  protected:
    void showEvent(QShowEvent *event) override;

  private:
    bool handleKey(QWidget *focus, int key);
    void search();
    void addCurrentGoods();

    purchasing::ReturnKind m_kind;
    purchasing::ReturnLinesOpener *m_opener;
    bool m_shown = false;
    QLineEdit *m_search;          // edt1
    QPushButton *m_addButton;     // btn1
    QPushButton *m_exitButton;    // Button1
    sales::QueryGrid *m_goods;    // dbgrdh1
};
