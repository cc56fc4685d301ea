/*
 * Lets the user pick goods from one warehouse's stock and collect them as working lines of a
 * document. Activating a stock row or changing a line opens the quantity dialog, which does the
 * writing and then calls back to reload the lower grid. The lines are therefore in the database
 * before this dialog closes: OK has nothing left to save, and cancelling has to delete them. Each
 * way out ends in done, which tells the opener to reload.
 */
#include "backoffice/inventory/loss_overflow_picker.h"

#include "backoffice/core/logic/data_module.h"
#include "backoffice/core/logic/working_lines.h"
#include "backoffice/inventory/loss_overflow_quantity_dialog.h"
#include "backoffice/shared/query_grid.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/grid/datagrid.h"
#include "platform/ui/form_parts.h"
#include "platform/ui/modal.h"
#include "platform/ui/msg.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

db::Connection &connection()
{
    return DataModule::instance()->connection();
}

} // namespace

LossOverflowPicker::LossOverflowPicker(inventory::LossKind kind, const QString &number, qint64 warehouse,
                                       std::function<void()> reload, QWidget *parent)
    : QDialog(parent), m_kind(kind), m_number(number), m_warehouse(warehouse), m_reload(std::move(reload))
{
    setObjectName(QStringLiteral("Form93"));
    setWindowTitle(QStringLiteral("添加") + inventory::shortText(kind) + QStringLiteral("商品"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    resize(720, 560);

    auto *goods = new QGroupBox(QStringLiteral("商品列表"), this);
    goods->setObjectName(QStringLiteral("grp1"));
    m_search = ui::form::edit(goods, "edt1");
    QPushButton *find = ui::form::button(goods, "btn1", QStringLiteral("搜索"));
    m_goods = new lists::QueryGrid(goods, "dbgrdh1",
                                   {{"id", "商品编号"},
                                    {"spmc", "商品名称"},
                                    {"dw", "单位"},
                                    {"ggxh", "规格"},
                                    {"ys", "颜色"},
                                    {"sl", "库存", "0.##"}});
    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(ui::form::label(goods, "lbl1", QStringLiteral("搜索商品：")));
    searchRow->addWidget(m_search, 1);
    searchRow->addWidget(find);
    auto *goodsBox = new QVBoxLayout(goods);
    goodsBox->addLayout(searchRow);
    goodsBox->addWidget(m_goods->grid());

    auto *chosen = new QGroupBox(QStringLiteral("选择商品列表"), this);
    chosen->setObjectName(QStringLiteral("grp3"));
    m_lines = new lists::QueryGrid(
        chosen, "dbgrdh2", {{"spid", "商品编号"}, {"spmc", "商品名称"}, {"dw", "单位"}, {"sl", "数量", "0.##"}});
    auto *chosenBox = new QVBoxLayout(chosen);
    chosenBox->addWidget(m_lines->grid());

    QPushButton *ok = ui::form::button(this, "btn2", QStringLiteral("确定"));
    QPushButton *cancel = ui::form::button(this, "btn3", QStringLiteral("取消"));
    QPushButton *change = ui::form::button(this, "btn4", QStringLiteral("修改数量"));
    QPushButton *remove = ui::form::button(this, "btn5", QStringLiteral("删除"));
    auto *box = new QVBoxLayout(this);
    box->addWidget(goods, 3);
    box->addWidget(chosen, 2);
    box->addLayout(ui::form::buttonRow({change, remove}, {ok, cancel}));

    // The button and Enter search for text of any length and leave `alsoByCode` off; the search
    // while typing below turns it on and reports a different code.
    connect(find, &QPushButton::clicked, this, [this] { search(false, QStringLiteral("错误号：0x930004")); });
    connect(m_search, &QLineEdit::returnPressed, this, [this] { search(false, QStringLiteral("错误号：0x930004")); });
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) {
        // Typing searches from the third character on: "ab" leaves the list as it is, "abc" loads
        // it again. Deleting back to two characters keeps the last result until the button or
        // Enter is used.
        if (text.size() > 2)
            search(true, QStringLiteral("错误号：0x930002"));
    });
    connect(m_goods->grid(), &grid::DataGrid::rowActivated, this, &LossOverflowPicker::addChosenGoods);
    // Wired straight to accept, since each line was stored when its quantity was confirmed.
    connect(ok, &QPushButton::clicked, this, &LossOverflowPicker::accept);
    connect(cancel, &QPushButton::clicked, this, &LossOverflowPicker::reject);
    connect(change, &QPushButton::clicked, this, &LossOverflowPicker::changeCurrentLine);
    connect(remove, &QPushButton::clicked, this, &LossOverflowPicker::deleteCurrentLine);

    // The first load has no search text and shows the warehouse's goods. It has its own try block,
    // so the document's lines are still loaded when it fails.
    try {
        m_goods->load(inventory::warehouseGoods(m_warehouse), {QStringLiteral("row_key")});
    } catch (const db::Error &) {
        ui::information(this, QStringLiteral("错误号:0x930001"));
    }
    reloadLines();
}

LossOverflowPicker::~LossOverflowPicker() = default;

// Reads the search box itself, so callers only choose the kind of search and the text shown on
// failure. The warehouse stays the one given to the constructor.
void LossOverflowPicker::search(bool alsoByCode, const QString &failure)
{
    try {
        m_goods->load(inventory::warehouseGoods(m_warehouse, m_search->text(), alsoByCode),
                      {QStringLiteral("row_key")});
    } catch (const db::Error &) {
        ui::information(this, failure);
    }
}

void LossOverflowPicker::reloadLines()
{
    try {
        m_lines->load(inventory::documentWorkingLines(m_number));
    } catch (const db::Error &) {
    }
}

// The stock figure of the row is the proposed quantity: a row showing 12 opens the dialog with 12
// in the box. There is no line yet, so its idate is passed empty.
void LossOverflowPicker::addChosenGoods()
{
    const int row = m_goods->currentRow();
    if (row < 0)
        return;
    const auto text = [&](const char *field) { return m_goods->value(row, QString::fromLatin1(field)).toString(); };
    const inventory::LineGoods goods{text("id"), text("spmc"), text("dw"), text("ggxh"), text("ys")};
    ui::showModal(new LossOverflowQuantityDialog(
        LossOverflowQuantityDialog::Mode::Add, m_kind, m_number, goods, {}, text("sl"), [this] { reloadLines(); },
        this));
}

void LossOverflowPicker::changeCurrentLine()
{
    const int row = m_lines->currentRow();
    if (!m_lines->hasRows() || row < 0)
        return;
    // ggxh, ys and idate have no column in this grid and are read by field name from the loaded
    // row, so the statement behind the grid has to keep supplying them.
    const auto text = [&](const char *field) { return m_lines->value(row, QString::fromLatin1(field)).toString(); };
    const inventory::LineGoods goods{text("spid"), text("spmc"), text("dw"), text("ggxh"), text("ys")};
    // idate is what tells the dialog which line to change; the goods fields describe the line to
    // the user.
    ui::showModal(new LossOverflowQuantityDialog(
        LossOverflowQuantityDialog::Mode::Change, m_kind, m_number, goods, text("idate"), text("sl"),
        [this] { reloadLines(); }, this));
}

void LossOverflowPicker::deleteCurrentLine()
{
    const int row = m_lines->currentRow();
    if (!m_lines->hasRows() || row < 0)
        return;
    if (ui::message(this, ui::Icon::Information, QStringLiteral("提示"), QStringLiteral("确定删除该商品吗？"),
                    ui::Buttons::OkCancel) != ui::Answer::Ok)
        return;
    // The line is addressed by the document number together with idate, not by goods. The grid is
    // loaded again even after a failure, so that it shows what the table really holds.
    try {
        lines::deleteLine(connection(), m_number, m_lines->value(row, QStringLiteral("idate")).toString(),
                          lines::Direction::Unreserved);
    } catch (const db::Error &) {
        ui::information(this, QStringLiteral("错误号：0x930003"));
    }
    reloadLines();
}

// Decides by the rows in the lower grid, which is why each change to the lines reloads it. Without
// rows it closes with no question. Any answer but OK returns before the base class is called, and
// the dialog stays open with its lines.
void LossOverflowPicker::reject()
{
    if (m_lines->hasRows()) {
        const QString goods = inventory::shortText(m_kind) + QStringLiteral("商品");
        if (ui::message(this, ui::Icon::Information, QStringLiteral("提示"),
                        QStringLiteral("%1尚未完成，确认退出吗？").arg(goods), ui::Buttons::OkCancel) != ui::Answer::Ok)
            return;
        try {
            lines::discardLines(connection(), m_number, lines::Which::All, lines::Direction::Unreserved);
        } catch (const db::Error &) {
            // A failed delete is reported but does not keep the dialog open.
            ui::information(this, QStringLiteral("错误号：0x930004"));
        }
    }
    QDialog::reject();
}

// QDialog's accept and reject both end here, so one place covers every way of closing. The
// callback comes last, after reject has dropped the lines, so the opener reads the final state.
void LossOverflowPicker::done(int result)
{
    QDialog::done(result);
    if (m_reload)
        m_reload();
}
