#pragma once
#include "backoffice/purchasing/logic/plans.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
namespace purchasing
{
class PlanListOpener;
}

namespace goods
{
class CategoryPopup;
}
namespace lists
{
class QueryGrid;
}

// "查询添加" (Form74): finds goods by sales and stock (page 0), by name or code (page 1) or by
// supplier (page 2), and adds the current one to the plan the window was opened for, through
// Form75. The plan window's list follows each addition.
class PlanSearchWindow : public QDialog
{
    Q_OBJECT
  public:
    // `plans` lists the plan again after each addition (may be nullptr).
    PlanSearchWindow(purchasing::Plan plan, purchasing::PlanListOpener *plans, QWidget *parent = nullptr);

    // The goods code of the current result row (empty without one).
    QString currentGoods() const;

  protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void prepareFirstShow();
    void choosePage(int page);
    void searchBySales();
    void searchByGoods();
    void searchBySupplier();
    void addCurrent();
    void pickSupplier();
    lists::QueryGrid *currentResult() const;

    purchasing::Plan m_plan;
    purchasing::PlanListOpener *m_plans;
    QButtonGroup *m_mode;                 // rg1
    QStackedWidget *m_pages;              // pgc1
    QDateEdit *m_from;                    // dtp1
    QDateEdit *m_to;                      // dtp2
    QLineEdit *m_category;                // edt1
    QLabel *m_salesLabel;                 // lbl4
    QLineEdit *m_quantity;                // edt2
    QComboBox *m_connector;               // cbb1
    QLabel *m_stockLabel;                 // lbl5
    QLineEdit *m_stock;                   // edt3
    goods::CategoryPopup *m_categoryTree; // pnl1 with DBTV1
    QLineEdit *m_goodsText;               // edt6
    QCheckBox *m_belowMinimum;            // chk1
    QLineEdit *m_supplier;                // edt4
    lists::QueryGrid *m_results[3];       // dbgrdh1, dbgrdh2, dbgrdh3 (uniqry1)
    bool m_shown = false;
};
