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

// The supplier picker "选择供货商". The opener (its parent window) sets Tag before showing it;
// the picker places itself beside the opener and, on choice, writes the chosen supplier into
// the opener's box for that tag and keeps it as the data module's current supplier.
//
// Tags: 0 Form2 edt1, 1 Form4 edt1, 2 Form3 edt1, 3 Form69 edt1, 4 Form3 edt4,
// 5 Form4 edt2, 6 Form4 edt3, 7 Form4 edt4, 8 Form5 edt2, 9 Form71 edt1,
// 10 Form74 edt4, 11 Form88 edt1, 12 Form21 edt1, 13 Form22 edt1, 14 Form27 edt3,
// 15 Form30: name, contact, telephone, address and remark into lbl3, lbl5, lbl7, lbl9 and
// mmo1, then its contact list (the opener implements partners::SupplierContactsOpener).
class SupplierPicker : public QDialog
{
    Q_OBJECT
  public:
    explicit SupplierPicker(QWidget *parent = nullptr);

    int Tag = -1;

    QLabel *lbl1;
    QLineEdit *edt1;
    grid::DataGrid *dbgrdh1;
    QPushButton *btn4; // 新增供货商
    QPushButton *btn1; // 修改
    QPushButton *btn2; // 确定
    QPushButton *btn3; // 退出

    lists::ListModel *model() const { return m_model; }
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
    lists::ListModel *m_model;
};
