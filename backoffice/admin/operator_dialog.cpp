#include "backoffice/admin/operator_dialog.h"
#include "backoffice/core/data_module.h"
#include "backoffice/core/rights.h"
#include "platform/db/error.h"
#include "platform/ui/msg.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

OperatorDialog::OperatorDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form120"));
    setWindowTitle(QStringLiteral("编辑操作员"));

    grp1 = new QGroupBox(QStringLiteral("操作员信息"), this);
    grp1->setObjectName(QStringLiteral("grp1"));
    auto named = [this](QLineEdit *e, const char *name) {
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    edt1 = named(new QLineEdit(grp1), "edt1");
    edt1->setMaxLength(2);
    edt2 = named(new QLineEdit(grp1), "edt2");
    edt3 = named(new QLineEdit(grp1), "edt3");
    edt4 = named(new QLineEdit(grp1), "edt4");
    edt4->setEchoMode(QLineEdit::Password);
    edt5 = named(new QLineEdit(grp1), "edt5");
    edt5->setEchoMode(QLineEdit::Password);
    chk1 = new QCheckBox(QStringLiteral("POS柜长"), grp1);
    chk1->setObjectName(QStringLiteral("chk1"));
    chk2 = new QCheckBox(QStringLiteral("POS收银员"), grp1);
    chk2->setObjectName(QStringLiteral("chk2"));
    auto *form = new QFormLayout(grp1);
    form->addRow(QStringLiteral("操作员编号："), edt1);
    form->addRow(QStringLiteral("操作员名称："), edt2);
    form->addRow(QStringLiteral("操作员职务："), edt3);
    form->addRow(QStringLiteral("用户密码："), edt4);
    form->addRow(QStringLiteral("验证密码："), edt5);
    auto *flags = new QHBoxLayout;
    flags->addWidget(chk1);
    flags->addWidget(chk2);
    flags->addStretch();
    form->addRow(flags);

    grp2 = new QGroupBox(QStringLiteral("权限设置"), this);
    grp2->setObjectName(QStringLiteral("grp2"));
    ctv1 = new QTreeWidget(grp2);
    ctv1->setObjectName(QStringLiteral("ctv1"));
    ctv1->setHeaderHidden(true);
    for (const rights::Group &g : rights::groups()) {
        auto *area = new QTreeWidgetItem(ctv1, QStringList{g.title});
        area->setFlags(area->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate);
        area->setCheckState(0, Qt::Unchecked);
        for (const QString &item : g.items) {
            auto *row = new QTreeWidgetItem(area, QStringList{item});
            row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
            row->setCheckState(0, Qt::Unchecked);
        }
    }
    ctv1->expandAll();
    auto *treeLayout = new QVBoxLayout(grp2);
    treeLayout->addWidget(ctv1);

    btn1 = new QPushButton(QStringLiteral("确定"), this);
    btn1->setObjectName(QStringLiteral("btn1"));
    btn2 = new QPushButton(QStringLiteral("退出"), this);
    btn2->setObjectName(QStringLiteral("btn2"));
    connect(btn1, &QPushButton::clicked, this, &OperatorDialog::btn1Click);
    connect(btn2, &QPushButton::clicked, this, &QDialog::reject);

    auto *top = new QHBoxLayout;
    top->addWidget(grp1);
    top->addWidget(grp2, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btn1);
    buttons->addWidget(btn2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    resize(560, 420);
    setFixedSize(sizeHint().expandedTo(QSize(560, 420)));
}

void OperatorDialog::setOperator(const admin::OperatorRecord &record)
{
    m_record = record;
}

QTreeWidgetItem *OperatorDialog::treeRow(int position) const
{
    for (int g = 0; g < ctv1->topLevelItemCount(); ++g) {
        const int start = rights::treePosition(g);
        QTreeWidgetItem *area = ctv1->topLevelItem(g);
        if (position == start)
            return area;
        if (position > start && position <= start + area->childCount())
            return area->child(position - start - 1);
    }
    return nullptr;
}

QStringList OperatorDialog::SetPower() const
{
    QStringList out;
    for (int g = 0; g < ctv1->topLevelItemCount(); ++g) {
        QTreeWidgetItem *area = ctv1->topLevelItem(g);
        QString flags;
        for (int i = 0; i < area->childCount(); ++i)
            flags += area->child(i)->checkState(0) == Qt::Checked ? QLatin1Char('1') : QLatin1Char('0');
        out << flags;
    }
    return out;
}

void OperatorDialog::showRights(const QStringList &rights)
{
    for (int g = 0; g < ctv1->topLevelItemCount(); ++g) {
        QTreeWidgetItem *area = ctv1->topLevelItem(g);
        const QString flags = g < rights.size() ? rights[g] : QString();
        for (int i = 0; i < area->childCount(); ++i) {
            const bool on = i < flags.size() && flags.at(i) == QLatin1Char('1');
            area->child(i)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
        }
    }
}

void OperatorDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void OperatorDialog::FormShow()
{
    if (Tag != 1)
        return;
    edt1->setText(m_record.id);
    edt1->setEnabled(false);
    edt2->setText(m_record.mc);
    edt3->setText(m_record.zw);
    chk1->setChecked(m_record.gz);
    chk2->setChecked(m_record.pos);
    edt4->clear();
    edt5->clear();
    showRights(m_record.rights);
}

void OperatorDialog::btn1Click()
{
    if (edt4->text() != edt5->text()) {
        ui::information(this, QStringLiteral("两次输入的密码不同，请重新输入。"));
        return;
    }
    db::Connection &c = DataModule::instance()->connection();
    const bool adding = Tag == 0;
    if (adding) {
        if (edt1->text().size() != 2) {
            ui::information(this, QStringLiteral("操作员编号必须由两位数构成，请重新输入。"));
            edt1->setFocus();
            return;
        }
        try {
            if (admin::operatorExists(c, edt1->text())) {
                ui::information(this, QStringLiteral("操作员编号重复，请重新指定。"));
                edt1->setFocus();
                return;
            }
        } catch (const db::Error &e) {
            ui::error(this, e.message());
            return;
        }
    }
    if (edt2->text().trimmed().isEmpty()) {
        ui::information(this, QStringLiteral("请指定操作员名称。"));
        edt2->setFocus();
        return;
    }

    admin::OperatorRecord record;
    record.id = adding ? edt1->text() : m_record.id;
    record.mc = edt2->text();
    record.zw = edt3->text();
    record.pos = chk2->isChecked();
    record.gz = chk1->isChecked();
    record.rights = SetPower();
    try {
        if (adding) {
            admin::addOperator(c, record, edt4->text());
        } else {
            const bool keepPassword = edt4->text().isEmpty() && edt5->text().isEmpty();
            admin::modifyOperator(c, record, keepPassword ? std::nullopt : std::optional<QString>(edt4->text()));
        }
    } catch (const db::Error &e) {
        ui::error(this, e.message());
        return;
    }
    ui::information(this, QStringLiteral("操作员保存成功。"));
    accept();
}
