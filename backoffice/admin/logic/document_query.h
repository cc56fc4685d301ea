#pragma once
#include <QString>
#include <QStringList>

// The statements of the document query: one list of documents of eight kinds found by
// number or remark, and the goods lines of one document.
namespace admin
{

enum class DocumentSearch {
    All,      // every document
    ByNumber, // number contains the text (parameter :id)
    ByRemark, // remark contains the text (parameter :bz)
};

// The kinds in list order: "采购进货单", "采购退货单", "零售销售单", "批发销售单", "销售退货单",
// "库存调拨单", "库存报损单", "库存报溢单".
QStringList documentKinds();

// The list: columns djh, djrq, djlx, gk, ckmc, yfje, sfje, ygmc, bid, bz. A document is
// listed even when its supplier, customer, warehouse or handler row is gone.
// `orderColumn` must be one of the list's columns (anything else sorts by djh).
QString documentListSql(DocumentSearch search, const QString &orderColumn = QStringLiteral("djh"),
                        bool descending = false);

// The goods lines of one document of the kind (parameter :id): spid, spmc, dw, ggxh, ys,
// dj, sl, zje. Empty for an unknown kind.
QString documentLinesSql(const QString &kind);

} // namespace admin
