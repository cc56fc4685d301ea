/*
 * Shows one salesman at a time with personal data, totals, documents, note and work log. A
 * salesman is found by typed name or chosen in an overlay panel, and both ways end in load(),
 * which fills the fields and grids and sets m_salesmanId. The note and new log entries are saved
 * under that id, while changing or deleting works on the id of the current log row. Moving through
 * the documents loads their lines into the second grid. The employee and statistics windows open
 * only after a rights check.
 */
#include "backoffice/daily/salesman_window.h"
#include "backoffice/core/logic/data_module.h"
#include "backoffice/core/logic/rights.h"
#include "backoffice/daily/logic/salesman_overview.h"
#include "backoffice/daily/salesman_log_dialog.h"
#include "backoffice/partners/employees_window.h"
#include "backoffice/shared/query_grid.h"
#include "backoffice/statistics/employee_purchase_statistics_window.h"
#include "backoffice/statistics/salesman_sales_statistics_window.h"
#include "common/session.h"
#include "platform/db/error.h"
#include "platform/ui/form_parts.h"
#include "platform/ui/modal.h"
#include "platform/ui/msg.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

using grid::Footer;

SalesmanWindow::SalesmanWindow(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form32"));
    setWindowTitle(QStringLiteral("业务员管理"));
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("pgc1"));
    m_pages->addTab(buildDocumentPage(), QStringLiteral("单据记录"));
    m_pages->addTab(buildNotePage(), QStringLiteral("备注/日志"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(buildTopGroup());
    layout->addWidget(buildInfoGroup());
    layout->addWidget(m_pages, 1);
    // The panel stays out of the layout and is created after the other groups, so it can lie over
    // them; find() raises it again when showing it.
    m_picker = buildPicker();
    setFixedSize(860, 640);
}

QWidget *SalesmanWindow::buildTopGroup()
{
    auto *group = new QGroupBox(this);
    group->setObjectName(QStringLiteral("grp1"));
    m_name = ui::form::edit(group, "edt1");
    m_find = ui::form::button(group, "btn1", QStringLiteral("查询"));
    m_employees = ui::form::button(group, "btn2", QStringLiteral("业务员管理"));
    m_performance = ui::form::button(group, "btn3", QStringLiteral("业绩管理"));
    m_quit = ui::form::button(group, "btn4", QStringLiteral("退出"));
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("pm1"));
    QAction *purchases = m_menu->addAction(QStringLiteral("采购业绩"));
    purchases->setObjectName(QStringLiteral("mniN1"));
    QAction *sales = m_menu->addAction(QStringLiteral("销售业绩"));
    sales->setObjectName(QStringLiteral("mniN2"));

    auto *row = new QHBoxLayout(group);
    row->addWidget(new QLabel(QStringLiteral("业务员姓名："), group));
    row->addWidget(m_name, 1);
    for (QPushButton *b : {m_find, m_employees, m_performance, m_quit})
        row->addWidget(b);

    // The button and the Return key in the name box run the same search.
    connect(m_find, &QPushButton::clicked, this, &SalesmanWindow::find);
    connect(m_name, &QLineEdit::returnPressed, this, &SalesmanWindow::find);
    connect(m_employees, &QPushButton::clicked, this, &SalesmanWindow::openEmployees);
    // The point is given in window coordinates and then mapped to the screen. A button at x 600
    // with a height of 24 opens the menu at (585, 69) inside the window.
    connect(m_performance, &QPushButton::clicked, this,
            [this] { m_menu->popup(mapToGlobal(QPoint(m_performance->x() - 15, m_performance->height() + 45))); });
    connect(m_quit, &QPushButton::clicked, this, &QDialog::close);
    connect(purchases, &QAction::triggered, this, &SalesmanWindow::openPurchaseStatistics);
    connect(sales, &QAction::triggered, this, &SalesmanWindow::openSalesStatistics);
    return group;
}

QWidget *SalesmanWindow::buildInfoGroup()
{
    auto *group = new QGroupBox(QStringLiteral("员工信息"), this);
    group->setObjectName(QStringLiteral("grp2"));
    auto *fields = new QGridLayout(group);
    const QString captions[] = {QStringLiteral("员工姓名："), QStringLiteral("员工职务："),
                                QStringLiteral("联系电话："), QStringLiteral("联系地址："),
                                QStringLiteral("采购金额："), QStringLiteral("我方已付："),
                                QStringLiteral("销售金额："), QStringLiteral("客户已付：")};
    // Eight values fill two rows of four caption and value pairs. For i = 5 the label is named
    // lbl15 and stands in row 1, with its caption in column 2 and its value in column 3. Only the
    // value columns stretch. The order of the captions must match the texts array in load(), since
    // the index alone connects them.
    for (int i = 0; i < 8; ++i) {
        m_values[i] = ui::form::label(group, QStringLiteral("lbl%1").arg(10 + i).toLatin1().constData());
        fields->addWidget(new QLabel(captions[i], group), i / 4, (i % 4) * 2);
        fields->addWidget(m_values[i], i / 4, (i % 4) * 2 + 1);
        fields->setColumnStretch((i % 4) * 2 + 1, 1);
    }
    return group;
}

QWidget *SalesmanWindow::buildDocumentPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("ts1"));
    auto *documents = new QGroupBox(QStringLiteral("销售采购情况"), page);
    // showLines() reads djlx and djh from this grid by name, so both must stay in the query even
    // if the visible columns change.
    m_documents = new lists::QueryGrid(documents, "dbgrdh1",
                                       {{"djh", "单据号", nullptr, Footer::Count, "记录数：%1"},
                                        {"gk", "供货商/客户"},
                                        {"ckmc", "仓库名称"},
                                        {"yfje", "应付金额", "0.##", Footer::Sum},
                                        {"sfje", "实付金额", "0.##", Footer::Sum},
                                        {"djlx", "单据类型"}});
    (new QVBoxLayout(documents))->addWidget(m_documents->grid());
    auto *lines = new QGroupBox(QStringLiteral("详细内容"), page);
    m_lines = new lists::QueryGrid(lines, "dbgrdh2",
                                   {{"spid", "商品编号"},
                                    {"spmc", "商品名称"},
                                    {"dw", "单位"},
                                    {"dj", "单价", "0.##"},
                                    {"sl", "数量", "0.##", Footer::Sum},
                                    {"zje", "总金额", "0.##", Footer::Sum}});
    (new QVBoxLayout(lines))->addWidget(m_lines->grid());
    auto *layout = new QHBoxLayout(page);
    layout->addWidget(documents, 3);
    layout->addWidget(lines, 2);
    // The lines follow the current document through this signal; no button loads them.
    connect(m_documents, &lists::QueryGrid::currentRowChanged, this, &SalesmanWindow::showLines);
    return page;
}

QWidget *SalesmanWindow::buildNotePage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("ts2"));
    auto *noteGroup = new QGroupBox(QStringLiteral("备注"), page);
    m_note = ui::form::memo(noteGroup, "mmo1");
    QPushButton *save = ui::form::button(noteGroup, "btn7", QStringLiteral("保存"));
    auto *noteLayout = new QVBoxLayout(noteGroup);
    noteLayout->addWidget(m_note, 1);
    noteLayout->addLayout(ui::form::buttonRow({save}));

    auto *logGroup = new QGroupBox(QStringLiteral("日志"), page);
    m_log = new lists::QueryGrid(logGroup, "dbgrdh4", {{"rq", "日期"}, {"nr", "内容"}});
    // Wrapping and content-sized rows work together: a long entry breaks into several lines and
    // its row grows to show them.
    m_log->grid()->view()->setWordWrap(true);
    m_log->grid()->view()->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    QPushButton *add = ui::form::button(logGroup, "btn8", QStringLiteral("增加"));
    QPushButton *change = ui::form::button(logGroup, "btn9", QStringLiteral("修改"));
    QPushButton *remove = ui::form::button(logGroup, "btn10", QStringLiteral("删除"));
    auto *logLayout = new QVBoxLayout(logGroup);
    logLayout->addWidget(m_log->grid(), 1);
    logLayout->addLayout(ui::form::buttonRow({add, change, remove}));

    auto *layout = new QHBoxLayout(page);
    layout->addWidget(noteGroup, 1);
    layout->addWidget(logGroup, 2);
    connect(save, &QPushButton::clicked, this, &SalesmanWindow::saveNote);
    connect(add, &QPushButton::clicked, this, &SalesmanWindow::addLogEntry);
    connect(change, &QPushButton::clicked, this, &SalesmanWindow::changeLogEntry);
    connect(remove, &QPushButton::clicked, this, &SalesmanWindow::deleteLogEntry);
    return page;
}

// Builds the hidden selection panel. The confirm button and a double click both lead to
// chooseFromPicker(), while cancel just hides the panel and leaves the loaded salesman as it is.
QWidget *SalesmanWindow::buildPicker()
{
    auto *panel = new QGroupBox(this);
    panel->setObjectName(QStringLiteral("pnl1"));
    // A child widget does not paint its own background by default, so the controls underneath
    // would show through.
    panel->setAutoFillBackground(true);
    m_salesmen = new lists::QueryGrid(
        panel, "dbgrdh3", {{"ygmc", "员工名称"}, {"zw", "职务"}, {"lxdh", "联系电话"}, {"lxdz", "联系地址"}});
    QPushButton *ok = ui::form::button(panel, "btn5", QStringLiteral("确定"));
    QPushButton *cancel = ui::form::button(panel, "btn6", QStringLiteral("取消"));
    auto *layout = new QVBoxLayout(panel);
    layout->addWidget(m_salesmen->grid(), 1);
    layout->addLayout(ui::form::buttonRow({ok, cancel}));
    panel->setGeometry(180, 60, 500, 320);
    panel->hide();
    connect(ok, &QPushButton::clicked, this, &SalesmanWindow::chooseFromPicker);
    connect(m_salesmen->grid()->view(), &QTableView::doubleClicked, this, &SalesmanWindow::chooseFromPicker);
    connect(cancel, &QPushButton::clicked, this, &SalesmanWindow::hidePicker);
    return panel;
}

void SalesmanWindow::find()
{
    const QString name = m_name->text();
    try {
        // The text is not trimmed, so a single blank counts as a name and goes to the lookup
        // instead of opening the panel.
        if (name.isEmpty()) {
            // The list is loaded anew each time and before the panel is shown; a database error
            // therefore skips the showing and ends in the message below.
            m_salesmen->load(daily::salesmen());
            m_picker->show();
            m_picker->raise();
            m_salesmen->grid()->view()->setFocus();
            return;
        }
        const std::optional<daily::Salesman> found = daily::salesmanNamed(DataModule::instance()->connection(), name);
        if (!found) {
            ui::message(this, ui::Icon::Error, QStringLiteral("提示"),
                        QStringLiteral("“%1”不是有效业务员，请检查后重新输入。").arg(name));
            return;
        }
        // load() reads the salesman again by id and reports its own database errors, so the
        // handler here serves the panel's list and the name lookup.
        load(found->id);
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}

void SalesmanWindow::chooseFromPicker()
{
    const int row = m_salesmen->currentRow();
    if (!m_salesmen->hasRows() || row < 0)
        return;
    // The id is not among the panel's columns but must be in its query result. The panel is not
    // hidden here: load() does that once the salesman has been read, so it stays open if the id is
    // no longer found or the reading fails.
    load(m_salesmen->value(row, QStringLiteral("id")).toLongLong());
}

void SalesmanWindow::hidePicker()
{
    m_picker->hide();
}

void SalesmanWindow::load(qint64 salesmanId)
{
    db::Connection &c = DataModule::instance()->connection();
    try {
        // The salesman and the totals are both read before any member or control changes. If
        // either read fails, or the id finds nobody, the salesman shown before stays complete on
        // screen.
        const std::optional<daily::Salesman> salesman = daily::salesmanWithId(c, salesmanId);
        if (!salesman)
            return;
        const daily::SalesmanTotals totals = daily::salesmanTotals(c, salesman->id);
        // From here on, notes and new log entries belong to this salesman.
        m_salesmanId = salesman->id;
        // Same order as the captions in buildInfoGroup(): index 4 is the purchase amount and index
        // 5 what we paid for it, then sales and what customers paid.
        const QString texts[] = {salesman->ygmc,
                                 salesman->zw,
                                 salesman->lxdh,
                                 salesman->lxdz,
                                 daily::amountText(totals.purchases),
                                 daily::amountText(totals.paidByUs),
                                 daily::amountText(totals.sales),
                                 daily::amountText(totals.paidToUs)};
        for (int i = 0; i < 8; ++i)
            m_values[i]->setText(texts[i]);
        m_note->setPlainText(salesman->bz);
        hidePicker();
        // Removes the lines of the previous salesman's document. This has to come before the
        // documents are loaded: if loading makes a row current, showLines() fills this grid, and a
        // later clear would wipe those lines. It also leaves the grid empty for a salesman without
        // documents.
        m_lines->clear();
        m_documents->load(daily::salesmanDocuments(m_salesmanId));
        m_log->load(daily::workLog(m_salesmanId));
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}

void SalesmanWindow::showLines(int row)
{
    // A negative row means that no document is current.
    if (row < 0)
        return;
    // The type goes along with the number because the statement depends on it, down to having none
    // for some types.
    const lists::Statement lines =
        daily::salesmanDocumentLines(m_documents->value(row, QStringLiteral("djlx")).toString(),
                                     m_documents->value(row, QStringLiteral("djh")).toString());
    // An empty statement must not reach load(). Clearing is needed too, or the lines of the
    // document selected before would stay beside this one.
    if (lines.sql.isEmpty()) {
        m_lines->clear(); // vouchers have no lines
        return;
    }
    try {
        m_lines->load(lines);
    } catch (const db::Error &) {
        ui::information(this, QStringLiteral("Error Code: 0x320001"));
    }
}

// Reloads the log alone after an entry was added, changed or deleted. Going through load() instead
// would set the note box from the database and lose a note still being typed.
void SalesmanWindow::loadLog()
{
    try {
        m_log->load(daily::workLog(m_salesmanId));
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}

void SalesmanWindow::saveNote()
{
    const shop::SaveResult result =
        daily::saveNote(DataModule::instance()->connection(), m_salesmanId, m_note->toPlainText());
    // Three outcomes are told apart: saved, failed while saving, and refused with a reason. The
    // last two take their text from the result.
    if (result.ok())
        ui::message(this, ui::Icon::Information, QStringLiteral("提示"), QStringLiteral("备注修改成功。"));
    else if (result.failed())
        ui::information(this, result.message);
    else
        ui::message(this, ui::Icon::Error, QStringLiteral("提示"), result.message);
}

void SalesmanWindow::addLogEntry()
{
    // A negative id stands for no salesman loaded. A new entry needs an owner, so this is checked
    // before the dialog opens.
    if (m_salesmanId < 0) {
        ui::message(this, ui::Icon::Error, QStringLiteral("提示"), QStringLiteral("请选择业务员。"));
        return;
    }
    // The dialog has already written the entry when it returns Accepted; what remains is to read
    // the log again. A cancelled dialog changed nothing and needs no reload.
    if (ui::showModal(new SalesmanLogDialog(SalesmanLogDialog::Mode::Add, m_salesmanId, this)) == QDialog::Accepted)
        loadLog();
}

void SalesmanWindow::changeLogEntry()
{
    const int row = m_log->currentRow();
    if (!m_log->hasRows() || row < 0)
        return;
    // In this mode the key is the entry's own id, taken from the query result although the grid
    // has no column for it.
    auto *dialog = new SalesmanLogDialog(SalesmanLogDialog::Mode::Change,
                                         m_log->value(row, QStringLiteral("id")).toLongLong(), this);
    // rq has to read as year, month and day joined by hyphens. Text in another form gives an
    // invalid QDate, which setEntry() ignores, and the dialog would then start at today's date
    // instead of the stored one.
    dialog->setEntry(
        QDate::fromString(m_log->value(row, QStringLiteral("rq")).toString(), QStringLiteral("yyyy-MM-dd")),
        m_log->value(row, QStringLiteral("nr")).toString());
    if (ui::showModal(dialog) == QDialog::Accepted)
        loadLog();
}

void SalesmanWindow::deleteLogEntry()
{
    const int row = m_log->currentRow();
    if (!m_log->hasRows() || row < 0)
        return;
    // Deleting has no undo here, so it waits for an explicit OK.
    if (!ui::askOkCancel(this, QStringLiteral("确定删除吗？")))
        return;
    const shop::SaveResult result = daily::deleteLogEntry(DataModule::instance()->connection(),
                                                          m_log->value(row, QStringLiteral("id")).toLongLong());
    if (!result.ok())
        ui::information(this, result.message);
    // Runs after a failure as well, so that the grid shows what the database now holds.
    loadLog();
}

// Tells whether the current operator may open a window and shows the reason itself when not, so
// callers simply do nothing on false. The caption is used only in the refusal text.
bool SalesmanWindow::allowedAs(const char *button, const QString &caption)
{
    // The name is a key into the rights tasks and not a control of this window, whose own buttons
    // end at btn10. A name without a task is let through, so a mistyped key would drop the check
    // without notice.
    const rights::Task *task = rights::taskForButton(QLatin1String(button));
    if (!task)
        return true;
    try {
        if (rights::allowed(DataModule::instance()->connection(), shop::operatorId(), task->anyOf))
            return true;
        ui::information(this, rights::refusalText(caption));
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
    // Reached after a refusal and after a database error alike: a right that cannot be checked
    // counts as not granted.
    return false;
}

void SalesmanWindow::openEmployees()
{
    // The check comes first, so the window is not even constructed for an operator without the
    // right; the two statistics windows below follow the same order.
    if (allowedAs("btn58", QStringLiteral("业务员管理")))
        ui::showModal(new EmployeesWindow(this));
}

void SalesmanWindow::openPurchaseStatistics()
{
    if (allowedAs("btn35", QStringLiteral("采购业绩")))
        ui::showModal(new EmployeePurchaseStatisticsWindow(this));
}

void SalesmanWindow::openSalesStatistics()
{
    if (allowedAs("btn39", QStringLiteral("销售业绩")))
        ui::showModal(new SalesmanSalesStatisticsWindow(this));
}
