#pragma once
#include <QString>

class QLabel;
class QPushButton;
class QWidget;

// The controls of the till's windows, made with the object names that tests find them by.
namespace till::form
{

QLabel *label(QWidget *parent, const char *name, const QString &text = {});
// A button that Enter does not press: Enter belongs to the window's keys.
QPushButton *button(QWidget *parent, const char *name, const QString &text);

} // namespace till::form
