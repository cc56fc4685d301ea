/*
 * Builds and runs four small dialogs around a warehouse transfer: picking goods, giving a
 * quantity, changing a quantity and filtering saved transfers. Each of the first three keeps its
 * own copy of a TransferContext, and the picker hands that on to the quantity dialog it opens. A
 * confirmed quantity is parsed, written to the database under the transfer's number, and then the
 * context's reloadLines refreshes the caller's lines. The filter dialog writes nothing and only
 * passes three chosen names to its callback. Database errors are caught where they occur and
 * reported over the dialog concerned.
 */
#include "backoffice/inventory/transfer_dialogs.h"

#include "backoffice/core/logic/data_module.h"
#include "backoffice/inventory/logic/quantity.h"
#include "backoffice/inventory/logic/transfer_save.h"
#include "backoffice/shared/query_controls.h"
#include "backoffice/shared/query_grid.h"
#include "common/search_text.h"
#include "platform/db/error.h"
#include "platform/ui/form_parts.h"
#include "platform/ui/modal.h"
#include "platform/ui/msg.h"
#include "platform/ui/numedit.h"

#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

// Fetches the connection from DataModule at each call, so no reference to it is stored here.
db::Connection &connection()
{
    return DataModule::instance()->connection();
}

} // namespace

// ---- Form12

TransferGoodsPicker::TransferGoodsPicker(const TransferContext &context, QWidget *parent)
    : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("Form12"));
    setWindowTitle(QStringLiteral("库存调拨"));
    resize(640, 420);
    auto *group = new QGroupBox(QStringLiteral("商品查询"), this);
    m_search = ui::form::edit(group, "edt1");
    m_search->setMaxLength(shop::MaxSearchLength);
    QPushButton *add = ui::form::button(group, "btn1", QStringLiteral("添加"));
    QPushButton *quit = ui::form::button(group, "btn2", QStringLiteral("退出"));
    auto *row = new QHBoxLayout(group);
    row->addWidget(new QLabel(QStringLiteral("输入商品名称："), group));
    row->addWidget(m_search, 1);
    row->addWidget(add);
    row->addWidget(quit);
    m_goods = new lists::QueryGrid(this, "dbgrdh1",
                                   {{"spid", "商品编号"},
                                    {"spmc", "商品名称"},
                                    {"dw", "单位"},
                                    {"ggxh", "规格"},
                                    {"ys", "颜色"},
                                    {"sl", "库存", "0.##"}});
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(m_goods->grid(), 1);

    // textChanged fires at each edit, so the list is queried again while the user types, without a
    // search button.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) {
        // An emptied box leaves the last list in place.
        if (!text.isEmpty())
            search();
    });
    connect(m_goods->grid(), &grid::DataGrid::rowActivated, this, &TransferGoodsPicker::take);
    // The button passes the grid's current row, which take() checks, because it can be clicked
    // when no row is selected.
    connect(add, &QPushButton::clicked, this, [this] { take(m_goods->currentRow()); });
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
    // The box is still empty here and the handler above ignores empty text, so the first list has
    // to be loaded by a direct call.
    search();
}

void TransferGoodsPicker::search()
{
    try {
        m_goods->load(inventory::transferPickerGoods(DataModule::instance()->connection(), m_context.outWarehouse,
                                                     m_search->text()));
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}

// Opens the quantity dialog over the picker and leaves the picker as it is, so another row can be
// taken afterwards. The stock is passed as the grid holds it, not read again.
void TransferGoodsPicker::take(int row)
{
    if (row < 0 || !m_goods->hasRows())
        return;
    ui::showModal(new TransferQuantityDialog(m_context, m_goods->value(row, QStringLiteral("spid")).toString(),
                                             m_goods->value(row, QStringLiteral("spmc")).toString(),
                                             m_goods->value(row, QStringLiteral("sl")).toDouble(), this));
}

// ---- Form85

TransferQuantityDialog::TransferQuantityDialog(const TransferContext &context, const QString &spid, const QString &name,
                                               double stock, QWidget *parent)
    : QDialog(parent), m_context(context), m_spid(spid)
{
    setObjectName(QStringLiteral("Form85"));
    setWindowTitle(QStringLiteral("调拨数量"));
    QLabel *goods = ui::form::label(this, "lbl2", QStringLiteral("调拨商品：") + name);
    QFont bold = goods->font();
    bold.setBold(true);
    goods->setFont(bold);
    goods->setStyleSheet(QStringLiteral("color: red;"));
    goods->setAlignment(Qt::AlignCenter);
    m_quantity = new ui::NumEdit(this);
    m_quantity->setObjectName(QStringLiteral("edt1"));
    // Pressing Enter at once therefore adds a quantity of 1.
    m_quantity->setText(QStringLiteral("1"));
    auto *row = new QHBoxLayout;
    row->addWidget(ui::form::label(this, "lbl1", QStringLiteral("修改调拨数量：")));
    row->addWidget(m_quantity, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(goods);
    layout->addLayout(row);
    layout->addWidget(ui::form::label(this, "lbl3", QStringLiteral("当前库存量：") + QString::number(stock)));
    setFixedSize(300, 130);
    // The dialog has no buttons: Enter in the box confirms, and Escape leaves through QDialog's
    // own handling without writing.
    connect(m_quantity, &QLineEdit::returnPressed, this, &TransferQuantityDialog::confirm);
}

void TransferQuantityDialog::confirm()
{
    // Enter in an emptied box does nothing and gives no message; other text goes to parseQuantity,
    // which supplies the refusal.
    if (m_quantity->text().isEmpty())
        return;
    const inventory::Quantity quantity = inventory::parseQuantity(m_quantity->text(), QStringLiteral("调拨数量"));
    // Without a value the refusal is shown and the dialog stays open, so the text can be corrected
    // before anything is written.
    if (!quantity.value) {
        ui::information(this, quantity.refusal);
        return;
    }
    // A failed write returns before reloadLines and accept(), so the typed quantity stays on
    // screen for another try.
    try {
        inventory::addTransferLine(connection(), m_context.number, m_spid, *quantity.value, m_context.operatorName);
    } catch (const db::Error &e) {
        ui::error(this, e.message());
        return;
    }
    // Calling an empty std::function throws; with this test a context may leave reloadLines unset.
    if (m_context.reloadLines)
        m_context.reloadLines();
    accept();
}

// ---- Form86

TransferQuantityChangeDialog::TransferQuantityChangeDialog(const TransferContext &context, const QString &spid,
                                                           QWidget *parent)
    : QDialog(parent), m_context(context), m_spid(spid)
{
    setObjectName(QStringLiteral("Form86"));
    setWindowTitle(QStringLiteral("修改调拨数量"));
    m_quantity = ui::form::edit(this, "edt1");
    QPushButton *ok = ui::form::button(this, "Button1", QStringLiteral("确定"));
    QPushButton *cancel = ui::form::button(this, "Button2", QStringLiteral("取消"));
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("修改调拨数量："), this));
    row->addWidget(m_quantity, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(ui::form::buttonRow({ok, cancel}));
    setFixedSize(300, 110);
    connect(ok, &QPushButton::clicked, this, &TransferQuantityChangeDialog::confirm);
    connect(m_quantity, &QLineEdit::returnPressed, this, &TransferQuantityChangeDialog::confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Works like TransferQuantityDialog::confirm() but changes the line that m_spid names, and hands
// even an empty box to parseQuantity.
void TransferQuantityChangeDialog::confirm()
{
    const inventory::Quantity quantity = inventory::parseQuantity(m_quantity->text(), QStringLiteral("调拨数量"));
    if (!quantity.value) {
        ui::information(this, quantity.refusal);
        return;
    }
    try {
        inventory::changeTransferLine(connection(), m_context.number, m_spid, *quantity.value);
    } catch (const db::Error &e) {
        ui::error(this, e.message());
        return;
    }
    if (m_context.reloadLines)
        m_context.reloadLines();
    accept();
}

// ---- Form87

TransferFilterDialog::TransferFilterDialog(std::function<void(const inventory::TransferFilter &)> apply,
                                           QWidget *parent)
    : QDialog(parent), m_apply(std::move(apply))
{
    setObjectName(QStringLiteral("Form87"));
    setWindowTitle(QStringLiteral("条件搜索"));
    auto *group = new QGroupBox(QStringLiteral("选择查询条件"), this);
    m_out = new QComboBox(group);
    m_out->setObjectName(QStringLiteral("cbb1"));
    m_in = new QComboBox(group);
    m_in->setObjectName(QStringLiteral("cbb2"));
    m_handler = new QComboBox(group);
    m_handler->setObjectName(QStringLiteral("cbb3"));
    auto *fields = new QGridLayout(group);
    ui::form::row(fields, 0, QStringLiteral("调出仓库："), m_out);
    ui::form::row(fields, 1, QStringLiteral("调入仓库："), m_in);
    ui::form::row(fields, 2, QStringLiteral("经  办  人："), m_handler);
    QPushButton *ok = ui::form::button(this, "Button1", QStringLiteral("确定"));
    QPushButton *quit = ui::form::button(this, "Button2", QStringLiteral("退出"));
    ui::form::layOut(this, group, {ok, quit}, 300);
    // The dialog is not closed here, so conditions can be altered and applied again. The order of
    // the names (out, in, handler) has to fit TransferFilter.
    connect(ok, &QPushButton::clicked, this, [this] {
        m_apply({lists::chosenName(m_out), lists::chosenName(m_in), lists::chosenName(m_handler)});
    });
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
}

// The boxes are filled at each show rather than in the constructor, so the names are those in the
// database at that moment. The three fills share one try block: an error in the first skips the
// other two.
void TransferFilterDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    try {
        lists::fillNames(m_out, QStringLiteral("所有仓库"), QStringLiteral("SELECT ckmc FROM ckxx ORDER BY id"));
        lists::fillNames(m_in, QStringLiteral("所有仓库"), QStringLiteral("SELECT ckmc FROM ckxx ORDER BY id"));
        // Employees without a name are left out, as the filter works by name and could not tell
        // them apart.
        lists::fillNames(m_handler, QStringLiteral("所有经办人"),
                         QStringLiteral("SELECT ygmc FROM ygxx WHERE ygmc IS NOT NULL ORDER BY id"));
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}
