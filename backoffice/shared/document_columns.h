#pragma once
#include "backoffice/shared/query_grid.h"

#include <QVector>

// The column sets that several query windows show: one place for their titles, order,
// formats and footers.
namespace lists
{

// The goods lines of the document under the cursor: number, name, unit, price (its footer
// "合计："), quantity and amount summed, specification and colour.
QVector<ResultColumn> documentLineColumns();

// A list of purchase receipts with their money, kind, original number, handler, operator and
// remark; the number is titled `numberTitle` ("单号" or "单据号") and counted in the footer.
QVector<ResultColumn> purchaseDocumentColumns(const char *numberTitle);

// A list of returns: number, date (`dateField`), the party (`partyField` titled `partyTitle`),
// warehouse, money, kind, handler, operator and remark. A `countText` counts the documents
// under the number.
QVector<ResultColumn> returnDocumentColumns(const char *dateField, const char *partyField, const char *partyTitle,
                                            const char *countText = nullptr);

// The documents of a supplier's or a customer's account: party, date, number, kind, the money
// due, paid, owed and discounted, handler, operator and remark.
enum class AccountSide { Supplier, Customer };
QVector<ResultColumn> accountStatementColumns(AccountSide side);

} // namespace lists
