/*
 * Edits the date and text of one work log entry and writes it through the daily logic. The mode
 * given at construction picks the caption and, in save(), whether an entry is added or changed.
 * For a change the caller fills in the stored values with setEntry() before showing the dialog.
 * Acceptance happens only after a successful save, so the caller can take it as the sign to reload
 * its list.
 */
#include "backoffice/daily/salesman_log_dialog.h"
#include "backoffice/core/logic/data_module.h"
#include "backoffice/daily/logic/salesman_overview.h"
#include "backoffice/shared/query_controls.h"
#include "platform/sys/clock.h"
#include "platform/ui/form_parts.h"
#include "platform/ui/msg.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

SalesmanLogDialog::SalesmanLogDialog(Mode mode, qint64 key, QWidget *parent) : QDialog(parent), m_mode(mode), m_key(key)
{
    setObjectName(QStringLiteral("Form109"));
    setWindowTitle(mode == Mode::Add ? QStringLiteral("新建日志") : QStringLiteral("修改日志"));
    m_date = lists::dateEdit(this, "dtp1");
    // Today is the starting date in both modes; setEntry() replaces it for an existing entry.
    m_date->setDate(sys::Clock::today());
    auto *group = new QGroupBox(QStringLiteral("日志内容"), this);
    group->setObjectName(QStringLiteral("grp1"));
    m_text = ui::form::memo(group, "mmo1");
    auto *groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(m_text);
    m_save = ui::form::button(this, "btn1", QStringLiteral("保存"));
    m_cancel = ui::form::button(this, "btn2", QStringLiteral("取消"));

    auto *dateRow = new QHBoxLayout;
    dateRow->addWidget(new QLabel(QStringLiteral("日志日期："), this));
    dateRow->addWidget(m_date);
    dateRow->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(dateRow);
    layout->addWidget(group, 1);
    layout->addLayout(ui::form::buttonRow({m_save, m_cancel}));
    setFixedSize(420, 300);

    connect(m_save, &QPushButton::clicked, this, &SalesmanLogDialog::save);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void SalesmanLogDialog::setEntry(const QDate &date, const QString &text)
{
    // An invalid date is skipped and leaves the date set by the constructor, while the text is
    // replaced in either case.
    if (date.isValid())
        m_date->setDate(date);
    m_text->setPlainText(text);
}

void SalesmanLogDialog::save()
{
    db::Connection &c = DataModule::instance()->connection();
    const QString text = m_text->toPlainText();
    // m_key is a salesman's id in the first call and an entry's id in the second, so key and mode
    // have to be passed to the constructor as a matching pair.
    const shop::SaveResult result = m_mode == Mode::Add ? daily::addLogEntry(c, m_key, m_date->date(), text)
                                                        : daily::changeLogEntry(c, m_key, m_date->date(), text);
    if (result.ok()) {
        accept();
        return;
    }
    // A failed save and a refused one differ only in the message box used; both keep the typed
    // text for another try.
    if (result.failed())
        ui::error(this, result.message);
    else
        ui::message(this, ui::Icon::Error, QStringLiteral("提示"), result.message);
}
