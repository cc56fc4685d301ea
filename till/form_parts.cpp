#include "till/form_parts.h"
#include "platform/db/error.h"
#include "platform/ui/keypreview.h"
#include "platform/ui/msg.h"
#include "till/plain_message.h"

#include <QDialog>
#include <QKeyEvent>

namespace till::form
{

void installDialogKeys(QDialog *dialog, const QHash<QWidget *, std::function<void()>> &enter)
{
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
        if (action == enter.constEnd())
            return false;
        (*action)();
        return true;
    });
}

bool attemptSave(QWidget *window, const std::function<void()> &save)
{
    try {
        save();
    } catch (const db::StepError &e) {
        plainMessage(window, e.stepText());
        return false;
    } catch (const db::Error &e) {
        ui::error(window, e.message());
        return false;
    }
    return true;
}

} // namespace till::form
