#pragma once
#include "backoffice/shared/logic/statement.h"

#include <QDate>
#include <QString>

// The statements of the purchase statistics: goods purchase statistics (Form21, the goods lines
// of receipts and returns) and employee purchase statistics (Form22, the documents with the
// employee who handled each). Each is built from fixed fragments; every value is bound. Dates
// are compared as "yyyy-mm-dd" texts, both ends included. A name left empty means all.
namespace statistics
{

using lists::Params;
using lists::Statement;

// ---- goods purchase statistics (Form21)

// The kinds of "单据类型：" in the order of the list: 所有单据, 进货单, 退货单.
enum class GoodsPurchaseKind { All = 0, Receipts = 1, Returns = 2 };

struct GoodsPurchaseFilter {
    QDate from, to;
    QString supplier;  // edt1: a whole supplier name
    QString handler;   // cbb1: an employee name (empty: 所有员工)
    QString warehouse; // cbb2: a warehouse name (empty: 所有仓库)
    GoodsPurchaseKind kind = GoodsPurchaseKind::All;
    QString goods; // edt2: part of a goods name or number
};

// One row per line of the period's receipts and returns (a return's quantity and amount
// negated): id, rq, ghsmc, spmc, ckmc, dw, jj, sl, zje, ggxh, ys, ygmc. Lines whose goods,
// supplier, warehouse or handler row is gone are left out. Receipt and return lines are joined
// with UNION ALL: two identical lines of one document both count in the sums.
Statement goodsPurchaseLines(const GoodsPurchaseFilter &filter);

// ---- employee purchase statistics (Form22)

// The kinds of "单据类型：" in the order of the list: 所有单据, 进货单, 退货单, 付款单.
enum class EmployeePurchaseKind { All = 0, Receipts = 1, Returns = 2, Payments = 3 };

struct EmployeePurchaseFilter {
    QDate from, to;
    QString supplier;  // edt1: a whole supplier name
    QString warehouse; // cbb1: a warehouse name (empty: 所有仓库); never limits the vouchers
    QString employee;  // cbb2: an employee name (empty: 所有员工)
    EmployeePurchaseKind kind = EmployeePurchaseKind::All;
};

// One row per document: rq, ygmc, ywlx ("采购进货", "采购退货", "现金"), dh, yfje, sfje, ckmc,
// ghsmc, czy, bz.
Statement employeePurchaseDocuments(const EmployeePurchaseFilter &filter);

// The goods lines of a document of that list by its ywlx: id, spmc, dw, jj, sl, zje, ggxh, ys
// and the document number (jhid or thid). A voucher ("现金") has none: an empty statement.
Statement employeePurchaseLines(const QString &ywlx, const QString &number);

// Dates as the statements bind them.
Params periodParams(const QDate &from, const QDate &to);

} // namespace statistics
