#pragma once
#include <QDate>
#include <QString>
#include <QVariant>

// The return lines that the return goods search (Form66) and its quantity dialog (Form67) add
// to a return being entered, and what they need of the return window that opened them.
namespace lists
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

} // namespace lists
