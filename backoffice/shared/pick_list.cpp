/*
 * Runs a small dialog over one table, from which a name is chosen, added or deleted. The
 * constructor builds the grid and an empty model; openList() then reads the rows, and each later
 * change goes through refreshList(), which runs the same statement again and places the current
 * row. Choosing writes the name into the opener's window and accepts the dialog, while the
 * deletion itself is left to the derived list's removeRow().
 */
#include "backoffice/shared/pick_list.h"
#include "backoffice/core/logic/data_module.h"
#include "platform/db/error.h"
#include "platform/grid/datagrid.h"
#include "platform/ui/form_parts.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace lists
{

PickList::PickList(const PickListSetup &setup, QWidget *parent) : QDialog(parent), m_setup(setup)
{
    setObjectName(setup.objectName);
    setWindowTitle(setup.caption);
    m_topPanel = new QFrame(this);
    m_topPanel->setObjectName(QStringLiteral("pnl1"));
    m_grid = new grid::DataGrid(this);
    m_grid->setObjectName(QStringLiteral("dbgrdh1"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_topPanel);
    layout->addWidget(m_grid, 1);
    resize(320, 360);

    m_rows = new ListModel(DataModule::instance()->connection(),
                           {{QStringLiteral("id"), QStringLiteral("编号")}, {setup.nameField, setup.nameTitle}}, this);
    m_grid->setModel(m_rows);
    connect(m_grid, &grid::DataGrid::rowActivated, this, &PickList::chooseCurrent);
}

void PickList::openList()
{
    try {
        // A table name cannot be bound as a parameter, so it is joined into the text from the
        // setup.
        m_rows->load(QStringLiteral("SELECT * FROM ") + m_setup.table);
        setCurrentRow(m_rows->rows() > 0 ? 0 : -1);
    } catch (const db::Error &e) {
        showDbError(this, e);
    }
}

QPushButton *PickList::addCaptionButtons()
{
    QPushButton *add = ui::form::button(m_topPanel, "btn1", QStringLiteral("添加"));
    QPushButton *remove = ui::form::button(m_topPanel, "btn2", QStringLiteral("删除"));
    QPushButton *choose = ui::form::button(m_topPanel, "btn3", QStringLiteral("确定"));
    QPushButton *quit = ui::form::button(m_topPanel, "btn4", QStringLiteral("退出"));
    // Installs the panel's layout, and a widget holds just one: a window that calls this adds
    // further controls to that layout.
    auto *top = new QHBoxLayout(m_topPanel);
    for (QPushButton *button : {add, remove, choose, quit})
        top->addWidget(button);
    connect(remove, &QPushButton::clicked, this, &PickList::deleteCurrent);
    connect(choose, &QPushButton::clicked, this, &PickList::chooseCurrent);
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
    return add;
}

int PickList::currentRow() const
{
    // A row the model does not hold becomes -1, for which value() gives null and idAt() gives -1.
    const int row = m_grid->currentRow();
    return row >= 0 && row < m_rows->rows() ? row : -1;
}

void PickList::setCurrentRow(int row)
{
    m_grid->setCurrentRow(row);
}

void PickList::refreshList(qint64 selectId)
{
    try {
        // Both arguments are taken before the rows are read again. After an addition, the new id
        // is looked for; with -1, the current row's id is. After a deletion that id is gone, and
        // the old row number lets reload() settle on a near row.
        setCurrentRow(m_rows->reload(selectId >= 0 ? selectId : m_rows->idAt(currentRow()), currentRow()));
    } catch (const db::Error &e) {
        showDbError(this, e);
    }
}

void PickList::chooseCurrent()
{
    const QString name = m_rows->value(currentRow(), m_setup.nameField).toString();
    // The default number -1 fails this test, so nothing is written back, yet the dialog still
    // closes as accepted.
    if (m_openerNumber >= 0 && m_openerNumber < m_setup.targets.size() && parentWidget())
        writeInto(parentWidget()->window(), m_setup.targets[m_openerNumber], name, Caret::SelectAll);
    accept();
}

void PickList::deleteCurrent()
{
    const int row = currentRow();
    if (row < 0)
        return;
    try {
        removeRow(m_rows->idAt(row));
    } catch (const db::Error &e) {
        showDbError(this, e, m_setup.deleteError);
        // Skips the refresh, so a failed deletion leaves the list and its current row as they
        // were.
        return;
    }
    refreshList();
}

} // namespace lists
