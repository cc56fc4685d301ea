#pragma once
#include <QDialog>

class QChartView;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QTabWidget;

namespace lists
{
class QueryGrid;
}

// "商品销售排行" (Form28): the goods sold from dtp1 to dtp2 ranked by profit, highest first, of
// the warehouse chosen in cbb1 and the goods name in edt1 (btn1 查询), as the grid dbgrdh1 (page
// ts1) and the bar chart cht1 of each goods item's sales amount (page ts2; entering it ranks
// again). btn4 prints the list (the chart while its page is shown); btn2 and btn5 open the plan
// window on its purchase or return page; btn3 closes. Reads only.
class GoodsSalesRankingWindow : public QDialog
{
    Q_OBJECT
  public:
    explicit GoodsSalesRankingWindow(QWidget *parent = nullptr);

  protected:
    void showEvent(QShowEvent *event) override;

  private:
    void rank();
    void print();

    QDateEdit *m_from;           // dtp1
    QDateEdit *m_to;             // dtp2
    QComboBox *m_warehouse;      // cbb1
    QLineEdit *m_goods;          // edt1
    QTabWidget *m_pages;         // pgc1
    lists::QueryGrid *m_ranking; // dbgrdh1
    QChartView *m_chart;         // cht1
    bool m_shown = false;
};
