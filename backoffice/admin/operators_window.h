#pragma once
#include <QDialog>
#include <memory>

class QPushButton;
class QStatusBar;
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

// "操作员管理": the list of operators with add, modify and delete.
class OperatorsWindow : public QDialog
{
    Q_OBJECT
  public:
    explicit OperatorsWindow(QWidget *parent = nullptr);
    ~OperatorsWindow() override;

    QWidget *pnl1;
    QPushButton *btn4; // add
    QPushButton *btn3; // modify
    QPushButton *btn2; // delete
    QPushButton *btn1; // close
    grid::DataGrid *dbgrdh1;
    QStatusBar *stat1;

    // Reopens the list and keeps the current operator selected.
    void refreshList();

  public Q_SLOTS:
    void btn1Click();
    void btn2Click();
    void btn3Click();
    void btn4Click();

  private:
    void FormCreate();
    QString currentText(const QString &column) const;
    std::unique_ptr<db::Query> uniqry1;
    db::RowsModel *ds1 = nullptr;
};
