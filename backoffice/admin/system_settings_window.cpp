/*
 * Shows the company record and the system parameters on two pages of one dialog and writes back
 * the page in view. The company boxes are filled once, at the end of the constructor, while the
 * parameter boxes are read again whenever their page is chosen. Saving therefore works on
 * whichever page is current and leaves edits on the other one unsaved. Database errors from
 * loading and saving are caught here and shown as a numbered error, with the window left open.
 */
#include "backoffice/admin/system_settings_window.h"
#include "backoffice/admin/logic/system_settings_save.h"
#include "backoffice/core/logic/data_module.h"
#include "common/errors.h"
#include "common/numbers.h"
#include "platform/db/error.h"
#include "platform/ui/form_parts.h"
#include "platform/ui/msg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace
{
// Builds the text of a numbered error from its digits, so the load and save paths share one prefix
// and differ in the number alone.
QString code(const char *c)
{
    return shop::errorCode(shop::ErrorPrefix::English, QString::fromLatin1(c));
}
} // namespace

SystemSettingsWindow::SystemSettingsWindow(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form47"));
    setWindowTitle(QStringLiteral("系统设置"));

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("pgc1"));
    // Both pages start without a parent; addTab below hands them to the tab widget, which then
    // owns them and their boxes.
    m_companyPage = new QWidget;
    m_companyPage->setObjectName(QStringLiteral("ts1"));
    m_parametersPage = new QWidget;
    m_parametersPage->setObjectName(QStringLiteral("ts2"));
    m_pages->addTab(m_companyPage, QStringLiteral("公司信息"));
    m_pages->addTab(m_parametersPage, QStringLiteral("参数设置"));

    m_companyName = ui::form::edit(m_companyPage, "edt1");
    m_shortName = ui::form::edit(m_companyPage, "edt2");
    m_phone = ui::form::edit(m_companyPage, "edt3");
    m_address = ui::form::edit(m_companyPage, "edt4");
    auto *company = new QFormLayout(m_companyPage);
    company->addRow(QStringLiteral("公司名称："), m_companyName);
    company->addRow(QStringLiteral("公司简称："), m_shortName);
    company->addRow(QStringLiteral("联系电话："), m_phone);
    company->addRow(QStringLiteral("联系地址："), m_address);

    m_purchasePriceBasis = new QComboBox(m_parametersPage);
    m_purchasePriceBasis->setObjectName(QStringLiteral("cbb1"));
    // The position of an entry is the stored cgdj value: 0 is the latest price, 1 the average.
    // Reordering these texts would change the meaning of saved rows.
    m_purchasePriceBasis->addItems({QStringLiteral("最近进价"), QStringLiteral("平均进价")});
    auto check = [](QWidget *page, const char *name, const char *caption) {
        return ui::form::check(page, name, QString::fromUtf8(caption));
    };
    m_cashAndBank = check(m_parametersPage, "chk1", "启用现金银行功能");
    m_salePriceEditable = check(m_parametersPage, "chk2", "销售时允许修改销售单价");
    m_sellWithoutStock = check(m_parametersPage, "chk3", "库存为零时允许销售");
    m_originalNumber = check(m_parametersPage, "chk4", "采购进货或销售时有原始单号");
    m_automaticGoodsNumber = check(m_parametersPage, "chk5", "增加商品基本信息时商品自动编号");
    m_returnOnlySupplierGoods = check(m_parametersPage, "chk6", "采购退货时仅限该供货商供应的商品");
    m_specialOffersEarnPoints = check(m_parametersPage, "chk7", "特价商品参与积分");
    m_closeSaleWindowAfterSale = check(m_parametersPage, "chk8", "销售完成后退出商品销售窗口");
    m_fuzzyTillSearch = check(m_parametersPage, "chk9", "POS前端销售时允许模糊查询商品");
    m_returnOnlyCustomerGoods = check(m_parametersPage, "chk10", "销售退货时只能退该客户销售的商品");
    m_tillDecimals = ui::form::edit(m_parametersPage, "edt5");
    m_systemDecimals = ui::form::edit(m_parametersPage, "edt6");
    auto *parameters = new QFormLayout(m_parametersPage);
    parameters->addRow(QStringLiteral("采购/退货单价按："), m_purchasePriceBasis);
    for (QCheckBox *c : {m_cashAndBank, m_salePriceEditable, m_sellWithoutStock, m_originalNumber,
                         m_automaticGoodsNumber, m_returnOnlySupplierGoods, m_specialOffersEarnPoints,
                         m_closeSaleWindowAfterSale, m_fuzzyTillSearch, m_returnOnlyCustomerGoods})
        parameters->addRow(c);
    parameters->addRow(QStringLiteral("POS端结账小数位数："), m_tillDecimals);
    parameters->addRow(QStringLiteral("系统小数位数："), m_systemDecimals);

    m_saveButton = ui::form::button(this, "btn1", QStringLiteral("保存"));
    m_exitButton = ui::form::button(this, "btn2", QStringLiteral("退出"));
    connect(m_saveButton, &QPushButton::clicked, this, &SystemSettingsWindow::saveShownPage);
    connect(m_exitButton, &QPushButton::clicked, this, &QDialog::reject);
    // Connected after both addTab calls, because adding the first tab already emits
    // currentChanged.
    connect(m_pages, &QTabWidget::currentChanged, this, &SystemSettingsWindow::onPageChanged);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_saveButton);
    buttons->addWidget(m_exitButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    layout->addLayout(buttons);
    // Measured once the layouts are filled. Each side takes the larger value, so a hint of 400 x
    // 500 gives 460 x 500.
    setFixedSize(sizeHint().expandedTo(QSize(460, 440)));

    // The company page is the one shown first and onPageChanged ignores it, so its boxes are
    // filled here.
    loadCompany();
}

void SystemSettingsWindow::loadCompany()
{
    try {
        const admin::Company c = admin::loadCompany(DataModule::instance()->connection());
        m_companyName->setText(c.gsmc);
        m_shortName->setText(c.gsjc);
        m_phone->setText(c.lxdh);
        m_address->setText(c.lxdz);
    } catch (const db::Error &) {
        ui::error(this, code("470122"));
    }
}

// Rereading replaces what is in the boxes: parameter edits that were not saved are lost after a
// visit to the company page, while company edits survive the same trip.
void SystemSettingsWindow::onPageChanged()
{
    if (m_pages->currentWidget() != m_parametersPage)
        return;
    try {
        const auto p = admin::loadParameters(DataModule::instance()->connection());
        // With no parameter row the boxes stay as they are; on a first visit that means the first
        // price basis, no ticks and empty decimals.
        if (!p)
            return;
        // A stored value without an entry selects nothing: with two entries, 1 picks the second
        // and 2 becomes -1.
        m_purchasePriceBasis->setCurrentIndex(p->cgdj >= 0 && p->cgdj < m_purchasePriceBasis->count() ? p->cgdj : -1);
        m_cashAndBank->setChecked(p->xjyh);
        m_salePriceEditable->setChecked(p->xgdj);
        m_sellWithoutStock->setChecked(p->xs);
        m_originalNumber->setChecked(p->ysdh);
        m_automaticGoodsNumber->setChecked(p->spbh);
        m_returnOnlySupplierGoods->setChecked(p->ct);
        m_specialOffersEarnPoints->setChecked(p->tjcyjf);
        m_closeSaleWindowAfterSale->setChecked(p->shtc);
        m_fuzzyTillSearch->setChecked(p->posblur);
        m_returnOnlyCustomerGoods->setChecked(p->xt);
        m_tillDecimals->setText(QString::number(p->posfkws));
        m_systemDecimals->setText(QString::number(p->xsws));
    } catch (const db::Error &) {
        ui::error(this, code("470153"));
    }
}

// Checks both numbers before anything is collected, so a refused box never leads to a partial
// write. A database error is not caught here but passes to saveShownPage.
bool SystemSettingsWindow::saveParameters()
{
    // Accepts 0 and above. A negative number such as -1 is refused with the same message as text
    // that does not parse, and the focus goes to the box to correct.
    const auto places = [this](QLineEdit *edit, const QString &label) -> std::optional<qint64> {
        const auto value = shop::parseInteger(edit->text());
        if (!value || *value < 0) {
            ui::information(this, shop::notANumberText(label));
            edit->setFocus();
            return std::nullopt;
        }
        return value;
    };
    const auto posfkws = places(m_tillDecimals, QStringLiteral("POS端结账小数位数"));
    if (!posfkws)
        return false;
    const auto xsws = places(m_systemDecimals, QStringLiteral("系统小数位数"));
    if (!xsws)
        return false;
    admin::Parameters p;
    // An empty selection (-1) is saved as 0, the latest purchase price.
    p.cgdj = qMax(0, m_purchasePriceBasis->currentIndex());
    p.xjyh = m_cashAndBank->isChecked();
    p.xgdj = m_salePriceEditable->isChecked();
    p.xs = m_sellWithoutStock->isChecked();
    p.ysdh = m_originalNumber->isChecked();
    p.spbh = m_automaticGoodsNumber->isChecked();
    p.ct = m_returnOnlySupplierGoods->isChecked();
    p.tjcyjf = m_specialOffersEarnPoints->isChecked();
    p.shtc = m_closeSaleWindowAfterSale->isChecked();
    p.posblur = m_fuzzyTillSearch->isChecked();
    p.xt = m_returnOnlyCustomerGoods->isChecked();
    p.posfkws = *posfkws;
    p.xsws = *xsws;
    admin::saveParameters(DataModule::instance()->connection(), p);
    return true;
}

void SystemSettingsWindow::saveShownPage()
{
    try {
        if (m_pages->currentWidget() == m_companyPage) {
            // The values are matched to the fields by position: name, short name, telephone,
            // address. A change in the order of Company's fields must be repeated here.
            admin::saveCompany(
                DataModule::instance()->connection(),
                admin::Company{m_companyName->text(), m_shortName->text(), m_phone->text(), m_address->text()});
        } else if (!saveParameters()) {
            // The user has already been told which number was refused, so neither the error nor
            // the success message follows.
            return;
        }
    } catch (const db::Error &) {
        ui::error(this, code("47059"));
        return;
    }
    ui::information(this, QStringLiteral("公司信息更新成功。"));
}
