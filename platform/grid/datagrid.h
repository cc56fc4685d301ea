#pragma once
#include <QStringList>
#include <QVector>
#include <QWidget>

class QAbstractItemModel;
class QColor;
class QTableView;

namespace grid
{

class SortedRows;

// What the footer row shows under a column.
enum class Footer {
    None,
    Sum,   // the sum of the column over all rows ("0.##")
    Count, // the number of rows
    Text,  // a fixed text
    Given, // a count or sum worked out by the caller, as a text (aligned as sums are)
};

// A footer text from its pattern: "%1" stands for the value ("合计 %1 项"); a pattern without
// "%1" is put before the value; an empty one gives the value alone.
QString applyPattern(const QString &pattern, const QString &value);

// Fetches every row of a model that fetches lazily (a db::RowsModel reads its whole query
// at once; a proxy fetches its source).
void fetchAllRows(QAbstractItemModel *model);

// A read-only list: a table view with column titles from the model, whole-row single
// selection, alternating rows and row lines, and an optional footer row of sums, counts or
// texts that stays aligned to the columns (widths, order, horizontal scrolling).
//
// Rows are always rows of the model given to setModel(), also while the list is sorted.
//
// Sums and counts cover every row of the query, not only the rows the view has fetched so
// far: over a db::RowsModel the footer fetches the whole query once per refresh and sums
// its raw values; over another model it fetches all rows (fetchMore) and sums Qt::EditRole.
// The footer is refreshed when the model is reset and, for other models, when rows are
// inserted, removed or changed.
class DataGrid : public QWidget
{
    Q_OBJECT
  public:
    explicit DataGrid(QWidget *parent = nullptr);
    ~DataGrid() override;

    QTableView *view() const { return m_view; }
    void setModel(QAbstractItemModel *model); // does not take ownership
    QAbstractItemModel *model() const { return m_model; }

    // The current row of the model, -1 when the list is empty. As with a data set's cursor,
    // a list with rows always has one: the first row after a new model or a refresh.
    int currentRow() const;
    // Selects a row of the model (fetching further rows when needed) and scrolls to it;
    // -1 clears the selection; a row past the end is ignored.
    void setCurrentRow(int row);

    // Footer of a column, given by its field name (db::RowsModel) or its title, or by index.
    // For Sum and Count, `text` is an optional pattern: "%1" stands for the value
    // ("合计 %1 项"); a text without "%1" is put before the value. For Text it is the text.
    void setFooter(const QString &column, Footer kind, const QString &text = {});
    void setFooter(int column, Footer kind, const QString &text = {});
    void clearFooter();
    // The footer row's ground (the window colour, a little darker, by default).
    void setFooterColor(const QColor &color);
    bool hasFooter() const { return !m_footerCells.isEmpty(); }
    QString footerText(const QString &column) const;
    QString footerText(int column) const;
    // Footer texts of all model columns (empty where a column has none).
    QStringList footerTexts() const { return m_texts; }
    // A column's footer text as the footer row paints it: cut short with "…" where the column
    // is too narrow for it (the column is widened to its footer text when sized and whenever
    // that text changes).
    QString shownFooterText(int column) const;

    // Sorting by a click on a column title (off by default), see SortedRows: sorting first
    // fetches every row, so the order covers the whole list, and a list sorted stays sorted
    // through its refreshes and new models.
    void setSortable(bool on);
    bool isSortable() const { return m_proxy != nullptr; }
    // Shows the sort marker on `column` without sorting, for a list whose query already gives
    // its rows in that order; a click on that title then turns the order round.
    void markSortedBy(int column, Qt::SortOrder order);

  public Q_SLOTS:
    void refreshFooter();

  Q_SIGNALS:
    // Double-click or Enter on a row.
    void rowActivated(int row);

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    struct FooterCell {
        QString name;
        int index;
        Footer kind;
        QString text;
    };
    int resolve(const FooterCell &cell) const;
    int resolveName(const QString &name) const;
    void attachView();
    void sizeColumns();
    // Widens the columns too narrow for their footer text, of the texts that differ from `before`.
    void widenToFooter(const QStringList &before);
    void keepARow();
    void sortBy(int column);
    int toModelRow(int viewRow) const;

    QTableView *m_view;
    QWidget *m_footer;
    QAbstractItemModel *m_model = nullptr;
    SortedRows *m_proxy = nullptr;
    QVector<FooterCell> m_footerCells;
    QList<QMetaObject::Connection> m_viewModelLinks;
    QStringList m_texts;
    bool m_refreshing = false;
    bool m_sized = false;
};

} // namespace grid
