#pragma once
#include <QDialog>
#include <memory>

class QPushButton;
class QStatusBar;

namespace db
{
class Query;
class RowsModel;
} // namespace db
namespace grid
{
class DataGrid;
}

// "操作员管理" (Form40): the list of operators with add, modify and delete.
class OperatorsWindow : public QDialog
{
    Q_OBJECT
  public:
    explicit OperatorsWindow(QWidget *parent = nullptr);
    ~OperatorsWindow() override;

  private:
    void openList();
    // Reopens the list and keeps the current operator selected.
    void refreshList();
    // The column of the current row, or an empty text when no row is current.
    QString currentText(const QString &column) const;
    bool hasCurrentRow() const;
    void addOperator();
    void modifySelectedOperator();
    void deleteSelectedOperator();

    QPushButton *m_addButton;    // btn4
    QPushButton *m_modifyButton; // btn3
    QPushButton *m_deleteButton; // btn2
    QPushButton *m_closeButton;  // btn1
    grid::DataGrid *m_grid;      // dbgrdh1
    QStatusBar *m_statusBar;     // stat1
    std::unique_ptr<db::Query> m_query;
    db::RowsModel *m_operators = nullptr;
};
