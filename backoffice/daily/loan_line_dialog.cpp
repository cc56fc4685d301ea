/*
 * Builds and serves the form shared by the dialogs that settle one loan line. The constructor
 * creates the shared boxes, the derived class adds its own, and finishLayout() then creates the
 * list and the buttons and installs the layout. The first show sets the date and loads the handler
 * names and the customer's open lines. The confirm button calls the derived save(), which can use
 * handlerId() for its input and report() for the outcome.
 */
#include "backoffice/daily/loan_line_dialog.h"

#include "backoffice/core/logic/data_module.h"
#include "backoffice/daily/loan_name_lists.h"
#include "backoffice/daily/loan_openers.h"
#include "backoffice/daily/logic/loan_lists.h"
#include "backoffice/shared/query_controls.h"
#include "backoffice/shared/query_grid.h"
#include "common/docno.h"
#include "common/id_by_name.h"
#include "common/numbers.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/sys/clock.h"
#include "platform/ui/form_parts.h"
#include "platform/ui/msg.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

LoanLineDialog::LoanLineDialog(const loans::LoanLine &line, const shop::DocumentKind &kind,
                               loans::LoanListOpener *opener, QWidget *parent)
    : QDialog(parent), m_line(line), m_opener(opener)
{
    // A failed preview is shown but does not stop the construction: the dialog opens with an empty
    // number.
    try {
        m_number = shop::previewDocumentNumber(DataModule::instance()->connection(), kind);
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
    m_numberLabel = ui::form::label(this, "lbl3", m_number);
    m_customer = ui::form::edit(this, "edt2", line.customerName);
    m_customer->setReadOnly(true);
    m_warehouse = ui::form::edit(this, "edt1", line.warehouseName);
    m_warehouse->setReadOnly(true);
    m_handler = loans::nameList(this, "cbb1");
    // The names are loaded only on the first show, so the loan's handler stands here as plain text
    // until then.
    m_handler->setEditText(line.handlerName);
    m_remark = ui::form::edit(this, "edt5", line.remark);
    m_date = lists::dateEdit(this, "dtp1");
    // The grid has no parent yet; the dialog takes it over when finishLayout() adds it to the main
    // layout.
    m_fields = new QGridLayout;
    int r = 0;
    ui::form::row(m_fields, r++, QStringLiteral("单号："), m_numberLabel);
    ui::form::row(m_fields, r++, QStringLiteral("客户名称："), m_customer);
    ui::form::row(m_fields, r++, QStringLiteral("收货仓库："), m_warehouse);
    ui::form::row(m_fields, r++, QStringLiteral("商品编号："), ui::form::label(this, "lbl14", line.spid));
    ui::form::row(m_fields, r++, QStringLiteral("商品名称："), ui::form::label(this, "lbl15", line.spmc));
    ui::form::row(m_fields, r++, QStringLiteral("借货日期："),
                  ui::form::label(this, "lbl16", line.date.toString(QStringLiteral("yyyy-MM-dd"))));
    // This is the quantity still out, not the quantity first lent.
    ui::form::row(m_fields, r++, QStringLiteral("借货数量："),
                  ui::form::label(this, "lbl17", shop::moneyText(line.outstanding)));
    ui::form::row(m_fields, r++, QStringLiteral("借货单据："), ui::form::label(this, "lbl18", line.jhid));
    m_nextRow = r;
}

// Must run once, before the dialog is shown: showEvent() loads m_list, which is null until here,
// and a widget accepts only one top-level layout. quantityColumn names the query field shown as
// the loan quantity; the conversion dialog passes "jhsl".
void LoanLineDialog::finishLayout(const QString &heading, const char *quantityColumn)
{
    int r = m_nextRow;
    ui::form::row(m_fields, r++, QStringLiteral("经  办  人："), m_handler);
    ui::form::row(m_fields, r++, QStringLiteral("备        注："), m_remark);
    ui::form::row(m_fields, r++, QStringLiteral("还货日期："), m_date);
    m_list = new lists::QueryGrid(this, "dbgrdh1",
                                  {{"spid", "商品编号"},
                                   {"spmc", "商品名称"},
                                   {"dw", "单位"},
                                   {"ggxh", "规格"},
                                   {"ys", "颜色"},
                                   {quantityColumn, "借货数量", "0.##", grid::Footer::Sum}});
    QPushButton *ok = ui::form::button(this, "btn1", QStringLiteral("确定"));
    QPushButton *cancel = ui::form::button(this, "btn2", QStringLiteral("取消"));
    QLabel *title = ui::form::label(this, nullptr, heading);
    QFont font = title->font();
    font.setPointSize(font.pointSize() + 4);
    font.setBold(true);
    title->setFont(font);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title, 0, Qt::AlignHCenter);
    layout->addLayout(m_fields);
    layout->addWidget(ui::form::label(this, nullptr, QStringLiteral("当前客户未归还商品列表：")));
    layout->addWidget(m_list->grid(), 1);
    layout->addLayout(ui::form::buttonRow({ok, cancel}));
    resize(560, 600);
    // save() is virtual and is called at click time, when the object is complete, so the derived
    // version runs.
    connect(ok, &QPushButton::clicked, this, [this] { save(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void LoanLineDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Later shows of the same dialog keep the date and handler the user has set.
    if (m_shown)
        return;
    m_shown = true;
    m_date->setDate(sys::Clock::today());
    // Both loads share one try: if the names fail, the list is not loaded either, and a later show
    // does not try again.
    try {
        loans::fillNameList(m_handler, QString::fromUtf8(loans::employeeNames()));
        m_list->load(loans::outstandingLines(m_line.customerId));
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}

std::optional<qint64> LoanLineDialog::handlerId()
{
    std::optional<qint64> id;
    const QString name = m_handler->currentText().trimmed();
    if (!name.isEmpty()) {
        try {
            id = shop::idByName(DataModule::instance()->connection(), "ygxx", "ygmc", name);
        } catch (const db::Error &e) {
            ui::error(this, e.message());
            // Returning here keeps a database error from being followed by the message about an
            // invalid handler.
            return std::nullopt;
        }
    }
    // Reached with an empty box or with a name the lookup did not find; focus goes back to the box
    // for another choice.
    if (!id) {
        ui::information(this, QStringLiteral("经办人不合法，请重新选择。"));
        m_handler->setFocus();
    }
    return id;
}

bool LoanLineDialog::report(const shop::SaveResult &result)
{
    // Failures are shown as errors and other refusals as information; both return false, so the
    // caller can stay open.
    if (result.failed()) {
        ui::error(this, result.message);
        return false;
    }
    if (!result.ok()) {
        ui::information(this, result.message);
        return false;
    }
    // The opener may be null. Its list is refreshed before the caller closes the dialog.
    if (m_opener)
        m_opener->refreshLoanLines();
    return true;
}
