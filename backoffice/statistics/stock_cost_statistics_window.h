#pragma once
#include <QDialog>

class QChartView;
class QComboBox;
class QSpinBox;
class QTabWidget;

namespace lists
{
class QueryGrid;
}

// "库存成本统计" (Form23): the month ledger over a range of months (se1-se2 to se3-se4), for
// every warehouse or the one chosen in cbbckk, as the table dbgrdh1 (page ts1) or as the bar
// chart cht1 of the stock value per month (page ts2). btn1 搜索 refreshes the page shown; btn3
// prints the table, or the chart while its page is shown; btn2 closes. Reads only.
class StockCostStatisticsWindow : public QDialog
{
    Q_OBJECT
  public:
    explicit StockCostStatisticsWindow(QWidget *parent = nullptr);

  private:
    void search();
    void showTable();
    void showChart();
    void print();
    QString fromMonth() const;
    QString toMonth() const;
    QString chosenWarehouse() const;

    QSpinBox *m_fromYear;      // se1
    QSpinBox *m_fromMonth;     // se2
    QSpinBox *m_toYear;        // se3
    QSpinBox *m_toMonth;       // se4
    QComboBox *m_warehouse;    // cbbckk
    QTabWidget *m_pages;       // pgc1
    lists::QueryGrid *m_table; // dbgrdh1
    QChartView *m_chart;       // cht1
};
