#pragma once
#include <QDate>
#include <QString>

namespace purchasing
{

// What the receipt's dialogs (goods picker, line dialog, new goods) need of the purchase
// receipt window: its number, under which they write its lines, its date, supplier and
// warehouse, and the operator.
struct ReceiptContext {
    QString number;    // lbl2
    QDate date;        // dtp1
    QString supplier;  // edt1
    QString warehouse; // cbb1
    QString operatorName;
};

} // namespace purchasing
