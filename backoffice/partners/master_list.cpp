/*
 * Runs a master-data list window: the constructor builds the controls from a setup record,
 * connects them and fills the grid, and afterwards each action works on the one row model behind
 * the grid. Show-all and search compose a SELECT and pass it to open(), which loads the model and
 * goes to the first row; after a save or a delete, refreshList() reloads the model instead, so the
 * current filter stays. Derived classes supply the entry dialogs, the checks and the delete
 * itself. Database errors from these steps are caught in the action that ran them and shown with
 * that action's text from the setup.
 */
#include "backoffice/partners/master_list.h"
#include "backoffice/core/logic/data_module.h"
#include "common/search_text.h"
#include "platform/db/error.h"
#include "platform/grid/datagrid.h"
#include "platform/grid/gridprint.h"
#include "platform/ui/form_parts.h"
#include "platform/ui/msg.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

namespace partners
{

MasterList::MasterList(const MasterListSetup &setup, QWidget *parent) : QDialog(parent), m_setup(setup)
{
    setObjectName(setup.objectName);
    setWindowTitle(setup.caption);
    // A default-constructed QSize is invalid, so a setup that gives no size leaves the window
    // resizable.
    if (setup.size.isValid())
        setFixedSize(setup.size);

    m_topPanel = new QFrame(this);
    m_topPanel->setObjectName(QStringLiteral("pnl1"));
    m_addButton = ui::form::pictureButton(m_topPanel, "btn6", QStyle::SP_FileDialogNewFolder, QStringLiteral("增加"));
    m_modifyButton =
        ui::form::pictureButton(m_topPanel, "btn5", QStyle::SP_FileDialogDetailedView, QStringLiteral("修改"));
    m_deleteButton = ui::form::pictureButton(m_topPanel, "btn4", QStyle::SP_TrashIcon, QStringLiteral("删除"));
    m_showAllButton = ui::form::pictureButton(m_topPanel, "btn3", QStyle::SP_BrowserReload, QStringLiteral("显示全部"));
    m_printButton =
        ui::form::pictureButton(m_topPanel, "btn2", QStyle::SP_FileDialogContentsView, QStringLiteral("打印"));
    m_closeButton = ui::form::pictureButton(m_topPanel, "btn1", QStyle::SP_DialogCloseButton, QStringLiteral("关闭"));
    m_searchLabel = ui::form::label(m_topPanel, "lbl1", setup.searchLabel);
    m_search = ui::form::edit(m_topPanel, "edt1");
    m_search->setMaxLength(shop::MaxSearchLength);
    m_searchButton = ui::form::button(m_topPanel, "btn7", setup.searchButton);

    auto *top = new QHBoxLayout(m_topPanel);
    for (QPushButton *b : {m_addButton, m_modifyButton, m_deleteButton, m_showAllButton, m_printButton, m_closeButton})
        top->addWidget(b);
    top->addSpacing(16);
    top->addWidget(m_searchLabel);
    top->addWidget(m_search, 1);
    top->addWidget(m_searchButton);

    m_grid = new grid::DataGrid(this);
    m_grid->setObjectName(QStringLiteral("dbgrdh1"));
    m_status = ui::form::statusBar(this, "stat1");

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_topPanel);
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_status);

    m_rows = new ListModel(connection(), setup.columns, this);
    m_grid->setModel(m_rows);

    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::close);
    connect(m_printButton, &QPushButton::clicked, this, &MasterList::printList);
    connect(m_showAllButton, &QPushButton::clicked, this, &MasterList::showAll);
    connect(m_deleteButton, &QPushButton::clicked, this, &MasterList::deleteCurrentRow);
    connect(m_modifyButton, &QPushButton::clicked, this, &MasterList::modifyCurrentRow);
    connect(m_addButton, &QPushButton::clicked, this, &MasterList::addRow);
    connect(m_searchButton, &QPushButton::clicked, this, &MasterList::search);
    connect(m_search, &QLineEdit::returnPressed, this, &MasterList::search);

    // Comes last because it needs the model and the grid in place. It reaches none of the virtual
    // hooks of this class, which matters because the derived part of the object does not exist
    // yet.
    showAll();
}

MasterList::~MasterList() = default;

db::Connection &MasterList::connection() const
{
    return DataModule::instance()->connection();
}

// The error has already been shown when this returns false, so showAll() and search() can ignore
// the result. A failed load leaves the grid's current row alone.
bool MasterList::open(const QString &sql, const ListParams &params, const QString &errorText)
{
    try {
        m_rows->load(sql, params);
    } catch (const db::Error &e) {
        showDbError(this, e, errorText);
        return false;
    }
    // An empty result gets -1, no current row, and that turns modify and delete into no-ops.
    setCurrentRow(m_rows->rows() > 0 ? 0 : -1);
    return true;
}

// The grid's row is checked against the model's row count, so a leftover index counts as no row:
// with 3 rows loaded, a grid row of 3 gives -1.
int MasterList::currentRow() const
{
    const int row = m_grid->currentRow();
    return row >= 0 && row < m_rows->rows() ? row : -1;
}

qint64 MasterList::currentId() const
{
    return m_rows->idAt(currentRow());
}

QVariant MasterList::current(const QString &field) const
{
    return m_rows->value(currentRow(), field);
}

void MasterList::setCurrentRow(int row)
{
    m_grid->setCurrentRow(row);
}

void MasterList::showStatus(const QString &text)
{
    m_status->showMessage(text);
}

void MasterList::refreshList(qint64 selectId)
{
    try {
        // Id and row number are arguments, so both are read from the old rows before reload()
        // runs. A saved id such as 42 is used as it stands; the default -1 falls back to the
        // current row's id. After a delete that id is gone from the table, which leaves the row
        // number as the only hint of the position.
        setCurrentRow(m_rows->reload(selectId >= 0 ? selectId : currentId(), currentRow()));
    } catch (const db::Error &e) {
        showDbError(this, e, m_setup.openError);
    }
}

void MasterList::printList()
{
    grid::PrintJob job = grid::GridPrint::jobFor(m_grid);
    job.title = m_setup.printTitle;
    job.dateText = m_setup.printLeft;
    job.rightText = m_setup.printDatePrefix + grid::GridPrint::today();
    grid::GridPrint::preview(this, job);
}

// Every row; also what the window shows when it opens.
void MasterList::showAll()
{
    open(QStringLiteral("SELECT * FROM ") + m_setup.table, {}, m_setup.openError);
}

// Each search field adds one condition and one parameter of the same name, all with the same
// pattern, joined by OR: two fields give "WHERE <first> OR <second>". The typed text travels only
// as a parameter value, while table and field names come from the setup and go into the SQL
// itself. The setup must name at least one field, otherwise nothing follows WHERE.
void MasterList::search()
{
    QStringList conditions;
    ListParams params;
    const QString pattern = shop::likePattern(m_search->text());
    for (const QString &f : m_setup.searchFields) {
        conditions << shop::likeCondition(f, f);
        params.append({f, pattern});
    }
    open(QStringLiteral("SELECT * FROM %1 WHERE %2").arg(m_setup.table, conditions.join(QStringLiteral(" OR "))),
         params, m_setup.searchError);
}

void MasterList::deleteCurrentRow()
{
    const int row = currentRow();
    if (row < 0)
        return;
    // Id and name are taken before any box opens, so the row deleted is the one the question
    // names, even if the current row changes meanwhile.
    const qint64 id = currentId();
    const QString name = current(m_setup.nameField).toString();

    // Refuse before asking: a row that documents use, or a seed row. When the check itself
    // fails nothing is deleted.
    Removal check;
    try {
        check = deleteCheck(id);
    } catch (const db::Error &e) {
        showDbError(this, e, m_setup.usageError);
        return;
    }
    // Only InUse and Protected stop here; any other answer of the check goes on to the question.
    if (check == Removal::InUse) {
        ui::information(this, m_setup.inUseText);
        return;
    }
    if (check == Removal::Protected) {
        ui::information(this, m_setup.protectedText);
        return;
    }

    if (ui::message(this, m_setup.deleteIcon, QStringLiteral("提示"), m_setup.deleteQuestion.arg(name),
                    ui::Buttons::OkCancel) != ui::Answer::Ok)
        return;
    if (!confirmMore())
        return;

    Removal done;
    try {
        done = remove(id);
    } catch (const db::Error &e) {
        showDbError(this, e, m_setup.deleteError);
        return;
    }
    // The result can differ from the first check, since time passed while the question was open.
    // Deleted and Missing need no message: either way the row is gone.
    if (done == Removal::InUse)
        ui::information(this, m_setup.inUseText);
    else if (done == Removal::Protected)
        ui::information(this, m_setup.protectedText);
    // Also runs after a refusal, so the list shows the current state of the table.
    refreshList();
}

// Derived classes can count on a current row inside modifyRow().
void MasterList::modifyCurrentRow()
{
    if (currentRow() < 0)
        return;
    modifyRow();
}

} // namespace partners
