/*
 * Builds the small controls and runs the small actions that statistics windows have in common:
 * name lists, date rows, the supplier picker and the grid preview. The functions keep no state;
 * each works on the widgets handed to it, and a new widget belongs to the parent it is given.
 */
#include "backoffice/statistics/statistics_controls.h"
#include "backoffice/partners/supplier_picker.h"
#include "backoffice/shared/query_controls.h"
#include "platform/grid/gridprint.h"
#include "platform/sys/clock.h"
#include "platform/ui/modal.h"

#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace statistics
{

QComboBox *nameList(QWidget *parent, const char *name)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setEditable(false);
    return box;
}

void fillNamesOnly(QComboBox *box, const QString &sql)
{
    // The shared filler puts an "all" entry first: here it is taken out again.
    lists::fillNames(box, QString(), sql);
    box->removeItem(0);
    // With no names left the index is -1, so the list shows no choice.
    box->setCurrentIndex(box->count() > 0 ? 0 : -1);
}

QHBoxLayout *boxWithPicker(QLineEdit *box, QPushButton *pick)
{
    auto *row = new QHBoxLayout;
    row->addWidget(box, 1);
    row->addWidget(pick);
    return row;
}

QHBoxLayout *periodRow(QWidget *parent, QDateEdit *from, QDateEdit *to)
{
    auto *row = new QHBoxLayout;
    row->addWidget(from);
    row->addWidget(new QLabel(QStringLiteral("至"), parent));
    row->addWidget(to);
    return row;
}

void startAtThisMonth(QDateEdit *from, QDateEdit *to)
{
    // Read once, so both ends come from the same day: on 2026-03-15 the period is 2026-03-01 to
    // 2026-03-15.
    const QDate today = sys::Clock::today();
    from->setDate(lists::monthStart(today));
    to->setDate(today);
}

void pickSupplier(QWidget *parent, int opener, QLineEdit *box)
{
    auto *picker = new SupplierPicker(parent);
    // The cast is unchecked: callers must pass a value of that enum.
    picker->setOpener(SupplierPicker::Opener(opener));
    ui::showModal(picker);
    box->setCursorPosition(box->text().size());
}

QString periodText(const QDate &from, const QDate &to)
{
    return from.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 至 ") +
           to.toString(QStringLiteral("yyyy-MM-dd"));
}

void previewGrid(QWidget *parent, grid::DataGrid *grid, const QString &title, const QString &period,
                 const QString &todayCaption, bool landscape)
{
    grid::PrintJob job = grid::GridPrint::jobFor(grid);
    job.title = title;
    job.dateText = period;
    // Joined without a separator, so the caption must bring its own colon or space.
    job.rightText = todayCaption + grid::GridPrint::today();
    job.landscape = landscape;
    grid::GridPrint::preview(parent, job);
}

} // namespace statistics
