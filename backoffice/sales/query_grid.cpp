/*
 * Shows the result of a statement in a data grid and signals the current row to the window around
 * it. load() makes a query and a model from the statement and the column list, and show() swaps
 * them in for the old pair; clear() takes the same path with nothing to show. The model is built
 * on the query, so both are replaced together, the model going first.
 */
#include "backoffice/sales/query_grid.h"
#include "backoffice/core/data_module.h"
#include "platform/db/query.h"
#include "platform/db/rowsmodel.h"

#include <QItemSelectionModel>
#include <QTableView>

namespace sales
{

QueryGrid::QueryGrid(QWidget *parent, const char *objectName, std::initializer_list<ResultColumn> columns)
    : QObject(parent), m_grid(new grid::DataGrid(parent)), m_columns(columns)
{
    m_grid->setObjectName(QLatin1String(objectName));
    // The footer row stands from the start, also while the list is empty.
    for (const ResultColumn &c : std::as_const(m_columns))
        if (c.footer != grid::Footer::None)
            m_grid->setFooter(QLatin1String(c.field), c.footer,
                              c.footerText ? QString::fromUtf8(c.footerText) : QString());
}

QueryGrid::~QueryGrid()
{
    // The view lets go of the model before it is deleted, and the query goes last, as a member
    // destroyed after this body.
    if (m_grid)
        m_grid->setModel(nullptr);
    delete m_rows;
}

void QueryGrid::load(const Statement &statement, const QStringList &parkingOrder)
{
    auto query = std::make_unique<db::Query>(DataModule::instance()->connection(), statement.sql);
    if (!parkingOrder.isEmpty())
        query->setParkingOrder(parkingOrder);
    for (const auto &p : statement.params)
        query->bind(p.first, p.second);
    query->open(); // throws: the rows shown stay
    auto *rows = new db::RowsModel(query.get());
    QStringList visible;
    for (const ResultColumn &c : std::as_const(m_columns)) {
        const QString field = QLatin1String(c.field);
        visible << field;
        rows->setTitle(field, QString::fromUtf8(c.title));
        if (c.format)
            rows->setFormat(field, QLatin1String(c.format));
    }
    rows->setVisibleColumns(visible);
    show(std::move(query), rows);
}

void QueryGrid::clear()
{
    show(nullptr, nullptr);
}

void QueryGrid::show(std::unique_ptr<db::Query> query, db::RowsModel *rows)
{
    // The link belongs to the selection model of the outgoing rows. The old model is deleted once
    // the grid has the new one, and the old query only after the model built on it.
    disconnect(m_currentLink);
    m_grid->setModel(rows);
    delete m_rows;
    m_rows = rows;
    m_query = std::move(query);
    if (QItemSelectionModel *selection = m_grid->view()->selectionModel())
        m_currentLink = connect(selection, &QItemSelectionModel::currentRowChanged, this,
                                [this] { emit currentRowChanged(currentRow()); });
    // Sent by hand, because the selection model is linked only after the grid has its rows; -1
    // reports an empty list.
    emit currentRowChanged(currentRow());
}

void QueryGrid::refreshKeepingRow(const QString &keyColumn)
{
    if (!m_rows)
        return;
    const int row = m_rows->refreshKeepRow(keyColumn, currentRow());
    m_grid->setCurrentRow(row);
    emit currentRowChanged(currentRow());
}

void QueryGrid::setColumn(int index, const ResultColumn &column)
{
    // Changes the column list alone: rows on show keep their titles and formats until the next
    // load(), and the footer set up by the constructor stays.
    if (index >= 0 && index < m_columns.size())
        m_columns[index] = column;
}

int QueryGrid::rowCount() const
{
    return m_rows ? m_rows->rowCount() : 0;
}

bool QueryGrid::hasRows() const
{
    return m_rows && m_rows->rowCount() > 0;
}

int QueryGrid::currentRow() const
{
    return hasRows() ? m_grid->currentRow() : -1;
}

QVariant QueryGrid::value(int row, const QString &field) const
{
    if (!m_rows || row < 0 || row >= m_rows->rowCount())
        return {};
    return m_rows->rawValue(row, field);
}

int QueryGrid::columnOf(const QString &field) const
{
    for (int i = 0; i < m_columns.size(); ++i)
        if (field.compare(QLatin1String(m_columns[i].field), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

} // namespace sales
