/*
 * Builds the contract register window and runs its actions against the database. Two pages of the
 * same make, one per side, pair a list of parties with a grid of contracts; the radio buttons
 * choose the page, and current() tells the toolbar actions which one to work on. Clicking a party
 * or searching loads a statement into the page's contract model. After an add, change or delete,
 * reloadContracts() runs that same statement again, so the user stays in the list they were
 * looking at. Database errors are caught in the slots and shown there.
 */
#include "backoffice/daily/contracts_window.h"

#include "backoffice/shared/list_model.h"
#include "common/search_text.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/grid/datagrid.h"
#include "platform/ui/form_parts.h"
#include "platform/ui/modal.h"
#include "platform/ui/msg.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace daily;

namespace
{

// The contract group's caption while no party has been clicked.
QString contractsTitle()
{
    return QStringLiteral("合同列表");
}

// Form113 as the contract manager opens it: its own labels, buttons, checks and error code.
ContractDialogSetup contractDialogSetup(const QString &caption)
{
    // One text serves both the check made on the input and the failure reported by the save, so
    // the user reads the same message either way. The initializer below is positional: its entries
    // must keep the field order of ContractDialogSetup.
    const QString notEntered = QStringLiteral("所选经办人未被录入，请重新选择。");
    return {QStringLiteral("Form113"),
            caption,
            QStringLiteral("加入时间："),
            QStringLiteral("合同名称："),
            QStringLiteral("合同位置："),
            QStringLiteral("经  办  人："),
            "btn11",
            QStringLiteral("选择合同"),
            "btn1",
            QStringLiteral("保存"),
            "btn2",
            {{Check::EmptyHandler, QStringLiteral("经办人不能为空。")},
             {Check::UnknownHandler, notEntered},
             {Check::EmptyName, QStringLiteral("合同名称不能为空。")},
             {Check::EmptyPath, QStringLiteral("合同位置不能为空。")}},
            {notEntered, QStringLiteral("Error Code: 0x113001")}};
}

} // namespace

ContractsWindow::ContractsWindow(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form36"));
    setWindowTitle(QStringLiteral("合同管理"));
    resize(760, 520);

    auto *top = new QWidget(this);
    top->setObjectName(QStringLiteral("pnl1"));
    auto *add = ui::form::pictureButton(top, "btn4", QStyle::SP_FileDialogNewFolder, QStringLiteral("添加合同"));
    auto *change = ui::form::pictureButton(top, "btn3", QStyle::SP_FileDialogDetailedView, QStringLiteral("修改合同"));
    auto *remove = ui::form::pictureButton(top, "btn2", QStyle::SP_TrashIcon, QStringLiteral("删除合同"));
    auto *close = ui::form::pictureButton(top, "btn1", QStyle::SP_DialogCloseButton, QStringLiteral("关闭"));
    m_search = ui::form::edit(top, "edt1");
    m_search->setMaxLength(shop::MaxSearchLength);
    auto *searchButton = ui::form::button(top, "btn5", QStringLiteral("查询"));
    auto *sides = new QGroupBox(top);
    sides->setObjectName(QStringLiteral("rg1"));
    auto *sideRow = new QHBoxLayout(sides);
    sideRow->setContentsMargins(6, 2, 6, 2);
    m_sides = new QButtonGroup(this);
    const QString sideTitles[] = {QStringLiteral("供货商"), QStringLiteral("客  户")};
    for (int i = 0; i < 2; ++i) {
        auto *radio = new QRadioButton(sideTitles[i], sides);
        radio->setObjectName(QStringLiteral("rg1_%1").arg(i));
        // The button id is handed to switchSide() by idClicked and used there as the page index,
        // so 0 has to remain the supplier side and 1 the customer side.
        m_sides->addButton(radio, i);
        sideRow->addWidget(radio);
    }
    m_sides->button(0)->setChecked(true);
    auto *topRow = new QHBoxLayout(top);
    topRow->setContentsMargins(0, 0, 0, 0);
    for (QPushButton *b : {add, change, remove, close})
        topRow->addWidget(b);
    topRow->addSpacing(8);
    topRow->addWidget(ui::form::label(top, "lbl1", QStringLiteral("输入名称或简码：")));
    topRow->addWidget(m_search, 1);
    topRow->addWidget(searchButton);
    topRow->addWidget(sides);

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("pgc1"));
    m_pages->tabBar()->hide(); // rg1 switches the pages
    // The order of these two calls fixes the tab indexes: suppliers become page 0 and customers
    // page 1, which current(), switchSide() and the radio ids rely on.
    buildPage(m_suppliers, "ts1", "grp1", QStringLiteral("供货商列表"), "lv1", "grp2", "dbgrdh1");
    buildPage(m_customers, "ts2", "grp3", QStringLiteral("客户列表"), "lv2", "grp4", "dbgrdh2");

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(top);
    layout->addWidget(m_pages, 1);

    connect(add, &QPushButton::clicked, this, &ContractsWindow::addContract);
    connect(change, &QPushButton::clicked, this, &ContractsWindow::changeContract);
    connect(remove, &QPushButton::clicked, this, &ContractsWindow::deleteContract);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(searchButton, &QPushButton::clicked, this, &ContractsWindow::search);
    connect(m_search, &QLineEdit::returnPressed, this, &ContractsWindow::search);
    connect(m_sides, &QButtonGroup::idClicked, this, &ContractsWindow::switchSide);

    // switchSide() fills the party list only for page 1, so the supplier list has to be loaded
    // separately here.
    switchSide(0);
    fillParties(m_suppliers);
}

// Creates the widgets and the contract model of one side and stores them in page. The lambdas
// connected at the end keep a reference to page, so it must live as long as the window; the two
// members passed by the constructor do.
void ContractsWindow::buildPage(SidePage &page, const char *pageName, const char *listGroupName,
                                const QString &listTitle, const char *listName, const char *groupName,
                                const char *gridName)
{
    auto *tab = new QWidget(m_pages);
    tab->setObjectName(QLatin1String(pageName));
    auto *listGroup = new QGroupBox(listTitle, tab);
    listGroup->setObjectName(QLatin1String(listGroupName));
    page.parties = new QListWidget(listGroup);
    page.parties->setObjectName(QLatin1String(listName));
    (new QVBoxLayout(listGroup))->addWidget(page.parties);
    page.group = new QGroupBox(contractsTitle(), tab);
    page.group->setObjectName(QLatin1String(groupName));
    // Only three fields are shown, but the rows must also bring lj, the path read by
    // openContract() and changeContract(), and an id for idAt().
    page.contracts = new lists::ListModel(connection(),
                                          {{QStringLiteral("rq"), QStringLiteral("加入日期")},
                                           {QStringLiteral("htmc"), QStringLiteral("合同名称")},
                                           {QStringLiteral("ygmc"), QStringLiteral("经办人")}},
                                          this);
    page.grid = listGrid(page.group, gridName, page.contracts);
    (new QVBoxLayout(page.group))->addWidget(page.grid);
    auto *row = new QHBoxLayout(tab);
    row->addWidget(listGroup, 1);
    row->addWidget(page.group, 2);
    m_pages->addTab(tab, listTitle);

    connect(page.parties, &QListWidget::itemClicked, this, [this, &page] { showContractsOf(page); });
    connect(page.grid, &grid::DataGrid::rowActivated, this, [this, &page] { openContract(page); });
}

// Returns a reference to the member itself, not a copy. Any index other than 1, including -1 for
// no page, falls to the supplier side.
ContractsWindow::SidePage &ContractsWindow::current()
{
    return m_pages->currentIndex() == 1 ? m_customers : m_suppliers;
}

void ContractsWindow::fillParties(SidePage &page)
{
    try {
        const lists::Statement s = partyNames(page.side);
        // The rows are read before the list is cleared, so a failed query leaves the old entries
        // in place.
        const db::Rows rows = db::readAll(connection(), s.sql);
        page.parties->clear();
        for (const db::Row &r : rows) {
            auto *item = new QListWidgetItem(r.text(QStringLiteral("mc")), page.parties);
            // The id travels with the entry as user data; showContractsOf() and addContract() take
            // it from there, so two parties with the same name stay distinct.
            item->setData(Qt::UserRole, r.value(QStringLiteral("id")).toLongLong());
        }
    } catch (const db::Error &e) {
        lists::showDbError(this, e);
    }
}

void ContractsWindow::switchSide(int index)
{
    m_pages->setCurrentIndex(index);
    // The customer list is read again on every switch to that page. Refilling drops its current
    // entry, while the contract grid and the group title stay as they were.
    if (index == 1)
        fillParties(m_customers);
}

void ContractsWindow::showContractsOf(SidePage &page)
{
    const QListWidgetItem *item = page.parties->currentItem();
    if (!item)
        return;
    // Besides informing the user, the changed title is the mark by which addContract() knows that
    // a party has been clicked on this page. It is set before the load and so stays changed even
    // if the query fails.
    page.group->setTitle(contractsTitle() + QStringLiteral(" - ") + item->text());
    try {
        const lists::Statement s = contracts(page.side, item->data(Qt::UserRole).toLongLong());
        page.contracts->load(s.sql, s.params);
    } catch (const db::Error &e) {
        lists::showDbError(this, e);
    }
}

void ContractsWindow::search()
{
    SidePage &page = current();
    try {
        // The search replaces the statement held by the page's model, so later reloads repeat the
        // search. It leaves the group title alone and thus does not count as choosing a party.
        const lists::Statement s = searchContracts(page.side, m_search->text());
        page.contracts->load(s.sql, s.params);
    } catch (const db::Error &e) {
        lists::showDbError(this, e);
    }
}

ContractDialog *ContractsWindow::contractDialog(const SidePage &page, const QString &caption)
{
    auto *d = new ContractDialog(contractDialogSetup(caption), page.side, this);
    // The side is copied for the lambda, so a save refreshes the page the dialog was opened for
    // and not whichever page is current at that moment.
    const Side side = page.side;
    connect(d, &ContractDialog::saved, this, [this, side] { reloadContracts(side); });
    return d;
}

void ContractsWindow::addContract()
{
    SidePage &page = current();
    const bool supplier = page.side == Side::Supplier;
    // An untouched title means that no party of this side has been clicked yet, even if the search
    // has already filled the grid.
    if (page.group->title() == contractsTitle()) {
        ui::information(this, supplier ? QStringLiteral("请从供货商列表中先选择供货商。")
                                       : QStringLiteral("请从客户列表中先选择客户。"));
        return;
    }
    const QListWidgetItem *item = page.parties->currentItem();
    // The title alone is not enough: refilling the customer list removes the entry while the title
    // still names the earlier customer. Without this test item could be null below.
    if (!item || !item->isSelected()) {
        ui::information(this, supplier ? QStringLiteral("请先选择供货商。") : QStringLiteral("请先选择客户。"));
        return;
    }
    ContractDialog *d =
        contractDialog(page, QStringLiteral("添加 ") + item->text() +
                                 (supplier ? QStringLiteral(" 供货商合同") : QStringLiteral(" 客户合同")));
    d->setNew(item->data(Qt::UserRole).toLongLong());
    ui::showModal(d);
}

void ContractsWindow::changeContract()
{
    // Works from the row in the contract grid, not from the chosen party, so a contract found
    // through the search can be changed too.
    SidePage &page = current();
    const bool supplier = page.side == Side::Supplier;
    const int row = page.grid->currentRow();
    if (page.contracts->rows() == 0 || row < 0) {
        ui::information(this,
                        supplier ? QStringLiteral("所选供货商未设置合同。") : QStringLiteral("所选客户未设置合同。"));
        return;
    }
    ContractDialog *d =
        contractDialog(page, supplier ? QStringLiteral("修改供货商合同") : QStringLiteral("修改客户合同"));
    // The four texts are positional: date, contract name, path and handler, in the order the
    // dialog setup lists its labels for the first three and the last.
    d->setChange(page.contracts->idAt(row), {page.contracts->value(row, QStringLiteral("rq")).toString(),
                                             page.contracts->value(row, QStringLiteral("htmc")).toString(),
                                             page.contracts->value(row, QStringLiteral("lj")).toString(),
                                             page.contracts->value(row, QStringLiteral("ygmc")).toString()});
    ui::showModal(d);
}

void ContractsWindow::deleteContract()
{
    SidePage &page = current();
    const int row = page.grid->currentRow();
    if (page.contracts->rows() == 0 || row < 0) {
        ui::information(this, page.side == Side::Supplier ? QStringLiteral("请先选择供货商合同。")
                                                          : QStringLiteral("请先选择客户合同。"));
        return;
    }
    // Any answer other than Ok, closing the box included, leaves the contract untouched.
    if (ui::message(this, ui::Icon::Information, QStringLiteral("提示"), QStringLiteral("确认删除合同吗？"),
                    ui::Buttons::OkCancel) != ui::Answer::Ok)
        return;
    try {
        // The namespace is needed: inside the class the plain name finds the member function,
        // which takes no arguments.
        daily::deleteContract(connection(), page.side, page.contracts->idAt(row));
    } catch (const db::Error &e) {
        lists::showDbError(this, e);
    }
    // Runs after a failed delete as well, so the grid shows what the database really holds.
    reloadContracts(page.side);
}

void ContractsWindow::openContract(SidePage &page)
{
    // Activation without a usable row is ignored silently, unlike the toolbar actions, which tell
    // the user what to select.
    const int row = page.grid->currentRow();
    if (page.contracts->rows() == 0 || row < 0)
        return;
    openContractFile(this, page.contracts->value(row, QStringLiteral("lj")).toString());
}

void ContractsWindow::reloadContracts(Side side)
{
    SidePage &page = side == Side::Supplier ? m_suppliers : m_customers;
    // An empty statement means that nothing has been loaded on this side yet, so there is no list
    // to repeat.
    if (page.contracts->sql().isEmpty())
        return;
    const int row = page.grid->currentRow();
    try {
        // The current row and its id are taken before the rows are replaced, because the same
        // contract may stand elsewhere afterwards. reload() answers with the row to select, which
        // is applied only if rows are left; deleting the last contract leaves nothing to select.
        const int keep = page.contracts->reload(page.contracts->idAt(row), row);
        if (page.contracts->rows() > 0)
            page.grid->setCurrentRow(keep);
    } catch (const db::Error &e) {
        lists::showDbError(this, e);
    }
}
