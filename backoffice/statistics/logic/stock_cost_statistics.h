#pragma once
#include "backoffice/shared/logic/statement.h"

// The read-only statements of the stock cost statistics (Form23): the month ledger kcjs summed
// per month over a range of months, for every warehouse or one warehouse by name. Months are
// "yyyy-mm" texts compared as text, both ends included; rows of a warehouse that no longer
// exists are not counted.
namespace statistics
{

using lists::Statement;

// "yyyy-mm" from the texts of a year and a month box; a month of one digit gets a leading "0"
// (so "5" sorts as "05" between "04" and "06").
QString monthText(const QString &year, const QString &month);
// A month box's text padded to two digits ("5" → "05"); other texts as they are.
QString paddedMonth(const QString &month);

// Rows: rq, ckmc ("所有仓库" or the warehouse's name), sl, zje, cgsl, cgje, xssl, xsje, xslr, one
// per month that has ledger rows, in month order. `warehouse` empty: every warehouse summed.
Statement stockCost(const QString &fromMonth, const QString &toMonth, const QString &warehouse);

} // namespace statistics
