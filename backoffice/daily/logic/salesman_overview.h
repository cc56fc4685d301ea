#pragma once
#include "backoffice/shared/logic/statement.h"
#include "common/save_result.h"

#include <QDate>
#include <QString>
#include <QVector>
#include <optional>

namespace db
{
class Connection;
}

// The salesman overview (Form32) and its work log (Form109): one employee's data, the totals and
// the list of every document that names the employee as handler (jbr), of every date, the lines
// of one of them, the note kept on the employee (ygxx.bz) and the work log (ywyrz). Wholesale
// sales are not read here.
namespace daily
{

using lists::Statement;
using shop::SaveResult;

struct Salesman {
    qint64 id = -1;
    QString ygmc, zw, lxdh, lxdz, bz;
};

// Every employee (the picker), in the order stored: id, ygmc, zw, lxdh, lxdz, bz.
Statement salesmen();
// The first employee of that name; none when no employee has it. Throws db::Error.
std::optional<Salesman> salesmanNamed(db::Connection &c, const QString &name);
// The employee of a row of salesmen(). Throws db::Error.
std::optional<Salesman> salesmanWithId(db::Connection &c, qint64 id);

// The four totals over every document of the handler, each 0 without rows.
struct SalesmanTotals {
    double purchases = 0; // 采购金额: Σ jhd.yfje + Σ thd.yfje
    double paidByUs = 0;  // 我方已付: Σ jhd.sfje + Σ ghsfk.fkje + Σ thd.sfje
    double sales = 0;     // 销售金额: Σ lsxsd.yfje + Σ xsthd.yfje
    double paidToUs = 0;  // 客户已付: Σ khfk.fkje + Σ lsxsd.sfje + Σ xsthd.sfje
};
// Throws db::Error.
SalesmanTotals salesmanTotals(db::Connection &c, qint64 salesmanId);
// A total as the labels show it: the plain decimal text and "元" ("800元").
QString amountText(double amount);

// The handler's documents: djh, gk, ckmc, yfje, sfje, djlx ('采购进货', '采购退货', '现金',
// '商品销售', '销售退货'); a voucher has amount due 0 and its amount as paid.
Statement salesmanDocuments(qint64 salesmanId);
// The lines of a listed document, by its kind: spid, spmc, dw, dj, sl, zje. Vouchers ('现金')
// have none: an empty statement.
Statement salesmanDocumentLines(const QString &djlx, const QString &number);

// The work log of the employee: id, rq, nr.
Statement workLog(qint64 salesmanId);

// The note: "update ygxx set bz". Failed with "Error Code: 0x320002".
SaveResult saveNote(db::Connection &c, qint64 salesmanId, const QString &note);
// A new entry (rq "yyyy-mm-dd", nr, ywy). Refused without text ("请输入日志内容。") or without
// a salesman ("请选择业务员。").
SaveResult addLogEntry(db::Connection &c, qint64 salesmanId, const QDate &date, const QString &text);
// Changes the date and text of an entry. Refused without text.
SaveResult changeLogEntry(db::Connection &c, qint64 entryId, const QDate &date, const QString &text);
// Deletes an entry. Failed with "Error Code: 0x320003".
SaveResult deleteLogEntry(db::Connection &c, qint64 entryId);

} // namespace daily
