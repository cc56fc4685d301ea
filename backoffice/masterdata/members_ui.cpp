/*
 * Gives the member dialogs a common way to report refused input and to build flat icon buttons.
 */
#include "backoffice/masterdata/members_ui.h"
#include "backoffice/masterdata/members_save.h"
#include "platform/ui/msg.h"

#include <QPushButton>
#include <QStyle>
#include <QWidget>

namespace members {

void showRefused(QWidget *window, const Refused &refused)
{
    if (refused.errorBox())
        ui::error(window, refused.text(), refused.caption());
    else
        ui::information(window, refused.text(), refused.caption());
    // Runs after the message. The field is found by object name at any depth; an empty or unknown
    // name leaves the focus alone.
    if (!refused.field().isEmpty())
        if (auto *w = window->findChild<QWidget *>(refused.field()))
            w->setFocus();
}

QPushButton *pictureButton(QWidget *parent, const QString &name, int standardIcon, const QString &tip)
{
    auto *b = new QPushButton(parent);
    b->setObjectName(name);
    // The number is cast unchecked, so callers must pass a QStyle::StandardPixmap value.
    b->setIcon(parent->style()->standardIcon(QStyle::StandardPixmap(standardIcon)));
    b->setIconSize(QSize(32, 32));
    b->setToolTip(tip);
    b->setAutoDefault(false);
    b->setFlat(true);
    return b;
}

} // namespace members
