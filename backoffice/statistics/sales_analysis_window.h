#pragma once
#include <QDialog>

class QChartView;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QSpinBox;
class QTabWidget;

namespace lists
{
class QueryGrid;
}

// "销售营业分析" (Form29): the composite analysis of a period (page ts1: btn1 统计 over dtp1 to
// dtp2, btn2 当日统计 over today, figures in the value labels lbe2 … lbe64 of group grp1, only
// while cbb1 has "所有仓库"), the day rows of tempyyfx (page ts2: btn7 over dtp3 to dtp4, as the
// grid dbgrdh4 or, with chk1 ticked, the line chart cht1) and the month rows of kcjs (page ts3:
// btn10 over se1-se2 to se3-se4, grid dbgrdh5 or, with chk2, chart cht2). btn5 and btn8 print the
// day and month grid (or the chart shown) in landscape; btn3, btn6 and btn9 close. Reads only.
class SalesAnalysisWindow : public QDialog
{
    Q_OBJECT
  public:
    explicit SalesAnalysisWindow(QWidget *parent = nullptr);

    // chaxun: the composite analysis of the days `from` to `to`, while "所有仓库" is chosen.
    void analyse(const QDate &from, const QDate &to);

  protected:
    void showEvent(QShowEvent *event) override;

  private:
    QWidget *buildComposite();
    QWidget *buildDaily();
    QWidget *buildMonthly();
    void pageChanged(int page);
    void showDaily();
    void showMonthly();
    void printDaily();
    void printMonthly();

    QTabWidget *m_pages;        // pgc1
    QDateEdit *m_from;          // dtp1
    QDateEdit *m_to;            // dtp2
    QComboBox *m_warehouse;     // cbb1
    QLabel *m_period;           // lbl3
    QLabel *m_now;              // lbl4
    QDateEdit *m_dayFrom;       // dtp3
    QDateEdit *m_dayTo;         // dtp4
    QCheckBox *m_dayChart;      // chk1
    QTabWidget *m_dayPages;     // pgc2
    lists::QueryGrid *m_days;   // dbgrdh4
    QChartView *m_dayLine;      // cht1
    QSpinBox *m_fromYear;       // se1
    QSpinBox *m_fromMonth;      // se2
    QSpinBox *m_toYear;         // se3
    QSpinBox *m_toMonth;        // se4
    QCheckBox *m_monthChart;    // chk2
    QTabWidget *m_monthPages;   // pgc3
    lists::QueryGrid *m_months; // dbgrdh5
    QChartView *m_monthLine;    // cht2
    bool m_shown = false;
};
