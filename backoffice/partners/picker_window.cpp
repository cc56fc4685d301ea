/*
 * Builds the frame the pickers share: widgets, layout, list model and signal wiring, all driven by
 * the Setup a subclass passes in. Typing, activating a grid row and clicking the buttons lead to
 * virtual handlers, so the subclass decides what is queried and what a choice does. The rows live
 * in one model, which the subclass fills through rows() and addresses by the row numbers of
 * currentRow() and setCurrentRow().
 */
#include "backoffice/partners/picker_window.h"
#include "backoffice/core/logic/data_module.h"
#include "common/search_text.h"
#include "platform/grid/datagrid.h"
#include "platform/ui/form_parts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace partners
{

PickerWindow::PickerWindow(const Setup &setup, QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(setup.objectName);
    if (!setup.caption.isEmpty())
        setWindowTitle(setup.caption);
    // Created in tab order.
    auto makeGrid = [this] {
        m_grid = new grid::DataGrid(this);
        m_grid->setObjectName(QStringLiteral("dbgrdh1"));
    };
    // makeGrid runs exactly once, here or after the search box. The layout below is the same
    // either way; just the tab order changes.
    if (setup.gridFirst)
        makeGrid();
    m_searchLabel = ui::form::label(this, "lbl1", setup.searchLabel);
    m_search = ui::form::edit(this, "edt1");
    m_search->setMaxLength(shop::MaxSearchLength);
    if (!setup.gridFirst)
        makeGrid();
    m_addButton = ui::form::button(this, setup.addButton, setup.addText);
    m_modifyButton = ui::form::button(this, setup.modifyButton, QStringLiteral("修改"));
    m_chooseButton = ui::form::button(this, setup.chooseButton, QStringLiteral("确定"));
    m_quitButton = ui::form::button(this, setup.quitButton, QStringLiteral("退出"));

    auto *top = new QHBoxLayout;
    top->addWidget(m_searchLabel);
    top->addWidget(m_search, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_grid, 1);
    layout->addLayout(ui::form::buttonRow({m_addButton, m_modifyButton}, {m_chooseButton, m_quitButton}));
    resize(560, 340);

    // Takes the connection at once, so the data module must exist before a picker is created.
    m_rows = new lists::ListModel(DataModule::instance()->connection(), setup.columns, this);
    m_grid->setModel(m_rows);

    // The handlers are pure virtual here. The signals come after construction, when the calls
    // reach the subclass.
    connect(m_search, &QLineEdit::textChanged, this, &PickerWindow::searchAsTyped);
    connect(m_grid, &grid::DataGrid::rowActivated, this, &PickerWindow::chooseCurrent);
    connect(m_chooseButton, &QPushButton::clicked, this, &PickerWindow::chooseCurrent);
    connect(m_addButton, &QPushButton::clicked, this, &PickerWindow::addRecord);
    connect(m_modifyButton, &QPushButton::clicked, this, &PickerWindow::modifyCurrent);
    connect(m_quitButton, &QPushButton::clicked, this, &QDialog::reject);
}

QWidget *PickerWindow::openerWindow() const
{
    return parentWidget() ? parentWidget()->window() : nullptr;
}

void PickerWindow::placeBesideOpener(QPoint offset)
{
    // Without a parent window the picker stays where it is.
    if (QWidget *opener = openerWindow())
        move(opener->pos() + offset);
}

int PickerWindow::currentRow() const
{
    const int row = m_grid->currentRow();
    // A grid row counts only if the model has it: with 3 rows, 0 to 2 pass, while an empty list
    // gives -1.
    return row >= 0 && row < m_rows->rows() ? row : -1;
}

void PickerWindow::setCurrentRow(int row)
{
    m_grid->setCurrentRow(row);
}

QString PickerWindow::searchText() const
{
    return m_search->text();
}

} // namespace partners
