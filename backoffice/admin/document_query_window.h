#pragma once
#include <QDialog>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QModelIndex;
class QPushButton;
class QWidget;

namespace db
{
class Query;
class RowsModel;
} // namespace db
namespace grid
{
class DataGrid;
}

// "单据查询": documents of eight kinds found by number or remark, with the goods lines of
// the document clicked. Reads only.
class DocumentQueryWindow : public QDialog
{
    Q_OBJECT
  public:
    explicit DocumentQueryWindow(QWidget *parent = nullptr);
    ~DocumentQueryWindow() override;

    QWidget *pnl1;
    QPushButton *btn2; // close
    QCheckBox *chk1;   // 查询单据备注
    QLabel *lbe1;
    QLineEdit *edt1;
    QPushButton *btn1;       // 查询
    grid::DataGrid *dbgrdh1; // documents
    grid::DataGrid *dbgrdh2; // lines

    db::RowsModel *documents() const { return ds1; }
    db::RowsModel *lines() const { return ds2; }

  public Q_SLOTS:
    void btn1Click();
    void chk1Click();
    // Shows the lines of the document in `row` of the upper list.
    void dbgrdh1CellClick(int row);

  private:
    void FormCreate();
    std::unique_ptr<db::Query> uniqry1;
    std::unique_ptr<db::Query> uniqry2;
    db::RowsModel *ds1 = nullptr;
    db::RowsModel *ds2 = nullptr;
};
