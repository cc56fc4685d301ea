#include "backoffice/admin/operators_window.h"
#include "backoffice/admin/operators_save.h"
#include "backoffice/core/data_module.h"
#include "backoffice/admin/operator_dialog.h"
#include "backoffice/core/rights.h"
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

    pnl1 = new QWidget(this);
    pnl1->setObjectName(QStringLiteral("pnl1"));
    auto button = [this](const char *name, QStyle::StandardPixmap icon, const QString &hint) {
        auto *b = new QPushButton(pnl1);
        b->setObjectName(QString::fromLatin1(name));
        b->setIcon(style()->standardIcon(icon));
        b->setIconSize(QSize(32, 32));
        b->setToolTip(hint);
        b->setAutoDefault(false);
        return b;
    };
    btn4 = button("btn4", QStyle::SP_FileDialogNewFolder, QStringLiteral("新增"));
    btn3 = button("btn3", QStyle::SP_FileDialogDetailedView, QStringLiteral("修改"));
    btn2 = button("btn2", QStyle::SP_TrashIcon, QStringLiteral("删除"));
    btn1 = button("btn1", QStyle::SP_DialogCloseButton, QStringLiteral("关闭"));
    auto *panel = new QHBoxLayout(pnl1);
    for (QPushButton *b : {btn4, btn3, btn2, btn1})
        panel->addWidget(b);
    panel->addStretch();
    connect(btn1, &QPushButton::clicked, this, &OperatorsWindow::btn1Click);
    connect(btn2, &QPushButton::clicked, this, &OperatorsWindow::btn2Click);
    connect(btn3, &QPushButton::clicked, this, &OperatorsWindow::btn3Click);
    connect(btn4, &QPushButton::clicked, this, &OperatorsWindow::btn4Click);

    dbgrdh1 = new grid::DataGrid(this);
    dbgrdh1->setObjectName(QStringLiteral("dbgrdh1"));
    connect(dbgrdh1, &grid::DataGrid::rowActivated, this, &OperatorsWindow::btn3Click);
    stat1 = new QStatusBar(this);
    stat1->setObjectName(QStringLiteral("stat1"));
    stat1->setSizeGripEnabled(false);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pnl1);
    layout->addWidget(dbgrdh1, 1);
    layout->addWidget(stat1);
    setFixedSize(620, 420);

    FormCreate();
}

OperatorsWindow::~OperatorsWindow()
{
    dbgrdh1->setModel(nullptr);
    delete ds1;
}

void OperatorsWindow::FormCreate()
{
    stat1->showMessage(QStringLiteral("准备就绪"));
    try {
        uniqry1 = std::make_unique<db::Query>(
            DataModule::instance()->connection(),
            QStringLiteral("SELECT czy.id AS id, czy.mc AS mc, czy.zw AS zw, czy.pos AS pos, czy.gz AS gz, "
                           "qx.cggl AS cggl, qx.xsgl AS xsgl, qx.kcgl AS kcgl, qx.tjbb AS tjbb, qx.rcgl AS rcgl, "
                           "qx.qtcz AS qtcz FROM czy LEFT JOIN qx ON qx.czyid = czy.id ORDER BY czy.id"));
        uniqry1->open();
        ds1 = new db::RowsModel(uniqry1.get());
        ds1->setVisibleColumns({QStringLiteral("id"), QStringLiteral("mc"), QStringLiteral("zw"), QStringLiteral("pos"),
                                QStringLiteral("gz")});
        ds1->setTitle(QStringLiteral("id"), QStringLiteral("编号"));
        ds1->setTitle(QStringLiteral("mc"), QStringLiteral("名称"));
        ds1->setTitle(QStringLiteral("zw"), QStringLiteral("所任职位"));
        ds1->setTitle(QStringLiteral("pos"), QStringLiteral("POS操作员"));
        ds1->setTitle(QStringLiteral("gz"), QStringLiteral("POS柜长"));
        dbgrdh1->setModel(ds1);
        if (ds1->rowCount() > 0)
            dbgrdh1->setCurrentRow(0);
    } catch (const db::Error &) {
        ui::error(this, shop::errorCode(shop::ErrorPrefix::English, QStringLiteral("400001")));
    }
}

void OperatorsWindow::refreshList()
{
    if (!ds1)
        return;
    try {
        const int row = DataModule::instance()->refreshKeepRow(ds1, QStringLiteral("id"), dbgrdh1->currentRow());
        dbgrdh1->setCurrentRow(row);
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}

QString OperatorsWindow::currentText(const QString &column) const
{
    const int row = dbgrdh1->currentRow();
    if (!ds1 || row < 0)
        return {};
    return ds1->rawValue(row, column).toString();
}

void OperatorsWindow::btn1Click()
{
    close();
}

void OperatorsWindow::btn2Click()
{
    if (!ds1 || ds1->rowCount() == 0 || dbgrdh1->currentRow() < 0)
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

void OperatorsWindow::btn3Click()
{
    if (!ds1 || ds1->rowCount() == 0 || dbgrdh1->currentRow() < 0)
        return;
    const QString id = currentText(QStringLiteral("id"));
    if (id == QLatin1String(admin::AdministratorId)) {
        ui::information(this, QStringLiteral("不能修改系统管理员。"));
        return;
    }
    const int row = dbgrdh1->currentRow();
    admin::OperatorRecord record;
    record.id = id;
    record.mc = currentText(QStringLiteral("mc"));
    record.zw = currentText(QStringLiteral("zw"));
    record.pos = ds1->rawValue(row, QStringLiteral("pos")).toInt() != 0;
    record.gz = ds1->rawValue(row, QStringLiteral("gz")).toInt() != 0;
    for (const rights::Group &g : rights::groups())
        record.rights << currentText(g.column);

    auto *dialog = new OperatorDialog(this);
    dialog->Tag = 1;
    dialog->setWindowTitle(QStringLiteral("修改操作员"));
    dialog->setOperator(record);
    ui::showModal(dialog);
    refreshList();
}

void OperatorsWindow::btn4Click()
{
    auto *dialog = new OperatorDialog(this);
    dialog->Tag = 0;
    dialog->setWindowTitle(QStringLiteral("新增操作员"));
    ui::showModal(dialog);
    refreshList();
}
