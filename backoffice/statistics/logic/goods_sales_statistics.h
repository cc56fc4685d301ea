#pragma once
#include "backoffice/shared/logic/statement.h"

#include <QDate>

// The read-only statements of the goods sales statistics (Form27): the sale and return lines
// of a period, the sales per goods item and per category, and the sales and purchases per
// supplier of the goods and per customer with their lines. Dates are "yyyy-mm-dd" texts, both
// ends included; every outside value is bound. Margins are profit / amount × 100, an amount of
// 0 counting 1.
namespace statistics
{

using lists::Statement;

// The documents the detail lists (cbb3).
enum class DocumentKinds {
    All,     // 所有单据: retail, wholesale and return lines
    Sales,   // 销售单: retail and wholesale lines
    Returns, // 退货单: return lines
};

struct DetailFilter {
    QDate from, to;
    DocumentKinds kinds = DocumentKinds::All;
    QString customer;  // khxx.khmc; empty: every customer
    QString warehouse; // ckxx.ckmc; empty: every warehouse
    QString handler;   // ygxx.ygmc; empty: every handler
};

// Rows: dh, rq, spid, spmc, ghsmc, dw, dj, sl, zje, lr, lrl, ygmc, ckmc, khmc, ggxh, ys, sccs;
// the profit at the goods' purchase price jj; return lines negative. Goods without a supplier
// are listed with an empty ghsmc. Every line counts, identical ones included. Its footer (n, sl,
// zje, lr) reads the sums kept per document (common/books/document_profit.h).
Statement salesDetail(const DetailFilter &filter);

// The footer margin of the detail from its sums: profit / amount rounded to four places, × 100,
// as plain decimals; "0" when either sum shows 0.
QString detailMargin(double profit, double amount);

// Rows: spid, spmc, ghsmc, sl, zje, lr, lrl, sccs: the sales (tempxsph 'xs', returns not
// counted) per goods item and name of the period, the profit at the goods' purchase price.
Statement salesSummary(const QDate &from, const QDate &to);

// Rows: name, sl, zje, lr, lrl: the same sales per goods category.
Statement salesByCategory(const QDate &from, const QDate &to);

// Rows: ghs, jhsl, jhje, xssl, xsje, wcl, lr, lrl: per supplier of the goods, the sales and
// customer returns against the purchases and purchase returns of the period; jhsl and wcl are
// empty for a supplier without purchases. `category` (lb.name) and `supplier` (ghsxx.ghsmc)
// limit when not empty. The sales are summed per goods item by the sales digest, the purchases
// read from their own index.
Statement salesBySupplier(const QDate &from, const QDate &to, const QString &category, const QString &supplier);

// Rows: djh, kdrq, spid, spmc, dj, sl, zje, lr, lrl, ggxh, ys, dw, ck, jbr, ywf: the sale and
// return lines of every date of the goods of the supplier named, goods item by goods item (each
// one's lines in the order they were written). Its footer sums them per goods item from the
// sales digest.
Statement supplierLines(const QString &supplier);

// Rows: ywf, sl, zje, lr, lrl: the sales and returns of the period per customer name (a line
// without a customer counts under an empty name). `category` (lb.name: every category of that
// name) and `customer` limit when not empty. Read from the sums the stock book keeps: over every
// category the statistics summaries, of a category the sums per customer and goods category
// (lines of goods that are gone or have no category count in none).
Statement salesByCustomer(const QDate &from, const QDate &to, const QString &category, const QString &customer);

// Rows: djh, kdrq, spid, spmc, dj, sl, zje, lr, lrl, dw, ggxh, ys, ck, jbr, ywf: the sale and
// return lines of the period (the whole last day) of the customer named (the empty name: the lines
// without one) whose goods item has a category, of `category` when not empty. The footer (row count as "n", sl,
// zje, lr) is read from the sums per customer and goods category.
Statement customerLines(const QDate &from, const QDate &to, const QString &customer, const QString &category);

} // namespace statistics
