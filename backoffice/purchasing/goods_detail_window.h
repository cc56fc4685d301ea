#pragma once
#include <QDialog>

namespace lists
{
class QueryGrid;
}

// "商品明细" (Form72): one goods item's stock rows, each with the quantities bought into and
// returned out of its warehouse and sold from it.
class GoodsDetailWindow : public QDialog
{
    Q_OBJECT
  public:
    GoodsDetailWindow(const QString &spid, QWidget *parent = nullptr);

  protected:
    void showEvent(QShowEvent *event) override;

  private:
    QString m_spid;
    lists::QueryGrid *m_rows; // dbgrdh1
    bool m_shown = false;
};
