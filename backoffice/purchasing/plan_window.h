#pragma once
#include "backoffice/purchasing/plan_opener.h"

#include <QDialog>

class QTabWidget;

namespace lists
{
class QueryGrid;
}

// "进/退货计划" (Form73): the purchase plan (page ts1, Page::Purchase) and the return plan (ts2,
// Page::Return), each a list of goods with a reference quantity; add through the search window
// Form74, change the quantity through Form75, delete a line, clear the plan, print. Opened on a
// given page with that page's list loaded; other windows (stock query, inventory, statistics)
// open it so.
class PlanWindow : public QDialog, public purchasing::PlanListOpener
{
    Q_OBJECT
  public:
    enum class Page { Purchase = 0, Return = 1 };
    explicit PlanWindow(Page page = Page::Purchase, QWidget *parent = nullptr);

    // JHCK / THCK: loads the page's list (keeping the current line where it can).
    void loadPlan(Page page);
    // The goods code of the page's current line (empty without one).
    QString currentGoods(Page page) const;

    // purchasing::PlanListOpener: loads the plan's page.
    void reloadPlan(purchasing::Plan plan) override;

  protected:
    void showEvent(QShowEvent *event) override;

  private:
    QWidget *buildPage(Page page);
    void pageChanged(int index);
    void add(Page page);
    void changeQuantity(Page page);
    void deleteLine(Page page);
    void clear(Page page);
    void print(Page page);
    lists::QueryGrid *list(Page page) const;

    QTabWidget *m_pages;                    // pgc1
    lists::QueryGrid *m_purchase = nullptr; // dbgrdh1 (uniqry1)
    lists::QueryGrid *m_return = nullptr;   // dbgrdh2 (uniqry2)
    Page m_openOn;
    bool m_shown = false;
};
