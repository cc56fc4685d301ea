#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace grid
{
class DataGrid;
}
namespace lists
{
class ListModel;
}

// The customer picker. The opener (its parent window) sets Tag before showing it; the picker
// places itself beside the opener and, on choice, writes the chosen customer's name into the
// opener's box for that tag and keeps it as the data module's current customer.
//
// Tags: 0 Form7 edt1, 1 Form8 edt1, 2 Form9 edt1, 3 Form81 edt1, 4 Form9 edt4,
// 5 Form10 edt1, 6 Form10 edt2, 7 Form10 edt4 and its KHID (the opener implements
// partners::CustomerIdOpener), 8 Form84 edt1 — the caret then goes to the end of the
// text — and 9 Form26 edt1, 10 Form27 edt1, 11 Form27 edt5, leaving the caret.
class CustomerPicker : public QDialog
{
    Q_OBJECT
  public:
    explicit CustomerPicker(QWidget *parent = nullptr);

    int Tag = -1;

    grid::DataGrid *dbgrdh1;
    QLabel *lbl1;
    QLineEdit *edt1;
    QPushButton *Button1; // 新增客户
    QPushButton *Button2; // 修改
    QPushButton *Button3; // 确定
    QPushButton *btn1;    // 退出

    lists::ListModel *model() const { return m_model; }
    int currentRow() const;
    void setCurrentRow(int row);
    // Runs the list again and goes to the customer `selectId` (or stays on the current row).
    void refreshList(qint64 selectId = -1);

  public Q_SLOTS:
    void edt1Change();
    void dbgrdh1DblClick(); // also 确定
    void Button1Click();
    void Button2Click();

  protected:
    void showEvent(QShowEvent *event) override;

  private:
    void position();
    void load(const QString &sql, const QVector<QPair<QString, QVariant>> &params);
    void updateButtons();
    lists::ListModel *m_model;
};
