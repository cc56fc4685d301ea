#pragma once
#include <QString>
#include <functional>

class QWidget;
class QPushButton;

namespace members
{

class Refused;

// Shows a refusal in its box (information or error, with its caption) and puts the focus on
// the control it names.
void showRefused(QWidget *window, const Refused &refused);

// Runs the write of a member window: a refusal is shown by showRefused, a failed step by its
// text and any other database failure by the engine's message. Returns whether it went through.
bool attempt(QWidget *window, const std::function<void()> &write);

// A picture button of a top panel: no caption, an icon and a tip.
QPushButton *pictureButton(QWidget *parent, const QString &name, int standardIcon, const QString &tip);

} // namespace members
