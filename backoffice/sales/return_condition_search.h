#pragma once
#include <QDialog>

class CustomerReturnWindow;
class QComboBox;
class QDateEdit;
class QLineEdit;

// The condition search Form81 "条件搜索" of the customer return window: lists the returns of
// a period into the window's return list, narrowed by customer, operator and warehouse. It
// stays open for further searches.
class ReturnConditionSearch : public QDialog
{
    Q_OBJECT
  public:
    explicit ReturnConditionSearch(CustomerReturnWindow *returns);

    // The search of Button1 (确定); false when it failed (shown).
    bool search();

  protected:
    void showEvent(QShowEvent *event) override;

  private:
    CustomerReturnWindow *m_returns;
    QLineEdit *m_customer = nullptr;
    QDateEdit *m_from = nullptr;
    QDateEdit *m_to = nullptr;
    QComboBox *m_warehouse = nullptr;
    QComboBox *m_operator = nullptr;
    bool m_shown = false;
};
