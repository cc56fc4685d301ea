/*
 * Adapts the shared partner overview to customers and adds a panel for picking one from a list.
 * customerSetup() gathers the texts, widget names, rights and window factories that the base class
 * receives in its constructor. pickParty() loads the customers and brings the panel up over the
 * window; choosePicked() closes it, reads the chosen customer by id and hands the record to
 * showParty() of the base. Cancelling the panel leaves the displayed customer as it was.
 */
#include "backoffice/daily/customer_overview_window.h"

#include "backoffice/core/logic/data_module.h"
#include "backoffice/partners/customers_window.h"
#include "backoffice/sales/customer_accounts_window.h"
#include "backoffice/shared/list_model.h"
#include "platform/db/error.h"
#include "platform/grid/datagrid.h"
#include "platform/ui/form_parts.h"
#include "platform/ui/msg.h"

#include <QFrame>
#include <QPushButton>
#include <QVBoxLayout>

using namespace daily;

static OverviewSetup customerSetup()
{
    // The empty braces give plain members such as pointers a null value, so a field that is not
    // assigned below does not hold garbage.
    OverviewSetup s{};
    s.side = Side::Customer;
    s.objectName = QStringLiteral("Form34");
    s.caption = QStringLiteral("客户综合管理");
    s.queryLabel = QStringLiteral("输入客户名称：");
    s.infoGroup = QStringLiteral("客户信息：");
    s.manageText = QStringLiteral("客户管理");
    s.accountsText = QStringLiteral("客户帐务");
    // Both names are buttons in rights::tasks(): btn57 needs item 3 of qtcz and btn23 item 3 of
    // xsgl. Renaming a button there has to be followed here.
    s.manageRight = QStringLiteral("btn57");
    s.accountsRight = QStringLiteral("btn23");
    // The windows are given as factories, so none is built until it is asked for. The caller
    // supplies the parent.
    s.manageWindow = [](QWidget *p) -> QDialog * { return new CustomersWindow(p); };
    s.accountsWindow = [](QWidget *p) -> QDialog * { return new CustomerAccountsWindow(p); };
    // Names and captions are paired by index, and the names do not run in numeric order: entry 3,
    // the address, is lbl15, and the three amounts follow as lbl11 to lbl13. Moving an entry in
    // one array means moving it in the other.
    const char *names[7] = {"lbl8", "lbl9", "lbl10", "lbl15", "lbl11", "lbl12", "lbl13"};
    const QString captions[7] = {QStringLiteral("客户名称："), QStringLiteral("联 系 人："),
                                 QStringLiteral("联系电话："), QStringLiteral("客户地址："),
                                 QStringLiteral("应收金额："), QStringLiteral("实收金额："),
                                 QStringLiteral("相差金额：")};
    for (int i = 0; i < 7; ++i) {
        s.infoNames[i] = names[i];
        s.infoCaptions[i] = captions[i];
    }
    s.documentsTab = QStringLiteral("客户销售情况");
    s.documentsGroup = QStringLiteral("销售/退货/付款记录");
    s.linesGroup = QStringLiteral("详情");
    s.documentsGrid = "dbgrdh2";
    s.linesGrid = "dbgrdh3";
    s.remarkTab = QStringLiteral("备注/联系记录");
    s.remarkSave = QStringLiteral("保存");
    s.remarkSaveName = "btn7";
    s.noPartyForRemark = QStringLiteral("请先选择客户。");
    s.remarkSaved = QStringLiteral("客户备注更新完成");
    s.contactsGrid = "dbgrdh";
    s.contactAdd = "btn8";
    s.contactChange = "btn9";
    s.contactDelete = "btn10";
    s.contactDateTitle = QStringLiteral("联系时间");
    s.contactAddCaption = QStringLiteral("添加客户联系记录");
    s.contactChangeCaption = QStringLiteral("修改客户联系记录");
    s.noPartyForAdd = QStringLiteral("请先选择客户。");
    s.noPartyForChange = QStringLiteral("请先选择客户。");
    s.contactDeleteQuestion = QStringLiteral("确定删除联系记录吗？");
    // Shared by the contact dialog and the texts for adding a contract, so an edit here changes
    // both.
    const QString unknown = QStringLiteral("经办人不合法，请重新选择。");
    s.contactDialog = {
        QStringLiteral("Form111"),
        QStringLiteral("联系时间："),
        QStringLiteral("经  办 人："),
        {{Check::EmptyHandler, QStringLiteral("经办人不能为空，请重新选择。")}, {Check::UnknownHandler, unknown}},
        {unknown, QStringLiteral("Error Code: 0x1110001")},
        QStringLiteral("Error Code: 0x1110002")};
    s.contractsTab = QStringLiteral("合同管理");
    s.browseName = "btn11";
    s.addContractName = "btn12";
    // This list has no entry for an unknown handler; the text for that case is the first one in
    // addContractTexts.
    s.addContractChecks = {{Check::EmptyName, QStringLiteral("请输入合同名称。")},
                           {Check::EmptyPath, QStringLiteral("请选择合同位置。")},
                           {Check::EmptyHandler, QStringLiteral("请指定经办人。")}};
    s.addContractTexts = {unknown, {}};
    // The %1 is left open here for the handler's name, as it is for the contract name in the
    // delete question further down. Keep the marker when rewording either text.
    const QString notEntered = QStringLiteral("经办人“%1”未被录入，请重新正确输入。");
    s.contractDialog = {QStringLiteral("Form112"),
                        QStringLiteral("修改合同"),
                        QStringLiteral("加入时间："),
                        QStringLiteral("合同名称："),
                        QStringLiteral("合同路径："),
                        QStringLiteral("经   办 人："),
                        "btn11",
                        QStringLiteral("选择合同文件"),
                        "btn1",
                        QStringLiteral("确定"),
                        "btn2",
                        {{Check::EmptyName, QStringLiteral("合同名称不能为空。")},
                         {Check::EmptyPath, QStringLiteral("请指定合同路径。")},
                         {Check::EmptyHandler, QStringLiteral("请指定经办人。")},
                         {Check::UnknownHandler, notEntered}},
                        {notEntered, {}}};
    s.contractDeleteQuestion = QStringLiteral("确定删除合同“%1”吗？");
    return s;
}

CustomerOverviewWindow::CustomerOverviewWindow(QWidget *parent) : PartnerOverviewWindow(customerSetup(), parent)
{
    // The panel is a child placed by coordinates, outside the window's layout, so it can lie on
    // top of the other widgets without moving them. It covers x 40 to 660 and y 60 to 420. The
    // filled background keeps what is beneath from showing through.
    m_picker = new QFrame(this);
    m_picker->setObjectName(QStringLiteral("pnl1"));
    m_picker->setFrameShape(QFrame::Box);
    m_picker->setAutoFillBackground(true);
    m_customers = new lists::ListModel(DataModule::instance()->connection(),
                                       {{QStringLiteral("id"), QStringLiteral("编号")},
                                        {QStringLiteral("khmc"), QStringLiteral("客户名称")},
                                        {QStringLiteral("lxr"), QStringLiteral("联系人")},
                                        {QStringLiteral("lxdh"), QStringLiteral("联系电话")},
                                        {QStringLiteral("lxdz"), QStringLiteral("联系地址")}},
                                       this);
    m_pickerGrid = new grid::DataGrid(m_picker);
    m_pickerGrid->setObjectName(QStringLiteral("dbgrdh1"));
    m_pickerGrid->setModel(m_customers);
    auto *ok = ui::form::button(m_picker, "btn5", QStringLiteral("确定"));
    auto *cancel = ui::form::button(m_picker, "btn6", QStringLiteral("取消"));
    auto *layout = new QVBoxLayout(m_picker);
    layout->addWidget(m_pickerGrid);
    layout->addLayout(ui::form::buttonRow({ok, cancel}));
    m_picker->setGeometry(40, 60, 620, 360);
    // Without this the panel would appear together with the window, because Qt shows child widgets
    // along with their parent unless they were hidden explicitly.
    m_picker->hide();
    connect(ok, &QPushButton::clicked, this, &CustomerOverviewWindow::choosePicked);
    // Activating a row does the same as pressing 确定.
    connect(m_pickerGrid, &grid::DataGrid::rowActivated, this, &CustomerOverviewWindow::choosePicked);
    connect(cancel, &QPushButton::clicked, m_picker, &QWidget::hide);
}

void CustomerOverviewWindow::pickParty()
{
    try {
        const lists::Statement s = allCustomers();
        // The list is read afresh each time the panel is requested, so customers added in the
        // meantime appear. On a failure the method returns before the panel is shown.
        m_customers->load(s.sql, s.params);
    } catch (const db::Error &e) {
        lists::showDbError(this, e);
        return;
    }
    m_picker->show();
    // Puts the panel above its sibling widgets, which could otherwise cover it.
    m_picker->raise();
}

void CustomerOverviewWindow::choosePicked()
{
    const int row = m_pickerGrid->currentRow();
    // The panel closes in every case, even when no row was selected; then the overview simply
    // keeps its present customer.
    m_picker->hide();
    if (row < 0)
        return;
    const qint64 id = m_customers->idAt(row);
    try {
        // The customer is read again by id rather than taken from the grid, whose model is
        // declared with just five columns. Errors from the lookup and from filling the overview
        // are both caught here.
        showParty(partyById(DataModule::instance()->connection(), Side::Customer, id));
    } catch (const db::Error &e) {
        lists::showDbError(this, e);
    }
}

// The typed name is not used; the message is the same for any input.
void CustomerOverviewWindow::notFound(const QString &)
{
    ui::information(this, QStringLiteral("输入的客户信息不存在。"));
}
