/*
 * Keeps the values of the bill in progress and emits changed only when a setter really alters one,
 * so a listener may write back the value it has just read without starting a loop.
 */
#include "till/logic/bill.h"
#include "common/numbers.h"

namespace till
{

template <class T> void Bill::assign(T &field, const T &value)
{
    if (field == value)
        return;
    field = value;
    Q_EMIT changed();
}

void Bill::setNumber(const QString &number)
{
    assign(m_number, number);
}

// Both fields are set before the one signal; with two assign calls a listener would see the new id
// beside the old name.
void Bill::setCashier(const QString &id, const QString &name)
{
    if (m_cashierId == id && m_cashierName == name)
        return;
    m_cashierId = id;
    m_cashierName = name;
    Q_EMIT changed();
}

void Bill::setEmployee(const QString &name)
{
    assign(m_employee, name);
}

void Bill::setWarehouse(const QString &name)
{
    assign(m_warehouse, name);
}

void Bill::setRateText(const QString &text)
{
    assign(m_rateText, text);
}

double Bill::rate() const
{
    return shop::parseNumber(m_rateText).value_or(1.0);
}

void Bill::setMember(const Member &member)
{
    assign(m_member, member);
}

void Bill::setUnsavedLines(bool on)
{
    assign(m_unsavedLines, on);
}

void Bill::setRoundedOff(bool on)
{
    assign(m_roundedOff, on);
}

} // namespace till
