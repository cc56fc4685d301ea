#pragma once
#include <QAbstractProxyModel>
#include <QList>
#include <QPersistentModelIndex>
#include <QVector>

namespace grid
{

// The rows of a flat source model, in the source's order or sorted by one column: what a
// DataGrid shows while its titles sort.
//
// Sorting fetches every row of the source first, so the order covers the whole list, and keeps
// that order through the source's resets (a db::RowsModel run again), inserted and removed rows
// and changed values. Until the first sort, and after sortBy(-1), the rows are the source's, in
// its order, fetched as the view scrolls.
//
// The sort key of a row is its value in Qt::EditRole, read once per sort (from the query's rows
// directly for a db::RowsModel) and compared by type; the sort is stable, so rows of equal keys
// keep the source's order both ways:
// - numbers (and dates and times, in time order) as numbers, whole numbers exactly;
// - then texts, by their UTF-16 code units, letter case counted (Chinese by code point);
// - then empty values (NULL), which so come last ascending and first descending.
class SortedRows : public QAbstractProxyModel
{
    Q_OBJECT
  public:
    explicit SortedRows(QObject *parent = nullptr);

    void setSourceModel(QAbstractItemModel *source) override;
    // Sorts by `column`; -1 shows the source's order again.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    int sortColumn() const { return m_column; }
    Qt::SortOrder sortOrder() const { return m_order; }

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &) const override { return {}; }
    QModelIndex sibling(int row, int column, const QModelIndex &index) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QModelIndex mapToSource(const QModelIndex &index) const override;
    QModelIndex mapFromSource(const QModelIndex &source) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

  private:
    // Orders the rows the source has by their keys in the sort column (the source's order when
    // there is none).
    void order();
    void indexSourceRows();
    // Orders the rows again as one layout change; persistent indexes follow their rows.
    void reorder();
    void sourceAboutToBeReset();
    void sourceReset();
    void sourceRowsAboutToBeInserted(const QModelIndex &parent, int first, int last);
    void sourceRowsInserted(const QModelIndex &parent, int first, int last);
    void sourceRowsAboutToBeRemoved(const QModelIndex &parent, int first, int last);
    void sourceRowsRemoved(const QModelIndex &parent, int first, int last);
    void sourceDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight);
    void sourceHeaderDataChanged(Qt::Orientation orientation, int first, int last);
    void sourceLayoutAboutToBeChanged();
    void sourceLayoutChanged();

    int m_column = -1;
    Qt::SortOrder m_order = Qt::AscendingOrder;
    bool m_ordered = false;    // the rows are sorted (the sort column is one of the source's)
    QVector<int> m_toSource;   // shown row -> source row, while sorted
    QVector<int> m_fromSource; // source row -> shown row, while sorted
    bool m_resetting = false;  // the source is being reset (and fetched) under a begun reset
    QList<QPersistentModelIndex> m_layoutSources;
    QModelIndexList m_layoutShown;
    QList<QMetaObject::Connection> m_sourceLinks;
};

} // namespace grid
