/*
 * Shows the period and customer of the caller's consumption list and narrows that list to one
 * goods name. The dialog holds no query of its own: it reads the captions from the
 * ConsumptionOpener it was given and hands the typed name back to it, so that object must outlive
 * the dialog.
 */
#include "backoffice/sales/goods_filter_dialog.h"
#include "platform/ui/form_parts.h"

#include <QDate>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

GoodsFilterDialog::GoodsFilterDialog(sales::ConsumptionOpener *accounts, QWidget *parent)
    : QDialog(parent), m_accounts(accounts)
{
    setObjectName(QStringLiteral("Form83"));
    setWindowTitle(QStringLiteral("商品销售条件查询"));
    auto *heading = ui::form::label(this, "lbl1", QStringLiteral("当前查询条件"));
    heading->setStyleSheet(QStringLiteral("font-weight: bold;"));
    m_period = ui::form::label(this, "lbl2", QStringLiteral("查询时间："));
    m_customer = ui::form::label(this, "lbl3", QStringLiteral("客户名称："));
    m_goods = ui::form::edit(this, "edt1");
    auto *find = ui::form::button(this, "Button1", QStringLiteral("查询"));
    auto *quit = ui::form::button(this, "Button2", QStringLiteral("退出"));
    auto *body = new QGridLayout;
    body->addWidget(heading, 0, 0, 1, 2);
    body->addWidget(m_period, 1, 0, 1, 2);
    body->addWidget(m_customer, 2, 0, 1, 2);
    ui::form::row(body, 3, QStringLiteral("商品名称："), m_goods);
    ui::form::layOut(this, body, {find, quit}, nullptr, 320);
    // The name is trimmed, so a blank field passes an empty name and the list loads without
    // narrowing. The result is not used, and the dialog stays open either way.
    connect(find, &QPushButton::clicked, this, [this] { m_accounts->loadConsumption(m_goods->text().trimmed()); });
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
}

void GoodsFilterDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    const QLocale locale;
    // Filled on each show rather than in the constructor, because the opener's period and customer
    // can change while the dialog is hidden.
    m_period->setText(QStringLiteral("查询时间：") +
                      locale.toString(m_accounts->purchasesFrom(), QLocale::ShortFormat) + QStringLiteral(" 至 ") +
                      locale.toString(m_accounts->purchasesTo(), QLocale::ShortFormat));
    m_customer->setText(QStringLiteral("客户名称：") + m_accounts->purchasesCustomer());
}
