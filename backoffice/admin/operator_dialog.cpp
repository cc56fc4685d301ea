/*
 * Builds the form for one operator, fills it on first show when an existing operator is being
 * changed, and writes the result to the database on 确定. The rights tree is created once from
 * rights::groups(), and the other methods rely on its areas keeping that order: rights travel as
 * one string per area with one character per item. The caller sets mode and record before showing
 * the dialog, because both are read at the first show. The dialog closes as accepted only after
 * the database call has succeeded.
 */
#include "backoffice/admin/operator_dialog.h"
#include "backoffice/core/logic/data_module.h"
#include "backoffice/core/logic/rights.h"
#include "common/password.h"
#include "platform/db/error.h"
#include "platform/ui/form_parts.h"
#include "platform/ui/msg.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

// Creates all widgets with no operator data in them, which is the state that Add mode starts from.
// The record of Modify mode comes later, in showOperator().
OperatorDialog::OperatorDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form120"));
    setWindowTitle(QStringLiteral("编辑操作员"));

    auto *details = new QGroupBox(QStringLiteral("操作员信息"), this);
    details->setObjectName(QStringLiteral("grp1"));
    m_id = ui::form::edit(details, "edt1");
    m_id->setMaxLength(2);
    m_name = ui::form::edit(details, "edt2");
    m_jobTitle = ui::form::edit(details, "edt3");
    m_password = ui::form::passwordEdit(details, "edt4");
    m_confirmation = ui::form::passwordEdit(details, "edt5");
    m_counterHead = ui::form::check(details, "chk1", QStringLiteral("POS柜长"));
    m_cashier = ui::form::check(details, "chk2", QStringLiteral("POS收银员"));
    auto *fields = new QFormLayout(details);
    fields->addRow(QStringLiteral("操作员编号："), m_id);
    fields->addRow(QStringLiteral("操作员名称："), m_name);
    fields->addRow(QStringLiteral("操作员职务："), m_jobTitle);
    fields->addRow(QStringLiteral("用户密码："), m_password);
    fields->addRow(QStringLiteral("验证密码："), m_confirmation);
    auto *flags = new QHBoxLayout;
    flags->addWidget(m_counterHead);
    flags->addWidget(m_cashier);
    flags->addStretch();
    fields->addRow(flags);

    auto *rightsGroup = new QGroupBox(QStringLiteral("权限设置"), this);
    rightsGroup->setObjectName(QStringLiteral("grp2"));
    m_rightsTree = new QTreeWidget(rightsGroup);
    m_rightsTree->setObjectName(QStringLiteral("ctv1"));
    m_rightsTree->setHeaderHidden(true);
    // Area g of the tree is group g of the table and child i is its item i. tickedRights(),
    // tickRights() and treeRow() address rows by these indexes, so rows must not be sorted or
    // inserted elsewhere.
    for (const rights::Group &g : rights::groups()) {
        auto *area = new QTreeWidgetItem(m_rightsTree, QStringList{g.title});
        // With auto-tristate, ticking an area ticks all its items, and the area's own mark is
        // worked out from them. Only the items therefore need to be read or set later.
        area->setFlags(area->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate);
        area->setCheckState(0, Qt::Unchecked);
        for (const QString &item : g.items) {
            auto *row = new QTreeWidgetItem(area, QStringList{item});
            row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
            // An item shows a check box only once it has a check state, so the unticked state is
            // set explicitly.
            row->setCheckState(0, Qt::Unchecked);
        }
    }
    m_rightsTree->expandAll();
    auto *treeLayout = new QVBoxLayout(rightsGroup);
    treeLayout->addWidget(m_rightsTree);

    m_okButton = new QPushButton(QStringLiteral("确定"), this);
    m_okButton->setObjectName(QStringLiteral("btn1"));
    m_exitButton = new QPushButton(QStringLiteral("退出"), this);
    m_exitButton->setObjectName(QStringLiteral("btn2"));
    connect(m_okButton, &QPushButton::clicked, this, &OperatorDialog::save);
    connect(m_exitButton, &QPushButton::clicked, this, &QDialog::reject);

    auto *top = new QHBoxLayout;
    top->addWidget(details);
    top->addWidget(rightsGroup, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_exitButton);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    resize(560, 420);
    // Runs after the layouts are in place, since the size hint comes from them. The larger value
    // wins per dimension: a hint of 600 x 380 gives a fixed 600 x 420.
    setFixedSize(sizeHint().expandedTo(QSize(560, 420)));
}

void OperatorDialog::setMode(Mode mode)
{
    m_mode = mode;
    setWindowTitle(mode == Mode::Modify ? QStringLiteral("修改操作员") : QStringLiteral("新增操作员"));
}

void OperatorDialog::setOperator(const admin::OperatorRecord &record)
{
    m_record = record;
}

// Maps a flattened position to an area or one of its items. With areas starting at 0 and 6,
// position 6 is the second area itself and position 8 is its child 8 - 6 - 1 = 1, the second item.
// Positions outside every area give nullptr.
QTreeWidgetItem *OperatorDialog::treeRow(int position) const
{
    for (int g = 0; g < m_rightsTree->topLevelItemCount(); ++g) {
        const int start = rights::treePosition(g);
        QTreeWidgetItem *area = m_rightsTree->topLevelItem(g);
        if (position == start)
            return area;
        if (position > start && position <= start + area->childCount())
            return area->child(position - start - 1);
    }
    return nullptr;
}

// Items are read in tree order, so a group of five with the first and third ticked gives "10100".
// Area marks are not part of the result.
QStringList OperatorDialog::tickedRights() const
{
    QStringList out;
    for (int g = 0; g < m_rightsTree->topLevelItemCount(); ++g) {
        QTreeWidgetItem *area = m_rightsTree->topLevelItem(g);
        QString flags;
        for (int i = 0; i < area->childCount(); ++i)
            flags += area->child(i)->checkState(0) == Qt::Checked ? QLatin1Char('1') : QLatin1Char('0');
        out << flags;
    }
    return out;
}

// Sets every item, so ticks from before do not survive. A missing string or one that is too short
// leaves the remaining items unticked: "11" on a group of five ticks the first two only.
void OperatorDialog::tickRights(const QStringList &rights)
{
    for (int g = 0; g < m_rightsTree->topLevelItemCount(); ++g) {
        QTreeWidgetItem *area = m_rightsTree->topLevelItem(g);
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
    // A dialog can receive more than one show event. Filling only at the first keeps later ones
    // from overwriting what the user has typed.
    if (!m_shown) {
        m_shown = true;
        showOperator();
    }
}

void OperatorDialog::showOperator()
{
    if (m_mode != Mode::Modify)
        return;
    m_id->setText(m_record.id);
    // The id identifies the stored operator, so it cannot be edited here.
    m_id->setEnabled(false);
    m_name->setText(m_record.mc);
    m_jobTitle->setText(m_record.zw);
    m_counterHead->setChecked(m_record.gz);
    m_cashier->setChecked(m_record.pos);
    // Stored passwords are not displayed. Boxes left empty mean no change when save() runs.
    m_password->clear();
    m_confirmation->clear();
    tickRights(m_record.rights);
}

// Checks the input from cheap to costly and stops at the first failure with the dialog still open
// and the entries intact. Both passwords go through the same conversion before they are compared,
// so the comparison is on the form that is stored.
void OperatorDialog::save()
{
    const QString password = shop::enteredPassword(m_password->text());
    if (password != shop::enteredPassword(m_confirmation->text())) {
        ui::information(this, QStringLiteral("两次输入的密码不同，请重新输入。"));
        return;
    }
    db::Connection &c = DataModule::instance()->connection();
    const bool adding = m_mode == Mode::Add;
    if (adding) {
        // The edit limits the length to two, but shorter input is still possible: "7" is refused
        // and "07" passes.
        if (m_id->text().size() != 2) {
            ui::information(this, QStringLiteral("操作员编号必须由两位数构成，请重新输入。"));
            m_id->setFocus();
            return;
        }
        // The lookup is needed only for a new id; when modifying, the operator's own id is already
        // in the table. A failed lookup ends the save, since it leaves open whether the id is
        // taken.
        try {
            if (admin::operatorExists(c, m_id->text())) {
                ui::information(this, QStringLiteral("操作员编号重复，请重新指定。"));
                m_id->setFocus();
                return;
            }
        } catch (const db::Error &e) {
            ui::error(this, e.message());
            return;
        }
    }
    if (m_name->text().trimmed().isEmpty()) {
        ui::information(this, QStringLiteral("请指定操作员名称。"));
        m_name->setFocus();
        return;
    }

    admin::OperatorRecord record;
    // When modifying, the key comes from the record handed in and not from the edit box, so the
    // update goes to the operator that was selected.
    record.id = adding ? m_id->text() : m_record.id;
    record.mc = m_name->text();
    record.zw = m_jobTitle->text();
    record.pos = m_cashier->isChecked();
    record.gz = m_counterHead->isChecked();
    record.rights = tickedRights();
    try {
        if (adding) {
            admin::addOperator(c, record, password);
        } else {
            // Both boxes empty (or only blanks) keep the stored password.
            admin::modifyOperator(c, record, password.isEmpty() ? std::nullopt : std::optional<QString>(password));
        }
    } catch (const db::Error &e) {
        // Returning before accept() lets the user correct the entries or try again.
        ui::error(this, e.message());
        return;
    }
    ui::information(this, QStringLiteral("操作员保存成功。"));
    accept();
}
