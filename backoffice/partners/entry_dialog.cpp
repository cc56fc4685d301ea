#include "backoffice/partners/entry_dialog.h"
#include "backoffice/core/logic/data_module.h"
#include "backoffice/shared/list_model.h"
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
    Saved result;
    try {
        result = save(DataModule::instance()->connection(), m_mode == Mode::Modify ? m_id : -1);
    } catch (const db::Error &err) {
        lists::showDbError(this, err);
        return;
    }
    if (!result.ok()) {
        ui::information(this, result.refusal);
        (result.field == Saved::Balance && balanceBox ? balanceBox : nameBox)->setFocus();
        return;
    }
    ui::information(this, doneText);
    emit saved(result.id);
    accept();
}

} // namespace partners
