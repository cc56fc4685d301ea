#pragma once
#include <QDialog>

class QLineEdit;
class SupplierAccountsWindow;

// "商品查询" (Form70): narrows a report of the supplier accounts window to goods whose name
// contains the typed text. Opener::Supplies (Tag 0) re-runs the supply report (ts2),
// Opener::GoodsSales (Tag 1) the sales report (ts3); the dialog stays open.
class SupplierGoodsFilter : public QDialog
{
    Q_OBJECT
  public:
    enum class Opener { Supplies = 0, GoodsSales = 1 };
    // `period` and `supplier`: the report's, as its page shows them.
    SupplierGoodsFilter(Opener opener, SupplierAccountsWindow *window, const QString &period, const QString &supplier);

  private:
    void search();

    Opener m_opener;
    SupplierAccountsWindow *m_window;
    QLineEdit *m_goodsName; // edt1
};
