#pragma once
#include <QString>
#include <functional>

class QWidget;

namespace ui {

// Message boxes. Every box of the programs goes through here, so tests can read what
// was shown and script the answer instead of blocking on a real box.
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

// Test hook: while set, boxes are not shown; the hook records them and gives the answer.
using MessageHook = std::function<Answer(const Shown &)>;
void setMessageHook(MessageHook hook);

} // namespace ui
