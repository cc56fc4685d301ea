/*
 * Presents a db::Query as a Qt table model, so that views can page through a long result without
 * loading it whole. Cell values stay in the query; the model keeps the titles, formats, visible
 * columns and m_rows, the row count that views have been told about. The query may already hold
 * more rows than that, and the gap is closed by announcing an insertion. Columns are matched by
 * name, ignoring case, so the visible order may differ from the SELECT.
 */
#include "platform/db/rowsmodel.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/sys/notice.h"

#include <cmath>

namespace db
{

RowsModel::RowsModel(Query *query, QObject *parent) : QAbstractTableModel(parent), m_query(query)
{
    // A query that is already open shows its fetched rows at once; otherwise the model stays empty
    // until refresh().
    m_rows = m_query->isOpen() ? m_query->fetchedRows() : 0;
}

QString RowsModel::readFailureText(const QString &engineMessage)
{
    return QStringLiteral("读取数据失败，列表没有读完：%1").arg(engineMessage);
}

void RowsModel::setTitle(const QString &column, const QString &title)
{
    m_titles.insert(column.toLower(), title);
    // qMax keeps the last section at 0 when there are no columns yet.
    emit headerDataChanged(Qt::Horizontal, 0, qMax(0, columnCount() - 1));
}

void RowsModel::setVisibleColumns(const QStringList &columns)
{
    beginResetModel();
    // An empty list means every column of the query, see visibleColumns().
    m_visible = columns;
    endResetModel();
}

void RowsModel::setColumns(const QList<QPair<QString, QString>> &columnsAndTitles)
{
    QStringList columns;
    for (const auto &[column, title] : columnsAndTitles) {
        columns << column;
        // Titles are stored directly, so the single reset below covers names and columns together.
        m_titles.insert(column.toLower(), title);
    }
    setVisibleColumns(columns);
}

QStringList RowsModel::visibleColumns() const
{
    return m_visible.isEmpty() ? m_query->columns() : m_visible;
}

void RowsModel::setFormat(const QString &column, const QString &format)
{
    // No signal is sent here, so cells already drawn keep their old text until the view asks
    // again.
    m_formats.insert(column.toLower(), format);
}

void RowsModel::refresh()
{
    beginResetModel();
    // A new run lifts the stop that a read error put on fetching.
    m_failed = false;
    try {
        m_query->refresh();
    } catch (...) {
        // A failed statement leaves an empty list behind, and the views in a sound state.
        m_rows = 0;
        endResetModel();
        throw;
    }
    m_rows = m_query->fetchedRows();
    endResetModel();
}

void RowsModel::close()
{
    beginResetModel();
    m_query->close();
    m_failed = false;
    m_rows = 0;
    endResetModel();
}

// Returns the row to select after the refresh, or -1 for an empty list. The key is read first
// because the refresh replaces the rows.
int RowsModel::refreshKeepRow(const QString &keyColumn, int row)
{
    const QVariant key = row >= 0 ? m_query->value(row, keyColumn) : QVariant();
    refresh();
    int found = -1;
    if (key.isValid() && !key.isNull()) {
        const int col = m_query->columnIndex(keyColumn);
        for (int r = 0; found < 0; ++r) {
            // Fetches another batch only when the search reaches the last row held, and ends when
            // none comes.
            if (r >= m_query->fetchedRows() && (!m_query->canFetchMore() || m_query->fetchMore(256) == 0))
                break;
            if (m_query->value(r, col) == key)
                found = r;
        }
    }
    if (found < 0) {
        // The row is gone: the nearest row by position.
        while (m_query->fetchedRows() <= row && m_query->canFetchMore())
            m_query->fetchMore(256);
        // If row 7 was selected and 5 rows remain, this gives 4.
        found = m_query->fetchedRows() == 0 ? -1 : qBound(0, row, m_query->fetchedRows() - 1);
    }
    // The search fetched straight from the query, so views must hear of these rows before the
    // caller uses the result.
    if (m_query->fetchedRows() > m_rows) {
        beginInsertRows({}, m_rows, m_query->fetchedRows() - 1);
        m_rows = m_query->fetchedRows();
        endInsertRows();
    }
    return found;
}

QString RowsModel::columnName(int column) const
{
    const QStringList cols = visibleColumns();
    return column >= 0 && column < cols.size() ? cols[column] : QString();
}

int RowsModel::columnOf(const QString &name) const
{
    const QStringList cols = visibleColumns();
    for (int i = 0; i < cols.size(); ++i)
        if (cols[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant RowsModel::rawValue(int row, const QString &column) const
{
    return m_query->value(row, column);
}

int RowsModel::sourceColumn(int column) const
{
    return m_query->columnIndex(columnName(column));
}

int RowsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int RowsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(visibleColumns().size());
}

QString RowsModel::formatNumber(double value, const QString &format)
{
    const int dot = format.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return QString::number(std::llround(value));
    const QString decimals = format.mid(dot + 1);
    const int places = int(decimals.size());
    const int fixed = int(decimals.count(QLatin1Char('0')));
    // Round half away from zero on the decimal value.
    const double scale = std::pow(10.0, places);
    // The small nudge offsets binary error: 1.005 * 100 falls just below 100.5 and would otherwise
    // round to 1.00 instead of 1.01.
    const double rounded = std::round(value * scale + (value >= 0 ? 1e-9 : -1e-9)) / scale;
    QString s = QString::number(rounded, 'f', places);
    if (places > fixed) {
        int keep = int(s.size());
        // Trimming stops here, at the dot or after the last fixed decimal.
        const int minLen = int(s.indexOf(QLatin1Char('.'))) + (fixed > 0 ? fixed + 1 : 0);
        while (keep > minLen && s[keep - 1] == QLatin1Char('0'))
            --keep;
        if (keep > 0 && s[keep - 1] == QLatin1Char('.'))
            --keep;
        s.truncate(keep);
    }
    if (s == QLatin1String("-0"))
        s = QStringLiteral("0");
    return s;
}

QVariant RowsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows)
        return {};
    const QVariant v = m_query->value(index.row(), sourceColumn(index.column()));
    if (role == Qt::DisplayRole) {
        const QString format = m_formats.value(columnName(index.column()).toLower());
        // NULL and text skip the number format.
        if (!format.isEmpty() && !v.isNull() && (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong))
            return formatNumber(v.toDouble(), format);
        if (v.typeId() == QMetaType::Double)
            return formatNumber(v.toDouble(), QStringLiteral("0.##"));
        return v;
    }
    if (role == Qt::EditRole || role == Qt::UserRole)
        return v;
    if (role == Qt::TextAlignmentRole && (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong))
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant RowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    const QString name = columnName(section);
    return m_titles.value(name.toLower(), name);
}

bool RowsModel::canFetchMore(const QModelIndex &parent) const
{
    // Rows the query holds beyond m_rows count too, even when its statement has ended.
    return !parent.isValid() && !m_failed && (m_query->canFetchMore() || m_query->fetchedRows() > m_rows);
}

void RowsModel::fetchMore(const QModelIndex &parent)
{
    if (parent.isValid())
        return;
    // Reads only when no fetched rows are waiting to be announced.
    if (m_query->fetchedRows() <= m_rows && !m_failed) {
        try {
            m_query->fetchMore(256);
        } catch (const Error &e) {
            // The list stops here, and says so once (the box's own event loop may ask again).
            m_failed = true;
            sys::notify(sys::Notice::Error, readFailureText(e.message()));
        }
    }
    const int have = m_query->fetchedRows();
    if (have > m_rows) {
        // The range is inclusive: going from 256 to 512 rows announces 256 to 511.
        beginInsertRows({}, m_rows, have - 1);
        m_rows = have;
        endInsertRows();
    }
}

} // namespace db
