/*
 * Keeps the list of cash and bank accounts and edits it through two small dialogs. AccountsWindow
 * loads the list in its constructor; its actions work on the current row, check whether the change
 * is allowed, and reload after a change was saved. AccountDialog and OpeningBalanceDialog pass
 * their text to the finance functions and close with Accepted only when reportResult() confirms
 * the save, so Accepted is the signal to reload. The account called finance::CashName, or with id
 * 1, can be neither renamed nor deleted.
 */
#include "backoffice/finance/accounts_window.h"
#include "backoffice/core/logic/data_module.h"
#include "backoffice/finance/finance_boxes.h"
#include "backoffice/finance/logic/finance_save.h"
#include "backoffice/finance/logic/finance_statements.h"
#include "backoffice/shared/query_grid.h"
#include "platform/db/error.h"
#include "platform/ui/form_parts.h"
#include "platform/ui/modal.h"
#include "platform/ui/msg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

using finance::boxes::reportResult;

AccountsWindow::AccountsWindow(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form104"));
    setWindowTitle(QStringLiteral("现金银行期初建帐"));
    auto *add = ui::form::pictureButton(this, "btn5", QStyle::SP_FileDialogNewFolder, QStringLiteral("添加"));
    auto *rename = ui::form::pictureButton(this, "btn6", QStyle::SP_FileDialogDetailedView, QStringLiteral("修改"));
    auto *remove = ui::form::pictureButton(this, "btn7", QStyle::SP_TrashIcon, QStringLiteral("删除"));
    auto *opening = ui::form::pictureButton(this, "btn1", QStyle::SP_DialogApplyButton, QStringLiteral("期初建账"));
    auto *close = ui::form::pictureButton(this, "btn9", QStyle::SP_DialogCloseButton, QStringLiteral("关闭"));
    // Field names of the account statement with their titles; the amount column also carries a sum
    // in the footer.
    m_list = new lists::QueryGrid(
        this, "dbgrdh1", {{"kmmc", "现金及银行"}, {"zje", "期初金额", "0.##", grid::Footer::Sum}, {"bz", "备注"}});
    auto *layout = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout;
    for (QPushButton *b : {add, rename, remove, opening, close})
        bar->addWidget(b);
    bar->addStretch();
    layout->addLayout(bar);
    layout->addWidget(m_list->grid());
    setFixedSize(460, 320);

    connect(add, &QPushButton::clicked, this, &AccountsWindow::addAccount);
    connect(rename, &QPushButton::clicked, this, &AccountsWindow::renameAccount);
    connect(remove, &QPushButton::clicked, this, &AccountsWindow::deleteAccount);
    connect(opening, &QPushButton::clicked, this, &AccountsWindow::setOpeningBalance);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // Comes last because it loads into m_list, which must exist by then.
    reload();
}

void AccountsWindow::reload()
{
    // db::Error is caught here, so a failed load in the constructor still lets the window open.
    try {
        m_list->load(finance::accountList());
    } catch (const db::Error &) {
        ui::information(this, QStringLiteral("Error Code: 0x1040001"));
    }
}

qint64 AccountsWindow::currentAccount() const
{
    // The id is not a column of the grid; it is read from the loaded row by its field name. A
    // missing value would convert to 0, so the callers check hasRows() first.
    return m_list->value(m_list->currentRow(), QStringLiteral("id")).toLongLong();
}

QString AccountsWindow::currentName() const
{
    return m_list->value(m_list->currentRow(), QStringLiteral("kmmc")).toString();
}

void AccountsWindow::addAccount()
{
    // No account exists yet, hence -1 and an empty name; save() does not use the id in Mode::Add.
    // Cancelling skips the reload.
    if (ui::showModal(new AccountDialog(AccountDialog::Mode::Add, -1, {}, this)) == QDialog::Accepted)
        reload();
}

void AccountsWindow::renameAccount()
{
    if (!m_list->hasRows())
        return;
    // Either mark is enough to protect the cash account: a row with id 1 under another name is
    // refused, and so is a row with the cash name under another id.
    if (currentName() == QLatin1String(finance::CashName) || currentAccount() == 1) {
        ui::information(this, QStringLiteral("现金科目不能被修改。"));
        return;
    }
    if (ui::showModal(new AccountDialog(AccountDialog::Mode::Rename, currentAccount(), currentName(), this)) ==
        QDialog::Accepted)
        reload();
}

void AccountsWindow::deleteAccount()
{
    if (!m_list->hasRows())
        return;
    // Taken once, for the cash test and for the two messages that name the account.
    const QString name = currentName();
    db::Connection &c = DataModule::instance()->connection();
    try {
        // The cash test needs no database access, so it comes before the query for business.
        if (currentAccount() == 1 || name == QString::fromUtf8(finance::CashName)) {
            ui::information(this, QStringLiteral("现金科目不能被删除。"));
            return;
        }
        // An account with business booked on it must stay. This is asked before the confirmation,
        // so the user is not made to confirm a deletion that would then be refused.
        if (finance::hasBusiness(c, currentAccount())) {
            ui::information(this, QStringLiteral("%1已产生业务不能被删除。").arg(name));
            return;
        }
    } catch (const db::Error &e) {
        ui::error(this, e.message());
        return;
    }
    if (!ui::askOkCancel(this, QStringLiteral("%1 将被删除且不可恢复，确定删除吗？").arg(name)))
        return;
    // The list is reloaded only after a successful deletion; otherwise reportResult() has already
    // shown the reason and the row stays.
    if (reportResult(this, finance::deleteAccount(c, currentAccount())))
        reload();
}

void AccountsWindow::setOpeningBalance()
{
    if (!m_list->hasRows())
        return;
    try {
        // An opening balance can be set only while the account has no business. Unlike renaming
        // and deleting, this is open to the cash account too.
        if (finance::hasBusiness(DataModule::instance()->connection(), currentAccount())) {
            ui::information(this, QStringLiteral("%1已产生业务，不能进行期初建账。").arg(currentName()));
            return;
        }
    } catch (const db::Error &e) {
        ui::error(this, e.message());
        return;
    }
    if (ui::showModal(new OpeningBalanceDialog(currentAccount(), currentName(), this)) == QDialog::Accepted)
        reload();
}

// ---- Form105

AccountDialog::AccountDialog(Mode mode, qint64 account, const QString &name, QWidget *parent)
    : QDialog(parent), m_mode(mode), m_account(account)
{
    setObjectName(QStringLiteral("Form105"));
    setWindowTitle(mode == Mode::Add ? QStringLiteral("添加银行") : QStringLiteral("修改"));
    // The name box starts with the present name when renaming and empty when adding.
    m_name = ui::form::edit(this, "edt1", name);
    m_remark = ui::form::edit(this, "edt2");
    auto *ok = ui::form::button(this, "btn1", QStringLiteral("确定"));
    auto *cancel = ui::form::button(this, "btn2", QStringLiteral("取消"));
    auto *fields = new QGridLayout;
    ui::form::row(fields, 0, QStringLiteral("银行名称："), m_name);
    ui::form::row(fields, 1, QStringLiteral("备        注："), m_remark);
    ui::form::layOut(this, finance::boxes::fieldsBox(this, fields), {ok, cancel}, 300);
    connect(ok, &QPushButton::clicked, this, &AccountDialog::save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void AccountDialog::save()
{
    db::Connection &c = DataModule::instance()->connection();
    // The mode picks the statement: adding passes just the two texts, renaming also the id of the
    // row to change. The texts go on as typed, so checking them is left to the finance functions.
    const shop::SaveResult result = m_mode == Mode::Add
                                        ? finance::addAccount(c, m_name->text(), m_remark->text())
                                        : finance::renameAccount(c, m_account, m_name->text(), m_remark->text());
    // A refusal leaves the dialog open with the entries intact, so they can be corrected and saved
    // again.
    if (reportResult(this, result))
        accept();
}

// ---- Form106

OpeningBalanceDialog::OpeningBalanceDialog(qint64 account, const QString &name, QWidget *parent)
    : QDialog(parent), m_account(account)
{
    setObjectName(QStringLiteral("Form106"));
    setWindowTitle(QStringLiteral("设置期初金额"));
    m_amount = finance::boxes::amountEdit(this, "edt1");
    auto *ok = ui::form::button(this, "btn1", QStringLiteral("确定"));
    auto *cancel = ui::form::button(this, "btn2", QStringLiteral("取消"));
    auto *fields = new QGridLayout;
    // The name is for display; save() books on m_account.
    ui::form::row(fields, 0, QStringLiteral("银行账号："), ui::form::label(this, "lbl2", name));
    ui::form::row(fields, 1, QStringLiteral("期初金额："), m_amount);
    ui::form::layOut(this, finance::boxes::fieldsBox(this, fields), {ok, cancel}, 300);
    connect(ok, &QPushButton::clicked, this, &OpeningBalanceDialog::save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void OpeningBalanceDialog::save()
{
    // The amount is passed as text, and what cannot be booked comes back as a SaveResult to show.
    if (reportResult(this,
                     finance::setOpeningBalance(DataModule::instance()->connection(), m_account, m_amount->text())))
        accept();
}
