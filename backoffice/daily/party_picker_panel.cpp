/*
 * Loads a list of parties into a panel floating over its parent, and hands the chosen row's id and
 * name on through a signal. popUp gives the focus to the grid's inner view, whose loss of focus is
 * watched by eventFilter to close the panel.
 */
#include "backoffice/daily/party_picker_panel.h"

#include "backoffice/daily/partner_record_dialogs.h"
#include "platform/db/error.h"
#include "platform/grid/datagrid.h"

#include <QEvent>
#include <QFocusEvent>
#include <QTableView>
#include <QVBoxLayout>

namespace daily
{

PartyPickerPanel::PartyPickerPanel(QWidget *parent, const char *name, const char *gridName,
                                   const QVector<lists::ListColumn> &columns, const QString &nameField)
    : QFrame(parent), m_nameField(nameField)
{
    setObjectName(QLatin1String(name));
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    m_rows = new lists::ListModel(connection(), columns, this);
    m_grid = listGrid(this, gridName, m_rows);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(m_grid);
    // The filter sits on the inner view because that is the widget popUp focuses; on the grid
    // itself it would miss the event.
    m_grid->view()->installEventFilter(this);
    connect(m_grid, &grid::DataGrid::rowActivated, this, &PartyPickerPanel::pick);
    hide();
}

void PartyPickerPanel::popUp(const lists::Statement &rows)
{
    try {
        m_rows->load(rows.sql, rows.params);
    } catch (const db::Error &e) {
        lists::showDbError(parentWidget(), e);
        return;
    }
    show();
    raise();
    m_grid->view()->setFocus();
}

bool PartyPickerPanel::eventFilter(QObject *watched, QEvent *event)
{
    // Focus lost to a popup, such as a menu opened from the view, does not count as leaving the
    // list.
    if (watched == m_grid->view() && event->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason)
        hide();
    return QFrame::eventFilter(watched, event);
}

void PartyPickerPanel::pick(int row)
{
    if (row < 0 || row >= m_rows->rows())
        return;
    const qint64 id = m_rows->idAt(row);
    const QString name = m_rows->value(row, m_nameField).toString();
    hide();
    Q_EMIT picked(id, name);
}

} // namespace daily
