#include "backoffice/purchasing/purchase_condition_search.h"
#include "backoffice/partners/supplier_picker.h"
#include "backoffice/sales/query_controls.h"
#include "backoffice/shared/form_parts.h"
#include "common/errors.h"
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

QString chosenName(const QComboBox *box)
{
    return box->currentIndex() > 0 ? box->currentText() : QString();
}

QComboBox *fixedList(QWidget *parent, const char *name)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

} // namespace

PurchaseConditionSearch::PurchaseConditionSearch(Opener opener, purchasing::PurchaseDocumentList *list, QWidget *parent)
    : QDialog(parent), m_opener(opener), m_list(list)
{
    setObjectName(QStringLiteral("Form69"));
    setWindowTitle(opener == Opener::PurchaseReturn ? QStringLiteral("条件搜索 — 采购退货单")
                   : opener == Opener::ReceiptList  ? QStringLiteral("条件搜索 — 采购进货单")
                                                    : QStringLiteral("条件搜索"));
    auto *group = new QGroupBox(QStringLiteral("通过不同的条件组合筛选过滤单据。"), this);
    group->setObjectName(QStringLiteral("grp1"));
    m_supplier = form::edit(group, "edt1");
    QPushButton *pick = form::button(group, "btn8", QStringLiteral("..."));
    pick->setFixedWidth(28);
    pick->setToolTip(QStringLiteral("选择供货商"));
    m_from = sales::dateEdit(group, "dtp1");
    m_to = sales::dateEdit(group, "dtp2");
    m_warehouse = fixedList(group, "cbb1");
    m_operator = fixedList(group, "cbb2");
    QPushButton *ok = form::button(this, "Button1", QStringLiteral("确定"));
    QPushButton *quit = form::button(this, "Button2", QStringLiteral("退出"));

    auto *supplier = new QWidget(group);
    auto *supplierRow = new QHBoxLayout(supplier);
    supplierRow->setContentsMargins(0, 0, 0, 0);
    supplierRow->addWidget(m_supplier, 1);
    supplierRow->addWidget(pick);
    auto *fields = new QGridLayout(group);
    form::row(fields, 0, QStringLiteral("供货商："), supplier);
    form::row(fields, 1, QStringLiteral("起始日："), m_from);
    form::row(fields, 2, QStringLiteral("结束日："), m_to);
    form::row(fields, 3, QStringLiteral("仓    库："), m_warehouse);
    form::row(fields, 4, QStringLiteral("操作员："), m_operator);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(form::buttonRow({ok, quit}));
    setFixedSize(360, 280);

    connect(pick, &QPushButton::clicked, this, &PurchaseConditionSearch::pickSupplier);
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

void PurchaseConditionSearch::prepareFirstShow()
{
    const QDate today = sys::Clock::today();
    m_from->setDate(sales::monthStart(today));
    m_to->setDate(today);
    try {
        sales::fillNames(m_warehouse, QStringLiteral("全部仓库"), QStringLiteral("SELECT ckmc FROM ckxx ORDER BY id"));
        sales::fillNames(m_operator, QStringLiteral("所有操作员"), QStringLiteral("SELECT mc FROM czy ORDER BY id"));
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
    conditions.from = m_from->date();
    conditions.to = m_to->date();
    conditions.supplier = m_supplier->text();
    conditions.warehouse = chosenName(m_warehouse);
    conditions.operatorName = chosenName(m_operator);
    const bool returns = m_opener == Opener::PurchaseReturn;
    try {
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
