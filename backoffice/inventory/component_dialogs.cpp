/*
 * Adds goods to a split or bundle document and changes the lines already on it. The picker
 * searches the goods of the document's warehouse and, for a row not yet listed, opens the quantity
 * dialog, which writes the new line; the change dialog updates an existing line's price and
 * quantity. Each dialog keeps its own copy of the ComponentContext, whose document number ties the
 * lines to the page. After a successful write the context's callback shows the lines again.
 */
#include "backoffice/inventory/component_dialogs.h"

#include "backoffice/core/logic/data_module.h"
#include "backoffice/core/logic/working_lines.h"
#include "backoffice/inventory/logic/quantity.h"
#include "backoffice/inventory/logic/split_bundle_queries.h"
#include "backoffice/shared/query_grid.h"
#include "common/numbers.h"
#include "common/search_text.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/sys/clock.h"
#include "platform/ui/form_parts.h"
#include "platform/ui/modal.h"
#include "platform/ui/msg.h"
#include "platform/ui/numedit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

db::Connection &connection()
{
    return DataModule::instance()->connection();
}

// The callback is optional, and calling an empty std::function would throw, so it is tested first.
void reload(const ComponentContext &context)
{
    if (context.reloadLines)
        context.reloadLines();
}

} // namespace

// ---- Form96

ComponentPicker::ComponentPicker(const ComponentContext &context, QWidget *parent) : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("Form96"));
    setWindowTitle(context.kind == inventory::Conversion::Split ? QStringLiteral("添加拆分商品")
                                                                : QStringLiteral("添加捆绑商品"));
    resize(640, 420);
    m_search = ui::form::edit(this, "edt1");
    m_search->setMaxLength(shop::MaxSearchLength);
    QPushButton *find = ui::form::button(this, "btn1", QStringLiteral("查询"));
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("当前仓库："), this));
    top->addWidget(ui::form::label(this, "lbl2", context.warehouseName));
    top->addSpacing(16);
    top->addWidget(new QLabel(QStringLiteral("商品名称或编号："), this));
    top->addWidget(m_search, 1);
    top->addWidget(find);
    m_goods = new lists::QueryGrid(this, "dbgrdh1",
                                   {{"id", "商品编号"},
                                    {"spmc", "商品名称"},
                                    {"dw", "单位"},
                                    {"ggxh", "规格"},
                                    {"ys", "颜色"},
                                    {"jj", "参考进价", "0.##"},
                                    {"sl", "库存量", "0.##"}});
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_goods->grid(), 1);
    // Typing searches from the third character on. Shorter text, including a cleared field, waits
    // for Enter or the button.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (text.size() > 2)
            search();
    });
    connect(m_search, &QLineEdit::returnPressed, this, &ComponentPicker::search);
    connect(find, &QPushButton::clicked, this, &ComponentPicker::search);
    connect(m_goods->grid(), &grid::DataGrid::rowActivated, this, &ComponentPicker::take);
    // Fills the grid at once, with the search text still empty.
    search();
}

// Rebuilds the choices from the context and the current search text. A database error is shown
// here and does not leave the function, since search is also run from signals and the constructor.
void ComponentPicker::search()
{
    try {
        m_goods->load(inventory::componentChoices(DataModule::instance()->connection(), m_context.warehouse,
                                                  m_context.mainGoods, m_search->text()));
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}

// Turns the activated row into a ComponentGoods and asks for its quantity, unless the document
// already holds that item.
void ComponentPicker::take(int row)
{
    if (row < 0 || !m_goods->hasRows())
        return;
    // Fields are read by column name, so the order of the grid's columns does not matter here.
    const auto text = [&](const char *field) { return m_goods->value(row, QLatin1String(field)).toString(); };
    const ComponentGoods goods{text("id"),   text("spmc"), text("dw"),
                               text("ggxh"), text("ys"),   m_goods->value(row, QStringLiteral("jj")).toDouble()};
    try {
        // The same item may stand in other documents, so the test pairs the document number with
        // the goods id. EXISTS yields 0 or 1. This is the place where duplicates are stopped: the
        // quantity dialog adds its line without asking again.
        const bool listed =
            db::scalar(connection(),
                       QStringLiteral("SELECT EXISTS (SELECT 1 FROM tmp WHERE dh = :dh AND spid = :spid)"),
                       {{QStringLiteral("dh"), m_context.number}, {QStringLiteral("spid"), goods.spid}})
                .toInt() != 0;
        if (listed) {
            ui::information(this, QStringLiteral("该商品已存在列表中，请通过“修改商品”进行数量更正。"));
            return;
        }
    } catch (const db::Error &e) {
        // When the test itself fails, it is unknown whether the item is listed, so no quantity is
        // asked.
        ui::error(this, e.message());
        return;
    }
    // The picker is the parent and is not closed, so further components can be taken afterwards.
    ui::showModal(new ComponentQuantityDialog(m_context, goods, this));
}

// ---- Form97

ComponentQuantityDialog::ComponentQuantityDialog(const ComponentContext &context, const ComponentGoods &goods,
                                                 QWidget *parent)
    : QDialog(parent), m_context(context), m_goods(goods)
{
    setObjectName(QStringLiteral("Form97"));
    setWindowTitle(QStringLiteral("修改数量"));
    auto *group = new QGroupBox(QStringLiteral("商品信息"), this);
    m_quantity = new ui::NumEdit(group);
    m_quantity->setObjectName(QStringLiteral("edt1"));
    m_quantity->setText(QStringLiteral("1"));
    auto *fields = new QGridLayout(group);
    ui::form::row(fields, 0, QStringLiteral("商品名称："), ui::form::label(group, "lbl3", goods.spmc));
    ui::form::row(fields, 1, QStringLiteral("规格型号："), ui::form::label(group, "lbl5", goods.ggxh));
    ui::form::row(fields, 2, QStringLiteral("修改数量："), m_quantity);
    QPushButton *ok = ui::form::button(this, "btn1", QStringLiteral("确定"));
    QPushButton *cancel = ui::form::button(this, "btn2", QStringLiteral("取消"));
    ui::form::layOut(this, group, {ok, cancel}, 280);
    connect(ok, &QPushButton::clicked, this, &ComponentQuantityDialog::confirm);
    connect(m_quantity, &QLineEdit::returnPressed, this, &ComponentQuantityDialog::confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Adds one line to the document. The quantity must be a number above zero: "0", "-1" and an empty
// field are all refused, and the dialog stays open for another try.
void ComponentQuantityDialog::confirm()
{
    const std::optional<double> quantity = shop::parseNumber(m_quantity->text().trimmed());
    if (!quantity || *quantity <= 0) {
        ui::information(this, QStringLiteral("请输入一个合法数值。"));
        reload(m_context);
        return;
    }
    // The line combines the document's data from the context with the goods data copied when the
    // row was picked. Its price is the item's listed purchase price (jj), which this dialog does
    // not let the user change.
    lines::NewLine line;
    line.dh = m_context.number;
    line.bz = inventory::conversionLineKind(m_context.kind);
    line.spid = m_goods.spid;
    line.spmc = m_goods.spmc;
    line.dw = m_goods.dw;
    line.ggxh = m_goods.ggxh;
    line.ys = m_goods.ys;
    line.quantity = *quantity;
    line.price = m_goods.price;
    line.rq = sys::Clock::today();
    line.czy = m_context.operatorName;
    line.state = lines::State::Confirmed;
    try {
        lines::addLine(connection(), line, lines::Direction::Unreserved);
    } catch (const db::Error &) {
        // The line was not added, so the dialog stays open and the lines are not reloaded.
        ui::information(this, QStringLiteral("Error Code: 0x970001"));
        return;
    }
    // The lines are shown again before the dialog closes, so the new one is visible on return.
    reload(m_context);
    accept();
}

// ---- Form98

ComponentChangeDialog::ComponentChangeDialog(const ComponentContext &context, const Line &line, QWidget *parent)
    : QDialog(parent), m_context(context), m_line(line)
{
    setObjectName(QStringLiteral("Form98"));
    setWindowTitle(QStringLiteral("修改商品信息"));
    m_price = ui::form::edit(this, "edt1", shop::moneyText(line.price));
    ui::makeNumeric(m_price);
    // Up to 15 significant digits keep large quantities exact: 1234567 stays as it is, where the
    // default of 6 digits would give 1.23457e+06. Whole numbers get no trailing zeros.
    m_quantity = ui::form::edit(this, "edt2", QString::number(line.quantity, 'g', 15));
    ui::makeNumeric(m_quantity);
    auto *fields = new QGridLayout;
    ui::form::row(fields, 0, QStringLiteral("商品名称："), ui::form::label(this, "lbl2", line.spmc));
    ui::form::row(fields, 1, QStringLiteral("商品编号："), ui::form::label(this, "lbl4", line.spid));
    ui::form::row(fields, 2, QStringLiteral("规格型号："), ui::form::label(this, "lbl6", line.ggxh));
    ui::form::row(fields, 3, QStringLiteral("拆分单价："), m_price);
    ui::form::row(fields, 4, QStringLiteral("拆分数量："), m_quantity);
    QPushButton *ok = ui::form::button(this, "btn1", QStringLiteral("确定"));
    QPushButton *quit = ui::form::button(this, "btn2", QStringLiteral("退出"));
    ui::form::layOut(this, fields, {ok, quit}, nullptr, 300);
    // Enter in the price moves on to the quantity, where Enter confirms. The empty qOverload picks
    // the setFocus that takes no argument, as returnPressed supplies none.
    connect(m_price, &QLineEdit::returnPressed, m_quantity, qOverload<>(&QWidget::setFocus));
    connect(m_quantity, &QLineEdit::returnPressed, this, &ComponentChangeDialog::confirm);
    connect(ok, &QPushButton::clicked, this, &ComponentChangeDialog::confirm);
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
}

// Checks both numbers before anything is written. A price of 0 is accepted, a negative one is not;
// the quantity must be above zero.
void ComponentChangeDialog::confirm()
{
    const std::optional<double> price = shop::parseNumber(m_price->text().trimmed());
    const std::optional<double> quantity = shop::parseNumber(m_quantity->text().trimmed());
    if (!price || *price < 0 || !quantity || *quantity <= 0) {
        ui::information(this, QStringLiteral("Error Code 0x980001"));
        return;
    }
    try {
        // The line is found by document number and idate, not by goods id. The price goes to the
        // purchase column, and the third value is left unset.
        lines::changeLine(connection(), m_context.number, m_line.idate, lines::PriceColumn::Purchase,
                          {*price, *quantity, std::nullopt}, lines::Direction::Unreserved);
    } catch (const db::Error &) {
        ui::information(this, QStringLiteral("Error Code 0x980001"));
        return;
    }
    // There is no accept here: the dialog stays open, and since idate is kept, the same line can
    // be changed again.
    reload(m_context);
}
