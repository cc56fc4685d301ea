#pragma once
#include <QDialog>

class QDateEdit;
class QLabel;
class QTimer;

namespace lists
{
class QueryGrid;
}

// "库存报警" (Form19): every goods item with its total and minimum stock (dbgrdh1); the sales,
// purchase and return lines of the goods item under the cursor over a period (dbgrdh2, dtp1 to
// dtp2, btn6 查询); the minimum stock changed in Form92 (btn1); a printout (btn2); the plans
// Form73 (btn3, btn5). The lines follow the cursor once it rests, so holding an arrow key runs
// one query, not one per row passed.
class StockLevelWindow : public QDialog
{
    Q_OBJECT
  public:
    explicit StockLevelWindow(QWidget *parent = nullptr);

    // Whether the lines of a newly current goods item are still to be read.
    bool linesPending() const;
    // Reads them now instead of when the cursor has rested.
    void showPendingLines();

  protected:
    void showEvent(QShowEvent *event) override;

  private:
    void currentGoodsChanged();
    void showLines();
    void changeMinimum();
    void openPlans(int page);
    void print();

    lists::QueryGrid *m_goods; // dbgrdh1 (uniqry1)
    lists::QueryGrid *m_lines; // dbgrdh2 (uniqry2)
    QLabel *m_goodsName;       // lbl2
    QDateEdit *m_from;         // dtp1
    QDateEdit *m_to;           // dtp2
    QTimer *m_rest;
    bool m_shown = false;
};
