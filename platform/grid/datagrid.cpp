/*
 * Shows a model in a table view, with an optional footer row of sums, counts and texts below it
 * and optional sorting through a proxy. Callers and signals speak in rows of the model; toModelRow
 * and setCurrentRow convert from and to the view's rows. Footer cells are kept as requests, and
 * refreshFooter resolves them to columns anew on each footer change or model signal before it
 * hands the texts to the bar for painting. Columns are sized to their content until the model has
 * rows; after that the grid only widens them, for a changed footer text.
 */
#include "platform/grid/datagrid.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/db/rowsmodel.h"
#include "platform/grid/sorted_rows.h"

#include <QAbstractProxyModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>
#include <utility>

namespace grid
{

namespace
{

// The footer row: one cell under each shown column, at the column's place on screen.
class FooterBar : public QWidget
{
  public:
    FooterBar(QTableView *view, QWidget *parent) : QWidget(parent), m_view(view)
    {
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        QFont bold = font();
        bold.setBold(true);
        setFont(bold);
    }
    void setCells(const QStringList &texts, const QVector<Qt::Alignment> &alignments)
    {
        m_texts = texts;
        m_alignments = alignments;
        update();
    }
    void setFill(const QColor &fill)
    {
        m_fill = fill;
        update();
    }
    QSize sizeHint() const override { return {0, fontMetrics().height() + 8}; }
    QSize minimumSizeHint() const override { return sizeHint(); }
    // Room a cell keeps free left and right of its text, its line at the right included.
    static constexpr int LeftRoom = 4;
    static constexpr int RightRoom = 5;
    // 4 + 5 + 1 = 10, one pixel more than paintEvent takes off the cell: a text 50 wide asks for a
    // column of 60 and is drawn in a rectangle 51 wide.
    static constexpr int CellRoom = LeftRoom + RightRoom + 1;
    // The width a column needs to show `text` whole in its cell.
    int widthFor(const QString &text) const
    {
        // An empty text asks for no room at all, so it does not widen a column.
        return text.isEmpty() ? 0 : fontMetrics().horizontalAdvance(text) + CellRoom;
    }
    // The text of a column's cell as painted: cut short with "…" where the column is too narrow.
    QString shownText(int column) const
    {
        // Takes off the same room that widthFor adds, so a column of exactly that width shows its
        // text uncut.
        const int room = m_view->horizontalHeader()->sectionSize(column) - CellRoom;
        return fontMetrics().elidedText(m_texts.value(column), Qt::ElideRight, room);
    }

  protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const QColor line = palette().color(QPalette::Mid);
        p.fillRect(rect(), m_fill.isValid() ? m_fill : palette().color(QPalette::Window).darker(104));
        p.setPen(line);
        p.drawLine(0, 0, width(), 0);
        const QHeaderView *header = m_view->horizontalHeader();
        // The view and the bar have the same parent: the viewport's origin mapped to it, less the
        // bar's own x, is the viewport's left edge in the bar's coordinates.
        const int x0 = m_view->viewport()->mapTo(parentWidget(), QPoint(0, 0)).x() - x();
        // Columns scrolled partly out of view start left of the viewport or end right of it; the
        // clip keeps them off the view's frame and the strip under the vertical scroll bar.
        p.setClipRect(QRect(x0, 0, m_view->viewport()->width(), height()));
        for (int c = 0; c < header->count(); ++c) {
            if (header->isSectionHidden(c))
                continue;
            // The header's position already includes the scroll offset: scrolled by 30, a column
            // that starts at 100 is drawn at x0 + 70. As c is the logical index, a moved column
            // takes its text along.
            const QRect cell(x0 + header->sectionViewportPosition(c), 0, header->sectionSize(c), height());
            p.setPen(line);
            p.drawLine(cell.right(), 1, cell.right(), height());
            const QString text = m_texts.value(c);
            if (text.isEmpty())
                continue;
            const QRect inner = cell.adjusted(LeftRoom, 1, -RightRoom, 0);
            p.setPen(palette().color(QPalette::WindowText));
            p.drawText(inner, int(m_alignments.value(c, Qt::AlignLeft) | Qt::AlignVCenter), shownText(c));
        }
    }

  private:
    QTableView *m_view;
    QStringList m_texts;
    QVector<Qt::Alignment> m_alignments;
    QColor m_fill;
};

} // namespace

// Puts the value in place of %1, or after the pattern when it has no %1. With the value "12",
// "Sum: %1 pcs" gives "Sum: 12 pcs", "Sum: " gives "Sum: 12" and an empty pattern gives "12".
QString applyPattern(const QString &pattern, const QString &value)
{
    if (pattern.isEmpty())
        return value;
    if (pattern.contains(QLatin1String("%1")))
        return pattern.arg(value);
    return pattern + value;
}

DataGrid::DataGrid(QWidget *parent) : QWidget(parent)
{
    m_view = new QTableView(this);
    m_view->setObjectName(QStringLiteral("view"));
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setAlternatingRowColors(true);
    m_view->setShowGrid(true);
    m_view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_view->setWordWrap(false);
    m_view->verticalHeader()->hide();
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 8);
    m_view->horizontalHeader()->setHighlightSections(false);
    m_view->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    m_view->horizontalHeader()->setMinimumSectionSize(24);
    // Lets eventFilter take the Enter key before the view handles it.
    m_view->installEventFilter(this);

    m_footer = new FooterBar(m_view, this);
    m_footer->setObjectName(QStringLiteral("footer"));
    m_footer->hide();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_view);
    layout->addWidget(m_footer);

    QHeaderView *header = m_view->horizontalHeader();
    // The bar asks the header for positions only while it paints, so whatever moves, resizes or
    // scrolls the columns has to repaint it.
    auto repaint = [this] { m_footer->update(); };
    connect(header, &QHeaderView::sectionResized, m_footer, repaint);
    connect(header, &QHeaderView::sectionMoved, m_footer, repaint);
    connect(header, &QHeaderView::geometriesChanged, m_footer, repaint);
    connect(m_view->horizontalScrollBar(), &QScrollBar::valueChanged, m_footer, repaint);
    connect(m_view->horizontalScrollBar(), &QScrollBar::rangeChanged, m_footer, repaint);
    connect(m_view, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            emit rowActivated(toModelRow(index.row()));
    });
}

DataGrid::~DataGrid() = default;

void DataGrid::setModel(QAbstractItemModel *model)
{
    // Cuts every link from the old model to this grid; otherwise its signals would still refresh
    // the footer, and its destruction would clear the pointer to the new model.
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    m_sized = false;
    if (m_model) {
        // The grid does not delete the model, which may go first; the null pointer then tells the
        // other methods that there is none.
        connect(m_model, &QObject::destroyed, this, [this] { m_model = nullptr; });
        connect(m_model, &QAbstractItemModel::modelReset, this, &DataGrid::refreshFooter);
        // A db::RowsModel gets rows as the view scrolls; its sums already cover the whole
        // query, so only a reset changes them. Other models can change under the footer.
        if (!qobject_cast<db::RowsModel *>(m_model)) {
            connect(m_model, &QAbstractItemModel::rowsInserted, this, &DataGrid::refreshFooter);
            connect(m_model, &QAbstractItemModel::rowsRemoved, this, &DataGrid::refreshFooter);
            connect(m_model, &QAbstractItemModel::dataChanged, this, &DataGrid::refreshFooter);
        }
        connect(m_model, &QAbstractItemModel::columnsInserted, this, &DataGrid::refreshFooter);
        connect(m_model, &QAbstractItemModel::columnsRemoved, this, &DataGrid::refreshFooter);
        connect(m_model, &QAbstractItemModel::headerDataChanged, this, &DataGrid::refreshFooter);
    }
    // The view takes the model first, because the footer and the sizing work on its header
    // sections and keepARow on its current index.
    attachView();
    refreshFooter();
    sizeColumns();
    keepARow();
}

void DataGrid::setFooterColor(const QColor &color)
{
    // The constructor puts a FooterBar into m_footer, so the cast needs no check.
    static_cast<FooterBar *>(m_footer)->setFill(color);
}

// Leaves a valid current row alone, so it can run after every reset and insert. The first view row
// is converted because setCurrentRow takes a model row: under a sort, model row 7 may be shown
// first.
void DataGrid::keepARow()
{
    // Like a data set's cursor, a list with rows always has a current row: the first shown.
    if (m_model && m_model->rowCount() > 0 && !m_view->currentIndex().isValid())
        setCurrentRow(toModelRow(0));
}

void DataGrid::attachView()
{
    // The same model or proxy can stay shown from one call to the next; without this, each call
    // would add another set of links and the handlers would run several times per signal.
    for (const auto &c : std::as_const(m_viewModelLinks))
        disconnect(c);
    m_viewModelLinks.clear();
    if (m_proxy) {
        m_proxy->setSourceModel(m_model);
        m_view->setModel(m_proxy);
    } else {
        m_view->setModel(m_model);
    }
    // After the view's own handlers, which clear the current row on a reset, and after the
    // view has taken new rows, so that sizing the columns measures them.
    if (QAbstractItemModel *shown = m_view->model()) {
        m_viewModelLinks << connect(shown, &QAbstractItemModel::modelReset, this, &DataGrid::keepARow);
        m_viewModelLinks << connect(shown, &QAbstractItemModel::rowsInserted, this, &DataGrid::keepARow);
        m_viewModelLinks << connect(shown, &QAbstractItemModel::modelReset, this, &DataGrid::sizeColumns);
        m_viewModelLinks << connect(shown, &QAbstractItemModel::rowsInserted, this, &DataGrid::sizeColumns);
    }
}

void DataGrid::setSortable(bool on)
{
    if (on == isSortable())
        return;
    QHeaderView *header = m_view->horizontalHeader();
    if (on) {
        m_proxy = new SortedRows(this);
        // No column is marked as sorted to begin with. This comes before the signal is connected,
        // so it starts no sort.
        header->setSortIndicator(-1, Qt::AscendingOrder);
        header->setSortIndicatorShown(true);
        header->setSectionsClickable(true);
        connect(header, &QHeaderView::sortIndicatorChanged, this, [this](int column, Qt::SortOrder order) {
            if (m_proxy)
                m_proxy->sort(column, order);
        });
    } else {
        // Removes the lambda connected above, found by its context object; if it stayed, switching
        // sorting on again would sort twice per click.
        disconnect(header, &QHeaderView::sortIndicatorChanged, this, nullptr);
        header->setSortIndicatorShown(false);
        // The view lets go of the proxy before it is deleted; attachView then gives it the model
        // directly.
        m_view->setModel(nullptr);
        delete m_proxy;
        m_proxy = nullptr;
    }
    attachView();
}

// Shows the arrow for an order the rows already have, without sorting them; does nothing unless
// the grid is sortable.
void DataGrid::markSortedBy(int column, Qt::SortOrder order)
{
    if (!m_proxy)
        return;
    // The rows are shown in the order they come in.
    m_proxy->sort(-1);
    QHeaderView *header = m_view->horizontalHeader();
    // A changed indicator emits sortIndicatorChanged, and its handler would sort the proxy by this
    // column after all.
    const QSignalBlocker quiet(header);
    header->setSortIndicator(column, order);
}

// Loads all rows of a model that fetches them in portions. A proxy's source is filled first, since
// the proxy can only show rows its source has.
void fetchAllRows(QAbstractItemModel *model)
{
    if (!model)
        return;
    if (auto *proxy = qobject_cast<QAbstractProxyModel *>(model))
        fetchAllRows(proxy->sourceModel());
    if (auto *rows = qobject_cast<db::RowsModel *>(model)) {
        // One read of the whole query, then the model takes the rows in one step.
        try {
            rows->query()->fetchAll();
        } catch (const db::Error &) {
            // The statement was ended under us: the rows read so far are all there is.
        }
    }
    // Ends when a fetch adds nothing, as a model that goes on reporting more rows would otherwise
    // loop forever. The start value -1 matches no row count, so even an empty model gets its first
    // fetch.
    int count = -1;
    while (model->canFetchMore({}) && model->rowCount() != count) {
        count = model->rowCount();
        model->fetchMore({});
    }
}

// Negative rows mean "none" and pass through unchanged; without a proxy, view rows and model rows
// are the same.
int DataGrid::toModelRow(int viewRow) const
{
    if (viewRow < 0 || !m_proxy)
        return viewRow;
    return m_proxy->mapToSource(m_proxy->index(viewRow, 0)).row();
}

int DataGrid::currentRow() const
{
    const QModelIndex index = m_view->currentIndex();
    return index.isValid() ? toModelRow(index.row()) : -1;
}

// Takes a model row. A negative one clears the current row; one past the end, after fetching what
// there is, leaves the current row as it was.
void DataGrid::setCurrentRow(int row)
{
    if (!m_model || row < 0) {
        m_view->clearSelection();
        m_view->setCurrentIndex({});
        return;
    }
    // Fetches only as far as needed: at 100 rows a fetch, row 250 of a model still empty takes
    // three rounds. The loop also ends when a fetch brings no rows.
    int have = -1;
    while (row >= m_model->rowCount() && m_model->canFetchMore({}) && m_model->rowCount() != have) {
        have = m_model->rowCount();
        m_model->fetchMore({});
    }
    if (row >= m_model->rowCount())
        return;
    // The view cannot scroll to a cell in a hidden column, so the first visible one is used; if
    // all are hidden, the search stops at the last.
    int column = 0;
    while (column < m_model->columnCount() - 1 && m_view->isColumnHidden(column))
        ++column;
    QModelIndex index = m_model->index(row, column);
    if (m_proxy)
        index = m_proxy->mapFromSource(index);
    m_view->setCurrentIndex(index);
    m_view->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_view->scrollTo(index);
}

void DataGrid::setFooter(const QString &column, Footer kind, const QString &text)
{
    // Replaces only a cell set by name. One set by number for the same column stays, and the text
    // of whichever was added later is shown. The index steps back on removal because the next cell
    // moves into the freed place.
    for (int i = 0; i < m_footerCells.size(); ++i)
        if (m_footerCells[i].index < 0 && m_footerCells[i].name.compare(column, Qt::CaseInsensitive) == 0)
            m_footerCells.remove(i--);
    // The index -1 marks a cell set by name. Its column is looked up at each refresh, so it can be
    // set before the model is.
    if (kind != Footer::None)
        m_footerCells.append({column, -1, kind, text});
    refreshFooter();
}

void DataGrid::setFooter(int column, Footer kind, const QString &text)
{
    for (int i = 0; i < m_footerCells.size(); ++i)
        if (m_footerCells[i].index == column)
            m_footerCells.remove(i--);
    // Tied to the position: if the model's columns change, the cell stays with the number,
    // whichever column is there then.
    if (kind != Footer::None)
        m_footerCells.append({QString(), column, kind, text});
    refreshFooter();
}

void DataGrid::clearFooter()
{
    m_footerCells.clear();
    refreshFooter();
}

// Tries the column names of a db::RowsModel first, then the titles in the header without regard to
// case, so either can be given. Of several equal titles the one with the lowest column number is
// taken; -1 means no match.
int DataGrid::resolveName(const QString &name) const
{
    if (!m_model)
        return -1;
    if (auto *rows = qobject_cast<db::RowsModel *>(m_model)) {
        const int column = rows->columnOf(name);
        if (column >= 0)
            return column;
    }
    for (int c = 0; c < m_model->columnCount(); ++c)
        if (m_model->headerData(c, Qt::Horizontal).toString().compare(name, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

// A column the model lacks gives -1, but the request is kept: a cell for column 5 is skipped while
// there are three columns and appears once there are six.
int DataGrid::resolve(const FooterCell &cell) const
{
    const int column = cell.index >= 0 ? cell.index : resolveName(cell.name);
    return m_model && column >= 0 && column < m_model->columnCount() ? column : -1;
}

QString DataGrid::footerText(const QString &column) const
{
    // An unknown name resolves to -1, for which value() returns an empty string.
    return m_texts.value(resolveName(column));
}

QString DataGrid::footerText(int column) const
{
    return m_texts.value(column);
}

QString DataGrid::shownFooterText(int column) const
{
    return static_cast<FooterBar *>(m_footer)->shownText(column);
}

void DataGrid::refreshFooter()
{
    // Fetching rows and reading the query can make the model send signals that lead back here; the
    // guard stops that recursion.
    if (m_refreshing)
        return;
    m_refreshing = true;
    const int columns = m_model ? m_model->columnCount() : 0;
    QStringList texts(columns);
    QVector<Qt::Alignment> alignments(columns, Qt::AlignLeft);
    bool counts = false;
    for (const FooterCell &cell : std::as_const(m_footerCells))
        counts = counts || cell.kind == Footer::Sum || cell.kind == Footer::Count;
    if (m_model && !m_footerCells.isEmpty()) {
        // Every row counts, not only those the view has fetched so far.
        auto *rowsModel = qobject_cast<db::RowsModel *>(m_model);
        db::Query *query = rowsModel ? rowsModel->query() : nullptr;
        int rowCount = 0;
        if (!counts) {
            // Texts only: no row needs to be read.
        } else if (query) {
            try {
                query->fetchAll();
            } catch (const db::Error &) {
                // The statement was ended under us: the rows read so far are all we have.
            }
            rowCount = query->fetchedRows();
        } else {
            // Other models have no query to read from, so their rows are really loaded into the
            // model before they are counted.
            fetchAllRows(m_model);
            rowCount = m_model->rowCount();
        }
        for (const FooterCell &cell : std::as_const(m_footerCells)) {
            const int column = resolve(cell);
            if (column < 0)
                continue;
            switch (cell.kind) {
            case Footer::Sum: {
                double sum = 0;
                // Shown columns and query columns can be numbered differently, so the name links
                // them: shown column 1 may be query column 4. Reading from the query also reaches
                // rows the model has not taken yet.
                const int source = query ? query->columnIndex(rowsModel->columnName(column)) : -1;
                for (int r = 0; r < rowCount; ++r) {
                    const QVariant v = query ? query->value(r, source) : m_model->index(r, column).data(Qt::EditRole);
                    bool ok = false;
                    // Nulls and texts that are no number leave ok false and add nothing: 2.5,
                    // null, "abc" and 4 sum to 6.5.
                    const double d = v.isNull() ? 0 : v.toDouble(&ok);
                    if (ok)
                        sum += d;
                }
                texts[column] = applyPattern(cell.text, db::RowsModel::formatNumber(sum, QStringLiteral("0.##")));
                alignments[column] = Qt::AlignRight;
                break;
            }
            case Footer::Count:
                texts[column] = applyPattern(cell.text, QString::number(rowCount));
                alignments[column] = Qt::AlignRight;
                break;
            case Footer::Text:
                texts[column] = cell.text;
                break;
            // Differs from Text only in its alignment, which matches that of sums and counts.
            case Footer::Given:
                texts[column] = cell.text;
                alignments[column] = Qt::AlignRight;
                break;
            case Footer::None:
                break;
            }
        }
    }
    // widenToFooter reads the new texts from m_texts and compares them with the old ones, so the
    // exchange has to come before it.
    const QStringList before = std::exchange(m_texts, texts);
    static_cast<FooterBar *>(m_footer)->setCells(texts, alignments);
    // Depends on the cells asked for, not on the texts: the bar stays visible even when no cell
    // finds its column.
    m_footer->setVisible(!m_footerCells.isEmpty());
    widenToFooter(before);
    m_refreshing = false;
}

void DataGrid::widenToFooter(const QStringList &before)
{
    // Only a text that changed: a column the user narrowed since keeps its width.
    const auto *bar = static_cast<FooterBar *>(m_footer);
    QHeaderView *header = m_view->horizontalHeader();
    // A model signal can arrive here before the header has taken over the new columns, so both
    // counts limit the loop.
    for (int c = 0; c < m_texts.size() && c < header->count(); ++c) {
        if (m_texts[c] == before.value(c))
            continue;
        // Only widens: a text 85 wide needs 95, so a column of 80 grows to 95 and one of 120
        // stays.
        const int needed = bar->widthFor(m_texts[c]);
        if (header->sectionSize(c) < needed)
            header->resizeSection(c, needed);
    }
}

void DataGrid::sizeColumns()
{
    // Once, when the first rows arrive; later the user's widths stay.
    if (m_sized || !m_model || m_model->columnCount() == 0)
        return;
    m_view->resizeColumnsToContents();
    // One long value may not take more than 320 pixels. The footer is fitted after this cap, so a
    // footer text that needs 350 still gets it.
    QHeaderView *header = m_view->horizontalHeader();
    for (int c = 0; c < header->count(); ++c)
        if (header->sectionSize(c) > 320)
            header->resizeSection(c, 320);
    // The footer's texts are shown whole too.
    widenToFooter({});
    // Stays false while the model is empty: the titles alone set the widths then, and the first
    // rows set them again.
    m_sized = m_model->rowCount() > 0;
}

bool DataGrid::eventFilter(QObject *watched, QEvent *event)
{
    // Enter does the same as a double click and reports the model row. Returning true keeps the
    // key from the view; without a current row it goes on as usual.
    if (watched == m_view && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && m_view->currentIndex().isValid()) {
            emit rowActivated(currentRow());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace grid
