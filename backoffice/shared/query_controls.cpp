/*
 * Builds the controls by which query windows narrow their lists, and reads the choices back. Two
 * layouts are offered: a one-row period bar assembled from a table of names and options, and a
 * fixed condition dialog. The builders create and place controls without touching the database;
 * the condition dialog's dates and lists are filled by prepareConditionFields(), which has to run
 * before they are of use. chosenName() relies on fillNames() putting the "all" entry first.
 */
#include "backoffice/shared/query_controls.h"

#include "backoffice/core/logic/data_module.h"
#include "platform/db/query.h"

#include "platform/sys/clock.h"
#include "platform/ui/form_parts.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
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
    // Each control is created as it is added, so the focus chain follows the row.
    PeriodBar bar;
    row->addWidget(ui::form::label(parent, names.fromLabel, names.fromText));
    bar.from = dateEdit(parent, names.from);
    row->addWidget(bar.from);
    // Without a name no time control is made, and bar.fromTime keeps its nullptr default; the end
    // time works alike.
    if (names.fromTime) {
        bar.fromTime = timeEdit(parent, names.fromTime, QTime(0, 0, 0));
        row->addWidget(bar.fromTime);
    }
    row->addWidget(ui::form::label(parent, names.toLabel, names.toText));
    bar.to = dateEdit(parent, names.to);
    row->addWidget(bar.to);
    if (names.toTime) {
        bar.toTime = timeEdit(parent, names.toTime, QTime(23, 59, 59));
        row->addWidget(bar.toTime);
    }
    // Creation is wrapped so that it happens at whichever of the two places below applies.
    // Creating the button earlier would put it in the wrong place in the focus chain.
    auto addSearch = [&] {
        bar.search = ui::form::button(parent, names.search, names.searchText);
        row->addWidget(bar.search);
    };
    if (names.searchAfterDates)
        addSearch();
    if (names.extras)
        names.extras(parent, row);
    // These two members have no default in PeriodBar, unlike the times, so they must be set here
    // for callers to test them.
    bar.box = nullptr;
    bar.pick = nullptr;
    if (names.box) {
        row->addWidget(ui::form::label(parent, names.boxLabel, names.boxText));
        bar.box = ui::form::edit(parent, names.box);
        // The stretch of 1 gives the box the row's spare width.
        row->addWidget(bar.box, 1);
    }
    if (names.pick) {
        // 0 is a valid QStyle::StandardPixmap, so just a negative number selects the plain picker.
        bar.pick = names.pickPicture >= 0
                       ? ui::form::pictureButton(parent, names.pick, names.pickPicture, names.pickTip)
                       : ui::form::pickerButton(parent, names.pick);
        if (!names.pickTip.isEmpty())
            bar.pick->setToolTip(names.pickTip);
        row->addWidget(bar.pick);
    }
    if (!names.searchAfterDates)
        addSearch();
    return bar;
}

QTimeEdit *timeEdit(QWidget *parent, const char *name, QTime initial)
{
    auto *edit = new QTimeEdit(initial, parent);
    edit->setObjectName(QLatin1String(name));
    edit->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    return edit;
}

// For example, 2024-03-17 gives 2024-03-01.
QDate monthStart(const QDate &day)
{
    return QDate(day.year(), day.month(), 1);
}

void fillNames(QComboBox *box, const QString &all, const QString &sql)
{
    // The names are gathered before the box is cleared, so a statement that throws leaves the old
    // entries in place. With no rows, `all` is the one entry.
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
    // The box and the button start as children of `parent`; adding them to the layout of p.row
    // moves them under that widget, so the three are shown, hidden and placed as one.
    PickerBox p{new QWidget(parent), ui::form::edit(parent, boxName), ui::form::pickerButton(parent, pickName)};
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
    // Braced initializers run from left to right, so the controls are created, and visited by Tab,
    // in the order of the form's rows: name box, picker, dates, warehouse, operator.
    ConditionFields f{pickerBox(group, "edt1", "btn8", pickTip), dateEdit(group, "dtp1"), dateEdit(group, "dtp2"),
                      new QComboBox(group), new QComboBox(group)};
    f.warehouse->setObjectName(QStringLiteral("cbb1"));
    f.operators->setObjectName(QStringLiteral("cbb2"));
    auto *fields = new QGridLayout(group);
    ui::form::row(fields, 0, partyCaption, f.party.row);
    ui::form::row(fields, 1, QStringLiteral("起始日："), f.from);
    ui::form::row(fields, 2, QStringLiteral("结束日："), f.to);
    ui::form::row(fields, 3, QStringLiteral("仓    库："), f.warehouse);
    ui::form::row(fields, 4, QStringLiteral("操作员："), f.operators);
    auto *layout = new QVBoxLayout(dialog);
    layout->addWidget(group);
    layout->addLayout(ui::form::buttonRow({ok, quit}));
    dialog->setFixedSize(360, 280);
    return f;
}

// On 2024-03-17 the period becomes 2024-03-01 to 2024-03-17. The dates are set before the queries
// run, so they hold even when one of the lists fails to load.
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
    // Tests the position and not the text, so a real name that equals the "all" text is still
    // returned. An index of -1, as in an empty box, gives an empty string too.
    return box->currentIndex() > 0 ? box->currentText() : QString();
}

} // namespace lists
