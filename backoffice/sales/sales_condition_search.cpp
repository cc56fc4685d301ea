#include "backoffice/sales/sales_condition_search.h"
#include "backoffice/partners/customer_picker.h"
#include "backoffice/sales/query_controls.h"
#include "backoffice/sales/sales_query.h"
#include "backoffice/shared/form_parts.h"
#include "platform/db/error.h"
#include "platform/sys/clock.h"
#include "platform/ui/modal.h"
#include "platform/ui/msg.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

// The entry chosen after the first ("all") entry; empty for the first.
QString chosenName(const QComboBox *box)
{
    return box->currentIndex() > 0 ? box->currentText() : QString();
}

} // namespace

SalesConditionSearch::SalesConditionSearch(sales::SalesDocumentList *documents, QWidget *parent)
    : QDialog(parent), m_documents(documents)
{
    setObjectName(QStringLiteral("Form84"));
    setWindowTitle(QStringLiteral("条件搜索"));

    auto *group = new QGroupBox(QStringLiteral("通过不同的条件组合筛选过滤单据。"), this);
    group->setObjectName(QStringLiteral("grp1"));
    m_customer = form::edit(group, "edt1");
    m_pickCustomer = form::button(group, "btn8", QStringLiteral("..."));
    m_pickCustomer->setFixedWidth(28);
    m_pickCustomer->setToolTip(QStringLiteral("选择客户"));
    m_from = sales::dateEdit(group, "dtp1");
    m_to = sales::dateEdit(group, "dtp2");
    m_warehouse = new QComboBox(group);
    m_warehouse->setObjectName(QStringLiteral("cbb1"));
    m_operator = new QComboBox(group);
    m_operator->setObjectName(QStringLiteral("cbb2"));
    m_okButton = form::button(this, "btn1", QStringLiteral("确定"));
    m_quitButton = form::button(this, "btn2", QStringLiteral("退出"));

    auto *customer = new QWidget(group);
    auto *customerRow = new QHBoxLayout(customer);
    customerRow->setContentsMargins(0, 0, 0, 0);
    customerRow->addWidget(m_customer, 1);
    customerRow->addWidget(m_pickCustomer);
    auto *fields = new QGridLayout(group);
    form::row(fields, 0, QStringLiteral("客户名称："), customer);
    form::row(fields, 1, QStringLiteral("起始日："), m_from);
    form::row(fields, 2, QStringLiteral("结束日："), m_to);
    form::row(fields, 3, QStringLiteral("仓    库："), m_warehouse);
    form::row(fields, 4, QStringLiteral("操作员："), m_operator);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(form::buttonRow({m_okButton, m_quitButton}));
    setFixedSize(360, 280);

    connect(m_pickCustomer, &QPushButton::clicked, this, &SalesConditionSearch::pickCustomer);
    connect(m_okButton, &QPushButton::clicked, this, &SalesConditionSearch::listDocuments);
    connect(m_quitButton, &QPushButton::clicked, this, &QDialog::close);
}

void SalesConditionSearch::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        prepareFirstShow();
    }
}

void SalesConditionSearch::prepareFirstShow()
{
    const QDate today = sys::Clock::today();
    m_from->setDate(sales::monthStart(today));
    m_to->setDate(today);
    try {
        sales::fillNames(m_warehouse, QStringLiteral("所有仓库"), QStringLiteral("SELECT ckmc FROM ckxx ORDER BY id"));
        sales::fillNames(m_operator, QStringLiteral("所有操作员"), QStringLiteral("SELECT mc FROM czy ORDER BY id"));
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}

void SalesConditionSearch::pickCustomer()
{
    auto *picker = new CustomerPicker(this);
    picker->setOpener(CustomerPicker::Opener::SalesSearch);
    ui::showModal(picker);
}

void SalesConditionSearch::listDocuments()
{
    sales::DocumentFilter filter;
    filter.from = m_from->date();
    filter.to = m_to->date();
    filter.customer = m_customer->text().trimmed();
    filter.warehouse = chosenName(m_warehouse);
    filter.operatorName = chosenName(m_operator);
    try {
        m_documents->showDocuments(sales::filteredDocuments(filter));
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}
