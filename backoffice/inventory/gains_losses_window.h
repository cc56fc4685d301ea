#pragma once
#include <QDialog>

#include "backoffice/inventory/logic/stocktaking.h"

class QComboBox;
class QTabWidget;
namespace lists
{
class QueryGrid;
}

// 盘盈盘亏详情 (Form91): the counts of one warehouse beside their books, the same as differences,
// and the stock rows without a count; its correction brings the books into line with the counts.
class GainsLossesWindow : public QDialog
{
    Q_OBJECT
  public:
    GainsLossesWindow(qint64 warehouse, const QString &warehouseName, const inventory::Progress &progress,
                      QWidget *parent = nullptr);
    ~GainsLossesWindow() override;

  private:
    void showPage(int index);
    void correct();
    void print();

    qint64 m_warehouse;
    QString m_warehouseName;
    QComboBox *m_handler = nullptr;
    QTabWidget *m_pages = nullptr;
    lists::QueryGrid *m_counted = nullptr;
    lists::QueryGrid *m_differences = nullptr;
    lists::QueryGrid *m_notCounted = nullptr;
};
