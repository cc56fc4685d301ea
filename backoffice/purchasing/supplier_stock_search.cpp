/*
 * Collects up to three tests on the stock (supplier name, quantity comparison, warehouse), turns
 * them into one statement and hands it to the window behind, which lists the result while the
 * dialog stays open. The warehouse names are read from the database at the first show; each search
 * reads the boxes afresh, so nothing carries over from the search before. Database errors are
 * caught in both places and end in a message.
 */
#include "backoffice/purchasing/supplier_stock_search.h"
#include "backoffice/partners/supplier_picker.h"
#include "backoffice/purchasing/logic/purchase_queries.h"
#include "backoffice/shared/query_controls.h"
#include "common/numbers.h"
#include "platform/db/error.h"
#include "platform/ui/form_parts.h"
#include "platform/ui/modal.h"
#include "platform/ui/msg.h"
#include "platform/ui/numedit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

SupplierStockSearch::SupplierStockSearch(purchasing::StockListOpener *window, QWidget *parent)
    : QDialog(parent), m_window(window)
{
    setObjectName(QStringLiteral("Form71"));
    setWindowTitle(QStringLiteral("查找"));
    auto *group = new QGroupBox(QStringLiteral("查询当前供货商产品库存情况"), this);
    const lists::PickerBox supplier = lists::pickerBox(group, "edt1", "btn8", QStringLiteral("选择供货商"));
    m_supplier = supplier.box;
    m_comparison = new QComboBox(group);
    m_comparison->setObjectName(QStringLiteral("cbb2"));
    m_comparison->addItems(
        {QStringLiteral("等于"), QStringLiteral("大于等于"), QStringLiteral("小于等于"), QStringLiteral("不等于")});
    m_comparison->setCurrentIndex(-1);
    m_quantity = new ui::NumEdit(group);
    m_quantity->setObjectName(QStringLiteral("edt2"));
    m_quantity->setText(QStringLiteral("0"));
    m_warehouse = new QComboBox(group);
    m_warehouse->setObjectName(QStringLiteral("cbb1"));
    QPushButton *ok = ui::form::button(this, "Button1", QStringLiteral("确定"));
    QPushButton *quit = ui::form::button(this, "Button2", QStringLiteral("退出"));

    auto *quantity = new QWidget(group);
    auto *quantityRow = new QHBoxLayout(quantity);
    quantityRow->setContentsMargins(0, 0, 0, 0);
    quantityRow->addWidget(m_comparison);
    quantityRow->addWidget(m_quantity, 1);
    auto *fields = new QGridLayout(group);
    ui::form::row(fields, 0, QStringLiteral("供货商："), supplier.row);
    ui::form::row(fields, 1, QStringLiteral("库存量："), quantity);
    ui::form::row(fields, 2, QStringLiteral("查询仓库："), m_warehouse);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(ui::form::buttonRow({ok, quit}));
    setFixedSize(360, 220);

    connect(supplier.pick, &QPushButton::clicked, this, [this] {
        auto *picker = new SupplierPicker(this);
        picker->setOpener(SupplierPicker::Opener::StockQueryFind);
        ui::showModal(picker);
    });
    connect(ok, &QPushButton::clicked, this, &SupplierStockSearch::search);
    connect(quit, &QPushButton::clicked, this, &QDialog::close);
}

void SupplierStockSearch::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Later shows keep the list and the chosen warehouse. The flag is set before the query runs,
    // so a failed read is reported once and not tried again.
    if (!m_shown) {
        m_shown = true;
        try {
            lists::fillNames(m_warehouse, QStringLiteral("所有仓库"),
                             QStringLiteral("SELECT ckmc FROM ckxx ORDER BY id"));
        } catch (const db::Error &e) {
            ui::error(this, e.message());
        }
    }
}

void SupplierStockSearch::search()
{
    const QString supplier = m_supplier->text();
    // The list index is cast straight to the enum, so the order of the entries added in the
    // constructor has to match its values.
    const auto comparison = purchasing::Comparison(m_comparison->currentIndex());
    const bool compared = comparison != purchasing::Comparison::None;
    // Index 0 (all warehouses) and index -1 (an empty list) both give an empty name, which leaves
    // the warehouse test out.
    const QString warehouse = m_warehouse->currentIndex() > 0 ? m_warehouse->currentText() : QString();
    // The code of each combination of the three tests.
    const char *code =
        !supplier.isEmpty()
            ? (compared ? (warehouse.isEmpty() ? "0x7103" : "0x7104") : (warehouse.isEmpty() ? "0x7102" : "0x7108"))
            : (compared ? (warehouse.isEmpty() ? "0x7105" : "0x7106") : (warehouse.isEmpty() ? "0x7101" : "0x7107"));
    const std::optional<double> quantity = shop::parseNumber(m_quantity->text());
    // The quantity counts only together with a comparison: text that is not a number stops the
    // search then, and is otherwise passed over, with 0 handed on in its place.
    if (compared && !quantity) {
        ui::information(this, shop::notANumberText(QStringLiteral("库存量")));
        return;
    }
    try {
        m_window->showStock(purchasing::supplierStock(supplier, comparison, quantity.value_or(0), warehouse));
    } catch (const db::Error &) {
        ui::information(this, QStringLiteral("错误号：") + QLatin1String(code));
    }
}
