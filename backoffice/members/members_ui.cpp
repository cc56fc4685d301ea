/*
 * Gives the member windows one way to run a write and show its outcome. attempt() passes the write
 * to shop::runWrite and shows a refusal through showRefused(), other failures through
 * lists::showSaveFailure.
 */
#include "backoffice/members/members_ui.h"
#include "backoffice/members/logic/members_save.h"
#include "backoffice/shared/save_report.h"
#include "common/save_result.h"
#include "platform/db/error.h"
#include "platform/ui/msg.h"

#include <QPushButton>
#include <QStyle>
#include <QWidget>
#include <optional>

namespace members
{

void showRefused(QWidget *window, const Refused &refused)
{
    if (refused.errorBox())
        ui::error(window, refused.text(), refused.caption());
    else
        ui::information(window, refused.text(), refused.caption());
    // The default field is a null string, which findChild would match with any child, so it is
    // skipped.
    if (!refused.field().isEmpty())
        if (auto *w = window->findChild<QWidget *>(refused.field()))
            w->setFocus();
}

bool attempt(QWidget *window, const std::function<void()> &write)
{
    // The runner gives a refusal's text; how a member window shows it travels with the refusal.
    std::optional<Refused> refused;
    const shop::SaveResult result = shop::runWrite([&] {
        try {
            write();
        } catch (const Refused &r) {
            // The result of runWrite has no caption, field or box kind, so the refusal is copied
            // here; rethrowing still lets the runner treat the write as refused.
            refused = r;
            throw;
        }
    });
    if (refused) {
        showRefused(window, *refused);
        return false;
    }
    return !lists::showSaveFailure(window, result);
}

QPushButton *pictureButton(QWidget *parent, const QString &name, int standardIcon, const QString &tip)
{
    auto *b = new QPushButton(parent);
    b->setObjectName(name);
    // Asks the parent for its style, so parent must not be null.
    b->setIcon(parent->style()->standardIcon(QStyle::StandardPixmap(standardIcon)));
    b->setIconSize(QSize(32, 32));
    b->setToolTip(tip);
    b->setAutoDefault(false);
    b->setFlat(true);
    return b;
}

} // namespace members
