/*
 * Collects a period, a supplier, a warehouse and an operator and turns them into a query statement
 * for purchase receipts or returns. The statement goes to the opener through PurchaseDocumentList,
 * which runs it and shows the rows; this dialog holds no results. The choice lists are prepared on
 * first show, and the dialog stays open after a search so that the conditions can be changed and
 * run again.
 */
#include "backoffice/purchasing/purchase_condition_search.h"
#include "backoffice/partners/supplier_picker.h"
#include "backoffice/shared/query_controls.h"
#include "common/errors.h"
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

// The opener decides the title here and the kind of document in search(). ReceiptList and
// PurchaseQuery search the same receipts and differ only in the title.
PurchaseConditionSearch::PurchaseConditionSearch(Opener opener, purchasing::PurchaseDocumentList *list, QWidget *parent)
    : QDialog(parent), m_opener(opener), m_list(list), m_fields()
{
    setObjectName(QStringLiteral("Form69"));
    setWindowTitle(opener == Opener::PurchaseReturn ? QStringLiteral("条件搜索 — 采购退货单")
                   : opener == Opener::ReceiptList  ? QStringLiteral("条件搜索 — 采购进货单")
                                                    : QStringLiteral("条件搜索"));
    QPushButton *ok = ui::form::button(this, "Button1", QStringLiteral("确定"));
    QPushButton *quit = ui::form::button(this, "Button2", QStringLiteral("退出"));
    // Both buttons are handed over to be placed with the fields, so they have to exist before this
    // call.
    m_fields = lists::conditionFields(this, QStringLiteral("供货商："), QStringLiteral("选择供货商"), ok, quit);

    connect(m_fields.party.pick, &QPushButton::clicked, this, &PurchaseConditionSearch::pickSupplier);
    connect(ok, &QPushButton::clicked, this, &PurchaseConditionSearch::search);
    connect(quit, &QPushButton::clicked, this, &QDialog::close);
}

void PurchaseConditionSearch::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        prepareFirstShow();
    }
}

// On a database error the message is shown and the dialog stays open with whatever was filled
// until then.
void PurchaseConditionSearch::prepareFirstShow()
{
    try {
        lists::prepareConditionFields(m_fields, QStringLiteral("全部仓库"));
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}

void PurchaseConditionSearch::pickSupplier()
{
    auto *picker = new SupplierPicker(this);
    picker->setOpener(SupplierPicker::Opener::PurchaseSearch);
    ui::showModal(picker);
}

void PurchaseConditionSearch::search()
{
    purchasing::DocumentConditions conditions;
    conditions.from = m_fields.from->date();
    conditions.to = m_fields.to->date();
    // Taken as the text in the box, whether it was typed or picked.
    conditions.supplier = m_fields.party.box->text();
    conditions.warehouse = lists::chosenName(m_fields.warehouse);
    conditions.operatorName = lists::chosenName(m_fields.operators);
    const bool returns = m_opener == Opener::PurchaseReturn;
    try {
        // The opener's list lets db::Error through, so a failing query ends up in the handler
        // below.
        m_list->showPurchaseDocuments(returns ? purchasing::filteredReturns(conditions)
                                              : purchasing::filteredReceipts(conditions));
    } catch (const db::Error &e) {
        if (returns)
            ui::information(this, shop::withSupport(
                                      QStringLiteral("错误号：0x690001\n\n条件查询错误，请重试或者重新改变查询条件。"),
                                      shop::TwoLineBreaks, QStringLiteral("如果反复出现此错误，请将错误号发送至：\n"),
                                      QStringLiteral(" 给您带来的不便深表歉意。")));
        else
            ui::error(this, e.message());
    }
}
