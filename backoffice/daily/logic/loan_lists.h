#pragma once
#include "backoffice/shared/logic/statement.h"

#include <QDate>
#include <QString>
#include <QVector>
#include <optional>

namespace db
{
class Connection;
} // namespace db

// The statements of the loan windows: the goods search and the line grid of the loan window,
// the outstanding lines of a customer in the return and conversion dialogs, and the three
// pages of the loan lists (by line, by customer, by goods) with their detail lists. Loan lines
// are valued at the goods' purchase price spxx.jj; pending lines (no date) never show.
namespace loans
{

// The filters of a page of the loan lists. Empty texts and absent ids add no condition.
struct LoanFilter {
    QDate from, to;                   // jhgl.rq between both days
    QString customerName;             // part of the customer name (LIKE)
    std::optional<qint64> customerId; // page 3: the customer picked
    QString goodsName;                // page 3: part of the goods name (LIKE)
    std::optional<qint64> warehouseId;
    std::optional<qint64> handlerId;
    bool includeCleared = false; // lines whose outstanding quantity is 0 too
};

// The goods of the loan window's search (every goods item for an empty text): id, spmc, dw,
// ggxh, ys, kc; name or short code containing the text.
lists::Statement loanGoods(db::Connection &c, const QString &text);
// The loan window's lines, by their ids: spmc, dw, sl, id, spid.
lists::Statement pendingLines(const QVector<qint64> &ids);
// The customers of the pickers: id, khmc.
lists::Statement customers();
// A customer's loan lines still out: spid, spmc, dw, ggxh, ys, sl (also as jhsl).
lists::Statement outstandingLines(qint64 customerId);

// Page 1: one row per loan line, with the loan's names and the cost price of the goods'
// stock row in the loan's warehouse (none without one).
lists::Statement loanLines(const LoanFilter &filter);
// The returns and conversions (jh "h") of a customer's goods in the period: hsl the quantity,
// zje hsl × jj. Rows without handler are listed too.
lists::Statement returnRows(qint64 customerId, const QString &spid, const QDate &from, const QDate &to);
// Page 2: per customer, jhsl, jhje and the customer's lwje (once per customer).
lists::Statement loansByCustomer(const LoanFilter &filter);
// Every loan line of a customer in the period, cleared ones included.
lists::Statement customerLoans(qint64 customerId, const QDate &from, const QDate &to);
// Page 3: per goods item, jhsl.
lists::Statement loansByGoods(const LoanFilter &filter);
// Every loan line of a goods item in the period, cleared ones included.
lists::Statement goodsLoans(const QString &spid, const QDate &from, const QDate &to);

} // namespace loans
