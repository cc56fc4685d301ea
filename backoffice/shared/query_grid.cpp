#include "backoffice/shared/query_grid.h"
#include "backoffice/core/logic/data_module.h"
#include "platform/db/query.h"
#include "platform/db/rowsmodel.h"

#include <QItemSelectionModel>
#include <QTableView>

namespace lists
{

QueryGrid::QueryGrid(QWidget *parent, const char *objectName, const QVector<ResultColumn> &columns)
    : QObject(parent), m_grid(new grid::DataGrid(parent)), m_columns(columns)
{
    m_grid->setObjectName(QLatin1String(objectName));
    // The footer row stands from the start, also while the list is empty. Counts and sums are
    // worked out by the engine in one statement over the list (see load()); the grid shows them
    // as given texts, so it never reads a long list to its end for them.
    for (const ResultColumn &c : std::as_const(m_columns)) {
        const QString field = QLatin1String(c.field);
        const QString text = c.footerText ? QString::fromUtf8(c.footerText) : QString();
        if (c.footer == grid::Footer::Sum || c.footer == grid::Footer::Count)
            m_grid->setFooter(field, grid::Footer::Given, QString());
        else if (c.footer != grid::Footer::None)
            m_grid->setFooter(field, c.footer, text);
    }
}

QueryGrid::~QueryGrid()
{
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
    // The list shown is let go at once rather than read on when the new one opens.
    parkRows();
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
    for (const ResultColumn &c : std::as_const(m_columns))
        if (c.footer == grid::Footer::Sum || c.footer == grid::Footer::Count)
            m_grid->setFooter(QLatin1String(c.field), grid::Footer::Given, QString());
        else if (c.footer == grid::Footer::Text)
            m_grid->setFooter(QLatin1String(c.field), grid::Footer::Text, QString::fromUtf8(c.footerText));
    // The first rows are on screen before the footer is worked out over the whole list.
    if (m_grid->isVisible())
        m_grid->view()->viewport()->repaint();
    showFooter(statement);
}

void QueryGrid::parkRows()
{
    if (m_query)
        m_query->park();
}

void QueryGrid::showFooter(const Statement &statement)
{
    QStringList sums;
    for (const ResultColumn &c : std::as_const(m_columns))
        if (c.footer == grid::Footer::Sum)
            sums << QLatin1String(c.field);
    bool counted = false;
    for (const ResultColumn &c : std::as_const(m_columns))
        counted = counted || c.footer == grid::Footer::Count;
    if (sums.isEmpty() && !counted)
        return;
    const Statement footer = footerOf(statement, sums);
    // On the second connection: run on the list's own, it would park the list, reading a list
    // without a resume order (a year of lines) to its end.
    db::Query q(DataModule::instance()->readerConnection(), footer.sql);
    for (const auto &p : footer.params)
        q.bind(p.first, p.second);
    q.open();
    for (const ResultColumn &c : std::as_const(m_columns)) {
        const QString field = QLatin1String(c.field);
        const QString pattern = c.footerText ? QString::fromUtf8(c.footerText) : QString();
        QString value;
        if (c.footer == grid::Footer::Count)
            value = QString::number(q.value(0, QStringLiteral("n")).toLongLong());
        else if (c.footer == grid::Footer::Sum)
            value = db::RowsModel::formatNumber(q.value(0, field).toDouble(), QStringLiteral("0.##"));
        else
            continue;
        m_grid->setFooter(field, grid::Footer::Given, grid::applyPattern(pattern, value));
    }
}

void QueryGrid::clear()
{
    show(nullptr, nullptr);
}

void QueryGrid::show(std::unique_ptr<db::Query> query, db::RowsModel *rows)
{
    disconnect(m_currentLink);
    m_grid->setModel(rows);
    delete m_rows;
    m_rows = rows;
    m_query = std::move(query);
    if (QItemSelectionModel *selection = m_grid->view()->selectionModel())
        m_currentLink = connect(selection, &QItemSelectionModel::currentRowChanged, this,
                                [this] { emit currentRowChanged(currentRow()); });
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

} // namespace lists
