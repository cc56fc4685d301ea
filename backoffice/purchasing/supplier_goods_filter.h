#pragma once
#include <QDialog>

class QLineEdit;

// "商品查询" (Form70): narrows a report of the supplier accounts window to goods whose name
// contains the typed text. Opener::Supplies (Tag 0) re-runs the supply report (ts2),
// Opener::GoodsSales (Tag 1) the sales report (ts3); the dialog stays open. The opener runs
// its report on filterGoods(), connected to the report of the dialog's kind.
class SupplierGoodsFilter : public QDialog
{
    Q_OBJECT
  public:
    enum class Opener { Supplies = 0, GoodsSales = 1 };
    // `period` and `supplier`: the report's, as its page shows them.
    SupplierGoodsFilter(Opener opener, const QString &period, const QString &supplier, QWidget *parent = nullptr);

    Opener opener() const { return m_opener; }

  Q_SIGNALS:
    // 查询 or Enter: the report again, limited to goods whose name contains `goodsName`.
    void filterGoods(const QString &goodsName);

  private:
    void search();

    Opener m_opener;
    QLineEdit *m_goodsName; // edt1
};
