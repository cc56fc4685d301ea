#pragma once
#include <QDialog>

#include "backoffice/core/logic/working_lines.h"

class QLineEdit;

// The line editor Form56 "修改单价或数量": changes the unit price and the quantity of one
// working line of a document being entered, moving the goods' total stock by the change of
// quantity in the same transaction (lines::changeLine). The opener passes the line, the
// direction of its document's reservation and its price column, and refreshes its own list
// and totals when the line changed (lineChanged). The window closes after a confirm, whether
// it succeeded or not; its close box changes nothing.
class LineEditor : public QDialog
{
    Q_OBJECT
  public:
    // Who opens the editor; the numbers are the openers' tags.
    enum class Opener {
        ReceiptPicker = 0,   // Form54, the purchase receipt's goods picker: pending lines, stock-in, jj
        PurchaseReceipt = 1, // Form2 采购进货: receipt lines, stock-in, jj
        SalesPicker = 2,     // Form77, the sales goods picker: stock-out, sj
        RetailSale = 3,      // Form7 零售: stock-out, sj
        PurchaseReturn = 4,  // Form3 采购退货: stock-out, jj (listed as dj)
        WholesaleSale = 5,   // Form8 批发: stock-out, sj
        CustomerReturn = 6,  // Form9 顾客退货: stock-in, sj
    };

    // The line being edited, as the opener's list shows it.
    struct Line {
        QString dh;    // document number
        QString idate; // line key
        QString spid, spmc, dw, ggxh;
        double price = 0;    // the price column's value
        double quantity = 0; // tmp.sl
    };

    LineEditor(Opener opener, const Line &line, lines::Direction direction, lines::PriceColumn column,
               QWidget *parent = nullptr);

  signals:
    // The line's price and quantity were stored: the opener refreshes its list and totals.
    void lineChanged();

  private:
    void confirm();
    void showFailure();

    Opener m_opener;
    Line m_line;
    lines::Direction m_direction;
    lines::PriceColumn m_column;
    QLineEdit *m_price;
    QLineEdit *m_quantity;
};
