#pragma once
#include "backoffice/shared/logic/statement.h"

#include <QDate>

// The statements of the sales query (Form11) and its condition search (Form84): the retail
// documents (lsxsd, front-counter bills "XS" included) and wholesale documents (pfxsd) of a
// period, their lines, and the list of lines with profit. Dates are compared as
// "yyyy-mm-dd" texts, both ends included.
namespace sales
{

using lists::Params;
using lists::Statement;

// Document rows: id, xsrq, khmc, ckmc, yfje, sfje, qk, yhje, djlx ("零售销售" or "批发销售"), bid,
// ygmc, czy, bz. A retail document owes yfje - sfje - its discount (none counts 0); a
// wholesale one yfje - sfje, and shows yhje 0 and an empty bid.

// The documents of the period.
Statement saleInquiry(const QDate &from, const QDate &to);

// The documents of the period whose number is `text`, together with every document of the
// customer named `text`, whatever its date.
Statement documentSearch(const QDate &from, const QDate &to, const QString &text);

// The condition search: the documents of the period, narrowed by each filter that is set
// (an empty text is not set): customer name, warehouse name, operator name.
struct DocumentFilter {
    QDate from;
    QDate to;
    QString customer;
    QString warehouse;
    QString operatorName;
};
Statement filteredDocuments(const DocumentFilter &filter);

// The goods lines of one document: spid, spmc, dw, dj, sl, zje, ggxh, ys; from pfxssp when
// the number contains "PF", else from lsxssp.
Statement documentLines(const QString &number);

// Every line of the period's documents: xsrq, xsid, spid, spmc, dj, sl, zje, lr, lrl, dw,
// ggxh, ys, ckmc, ygmc, khmc, sccs, bid. lr = (dj - spxx.jj) * sl, the profit against the
// goods' current purchase price; lrl = lr / zje * 100, with 1 in place of an amount of 0.
Statement saleLines(const QDate &from, const QDate &to);

// The profit rate under the line list, from the profit and amount totals as shown ("0.##"):
// profit / amount * 100 rounded to two decimals, halves to the even digit; "0" when the
// amount total is 0 or not a number.
QString profitRateText(const QString &profitTotal, const QString &amountTotal);

} // namespace sales
