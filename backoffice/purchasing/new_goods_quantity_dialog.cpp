/*
 * Asks for the price and quantity of a goods item that was just created and writes it as a
 * confirmed line of the current receipt. The constructor builds the form and wires it up,
 * showTotal recalculates the amount whenever either box changes, and confirm reads both boxes and
 * adds the line. Receipt and goods are kept as copies, so the dialog does not rely on the caller's
 * objects. A database error or an unreadable number shows one fixed message and ends the dialog as
 * rejected.
 */
#include "backoffice/purchasing/new_goods_quantity_dialog.h"

#include "backoffice/core/logic/data_module.h"
#include "backoffice/core/logic/working_lines.h"
#include "common/errors.h"
#include "common/numbers.h"
#include "platform/db/error.h"
#include "platform/ui/form_parts.h"
#include "platform/ui/keypreview.h"
#include "platform/ui/msg.h"
#include "platform/ui/numedit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

NewGoodsQuantityDialog::NewGoodsQuantityDialog(const purchasing::ReceiptContext &receipt, const Goods &goods,
                                               QWidget *parent)
    : QDialog(parent), m_receipt(receipt), m_goods(goods)
{
    setObjectName(QStringLiteral("Form58"));
    setWindowTitle(QStringLiteral("添加新商品"));
    auto *info = new QGroupBox(QStringLiteral("商品信息"), this);
    auto *fields = new QGridLayout(info);
    // Stock and last purchase price are fixed at "0" because the item is new and has no history to
    // look up.
    const struct {
        const char *caption;
        const char *name;
        QString value;
    } shown[] = {{"商品编码：", "lbl2", goods.id},
                 {"商品名称：", "lbl13", goods.name},
                 {"规格型号：", "lbl4", goods.specification},
                 {"单        位：", "lbl14", goods.unit},
                 {"生产厂商：", "lbl6", goods.maker},
                 {"颜        色：", "lbl15", goods.colour},
                 {"当前库存：", "lbl8", QStringLiteral("0")},
                 {"备        注：", "lbl16", goods.remark},
                 {"上次进价：", "lbl18", QStringLiteral("0")}};
    int i = 0;
    for (const auto &s : shown) {
        // Two fields per grid row, each taking a caption and a value column: i = 3 lands in row 1,
        // columns 2 and 3.
        fields->addWidget(new QLabel(QString::fromUtf8(s.caption), info), i / 2, (i % 2) * 2);
        fields->addWidget(ui::form::label(info, s.name, s.value), i / 2, (i % 2) * 2 + 1);
        ++i;
    }
    // Not shown and not in the layout, but confirm looks it up by the name lbl22 and uses the
    // result directly, so the label and its name must stay.
    QLabel *shortCode = ui::form::label(info, "lbl22", goods.shortCode);
    shortCode->hide();
    m_price = new ui::NumEdit(info);
    m_price->setObjectName(QStringLiteral("edt1"));
    m_price->setText(goods.purchasePrice);
    m_quantity = new ui::NumEdit(info);
    m_quantity->setObjectName(QStringLiteral("edt2"));
    m_quantity->setText(QStringLiteral("1"));
    m_total = ui::form::label(info, "lbl21", QString());
    // The first row below the fields, rounded up for an odd count: nine fields fill rows 0 to 4,
    // and (9 + 1) / 2 = 5.
    const int row = (i + 1) / 2;
    fields->addWidget(new QLabel(QStringLiteral("参考进价："), info), row, 0);
    fields->addWidget(m_price, row, 1);
    fields->addWidget(new QLabel(QStringLiteral("数量："), info), row, 2);
    fields->addWidget(m_quantity, row, 3);
    fields->addWidget(m_total, row + 1, 0, 1, 4);

    QPushButton *ok = ui::form::button(this, "btn1", QStringLiteral("确定"));
    QPushButton *cancel = ui::form::button(this, "btn2", QStringLiteral("取消"));
    auto *box = new QVBoxLayout(this);
    box->addWidget(info);
    box->addLayout(ui::form::buttonRow({ok, cancel}));

    connect(ok, &QPushButton::clicked, this, &NewGoodsQuantityDialog::confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Connected only after the boxes have their starting texts and m_total exists, since showTotal
    // writes to that label.
    connect(m_price, &QLineEdit::textChanged, this, &NewGoodsQuantityDialog::showTotal);
    // Setting "0" fires textChanged again, so this handler runs nested once; it stops there
    // because the text is no longer empty.
    connect(m_quantity, &QLineEdit::textChanged, this, [this] {
        // An emptied quantity box reads 0.
        if (m_quantity->text().isEmpty())
            m_quantity->setText(QStringLiteral("0"));
        showTotal();
    });
    // Enter in the price box moves to the quantity box; in the quantity box it confirms.
    new ui::KeyPreview(this, [this](QWidget *focus, QKeyEvent *key) {
        // Only the press counts; reacting to the release too would handle one keystroke twice.
        // Key_Enter is the key on the number pad.
        if (key->type() != QEvent::KeyPress || (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter))
            return false;
        if (focus == m_price) {
            m_quantity->setFocus();
            m_quantity->selectAll();
            return true;
        }
        // Returning true marks the key as handled, so that it does not go on to the dialog and
        // trigger a button as well.
        if (focus == m_quantity) {
            confirm();
            return true;
        }
        return false;
    });
    // The starting texts were set before the signals were connected, so the first total has to be
    // requested here.
    showTotal();
    m_quantity->setFocus();
}

// Shows 0 as long as either box does not hold a number, so half-typed input gives no error. A
// price of 2.5 and a quantity of 4 give 10. This is display only: confirm parses the boxes again
// with its own functions.
void NewGoodsQuantityDialog::showTotal()
{
    const std::optional<double> price = shop::parseNumber(m_price->text());
    const std::optional<double> quantity = shop::parseNumber(m_quantity->text());
    m_total->setText(QStringLiteral("合计：￥") + shop::moneyText(price && quantity ? *price * *quantity : 0) +
                     QStringLiteral(" 元"));
}

// Ends the dialog on every path: accepted after the line is written, or when the goods item has no
// id and there is nothing to write; rejected after an error.
void NewGoodsQuantityDialog::confirm()
{
    const QString failure = shop::withSupport(QStringLiteral("错误号: 0x076909"), shop::LfCrLfCr,
                                              QStringLiteral("请重试或将错误号发送至 "));
    if (!m_goods.id.isEmpty()) {
        // An empty price box counts as 0, whereas the quantity box refills itself with "0" when
        // emptied.
        const std::optional<double> price =
            shop::parseMoney(m_price->text().isEmpty() ? QStringLiteral("0") : m_price->text());
        const std::optional<double> quantity = shop::parseQuantity(m_quantity->text());
        try {
            // Thrown as db::Error so that unreadable input takes the same way out as a failed
            // write: the catch below shows the fixed text, not the one given here.
            if (!price || !quantity)
                throw db::Error(shop::notANumberText(QStringLiteral("数量")));
            db::Connection &c = DataModule::instance()->connection();
            lines::NewLine line;
            line.dh = m_receipt.number;
            line.spid = m_goods.id;
            line.spmc = m_goods.name;
            line.jm = m_goods.shortCode;
            line.dw = m_goods.unit;
            line.ggxh = m_goods.specification;
            line.sccs = m_goods.maker;
            line.quantity = *quantity;
            line.price = *price;
            // A goods item never bought: its cost price is the price paid.
            line.costPrice = lines::receiptCostPrice(c, m_goods.id, *price);
            line.rq = m_receipt.date;
            line.czy = m_receipt.operatorName;
            line.state = lines::State::Confirmed;
            lines::addLine(c, line, lines::Direction::StockIn);
            // Reached only after addLine has succeeded; an exception skips it.
            findChild<QLabel *>(QStringLiteral("lbl22"))->clear();
        } catch (const db::Error &) {
            ui::information(this, failure);
            // The return is needed because reject() only sets the result and closes; without it
            // the code would run on to accept().
            reject();
            return;
        }
    }
    accept();
}
