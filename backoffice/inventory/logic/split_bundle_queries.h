#pragma once
#include <QDate>
#include <QString>

#include "backoffice/inventory/logic/split_bundle_save.h"
#include "backoffice/shared/logic/statement.h"

// The lists of the split and bundle window.
namespace inventory
{

// A page's component lines (tmp): spmc, dw, ggxh, ys, jj, sl, spid, zje, idate.
lists::Statement componentLines(const QString &number);

// The goods panel: goods with a stock row above 0 in the warehouse: id, spmc, ggxh, dw, ys, kc (the
// total stock), cbj (the warehouse row's cost price); with a search text, those whose name
// (`byName`) or code holds it.
lists::Statement mainGoodsChoices(db::Connection &c, qint64 warehouse, const QString &search = {}, bool byName = true);

// The component picker: goods with a stock row in the warehouse, whatever its quantity, except
// the main goods: id, spmc, dw, ggxh, ys, jj, sl; with a search text, those whose name or code
// holds it.
lists::Statement componentChoices(db::Connection &c, qint64 warehouse, const QString &mainGoods,
                                  const QString &search = {});

// The saved documents of a kind whose date lies in from..to, with a goods code part: id, rq,
// ckmc, spid, spmc, cbj, sl, zje, ygmc, czy, bz.
lists::Statement conversionDocuments(Conversion kind, const QDate &from, const QDate &to, const QString &goods);
// The lines of one saved document: spid, spmc, dj, sl, zje, dw, ggxh, ys.
lists::Statement conversionDocumentLines(Conversion kind, const QString &number);

} // namespace inventory
