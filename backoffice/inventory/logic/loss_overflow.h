#pragma once
#include <QDate>
#include <QString>

#include "backoffice/shared/logic/statement.h"
#include "common/save_result.h"

namespace db
{
class Connection;
}
namespace shop
{
struct DocumentKind;
}

// Overflow and loss documents: goods a warehouse holds beyond its books (overflow, 商品报溢)
// or has lost (loss, 商品报损), entered as working lines (tmp, bz "BY" / "BS") and saved with
// their stock, month ledger, income or expense row and log row.
namespace inventory
{

enum class LossKind { Loss, Overflow };

// "商品报损" or "商品报溢": the type as the window names it.
QString kindText(LossKind kind);
// "报损" or "报溢".
QString shortText(LossKind kind);
// The working lines' kind tmp.bz: "BS" or "BY".
QString lineKind(LossKind kind);
const shop::DocumentKind &documentKind(LossKind kind);
// The fixed text of the saved header and lines: "盘点库存报损" or "盘点库存报溢".
QString documentRemark(LossKind kind);

// What the window holds when it saves.
struct LossOverflowEntry {
    LossKind kind = LossKind::Loss;
    QString number; // the number shown: the working lines' tmp.dh
    qint64 warehouse = 0;
    qint64 handler = 0;
    QString remark; // goes into the income or expense row only
    QString operatorName;
    QDate date; // the day of the save
};

// Saves the document in one transaction from the working lines of `entry.number`: the log
// row, the header (bsd / byd) and its lines (bssp / bysp), the warehouse's stock rows and the
// goods' total stock (a missing stock row is created), the month ledger row of the warehouse,
// one income or expense row (yyfy) valued at the goods' purchase prices, and the deletion of
// the working lines. Returns the number kept. Without lines it writes nothing and is refused
// with an empty message. A failure rolls everything back, lines and number stay, and is
// reported as "错误号:0x160001" (loss), "错误号：0x160003" (overflow) or "错误号：0x160004" (the
// deletion of the lines).
shop::SaveResult saveLossOverflow(db::Connection &c, const LossOverflowEntry &entry);

// ---- lines (the goods picker and its quantity dialog)

struct LineGoods {
    QString spid, spmc, dw, ggxh, ys;
};

// The message for a quantity that is not a number above 0: "请输入报损商品数量。" when adding,
// "请修改报损商品数量。" when changing (报溢 for an overflow).
QString quantityText(LossKind kind, bool adding);

// Adds a line of `goods` with the typed quantity to document `number`. Refused: a quantity that
// is not a number above 0, goods already among the lines
// ("选择商品已存在，请对该商品进行“修改数量”操作。"); failed: "错误号：0x940001".
shop::SaveResult addLine(db::Connection &c, LossKind kind, const QString &number, const LineGoods &goods,
                         const QString &quantity, const QString &operatorName);
// Changes the quantity of the line `idate` of document `number`. Refused as above; failed:
// "错误号：0x940002".
shop::SaveResult changeLineQuantity(db::Connection &c, LossKind kind, const QString &number, const QString &idate,
                                    const QString &quantity);

// The goods that have a stock row in warehouse `ck` with that row's quantity (id, spmc, dw,
// ggxh, ys, sl, ckmc); with a search text, those whose barcode, short code or name contains it
// (and with `alsoByCode`, whose code does).
lists::Statement warehouseGoods(qint64 ck, const QString &text = {}, bool alsoByCode = false);
// The lines of document `number` (spid, spmc, dw, ggxh, ys, sl, dh, idate).
lists::Statement documentWorkingLines(const QString &number);

// ---- queries of the saved documents

enum class QueryView { Documents, Lines, Details }; // 单据表, 汇总表, 明细表

// The documents of a period (spbs / spby), narrowed to a warehouse and a handler by name
// when given (the filter dialog).
lists::Statement documentList(LossKind kind, const QDate &from, const QDate &to, const QString &warehouse = {},
                              const QString &handler = {});
// Every line of the period's documents with its goods (hzbssp / hzbysp).
lists::Statement lineList(LossKind kind, const QDate &from, const QDate &to);
// Every line of the period with its document (bsspmx / byspmx).
lists::Statement detailList(LossKind kind, const QDate &from, const QDate &to);
// The lines of one document with their category and value (detail).
lists::Statement documentLines(LossKind kind, const QString &id);
// The header of one document (HZBSDJ / HZBYDJ).
lists::Statement documentHeader(LossKind kind, const QString &id);

} // namespace inventory
