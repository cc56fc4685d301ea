#pragma once
#include "backoffice/daily/loan_openers.h"

#include <QDialog>
#include <QVector>

class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;

namespace lists
{
class QueryGrid;
}

// "新增借货" (Form116): a loan of goods to a customer. The goods found by name or short code
// (edt1, btn1 查询, list dbgrdh1) are added by a double click through the quantity dialog
// Form117 as pending lines (dbgrdh2; btn3 修改, btn4 删除); the customer comes from the picker
// panel pnl1 (btn2, list dbgrdh3), kept by its id; warehouse cbb1, date dtp1, handler cbb2,
// remark edt3 and the loan number lbl8. btn5 确定 saves, btn6 取消 closes; closing with unsaved
// lines asks, and removes the lines this window entered.
class LoanWindow : public QDialog, public loans::LoanLinesHost
{
    Q_OBJECT
  public:
    explicit LoanWindow(loans::LoanListOpener *opener = nullptr, QWidget *parent = nullptr);

    QString number() const { return m_number; }
    const QVector<qint64> &lineIds() const { return m_lineIds; }

    // loans::LoanLinesHost
    bool takeQuantity(bool change, const QString &spid, double quantity) override;

  public slots:
    void reject() override;

  protected:
    void showEvent(QShowEvent *event) override;

  private:
    void searchGoods();
    void addGoods(int row);
    void showCustomers();
    void chooseCustomer(int row);
    void changeLine();
    void deleteLine();
    void save();
    void loadLines();
    void drawNumber();
    qint64 selectedLine() const;

    loans::LoanListOpener *m_opener;
    QLineEdit *m_search;           // edt1
    lists::QueryGrid *m_goods;     // dbgrdh1
    QLineEdit *m_customer;         // edt2
    QComboBox *m_warehouse;        // cbb1
    QDateEdit *m_date;             // dtp1
    QComboBox *m_handler;          // cbb2
    QLineEdit *m_remark;           // edt3
    QLabel *m_numberLabel;         // lbl8
    lists::QueryGrid *m_lines;     // dbgrdh2
    QFrame *m_picker;              // pnl1
    lists::QueryGrid *m_customers; // dbgrdh3
    QString m_number;
    QVector<qint64> m_lineIds;
    qint64 m_customerId = -1;
    bool m_shown = false;
};
