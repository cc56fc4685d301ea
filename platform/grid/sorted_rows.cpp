/*
 * Keeps a sorted view of a flat source model through two row maps that are inverses of each other.
 * order() reads one key per source row, sorts row numbers by them and fills both maps; while
 * m_ordered is false the maps are unused and rows pass through one to one. The source's signals
 * are turned into this model's own: resets and layout changes sort again, inserted rows are added
 * and then sorted in, and removed rows are taken out of the maps. Fetching the source's rows must
 * come before order(), which sees just the rows already there.
 */
#include "platform/grid/sorted_rows.h"
#include "platform/db/query.h"
#include "platform/db/rowsmodel.h"
#include "platform/grid/datagrid.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace grid
{

namespace
{

// A row's value in the sort column, read once per sort and compared by type.
struct SortKey {
    // In this order: numbers, then texts, then empty values.
    enum Kind : quint8 { Number, Text, Empty };
    Kind kind = Empty;
    bool whole = false; // `integer` holds the number; otherwise `real`
    qint64 integer = 0;
    double real = 0;
    QString text;
};

// Whole numbers stay 64-bit integers because a double would merge large neighbours:
// 9007199254740992 and 9007199254740993 become the same double.
SortKey wholeKey(qint64 value)
{
    SortKey key;
    key.kind = SortKey::Number;
    key.whole = true;
    key.integer = value;
    return key;
}

// NaN gives an Empty key. It is neither below nor above any number, so as a Number it would tie
// with all of them and break the consistent ordering std::stable_sort relies on.
SortKey realKey(double value)
{
    SortKey key;
    if (std::isnan(value))
        return key;
    key.kind = SortKey::Number;
    key.real = value;
    return key;
}

// Empty comes from a QVariant without a type, from NaN and from invalid dates and times. An empty
// string is still a Text key, so it sorts ahead of longer texts and before the Empty keys.
SortKey keyOf(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        return {};
    case QMetaType::Bool:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
        return wholeKey(value.toLongLong());
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const qulonglong v = value.toULongLong();
        // Values up to 9223372036854775807 fit qint64 and stay exact; larger ones go on as a
        // double, which may round their last digits.
        return v <= qulonglong(std::numeric_limits<qint64>::max()) ? wholeKey(qint64(v)) : realKey(double(v));
    }
    case QMetaType::Float:
    case QMetaType::Double:
        return realKey(value.toDouble());
    case QMetaType::QDate: {
        const QDate d = value.toDate();
        return d.isValid() ? wholeKey(d.toJulianDay()) : SortKey();
    }
    case QMetaType::QTime: {
        const QTime t = value.toTime();
        return t.isValid() ? wholeKey(t.msecsSinceStartOfDay()) : SortKey();
    }
    // Milliseconds since the epoch are counted in UTC, so values in different time zones sort by
    // the moment they mean and not by their clock reading.
    case QMetaType::QDateTime: {
        const QDateTime t = value.toDateTime();
        return t.isValid() ? wholeKey(t.toMSecsSinceEpoch()) : SortKey();
    }
    // Other types compare by their text, digit by digit: "10" comes before "9" when a column holds
    // numbers as strings.
    default: {
        SortKey key;
        key.kind = SortKey::Text;
        key.text = value.toString();
        return key;
    }
    }
}

// Below zero, zero or above zero as `a` sorts before, with or after `b`.
int compareKeys(const SortKey &a, const SortKey &b)
{
    // Kinds compare by their declared order, so moving an enumerator changes the sort: the number
    // 5 gives -1 against the text "abc".
    if (a.kind != b.kind)
        return a.kind < b.kind ? -1 : 1;
    switch (a.kind) {
    case SortKey::Number: {
        // Compared and not subtracted, since the difference of two 64-bit values can overflow.
        if (a.whole && b.whole)
            return a.integer < b.integer ? -1 : (a.integer > b.integer ? 1 : 0);
        // A long double holds every 64-bit whole number exactly.
        const long double x = a.whole ? static_cast<long double>(a.integer) : a.real;
        const long double y = b.whole ? static_cast<long double>(b.integer) : b.real;
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case SortKey::Text:
        return QString::compare(a.text, b.text, Qt::CaseSensitive);
    case SortKey::Empty:
        break;
    }
    return 0;
}

// Every row's key in `column`: from the query's rows for a list of a query, which its model
// gives as they are in Qt::EditRole.
QVector<SortKey> readKeys(QAbstractItemModel *source, int column)
{
    // Counts the rows fetched so far, so callers that want the whole list sorted call
    // fetchAllRows() first. Key r belongs to source row r.
    const int rows = source->rowCount();
    QVector<SortKey> keys(rows);
    if (auto *list = qobject_cast<db::RowsModel *>(source)) {
        db::Query *query = list->query();
        const int field = query->columnIndex(list->columnName(column));
        for (int r = 0; r < rows; ++r)
            keys[r] = keyOf(query->value(r, field));
    } else {
        for (int r = 0; r < rows; ++r)
            keys[r] = keyOf(source->index(r, column).data(Qt::EditRole));
    }
    return keys;
}

} // namespace

SortedRows::SortedRows(QObject *parent) : QAbstractProxyModel(parent) {}

void SortedRows::setSourceModel(QAbstractItemModel *source)
{
    beginResetModel();
    // Drops just the links made here; those of the base class are left to it.
    for (const auto &link : std::as_const(m_sourceLinks))
        disconnect(link);
    m_sourceLinks.clear();
    QAbstractProxyModel::setSourceModel(source);
    if (source) {
        using M = QAbstractItemModel;
        m_sourceLinks << connect(source, &M::modelAboutToBeReset, this, &SortedRows::sourceAboutToBeReset);
        m_sourceLinks << connect(source, &M::modelReset, this, &SortedRows::sourceReset);
        m_sourceLinks << connect(source, &M::rowsAboutToBeInserted, this, &SortedRows::sourceRowsAboutToBeInserted);
        m_sourceLinks << connect(source, &M::rowsInserted, this, &SortedRows::sourceRowsInserted);
        m_sourceLinks << connect(source, &M::rowsAboutToBeRemoved, this, &SortedRows::sourceRowsAboutToBeRemoved);
        m_sourceLinks << connect(source, &M::rowsRemoved, this, &SortedRows::sourceRowsRemoved);
        m_sourceLinks << connect(source, &M::dataChanged, this, &SortedRows::sourceDataChanged);
        m_sourceLinks << connect(source, &M::headerDataChanged, this, &SortedRows::sourceHeaderDataChanged);
        m_sourceLinks << connect(source, &M::layoutAboutToBeChanged, this, &SortedRows::sourceLayoutAboutToBeChanged);
        m_sourceLinks << connect(source, &M::layoutChanged, this, &SortedRows::sourceLayoutChanged);
        // Moved rows and changed columns are rare in a list: the rows are taken again.
        m_sourceLinks << connect(source, &M::rowsAboutToBeMoved, this, &SortedRows::sourceAboutToBeReset);
        m_sourceLinks << connect(source, &M::rowsMoved, this, &SortedRows::sourceReset);
        m_sourceLinks << connect(source, &M::columnsAboutToBeInserted, this, &SortedRows::sourceAboutToBeReset);
        m_sourceLinks << connect(source, &M::columnsInserted, this, &SortedRows::sourceReset);
        m_sourceLinks << connect(source, &M::columnsAboutToBeRemoved, this, &SortedRows::sourceAboutToBeReset);
        m_sourceLinks << connect(source, &M::columnsRemoved, this, &SortedRows::sourceReset);
        m_sourceLinks << connect(source, &M::columnsAboutToBeMoved, this, &SortedRows::sourceAboutToBeReset);
        m_sourceLinks << connect(source, &M::columnsMoved, this, &SortedRows::sourceReset);
        // m_column is kept, so a source set later is sorted by the same column.
        m_sourceLinks << connect(source, &QObject::destroyed, this, [this] {
            beginResetModel();
            m_ordered = false;
            m_toSource.clear();
            m_fromSource.clear();
            endResetModel();
        });
    }
    // The links above are already live, so rows fetched now would reach sourceRowsInserted()
    // inside the begun reset. The flag makes the row handlers ignore them; order() then takes in
    // all rows at once.
    m_resetting = true;
    if (source && m_column >= 0)
        fetchAllRows(source);
    order();
    m_resetting = false;
    endResetModel();
}

void SortedRows::sort(int column, Qt::SortOrder order)
{
    // A set column with m_ordered false means there was no source or it had too few columns, so
    // the same request is tried again.
    if (column == m_column && order == m_order && (m_ordered || column < 0))
        return; // sorted so already, and kept so through every change
    m_column = column;
    m_order = order;
    // The rows fetched here come in (and are shown) before they are sorted with the others.
    if (m_column >= 0 && sourceModel())
        fetchAllRows(sourceModel());
    reorder();
}

// Emits nothing itself: it must run inside a begun reset or between the two layout signals,
// because it replaces the maps that mapToSource() and mapFromSource() read.
void SortedRows::order()
{
    m_toSource.clear();
    m_fromSource.clear();
    m_ordered = false;
    QAbstractItemModel *source = sourceModel();
    if (!source || m_column < 0 || m_column >= source->columnCount())
        return;
    // Keys stay in source order and only row numbers are sorted. Values 30, 10, 20 ascending give
    // m_toSource 1, 2, 0 and m_fromSource 2, 0, 1.
    const QVector<SortKey> keys = readKeys(source, m_column);
    m_toSource.resize(keys.size());
    std::iota(m_toSource.begin(), m_toSource.end(), 0);
    // Descending has its own comparison because reversing an ascending result would also reverse
    // ties: for 5, 7, 5 in rows 0 to 2 it gives rows 1, 0, 2, not 1, 2, 0.
    if (m_order == Qt::AscendingOrder)
        std::stable_sort(m_toSource.begin(), m_toSource.end(),
                         [&keys](int a, int b) { return compareKeys(keys[a], keys[b]) < 0; });
    else
        std::stable_sort(m_toSource.begin(), m_toSource.end(),
                         [&keys](int a, int b) { return compareKeys(keys[a], keys[b]) > 0; });
    m_ordered = true;
    indexSourceRows();
}

// Rebuilds the inverse map from m_toSource, so it must run after each change of that map that
// leaves the model sorted. A source row that is not shown gets -1.
void SortedRows::indexSourceRows()
{
    m_fromSource.fill(-1, sourceModel() ? sourceModel()->rowCount() : 0);
    for (int shown = 0; shown < m_toSource.size(); ++shown)
        if (m_toSource[shown] >= 0 && m_toSource[shown] < m_fromSource.size())
            m_fromSource[m_toSource[shown]] = shown;
}

void SortedRows::reorder()
{
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Taken after the signal, since views may create persistent indexes while handling it.
    const QModelIndexList before = persistentIndexList();
    QList<QPersistentModelIndex> sources;
    sources.reserve(before.size());
    // Must be mapped before order() replaces the maps; the source index is what identifies the row
    // across the sort.
    for (const QModelIndex &shown : before)
        sources << QPersistentModelIndex(mapToSource(shown));
    order();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QPersistentModelIndex &source : std::as_const(sources))
        after << mapFromSource(source);
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void SortedRows::sourceAboutToBeReset()
{
    beginResetModel();
}

// Closes the reset begun in sourceAboutToBeReset(). The source may have fewer rows loaded after
// its reset, so they are fetched again before sorting.
void SortedRows::sourceReset()
{
    m_resetting = true;
    if (m_column >= 0)
        fetchAllRows(sourceModel());
    order();
    m_resetting = false;
    endResetModel();
}

void SortedRows::sourceRowsAboutToBeInserted(const QModelIndex &parent, int first, int last)
{
    // While sorted nothing is announced yet: the insertion is reported at the end of the list in
    // sourceRowsInserted(), once the source has the rows.
    if (parent.isValid() || m_resetting || m_ordered)
        return;
    beginInsertRows({}, first, last);
}

void SortedRows::sourceRowsInserted(const QModelIndex &parent, int first, int last)
{
    if (parent.isValid() || m_resetting)
        return;
    if (!m_ordered) {
        endInsertRows();
        return;
    }
    // The new rows come in at the end, then take their places.
    const int added = last - first + 1;
    // Old rows at or after the insertion move down in the source. With m_toSource 2, 0, 1 and one
    // row inserted at 1, the map becomes 3, 0, 2, and then 3, 0, 2, 1 with the new row.
    for (int &row : m_toSource)
        if (row >= first)
            row += added;
    const int end = int(m_toSource.size());
    beginInsertRows({}, end, end + added - 1);
    for (int row = first; row <= last; ++row)
        m_toSource.append(row);
    indexSourceRows();
    endInsertRows();
    reorder();
}

void SortedRows::sourceRowsAboutToBeRemoved(const QModelIndex &parent, int first, int last)
{
    if (parent.isValid() || m_resetting)
        return;
    if (!m_ordered) {
        beginRemoveRows({}, first, last);
        return;
    }
    // The rows go while the source still has them, in runs of neighbouring shown rows.
    QVector<int> shown;
    for (int row = first; row <= last; ++row)
        shown << m_fromSource.value(row, -1);
    // From the bottom up, so removing one run leaves the positions of the runs still to come
    // unchanged. Shown rows 3, 7 and 6 become 7, 6, 3 and go as 6 to 7, then 3. Any -1 sorts last
    // and ends the loop.
    std::sort(shown.begin(), shown.end(), std::greater<int>());
    for (int i = 0; i < shown.size() && shown[i] >= 0;) {
        int j = i;
        while (j + 1 < shown.size() && shown[j + 1] == shown[j] - 1)
            ++j;
        beginRemoveRows({}, shown[j], shown[i]);
        m_toSource.remove(shown[j], shown[i] - shown[j] + 1);
        endRemoveRows();
        i = j + 1;
    }
}

void SortedRows::sourceRowsRemoved(const QModelIndex &parent, int first, int last)
{
    if (parent.isValid() || m_resetting)
        return;
    if (!m_ordered) {
        endRemoveRows();
        return;
    }
    // The removed rows left the map before; what remains is renumbering. With 3, 0, 2 left after
    // source row 1 went, the map becomes 2, 0, 1. The order of the others is unaffected, so no new
    // sort is needed.
    const int removed = last - first + 1;
    for (int &row : m_toSource)
        if (row > last)
            row -= removed;
    indexSourceRows();
}

void SortedRows::sourceDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight)
{
    if (!topLeft.isValid() || !bottomRight.isValid() || topLeft.parent().isValid() || m_resetting)
        return;
    // A change that touches the sort column reads all keys again and may move rows, so this comes
    // before the shown positions are looked up below.
    if (m_ordered && topLeft.column() <= m_column && m_column <= bottomRight.column())
        reorder();
    int top = topLeft.row();
    int bottom = bottomRight.row();
    if (m_ordered) {
        // Neighbouring source rows may be shown far apart. Source rows 4 and 5 shown at 9 and 2
        // are reported as the one range 2 to 9, unchanged rows between them included.
        top = int(m_toSource.size());
        bottom = -1;
        for (int row = topLeft.row(); row <= bottomRight.row(); ++row) {
            const int shown = m_fromSource.value(row, -1);
            if (shown >= 0) {
                top = qMin(top, shown);
                bottom = qMax(bottom, shown);
            }
        }
    }
    if (top <= bottom)
        emit dataChanged(index(top, topLeft.column()), index(bottom, bottomRight.column()));
}

void SortedRows::sourceHeaderDataChanged(Qt::Orientation orientation, int first, int last)
{
    // A run of source rows may be scattered here, so all vertical titles are reported as changed.
    if (orientation == Qt::Vertical && m_ordered)
        emit headerDataChanged(orientation, 0, qMax(0, rowCount() - 1));
    else
        emit headerDataChanged(orientation, first, last);
}

// Remembers which source cell each persistent index shows. The source moves its own persistent
// indexes during the change, so sourceLayoutChanged() can read the new places from them; both
// lists must keep the same order and length.
void SortedRows::sourceLayoutAboutToBeChanged()
{
    emit layoutAboutToBeChanged();
    m_layoutShown = persistentIndexList();
    m_layoutSources.clear();
    for (const QModelIndex &shown : std::as_const(m_layoutShown))
        m_layoutSources << QPersistentModelIndex(mapToSource(shown));
}

void SortedRows::sourceLayoutChanged()
{
    order();
    QModelIndexList after;
    for (const QPersistentModelIndex &source : std::as_const(m_layoutSources))
        after << mapFromSource(source);
    changePersistentIndexList(m_layoutShown, after);
    m_layoutShown.clear();
    m_layoutSources.clear();
    emit layoutChanged();
}

QModelIndex SortedRows::index(int row, int column, const QModelIndex &parent) const
{
    if (parent.isValid() || row < 0 || column < 0 || row >= rowCount() || column >= columnCount())
        return {};
    return createIndex(row, column);
}

QModelIndex SortedRows::sibling(int row, int column, const QModelIndex &) const
{
    return index(row, column);
}

// While sorted the map's size counts, not the source's: rows leave the map before the source drops
// them and join it after the source has them, and the count must agree with the begin and end
// calls made here.
int SortedRows::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    if (m_ordered)
        return int(m_toSource.size());
    return sourceModel() ? sourceModel()->rowCount() : 0;
}

int SortedRows::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() || !sourceModel() ? 0 : sourceModel()->columnCount();
}

QModelIndex SortedRows::mapToSource(const QModelIndex &index) const
{
    if (!index.isValid() || index.model() != this || !sourceModel())
        return {};
    const int row = m_ordered ? m_toSource.value(index.row(), -1) : index.row();
    return sourceModel()->index(row, index.column());
}

QModelIndex SortedRows::mapFromSource(const QModelIndex &source) const
{
    if (!source.isValid() || source.model() != sourceModel())
        return {};
    // A row without a shown place gives -1, which index() turns into an invalid index.
    const int row = m_ordered ? m_fromSource.value(source.row(), -1) : source.row();
    return index(row, source.column());
}

QVariant SortedRows::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (!sourceModel())
        return {};
    // A vertical title belongs to its source row, so it moves with the row when sorted.
    if (orientation == Qt::Vertical && m_ordered)
        section = m_toSource.value(section, -1);
    return sourceModel()->headerData(section, orientation, role);
}

} // namespace grid
