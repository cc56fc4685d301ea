/*
 * Two entry dialogs, one for contact log entries and one for contracts, with the helpers they
 * share with other windows. A dialog is built from its setup and must then be told by setNew or
 * setChange which record it is about. Its save runs passes over what was typed, writes through the
 * add or change function for its side, and on success emits saved and closes. Both dialogs catch
 * database errors themselves, while fillEmployees and passes let them through to the caller.
 */
#include "backoffice/daily/partner_record_dialogs.h"

#include "backoffice/core/logic/data_module.h"
#include "backoffice/shared/list_model.h"
#include "backoffice/shared/query_controls.h"
#include "common/id_by_name.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/grid/datagrid.h"
#include "platform/sys/clock.h"
#include "platform/sys/shell.h"
#include "platform/ui/form_parts.h"
#include "platform/ui/modal.h"
#include "platform/ui/msg.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace daily
{

namespace
{

// Both dialogs use this box. It is editable because the handler is read back as text, so a name
// outside the list can be entered and is left for the UnknownHandler check to judge.
QComboBox *employeeBox(QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QStringLiteral("cbb1"));
    box->setEditable(true);
    return box;
}

} // namespace

db::Connection &connection()
{
    return DataModule::instance()->connection();
}

grid::DataGrid *listGrid(QWidget *parent, const char *name, lists::ListModel *model)
{
    auto *g = new grid::DataGrid(parent);
    g->setObjectName(QLatin1String(name));
    g->setModel(model);
    return g;
}

// Call it only when ok() is false: every status but Refused takes the error branch, so a success
// would be shown as an error.
void showSaveResult(QWidget *parent, const shop::SaveResult &r)
{
    if (r.status == shop::SaveResult::Status::Refused)
        ui::information(parent, r.message);
    else
        ui::error(parent, r.message);
}

void fillEmployees(QComboBox *box)
{
    const QString typed = box->currentText();
    // The rows are read before the box is cleared, so if the query throws, the old list and the
    // typed text are still in place.
    const db::Rows rows = db::readAll(connection(), QStringLiteral("SELECT ygxx.ygmc, ygxx.id FROM ygxx"));
    box->clear();
    for (const db::Row &r : rows)
        box->addItem(r.text(QStringLiteral("ygmc")));
    // Adding the first item to an empty box makes it current and puts its name in the edit field.
    // Resetting the index empties the field, and only then is the saved text written back. With
    // nothing typed, the field ends empty instead of naming the first employee.
    box->setCurrentIndex(-1);
    box->setEditText(typed);
}

bool passes(QWidget *dialog, const QVector<CheckText> &checks, QComboBox *handler, QLineEdit *name, QLineEdit *path)
{
    // The first failure returns, so the order of the list decides which message is seen. Where
    // both handler checks are listed, EmptyHandler must come before UnknownHandler for a blank box
    // to get its own text.
    for (const CheckText &c : checks) {
        QWidget *focus = nullptr;
        bool failed = false;
        switch (c.check) {
        case Check::EmptyHandler:
            failed = handler->currentText().isEmpty();
            focus = handler;
            break;
        case Check::UnknownHandler:
            failed = !shop::idByName(connection(), "ygxx", "ygmc", handler->currentText());
            focus = handler;
            break;
        case Check::EmptyName:
            // A dialog that has no such box passes null and the check counts as met; ContactDialog
            // does so for both name and path.
            failed = name && name->text().isEmpty();
            focus = name;
            break;
        case Check::EmptyPath:
            failed = path && path->text().isEmpty();
            focus = path;
            break;
        }
        if (failed) {
            // arg is called only when the text has a place for it, because Qt logs a warning
            // otherwise. With handler "Li", a text "No employee %1" becomes "No employee Li".
            ui::information(dialog, c.text.contains(QLatin1String("%1")) ? c.text.arg(handler->currentText()) : c.text);
            if (focus)
                focus->setFocus();
            return false;
        }
    }
    return true;
}

ContactDialog::ContactDialog(const ContactDialogSetup &setup, Side side, QWidget *parent)
    : QDialog(parent), m_setup(setup), m_side(side)
{
    setObjectName(setup.objectName);
    m_date = lists::dateEdit(this, "dtp1");
    m_date->setDate(sys::Clock::today());
    m_handler = employeeBox(this);
    auto *group = new QGroupBox(QStringLiteral("联系内容"), this);
    m_text = ui::form::memo(group, "mmo1");
    (new QVBoxLayout(group))->addWidget(m_text);
    auto *save = ui::form::button(this, "btn1", QStringLiteral("保存"));
    auto *cancel = ui::form::button(this, "btn2", QStringLiteral("取消"));
    auto *fields = new QGridLayout;
    ui::form::row(fields, 0, setup.dateLabel, m_date);
    ui::form::row(fields, 1, setup.handlerLabel, m_handler);
    fields->addWidget(group, 2, 0, 1, 2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(ui::form::buttonRow({save, cancel}));
    resize(420, 320);
    connect(save, &QPushButton::clicked, this, &ContactDialog::save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // A failed employee query is reported but does not stop the dialog from being used, since the
    // handler can still be typed.
    try {
        fillEmployees(m_handler);
    } catch (const db::Error &e) {
        lists::showDbError(this, e, setup.employeeListError);
    }
}

void ContactDialog::setNew(qint64 partyId)
{
    m_partyId = partyId;
}

void ContactDialog::setChange(qint64 contactId, const QString &date, const QString &text, const QString &handler)
{
    m_contactId = contactId;
    // Text that is no valid date in this format, such as an empty string or "2024-02-30", leaves
    // the box on today's date, which the constructor set.
    const QDate stored = QDate::fromString(date, QStringLiteral("yyyy-MM-dd"));
    if (stored.isValid())
        m_date->setDate(stored);
    m_text->setPlainText(text);
    m_handler->setEditText(handler);
}

void ContactDialog::save()
{
    try {
        if (!passes(this, m_setup.checks, m_handler, nullptr, nullptr))
            return;
    } catch (const db::Error &e) {
        lists::showDbError(this, e);
        return;
    }
    // The date is written in the same format that setChange parses, so a saved entry can be loaded
    // into the dialog again.
    const ContactEntry entry{m_date->date().toString(QStringLiteral("yyyy-MM-dd")), m_text->toPlainText(),
                             m_handler->currentText()};
    // An id of 0 or more, which setChange supplies, selects the change. The initial -1 selects the
    // add, which then relies on setNew having supplied the party.
    const shop::SaveResult r = m_contactId >= 0 ? changeContact(connection(), m_side, m_contactId, entry, m_setup.texts)
                                                : addContact(connection(), m_side, m_partyId, entry, m_setup.texts);
    // After a failed save the dialog stays open with the input intact, so the user can correct it
    // and save again.
    if (!r.ok()) {
        showSaveResult(this, r);
        return;
    }
    // The signal goes out before the dialog closes, so a directly connected slot runs while it is
    // still open.
    Q_EMIT saved();
    accept();
}

ContractDialog::ContractDialog(const ContractDialogSetup &setup, Side side, QWidget *parent)
    : QDialog(parent), m_setup(setup), m_side(side)
{
    setObjectName(setup.objectName);
    setWindowTitle(setup.caption);
    m_date = lists::dateEdit(this, "dtp1");
    m_date->setDate(sys::Clock::today());
    m_name = ui::form::edit(this, "edt1");
    m_path = ui::form::edit(this, "edt2");
    auto *browse = ui::form::pickerButton(this, setup.browseName);
    m_handler = employeeBox(this);
    auto *pathRow = new QWidget(this);
    auto *pathLayout = new QHBoxLayout(pathRow);
    pathLayout->setContentsMargins(0, 0, 0, 0);
    pathLayout->addWidget(m_path, 1);
    pathLayout->addWidget(browse);
    auto *save = ui::form::button(this, setup.saveName, setup.saveText);
    auto *cancel = ui::form::button(this, setup.cancelName, QStringLiteral("取消"));
    auto *fields = new QGridLayout;
    ui::form::row(fields, 0, setup.dateLabel, m_date);
    ui::form::row(fields, 1, setup.nameLabel, m_name);
    ui::form::row(fields, 2, setup.pathLabel, pathRow);
    ui::form::row(fields, 3, setup.handlerLabel, m_handler);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(ui::form::buttonRow({save, cancel}));
    resize(460, 220);
    connect(browse, &QPushButton::clicked, this, [this] {
        // Cancelling yields an empty string, and the path entered earlier is then kept.
        const QString file = chooseContractFile(this, m_setup.browseTitle);
        if (!file.isEmpty())
            m_path->setText(file);
    });
    connect(save, &QPushButton::clicked, this, &ContractDialog::save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    try {
        fillEmployees(m_handler);
    } catch (const db::Error &) {
        // The list stays empty; a name can still be typed.
    }
}

void ContractDialog::setNew(qint64 partyId)
{
    m_partyId = partyId;
}

// Switches the dialog to changing this contract. The stored path is shown as it is, without
// checking here that the file exists.
void ContractDialog::setChange(qint64 contractId, const ContractEntry &stored)
{
    m_contractId = contractId;
    const QDate date = QDate::fromString(stored.date, QStringLiteral("yyyy-MM-dd"));
    if (date.isValid())
        m_date->setDate(date);
    m_name->setText(stored.name);
    m_path->setText(stored.path);
    m_handler->setEditText(stored.handler);
}

void ContractDialog::save()
{
    try {
        // Unlike the contact dialog, this one hands over its name and path boxes, so EmptyName and
        // EmptyPath can fail here.
        if (!passes(this, m_setup.checks, m_handler, m_name, m_path))
            return;
    } catch (const db::Error &e) {
        lists::showDbError(this, e);
        return;
    }
    const ContractEntry entry{m_date->date().toString(QStringLiteral("yyyy-MM-dd")), m_name->text(), m_path->text(),
                              m_handler->currentText()};
    const shop::SaveResult r = m_contractId >= 0
                                   ? changeContract(connection(), m_side, m_contractId, entry, m_setup.texts)
                                   : addContract(connection(), m_side, m_partyId, entry, m_setup.texts);
    if (!r.ok()) {
        showSaveResult(this, r);
        return;
    }
    Q_EMIT saved();
    accept();
}

QString chooseContractFile(QWidget *parent, const QString &title)
{
    auto *dialog = new QFileDialog(parent, title, QString(), QStringLiteral("*.*"));
    dialog->setObjectName(QStringLiteral("dlgOpen1"));
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    QString chosen;
    // The path is collected while the dialog runs, so the dialog itself is not read again once
    // showModal has returned.
    QObject::connect(dialog, &QFileDialog::fileSelected, parent, [&chosen](const QString &file) { chosen = file; });
    if (ui::showModal(dialog) != QDialog::Accepted)
        return {};
    return chosen;
}

void openContractFile(QWidget *parent, const QString &path)
{
    // The tests run from left to right and stop at the first that rules the path out, so openSafe
    // is reached only by a target that passed both earlier ones. Its own failure leads to the same
    // message.
    if (!sys::Shell::isSafeTarget(path) || sys::Shell::isWebAddress(path) || !sys::Shell::openSafe(path))
        ui::information(parent, QStringLiteral("合同文件不存在或不能打开：") + path);
}

} // namespace daily
