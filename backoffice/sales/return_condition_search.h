#pragma once
#include <QDialog>

class QComboBox;
class QDateEdit;
class QLineEdit;

namespace lists
{
struct Statement;
}

namespace sales
{

// What the condition search needs of the customer return window (Form9) that opens it: its
// return list, which takes the search's result.
class ReturnListOpener
{
  public:
    virtual ~ReturnListOpener() = default;
    // Lists the returns of `statement`. Throws db::Error; the list then keeps its rows.
    virtual void showReturns(const lists::Statement &statement) = 0;
};

} // namespace sales

// The condition search Form81 "条件搜索" of the customer return window: lists the returns of
// a period into the window's return list, narrowed by customer, operator and warehouse. It
// stays open for further searches.
class ReturnConditionSearch : public QDialog
{
    Q_OBJECT
  public:
    ReturnConditionSearch(sales::ReturnListOpener *returns, QWidget *parent = nullptr);

    // The search of Button1 (确定); false when it failed (shown).
    bool search();

  protected:
    void showEvent(QShowEvent *event) override;

  private:
    sales::ReturnListOpener *m_returns;
    QLineEdit *m_customer = nullptr;
    QDateEdit *m_from = nullptr;
    QDateEdit *m_to = nullptr;
    QComboBox *m_warehouse = nullptr;
    QComboBox *m_operator = nullptr;
    bool m_shown = false;
};
