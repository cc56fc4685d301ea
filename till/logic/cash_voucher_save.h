#pragma once
#include "common/save_result.h"

#include <QString>

namespace db
{
class Connection;
}
namespace shop
{
struct DocumentKind;
}

// Cash put into the till or taken out of it: one crk row each, nothing else is booked.
namespace till
{

enum class CashKind {
    In,  // 入款: "RK", crk.cr "r"
    Out, // 出款: "CK", crk.cr "c"
};

const shop::DocumentKind &cashDocument(CashKind kind);

// Saves one voucher in its own transaction: crk.id keeps `preview` when no voucher holds it
// yet (else a new number is drawn), rq today, je the amount to the cent, cr "r" or "c", syy
// the cashier; czy stays empty. Saved with the number kept; a database failure is an Error
// result with the engine's message, and nothing is written.
shop::SaveResult saveCashVoucher(db::Connection &c, CashKind kind, const QString &preview, double amount,
                                 const QString &cashier);

} // namespace till
