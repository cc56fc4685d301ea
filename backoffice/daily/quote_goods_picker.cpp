/*
 * Shows the goods in a grid and hands the activated row to the price entry. The constructor builds
 * and connects the controls, then loads the list once without a search text; search() reloads the
 * same model with the typed text and the same ordering. enterPrice() reads the current row from
 * that model and passes it, with the side fixed at construction, to a modal QuotePriceDialog,
 * which does the saving.
 */
#include "backoffice/daily/quote_goods_picker.h"

#include "backoffice/daily/logic/quotations.h"
#include "backoffice/daily/partner_record_dialogs.h"
#include "backoffice/daily/quote_price_dialog.h"
#include "backoffice/shared/list_model.h"
#include "common/search_text.h"
#include "platform/db/error.h"
#include "platform/grid/datagrid.h"
#include "platform/ui/form_parts.h"
#include "platform/ui/modal.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace daily
{

QuoteGoodsPicker::QuoteGoodsPicker(Side side, QWidget *parent) : QDialog(parent), m_side(side)
{
    setObjectName(QStringLiteral("Form114"));
    setWindowTitle(side == Side::Customer ? QStringLiteral("我方报价") : QStringLiteral("供货商报价"));
    resize(720, 460);
    auto *group = new QGroupBox(QStringLiteral("查询商品列表"), this);
    group->setObjectName(QStringLiteral("grp1"));
    m_search = ui::form::edit(group, "edt1");
    m_search->setMaxLength(shop::MaxSearchLength);
    auto *searchButton = ui::form::button(group, "btn1", QStringLiteral("查询"));
    m_goods = new lists::ListModel(connection(),
                                   {{QStringLiteral("id"), QStringLiteral("商品编号")},
                                    {QStringLiteral("spmc"), QStringLiteral("商品名称")},
                                    {QStringLiteral("jj"), QStringLiteral("商品进价"), QStringLiteral("#.00")},
                                    {QStringLiteral("sj"), QStringLiteral("商品售价"), QStringLiteral("#.00")},
                                    {QStringLiteral("dw"), QStringLiteral("单位")},
                                    {QStringLiteral("ggxh"), QStringLiteral("规格")},
                                    {QStringLiteral("ys"), QStringLiteral("颜色")}},
                                   this);
    m_grid = listGrid(group, "dbgrdh1", m_goods);
    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(ui::form::label(group, "lbl1", QStringLiteral("输入商品名称、简码或编号查询商品：")));
    searchRow->addWidget(m_search, 1);
    searchRow->addWidget(searchButton);
    auto *groupLayout = new QVBoxLayout(group);
    groupLayout->addLayout(searchRow);
    groupLayout->addWidget(m_grid, 1);
    (new QVBoxLayout(this))->addWidget(group);

    connect(searchButton, &QPushButton::clicked, this, &QuoteGoodsPicker::search);
    connect(m_grid, &grid::DataGrid::rowActivated, this, &QuoteGoodsPicker::enterPrice);

    // A failed first load is reported but does not stop construction, so the window still opens
    // and the search button can try again.
    try {
        const lists::Statement s = quoteGoods();
        m_goods->load(s.sql, s.params, quoteGoodsOrder());
    } catch (const db::Error &e) {
        lists::showDbError(this, e, QStringLiteral("Error Code: 0x114001"));
    }
}

void QuoteGoodsPicker::search()
{
    try {
        const lists::Statement s = quoteGoods(m_search->text());
        m_goods->load(s.sql, s.params, quoteGoodsOrder());
    } catch (const db::Error &) {
        // A failed search keeps the goods listed before.
    }
}

void QuoteGoodsPicker::enterPrice()
{
    const int row = m_grid->currentRow();
    // Leaves before value() is asked for a row that does not exist: the list may be empty or have
    // no current row.
    if (m_goods->rows() == 0 || row < 0)
        return;
    auto *d = new QuotePriceDialog(m_side, this);
    // The selling price goes before the purchase price, although the grid shows jj before sj. Both
    // are doubles, so a swap would compile and start the price box at the purchase price. The call
    // must come before the dialog is shown, because its goods labels get their text from here
    // alone.
    d->setGoods(
        m_goods->value(row, QStringLiteral("id")).toString(), m_goods->value(row, QStringLiteral("spmc")).toString(),
        m_goods->value(row, QStringLiteral("sj")).toDouble(), m_goods->value(row, QStringLiteral("jj")).toDouble());
    ui::showModal(d);
}

} // namespace daily
