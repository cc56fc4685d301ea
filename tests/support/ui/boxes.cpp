/*
 * Answers a message box by finding a button by its text and clicking it. The wanted answer is
 * turned into a button text, tried first as it is and then as the answer of the same sense, and a
 * box that has neither fails the running test.
 */
#include "tests/support/ui/boxes.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTest>

namespace testing
{

QString buttonText(ui::Answer answer)
{
    switch (answer) {
    case ui::Answer::Ok:
        return QStringLiteral("确定");
    case ui::Answer::Yes:
        return QStringLiteral("是");
    case ui::Answer::No:
        return QStringLiteral("否");
    case ui::Answer::Cancel:
        return QStringLiteral("取消");
    }
    return {};
}

bool pressButton(QMessageBox &box, const QString &text)
{
    const QList<QAbstractButton *> buttons = box.buttons();
    for (QAbstractButton *button : buttons) {
        if (button->text() == text) {
            button->click();
            return true;
        }
    }
    return false;
}

namespace
{
// Pairs the answers both ways, so calling it twice gives back the first answer.
ui::Answer sameSense(ui::Answer answer)
{
    switch (answer) {
    case ui::Answer::Ok:
        return ui::Answer::Yes;
    case ui::Answer::Yes:
        return ui::Answer::Ok;
    case ui::Answer::No:
        return ui::Answer::Cancel;
    case ui::Answer::Cancel:
        return ui::Answer::No;
    }
    return answer;
}
} // namespace

void pressAnswer(QMessageBox &box, const ui::Shown &shown, std::optional<ui::Answer> answer)
{
    // A box of one button has only 确定, whatever the test meant to say to a question.
    const ui::Answer wanted = shown.buttons == ui::Buttons::Ok ? ui::Answer::Ok : answer.value_or(ui::Answer::Yes);
    // The second text is tried only when the first pressed nothing, so at most one button is
    // clicked. With No wanted on a box of 确定 and 取消, 否 is not found and 取消 is pressed.
    if (pressButton(box, buttonText(wanted)) || pressButton(box, buttonText(sameSense(wanted))))
        return;
    QTest::qFail(qPrintable(QStringLiteral("the box \"%1\" has no button %2").arg(shown.text, buttonText(wanted))),
                 __FILE__, __LINE__);
}

} // namespace testing
