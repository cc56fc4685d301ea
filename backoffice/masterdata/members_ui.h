#pragma once
#include <QString>

class QWidget;
class QPushButton;

namespace members {

class Refused;

// Shows a refusal in its box (information or error, with its caption) and puts the focus on
// the control it names.
void showRefused(QWidget *window, const Refused &refused);

// A picture button of a top panel: no caption, an icon and a tip.
QPushButton *pictureButton(QWidget *parent, const QString &name, int standardIcon, const QString &tip);

} // namespace members
