#pragma once
#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <memory>

namespace db
{

class Query;

// A read-only table model over an opened query. Rows are fetched as the view scrolls; a long
// list gives its query a parking order (Query::setParkingOrder) so that it scrolls on after
// another program's saves from the row where it was.
// Column titles and display formats are set by column name.
class RowsModel : public QAbstractTableModel
{
    Q_OBJECT
  public:
    explicit RowsModel(Query *query, QObject *parent = nullptr); // does not own the query
    Query *query() const { return m_query; }

    void setTitle(const QString &column, const QString &title);
    // Columns shown, in order; empty = all columns of the query.
    void setVisibleColumns(const QStringList &columns);
    QStringList visibleColumns() const;
    // Columns shown, in order, each with its title.
    void setColumns(const QList<QPair<QString, QString>> &columnsAndTitles);
    // Display format for numbers: "0.##" (up to two decimals), "0.00", "0" and the like.
    void setFormat(const QString &column, const QString &format);

    // Runs the query again (same parameters) and resets the model.
    void refresh();
    // Closes the query: the model has no rows until the next refresh.
    void close();
    // Refresh and return to the row with the same value in `keyColumn` as `row` had;
    // when that row is gone, the nearest row by position. Returns the row (-1 when empty).
    int refreshKeepRow(const QString &keyColumn, int row);

    QString columnName(int column) const;
    int columnOf(const QString &name) const; // -1 when not shown
    QVariant rawValue(int row, const QString &column) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    // Fetches the next rows. A read error (kept by the query, see Query) is shown in a box
    // captioned "错误" with readFailureText(), and the list fetches nothing more until it is
    // refreshed.
    void fetchMore(const QModelIndex &parent) override;
    static QString readFailureText(const QString &engineMessage);

    static QString formatNumber(double value, const QString &format);

  private:
    int sourceColumn(int column) const;
    Query *m_query;
    QStringList m_visible;
    QHash<QString, QString> m_titles;
    QHash<QString, QString> m_formats;
    int m_rows = 0;
    bool m_failed = false;
};

} // namespace db
