#include "platform/ui/numedit.h"

#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace ui
{

NumEdit::NumEdit(QWidget *parent) : QLineEdit(parent)
{
    makeNumeric(this);
}

void makeNumeric(QLineEdit *edit)
{
    // ASCII digits only: other digit forms would not parse as numbers later.
    static const QRegularExpression number(QStringLiteral("[0-9]*\\.?[0-9]*"));
    edit->setValidator(new QRegularExpressionValidator(number, edit));
    edit->setInputMethodHints(edit->inputMethodHints() | Qt::ImhFormattedNumbersOnly);
}

} // namespace ui
