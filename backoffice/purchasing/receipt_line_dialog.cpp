/*
 * Shows one goods item, takes a price and a quantity, and adds the result to a receipt as a line.
 * The constructor builds the form, connects it and only then calls showGoods(), which fills the
 * labels, suggests a price and loads the purchase history. Every edit of either box runs
 * showTotal(), which only displays. confirm() parses both boxes again, combines them with the
 * goods texts kept by showGoods() and the receipt's number, date and operator, and hands the line
 * to lines::addLine. An empty box leaves the dialog open; any later failure is reported and closes
 * it as rejected.
 */
#include "backoffice/purchasing/receipt_line_dialog.h"

#include "backoffice/core/logic/data_module.h"
#include "backoffice/core/logic/working_lines.h"
#include "common/errors.h"
#include "common/numbers.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/db/rowsmodel.h"
#include "platform/grid/datagrid.h"
#include "platform/ui/enterastab.h"
#include "platform/ui/form_parts.h"
#include "platform/ui/keypreview.h"
#include "platform/ui/msg.h"
#include "platform/ui/numedit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace
{

db::Connection &connection()
{
    return DataModule::instance()->connection();
}

// Null gives an empty text, so an unknown stock differs from a stock of 0. Fifteen significant
// digits hide binary rounding: 0.1 + 0.2 shows as 0.3, not 0.30000000000000004.
QString numberText(const QVariant &v)
{
    return v.isNull() ? QString() : v.toDouble() == 0 ? QStringLiteral("0") : QString::number(v.toDouble(), 'g', 15);
}

} // namespace

// The order matters: the boxes and the total label must exist before showTotal() is connected, and
// the history model before showGoods() refreshes it.
ReceiptLineDialog::ReceiptLineDialog(const purchasing::ReceiptContext &receipt, const QString &goodsId, QWidget *parent)
    : QDialog(parent), m_receipt(receipt), m_goodsId(goodsId)
{
    setObjectName(QStringLiteral("Form55"));
    setWindowTitle(QStringLiteral("商品信息 （采购进货）"));
    resize(560, 520);

    auto *info = new QGroupBox(QStringLiteral("商品信息"), this);
    info->setObjectName(QStringLiteral("grp1"));
    auto *fields = new QGridLayout(info);
    int row = 0;
    // Puts a caption and its value label side by side. The row is captured by reference and
    // advances only after column 1, so calls must alternate between 0 and 1. The ten calls below
    // fill rows 0 to 4 and leave row at 5 for the two boxes; the total then takes row 6.
    const auto addPair = [&](const QString &caption, const char *name, int column) {
        fields->addWidget(new QLabel(caption, info), row, column * 2);
        QLabel *value = ui::form::label(info, name, QString());
        fields->addWidget(value, row, column * 2 + 1);
        if (column == 1)
            ++row;
        return value;
    };
    addPair(QStringLiteral("商品编码："), "lbl2", 0);
    addPair(QStringLiteral("商品名称："), "lbl13", 1)->setStyleSheet(QStringLiteral("color: red;"));
    addPair(QStringLiteral("规格型号："), "lbl4", 0);
    addPair(QStringLiteral("单    位："), "lbl14", 1);
    addPair(QStringLiteral("生产厂商："), "lbl6", 0);
    addPair(QStringLiteral("颜    色："), "lbl15", 1);
    addPair(QStringLiteral("当前库存："), "lbl8", 0);
    addPair(QStringLiteral("备    注："), "lbl16", 1);
    addPair(QStringLiteral("上次进价："), "lbl18", 0);
    addPair(QStringLiteral("成本均价："), "lbl23", 1);
    m_price = new ui::NumEdit(info);
    m_price->setObjectName(QStringLiteral("edt1"));
    m_quantity = new ui::NumEdit(info);
    m_quantity->setObjectName(QStringLiteral("edt2"));
    m_quantity->setText(QStringLiteral("1"));
    // Enter in the quantity box confirms.
    m_quantity->setProperty("enterAsTab", false);
    m_total = ui::form::label(info, "lbl21", QString());
    fields->addWidget(new QLabel(QStringLiteral("参考进价："), info), row, 0);
    fields->addWidget(m_price, row, 1);
    fields->addWidget(new QLabel(QStringLiteral("数量："), info), row, 2);
    fields->addWidget(m_quantity, row, 3);
    fields->addWidget(m_total, ++row, 0, 1, 4);

    auto *pages = new QTabWidget(this);
    auto *historyPage = new QWidget(pages);
    m_history = new grid::DataGrid(historyPage);
    m_history->setObjectName(QStringLiteral("dbgrdh1"));
    (new QVBoxLayout(historyPage))->addWidget(m_history);
    pages->addTab(historyPage, QStringLiteral("供货商供货记录"));

    QPushButton *ok = ui::form::button(this, "btn1", QStringLiteral("确定"));
    QPushButton *quit = ui::form::button(this, "btn2", QStringLiteral("退出"));
    auto *box = new QVBoxLayout(this);
    box->addWidget(info);
    box->addWidget(pages, 1);
    box->addLayout(ui::form::buttonRow({ok, quit}));

    // The model works on this query through a plain pointer, so the query has to outlive it; the
    // destructor sees to that.
    m_historyQuery = std::make_unique<db::Query>(connection());
    m_historyRows = new db::RowsModel(m_historyQuery.get(), this);
    m_historyRows->setColumns({{QStringLiteral("jhrq"), QStringLiteral("供货日期")},
                               {QStringLiteral("jhid"), QStringLiteral("单据号")},
                               {QStringLiteral("dj"), QStringLiteral("采购单价")},
                               {QStringLiteral("sl"), QStringLiteral("数量")},
                               {QStringLiteral("zje"), QStringLiteral("总金额")}});
    for (const char *column : {"dj", "sl", "zje"})
        m_historyRows->setFormat(QLatin1String(column), QStringLiteral("0.##"));
    m_history->setModel(m_historyRows);
    m_history->setFooter(QStringLiteral("jhrq"), grid::Footer::Count);
    m_history->setFooter(QStringLiteral("sl"), grid::Footer::Sum);
    m_history->setFooter(QStringLiteral("zje"), grid::Footer::Sum);

    connect(ok, &QPushButton::clicked, this, &ReceiptLineDialog::confirm);
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_price, &QLineEdit::textChanged, this, &ReceiptLineDialog::showTotal);
    connect(m_quantity, &QLineEdit::textChanged, this, &ReceiptLineDialog::showTotal);
    // Only key presses count, so releasing a key cannot confirm a second time. The cast below
    // holds because the first test lets through just the two number boxes.
    new ui::KeyPreview(this, [this](QWidget *focus, QKeyEvent *key) {
        if (key->type() != QEvent::KeyPress || (focus != m_price && focus != m_quantity))
            return false;
        auto *box = static_cast<QLineEdit *>(focus);
        // A comma stands for the decimal point the box does not have yet.
        if (key->text() == QLatin1String(",")) {
            // Typing 12,5 gives 12.5. In a text that already has a point the comma inserts
            // nothing, so a second point cannot arise this way.
            if (!box->text().contains(QLatin1Char('.')))
                box->insert(QStringLiteral("."));
            return true;
        }
        // With either box empty, Enter does nothing and shows no message, whereas the 确定 button
        // reaches the messages in confirm().
        if (focus == m_quantity && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            if (!m_price->text().isEmpty() && !m_quantity->text().isEmpty())
                confirm();
            return true;
        }
        return false;
    });
    ui::installEnterAsTab(this);
    // Runs after the connections, so setting the suggested price already updates the total.
    showGoods();
    m_quantity->setFocus();
}

// Members are destroyed before QObject deletes its children. Left to its parent, the model would
// outlive m_historyQuery, so it is taken off the grid and deleted here first.
ReceiptLineDialog::~ReceiptLineDialog()
{
    m_history->setModel(nullptr);
    delete m_historyRows;
}

// Reads the goods row anew by its id. If there is none, it returns early and the labels, price and
// history stay as the constructor set them.
void ReceiptLineDialog::showGoods()
{
    // Finds a label by its object name, so each name used below must be one given to addPair; an
    // unknown name would give a null pointer.
    const auto set = [this](const char *name, const QString &text) {
        findChild<QLabel *>(QLatin1String(name))->setText(text);
    };
    try {
        db::Connection &c = connection();
        const db::Rows goods = db::readAll(
            c, QStringLiteral("SELECT id, spmc, jm, ggxh, dw, sccs, ys, kc, bz, scjj, jj FROM spxx WHERE id = :id"),
            {{QStringLiteral("id"), m_goodsId}});
        if (goods.isEmpty())
            return;
        const db::Row &g = goods.first();
        // These five texts are kept because confirm() copies them into the new line; the other
        // values are only displayed.
        m_name = g.text(QStringLiteral("spmc"));
        m_shortCode = g.text(QStringLiteral("jm"));
        m_specification = g.text(QStringLiteral("ggxh"));
        m_unit = g.text(QStringLiteral("dw"));
        m_maker = g.text(QStringLiteral("sccs"));
        set("lbl2", g.text(QStringLiteral("id")));
        set("lbl13", m_name);
        set("lbl4", m_specification);
        set("lbl14", m_unit);
        set("lbl6", m_maker);
        set("lbl15", g.text(QStringLiteral("ys")));
        set("lbl8", numberText(g.value(QStringLiteral("kc"))) + QLatin1Char(' ') + m_unit);
        set("lbl16", g.text(QStringLiteral("bz")));
        set("lbl18", QLocale(QLocale::English).toString(g.number(QStringLiteral("scjj")), 'f', 2));
        // A plain average over the purchase lines, not weighted by quantity: 10 pieces at 2.00 and
        // 1 piece at 4.00 give 3.00. Without purchases SQL returns null and the label stays empty.
        const QVariant average = db::scalar(c, QStringLiteral("SELECT avg(dj) FROM jhsp WHERE spid = :spid"),
                                            {{QStringLiteral("spid"), m_goodsId}});
        set("lbl23", average.isNull() ? QString() : shop::moneyText(average.toDouble()));
        // The suggestion comes from jj, not from the last purchase price scjj shown above it.
        m_price->setText(shop::moneyText(g.value(QStringLiteral("jj"))));
        m_historyQuery->setSql(
            QStringLiteral("SELECT jhd.jhrq, jhsp.jhid, jhsp.dj, jhsp.sl, jhsp.zje, jhsp.id AS row_key "
                           "FROM jhsp INNER JOIN jhd ON jhd.id = jhsp.jhid WHERE jhsp.spid = :spid "
                           "ORDER BY jhsp.id"));
        // Names the key the statement sorts by, jhsp.id under its alias row_key; change the two
        // together.
        m_historyQuery->setParkingOrder({QStringLiteral("row_key")});
        m_historyQuery->bind(QStringLiteral("spid"), m_goodsId);
        m_historyRows->refresh();
    } catch (const db::Error &e) {
        // Whatever was filled before the error stays. If only the history fails, the labels and
        // the price are already there and the line can still be entered.
        ui::error(this, e.message());
    }
    showTotal();
}

// Price 12.5 and quantity 4 give 50. While either text is not a number the total is 0, so
// half-typed input raises no message. The sign is not checked here; confirm() does that.
void ReceiptLineDialog::showTotal()
{
    const std::optional<double> price = shop::parseNumber(m_price->text());
    const std::optional<double> quantity = shop::parseNumber(m_quantity->text());
    const double total = price && quantity ? *price * *quantity : 0;
    m_total->setText(QStringLiteral("合计：￥") + shop::moneyText(total) + QStringLiteral(" 元"));
}

void ReceiptLineDialog::showFailure(const QString &stepText)
{
    ui::message(this, ui::Icon::Error, QStringLiteral("提示"), shop::softwareErrorText(stepText));
}

// Has two ways to fail: an empty box gives a hint and returns to the form, while unusable numbers
// or a failed write show an error text and end the dialog with reject().
void ReceiptLineDialog::confirm()
{
    if (m_price->text().isEmpty()) {
        ui::information(this, QStringLiteral("请正确输入价格。"));
        return;
    }
    if (m_quantity->text().isEmpty()) {
        ui::information(this, QStringLiteral("请正确输入数理."));
        return;
    }
    const QString reservationStep = QStringLiteral("错误号：0660C");
    const std::optional<double> price = shop::parseMoney(m_price->text());
    const std::optional<double> quantity = shop::parseQuantity(m_quantity->text());
    // Zero is accepted for both values; only a negative or unreadable one is refused. The test
    // must come before the values are dereferenced below.
    if (!price || !quantity || *price < 0 || *quantity < 0) {
        showFailure(reservationStep);
        reject();
        return;
    }
    try {
        db::Connection &c = connection();
        lines::NewLine line;
        line.dh = m_receipt.number;
        line.spid = m_goodsId;
        line.spmc = m_name;
        line.jm = m_shortCode;
        line.dw = m_unit;
        line.ggxh = m_specification;
        line.sccs = m_maker;
        line.quantity = *quantity;
        line.price = *price;
        // The typed price and the cost price are separate fields: with an average of 10 and a
        // typed price of 12, the line carries price 12 and cost price 10. A db::Error from this
        // lookup ends in the last handler, before anything is added.
        line.costPrice = lines::receiptCostPrice(c, m_goodsId, *price);
        line.rq = m_receipt.date;
        line.czy = m_receipt.operatorName;
        lines::addLine(c, line, lines::Direction::StockIn);
    } catch (const lines::LineError &e) {
        // The error text tells which part of adding the line failed: the reservation has its own
        // number, any other part gets 0660B.
        showFailure(e.part() == lines::LineError::Part::Reservation ? reservationStep
                                                                    : QStringLiteral("错误号：0660B"));
        reject();
        return;
    } catch (const db::Error &) {
        showFailure(reservationStep);
        reject();
        return;
    }
    // Reached only when addLine returned without throwing, so the caller can take Accepted to mean
    // that a line was written.
    accept();
}
