#pragma once
#include <QString>

namespace db
{
class Connection;
}

// The profit of each sales document (document_profit): per retail sale (lsxsd), wholesale sale
// (pfxsd) and customer return (xsthd), Σ (dj − spxx.jj) × sl × dzl over the lines (lsxssp,
// pfxssp, xsthsp) that meet their goods item, exactly what a total over the document's lines
// joined with the goods gives; beside it the same lines' count, Σ sl, Σ zje and
// Σ (zje − sl × spxx.jj), and the header's date, handler, warehouse and customer. Triggers on the
// line tables, the headers and the goods keep it inside the writer's own transaction, whichever
// program writes, so the reports that list a period's documents with their profit read one row
// per document instead of every line, and their footers one range of an index.
namespace stock
{

// The table document_profit and the triggers that keep it (each made where missing), for a new
// shop and a shop's upgrade. Rebuilding a line table, a header table or spxx drops its triggers
// with it: make them again after such a rebuild and call rebuildDocumentProfits().
QString documentProfitScript();

// Makes every row of document_profit again from the lines: a shop's upgrade, the demo shop
// (written without the triggers). Runs inside the caller's write transaction.
void rebuildDocumentProfits(db::Connection &c);

// The profit of the document in the current row of header table `header` ("lsxsd", "pfxsd" or
// "xsthd", our own constants), 0 when it has none: an expression for a select list.
QString documentProfitOf(const QString &header);

// FROM and WHERE of a select over the rows `p` of the documents of header table `header` whose
// header is dated between :D1 and :D2 and names a handler, a warehouse and a customer that exist,
// joined as ygxx, ckxx and khxx for the caller's conditions on their names: the documents that
// the header joined with the three gives, each with the sums of its lines that meet their goods.
QString documentSumsOfPeriod(const QString &header);

} // namespace stock
