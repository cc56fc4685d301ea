#pragma once
#include "backoffice/inventory/logic/stock_views.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLabel;
class QMenu;

namespace lists
{
class QueryGrid;
}

// "商品明细表" (Form89): every document line that moved one goods item (given by its code and
// name) over a period, in one warehouse (cbb1) or all, of one kind (menu pm1 under btn4) or all
// (btn1 查询, N10); beside it the goods item's stock per warehouse (dbgrdh2) and its retail and
// wholesale sales and profit over the last 30 days. Reads only.
class GoodsLedgerWindow : public QDialog
{
    Q_OBJECT
  public:
    GoodsLedgerWindow(const QString &spid, const QString &spmc, QWidget *parent = nullptr);

    // Opens the ledger of a goods item as a stock view asks for it: the last 30 days over all
    // warehouses, with a message first when nothing moved it in that time. Throws db::Error
    // (the window is then not shown).
    static void openFor(QWidget *parent, const QString &spid, const QString &spmc);

    // Lists the lines of `kind` for the period and warehouse chosen (btn1, N1 to N10).
    void query(inventory::LedgerKind kind);
    // Whether the document list has rows.
    bool hasLines() const;

  protected:
    void showEvent(QShowEvent *event) override;

  private:
    // The sales totals of the last 30 days; blank without `shown`. Throws db::Error.
    void showTotals(bool shown);
    void showLastMonth(); // throws db::Error

    QString m_spid;
    QString m_spmc;
    QLabel *m_retailAmount;    // lbl3
    QLabel *m_retailProfit;    // lbl5
    QLabel *m_wholesaleAmount; // lbl12
    QLabel *m_wholesaleProfit; // lbl14
    QDateEdit *m_from;         // dtp1
    QDateEdit *m_to;           // dtp2
    QComboBox *m_warehouse;    // cbb1
    QMenu *m_filter;           // pm1
    lists::QueryGrid *m_lines; // dbgrdh1
    lists::QueryGrid *m_stock; // dbgrdh2
    bool m_shown = false;
};
