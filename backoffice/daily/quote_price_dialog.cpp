/*
 * Collects one quote for a fixed goods item and stores it for the side given at construction.
 * setGoods() fills the labels and the starting price, the embedded picker supplies the party, and
 * save() gathers everything from the controls into a QuoteEntry for saveQuote(). The goods labels
 * are more than display: save() reads the goods number and name back from them, so setGoods() has
 * to run before a save. The picked party is kept in two members beside the editable party box, and
 * all three go into the entry.
 */
#include "backoffice/daily/quote_price_dialog.h"

#include "backoffice/daily/logic/quotations.h"
#include "backoffice/daily/partner_record_dialogs.h"
#include "backoffice/daily/party_picker_panel.h"
#include "backoffice/shared/list_model.h"
#include "common/numbers.h"
#include "common/session.h"
#include "platform/db/error.h"
#include "platform/ui/form_parts.h"
#include "platform/ui/numedit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace daily
{

QuotePriceDialog::QuotePriceDialog(Side side, QWidget *parent) : QDialog(parent), m_side(side)
{
    // Chooses captions only; the party list and the saving go by m_side.
    const bool ours = side == Side::Customer;
    setObjectName(QStringLiteral("Form115"));
    setWindowTitle(QStringLiteral("报价商品信息"));

    auto *goods = new QGroupBox(QStringLiteral("商品信息"), this);
    goods->setObjectName(QStringLiteral("grp1"));
    m_goodsId = ui::form::label(goods, "lbl2");
    m_goodsName = ui::form::label(goods, "lbl4");
    m_sellingPrice = ui::form::label(goods, "lbl6");
    m_purchasePrice = ui::form::label(goods, "lbl8");
    auto *goodsGrid = new QGridLayout(goods);
    goodsGrid->addWidget(ui::form::label(goods, "lbl1", QStringLiteral("商品编号：")), 0, 0);
    goodsGrid->addWidget(m_goodsId, 0, 1);
    goodsGrid->addWidget(ui::form::label(goods, "lbl3", QStringLiteral("商品名称：")), 0, 2);
    goodsGrid->addWidget(m_goodsName, 0, 3);
    goodsGrid->addWidget(ui::form::label(goods, "lbl5", QStringLiteral("商品售价：")), 1, 0);
    goodsGrid->addWidget(m_sellingPrice, 1, 1);
    goodsGrid->addWidget(ui::form::label(goods, "lbl7", QStringLiteral("商品进价：")), 1, 2);
    goodsGrid->addWidget(m_purchasePrice, 1, 3);

    auto *entry = new QGroupBox(this);
    entry->setObjectName(QStringLiteral("grp2"));
    m_price = ui::form::edit(entry, "edt1");
    ui::makeNumeric(m_price);
    m_handler = new QComboBox(entry);
    m_handler->setObjectName(QStringLiteral("cbb1"));
    m_handler->setEditable(true);
    m_party = ui::form::edit(entry, "edt2");
    auto *pick = ui::form::pickerButton(entry, "btn11");
    m_remark = ui::form::edit(entry, "edt3");
    auto *entryGrid = new QGridLayout(entry);
    entryGrid->addWidget(
        ui::form::label(entry, "lbl9", ours ? QStringLiteral("我方报价：") : QStringLiteral("供货商报价：")), 0, 0);
    auto *priceRow = new QHBoxLayout;
    priceRow->addWidget(m_price, 1);
    priceRow->addWidget(ui::form::label(entry, "lbl10", QStringLiteral("元")));
    entryGrid->addLayout(priceRow, 0, 1);
    entryGrid->addWidget(
        ui::form::label(entry, "lbl11", ours ? QStringLiteral("报价人：") : QStringLiteral("经办人：")), 1, 0);
    entryGrid->addWidget(m_handler, 1, 1);
    entryGrid->addWidget(
        ui::form::label(entry, "lbl13", ours ? QStringLiteral("客户名称：") : QStringLiteral("供货商名称：")), 2, 0);
    auto *partyRow = new QHBoxLayout;
    partyRow->addWidget(m_party, 1);
    partyRow->addWidget(pick);
    entryGrid->addLayout(partyRow, 2, 1);
    entryGrid->addWidget(ui::form::label(entry, "lbl12", QStringLiteral("备        注：")), 3, 0);
    entryGrid->addWidget(m_remark, 3, 1);

    auto *ok = ui::form::button(this, "btn1", QStringLiteral("确定"));
    auto *quit = ui::form::button(this, "btn2", QStringLiteral("退出"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(goods);
    layout->addWidget(entry);
    layout->addLayout(ui::form::buttonRow({ok, quit}));
    resize(440, 360);

    // The picker is in no layout: it lies over the entry fields at a fixed place. With the dialog
    // at 440 by 360 it reaches from x 20 to 420 and from y 150 to 330, so a change to the dialog's
    // size or rows needs new numbers here.
    m_picker =
        new PartyPickerPanel(this, "pnl1", "dbgrdh1",
                             {{QStringLiteral("id"), QStringLiteral("编号")},
                              {QStringLiteral("mc"), ours ? QStringLiteral("客户名称") : QStringLiteral("供货商名称")}},
                             QStringLiteral("mc"));
    m_picker->setGeometry(20, 150, 400, 180);

    // The statement is built at each press from m_side, so one panel serves both customers and
    // suppliers.
    connect(pick, &QPushButton::clicked, this, [this] { m_picker->popUp(partyNames(m_side)); });
    // The id and name are stored together with the visible text. Typing in the box later changes
    // the text but neither member, so the entry carries both what was picked and what now stands
    // there.
    connect(m_picker, &PartyPickerPanel::picked, this, [this](qint64 id, const QString &name) {
        m_pickedId = id;
        m_pickedName = name;
        m_party->setText(name);
    });
    connect(ok, &QPushButton::clicked, this, &QuotePriceDialog::save);
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);

    // Without the employee list the dialog stays usable, as the combo box is editable and a name
    // can be typed.
    try {
        fillEmployees(m_handler);
    } catch (const db::Error &e) {
        lists::showDbError(this, e, QStringLiteral("Error Code: 0x115001"));
    }
}

void QuotePriceDialog::setGoods(const QString &id, const QString &name, double sellingPrice, double purchasePrice)
{
    m_goodsId->setText(id);
    m_goodsName->setText(name);
    // The unit is appended to the two labels but not to the price box, whose text is edited and
    // saved as a number. With 12.5 selling and 8 purchase, the box starts at the text for 12.5.
    m_sellingPrice->setText(shop::moneyText(sellingPrice) + QStringLiteral("元"));
    m_purchasePrice->setText(shop::moneyText(purchasePrice) + QStringLiteral("元"));
    m_price->setText(shop::moneyText(sellingPrice));
}

void QuotePriceDialog::save()
{
    // The entry is filled by position and most of its members are strings, so a changed order
    // could compile and still put texts into the wrong members. The price is passed on as typed
    // text, without conversion here.
    const QuoteEntry entry{m_goodsId->text(), m_price->text(), m_handler->currentText(), m_party->text(),
                           m_pickedId,        m_pickedName,    m_remark->text(),         shop::currentOperator()};
    const shop::SaveResult r = saveQuote(connection(), m_side, entry);
    // Success shows nothing and leaves the dialog open with its input and picked party unchanged;
    // only a result that is not ok brings a message.
    if (!r.ok())
        showSaveResult(this, r);
}

} // namespace daily
