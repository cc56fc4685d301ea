#pragma once
#include <QString>

namespace shop
{

// The logged-in operator of this program.
//
// The back office's main window shows "操作员:" + the operator's name in its second status
// panel and hands that text here; the front counter hands its cashier label. Every operator
// column and log row takes currentOperator().
void setOperatorText(const QString &statusText);
QString operatorText();
// The operator's name: the text with every "操作员:" removed (ignoring letter case); a text
// without it is the name as it is.
QString currentOperator();

void setOperatorId(const QString &id);
QString operatorId();

} // namespace shop
