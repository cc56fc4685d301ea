/*
 * Shared behaviour of the till's dialogs: an event handler for Esc and Enter, and the showing of
 * failed saves, which attemptSave builds on.
 */
#include "till/form_parts.h"
#include "common/save_result.h"
#include "platform/ui/keypreview.h"
#include "platform/ui/msg.h"
#include "till/plain_message.h"

#include <QDialog>
#include <QKeyEvent>

namespace till::form
{

void installDialogKeys(QDialog *dialog, const QHash<QWidget *, std::function<void()>> &enter)
{
    // Dialog and map are captured by value because the handler runs long after this call has
    // returned.
    new ui::KeyPreview(dialog, [dialog, enter](QWidget *focus, QKeyEvent *key) {
        if (key->type() != QEvent::KeyPress)
            return false;
        if (key->key() == Qt::Key_Escape) {
            dialog->reject();
            return true;
        }
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        const auto action = enter.constFind(focus);
        // Enter in a widget without an action is not consumed here.
        if (action == enter.constEnd())
            return false;
        (*action)();
        return true;
    });
}

bool showFailure(QWidget *window, const shop::SaveResult &result)
{
    switch (result.status) {
    case shop::SaveResult::Status::Failed:
        plainMessage(window, result.message);
        return true;
    case shop::SaveResult::Status::Error:
        ui::error(window, result.message);
        return true;
    // A refusal returns false just as a save does, so a caller that can be refused must test for
    // it separately.
    case shop::SaveResult::Status::Saved:
    case shop::SaveResult::Status::Refused:
        break;
    }
    return false;
}

bool attemptSave(QWidget *window, const std::function<void()> &save)
{
    return !showFailure(window, shop::runWrite(save));
}

} // namespace till::form
