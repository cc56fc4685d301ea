/*
 * Lists the operators in a grid and lets the user add, change or delete one. A single joined query
 * supplies both the visible columns and the hidden rights, so changing an operator needs no
 * further read: the current row is copied into a record and passed to the dialog. After a dialog
 * closes or a deletion succeeds, the list is read again. The model reads from the query held by
 * the window, and the grid shows that model, which fixes the order of cleanup.
 */
#include "backoffice/admin/operators_window.h"
#include "backoffice/admin/logic/operators_save.h"
#include "backoffice/admin/operator_dialog.h"
#include "backoffice/core/logic/data_module.h"
#include "backoffice/core/logic/rights.h"
#include "common/errors.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/db/rowsmodel.h"
#include "platform/grid/datagrid.h"
#include "platform/ui/modal.h"
#include "platform/ui/msg.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

OperatorsWindow::OperatorsWindow(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form40"));
    setWindowTitle(QStringLiteral("操作员管理"));

    auto *toolbar = new QWidget(this);
    toolbar->setObjectName(QStringLiteral("pnl1"));
    auto button = [this, toolbar](const char *name, QStyle::StandardPixmap icon, const QString &hint) {
        auto *b = new QPushButton(toolbar);
        b->setObjectName(QString::fromLatin1(name));
        b->setIcon(style()->standardIcon(icon));
        b->setIconSize(QSize(32, 32));
        b->setToolTip(hint);
        // Push buttons in a QDialog are auto-default, so Enter could otherwise press one of them
        // while the user works in the grid.
        b->setAutoDefault(false);
        return b;
    };
    m_addButton = button("btn4", QStyle::SP_FileDialogNewFolder, QStringLiteral("新增"));
    m_modifyButton = button("btn3", QStyle::SP_FileDialogDetailedView, QStringLiteral("修改"));
    m_deleteButton = button("btn2", QStyle::SP_TrashIcon, QStringLiteral("删除"));
    m_closeButton = button("btn1", QStyle::SP_DialogCloseButton, QStringLiteral("关闭"));
    auto *panel = new QHBoxLayout(toolbar);
    for (QPushButton *b : {m_addButton, m_modifyButton, m_deleteButton, m_closeButton})
        panel->addWidget(b);
    panel->addStretch();
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::close);
    connect(m_deleteButton, &QPushButton::clicked, this, &OperatorsWindow::deleteSelectedOperator);
    connect(m_modifyButton, &QPushButton::clicked, this, &OperatorsWindow::modifySelectedOperator);
    connect(m_addButton, &QPushButton::clicked, this, &OperatorsWindow::addOperator);

    m_grid = new grid::DataGrid(this);
    m_grid->setObjectName(QStringLiteral("dbgrdh1"));
    // Activating a row takes the same path as the 修改 button, including the administrator check.
    connect(m_grid, &grid::DataGrid::rowActivated, this, &OperatorsWindow::modifySelectedOperator);
    m_statusBar = new QStatusBar(this);
    m_statusBar->setObjectName(QStringLiteral("stat1"));
    m_statusBar->setSizeGripEnabled(false);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(toolbar);
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_statusBar);
    setFixedSize(620, 420);

    // Comes last because it uses the grid and the status bar, and may show an error on failure.
    openList();
}

// The grid is a child widget and outlives this body, so it must let go of the model before the
// model is deleted. The query, being a member, is destroyed after the body and thus after the
// model that points to it.
OperatorsWindow::~OperatorsWindow()
{
    m_grid->setModel(nullptr);
    delete m_operators;
}

// Opens the query and connects it to the grid through the model. If opening fails, the error is
// shown and the model is never created; the window still appears, and the methods that need a row
// return early.
void OperatorsWindow::openList()
{
    m_statusBar->showMessage(QStringLiteral("准备就绪"));
    try {
        // The left join keeps operators that have no qx row; their six rights columns are then
        // null. The aliases matter, because the rest of the class looks values up by these names.
        m_query = std::make_unique<db::Query>(
            DataModule::instance()->connection(),
            QStringLiteral("SELECT czy.id AS id, czy.mc AS mc, czy.zw AS zw, czy.pos AS pos, czy.gz AS gz, "
                           "qx.cggl AS cggl, qx.xsgl AS xsgl, qx.kcgl AS kcgl, qx.tjbb AS tjbb, qx.rcgl AS rcgl, "
                           "qx.qtcz AS qtcz FROM czy LEFT JOIN qx ON qx.czyid = czy.id ORDER BY czy.id"));
        m_query->open();
        m_operators = new db::RowsModel(m_query.get());
        // The rights columns stay out of sight but can still be read through rawValue().
        m_operators->setVisibleColumns({QStringLiteral("id"), QStringLiteral("mc"), QStringLiteral("zw"),
                                        QStringLiteral("pos"), QStringLiteral("gz")});
        m_operators->setTitle(QStringLiteral("id"), QStringLiteral("编号"));
        m_operators->setTitle(QStringLiteral("mc"), QStringLiteral("名称"));
        m_operators->setTitle(QStringLiteral("zw"), QStringLiteral("所任职位"));
        m_operators->setTitle(QStringLiteral("pos"), QStringLiteral("POS操作员"));
        m_operators->setTitle(QStringLiteral("gz"), QStringLiteral("POS柜长"));
        m_grid->setModel(m_operators);
        // Selecting the first row lets 修改 and 删除 work at once; an empty list has no row to select.
        if (m_operators->rowCount() > 0)
            m_grid->setCurrentRow(0);
    } catch (const db::Error &) {
        ui::error(this, shop::errorCode(shop::ErrorPrefix::English, QStringLiteral("400001")));
    }
}

void OperatorsWindow::refreshList()
{
    if (!m_operators)
        return;
    try {
        // Rows can shift when an operator is added or deleted, so the row to select is taken from
        // the refresh, which is given the id column and the row current before it.
        const int row = DataModule::instance()->refreshKeepRow(m_operators, QStringLiteral("id"), m_grid->currentRow());
        m_grid->setCurrentRow(row);
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}

bool OperatorsWindow::hasCurrentRow() const
{
    return m_operators && m_operators->rowCount() > 0 && m_grid->currentRow() >= 0;
}

// Gives an empty string when there is no model or no current row.
QString OperatorsWindow::currentText(const QString &column) const
{
    const int row = m_grid->currentRow();
    if (!m_operators || row < 0)
        return {};
    return m_operators->rawValue(row, column).toString();
}

// The administrator is turned away before the question is asked. The id is read once up front, so
// the check and the deletion use the same value. After a database error the list is left as it
// was.
void OperatorsWindow::deleteSelectedOperator()
{
    if (!hasCurrentRow())
        return;
    const QString id = currentText(QStringLiteral("id"));
    if (id == QLatin1String(admin::AdministratorId)) {
        ui::information(this, QStringLiteral("不能删除系统管理员。"));
        return;
    }
    if (!ui::askOkCancel(this, QStringLiteral("操作员“%1”将被删除，确定吗？").arg(currentText(QStringLiteral("mc")))))
        return;
    try {
        admin::deleteOperator(DataModule::instance()->connection(), id);
    } catch (const db::Error &e) {
        ui::error(this, e.message());
        return;
    }
    refreshList();
}

void OperatorsWindow::modifySelectedOperator()
{
    if (!hasCurrentRow())
        return;
    const QString id = currentText(QStringLiteral("id"));
    if (id == QLatin1String(admin::AdministratorId)) {
        ui::information(this, QStringLiteral("不能修改系统管理员。"));
        return;
    }
    const int row = m_grid->currentRow();
    admin::OperatorRecord record;
    record.id = id;
    record.mc = currentText(QStringLiteral("mc"));
    record.zw = currentText(QStringLiteral("zw"));
    // A flag counts as set for any nonzero number, so 1 and -1 are both true, while 0 and null are
    // false.
    record.pos = m_operators->rawValue(row, QStringLiteral("pos")).toInt() != 0;
    record.gz = m_operators->rawValue(row, QStringLiteral("gz")).toInt() != 0;
    // Strings are appended in group order, which is how the dialog matches them to its tree: the
    // string at index 2 ticks the third area.
    for (const rights::Group &g : rights::groups())
        record.rights << currentText(g.column);

    auto *dialog = new OperatorDialog(this);
    // Mode and record must be in place before the dialog is shown, since it fills its fields at
    // that moment.
    dialog->setMode(OperatorDialog::Mode::Modify);
    dialog->setOperator(record);
    ui::showModal(dialog);
    // Runs however the dialog was closed; after a cancel it simply reads the list again.
    refreshList();
}

// Needs no current row, so it also works on an empty list. No record is passed, and the dialog
// starts with blank fields.
void OperatorsWindow::addOperator()
{
    auto *dialog = new OperatorDialog(this);
    dialog->setMode(OperatorDialog::Mode::Add);
    ui::showModal(dialog);
    refreshList();
}
