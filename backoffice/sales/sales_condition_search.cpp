/*
 * Collects a period, a customer, a warehouse and an operator, builds a document query from them
 * and hands it to the opener's list through showDocuments(). The first show prepares the condition
 * fields; after that the fields themselves hold the state, and each press of the OK button reads
 * them afresh. Database errors end in a message box here and do not leave the slots.
 */
#include "backoffice/sales/sales_condition_search.h"
#include "backoffice/partners/customer_picker.h"
#include "backoffice/sales/logic/sales_query.h"
#include "backoffice/shared/query_controls.h"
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
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

SalesConditionSearch::SalesConditionSearch(sales::SalesDocumentList *documents, QWidget *parent)
    : QDialog(parent), m_documents(documents), m_fields()
{
    setObjectName(QStringLiteral("Form84"));
    setWindowTitle(QStringLiteral("条件搜索"));

    m_okButton = ui::form::button(this, "btn1", QStringLiteral("确定"));
    m_quitButton = ui::form::button(this, "btn2", QStringLiteral("退出"));
    m_fields = lists::conditionFields(this, QStringLiteral("客户名称："), QStringLiteral("选择客户"), m_okButton,
                                      m_quitButton);

    connect(m_fields.party.pick, &QPushButton::clicked, this, &SalesConditionSearch::pickCustomer);
    connect(m_okButton, &QPushButton::clicked, this, &SalesConditionSearch::listDocuments);
    connect(m_quitButton, &QPushButton::clicked, this, &QDialog::close);
}

void SalesConditionSearch::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_shown) {
        // Set before the preparation runs, so a preparation that fails is reported once and not
        // tried again on a later show.
        m_shown = true;
        prepareFirstShow();
    }
}

void SalesConditionSearch::prepareFirstShow()
{
    try {
        lists::prepareConditionFields(m_fields, QStringLiteral("所有仓库"));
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
    filter.from = m_fields.from->date();
    filter.to = m_fields.to->date();
    // Blanks around the name are dropped, so a box holding only blanks gives the same filter as an
    // empty one.
    filter.customer = m_fields.party.box->text().trimmed();
    filter.warehouse = lists::chosenName(m_fields.warehouse);
    filter.operatorName = lists::chosenName(m_fields.operators);
    // No path here closes the window: after a failure the conditions are still there to be changed
    // and run again.
    try {
        m_documents->showDocuments(sales::filteredDocuments(filter));
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}
