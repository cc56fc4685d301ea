#pragma once
#include <QString>
#include <functional>

class QMessageBox;
class QWidget;

namespace ui
{

// Message boxes. Every box of the programs goes through here, so tests can read what was
// shown and press its buttons.
enum class Icon { Information, Warning, Error, Question };
enum class Buttons { Ok, YesNo, OkCancel, YesNoCancel };
enum class Answer { Ok, Yes, No, Cancel };

struct Shown {
    Icon icon;
    QString caption;
    QString text;
    Buttons buttons;
};

Answer message(QWidget *parent, Icon icon, const QString &caption, const QString &text, Buttons buttons = Buttons::Ok);

void information(QWidget *parent, const QString &text, const QString &caption = QStringLiteral("提示"));
void warning(QWidget *parent, const QString &text, const QString &caption = QStringLiteral("提示"));
void error(QWidget *parent, const QString &text, const QString &caption = QStringLiteral("错误"));
// Yes/No question; true for Yes.
bool askYesNo(QWidget *parent, const QString &text, const QString &caption = QStringLiteral("提示"));
// OK/Cancel confirmation; true for OK.
bool askOkCancel(QWidget *parent, const QString &text, const QString &caption = QStringLiteral("提示"));

// The answer of a box that has run: the button pressed (确定, 是, 否, 取消), or, closed without
// one, the answer that changes nothing.
Answer answerOf(const QMessageBox &box, Buttons buttons);

// Test hook: while set, a box is built exactly as it is shown, then handed to the hook instead
// of being run. The hook presses one of its buttons (or none: the box was closed without one);
// the answer comes from the pressed button through answerOf(), as it does for a box that ran.
using MessageHook = std::function<void(QMessageBox &box, const Shown &shown)>;
void setMessageHook(MessageHook hook);

} // namespace ui
