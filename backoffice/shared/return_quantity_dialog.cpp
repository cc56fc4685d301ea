/*
 * Takes a quantity and a price for one goods item and has addReturnLine() write the line. The
 * constructor fills the boxes from its own copy of the goods; confirm() sends the typed texts on
 * with the opener's number and date. Only a written line accepts the dialog, and the search relies
 * on that result to refresh.
 */
#include "backoffice/shared/return_quantity_dialog.h"

#include "common/numbers.h"
#include "common/session.h"
#include "platform/db/rowsmodel.h"
#include "platform/ui/form_parts.h"
#include "platform/ui/msg.h"
#include "platform/ui/numedit.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

ReturnQuantityDialog::ReturnQuantityDialog(lists::ReturnKind kind, lists::ReturnLinesOpener *opener,
                                           const lists::ReturnGoods &goods, QWidget *parent)
    : QDialog(parent), m_kind(kind), m_opener(opener), m_goods(goods)
{
    setObjectName(QStringLiteral("Form67"));
    setWindowTitle(QStringLiteral("修改数量"));

    m_name = ui::form::label(this, "lbl2", QStringLiteral("退货商品：") + goods.spmc);
    m_name->setAlignment(Qt::AlignCenter);
    // An unknown stock shows as blank rather than as 0, and a null price below likewise leaves its
    // box empty.
    const QString stock =
        goods.kc.isNull() ? QString() : db::RowsModel::formatNumber(goods.kc.toDouble(), QStringLiteral("0.##"));
    m_stock = ui::form::label(this, "lbl3", QStringLiteral("当 前 库 存 量：") + stock + QLatin1Char(' ') + goods.dw);
    m_quantity = ui::form::edit(this, "edt1", QStringLiteral("1"));
    ui::makeNumeric(m_quantity);
    m_price = ui::form::edit(this, "edt2", goods.price.isNull() ? QString() : shop::moneyText(goods.price));
    ui::makeNumeric(m_price);
    m_okButton = ui::form::button(this, "btn1", QStringLiteral("确定"));
    m_cancelButton = ui::form::button(this, "btn2", QStringLiteral("取消"));

    auto *fields = new QGridLayout;
    fields->addWidget(m_stock, 0, 0, 1, 2);
    fields->addWidget(ui::form::label(this, "lbl1", QStringLiteral("修改退货数量：")), 1, 0);
    fields->addWidget(m_quantity, 1, 1);
    fields->addWidget(ui::form::label(this, "lbe1", QStringLiteral("修改退货价格：")), 2, 0);
    fields->addWidget(m_price, 2, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_name);
    layout->addLayout(fields);
    layout->addLayout(ui::form::buttonRow({m_okButton, m_cancelButton}));
    resize(320, 180);

    // Enter in either box adds the line, as 确定 does.
    connect(m_quantity, &QLineEdit::returnPressed, this, &ReturnQuantityDialog::confirm);
    connect(m_price, &QLineEdit::returnPressed, this, &ReturnQuantityDialog::confirm);
    connect(m_okButton, &QPushButton::clicked, this, &ReturnQuantityDialog::confirm);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    m_quantity->setFocus();
    // The preset 1 is selected, so the first digit typed replaces it: typing 5 gives 5, not 15.
    m_quantity->selectAll();
}

void ReturnQuantityDialog::confirm()
{
    // Without an opener there is no return to add to, so the dialog stays open and nothing is
    // written.
    if (!m_opener)
        return;
    // Number and date are asked of the opener at each attempt, not when the dialog opens. The
    // price goes as typed; m_goods still holds the one from the list.
    const lists::ReturnLineAdded added =
        lists::addReturnLine(m_kind, m_opener->returnNumber(), m_opener->returnDate(), m_goods, m_quantity->text(),
                             m_price->text(), shop::currentOperator());
    // The focus goes back to the quantity whichever value was refused.
    if (!added.ok) {
        ui::information(this, added.message);
        m_quantity->setFocus();
        return;
    }
    accept();
}
