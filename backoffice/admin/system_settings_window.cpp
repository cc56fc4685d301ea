#include "backoffice/admin/system_settings_window.h"
#include "backoffice/core/data_module.h"
#include "backoffice/admin/system_settings_save.h"
#include "common/errors.h"
#include "common/numbers.h"
#include "platform/db/error.h"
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
QString code(const char *c)
{
    return shop::errorCode(shop::ErrorPrefix::English, QString::fromLatin1(c));
}
} // namespace

SystemSettingsWindow::SystemSettingsWindow(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form47"));
    setWindowTitle(QStringLiteral("系统设置"));

    pgc1 = new QTabWidget(this);
    pgc1->setObjectName(QStringLiteral("pgc1"));
    ts1 = new QWidget;
    ts1->setObjectName(QStringLiteral("ts1"));
    ts2 = new QWidget;
    ts2->setObjectName(QStringLiteral("ts2"));
    pgc1->addTab(ts1, QStringLiteral("公司信息"));
    pgc1->addTab(ts2, QStringLiteral("参数设置"));

    auto edit = [](QWidget *page, const char *name) {
        auto *e = new QLineEdit(page);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    edt1 = edit(ts1, "edt1");
    edt2 = edit(ts1, "edt2");
    edt3 = edit(ts1, "edt3");
    edt4 = edit(ts1, "edt4");
    auto *company = new QFormLayout(ts1);
    company->addRow(QStringLiteral("公司名称："), edt1);
    company->addRow(QStringLiteral("公司简称："), edt2);
    company->addRow(QStringLiteral("联系电话："), edt3);
    company->addRow(QStringLiteral("联系地址："), edt4);

    cbb1 = new QComboBox(ts2);
    cbb1->setObjectName(QStringLiteral("cbb1"));
    cbb1->addItems({QStringLiteral("最近进价"), QStringLiteral("平均进价")});
    auto check = [](QWidget *page, const char *name, const char *caption) {
        auto *c = new QCheckBox(QString::fromUtf8(caption), page);
        c->setObjectName(QString::fromLatin1(name));
        return c;
    };
    chk1 = check(ts2, "chk1", "启用现金银行功能");
    chk2 = check(ts2, "chk2", "销售时允许修改销售单价");
    chk3 = check(ts2, "chk3", "库存为零时允许销售");
    chk4 = check(ts2, "chk4", "采购进货或销售时有原始单号");
    chk5 = check(ts2, "chk5", "增加商品基本信息时商品自动编号");
    chk6 = check(ts2, "chk6", "采购退货时仅限该供货商供应的商品");
    chk7 = check(ts2, "chk7", "特价商品参与积分");
    chk8 = check(ts2, "chk8", "销售完成后退出商品销售窗口");
    chk9 = check(ts2, "chk9", "POS前端销售时允许模糊查询商品");
    chk10 = check(ts2, "chk10", "销售退货时只能退该客户销售的商品");
    edt5 = edit(ts2, "edt5");
    edt6 = edit(ts2, "edt6");
    auto *parameters = new QFormLayout(ts2);
    parameters->addRow(QStringLiteral("采购/退货单价按："), cbb1);
    for (QCheckBox *c : {chk1, chk2, chk3, chk4, chk5, chk6, chk7, chk8, chk9, chk10})
        parameters->addRow(c);
    parameters->addRow(QStringLiteral("POS端结账小数位数："), edt5);
    parameters->addRow(QStringLiteral("系统小数位数："), edt6);

    btn1 = new QPushButton(QStringLiteral("保存"), this);
    btn1->setObjectName(QStringLiteral("btn1"));
    btn2 = new QPushButton(QStringLiteral("退出"), this);
    btn2->setObjectName(QStringLiteral("btn2"));
    btn1->setAutoDefault(false);
    btn2->setAutoDefault(false);
    connect(btn1, &QPushButton::clicked, this, &SystemSettingsWindow::btn1Click);
    connect(btn2, &QPushButton::clicked, this, &QDialog::reject);
    connect(pgc1, &QTabWidget::currentChanged, this, &SystemSettingsWindow::pgc1Change);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btn1);
    buttons->addWidget(btn2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pgc1);
    layout->addLayout(buttons);
    setFixedSize(sizeHint().expandedTo(QSize(460, 440)));

    FormCreate();
}

void SystemSettingsWindow::FormCreate()
{
    try {
        const admin::Company c = admin::loadCompany(DataModule::instance()->connection());
        edt1->setText(c.gsmc);
        edt2->setText(c.gsjc);
        edt3->setText(c.lxdh);
        edt4->setText(c.lxdz);
    } catch (const db::Error &) {
        ui::error(this, code("470122"));
    }
}

void SystemSettingsWindow::pgc1Change()
{
    if (pgc1->currentWidget() != ts2)
        return;
    try {
        const auto p = admin::loadParameters(DataModule::instance()->connection());
        if (!p)
            return;
        cbb1->setCurrentIndex(p->cgdj >= 0 && p->cgdj < cbb1->count() ? p->cgdj : -1);
        chk1->setChecked(p->xjyh);
        chk2->setChecked(p->xgdj);
        chk3->setChecked(p->xs);
        chk4->setChecked(p->ysdh);
        chk5->setChecked(p->spbh);
        chk6->setChecked(p->ct);
        chk7->setChecked(p->tjcyjf);
        chk8->setChecked(p->shtc);
        chk9->setChecked(p->posblur);
        chk10->setChecked(p->xt);
        edt5->setText(QString::number(p->posfkws));
        edt6->setText(QString::number(p->xsws));
    } catch (const db::Error &) {
        ui::error(this, code("470153"));
    }
}

bool SystemSettingsWindow::saveParameters()
{
    const auto places = [this](QLineEdit *edit, const QString &label) -> std::optional<qint64> {
        const auto value = shop::parseInteger(edit->text());
        if (!value || *value < 0) {
            ui::information(this, shop::notANumberText(label));
            edit->setFocus();
            return std::nullopt;
        }
        return value;
    };
    const auto posfkws = places(edt5, QStringLiteral("POS端结账小数位数"));
    if (!posfkws)
        return false;
    const auto xsws = places(edt6, QStringLiteral("系统小数位数"));
    if (!xsws)
        return false;
    admin::Parameters p;
    p.cgdj = qMax(0, cbb1->currentIndex());
    p.xjyh = chk1->isChecked();
    p.xgdj = chk2->isChecked();
    p.xs = chk3->isChecked();
    p.ysdh = chk4->isChecked();
    p.spbh = chk5->isChecked();
    p.ct = chk6->isChecked();
    p.tjcyjf = chk7->isChecked();
    p.shtc = chk8->isChecked();
    p.posblur = chk9->isChecked();
    p.xt = chk10->isChecked();
    p.posfkws = *posfkws;
    p.xsws = *xsws;
    admin::saveParameters(DataModule::instance()->connection(), p);
    return true;
}

void SystemSettingsWindow::btn1Click()
{
    try {
        if (pgc1->currentWidget() == ts1) {
            admin::saveCompany(DataModule::instance()->connection(),
                                    admin::Company{edt1->text(), edt2->text(), edt3->text(), edt4->text()});
        } else if (!saveParameters()) {
            return;
        }
    } catch (const db::Error &) {
        ui::error(this, code("47059"));
        return;
    }
    ui::information(this, QStringLiteral("公司信息更新成功。"));
}
