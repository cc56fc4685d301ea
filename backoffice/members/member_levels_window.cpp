#include "backoffice/members/member_levels_window.h"
#include "backoffice/core/data_module.h"
#include "backoffice/members/member_level_dialog.h"
#include "backoffice/members/members_save.h"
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

    pnl1 = new QWidget(this);
    pnl1->setObjectName(QStringLiteral("pnl1"));
    btn4 = members::pictureButton(pnl1, QStringLiteral("btn4"), QStyle::SP_FileDialogNewFolder,
                                  QStringLiteral("新增级别"));
    btn3 = members::pictureButton(pnl1, QStringLiteral("btn3"), QStyle::SP_FileDialogDetailedView,
                                  QStringLiteral("修改级别"));
    btn2 = members::pictureButton(pnl1, QStringLiteral("btn2"), QStyle::SP_TrashIcon, QStringLiteral("删除级别"));
    btn1 = members::pictureButton(pnl1, QStringLiteral("btn1"), QStyle::SP_DialogCloseButton, QStringLiteral("关闭"));
    lbl1 = new QLabel(QStringLiteral("级别信息："), pnl1);
    lbl1->setObjectName(QStringLiteral("lbl1"));
    edt1 = new QLineEdit(pnl1);
    edt1->setObjectName(QStringLiteral("edt1"));
    btn5 = new QPushButton(QStringLiteral("查询"), pnl1);
    btn5->setObjectName(QStringLiteral("btn5"));
    btn5->setAutoDefault(false);
    auto *panel = new QHBoxLayout(pnl1);
    for (QPushButton *b : {btn4, btn3, btn2, btn1})
        panel->addWidget(b);
    panel->addStretch(1);
    panel->addWidget(lbl1);
    panel->addWidget(edt1);
    panel->addWidget(btn5);

    dbgrdh1 = new grid::DataGrid(this);
    dbgrdh1->setObjectName(QStringLiteral("dbgrdh1"));
    dbgrdh1->view()->setFont(QFont(QStringLiteral("Tahoma"), 9));
    dbgrdh1->setSortable(true);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pnl1);
    layout->addWidget(dbgrdh1, 1);

    connect(btn1, &QPushButton::clicked, this, &MemberLevelsWindow::btn1Click);
    connect(btn2, &QPushButton::clicked, this, &MemberLevelsWindow::btn2Click);
    connect(btn3, &QPushButton::clicked, this, &MemberLevelsWindow::btn3Click);
    connect(btn4, &QPushButton::clicked, this, &MemberLevelsWindow::btn4Click);

    // FormShow
    uniqry1 = std::make_unique<db::Query>(DataModule::instance()->connection(), QStringLiteral("select * from hyjbxx"));
    try {
        uniqry1->open();
    } catch (const db::Error &) {
        ui::error(this, QStringLiteral("Error Code: 0x1220125"));
    }
    m_levels = new db::RowsModel(uniqry1.get(), this);
    const QStringList columns{QStringLiteral("jbid"), QStringLiteral("jbmc"), QStringLiteral("zkl"),
                              QStringLiteral("jfxx"), QStringLiteral("jfsx")};
    const QStringList titles{QStringLiteral("级别编号"), QStringLiteral("级别名称"), QStringLiteral("级别折扣"),
                             QStringLiteral("积分下限"), QStringLiteral("积分上限")};
    m_levels->setVisibleColumns(columns);
    for (int i = 0; i < columns.size(); ++i)
        m_levels->setTitle(columns[i], titles[i]);
    dbgrdh1->setModel(m_levels);
    dbgrdh1->setFooter(QStringLiteral("jbid"), grid::Footer::Count, QStringLiteral("记录数: %1"));
    dbgrdh1->setCurrentRow(m_levels->rowCount() > 0 ? 0 : -1);
}

MemberLevelsWindow::~MemberLevelsWindow() = default;

QVariant MemberLevelsWindow::currentValue(const QString &column) const
{
    const int row = dbgrdh1->currentRow();
    if (row < 0 || !uniqry1->isOpen() || row >= m_levels->rowCount())
        return {};
    return m_levels->rawValue(row, column);
}

void MemberLevelsWindow::refreshLevels()
{
    try {
        dbgrdh1->setCurrentRow(DataModule::instance()->refreshKeepRow(m_levels, QStringLiteral("jbid"), dbgrdh1->currentRow()));
    } catch (const db::Error &) {
        ui::error(this, QStringLiteral("Error Code: 0x1220125"));
    }
}

void MemberLevelsWindow::btn1Click() { close(); }

void MemberLevelsWindow::btn4Click()
{
    auto *f = new MemberLevelDialog(this);
    f->Tag = 0;
    f->setWindowTitle(QStringLiteral("新增会员级别"));
    connect(f, &MemberLevelDialog::saved, this, &MemberLevelsWindow::refreshLevels);
    ui::showModal(f);
}

void MemberLevelsWindow::btn3Click()
{
    const QVariant id = currentValue(QStringLiteral("jbid"));
    if (!id.isValid())
        return;
    auto *f = new MemberLevelDialog(this);
    f->Tag = 1;
    f->edt1->setEnabled(false);
    f->edt1->setText(id.toString());
    f->edt2->setText(currentValue(QStringLiteral("jbmc")).toString());
    auto number = [](const QVariant &v) { return v.isNull() ? QString() : shop::giftNumberText(v.toDouble()); };
    f->edt3->setText(number(currentValue(QStringLiteral("zkl"))));
    f->edt4->setText(number(currentValue(QStringLiteral("jfxx"))));
    f->edt5->setText(number(currentValue(QStringLiteral("jfsx"))));
    f->setWindowTitle(QStringLiteral("修改会员级别"));
    connect(f, &MemberLevelDialog::saved, this, &MemberLevelsWindow::refreshLevels);
    ui::showModal(f);
}

void MemberLevelsWindow::btn2Click()
{
    const QVariant id = currentValue(QStringLiteral("jbid"));
    if (!id.isValid())
        return;
    if (!ui::askOkCancel(this, QStringLiteral("“%1”将被删除，确定吗？").arg(currentValue(QStringLiteral("jbmc")).toString())))
        return;
    try {
        members::deleteLevel(DataModule::instance()->connection(), id.toString());
    } catch (const members::Refused &r) {
        members::showRefused(this, r);
        return;
    } catch (const db::StepError &e) {
        ui::error(this, e.stepText());
        return;
    }
    refreshLevels();
}
