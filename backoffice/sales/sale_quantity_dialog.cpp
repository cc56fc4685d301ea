/*
 * Takes the price and quantity for one picked goods item and writes them as a pending line of the
 * open sale document. The constructor only lays out the controls; the values arrive on the first
 * show, because the opener that decides between retail and wholesale is set after construction.
 * From then on kind() steers the title, the offered price, the sales history and the kind stored
 * with the line. confirm() checks both boxes, asks the document for its number and date and hands
 * the line to lines::addLine. The dialog ends as accepted only when that call returns without an
 * error.
 */
#include "backoffice/sales/sale_quantity_dialog.h"
#include "backoffice/core/logic/data_module.h"
#include "backoffice/core/logic/working_lines.h"
#include "backoffice/sales/logic/sales_goods.h"
#include "backoffice/shared/query_grid.h"
#include "common/errors.h"
#include "common/numbers.h"
#include "common/session.h"
#include "platform/db/error.h"
#include "platform/db/rowsmodel.h"
#include "platform/ui/enterastab.h"
#include "platform/ui/form_parts.h"
#include "platform/ui/msg.h"
#include "platform/ui/numedit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using grid::Footer;

// Keeps a copy of the goods but only a pointer to the document, so the document must outlive the
// dialog. Nothing here may depend on kind(): m_opener still has its default, RetailSale, until the
// caller runs setOpener, and the title set below is replaced on show.
SaleQuantityDialog::SaleQuantityDialog(sales::SaleLinesOpener *document, const sales::PickedGoods &goods,
                                       QWidget *parent)
    : QDialog(parent), m_document(document), m_goods(goods)
{
    setObjectName(QStringLiteral("Form78"));
    setWindowTitle(QStringLiteral("选择商品（零售销售）"));

    auto *info = new QGroupBox(QStringLiteral("商品信息"), this);
    m_id = ui::form::label(info, "lbl2", QString());
    m_name = ui::form::label(info, "lbl13", QString());
    m_model = ui::form::label(info, "lbl4", QString());
    m_maker = ui::form::label(info, "lbl6", QString());
    m_stock = ui::form::label(info, "lbl8", QString());
    m_colour = ui::form::label(info, "lbl15", QString());
    m_unit = ui::form::label(info, "lbl14", QString());
    m_remark = ui::form::label(info, "lbl16", QString());
    auto *labels = new QGridLayout(info);
    // Each caption and value pair takes two grid columns: pair column 1 puts its caption in grid
    // column 2 and its value in grid column 3.
    const auto place = [&](int row, int column, const QString &caption, QLabel *value) {
        labels->addWidget(new QLabel(caption, info), row, column * 2, Qt::AlignRight);
        labels->addWidget(value, row, column * 2 + 1);
    };
    place(0, 0, QStringLiteral("商品编码："), m_id);
    place(0, 1, QStringLiteral("商品名称："), m_name);
    place(1, 0, QStringLiteral("规格型号："), m_model);
    place(1, 1, QStringLiteral("生产厂商："), m_maker);
    place(2, 0, QStringLiteral("当前库存："), m_stock);
    place(2, 1, QStringLiteral("颜    色："), m_colour);
    place(3, 0, QStringLiteral("单    位："), m_unit);
    place(3, 1, QStringLiteral("备    注："), m_remark);

    m_price = ui::form::edit(this, "edt1");
    ui::makeNumeric(m_price);
    m_quantity = ui::form::edit(this, "edt2", QStringLiteral("1"));
    ui::makeNumeric(m_quantity);
    // Enter in the quantity box confirms; elsewhere it moves on.
    m_quantity->setProperty("enterAsTab", false);
    m_okButton = ui::form::button(this, "btn1", QStringLiteral("确定"));
    m_exitButton = ui::form::button(this, "btn2", QStringLiteral("退出"));
    auto *entry = new QGridLayout;
    entry->addWidget(new QLabel(QStringLiteral("参考售价："), this), 0, 0);
    entry->addWidget(new QLabel(QStringLiteral("数量："), this), 0, 1);
    entry->addWidget(m_price, 1, 0);
    entry->addWidget(m_quantity, 1, 1);
    entry->addWidget(m_okButton, 1, 2);
    entry->addWidget(m_exitButton, 1, 3);

    auto *tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("pgc1"));
    auto *historyPage = new QWidget(tabs);
    historyPage->setObjectName(QStringLiteral("ts1"));
    m_history = new lists::QueryGrid(historyPage, "dbgrdh1",
                                     {{"xsrq", "销售日期"},
                                      {"xsid", "单据号"},
                                      {"dj", "销售单价", "0.##"},
                                      {"sl", "数量", "0.##", Footer::Sum},
                                      {"zje", "总金额", "0.##", Footer::Sum}});
    auto *historyLayout = new QVBoxLayout(historyPage);
    historyLayout->setContentsMargins(0, 0, 0, 0);
    historyLayout->addWidget(m_history->grid());
    tabs->addTab(historyPage, QStringLiteral("销售历史"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(info);
    layout->addLayout(entry);
    layout->addWidget(tabs, 1);
    resize(560, 420);

    ui::installEnterAsTab(this);
    connect(m_quantity, &QLineEdit::returnPressed, this, &SaleQuantityDialog::confirm);
    connect(m_okButton, &QPushButton::clicked, this, &SaleQuantityDialog::confirm);
    connect(m_exitButton, &QPushButton::clicked, this, &QDialog::reject);
}

// An opener other than WholesaleSale counts as retail.
sales::SaleKind SaleQuantityDialog::kind() const
{
    return m_opener == Opener::WholesaleSale ? sales::SaleKind::Wholesale : sales::SaleKind::Retail;
}

// Qt can deliver a show event more than once, for instance after hide and show. The m_shown guard
// keeps a later one from running fill() again, which would overwrite a price the user has typed.
void SaleQuantityDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    fill();
    // Wholesale starts in the quantity box with its text selected, so typing replaces the preset
    // 1, and returns before the history query; its history grid stays empty.
    if (kind() == sales::SaleKind::Wholesale) {
        setWindowTitle(QStringLiteral("选择商品（批发销售）"));
        m_quantity->setFocus();
        m_quantity->selectAll();
        return;
    }
    setWindowTitle(QStringLiteral("选择商品（零售销售）"));
    m_price->setFocus();
    // The history is only for reference: when it can't be loaded the error is shown and the line
    // can still be entered and confirmed.
    try {
        const lists::ListStatement history = sales::salesHistory(m_goods.id);
        m_history->load(history.statement, history.parkingOrder);
    } catch (const db::Error &e) {
        ui::error(this, e.message());
    }
}

void SaleQuantityDialog::fill()
{
    m_id->setText(m_goods.id);
    m_model->setText(m_goods.ggxh);
    m_maker->setText(m_goods.sccs);
    // A null stock shows as blank. Converted straight to a number it would read as 0 and look like
    // goods that are sold out.
    m_stock->setText(m_goods.kc.isNull() ? QString()
                                         : db::RowsModel::formatNumber(m_goods.kc.toDouble(), QStringLiteral("0.##")));
    m_name->setText(m_goods.spmc);
    m_unit->setText(m_goods.dw);
    m_colour->setText(m_goods.ys);
    m_remark->setText(m_goods.bz);
    // Both the retail price sj and the wholesale price pf go in, and kind() selects between them.
    // The result is only a proposal: confirm() reads the box again, so an edited price is what
    // gets stored.
    m_price->setText(sales::offeredPrice(kind(), m_goods.sj, m_goods.pf));
}

// Checks the quantity before the price, and each refusal puts the focus on the box at fault and
// leaves the dialog open. Text that doesn't parse and numbers below zero are refused; the empty
// result must be tested first, since it has no value to compare.
void SaleQuantityDialog::confirm()
{
    const std::optional<double> quantity = shop::parseQuantity(m_quantity->text());
    if (!quantity || *quantity < 0) {
        ui::information(this, QStringLiteral("请输入正确的数量。"));
        m_quantity->setFocus();
        return;
    }
    const std::optional<double> price = shop::parseMoney(m_price->text());
    if (!price || *price < 0) {
        ui::information(this, QStringLiteral("请输入正确的价格。"));
        m_price->setFocus();
        return;
    }
    // The number and date are read from the document now, not when the dialog opened, so the line
    // joins the document as it stands at this moment.
    lines::NewLine line;
    line.dh = m_document->documentNumber();
    // bz means two things here: in the line it holds the retail or wholesale kind, while
    // m_goods.bz is the remark that fill() shows. The remark isn't copied into the line.
    line.bz = sales::lineKind(kind());
    line.spid = m_goods.id;
    line.spmc = m_goods.spmc;
    line.jm = m_goods.jm;
    line.dw = m_goods.dw;
    line.ggxh = m_goods.ggxh;
    line.sccs = m_goods.sccs;
    line.quantity = *quantity;
    line.priceColumn = lines::PriceColumn::Sale;
    line.price = *price;
    line.rq = m_document->saleDate();
    line.czy = shop::currentOperator();
    line.state = lines::State::Pending;
    try {
        // StockOut must match the direction SaleWindow passes when it deletes or discards lines,
        // or the quantity taken here would not be given back the same way.
        lines::addLine(DataModule::instance()->connection(), line, lines::Direction::StockOut);
    } catch (const lines::LineError &e) {
        // A LineError tells which half of the work failed: the reservation gives code 780002, the
        // other part 780001. Like the database error below, it returns without accept(), so the
        // entered values stay for another try.
        ui::error(this, shop::errorCode(shop::ErrorPrefix::FullWidth, e.part() == lines::LineError::Part::Reservation
                                                                          ? QStringLiteral("780002")
                                                                          : QStringLiteral("780001")));
        return;
    } catch (const db::Error &) {
        ui::error(this, shop::errorCode(shop::ErrorPrefix::FullWidth, QStringLiteral("780001")));
        return;
    }
    accept();
}
