#include "backoffice/admin/document_query_window.h"
#include "backoffice/admin/logic/document_query.h"
#include "backoffice/core/logic/data_module.h"
#include "common/search_text.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/db/rowsmodel.h"
#include "platform/grid/datagrid.h"
#include "platform/ui/form_parts.h"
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

    auto *toolbar = new QWidget(this);
    toolbar->setObjectName(QStringLiteral("pnl1"));
    auto *closeButton = new QPushButton(toolbar);
    closeButton->setObjectName(QStringLiteral("btn2"));
    closeButton->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    closeButton->setToolTip(QStringLiteral("关闭"));
    m_searchRemarks = ui::form::check(toolbar, "chk1", QStringLiteral("查询单据备注"));
    m_searchLabel = ui::form::label(toolbar, "lbe1", QStringLiteral("输入单据号："));
    m_searchText = ui::form::edit(toolbar, "edt1");
    m_searchText->setMaxLength(shop::MaxSearchLength);
    m_searchButton = ui::form::button(toolbar, "btn1", QStringLiteral("查询"));
    closeButton->setAutoDefault(false);
    auto *panel = new QHBoxLayout(toolbar);
    panel->addWidget(closeButton);
    panel->addWidget(m_searchRemarks);
    panel->addWidget(m_searchLabel);
    panel->addWidget(m_searchText, 1);
    panel->addWidget(m_searchButton);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::close);
    connect(m_searchButton, &QPushButton::clicked, this, &DocumentQueryWindow::search);
    connect(m_searchText, &QLineEdit::returnPressed, this, &DocumentQueryWindow::search);
    connect(m_searchRemarks, &QCheckBox::toggled, this, &DocumentQueryWindow::onSearchRemarksToggled);

    m_documentGrid = new grid::DataGrid(this);
    m_documentGrid->setObjectName(QStringLiteral("dbgrdh1"));
    m_lineGrid = new grid::DataGrid(this);
    m_lineGrid->setObjectName(QStringLiteral("dbgrdh2"));
    connect(m_documentGrid->view(), &QTableView::clicked, this,
            [this](const QModelIndex &) { showLinesOf(m_documentGrid->currentRow()); });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(toolbar);
    layout->addWidget(m_documentGrid, 3);
    layout->addWidget(m_lineGrid, 2);
    setFixedSize(900, 600);

    for (grid::DataGrid *g : {m_documentGrid, m_lineGrid})
        g->view()->setFont(QFont(QStringLiteral("Tahoma"), 9));
    // The lines list has its footer of sums from the start, also while it is empty.
    m_lineGrid->setFooter(QStringLiteral("sl"), grid::Footer::Sum);
    m_lineGrid->setFooter(QStringLiteral("zje"), grid::Footer::Sum);
}

DocumentQueryWindow::~DocumentQueryWindow()
{
    m_documentGrid->setModel(nullptr);
    m_lineGrid->setModel(nullptr);
    delete m_documents;
    delete m_lines;
}

void DocumentQueryWindow::onSearchRemarksToggled()
{
    m_searchLabel->setText(m_searchRemarks->isChecked() ? QStringLiteral("输入备注：")
                                                        : QStringLiteral("输入单据号："));
}

void DocumentQueryWindow::search()
{
    const QString text = m_searchText->text();
    admin::DocumentSearch search = admin::DocumentSearch::All;
    if (m_searchRemarks->isChecked())
        search = admin::DocumentSearch::ByRemark;
    else if (!text.isEmpty())
        search = admin::DocumentSearch::ByNumber;
    try {
        auto query = std::make_unique<db::Query>(DataModule::instance()->connection(), admin::documentListSql(search));
        if (search == admin::DocumentSearch::ByRemark)
            query->bind(QStringLiteral("bz"), shop::likePattern(text));
        else if (search == admin::DocumentSearch::ByNumber)
            query->bind(QStringLiteral("id"), shop::likePattern(text));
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
        m_documentGrid->setModel(model);
        if (!m_documentGrid->isSortable()) {
            // The list comes ordered by number: show that order without sorting it again.
            m_documentGrid->setSortable(true);
            QSignalBlocker quiet(m_documentGrid->view()->horizontalHeader());
            m_documentGrid->view()->horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);
        }
        delete m_documents;
        m_documents = model;
        m_documentQuery = std::move(query);
        // The lines shown belonged to the previous list.
        m_lineGrid->setModel(nullptr);
        delete m_lines;
        m_lines = nullptr;
        m_lineQuery.reset();
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}

void DocumentQueryWindow::showLinesOf(int row)
{
    if (!m_documents || m_documents->rowCount() == 0 || row < 0)
        return;
    const QString kind = m_documents->rawValue(row, QStringLiteral("djlx")).toString();
    const QString number = m_documents->rawValue(row, QStringLiteral("djh")).toString();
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
        m_lineGrid->setModel(model);
        delete m_lines;
        m_lines = model;
        m_lineQuery = std::move(query);
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}
