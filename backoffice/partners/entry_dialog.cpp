/*
 * Carries the save sequence common to the entry dialogs: run the given function, show a failure or
 * refusal and stay open, or confirm, emit saved and close.
 */
#include "backoffice/partners/entry_dialog.h"
#include "backoffice/core/logic/data_module.h"
#include "backoffice/shared/list_model.h"
#include "backoffice/shared/save_report.h"
#include "platform/db/error.h"
#include "platform/ui/msg.h"

namespace partners
{

EntryDialog::EntryDialog(Mode mode, const QString &objectName, const QString &addCaption, const QString &modifyCaption,
                         QWidget *parent)
    : QDialog(parent), m_mode(mode)
{
    setObjectName(objectName);
    setWindowTitle(mode == Mode::Add ? addCaption : modifyCaption);
}

void EntryDialog::runSave(const std::function<Saved(db::Connection &, qint64 id)> &save, QWidget *nameBox,
                          QWidget *balanceBox, const QString &doneText)
{
    Saved done;
    const shop::SaveResult result = shop::runSave([&] {
        // Add mode passes -1 whatever m_id holds, and the save functions insert for a negative id.
        // The result lands in done so that its id outlives the lambda.
        done = save(DataModule::instance()->connection(), m_mode == Mode::Modify ? m_id : -1);
        return done.result;
    });
    if (lists::showSaveFailure(this, result))
        return;
    if (!result.ok()) {
        ui::information(this, result.message);
        (result.fieldAs<Saved::Field>() == Saved::Balance && balanceBox ? balanceBox : nameBox)->setFocus();
        return;
    }
    // The confirmation comes first, so the list refreshes only after the user has dismissed it.
    ui::information(this, doneText);
    emit saved(done.id);
    accept();
}

} // namespace partners
