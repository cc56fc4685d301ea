#include "backoffice/shared/query_controls.h"

#include "backoffice/core/logic/data_module.h"
#include "platform/db/query.h"

#include "backoffice/shared/form_parts.h"
#include "platform/sys/clock.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace lists
{

QDateEdit *dateEdit(QWidget *parent, const char *name)
{
    auto *edit = new QDateEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    return edit;
}

PeriodBar periodBar(QWidget *parent, QHBoxLayout *row, const PeriodBarNames &names)
{
    // Created in the order of the focus chain: the dates, the box, its picker, the button.
    PeriodBar bar;
    bar.from = dateEdit(parent, names.from);
    bar.to = dateEdit(parent, names.to);
    bar.box = form::edit(parent, names.box);
    bar.pick = names.pick ? form::pickerButton(parent, names.pick) : nullptr;
    bar.search = form::button(parent, names.search, names.searchText);
    row->addWidget(form::label(parent, names.fromLabel, names.fromText));
    row->addWidget(bar.from);
    row->addWidget(form::label(parent, names.toLabel, names.toText));
    row->addWidget(bar.to);
    row->addWidget(form::label(parent, names.boxLabel, names.boxText));
    row->addWidget(bar.box, 1);
    if (bar.pick)
        row->addWidget(bar.pick);
    row->addWidget(bar.search);
    return bar;
}

QTimeEdit *timeEdit(QWidget *parent, const char *name, QTime initial)
{
    auto *edit = new QTimeEdit(initial, parent);
    edit->setObjectName(QLatin1String(name));
    edit->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    return edit;
}

QDate monthStart(const QDate &day)
{
    return QDate(day.year(), day.month(), 1);
}

void fillNames(QComboBox *box, const QString &all, const QString &sql)
{
    QStringList names{all};
    db::Query q(DataModule::instance()->connection(), sql);
    q.open();
    while (q.next())
        names << q.value(q.at(), 0).toString();
    box->clear();
    box->addItems(names);
    box->setCurrentIndex(0);
}

PickerBox pickerBox(QWidget *parent, const char *boxName, const char *pickName, const QString &tip)
{
    PickerBox p{new QWidget(parent), form::edit(parent, boxName), form::pickerButton(parent, pickName)};
    p.pick->setToolTip(tip);
    auto *row = new QHBoxLayout(p.row);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(p.box, 1);
    row->addWidget(p.pick);
    return p;
}

ConditionFields conditionFields(QDialog *dialog, const QString &partyCaption, const QString &pickTip, QPushButton *ok,
                                QPushButton *quit)
{
    auto *group = new QGroupBox(QStringLiteral("通过不同的条件组合筛选过滤单据。"), dialog);
    group->setObjectName(QStringLiteral("grp1"));
    ConditionFields f{pickerBox(group, "edt1", "btn8", pickTip), dateEdit(group, "dtp1"), dateEdit(group, "dtp2"),
                      new QComboBox(group), new QComboBox(group)};
    f.warehouse->setObjectName(QStringLiteral("cbb1"));
    f.operators->setObjectName(QStringLiteral("cbb2"));
    auto *fields = new QGridLayout(group);
    form::row(fields, 0, partyCaption, f.party.row);
    form::row(fields, 1, QStringLiteral("起始日："), f.from);
    form::row(fields, 2, QStringLiteral("结束日："), f.to);
    form::row(fields, 3, QStringLiteral("仓    库："), f.warehouse);
    form::row(fields, 4, QStringLiteral("操作员："), f.operators);
    auto *layout = new QVBoxLayout(dialog);
    layout->addWidget(group);
    layout->addLayout(form::buttonRow({ok, quit}));
    dialog->setFixedSize(360, 280);
    return f;
}

void prepareConditionFields(const ConditionFields &fields, const QString &allWarehouses)
{
    const QDate today = sys::Clock::today();
    fields.from->setDate(monthStart(today));
    fields.to->setDate(today);
    fillNames(fields.warehouse, allWarehouses, QStringLiteral("SELECT ckmc FROM ckxx ORDER BY id"));
    fillNames(fields.operators, QStringLiteral("所有操作员"), QStringLiteral("SELECT mc FROM czy ORDER BY id"));
}

QString chosenName(const QComboBox *box)
{
    return box->currentIndex() > 0 ? box->currentText() : QString();
}

} // namespace lists
