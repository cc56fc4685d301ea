/*
 * Shows one supplier or customer with its documents, remark, contact log and contracts, in a
 * window whose texts, object names and checks come from an OverviewSetup. A search or pick ends in
 * showParty(), which stores the id in m_partyId and then loads the lists; the loaders and most
 * actions read that id, and -1 means that no party is shown. Moving through the documents reloads
 * the lines below them. Changes go through the free functions of the logic layer or through
 * dialogs, and the list concerned is loaded again afterwards. The side decides column names, some
 * messages and the order of some checks.
 */
#include "backoffice/daily/partner_overview_window.h"

#include "backoffice/core/logic/data_module.h"
#include "backoffice/core/logic/rights.h"
#include "backoffice/shared/list_model.h"
#include "backoffice/shared/query_controls.h"
#include "common/numbers.h"
#include "common/session.h"
#include "platform/db/error.h"
#include "platform/grid/datagrid.h"
#include "platform/sys/clock.h"
#include "platform/ui/form_parts.h"
#include "platform/ui/modal.h"
#include "platform/ui/msg.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace daily
{

namespace
{

// The layout takes the content over, so it becomes a child of the group whatever parent it was
// created with.
QGroupBox *groupWith(QWidget *parent, const QString &title, QWidget *content)
{
    auto *group = new QGroupBox(title, parent);
    (new QVBoxLayout(group))->addWidget(content);
    return group;
}

// The field names must match the columns of partyDocuments(), which differ by side (id, jbr, lx
// against djh, ygmc, djlx). The positions matter too: loadDocuments() puts footers on columns 2
// and 3, the two amounts.
QVector<lists::ListColumn> documentColumns(Side side)
{
    if (side == Side::Supplier)
        return {{QStringLiteral("id"), QStringLiteral("单据号")},
                {QStringLiteral("ckmc"), QStringLiteral("仓库名称")},
                {QStringLiteral("yfje"), QStringLiteral("应付金额"), QStringLiteral("0.##")},
                {QStringLiteral("sfje"), QStringLiteral("实付金额"), QStringLiteral("0.##")},
                {QStringLiteral("jbr"), QStringLiteral("经办人")},
                {QStringLiteral("lx"), QStringLiteral("单据类型")}};
    return {{QStringLiteral("djh"), QStringLiteral("单据号")},
            {QStringLiteral("ckmc"), QStringLiteral("仓库名称")},
            {QStringLiteral("yfje"), QStringLiteral("应收金额"), QStringLiteral("0.##")},
            {QStringLiteral("sfje"), QStringLiteral("实收金额"), QStringLiteral("0.##")},
            {QStringLiteral("ygmc"), QStringLiteral("经办人")},
            {QStringLiteral("djlx"), QStringLiteral("单据类型")}};
}

} // namespace

// Builds the whole window from the setup and connects it, but loads no party: m_partyId is first
// set by showParty(). The object names are partly fixed and partly from the setup, as the two
// sides name some controls differently.
PartnerOverviewWindow::PartnerOverviewWindow(const OverviewSetup &setup, QWidget *parent)
    : QDialog(parent), m_setup(setup)
{
    setObjectName(setup.objectName);
    setWindowTitle(setup.caption);
    resize(900, 640);
    db::Connection &c = connection();

    m_top = new QWidget(this);
    m_name = ui::form::edit(m_top, "edt1");
    auto *queryButton = ui::form::button(m_top, "btn1", QStringLiteral("查询"));
    auto *manage = ui::form::button(m_top, "btn2", setup.manageText);
    auto *accounts = ui::form::button(m_top, "btn3", setup.accountsText);
    auto *quit = ui::form::button(m_top, "btn4", QStringLiteral("退出"));
    auto *topRow = new QHBoxLayout(m_top);
    topRow->addWidget(new QLabel(setup.queryLabel, m_top));
    topRow->addWidget(m_name, 1);
    for (QPushButton *b : {queryButton, manage, accounts, quit})
        topRow->addWidget(b);

    auto *info = new QGroupBox(setup.infoGroup, this);
    auto *infoGrid = new QGridLayout(info);
    // Seven caption and value pairs, four to a row, each taking two grid columns: i = 5 lands in
    // row 1, columns 2 and 3. Labels 0 to 3 are filled by showParty(), labels 4 to 6 by
    // loadDocuments().
    for (int i = 0; i < 7; ++i) {
        m_info[i] = ui::form::label(info, setup.infoNames[i]);
        infoGrid->addWidget(new QLabel(setup.infoCaptions[i], info), i / 4, (i % 4) * 2);
        infoGrid->addWidget(m_info[i], i / 4, (i % 4) * 2 + 1);
    }

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("pgc1"));

    // Page 1: documents and their lines.
    auto *page1 = new QWidget(m_pages);
    page1->setObjectName(QStringLiteral("ts1"));
    m_documents = new lists::ListModel(c, documentColumns(setup.side), this);
    m_documentsGrid = listGrid(page1, setup.documentsGrid, m_documents);
    m_lines = new lists::ListModel(c,
                                   {{QStringLiteral("spid"), QStringLiteral("商品编号")},
                                    {QStringLiteral("spmc"), QStringLiteral("商品名称")},
                                    {QStringLiteral("dw"), QStringLiteral("单位")},
                                    {QStringLiteral("dj"), QStringLiteral("单价"), QStringLiteral("0.##")},
                                    {QStringLiteral("sl"), QStringLiteral("数量"), QStringLiteral("0.##")},
                                    {QStringLiteral("zje"), QStringLiteral("总金额"), QStringLiteral("0.##")}},
                                   this);
    m_linesGrid = listGrid(page1, setup.linesGrid, m_lines);
    // Columns 4 and 5 are sl and zje; reordering the columns above means changing these numbers.
    m_linesGrid->setFooter(4, grid::Footer::Sum);
    m_linesGrid->setFooter(5, grid::Footer::Sum);
    auto *page1Layout = new QVBoxLayout(page1);
    page1Layout->addWidget(groupWith(page1, setup.documentsGroup, m_documentsGrid), 3);
    page1Layout->addWidget(groupWith(page1, setup.linesGroup, m_linesGrid), 2);
    m_pages->addTab(page1, setup.documentsTab);

    // Page 2: remark and contact log.
    auto *page2 = new QWidget(m_pages);
    page2->setObjectName(QStringLiteral("ts2"));
    auto *remarkGroup = new QGroupBox(QStringLiteral("备注"), page2);
    m_remark = ui::form::memo(remarkGroup, "mmo1");
    auto *remarkSave = ui::form::button(remarkGroup, setup.remarkSaveName, setup.remarkSave);
    auto *remarkLayout = new QVBoxLayout(remarkGroup);
    remarkLayout->addWidget(m_remark);
    remarkLayout->addLayout(ui::form::buttonRow({remarkSave}));
    auto *contactGroup = new QGroupBox(QStringLiteral("联系记录"), page2);
    m_contacts = new lists::ListModel(c,
                                      {{QStringLiteral("rq"), setup.contactDateTitle},
                                       {QStringLiteral("nr"), QStringLiteral("联系内容")},
                                       {QStringLiteral("ygmc"), QStringLiteral("经办人")}},
                                      this);
    m_contactsGrid = listGrid(contactGroup, setup.contactsGrid, m_contacts);
    auto *contactAdd = ui::form::button(contactGroup, setup.contactAdd, QStringLiteral("增加"));
    auto *contactChange = ui::form::button(contactGroup, setup.contactChange, QStringLiteral("修改"));
    auto *contactDelete = ui::form::button(contactGroup, setup.contactDelete, QStringLiteral("删除"));
    auto *contactLayout = new QVBoxLayout(contactGroup);
    contactLayout->addWidget(m_contactsGrid);
    contactLayout->addLayout(ui::form::buttonRow({contactAdd, contactChange, contactDelete}));
    auto *page2Layout = new QHBoxLayout(page2);
    page2Layout->addWidget(remarkGroup, 1);
    page2Layout->addWidget(contactGroup, 2);
    m_pages->addTab(page2, setup.remarkTab);

    // Page 3: contracts.
    auto *page3 = new QWidget(m_pages);
    page3->setObjectName(QStringLiteral("ts3"));
    // Only three columns are shown, but the statement also delivers lj, which openContract() and
    // changeContract() read from the model by name.
    m_contracts = new lists::ListModel(c,
                                       {{QStringLiteral("rq"), QStringLiteral("加入日期")},
                                        {QStringLiteral("htmc"), QStringLiteral("合同名称")},
                                        {QStringLiteral("ygmc"), QStringLiteral("经办人")}},
                                       this);
    m_contractsGrid = listGrid(page3, "dbgrdh4", m_contracts);
    auto *addGroup = new QGroupBox(QStringLiteral("添加新合同"), page3);
    m_contractDate = lists::dateEdit(addGroup, "dtp1");
    m_contractDate->setDate(sys::Clock::today());
    m_contractName = ui::form::edit(addGroup, "edt2");
    m_contractPath = ui::form::edit(addGroup, "edt3");
    auto *browse = ui::form::pickerButton(addGroup, setup.browseName);
    m_contractHandler = new QComboBox(addGroup);
    m_contractHandler->setObjectName(QStringLiteral("cbb1"));
    // Free typing is allowed, so the text may name nobody on the staff; it is resolved to an
    // employee only when the contract is added.
    m_contractHandler->setEditable(true);
    auto *addContractButton = ui::form::button(addGroup, setup.addContractName, QStringLiteral("加入合同"));
    auto *addGrid = new QGridLayout(addGroup);
    ui::form::row(addGrid, 0, QStringLiteral("加入日期："), m_contractDate);
    ui::form::row(addGrid, 1, QStringLiteral("合同名称："), m_contractName);
    auto *pathRow = new QHBoxLayout;
    pathRow->addWidget(m_contractPath, 1);
    pathRow->addWidget(browse);
    addGrid->addWidget(new QLabel(QStringLiteral("合同位置："), addGroup), 2, 0);
    addGrid->addLayout(pathRow, 2, 1);
    ui::form::row(addGrid, 3, QStringLiteral("经 办 人："), m_contractHandler);
    addGrid->addWidget(addContractButton, 4, 1, Qt::AlignRight);
    auto *page3Layout = new QHBoxLayout(page3);
    page3Layout->addWidget(m_contractsGrid, 2);
    page3Layout->addWidget(addGroup, 1);
    // This must remain the third tab, because tabChanged() recognises the contracts page by index
    // 2.
    m_pages->addTab(page3, setup.contractsTab);

    m_contractMenu = new QMenu(this);
    m_contractMenu->setObjectName(QStringLiteral("pm1"));
    QAction *view = m_contractMenu->addAction(QStringLiteral("查看合同"));
    view->setObjectName(QStringLiteral("mniN1"));
    QAction *change = m_contractMenu->addAction(QStringLiteral("修改合同"));
    change->setObjectName(QStringLiteral("mniN2"));
    m_contractMenu->addSeparator();
    QAction *remove = m_contractMenu->addAction(QStringLiteral("删除合同"));
    remove->setObjectName(QStringLiteral("mniN4"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_top);
    layout->addWidget(info);
    layout->addWidget(m_pages, 1);

    connect(queryButton, &QPushButton::clicked, this, &PartnerOverviewWindow::query);
    // The right and the window are read from m_setup at the click, so the member, not the
    // constructor's argument, has to hold them.
    connect(manage, &QPushButton::clicked, this, [this] { openGuarded(m_setup.manageRight, m_setup.manageWindow); });
    connect(accounts, &QPushButton::clicked, this,
            [this] { openGuarded(m_setup.accountsRight, m_setup.accountsWindow); });
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
    connect(remarkSave, &QPushButton::clicked, this, &PartnerOverviewWindow::saveRemark);
    connect(contactAdd, &QPushButton::clicked, this, &PartnerOverviewWindow::addContact);
    connect(contactChange, &QPushButton::clicked, this, &PartnerOverviewWindow::changeContact);
    connect(contactDelete, &QPushButton::clicked, this, &PartnerOverviewWindow::deleteContact);
    // An empty result means that no file was chosen; the path already entered is then kept.
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString file = chooseContractFile(this, QStringLiteral("选择合同文件"));
        if (!file.isEmpty())
            m_contractPath->setText(file);
    });
    connect(addContractButton, &QPushButton::clicked, this, &PartnerOverviewWindow::addContract);
    // Activating a row and the menu entry "查看合同" share one slot, which works on the grid's current
    // row and needs no arguments from the signal.
    connect(m_contractsGrid, &grid::DataGrid::rowActivated, this, &PartnerOverviewWindow::openContract);
    connect(view, &QAction::triggered, this, &PartnerOverviewWindow::openContract);
    connect(change, &QAction::triggered, this, &PartnerOverviewWindow::changeContract);
    connect(remove, &QAction::triggered, this, &PartnerOverviewWindow::deleteContract);
    // Without this policy the view would not emit customContextMenuRequested and the menu would
    // never appear.
    m_contractsGrid->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu's actions need a contract, so it stays closed over an empty list. For a scroll area
    // such as a table view the position is given in viewport coordinates, hence the mapping
    // through viewport() and not through the view itself.
    connect(m_contractsGrid->view(), &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        if (m_contracts->rows() > 0)
            m_contractMenu->popup(m_contractsGrid->view()->viewport()->mapToGlobal(at));
    });
    connect(m_pages, &QTabWidget::currentChanged, this, &PartnerOverviewWindow::tabChanged);
}

// An empty search box opens the party picker; any other text is looked up directly with
// findParty().
void PartnerOverviewWindow::query()
{
    const QString typed = m_name->text();
    if (typed.isEmpty()) {
        pickParty();
        return;
    }
    try {
        const std::optional<Party> party = findParty(connection(), m_setup.side, typed);
        if (!party) {
            // The two sides differ when nothing is found: the supplier window drops its current
            // party, so later actions see -1, while the customer window keeps the party it was
            // showing.
            if (m_setup.side == Side::Supplier)
                showParty(std::nullopt);
            notFound(typed);
            return;
        }
        showParty(party);
    } catch (const db::Error &e) {
        lists::showDbError(this, e);
    }
}

// The id is stored first because the three loaders called at the end take the party from
// m_partyId, not from an argument.
void PartnerOverviewWindow::showParty(const std::optional<Party> &party)
{
    m_partyId = party ? party->id : -1;
    // Same order as labels 0 to 3, whose captions come from the setup: name, contact, phone,
    // address.
    const QString texts[4] = {party ? party->name : QString(), party ? party->contact : QString(),
                              party ? party->phone : QString(), party ? party->address : QString()};
    for (int i = 0; i < 4; ++i)
        m_info[i]->setText(texts[i]);
    // Without a party only the id and the four labels are reset; remark, totals and lists are not
    // touched.
    if (!party)
        return;
    m_remark->setPlainText(party->remark);
    // Each newly shown party starts on the documents page. If another page was open this emits
    // currentChanged, which tabChanged() ignores for index 0.
    m_pages->setCurrentIndex(0);
    loadDocuments();
    loadContacts();
    loadContracts();
}

// The window is created only after the rights check, so a refused operator never causes it to be
// built. A button for which taskForButton() gives no task is opened without a check, and a
// database error during the check keeps the window closed.
void PartnerOverviewWindow::openGuarded(const QString &rightButton, const std::function<QDialog *(QWidget *)> &factory)
{
    try {
        const rights::Task *task = rights::taskForButton(rightButton);
        if (task && !rights::allowed(connection(), shop::operatorId(), task->anyOf)) {
            ui::information(this, rights::refusalText(task->caption));
            return;
        }
    } catch (const db::Error &e) {
        lists::showDbError(this, e);
        return;
    }
    ui::showModal(factory(this));
}

// Loads documents, then lines, then totals in one try block: an error in a later step leaves the
// earlier ones on screen.
void PartnerOverviewWindow::loadDocuments()
{
    try {
        const lists::Statement s = partyDocuments(m_setup.side, m_partyId);
        m_documents->load(s.sql, s.params, partyDocumentsOrder());
        // This method runs for every party shown. If the old link were kept on the same selection
        // model, each further load would add one more, and a single row change would run
        // loadLines() several times.
        disconnect(m_currentDocumentLink);
        m_currentDocumentLink =
            connect(m_documentsGrid->view()->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                    &PartnerOverviewWindow::loadLines);
        // Called directly as well, so that the lines fit the newly loaded documents without
        // waiting for the user to change the row.
        loadLines();
        const Totals t = partyTotals(connection(), m_setup.side, m_partyId);
        m_info[4]->setText(shop::moneyText(t.owed));
        m_info[5]->setText(shop::moneyText(t.paid));
        m_info[6]->setText(shop::moneyText(t.difference()));
        // The amounts come from partyTotals() and are handed to the footer as finished text, so
        // the grid does not add up its rows itself. Columns 2 and 3 are yfje and sfje on both
        // sides.
        m_documentsGrid->setFooter(2, grid::Footer::Given, shop::moneyText(t.owed));
        m_documentsGrid->setFooter(3, grid::Footer::Given, shop::moneyText(t.paid));
        if (m_setup.side == Side::Customer)
            m_documentsGrid->setFooter(0, grid::Footer::Count, QStringLiteral("记录数："));
    } catch (const db::Error &e) {
        lists::showDbError(this, e);
    }
}

// Runs on each change of the current document and once after every load of the document list.
void PartnerOverviewWindow::loadLines()
{
    const int row = m_documentsGrid->currentRow();
    if (row < 0)
        return;
    // The number column carries a different name on each side, as in documentColumns().
    const QString number =
        m_documents->value(row, m_setup.side == Side::Supplier ? QStringLiteral("id") : QStringLiteral("djh"))
            .toString();
    // bm is not a visible column; it is read from the model by name and tells documentLines()
    // which kind of document the number belongs to.
    const std::optional<lists::Statement> s =
        documentLines(m_documents->value(row, QStringLiteral("bm")).toString(), number);
    try {
        // When the document has no line statement, the customer side loads a query whose WHERE 0
        // gives no rows but keeps the six column names, so the grid is emptied. The supplier side
        // leaves the lines as they are.
        if (s)
            m_lines->load(s->sql, s->params);
        else if (m_setup.side == Side::Customer)
            m_lines->load(
                QStringLiteral("SELECT '' AS spid, '' AS spmc, '' AS dw, 0 AS dj, 0 AS sl, 0 AS zje WHERE 0"));
    } catch (const db::Error &e) {
        lists::showDbError(this, e);
    }
}

// Also the slot for the contact dialog's saved signal, so it reports database errors itself
// instead of throwing.
void PartnerOverviewWindow::loadContacts()
{
    try {
        const lists::Statement s = contacts(m_setup.side, m_partyId);
        m_contacts->load(s.sql, s.params);
    } catch (const db::Error &e) {
        lists::showDbError(this, e);
    }
}

// Reloads from the database after an add, change or delete, so the grid shows the stored rows and
// not what was typed.
void PartnerOverviewWindow::loadContracts()
{
    try {
        const lists::Statement s = contracts(m_setup.side, m_partyId);
        m_contracts->load(s.sql, s.params);
    } catch (const db::Error &e) {
        lists::showDbError(this, e);
    }
}

void PartnerOverviewWindow::tabChanged(int index)
{
    if (index != 2)
        return;
    // Set at every visit, which also replaces a date picked earlier on this page.
    m_contractDate->setDate(sys::Clock::today());
    try {
        // Filled when the page is opened and not in the constructor, so the employee list is as
        // fresh as the last visit.
        fillEmployees(m_contractHandler);
    } catch (const db::Error &e) {
        lists::showDbError(this, e);
    }
}

void PartnerOverviewWindow::saveRemark()
{
    if (m_partyId < 0) {
        ui::information(this, m_setup.noPartyForRemark);
        return;
    }
    try {
        // The qualifier is needed: inside the class the plain name means this method, which hides
        // the free function and takes no arguments. The same holds for deleteContact(),
        // addContract() and deleteContract() below.
        daily::saveRemark(connection(), m_setup.side, m_partyId, m_remark->toPlainText());
        // Reached only if the write did not throw, so the user is never told of a save that
        // failed.
        ui::information(this, m_setup.remarkSaved);
    } catch (const db::Error &e) {
        lists::showDbError(this, e);
    }
}

// The dialog does the saving. This window gives it the party id and listens for saved, so the list
// is reloaded only after a successful entry.
void PartnerOverviewWindow::addContact()
{
    if (m_partyId < 0) {
        ui::information(this, m_setup.noPartyForAdd);
        return;
    }
    auto *d = new ContactDialog(m_setup.contactDialog, m_setup.side, this);
    d->setWindowTitle(m_setup.contactAddCaption);
    d->setNew(m_partyId);
    connect(d, &ContactDialog::saved, this, &PartnerOverviewWindow::loadContacts);
    ui::showModal(d);
}

void PartnerOverviewWindow::changeContact()
{
    // The check applies only when the setup has a text for it. With an empty text the method goes
    // straight on to the current row, which alone decides whether there is something to change.
    if (m_partyId < 0 && !m_setup.noPartyForChange.isEmpty()) {
        ui::information(this, m_setup.noPartyForChange);
        return;
    }
    const int row = m_contactsGrid->currentRow();
    if (row < 0)
        return;
    auto *d = new ContactDialog(m_setup.contactDialog, m_setup.side, this);
    d->setWindowTitle(m_setup.contactChangeCaption);
    // The dialog is given the row's id and present values by copying them out of the model here,
    // since the list may be reloaded while it is open.
    d->setChange(m_contacts->idAt(row), m_contacts->value(row, QStringLiteral("rq")).toString(),
                 m_contacts->value(row, QStringLiteral("nr")).toString(),
                 m_contacts->value(row, QStringLiteral("ygmc")).toString());
    connect(d, &ContactDialog::saved, this, &PartnerOverviewWindow::loadContacts);
    ui::showModal(d);
}

// Works from the current row alone and needs no party check, because the row's id identifies the
// entry.
void PartnerOverviewWindow::deleteContact()
{
    const int row = m_contactsGrid->currentRow();
    if (row < 0)
        return;
    if (ui::message(this, ui::Icon::Question, QStringLiteral("提示"), m_setup.contactDeleteQuestion,
                    ui::Buttons::OkCancel) == ui::Answer::Ok) {
        try {
            daily::deleteContact(connection(), m_setup.side, m_contacts->idAt(row));
        } catch (const db::Error &e) {
            lists::showDbError(this, e);
        }
    }
    // Runs after a cancelled question and a failed delete too, so the list is refreshed in every
    // case where a row was current.
    loadContacts();
}

// The two sides ask for the party at different moments: the supplier window before the field
// checks, the customer window after them. A customer user with neither party nor valid fields is
// therefore told about the fields first.
void PartnerOverviewWindow::addContract()
{
    const bool supplier = m_setup.side == Side::Supplier;
    if (supplier && m_partyId < 0) {
        ui::information(this, QStringLiteral("请通过“查询”先选择供货商。"));
        return;
    }
    // Only the field checks stand in a try block; the later addContract() call reports a failing
    // statement through its result.
    try {
        if (!passes(this, m_setup.addContractChecks, m_contractHandler, m_contractName, m_contractPath))
            return;
    } catch (const db::Error &e) {
        lists::showDbError(this, e);
        return;
    }
    if (!supplier && m_partyId < 0) {
        ui::information(this, QStringLiteral("请先选择客户。"));
        return;
    }
    // The members are filled by position: date, name, path, handler. All are strings, so a swapped
    // pair would still compile. The date is written as year, month, day, for example "2024-03-05".
    const ContractEntry entry{m_contractDate->date().toString(QStringLiteral("yyyy-MM-dd")), m_contractName->text(),
                              m_contractPath->text(), m_contractHandler->currentText()};
    const shop::SaveResult r =
        daily::addContract(connection(), m_setup.side, m_partyId, entry, m_setup.addContractTexts);
    // Success is silent; the new row appearing in the reloaded list is the only sign of it.
    if (!r.ok())
        showSaveResult(this, r);
    loadContracts();
}

void PartnerOverviewWindow::changeContract()
{
    const int row = m_contractsGrid->currentRow();
    if (row < 0)
        return;
    auto *d = new ContractDialog(m_setup.contractDialog, m_setup.side, this);
    // Filled in the order of ContractEntry: rq, htmc, lj, ygmc. The path is passed on although the
    // grid does not show it.
    d->setChange(m_contracts->idAt(row), {m_contracts->value(row, QStringLiteral("rq")).toString(),
                                          m_contracts->value(row, QStringLiteral("htmc")).toString(),
                                          m_contracts->value(row, QStringLiteral("lj")).toString(),
                                          m_contracts->value(row, QStringLiteral("ygmc")).toString()});
    connect(d, &ContractDialog::saved, this, &PartnerOverviewWindow::loadContracts);
    ui::showModal(d);
}

void PartnerOverviewWindow::deleteContract()
{
    const int row = m_contractsGrid->currentRow();
    if (row < 0)
        return;
    // The setup may word the question with or without the contract's name. arg() is applied only
    // where "%1" is present, because Qt prints a warning when there is no placeholder to fill.
    const QString question =
        m_setup.contractDeleteQuestion.contains(QLatin1String("%1"))
            ? m_setup.contractDeleteQuestion.arg(m_contracts->value(row, QStringLiteral("htmc")).toString())
            : m_setup.contractDeleteQuestion;
    // A cancel leaves at once, without the reload that deleteContact() does in that case.
    if (ui::message(this, ui::Icon::Information, QStringLiteral("提示"), question, ui::Buttons::OkCancel) !=
        ui::Answer::Ok)
        return;
    try {
        daily::deleteContract(connection(), m_setup.side, m_contracts->idAt(row));
    } catch (const db::Error &e) {
        lists::showDbError(this, e);
    }
    // Done after a failed delete as well, so the list shows what the table really holds.
    loadContracts();
}

void PartnerOverviewWindow::openContract()
{
    const int row = m_contractsGrid->currentRow();
    if (row < 0)
        return;
    // The path is used as stored in the contract's row; the path box on this page plays no part
    // here.
    openContractFile(this, m_contracts->value(row, QStringLiteral("lj")).toString());
}

} // namespace daily
