/*
 * Builds the message boxes in one place and turns the way a box was closed into an Answer. The
 * short calls such as warning() and askYesNo() go through message(), which fills the box, runs it
 * or gives it to the test hook, and reads the result through answerOf(). At load the unit also
 * registers itself to show the notices of sys, so its box calls serve units that know no windows.
 */
#include "platform/ui/msg.h"
#include "platform/sys/notice.h"

#include <QApplication>
#include <QMessageBox>

namespace ui
{

namespace
{
// A static inside a function is built on first use, so another unit's static initialiser may set
// the hook early.
MessageHook &hook()
{
    static MessageHook h;
    return h;
}

void addButtons(QMessageBox &box, Buttons buttons)
{
    // Each button is named twice: the standard button carries the meaning answerOf() reads, the
    // text is only what the user sees.
    switch (buttons) {
    case Buttons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        box.setButtonText(QMessageBox::Ok, QStringLiteral("确定"));
        break;
    case Buttons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setButtonText(QMessageBox::Yes, QStringLiteral("是"));
        box.setButtonText(QMessageBox::No, QStringLiteral("否"));
        break;
    case Buttons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.setButtonText(QMessageBox::Yes, QStringLiteral("是"));
        box.setButtonText(QMessageBox::No, QStringLiteral("否"));
        box.setButtonText(QMessageBox::Cancel, QStringLiteral("取消"));
        break;
    case Buttons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setButtonText(QMessageBox::Ok, QStringLiteral("确定"));
        box.setButtonText(QMessageBox::Cancel, QStringLiteral("取消"));
        break;
    }
}

QMessageBox::Icon boxIcon(Icon icon)
{
    switch (icon) {
    case Icon::Information:
        return QMessageBox::Information;
    case Icon::Warning:
        return QMessageBox::Warning;
    case Icon::Error:
        return QMessageBox::Critical;
    case Icon::Question:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}
// The notices of the units without windows (a list not read to its end, a converted shop) are
// shown in boxes in every program that shows boxes (this unit is linked into each of them).
const bool noticesShown = [] {
    // Runs before main(), so it only registers the lambda; activeWindow() is asked when a notice
    // comes. Errors get the active window as parent, other notices none.
    sys::setNoticeShower([](sys::Notice kind, const QString &text) {
        if (kind == sys::Notice::Error)
            error(QApplication::activeWindow(), text);
        else
            information(nullptr, text);
    });
    return true;
}();

} // namespace

void setMessageHook(MessageHook h)
{
    hook() = std::move(h);
}

Answer answerOf(const QMessageBox &box, Buttons buttons)
{
    // clickedButton() is null when no button was pressed; standardButton() then gives NoButton,
    // which falls to the default branch. With YesNo a closed box thus answers No, so askYesNo()
    // returns false.
    switch (box.standardButton(box.clickedButton())) {
    case QMessageBox::Ok:
        return Answer::Ok;
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Cancel:
        return Answer::Cancel;
    default:
        break;
    }
    // Closed without a button: the answer that changes nothing.
    switch (buttons) {
    case Buttons::YesNo:
        return Answer::No;
    case Buttons::OkCancel:
    case Buttons::YesNoCancel:
        return Answer::Cancel;
    // With a single OK there is nothing to refuse, so closing the box counts as pressing it.
    case Buttons::Ok:
        return Answer::Ok;
    }
    return Answer::Ok;
}

Answer message(QWidget *parent, Icon icon, const QString &caption, const QString &text, Buttons buttons)
{
    QMessageBox box(parent);
    box.setWindowTitle(caption);
    box.setText(text);
    box.setIcon(boxIcon(icon));
    addButtons(box, buttons);
    if (hook())
        hook()(box, Shown{icon, caption, text, buttons});
    else
        box.exec();
    return answerOf(box, buttons);
}

void information(QWidget *parent, const QString &text, const QString &caption)
{
    message(parent, Icon::Information, caption, text);
}

void warning(QWidget *parent, const QString &text, const QString &caption)
{
    message(parent, Icon::Warning, caption, text);
}

void error(QWidget *parent, const QString &text, const QString &caption)
{
    message(parent, Icon::Error, caption, text);
}

bool askYesNo(QWidget *parent, const QString &text, const QString &caption)
{
    return message(parent, Icon::Question, caption, text, Buttons::YesNo) == Answer::Yes;
}

bool askOkCancel(QWidget *parent, const QString &text, const QString &caption)
{
    return message(parent, Icon::Question, caption, text, Buttons::OkCancel) == Answer::Ok;
}

} // namespace ui
