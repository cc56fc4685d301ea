#pragma once
#include <QString>

namespace db
{
class Connection;
}

// The sales per customer and goods category (customer_category_summary): the sale and return
// lines of the statistics (tempxsph, bz neither 'cj' nor 'ct') summed per day, kind, customer
// (ywf, absent: '') and the category of the line's goods item (spxx.lbid) — quantity, amount,
// profit and the number of lines. A line whose goods item is gone, or has no category, counts in
// no row, as a join of the lines with their goods gives it. The stock book adds and takes out
// the lines it writes and deletes (addStatisticsLines, below); triggers on spxx move a goods
// item's lines when it is added, deleted, renumbered or moved to another category, inside the
// writer's own transaction, whichever program writes. Reports of a category's sales per customer
// read it instead of the lines and their goods.
namespace stock
{

// The triggers on spxx that keep the summary (each made where missing): a new shop, a shop's
// upgrade. Rebuilding spxx drops them: make them again and rebuild the summary.
QString customerCategorySummaryTriggers();

// Makes every row of the summary again from the lines: a shop's upgrade (rebuildStatisticsSummaries
// rebuilds it with the other summaries). Runs inside the caller's write transaction.
void rebuildCustomerCategorySummary(db::Connection &c);

// The statement that adds `:sign` times the statistics lines selected by `where` (a condition on
// tempxsph, unqualified, with the caller's parameters) to the summary. Bind "sign" (1 or -1)
// besides the caller's parameters.
QString addToCustomerCategorySummarySql(const QString &where);

// The statement that deletes the summary rows left without lines on the days of the statistics
// lines selected by `where` (a condition on tempxsph, unqualified).
QString dropEmptyCustomerCategoryRowsSql(const QString &where);

} // namespace stock
