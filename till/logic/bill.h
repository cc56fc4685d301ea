#pragma once
#include <QObject>
#include <QString>

namespace till
{

// The member of a bill, as the sale window shows it (empty for an ordinary sale).
struct Member {
    QString number;   // lbl14: hyxx.id
    QString name;     // lbl16: hyxx.mc
    QString level;    // lbl20: hyxx.jb, the level code
    QString points;   // lbl21: hyxx.jf
    QString discount; // lbl22: hyjbxx.zkl
    bool operator==(const Member &) const = default;
};

// The bill in progress at the till and who sells it. The sale window shows it and keeps it
// in step with its boxes; the windows that act on the bill read and change it here.
class Bill : public QObject
{
    Q_OBJECT
  public:
    explicit Bill(QObject *parent = nullptr) : QObject(parent) {}

    // lbl2: "XS" + "yymmddhhnnssz", drawn by the sale window.
    QString number() const { return m_number; }
    void setNumber(const QString &number);

    // lbl4: the signed-in cashier, as the operator check found the row.
    QString cashierId() const { return m_cashierId; }
    QString cashierName() const { return m_cashierName; }
    void setCashier(const QString &id, const QString &name);

    // cbb1 and cbb2: the employee who handles the sale and the warehouse it sells from.
    QString employee() const { return m_employee; }
    void setEmployee(const QString &name);
    QString warehouse() const { return m_warehouse; }
    void setWarehouse(const QString &name);

    // edt3: the rate given to each new line, as typed ("1" at start).
    QString rateText() const { return m_rateText; }
    void setRateText(const QString &text);
    // The rate as a number: 1 when the text is not one.
    double rate() const;

    // lbl14 to lbl22; they stay from bill to bill until changed.
    Member member() const { return m_member; }
    bool hasMember() const { return !m_member.number.isEmpty(); }
    void setMember(const Member &member);

    // Lines were written or edited since the window was shown: closing asks to save them.
    bool hasUnsavedLines() const { return m_unsavedLines; }
    void setUnsavedLines(bool on);
    // A rounding amount was typed since the last completed checkout.
    bool isRoundedOff() const { return m_roundedOff; }
    void setRoundedOff(bool on);

  Q_SIGNALS:
    void changed();

  private:
    template <class T> void assign(T &field, const T &value);

    QString m_number;
    QString m_cashierId;
    QString m_cashierName;
    QString m_employee;
    QString m_warehouse;
    QString m_rateText = QStringLiteral("1");
    Member m_member;
    bool m_unsavedLines = false;
    bool m_roundedOff = false;
};

} // namespace till
