/*
 * Presents the rows of a query as a Qt model with chosen columns, titles and formats, and adds
 * helpers for database errors and for writing a picked value into another window. load() opens a
 * new query and swaps it in only when that succeeded; it also remembers the statement so that
 * reload() can run it again. The query and the rows model built on it are replaced together, rows
 * first.
 */
#include "backoffice/shared/list_model.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/db/rowsmodel.h"
#include "platform/ui/msg.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace lists
{

ListModel::ListModel(db::Connection &connection, const QVector<ListColumn> &columns, QObject *parent)
    : QIdentityProxyModel(parent), m_connection(connection), m_columns(columns)
{
}

ListModel::~ListModel()
{
    // The proxy lets go of the rows before they are deleted. The query, being a member, is
    // destroyed after this body and so outlives the rows built on it.
    setSourceModel(nullptr);
    delete m_rows;
}

void ListModel::load(const QString &sql, const ListParams &params, const QStringList &parkingOrder)
{
    auto query = std::make_unique<db::Query>(m_connection, sql);
    for (const auto &p : params)
        query->bind(p.first, p.second);
    if (!parkingOrder.isEmpty())
        query->setParkingOrder(parkingOrder);
    // The list shown is let go at once rather than read on when the new one opens.
    if (m_query)
        m_query->park();
    query->open(); // throws: the old rows stay

    auto *rows = new db::RowsModel(query.get(), this);
    QStringList visible;
    for (const ListColumn &c : m_columns) {
        visible << c.field;
        rows->setTitle(c.field, c.title);
        if (!c.format.isEmpty())
            rows->setFormat(c.field, c.format);
    }
    rows->setVisibleColumns(visible);

    // The order matters: the proxy moves to the new rows, then the old rows go, and last the
    // assignment to m_query frees the query they were built on.
    setSourceModel(rows);
    delete m_rows;
    m_rows = rows;
    m_query = std::move(query);
    m_sql = sql;
    m_params = params;
    m_parkingOrder = parkingOrder;
}

// Returns the row to select after running the last statement again: the one with this id, else
// oldRow clamped to the list, or -1 if the list is empty. With 5 rows and no match, an oldRow of 7
// gives 4.
int ListModel::reload(qint64 id, int oldRow)
{
    load(m_sql, m_params, m_parkingOrder);
    if (rowCount() == 0)
        return -1;
    if (id >= 0) {
        for (int r = 0;; ++r) {
            // Rows arrive in portions, so more are fetched until row r exists or the end is
            // reached. An id that is gone therefore reads in the whole list.
            while (r >= rowCount() && canFetchMore({}))
                fetchMore({});
            if (r >= rowCount())
                break;
            if (idAt(r) == id)
                return r;
        }
    }
    return qBound(0, oldRow, rowCount() - 1);
}

QVariant ListModel::value(int row, const QString &field) const
{
    if (!m_rows || row < 0 || row >= rowCount())
        return {};
    return m_rows->rawValue(row, field);
}

// Gives -1 for a bad row or a null id, and reload() takes a negative id as nothing to look for.
qint64 ListModel::idAt(int row) const
{
    const QVariant v = value(row, QStringLiteral("id"));
    return v.isNull() ? -1 : v.toLongLong();
}

QVariant ListModel::data(const QModelIndex &index, int role) const
{
    if (role == Qt::DisplayRole && index.isValid() && index.column() < m_columns.size() &&
        m_columns[index.column()].flag) {
        // Asks for the edit value, as the test needs a number and not display text. Null converts
        // to 0 and shows 否.
        const QVariant v = QIdentityProxyModel::data(index, Qt::EditRole);
        return v.toLongLong() != 0 ? QStringLiteral("是") : QStringLiteral("否");
    }
    return QIdentityProxyModel::data(index, role);
}

// Prefers the text of the failed step, then the caller's text, then the database message.
void showDbError(QWidget *parent, const db::Error &e, const QString &errorText)
{
    if (const auto *step = dynamic_cast<const db::StepError *>(&e); step && !step->stepText().isEmpty())
        ui::error(parent, step->stepText());
    else if (!errorText.isEmpty())
        ui::error(parent, errorText);
    else
        ui::error(parent, e.message());
}

bool writeInto(QWidget *opener, const QString &controlName, const QString &text, Caret caret)
{
    if (!opener)
        return false;
    // Only the opener's own controls: a dialog it has open (this picker) has boxes of the same names.
    QWidget *target = nullptr;
    for (QWidget *w : opener->findChildren<QWidget *>(controlName)) {
        if (w->window() == opener->window()) {
            target = w;
            break;
        }
    }
    if (!target)
        return false;
    if (auto *edit = qobject_cast<QLineEdit *>(target)) {
        // Read before setText(), which moves the cursor to the end. Keep then limits it to the new
        // length: position 8 in a text of 5 becomes 5.
        const int pos = edit->cursorPosition();
        edit->setText(text);
        if (caret == Caret::Keep)
            edit->setCursorPosition(qMin(pos, int(text.size())));
        else if (caret == Caret::SelectAll)
            edit->selectAll();
        else
            edit->setCursorPosition(int(text.size()));
    } else if (auto *combo = qobject_cast<QComboBox *>(target)) {
        if (combo->isEditable()) {
            combo->setEditText(text);
            if (caret == Caret::SelectAll && combo->lineEdit())
                combo->lineEdit()->selectAll();
        } else {
            // A fixed list can only show its own entries, so a missing text is appended first and
            // then selected.
            int i = combo->findText(text);
            if (i < 0) {
                combo->addItem(text);
                i = combo->count() - 1;
            }
            combo->setCurrentIndex(i);
        }
    } else if (auto *label = qobject_cast<QLabel *>(target)) {
        label->setText(text);
    } else if (auto *plain = qobject_cast<QPlainTextEdit *>(target)) {
        plain->setPlainText(text);
    } else if (auto *rich = qobject_cast<QTextEdit *>(target)) {
        rich->setPlainText(text);
    } else {
        return false;
    }
    return true;
}

} // namespace lists
