#include "backoffice/admin/document_query_window.h"
#include "backoffice/admin/document_query.h"
#include "backoffice/core/data_module.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/db/rowsmodel.h"
#include "platform/grid/datagrid.h"
#include "platform/ui/msg.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

DocumentQueryWindow::DocumentQueryWindow(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form49"));
    setWindowTitle(QStringLiteral("单据查询"));

    pnl1 = new QWidget(this);
    pnl1->setObjectName(QStringLiteral("pnl1"));
    btn2 = new QPushButton(pnl1);
    btn2->setObjectName(QStringLiteral("btn2"));
    btn2->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    btn2->setToolTip(QStringLiteral("关闭"));
    chk1 = new QCheckBox(QStringLiteral("查询单据备注"), pnl1);
    chk1->setObjectName(QStringLiteral("chk1"));
    lbe1 = new QLabel(QStringLiteral("输入单据号："), pnl1);
    lbe1->setObjectName(QStringLiteral("lbe1"));
    edt1 = new QLineEdit(pnl1);
    edt1->setObjectName(QStringLiteral("edt1"));
    btn1 = new QPushButton(QStringLiteral("查询"), pnl1);
    btn1->setObjectName(QStringLiteral("btn1"));
    btn1->setAutoDefault(false);
    btn2->setAutoDefault(false);
    auto *panel = new QHBoxLayout(pnl1);
    panel->addWidget(btn2);
    panel->addWidget(chk1);
    panel->addWidget(lbe1);
    panel->addWidget(edt1, 1);
    panel->addWidget(btn1);
    connect(btn2, &QPushButton::clicked, this, &QDialog::close);
    connect(btn1, &QPushButton::clicked, this, &DocumentQueryWindow::btn1Click);
    connect(edt1, &QLineEdit::returnPressed, this, &DocumentQueryWindow::btn1Click);
    connect(chk1, &QCheckBox::toggled, this, &DocumentQueryWindow::chk1Click);

    dbgrdh1 = new grid::DataGrid(this);
    dbgrdh1->setObjectName(QStringLiteral("dbgrdh1"));
    dbgrdh2 = new grid::DataGrid(this);
    dbgrdh2->setObjectName(QStringLiteral("dbgrdh2"));
    connect(dbgrdh1->view(), &QTableView::clicked, this,
            [this](const QModelIndex &) { dbgrdh1CellClick(dbgrdh1->currentRow()); });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pnl1);
    layout->addWidget(dbgrdh1, 3);
    layout->addWidget(dbgrdh2, 2);
    setFixedSize(900, 600);

    FormCreate();
}

DocumentQueryWindow::~DocumentQueryWindow()
{
    dbgrdh1->setModel(nullptr);
    dbgrdh2->setModel(nullptr);
    delete ds1;
    delete ds2;
}

void DocumentQueryWindow::FormCreate()
{
    for (grid::DataGrid *g : {dbgrdh1, dbgrdh2})
        g->view()->setFont(QFont(QStringLiteral("Tahoma"), 9));
    // The lines list has its footer of sums from the start, also while it is empty.
    dbgrdh2->setFooter(QStringLiteral("sl"), grid::Footer::Sum);
    dbgrdh2->setFooter(QStringLiteral("zje"), grid::Footer::Sum);
}

void DocumentQueryWindow::chk1Click()
{
    lbe1->setText(chk1->isChecked() ? QStringLiteral("输入备注：") : QStringLiteral("输入单据号："));
}

void DocumentQueryWindow::btn1Click()
{
    const QString text = edt1->text();
    admin::DocumentSearch search = admin::DocumentSearch::All;
    if (chk1->isChecked())
        search = admin::DocumentSearch::ByRemark;
    else if (!text.isEmpty())
        search = admin::DocumentSearch::ByNumber;
    try {
        auto query = std::make_unique<db::Query>(DataModule::instance()->connection(), admin::documentListSql(search));
        if (search == admin::DocumentSearch::ByRemark)
            query->bind(QStringLiteral("bz"), admin::documentSearchPattern(text));
        else if (search == admin::DocumentSearch::ByNumber)
            query->bind(QStringLiteral("id"), admin::documentSearchPattern(text));
        query->open();
        auto *model = new db::RowsModel(query.get());
        const QList<QPair<const char *, const char *>> titles = {
            {"djh", "单据号"},    {"djrq", "单据日期"}, {"djlx", "单据类型"}, {"gk", "供货商/客户"},
            {"ckmc", "仓库名称"}, {"yfje", "应付金额"}, {"sfje", "实付金额"}, {"ygmc", "经办人"},
            {"bid", "原始单号"},  {"bz", "备注"}};
        for (const auto &t : titles)
            model->setTitle(QString::fromLatin1(t.first), QString::fromUtf8(t.second));
        model->setFormat(QStringLiteral("yfje"), QStringLiteral("0.##"));
        model->setFormat(QStringLiteral("sfje"), QStringLiteral("0.##"));
        dbgrdh1->setModel(model);
        if (!dbgrdh1->isSortable()) {
            // The list comes ordered by number: show that order without sorting it again.
            dbgrdh1->setSortable(true);
            QSignalBlocker quiet(dbgrdh1->view()->horizontalHeader());
            dbgrdh1->view()->horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);
        }
        delete ds1;
        ds1 = model;
        uniqry1 = std::move(query);
        // The lines shown belonged to the previous list.
        dbgrdh2->setModel(nullptr);
        delete ds2;
        ds2 = nullptr;
        uniqry2.reset();
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}

void DocumentQueryWindow::dbgrdh1CellClick(int row)
{
    if (!ds1 || ds1->rowCount() == 0 || row < 0)
        return;
    const QString kind = ds1->rawValue(row, QStringLiteral("djlx")).toString();
    const QString number = ds1->rawValue(row, QStringLiteral("djh")).toString();
    const QString sql = admin::documentLinesSql(kind);
    if (sql.isEmpty())
        return;
    try {
        auto query = std::make_unique<db::Query>(DataModule::instance()->connection(), sql);
        query->bind(QStringLiteral("id"), number);
        query->open();
        auto *model = new db::RowsModel(query.get());
        const QList<QPair<const char *, const char *>> titles = {
            {"spid", "商品编号"}, {"spmc", "商品名称"}, {"dw", "单位"}, {"ggxh", "规格型号"},
            {"ys", "颜色"},       {"dj", "单价"},       {"sl", "数量"}, {"zje", "总金额"}};
        for (const auto &t : titles)
            model->setTitle(QString::fromLatin1(t.first), QString::fromUtf8(t.second));
        for (const char *c : {"dj", "sl", "zje"})
            model->setFormat(QString::fromLatin1(c), QStringLiteral("0.##"));
        dbgrdh2->setModel(model);
        delete ds2;
        ds2 = model;
        uniqry2 = std::move(query);
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}
