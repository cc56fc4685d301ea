/*
 * Puts a computed number column in front of a flat source model and hands everything else to that
 * source. Rows are the same on both sides and columns are shifted by one, so no row map is kept:
 * mapToSource() and mapFromSource() do the arithmetic and the base class's data() goes through
 * them. The constructor relays the source's resets and row changes, which is also how fetched rows
 * become visible here.
 */
#include "platform/grid/numbered_rows.h"

namespace grid
{

NumberedRows::NumberedRows(QAbstractItemModel *source, QObject *parent) : QAbstractProxyModel(parent)
{
    setSourceModel(source);
    connect(source, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
    connect(source, &QAbstractItemModel::modelReset, this, [this] { endResetModel(); });
    // Row numbers equal the source's, so the range passes unchanged; the parent is always the root
    // here.
    connect(source, &QAbstractItemModel::rowsAboutToBeInserted, this,
            [this](const QModelIndex &, int first, int last) { beginInsertRows({}, first, last); });
    connect(source, &QAbstractItemModel::rowsInserted, this, [this] { endInsertRows(); });
    connect(source, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex &, int first, int last) { beginRemoveRows({}, first, last); });
    connect(source, &QAbstractItemModel::rowsRemoved, this, [this] { endRemoveRows(); });
    connect(source, &QAbstractItemModel::headerDataChanged, this,
            [this](Qt::Orientation o, int, int) { emit headerDataChanged(o, 0, qMax(0, columnCount() - 1)); });
}

QModelIndex NumberedRows::index(int row, int column, const QModelIndex &parent) const
{
    if (parent.isValid() || row < 0 || column < 0 || row >= rowCount() || column >= columnCount())
        return {};
    return createIndex(row, column);
}

int NumberedRows::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : sourceModel()->rowCount();
}

int NumberedRows::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : sourceModel()->columnCount() + 1;
}

// Column 3 here is column 2 of the source. Column 0 has no source cell and gives an invalid index,
// so callers must handle it first, as data() does.
QModelIndex NumberedRows::mapToSource(const QModelIndex &index) const
{
    return index.isValid() && index.column() > 0 ? sourceModel()->index(index.row(), index.column() - 1)
                                                 : QModelIndex();
}

QModelIndex NumberedRows::mapFromSource(const QModelIndex &source) const
{
    return source.isValid() ? index(source.row(), source.column() + 1) : QModelIndex();
}

QVariant NumberedRows::data(const QModelIndex &index, int role) const
{
    if (index.isValid() && index.column() == 0) {
        // The number is an int in Qt::EditRole too, so a sort on that role puts 2 before 10.
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return index.row() + 1;
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
        return {};
    }
    return QAbstractProxyModel::data(index, role);
}

QVariant NumberedRows::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        if (section == 0)
            return role == Qt::DisplayRole ? QVariant(QStringLiteral("序号")) : QVariant();
        return sourceModel()->headerData(section - 1, orientation, role);
    }
    return QAbstractProxyModel::headerData(section, orientation, role);
}

// Fixed flags instead of the source's: column 0 has no source cell to ask, and no cell is editable
// through this model.
Qt::ItemFlags NumberedRows::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

bool NumberedRows::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && sourceModel()->canFetchMore({});
}

void NumberedRows::fetchMore(const QModelIndex &parent)
{
    if (!parent.isValid())
        sourceModel()->fetchMore({});
}

} // namespace grid
