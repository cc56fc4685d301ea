/*
 * Lists goods as the search text changes and turns the chosen row into a return line. Each change
 * of the text builds a new statement and loads it into the grid, while the key handling moves the
 * focus between the box and the list. The button, Enter in the list and an activated row all lead
 * to addCurrentGoods(), which copies the row and hands it to ReturnQuantityDialog. Once that
 * dialog is accepted, the list is refreshed and the opener is told to reload. The kind given at
 * construction fixes the price column for the dialog's whole life.
 */
#include "backoffice/shared/return_goods_search.h"

#include "backoffice/core/logic/data_module.h"
#include "backoffice/core/logic/working_lines.h"
#include "backoffice/shared/logic/goods_list.h"
#include "backoffice/shared/query_grid.h"
#include "backoffice/shared/return_quantity_dialog.h"
#include "common/errors.h"
#include "common/numbers.h"
#include "common/search_text.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/grid/datagrid.h"
#include "platform/ui/form_parts.h"
#include "platform/ui/keypreview.h"
#include "platform/ui/modal.h"
#include "platform/ui/msg.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using lists::ReturnKind;

namespace
{

// The price column of the goods list for a kind of return.
lists::ResultColumn priceColumn(ReturnKind kind)
{
    // The field chosen here serves twice: as the price column shown, and as the starting price
    // addCurrentGoods() reads back from the row. For Wholesale both come from pf.
    switch (kind) {
    case ReturnKind::Retail:
        return {"sj", "零售售价", "0.##"};
    case ReturnKind::Wholesale:
        return {"pf", "批发售价", "0.##"};
    // Purchase leaves the switch for the return at the end, which also serves a value outside the
    // enum, so every path gives a column.
    case ReturnKind::Purchase:
        break;
    }
    return {"jj", "参考进价", "0.##"};
}

} // namespace

// Builds the widgets only; the first list is loaded by showEvent(). The opener is kept as a plain
// pointer and must outlive the dialog.
ReturnGoodsSearch::ReturnGoodsSearch(ReturnKind kind, lists::ReturnLinesOpener *opener, QWidget *parent)
    : QDialog(parent), m_kind(kind), m_opener(opener)
{
    setObjectName(QStringLiteral("Form66"));
    setWindowTitle(lists::returnSearchCaption(kind));
    resize(720, 480);

    auto *group = new QGroupBox(QStringLiteral("商品查询"), this);
    group->setObjectName(QStringLiteral("grp1"));
    m_search = ui::form::edit(group, "edt1");
    m_search->setMaxLength(shop::MaxSearchLength);
    m_addButton = ui::form::button(group, "btn1", QStringLiteral("添加"));
    m_exitButton = ui::form::button(group, "Button1", QStringLiteral("退出"));
    auto *row = new QHBoxLayout(group);
    row->addWidget(ui::form::label(group, "lbl1", QStringLiteral("输入商品名称：")));
    row->addWidget(m_search, 1);
    row->addWidget(m_addButton);
    row->addWidget(m_exitButton);

    // No column has a footer, so load() stops before the extra statement for counts and sums. That
    // counts here, as a load follows every change of the search text.
    m_goods = new lists::QueryGrid(this, "dbgrdh1",
                                   {{"id", "商品编号"},
                                    {"spmc", "商品名称"},
                                    {"dw", "单位"},
                                    {"ggxh", "规格"},
                                    {"ys", "颜色"},
                                    priceColumn(kind),
                                    {"kc", "库存", "0.##"}});

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(m_goods->grid(), 1);

    connect(m_search, &QLineEdit::textChanged, this, &ReturnGoodsSearch::search);
    connect(m_addButton, &QPushButton::clicked, this, &ReturnGoodsSearch::addCurrentGoods);
    connect(m_exitButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_goods->grid(), &grid::DataGrid::rowActivated, this, [this](int) { addCurrentGoods(); });
    new ui::KeyPreview(this, [this](QWidget *focus, QKeyEvent *key) {
        return key->type() == QEvent::KeyPress && handleKey(focus, key->key());
    });
}

ReturnGoodsSearch::~ReturnGoodsSearch() = default;

void ReturnGoodsSearch::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Qt can send a show event more than once. The flag keeps a later one from running the search
    // again and taking the focus.
    if (m_shown)
        return;
    m_shown = true;
    m_search->setFocus();
    search();
}

void ReturnGoodsSearch::search()
{
    lists::GoodsSearch goods;
    goods.text = m_search->text();
    goods.byPopularity = false;
    // The statements that make the new list must not read the shown one on.
    m_goods->parkRows();
    // Both making the statement and loading it can fail. If the new one does not open, load() has
    // not yet replaced the rows, so the earlier list stays under the error box.
    try {
        const lists::ListStatement list = lists::goodsList(DataModule::instance()->connection(), goods);
        m_goods->load(list.statement, list.parkingOrder);
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}

bool ReturnGoodsSearch::handleKey(QWidget *focus, int key)
{
    QTableView *view = m_goods->grid()->view();
    if (focus == m_search) {
        // Enter moves to the list only when something has been typed; Down does so even with an
        // empty box.
        if (key == Qt::Key_Down || ((key == Qt::Key_Return || key == Qt::Key_Enter) && !m_search->text().isEmpty())) {
            view->setFocus();
            return true;
        }
        return false;
    }
    if (focus == view) {
        // Up leaves the list only from its top: row 0, or -1 when it is empty. From row 3 the key
        // is left to the view.
        if (key == Qt::Key_Up && m_goods->currentRow() <= 0) {
            m_search->setFocus();
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            addCurrentGoods();
            return true;
        }
    }
    return false;
}

void ReturnGoodsSearch::addCurrentGoods()
{
    const int row = m_goods->currentRow();
    if (row < 0)
        return;
    const auto value = [&](const char *field) { return m_goods->value(row, QLatin1String(field)); };
    lists::ReturnGoods goods;
    goods.id = value("id").toString();
    goods.spmc = value("spmc").toString();
    // jm and sccs are not among the grid's columns; value() reads the row itself, so the statement
    // has to supply them.
    goods.jm = value("jm").toString();
    goods.ggxh = value("ggxh").toString();
    goods.dw = value("dw").toString();
    goods.sccs = value("sccs").toString();
    // Stock and price stay variants so that the dialog can tell a null from zero.
    goods.kc = value("kc");
    goods.price = value(priceColumn(m_kind).field);
    auto *dialog = new ReturnQuantityDialog(m_kind, m_opener, goods, this);
    const bool written = ui::showModal(dialog) == QDialog::Accepted;
    if (!written)
        return;
    // The list shows the goods' new total stock; the opener its new line.
    try {
        // The line is already written by now, so a failed refresh is only reported, and the opener
        // still reloads below.
        m_goods->refreshKeepingRow(QLatin1String(lists::RowKey));
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
    m_search->setFocus();
    if (m_opener)
        m_opener->reloadLines();
}
