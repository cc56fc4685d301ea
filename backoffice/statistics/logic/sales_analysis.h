#pragma once
#include "backoffice/shared/logic/statement.h"

#include <QDate>
#include <functional>

namespace db
{
class Connection;
}

// The read-only figures of the sales business analysis (Form29): the composite analysis of a
// period, the day rows of tempyyfx and the month rows of kcjs. Days are "yyyy-mm-dd" texts,
// months "yyyy-mm"; both ends of a period are included.
namespace statistics
{

using lists::Statement;

// Receives one figure of the composite analysis: the name of its value label (lbe2 … lbe64)
// and its text.
using FigureSink = std::function<void(const char *label, const QString &text)>;

// The composite analysis of the days `from` to `to`: the figures of purchasing, sales,
// transfers, losses and overflows, stock, supplier and customer payments and the sales cost,
// profit and margin, handed to `sink` one by one in the order they are read. Throws db::Error
// at the first failing statement; the figures handed over before it stay handed over.
void compositeAnalysis(db::Connection &connection, const QDate &from, const QDate &to, const FigureSink &sink);

// The margin text of the composite page from the profit and cost figures as read (empty
// texts where the period has no retail sale): profit / (profit + cost) × 100 to two places
// followed by "%"; "%" alone without sales; "0%" when profit plus cost is 0.
QString compositeMargin(const QVariant &profit, const QVariant &cost);

// Rows: rq, cgsl, cgje, xssl, xsje, xscb, xslr, lrl (xslr / xsje × 100, a zero amount counting
// 1): the stored day rows of the period in day order.
Statement dailyAnalysis(const QDate &from, const QDate &to);

// Rows: tjrq, sl, zje, cgsl, cgje, xssl, xsje, xscb, xslr, lrl: the month ledger of every
// warehouse summed per month from `fromMonth` to `toMonth` ("yyyy-mm"), in month order.
Statement monthlyAnalysis(const QString &fromMonth, const QString &toMonth);

// The day of the week in Chinese ("星期一" … "星期日"), whatever the locale.
QString chineseWeekday(const QDate &day);

} // namespace statistics
