#pragma once
#include <QStringList>
#include <QVariant>

#include "backoffice/sales/logic/sale_document.h"
#include "backoffice/shared/logic/goods_list.h"
#include "backoffice/shared/logic/statement.h"

// The statements of the sales goods picker (Form77) and its quantity dialog (Form78).
namespace sales
{

using lists::ListStatement;
using lists::RowKey;

// The goods of one category (lbid), as entered.
ListStatement categoryGoods(qint64 categoryId);

// Every purchase receipt line with its goods, the latest receipt first.
ListStatement recentPurchases();

// The pending lines of a document (tmp.tag 0): what the open picker has picked.
ListStatement pickedLines(SaleKind kind, const QString &number);

// The lines of a document as its window lists them, in the order they were entered.
ListStatement documentLines(SaleKind kind, const QString &number);

// The retail sales of one goods item (the quantity dialog's 销售历史), the latest first.
ListStatement salesHistory(const QString &spid);

// The unit price the quantity dialog offers: the retail price (retail) or the wholesale price
// rounded to the cent with halves to the even digit (wholesale), as text.
QString offeredPrice(SaleKind kind, const QVariant &retailPrice, const QVariant &wholesalePrice);

} // namespace sales
