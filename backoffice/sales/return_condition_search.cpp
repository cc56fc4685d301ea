/*
 * Collects the conditions for a list of returns and passes the resulting statement to the window
 * that shows it. The first showEvent() sets the period and fills the warehouse and operator lists;
 * search() turns the controls into a ReturnFilter, builds the statement with sales::returnList and
 * gives it to the ReturnListOpener. The dialog does not close itself after a search, so the
 * conditions can be changed and applied again.
 */
#include "backoffice/sales/return_condition_search.h"
#include "backoffice/core/logic/data_module.h"
#include "backoffice/partners/customer_picker.h"
#include "backoffice/sales/logic/customer_accounts.h"
#include "backoffice/shared/query_controls.h"
#include "backoffice/shared/query_grid.h"
#include "platform/db/error.h"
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
#include <QPushButton>

// The opener is kept as a plain pointer and used by each search without a test, so it must not be
// null and must outlive the dialog's use.
ReturnConditionSearch::ReturnConditionSearch(sales::ReturnListOpener *returns, QWidget *parent)
    : QDialog(parent), m_returns(returns)
{
    setObjectName(QStringLiteral("Form81"));
    setWindowTitle(QStringLiteral("条件搜索"));
    auto *group = new QGroupBox(QStringLiteral("通过不同的条件组合筛选过滤单据。"), this);
    group->setObjectName(QStringLiteral("grp1"));
    m_customer = ui::form::edit(group, "edt1");
    auto *pick = ui::form::pickerButton(group, "btn8");
    m_from = lists::dateEdit(group, "dtp1");
    m_to = lists::dateEdit(group, "dtp2");
    m_warehouse = new QComboBox(group);
    m_warehouse->setObjectName(QStringLiteral("cbb1"));
    m_operator = new QComboBox(group);
    m_operator->setObjectName(QStringLiteral("cbb2"));
    auto *customerRow = new QHBoxLayout;
    customerRow->addWidget(m_customer, 1);
    customerRow->addWidget(pick);
    auto *grid = new QGridLayout(group);
    grid->addWidget(ui::form::label(group, "lbl1", QStringLiteral("客户名称：")), 0, 0);
    grid->addLayout(customerRow, 0, 1);
    grid->addWidget(ui::form::label(group, "lbl2", QStringLiteral("起始日：")), 1, 0);
    grid->addWidget(m_from, 1, 1);
    grid->addWidget(ui::form::label(group, "lbl3", QStringLiteral("结束日：")), 2, 0);
    grid->addWidget(m_to, 2, 1);
    grid->addWidget(ui::form::label(group, "lbl4", QStringLiteral("仓    库：")), 3, 0);
    grid->addWidget(m_warehouse, 3, 1);
    grid->addWidget(ui::form::label(group, "lbl5", QStringLiteral("操作员：")), 4, 0);
    grid->addWidget(m_operator, 4, 1);
    auto *ok = ui::form::button(this, "Button1", QStringLiteral("确定"));
    auto *quit = ui::form::button(this, "Button2", QStringLiteral("退出"));
    ui::form::layOut(this, group, {ok, quit}, 340);
    connect(pick, &QPushButton::clicked, this, [this] {
        auto *picker = new CustomerPicker(this);
        // The opener is set before the picker is shown, since it has to be known by the time the
        // user chooses a customer.
        picker->setOpener(CustomerPicker::Opener::ReturnSearch);
        ui::showModal(picker);
    });
    connect(ok, &QPushButton::clicked, this, &ReturnConditionSearch::search);
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
}

void ReturnConditionSearch::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
    // Set ahead of the reading, so showing the dialog again keeps the conditions chosen before and
    // does not retry lists that failed.
    m_shown = true;
    // The day is read once, so both ends of the period rest on the same date even around midnight:
    // on the 15th the period runs from the 1st to the 15th.
    const QDate today = sys::Clock::today();
    m_from->setDate(lists::monthStart(today));
    m_to->setDate(today);
    try {
        // Both lists share one handler: if the warehouses cannot be read, the operators are not
        // tried, and the dialog stays usable with the date and customer conditions.
        lists::fillNames(m_warehouse, QStringLiteral("全部仓库"), QStringLiteral("SELECT ckmc FROM ckxx ORDER BY id"));
        lists::fillNames(m_operator, QStringLiteral("所有操作员"), QStringLiteral("SELECT mc FROM czy ORDER BY id"));
    } catch (const db::Error &) {
        ui::information(this, QStringLiteral("错误号: 0x810002"));
    }
}

bool ReturnConditionSearch::search()
{
    sales::ReturnFilter f;
    f.from = m_from->date();
    f.to = m_to->date();
    f.customer = m_customer->text().trimmed();
    // Index 0 is the entry for all and -1 an empty box; in both cases the filter text stays empty.
    // The same holds for the warehouse below.
    if (m_operator->currentIndex() > 0)
        f.operatorName = m_operator->currentText();
    if (m_warehouse->currentIndex() > 0)
        f.warehouse = m_warehouse->currentText();
    // An error from building the statement or from showing it ends in the same message. The result
    // tells only whether that went through, not whether any return was found.
    try {
        m_returns->showReturns(sales::returnList(f));
    } catch (const db::Error &) {
        ui::information(this, QStringLiteral("错误号: 0x810001"));
        return false;
    }
    return true;
}
