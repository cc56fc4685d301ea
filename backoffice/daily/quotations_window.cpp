/*
 * Shows quotations on two tabs, our own to customers and those from suppliers, both built by the
 * same code from a QuotePage and a set of widget names. The page's side picks captions, columns
 * and statements, so it must be set before buildPage runs. From then on the buttons work on their
 * own page: a query fills its list, a deletion acts on the current row of that list, and the party
 * picker only writes a name into the search box. Adding is left to a separate modal dialog.
 */
#include "backoffice/daily/quotations_window.h"

#include "backoffice/daily/logic/quotations.h"
#include "backoffice/daily/partner_record_dialogs.h"
#include "backoffice/daily/party_picker_panel.h"
#include "backoffice/daily/quote_goods_picker.h"
#include "backoffice/shared/list_model.h"
#include "backoffice/shared/query_controls.h"
#include "common/search_text.h"
#include "platform/db/error.h"
#include "platform/grid/datagrid.h"
#include "platform/sys/clock.h"
#include "platform/ui/form_parts.h"
#include "platform/ui/modal.h"
#include "platform/ui/msg.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace daily;

namespace
{

// query writes this text into an empty party box, so the user can see that the search is not
// narrowed to one party.
QString allParties(Side side)
{
    return side == Side::Customer ? QStringLiteral("所有客户") : QStringLiteral("所有供货商");
}

// Used both when the goods box is created and when query finds it empty, so the two places cannot
// drift apart.
QString allGoods()
{
    return QStringLiteral("全部商品");
}

} // namespace

QuotationsWindow::QuotationsWindow(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form37"));
    setWindowTitle(QStringLiteral("报价管理"));
    resize(1000, 600);
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("pgc1"));
    // The names are matched to the fields of PageNames by position. Swapping or leaving out one
    // gives widgets the wrong object names without an error from the compiler, as they are all
    // plain strings.
    buildPage(m_ours, {"ts1", "btn2", "btn3", "btn1", "btn10", "lbl1", "dtp1", "lbl2", "dtp2", "lbl3", "edt1", "btn11",
                       "lbl4", "edt2", "btn7", "dbgrdh1", "pnl3", "dbgrdh3"});
    buildPage(m_suppliers, {"ts2", "btn6", "btn12", "btn5", "btn4", "lbl5", "dtp3", "lbl6", "dtp4", "lbl7", "edt3",
                            "btn8", "lbl8", "edt4", "btn9", "dbgrdh2", "pnl4", "dbgrdh4"});
    (new QVBoxLayout(this))->addWidget(m_pages);
}

// Builds one tab and stores its working widgets in the page. The connections below keep a
// reference to that page, so it has to live as long as the window; both callers pass members of
// the window.
void QuotationsWindow::buildPage(QuotePage &page, const PageNames &names)
{
    const bool ours = page.side == Side::Customer;
    auto *tab = new QWidget(m_pages);
    tab->setObjectName(QLatin1String(names.page));
    auto *add = ui::form::pictureButton(tab, names.add, QStyle::SP_FileDialogNewFolder, QStringLiteral("新增报价"));
    auto *remove = ui::form::pictureButton(tab, names.remove, QStyle::SP_TrashIcon, QStringLiteral("删除报价"));
    // The third picture button of each page has no task; it stays greyed out.
    auto *idle = ui::form::pictureButton(tab, names.idle, QStyle::SP_FileDialogDetailedView, QString());
    idle->setEnabled(false);
    auto *close = ui::form::pictureButton(tab, names.close, QStyle::SP_DialogCloseButton, QStringLiteral("退出"));
    page.from = lists::dateEdit(tab, names.from);
    page.to = lists::dateEdit(tab, names.to);
    page.from->setDate(lists::monthStart(sys::Clock::today()));
    page.to->setDate(sys::Clock::today());
    page.party = ui::form::edit(tab, names.party);
    auto *pick = ui::form::pickerButton(tab, names.pick);
    page.goods = ui::form::edit(tab, names.goods, allGoods());
    // The limit is enforced by the box itself, so a longer search text is cut off before query can
    // read it.
    page.goods->setMaxLength(shop::MaxSearchLength);
    auto *queryButton = ui::form::button(tab, names.query, QStringLiteral("查询"));

    auto *tools = new QHBoxLayout;
    for (QPushButton *b : {add, remove, idle, close})
        tools->addWidget(b);
    tools->addStretch(1);
    auto *bar = new QHBoxLayout;
    bar->addWidget(ui::form::label(tab, names.fromLabel, QStringLiteral("查询日期：")));
    bar->addWidget(page.from);
    bar->addWidget(ui::form::label(tab, names.toLabel, QStringLiteral("至")));
    bar->addWidget(page.to);
    bar->addWidget(ui::form::label(tab, names.partyLabel,
                                   ours ? QStringLiteral("按客户名称：") : QStringLiteral("按供货商名称：")));
    bar->addWidget(page.party, 1);
    bar->addWidget(pick);
    bar->addWidget(ui::form::label(tab, names.goodsLabel, QStringLiteral("按商品信息：")));
    bar->addWidget(page.goods, 1);
    bar->addWidget(queryButton);

    // The order here is the order on screen. The field names have to match the result columns of
    // the statement that query loads, and the party column and price captions depend on the side.
    QVector<lists::ListColumn> columns = {{ours ? QStringLiteral("khmc") : QStringLiteral("ghsmc"),
                                           ours ? QStringLiteral("客户名称") : QStringLiteral("供货商名称")},
                                          {QStringLiteral("spid"), QStringLiteral("商品编号")},
                                          {QStringLiteral("spmc"), QStringLiteral("商品名称")},
                                          {QStringLiteral("bjrq"), QStringLiteral("报价日期")},
                                          {QStringLiteral("bj"),
                                           ours ? QStringLiteral("我方报价") : QStringLiteral("供货商报价"),
                                           QStringLiteral("0.##")},
                                          {QStringLiteral("jj"), QStringLiteral("预设进价"), QStringLiteral("0.##")},
                                          {QStringLiteral("sj"), QStringLiteral("预设售价"), QStringLiteral("0.##")},
                                          {QStringLiteral("dw"), QStringLiteral("单位")},
                                          {QStringLiteral("ggxh"), QStringLiteral("规格型号")},
                                          {QStringLiteral("ys"), QStringLiteral("颜色")}};
    // The employee column exists on our own page only and is added before the remark, which so
    // stays last on both: 12 columns for customers, 11 for suppliers.
    if (ours)
        columns.append({QStringLiteral("ygmc"), QStringLiteral("报价人")});
    columns.append({QStringLiteral("bz"), QStringLiteral("备注")});
    page.quotes = new lists::ListModel(connection(), columns, this);
    page.grid = listGrid(tab, names.list, page.quotes);
    // Column 2, counted from 0, is the goods name (0 party, 1 goods number, 2 goods name).
    // Inserting a column before it would move the count under another one.
    page.grid->setFooter(2, grid::Footer::Count, QStringLiteral("品种合计："));

    auto *layout = new QVBoxLayout(tab);
    layout->addLayout(tools);
    layout->addLayout(bar);
    layout->addWidget(page.grid, 1);
    m_pages->addTab(tab, ours ? QStringLiteral("我方报价") : QStringLiteral("供货商报价"));

    // The picker is a child of the tab but is not added to its layout, so it can lie over the list
    // at a fixed place. Its last argument names the field handed over as the party's name and must
    // be one of the fields partyList delivers.
    page.picker = new PartyPickerPanel(tab, names.panel, names.panelGrid,
                                       {{QStringLiteral("id"), QStringLiteral("编号")},
                                        {ours ? QStringLiteral("khmc") : QStringLiteral("ghsmc"),
                                         ours ? QStringLiteral("客户名称") : QStringLiteral("供货商名称")},
                                        {QStringLiteral("lxr"), QStringLiteral("联系人")},
                                        {QStringLiteral("lxdh"), QStringLiteral("联系电话")},
                                        {QStringLiteral("lxdz"), QStringLiteral("联系地址")}},
                                       ours ? QStringLiteral("khmc") : QStringLiteral("ghsmc"));
    page.picker->setGeometry(200, 80, 620, 300);

    const Side side = page.side;
    // The side is copied for this button, while the deletion and query handlers need the page
    // itself to reach its grid, list and boxes.
    connect(add, &QPushButton::clicked, this, [this, side] { addQuote(side); });
    connect(remove, &QPushButton::clicked, this, [this, &page] { deleteQuote(page); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(queryButton, &QPushButton::clicked, this, [this, &page] { query(page); });
    connect(pick, &QPushButton::clicked, this, [&page] { page.picker->popUp(partyList(page.side)); });
    // The picked id is dropped because the search goes by name. Picking does not start a query;
    // the user still has to press the button.
    connect(page.picker, &PartyPickerPanel::picked, this,
            [&page](qint64, const QString &name) { page.party->setText(name); });
}

void QuotationsWindow::query(QuotePage &page)
{
    // An empty box is filled in first and then read like typed text. On the customer page with
    // both boxes empty, quotes() receives "所有客户" and "全部商品".
    if (page.party->text().isEmpty())
        page.party->setText(allParties(page.side));
    if (page.goods->text().isEmpty())
        page.goods->setText(allGoods());
    try {
        // Both dates are passed as they stand in the boxes, without checking that the first is not
        // after the second.
        const lists::Statement s =
            quotes(page.side, page.from->date().toString(QStringLiteral("yyyy-MM-dd")),
                   page.to->date().toString(QStringLiteral("yyyy-MM-dd")), page.party->text(), page.goods->text());
        page.quotes->load(s.sql, s.params);
    } catch (const db::Error &e) {
        lists::showDbError(this, e);
    }
}

void QuotationsWindow::deleteQuote(QuotePage &page)
{
    // The row is taken once, before the question is asked, and the same index then serves for the
    // goods name, the id to delete and the position after the reload.
    const int row = page.grid->currentRow();
    if (page.quotes->rows() == 0 || row < 0)
        return;
    const QString question = (page.side == Side::Customer ? QStringLiteral("确定删除“%1”我方报价吗？")
                                                          : QStringLiteral("确定删除“%1”供货商报价吗？"))
                                 .arg(page.quotes->value(row, QStringLiteral("spmc")).toString());
    // Any answer other than OK, closing the box included, leaves the quotation alone.
    if (ui::message(this, ui::Icon::Information, QStringLiteral("提示"), question, ui::Buttons::OkCancel) !=
        ui::Answer::Ok)
        return;
    try {
        // The namespace has to be written out: inside the class, the plain name finds the member
        // function of the same name, which hides the one in daily.
        daily::deleteQuote(connection(), page.side, page.quotes->idAt(row));
        // The deleted row's old position goes into the reload, which answers with the row to
        // select. If row 4 was deleted and it answers 4, the entry that moved up becomes current;
        // a negative answer selects nothing. A failed deletion skips this and leaves the list as
        // it was.
        const int keep = page.quotes->reload(-1, row);
        if (keep >= 0)
            page.grid->setCurrentRow(keep);
    } catch (const db::Error &e) {
        lists::showDbError(this, e);
    }
}

// The window is the picker's parent, and the result of the dialog is not used. No query is run
// here afterwards.
void QuotationsWindow::addQuote(Side side)
{
    ui::showModal(new QuoteGoodsPicker(side, this));
}
