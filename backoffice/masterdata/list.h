#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace grid
{
class DataGrid;
}
namespace masterdata
{
class ListModel;
}

// The supplier picker "选择供货商". The opener (its parent window) sets Tag before showing it;
// the picker places itself beside the opener and, on choice, writes the chosen supplier into
// the opener's box for that tag and keeps it as the data module's current supplier.
//
// Tags: 0 TForm2 edt1, 1 TForm4 edt1, 2 TForm3 edt1, 3 TForm69 edt1, 4 TForm3 edt4,
// 5 TForm4 edt2, 6 TForm4 edt3, 7 TForm4 edt4, 8 TForm5 edt2, 9 TForm71 edt1,
// 10 TForm74 edt4, 11 TForm88 edt1, 12 TForm21 edt1, 13 TForm22 edt1, 14 TForm27 edt3,
// 15 TForm30: name, contact, telephone, address and remark into lbl3, lbl5, lbl7, lbl9 and
// mmo1, then its contact list (the opener implements masterdata::SupplierContactsOpener).
class TForm51 : public QDialog
{
    Q_OBJECT
  public:
    explicit TForm51(QWidget *parent = nullptr);

    int Tag = -1;

    QLabel *lbl1;
    QLineEdit *edt1;
    grid::DataGrid *dbgrdh1;
    QPushButton *btn4; // 新增供货商
    QPushButton *btn1; // 修改
    QPushButton *btn2; // 确定
    QPushButton *btn3; // 退出

    masterdata::ListModel *model() const { return m_model; }
    int currentRow() const;
    void setCurrentRow(int row);

  public Q_SLOTS:
    void edt1Change();
    void dbgrdh1DblClick(); // also 确定
    void btn1Click();
    void btn4Click();

  protected:
    void showEvent(QShowEvent *event) override;

  private:
    void position();
    void load(const QString &sql, const QVector<QPair<QString, QVariant>> &params, qint64 selectId);
    masterdata::ListModel *m_model;
};
