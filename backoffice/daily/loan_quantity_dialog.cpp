/*
 * Asks for one quantity and passes it to the loan window, which does the writing; the dialog
 * itself touches no data. The constructor shows the goods as labels above one numeric box, and
 * confirm() runs its checks in order, closing with accept() once the host has taken the value.
 */
#include "backoffice/daily/loan_quantity_dialog.h"

#include "backoffice/daily/loan_openers.h"
#include "common/numbers.h"
#include "platform/ui/form_parts.h"
#include "platform/ui/msg.h"
#include "platform/ui/numedit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

LoanQuantityDialog::LoanQuantityDialog(Mode mode, const Goods &goods, const QString &quantity,
                                       loans::LoanLinesHost *host, QWidget *parent)
    : QDialog(parent), m_mode(mode), m_goods(goods), m_host(host)
{
    setObjectName(QStringLiteral("Form117"));
    setWindowTitle(QStringLiteral("修改数量"));
    setProperty("Tag", int(mode));
    auto *group = new QGroupBox(QStringLiteral("商品信息"), this);
    auto *fields = new QGridLayout(group);
    const struct {
        const char *name;
        const char *caption;
        QString value;
    } rows[] = {
        {"lbl5", "商品编号：", goods.id},
        {"lbl6", "商品名称：", goods.spmc},
        {"lbl7", "单        位：", goods.dw},
        {"lbl8", "颜        色：", goods.ys},
        {"lbl12", "库        存：", shop::moneyText(goods.kc)},
        {"lbl13", "规        格：", goods.ggxh},
    };
    int r = 0;
    for (const auto &row : rows)
        ui::form::row(fields, r++, QString::fromUtf8(row.caption), ui::form::label(group, row.name, row.value));
    m_quantity = ui::form::edit(group, "edt1", quantity);
    ui::makeNumeric(m_quantity);
    ui::form::row(fields, r++, QStringLiteral("修改数量："), m_quantity);
    QPushButton *ok = ui::form::button(this, "btn1", QStringLiteral("确定"));
    QPushButton *cancel = ui::form::button(this, "btn2", QStringLiteral("取消"));
    ui::form::layOut(this, group, {ok, cancel}, 300);
    connect(ok, &QPushButton::clicked, this, &LoanQuantityDialog::confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_quantity->setFocus();
}

void LoanQuantityDialog::confirm()
{
    const std::optional<double> quantity = shop::parseQuantity(m_quantity->text().trimmed());
    // parseQuantity() gives no value for text it cannot read; that case and negative numbers keep
    // the dialog open.
    if (!quantity || *quantity < 0) {
        ui::information(this, QStringLiteral("请输入数量。"));
        m_quantity->setFocus();
        return;
    }
    // More than the stock is a question, not a refusal: with a stock of 5, a 5 passes silently and
    // a 6 asks first.
    if (*quantity > m_goods.kc &&
        ui::message(this, ui::Icon::Information, QStringLiteral("提示"),
                    QStringLiteral("借出数量大于库存数量，是否继续？"), ui::Buttons::OkCancel) != ui::Answer::Ok)
        return;
    // The host shows its own error, so a false here just keeps the dialog open with the typed
    // quantity, ready for another try.
    if (m_host && !m_host->takeQuantity(m_mode == Mode::Change, m_goods.id, *quantity))
        return;
    accept();
}
