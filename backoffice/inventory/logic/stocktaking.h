#pragma once
#include <QDate>
#include <QString>
#include <optional>

#include "backoffice/shared/logic/statement.h"
#include "common/save_result.h"

namespace db
{
class Connection;
}

// Stocktaking: physical counts of goods, one per goods item and warehouse (kcpd), and the
// correction that brings the books of one warehouse into line with its counts.
//
// The book quantity of a count is the warehouse's own stock kc.sl (0 without a stock row),
// never the goods' total over every warehouse.
namespace inventory
{

// ---- counts

// Whether goods `spid` has a count in warehouse `ck`.
bool hasCount(db::Connection &c, const QString &spid, qint64 ck);

// Enters the first count of goods `spid` in warehouse `ck`: the typed quantity (empty is 0).
// Refused: a quantity that is not a number of at least 0; failed: "错误号：0x170003".
shop::SaveResult enterCount(db::Connection &c, const QString &spid, qint64 ck, const QString &quantity,
                            const QString &operatorName);
// Adds the typed quantity (empty is 0) to the count of goods `spid` in warehouse `ck`.
shop::SaveResult addToCount(db::Connection &c, const QString &spid, qint64 ck, const QString &quantity);
// Sets the count of goods `spid` in warehouse `ck` to the typed quantity, a number of at least
// 0; anything else, or a failure, is "错误号:0x00090" and writes nothing.
shop::SaveResult changeCount(db::Connection &c, const QString &spid, qint64 ck, const QString &quantity);
// Deletes one count ("错误号:0x170004" on failure).
shop::SaveResult deleteCount(db::Connection &c, const QString &spid, qint64 ck);
// Deletes every count of warehouse `ck`.
shop::SaveResult clearCounts(db::Connection &c, qint64 ck);

// The progress of a warehouse's stocktaking: its stock rows and its counts.
struct Progress {
    qint64 goods = 0;
    qint64 counted = 0;
    qint64 open() const { return goods - counted; }
};
Progress progressOf(db::Connection &c, qint64 ck); // throws db::Error

// ---- lists

// The stock rows of every warehouse whose goods' code, name or short code contains `text`
// (the goods list of the count entry): id, spmc, dw, ggxh, ys, sl, ck, ckmc.
lists::Statement stockRowsMatching(const QString &text);
// The counts of warehouse `ck` with their book quantity kc: spid, spmc, kc, pdsl, ckmc, ck, dw,
// ggxh, ys, sccs, bz.
lists::Statement countList(qint64 ck);

// The stock rows whose goods have no count in the row's own warehouse, narrowed to one
// warehouse, one category and a text in the goods' name or code when given: id, spmc, kc (the
// row's stock), dw, ggxh, ys, sccs, bz, ckmc.
struct NotCountedFilter {
    std::optional<qint64> warehouse;
    std::optional<qint64> category;
    QString text;
};
lists::Statement notCountedList(const NotCountedFilter &filter);
// The error text of the not-counted list's variant (which conditions it has).
QString notCountedFailureText(const NotCountedFilter &filter);

// The counts of warehouse `ck` beside their book quantities: spid, spmc, kc, pdsl, and the
// difference and its value at the purchase price under the names `difference` ("yksl" or
// "pypk") and ykje.
lists::Statement gainsAndLosses(qint64 ck, const QString &difference);

// ---- correction

struct CorrectionEntry {
    qint64 warehouse = 0;
    QString warehouseName; // for the log text
    qint64 handler = 0;
    QString operatorName;
    QDate date;
};

// What a correction wrote: the overflow and loss numbers (empty when that document was not
// needed).
struct Correction {
    QString overflow, loss;
};

// Brings warehouse `entry.warehouse` into line with its counts in one transaction: one
// overflow document of the gains and one loss document of the losses (lines of |count − book|,
// each with the counting operator), the stock of each counted goods item moved by count − book
// in the warehouse and in total (so kc.sl becomes the count), a log row ("库存盘点修正" + the
// warehouse's name, then ",报溢单" / ",报损单" + each number written) and the month ledger row.
// The counts stay. Failures roll everything back and report "错误号:0x910001 更新数据失败。" to
// "错误号:0x910009 更新数据失败。" by step.
shop::SaveResult correctStock(db::Connection &c, const CorrectionEntry &entry, Correction *written = nullptr);

} // namespace inventory
