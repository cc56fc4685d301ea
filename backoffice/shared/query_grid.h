#pragma once
#include "backoffice/shared/logic/statement.h"
#include "platform/grid/datagrid.h"

#include <QObject>
#include <QPointer>
#include <memory>

namespace db
{
class Query;
class RowsModel;
} // namespace db

namespace lists
{

// A column of a result list: the field, its title, its number format ("0.##"; empty for
// none) and its footer.
struct ResultColumn {
    const char *field;
    const char *title;
    const char *format = nullptr;
    grid::Footer footer = grid::Footer::None;
    const char *footerText = nullptr; // pattern of a count or sum ("共计: %1 单")
};

// A read-only list of the query windows: a DataGrid (named as the form names it) showing the
// rows of one statement on the program's connection, with fixed columns and footers. A new
// statement replaces the rows only once it has opened: a failing one leaves the rows that were
// shown.
class QueryGrid : public QObject
{
    Q_OBJECT
  public:
    QueryGrid(QWidget *parent, const char *objectName, const QVector<ResultColumn> &columns);
    ~QueryGrid() override;

    grid::DataGrid *grid() const { return m_grid; }

    // Throws db::Error; the rows shown then stay as they were. A long list gives the order it can
    // be parked and resumed by (db::Query::setParkingOrder).
    void load(const Statement &statement, const QStringList &parkingOrder = {});
    void clear();
    // The list is about to be replaced: its statement is let go at once (parked without reading
    // ahead when it has a parking order), so that the statements that make the next list do
    // not read this one on. The rows shown stay and scroll on as before.
    void parkRows();
    // Runs the statement again and returns to the row with the same `keyColumn` value (or the
    // nearest one). Throws db::Error.
    void refreshKeepingRow(const QString &keyColumn);
    // Replaces a column for the loads that follow (a column whose field a window sets on show).
    void setColumn(int index, const ResultColumn &column);

    bool hasRows() const;
    // Rows read so far (a list that is still being read has more).
    int rowCount() const;
    int currentRow() const;
    QVariant value(int row, const QString &field) const;
    // The place of a field among the columns (-1 when not shown).
    int columnOf(const QString &field) const;

  Q_SIGNALS:
    // The current row moved (also to the first row of a newly loaded list); -1 when empty.
    void currentRowChanged(int row);

  private:
    void show(std::unique_ptr<db::Query> query, db::RowsModel *rows);
    // The counts and sums of the footer, over every row of the list. Throws db::Error.
    void showFooter(const Statement &statement);

    QPointer<grid::DataGrid> m_grid;
    QVector<ResultColumn> m_columns;
    std::unique_ptr<db::Query> m_query;
    db::RowsModel *m_rows = nullptr;
    QMetaObject::Connection m_currentLink;
};

} // namespace lists
