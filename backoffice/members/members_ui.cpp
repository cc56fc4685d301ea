#include "backoffice/members/members_ui.h"
#include "backoffice/members/logic/members_save.h"
#include "platform/db/error.h"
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
    if (!refused.field().isEmpty())
        if (auto *w = window->findChild<QWidget *>(refused.field()))
            w->setFocus();
}

bool attempt(QWidget *window, const std::function<void()> &write)
{
    try {
        write();
    } catch (const Refused &r) {
        showRefused(window, r);
        return false;
    } catch (const db::StepError &e) {
        ui::error(window, e.stepText());
        return false;
    } catch (const db::Error &e) {
        ui::error(window, e.message());
        return false;
    }
    return true;
}

QPushButton *pictureButton(QWidget *parent, const QString &name, int standardIcon, const QString &tip)
{
    auto *b = new QPushButton(parent);
    b->setObjectName(name);
    b->setIcon(parent->style()->standardIcon(QStyle::StandardPixmap(standardIcon)));
    b->setIconSize(QSize(32, 32));
    b->setToolTip(tip);
    b->setAutoDefault(false);
    b->setFlat(true);
    return b;
}

} // namespace members
