/*
 * Shows the stored member levels in a grid and opens the dialogs that add, change or delete one.
 * The rows come from one query on hyjbxx, which the window holds open and a db::RowsModel presents
 * to the grid. Changing and deleting take their level from the current row through
 * currentLevelValue(). After a successful write the list is read again by refreshLevels(), called
 * through the dialog's saved() signal or directly after a deletion.
 */
#include "backoffice/members/member_levels_window.h"
#include "backoffice/core/logic/data_module.h"
#include "backoffice/members/logic/members_save.h"
#include "backoffice/members/member_level_dialog.h"
#include "backoffice/members/members_ui.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/db/rowsmodel.h"
#include "platform/grid/datagrid.h"
#include "platform/ui/modal.h"
#include "platform/ui/msg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

MemberLevelsWindow::MemberLevelsWindow(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form122"));
    setWindowTitle(QStringLiteral("会员级别设置"));
    resize(620, 420);

    m_toolPanel = new QWidget(this);
    m_toolPanel->setObjectName(QStringLiteral("pnl1"));
    m_addButton = members::pictureButton(m_toolPanel, QStringLiteral("btn4"), QStyle::SP_FileDialogNewFolder,
                                         QStringLiteral("新增级别"));
    m_modifyButton = members::pictureButton(m_toolPanel, QStringLiteral("btn3"), QStyle::SP_FileDialogDetailedView,
                                            QStringLiteral("修改级别"));
    m_deleteButton =
        members::pictureButton(m_toolPanel, QStringLiteral("btn2"), QStyle::SP_TrashIcon, QStringLiteral("删除级别"));
    m_closeButton = members::pictureButton(m_toolPanel, QStringLiteral("btn1"), QStyle::SP_DialogCloseButton,
                                           QStringLiteral("关闭"));
    // The search text and its button have no action.
    m_searchLabel = new QLabel(QStringLiteral("级别信息："), m_toolPanel);
    m_searchLabel->setObjectName(QStringLiteral("lbl1"));
    m_search = new QLineEdit(m_toolPanel);
    m_search->setObjectName(QStringLiteral("edt1"));
    m_searchButton = new QPushButton(QStringLiteral("查询"), m_toolPanel);
    m_searchButton->setObjectName(QStringLiteral("btn5"));
    m_searchButton->setAutoDefault(false);
    auto *panel = new QHBoxLayout(m_toolPanel);
    for (QPushButton *b : {m_addButton, m_modifyButton, m_deleteButton, m_closeButton})
        panel->addWidget(b);
    panel->addStretch(1);
    panel->addWidget(m_searchLabel);
    panel->addWidget(m_search);
    panel->addWidget(m_searchButton);

    m_levelGrid = new grid::DataGrid(this);
    m_levelGrid->setObjectName(QStringLiteral("dbgrdh1"));
    m_levelGrid->view()->setFont(QFont(QStringLiteral("Tahoma"), 9));
    m_levelGrid->setSortable(true);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_toolPanel);
    layout->addWidget(m_levelGrid, 1);

    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::close);
    connect(m_deleteButton, &QPushButton::clicked, this, &MemberLevelsWindow::deleteCurrentLevel);
    connect(m_modifyButton, &QPushButton::clicked, this, &MemberLevelsWindow::modifyCurrentLevel);
    connect(m_addButton, &QPushButton::clicked, this, &MemberLevelsWindow::addLevel);

    // The level list.
    m_levelQuery =
        std::make_unique<db::Query>(DataModule::instance()->connection(), QStringLiteral("select * from hyjbxx"));
    // A failed open is reported, and the window still comes up: the model is built on the closed
    // query, and currentLevelValue() checks isOpen() before it reads a row.
    try {
        m_levelQuery->open();
    } catch (const db::Error &) {
        ui::error(this, QStringLiteral("Error Code: 0x1220125"));
    }
    // The model holds a plain pointer to the query. The window's members are destroyed before its
    // child objects, so the query goes first and the model must not use it while being destroyed.
    m_levels = new db::RowsModel(m_levelQuery.get(), this);
    // Columns and titles are paired by position, so a column added to one list needs its title at
    // the same place in the other.
    const QStringList columns{QStringLiteral("jbid"), QStringLiteral("jbmc"), QStringLiteral("zkl"),
                              QStringLiteral("jfxx"), QStringLiteral("jfsx")};
    const QStringList titles{QStringLiteral("级别编号"), QStringLiteral("级别名称"), QStringLiteral("级别折扣"),
                             QStringLiteral("积分下限"), QStringLiteral("积分上限")};
    m_levels->setVisibleColumns(columns);
    for (int i = 0; i < columns.size(); ++i)
        m_levels->setTitle(columns[i], titles[i]);
    m_levelGrid->setModel(m_levels);
    m_levelGrid->setFooter(QStringLiteral("jbid"), grid::Footer::Count, QStringLiteral("记录数: %1"));
    // Row -1 means no current level; the actions then do nothing.
    m_levelGrid->setCurrentRow(m_levels->rowCount() > 0 ? 0 : -1);
}

// Defined here because deleting the query needs the full db::Query type, which the header merely
// declares.
MemberLevelsWindow::~MemberLevelsWindow() = default;

// Returns an invalid QVariant when there is no current row, the query is not open or the row lies
// past the end. The callers test the jbid for this before they use the other columns.
QVariant MemberLevelsWindow::currentLevelValue(const QString &column) const
{
    const int row = m_levelGrid->currentRow();
    if (row < 0 || !m_levelQuery->isOpen() || row >= m_levels->rowCount())
        return {};
    return m_levels->rawValue(row, column);
}

// The row is found again by jbid and not by its number, since an added level or a new sort value
// can move it.
void MemberLevelsWindow::refreshLevels()
{
    try {
        m_levelGrid->setCurrentRow(
            DataModule::instance()->refreshKeepRow(m_levels, QStringLiteral("jbid"), m_levelGrid->currentRow()));
    } catch (const db::Error &) {
        ui::error(this, QStringLiteral("Error Code: 0x1220125"));
    }
}

void MemberLevelsWindow::addLevel()
{
    auto *dialog = new MemberLevelDialog(MemberLevelDialog::Mode::Add, this);
    connect(dialog, &MemberLevelDialog::saved, this, &MemberLevelsWindow::refreshLevels);
    ui::showModal(dialog);
}

// Fills the dialog from the values in the list, without a new read of the level, so they are as
// old as the last refresh.
void MemberLevelsWindow::modifyCurrentLevel()
{
    const QVariant id = currentLevelValue(QStringLiteral("jbid"));
    if (!id.isValid())
        return;
    // A null stays an empty field; converted directly it would become 0 and look like a stored
    // value.
    auto number = [](const QVariant &v) { return v.isNull() ? QString() : shop::giftNumberText(v.toDouble()); };
    members::LevelForm level;
    level.jbid = id.toString();
    level.jbmc = currentLevelValue(QStringLiteral("jbmc")).toString();
    level.zkl = number(currentLevelValue(QStringLiteral("zkl")));
    level.jfxx = number(currentLevelValue(QStringLiteral("jfxx")));
    level.jfsx = number(currentLevelValue(QStringLiteral("jfsx")));
    auto *dialog = new MemberLevelDialog(MemberLevelDialog::Mode::Modify, this);
    dialog->showLevel(level);
    connect(dialog, &MemberLevelDialog::saved, this, &MemberLevelsWindow::refreshLevels);
    ui::showModal(dialog);
}

// The jbid is read before the question, so the level that was current when the button was pressed
// is the one deleted. A level that members still hold is refused: attempt shows the reason and the
// list is not read again.
void MemberLevelsWindow::deleteCurrentLevel()
{
    const QVariant id = currentLevelValue(QStringLiteral("jbid"));
    if (!id.isValid())
        return;
    if (!ui::askOkCancel(
            this, QStringLiteral("“%1”将被删除，确定吗？").arg(currentLevelValue(QStringLiteral("jbmc")).toString())))
        return;
    if (!members::attempt(this, [&] { members::deleteLevel(DataModule::instance()->connection(), id.toString()); }))
        return;
    refreshLevels();
}
