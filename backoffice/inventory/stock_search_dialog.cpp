/*
 * Collects search conditions and has the window behind it show the result. The fields go unchecked
 * to inventory::stockSearch, which answers with either a list statement or a message for the user.
 * A statement is passed on through the StockListHost interface, so the dialog itself never runs
 * the stock query, though it does handle the db::Error the host may throw. It stays open after a
 * search, and the conditions remain for the next one.
 */
#include "backoffice/inventory/stock_search_dialog.h"
#include "backoffice/inventory/logic/stock_views.h"
#include "backoffice/partners/supplier_picker.h"
#include "backoffice/shared/query_controls.h"
#include "platform/db/error.h"
#include "platform/ui/form_parts.h"
#include "platform/ui/modal.h"
#include "platform/ui/msg.h"
#include "platform/ui/numedit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

// Keeps the host as a plain pointer and calls it at every successful search, so the host must
// outlive the dialog. The warehouse box is still empty here and is filled at the first show.
StockSearchDialog::StockSearchDialog(inventory::StockListHost *host, QWidget *parent) : QDialog(parent), m_host(host)
{
    setObjectName(QStringLiteral("Form88"));
    setWindowTitle(QStringLiteral("查找"));
    QLabel *heading = ui::form::label(this, "lbl1", QStringLiteral("查询当前供货商商品库存情况"));
    m_supplier = ui::form::edit(this, "edt1");
    QPushButton *pick =
        ui::form::pictureButton(this, "btn1", QStyle::SP_FileDialogContentsView, QStringLiteral("选择供货商"));
    m_comparison = new QComboBox(this);
    m_comparison->setObjectName(QStringLiteral("cbb1"));
    m_comparison->addItems(inventory::stockComparisons());
    // No comparison is preselected. The index goes to stockSearch as it is, so -1 has to remain
    // distinct from 0, the first comparison in the list.
    m_comparison->setCurrentIndex(-1);
    m_quantity = new ui::NumEdit(this);
    m_quantity->setObjectName(QStringLiteral("edt2"));
    m_quantity->setText(QStringLiteral("0"));
    m_warehouse = new QComboBox(this);
    m_warehouse->setObjectName(QStringLiteral("cbb2"));
    QPushButton *search = ui::form::button(this, "btn2", QStringLiteral("搜索"));
    QPushButton *cancel = ui::form::button(this, "btn3", QStringLiteral("取消"));

    auto *supplierRow = new QWidget(this);
    auto *supplierLayout = new QHBoxLayout(supplierRow);
    supplierLayout->setContentsMargins(0, 0, 0, 0);
    supplierLayout->addWidget(m_supplier, 1);
    supplierLayout->addWidget(pick);
    auto *quantityRow = new QWidget(this);
    auto *quantityLayout = new QHBoxLayout(quantityRow);
    quantityLayout->setContentsMargins(0, 0, 0, 0);
    quantityLayout->addWidget(m_comparison);
    quantityLayout->addWidget(m_quantity, 1);
    auto *fields = new QGridLayout;
    ui::form::row(fields, 0, QStringLiteral("供货商："), supplierRow);
    ui::form::row(fields, 1, QStringLiteral("库存量："), quantityRow);
    ui::form::row(fields, 2, QStringLiteral("选择仓库："), m_warehouse);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(fields);
    layout->addLayout(ui::form::buttonRow({search, cancel}));
    setFixedSize(360, 200);

    connect(pick, &QPushButton::clicked, this, [this] {
        auto *picker = new SupplierPicker(this);
        picker->setOpener(SupplierPicker::Opener::InventoryFind);
        ui::showModal(picker);
        // Once the modal picker has closed, the cursor is put at the end of the supplier text
        // without selecting it, so the next key adds to the name instead of replacing it.
        m_supplier->setFocus();
        m_supplier->end(false);
    });
    connect(search, &QPushButton::clicked, this, &StockSearchDialog::search);
    connect(cancel, &QPushButton::clicked, this, &QDialog::close);
}

void StockSearchDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_shown) {
        // Set before the query, so the warehouse names are requested once only, even if that
        // request fails; showing the dialog again does not fill the box twice.
        m_shown = true;
        try {
            lists::fillNames(m_warehouse, QStringLiteral("所有仓库"), QStringLiteral("SELECT ckmc FROM ckxx"));
        } catch (const db::Error &e) {
            ui::error(this, e.message());
        }
    }
}

// Builds a fresh statement from the fields at each click, so repeated searches do not depend on
// each other.
void StockSearchDialog::search()
{
    const inventory::StockSearchStatement found = inventory::stockSearch(
        {m_supplier->text(), m_comparison->currentIndex(), m_quantity->text(), lists::chosenName(m_warehouse)});
    // Without a list there is only the message to show; the host is not called and its current
    // list stays. The check must precede the dereference of found.list below.
    if (!found.list) {
        ui::information(this, found.message);
        return;
    }
    try {
        m_host->showStockList(*found.list);
    } catch (const db::Error &) {
        ui::information(this, QStringLiteral("未提供SQL语句陈述。错误号：3389"));
    }
}
