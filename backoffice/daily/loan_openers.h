#pragma once
#include <QString>

// What the loan windows ask of the window that opened them.
namespace loans
{

// The loan lists (Form35): the new-loan window runs its line query after each save, the
// return and conversion dialogs run it again after theirs.
class LoanListOpener
{
  public:
    virtual ~LoanListOpener() = default;
    // After a loan was saved: the query of page 1 (btn14 查询).
    virtual void queryLoanLines() = 0;
    // After a return or conversion: the line list again with the same filter.
    virtual void refreshLoanLines() = 0;
};

// The loan window (Form116) as the quantity dialog (Form117) writes to it.
class LoanLinesHost
{
  public:
    virtual ~LoanLinesHost() = default;
    // Adds a pending line (mode 0) or changes the quantity of the selected one (mode 1).
    // Shows a failure itself and returns false.
    virtual bool takeQuantity(bool change, const QString &spid, double quantity) = 0;
};

} // namespace loans
