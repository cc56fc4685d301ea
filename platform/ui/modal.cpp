/*
 * Runs a dialog to its end, through a nested event loop or through a stored test hook, and then
 * deletes it.
 */
#include "platform/ui/modal.h"

#include <QDialog>
#include <QPointer>

namespace ui
{

namespace
{
ModalHook &hook()
{
    static ModalHook h;
    return h;
}
} // namespace

void setModalHook(ModalHook h)
{
    hook() = std::move(h);
}

int showModal(QDialog *window)
{
    // Goes null if the dialog is deleted while it runs, so neither result() nor delete touches a
    // dead object.
    QPointer<QDialog> guard(window);
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    int result;
    if (hook()) {
        window->setModal(true);
        window->show();
        ModalHook h = hook(); // a copy: the hook may open further windows
        h(window);
        result = guard ? window->result() : QDialog::Rejected;
        if (guard && window->isVisible())
            window->done(QDialog::Rejected);
    } else {
        result = window->exec();
    }
    delete guard.data();
    return result;
}

} // namespace ui
