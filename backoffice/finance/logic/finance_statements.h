#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

#include "backoffice/shared/logic/statement.h"

namespace db
{
class Connection;
}

// What the finance window reads: the lists of its tabs as statements, and the statements and
// charts of its "财务报表" tab computed as values. Nothing here writes.
namespace finance
{

// ---- lists

// Tab "费用及收入": one row per type (lx) and direction (sc) with journal rows in the range,
// summed (zje, expenses negative), with the type's remark (bz); expenses first.
lists::Statement typeSummary(const QDate &from, const QDate &to);
// The rows of one type in the range (rq, je, jbr the handler's name or empty, czy, bz).
lists::Statement typeDetail(const QDate &from, const QDate &to, const QString &type, const QString &direction);
// Tab "现金银行": the accounts (id, kmmc, zje, bz) and the journal of one account in the range.
lists::Statement accountList();
lists::Statement accountJournal(const QDate &from, const QDate &to, const QString &account);
// Tab "固定资产": the journal in the range.
lists::Statement assetJournal(const QDate &from, const QDate &to);
// The fixed-asset totals of gdzc row 1: opening amount and total (0 when missing).
struct AssetTotals {
    double opening = 0;
    double total = 0;
};
AssetTotals assetTotals(db::Connection &c);

// Page "应收应付表": suppliers and customers with what they owe (wldw, dwlx, ysje, yfje).
lists::Statement partnerList();
// The purchase receipts of a supplier ("供货商") or the retail sales of a customer ("客户") in
// the range.
lists::Statement partnerDocuments(const QString &kind, const QString &name, const QDate &from, const QDate &to);

// ---- statements (tree rows: a section "[…]" or an item indented by three blanks)

struct StatementRow {
    QString text;
    QString inRange; // empty for a section
    QString overall;
};

// The figures of "经营情况表".
struct BusinessFigures {
    double salesIncome = 0, salesIncomeAll = 0;
    double otherIncome = 0, otherIncomeAll = 0;
    double salesCost = 0, salesCostAll = 0;
    double otherExpense = 0, otherExpenseAll = 0;
    double profit() const { return salesIncome + otherIncome - salesCost - otherExpense; }
    double profitAll() const { return salesIncomeAll + otherIncomeAll - salesCostAll - otherExpenseAll; }
};
BusinessFigures businessFigures(db::Connection &c, const QDate &from, const QDate &to);
QVector<StatementRow> businessRows(const BusinessFigures &figures);
// The detail of an item row of "经营情况表" in the range (rq, sm, je, ygmc, bz); none for the
// other rows (a section, "   利润").
std::optional<lists::Statement> businessDetail(const QString &row, const QDate &from, const QDate &to);

// "资产负债表" of a month (rows with "期末金额" in `inRange`).
QVector<StatementRow> balanceRows(db::Connection &c, int year, int month);

// ---- charts

struct Bars {
    QStringList labels;
    QVector<double> values;
    QVector<int> colours; // colour numbers, low byte red
};
// "收入图例": 销售收入 (all dates) then one bar per income type.
Bars incomeBars(db::Connection &c);
// "支出图例": 销售成本 (all dates) then one bar per expense type (negative).
Bars expenseBars(db::Connection &c);
// "按月利润": the month ledger's profit per month from `from` to `to` ("yyyy-mm").
Bars monthlyProfit(db::Connection &c, const QString &from, const QString &to);
// "按月费用": per expense type, its sum over every day of the months.
Bars monthlyExpenses(db::Connection &c, const QString &from, const QString &to);

// "yyyy-mm" of a year and a month box's text (padded to two digits).
QString monthKey(int year, int month);

} // namespace finance
