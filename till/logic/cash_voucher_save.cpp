/*
 * Stores cash put in or taken out as one crk row. The kind picks both the number series, through
 * cashDocument, and the letter in cr; the number used is handed back because it can differ from
 * the preview.
 */
#include "till/logic/cash_voucher_save.h"
#include "common/dateformat.h"
#include "common/docno.h"
#include "common/numbers.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/sys/clock.h"

namespace till
{

const shop::DocumentKind &cashDocument(CashKind kind)
{
    return kind == CashKind::In ? shop::documents::CashIn : shop::documents::CashOut;
}

shop::SaveResult saveCashVoucher(db::Connection &c, CashKind kind, const QString &preview, double amount,
                                 const QString &cashier)
{
    return shop::runSave([&] {
        db::Transaction t(c);
        // Settled in the same transaction as the insert, so choosing the number and using it are
        // one unit.
        const QString number = shop::keepOrDrawDocumentNumber(c, cashDocument(kind), preview);
        db::exec(c, QStringLiteral("INSERT INTO crk (id, rq, je, cr, syy) VALUES (:id, :rq, :je, :cr, :syy)"),
                 {{QStringLiteral("id"), number},
                  {QStringLiteral("rq"), shop::formatDateTime(sys::Clock::now(), QStringLiteral("yyyy-mm-dd"))},
                  {QStringLiteral("je"), shop::roundMoney(amount)},
                  {QStringLiteral("cr"), kind == CashKind::In ? QStringLiteral("r") : QStringLiteral("c")},
                  {QStringLiteral("syy"), cashier}});
        t.commit();
        return shop::SaveResult::saved(number);
    });
}

} // namespace till
