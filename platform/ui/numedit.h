#pragma once
#include <QLineEdit>

namespace ui
{

// A line edit for amounts and quantities: digits, the editing keys and one decimal point.
// Letters, a second point and pasted text that is not such a number are refused.
class NumEdit : public QLineEdit
{
    Q_OBJECT
  public:
    explicit NumEdit(QWidget *parent = nullptr);
};

// Makes an existing line edit (e.g. one built by a form) accept numbers only, as NumEdit.
void makeNumeric(QLineEdit *edit);

} // namespace ui
