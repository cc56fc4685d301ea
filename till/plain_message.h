#pragma once
#include "platform/ui/msg.h"

namespace till
{

// A plain message of the till (its error codes and short notices): the program's name as the
// caption, an OK button.
inline void plainMessage(QWidget *parent, const QString &text)
{
    ui::information(parent, text, QStringLiteral("tillfront"));
}

} // namespace till
