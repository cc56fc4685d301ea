/*
 * Lets the user change the price and quantity of one working line in a small dialog. The
 * constructor fills two text boxes from a copy of the line, and confirm() parses them, works out a
 * new cost price for the two receipt openers and stores everything through changeLine(). Success
 * is reported by lineChanged(), while unusable input and database errors share one message from
 * showFailure().
 */
#include "backoffice/shared/line_editor.h"

#include "backoffice/core/logic/data_module.h"
#include "common/errors.h"
#include "common/numbers.h"
#include "platform/ui/enterastab.h"
#include "platform/ui/form_parts.h"
#include "platform/ui/msg.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

// The error text of the editor: the step's code and the request to send it.
const QString kStep = QStringLiteral("0608A");

QString quantityText(double quantity)
{
    return quantity == 0 ? QStringLiteral("0") : QString::number(quantity, 'g', 15);
}

// Lines of the purchase receipt carry the receipt's cost price, set again with their price.
bool setsCostPrice(LineEditor::Opener opener)
{
    return opener == LineEditor::Opener::ReceiptPicker || opener == LineEditor::Opener::PurchaseReceipt;
}

} // namespace

LineEditor::LineEditor(Opener opener, const Line &line, lines::Direction direction, lines::PriceColumn column,
                       QWidget *parent)
    : QDialog(parent), m_opener(opener), m_line(line), m_direction(direction), m_column(column)
{
    setObjectName(QStringLiteral("Form56"));
    setWindowTitle(QStringLiteral("修改单价或数量"));

    auto *info = new QGroupBox(QStringLiteral("基本信息"), this);
    info->setObjectName(QStringLiteral("grp1"));
    auto *infoBox = new QVBoxLayout(info);
    infoBox->addWidget(ui::form::label(info, "lbl3", QStringLiteral("商品名称：") + line.spmc));
    infoBox->addWidget(ui::form::label(info, "lbl4", QStringLiteral("单    位：") + line.dw));
    infoBox->addWidget(ui::form::label(info, "lbl5", QStringLiteral("规格型号：") + line.ggxh));

    auto *change = new QGroupBox(QStringLiteral("修改信息"), this);
    change->setObjectName(QStringLiteral("grp2"));
    // The boxes take any text; the confirm reads them as numbers.
    m_price = ui::form::edit(change, "edt1", shop::moneyText(line.price));
    m_quantity = ui::form::edit(change, "edt2", quantityText(line.quantity));
    auto *changeBox = new QGridLayout(change);
    changeBox->addWidget(ui::form::label(change, "lbl1", QStringLiteral("价格：")), 0, 0);
    changeBox->addWidget(m_price, 0, 1);
    changeBox->addWidget(ui::form::label(change, "lbl2", QStringLiteral("数量：")), 1, 0);
    changeBox->addWidget(m_quantity, 1, 1);

    QPushButton *ok = ui::form::button(this, "btn1", QStringLiteral("确定"));
    auto *box = new QVBoxLayout(this);
    box->addWidget(info);
    box->addWidget(change);
    box->addLayout(ui::form::buttonRow({ok}));
    resize(300, 240);

    connect(ok, &QPushButton::clicked, this, &LineEditor::confirm);
    ui::installEnterAsTab(this);
}

// Gives the same step code for every failure; the database's own message is not shown.
void LineEditor::showFailure()
{
    ui::message(this, ui::Icon::Error, QStringLiteral("提示"),
                shop::softwareErrorText(QStringLiteral("错误号:") + kStep));
}

// Both boxes must hold numbers of zero or more, so 0 is accepted and -1 is not.
void LineEditor::confirm()
{
    const std::optional<double> price = shop::parseMoney(m_price->text());
    const std::optional<double> quantity = shop::parseQuantity(m_quantity->text());
    if (!price || !quantity || *price < 0 || *quantity < 0) {
        showFailure();
        accept();
        return;
    }
    try {
        db::Connection &c = DataModule::instance()->connection();
        // The cost price starts out empty and stays so for openers other than the two of the
        // purchase receipt. For those it is worked out from the new price before the line is
        // changed.
        lines::LineChange change{*price, *quantity, std::nullopt};
        if (setsCostPrice(m_opener))
            change.costPrice = lines::receiptCostPrice(c, m_line.spid, *price);
        lines::changeLine(c, m_line.dh, m_line.idate, m_column, change, m_direction);
    } catch (const db::Error &) {
        showFailure();
        accept();
        return;
    }
    // Emitted only once changeLine() has returned without an error, so the opener refreshes its
    // list from stored values.
    emit lineChanged();
    accept();
}
