#pragma once
#include <QAbstractProxyModel>

namespace grid
{

// A list with a first column "序号" that numbers the rows (1 for the first) before the
// columns of its source, e.g. a db::RowsModel. Fetches, resets and inserted rows pass through.
class NumberedRows : public QAbstractProxyModel
{
    Q_OBJECT
  public:
    NumberedRows(QAbstractItemModel *source, QObject *parent);

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &) const override { return {}; }
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QModelIndex mapToSource(const QModelIndex &index) const override;
    QModelIndex mapFromSource(const QModelIndex &source) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;
};

} // namespace grid
