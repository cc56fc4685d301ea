/*
 * Loads a stored purchase receipt for the return window in two reads: the header first, which also
 * decides whether the receipt exists, then its lines.
 */
#include "backoffice/purchasing/logic/returned_receipt.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"

namespace purchasing
{

std::optional<ReturnedReceipt> readReturnedReceipt(db::Connection &c, const QString &number)
{
    // Left joins keep a receipt whose supplier or warehouse row is gone; the name is then NULL in
    // the result, and the receipt still counts as found.
    const db::Rows header =
        db::readAll(c,
                    QStringLiteral("SELECT jhd.id, jhd.ck, ckxx.ckmc, ghsxx.ghsmc FROM jhd LEFT JOIN ckxx ON ckxx.id = "
                                   "jhd.ck LEFT JOIN ghsxx ON ghsxx.id = jhd.ghs WHERE jhd.id = :id"),
                    {{QStringLiteral("id"), number}});
    if (header.isEmpty())
        return std::nullopt;
    ReturnedReceipt receipt;
    receipt.number = header.first().text(QStringLiteral("id"));
    receipt.warehouseId = header.first().integer(QStringLiteral("ck"));
    receipt.warehouse = header.first().text(QStringLiteral("ckmc"));
    receipt.supplier = header.first().text(QStringLiteral("ghsmc"));
    // The inner join leaves out lines whose goods no longer exist, as saveWholeReturn does, so the
    // list matches the lines a return would save. Values are appended by position and must follow
    // the field order of ReturnedReceiptLine.
    for (const db::Row &row :
         db::readAll(c,
                     QStringLiteral("SELECT jhsp.spid, spxx.spmc, spxx.dw, spxx.ggxh, spxx.ys, jhsp.dj, jhsp.sl, "
                                    "jhsp.zje FROM jhsp INNER JOIN spxx ON jhsp.spid = spxx.id WHERE jhsp.jhid = :id "
                                    "ORDER BY jhsp.id"),
                     {{QStringLiteral("id"), receipt.number}}))
        receipt.lines.append({row.text(QStringLiteral("spid")), row.text(QStringLiteral("spmc")),
                              row.text(QStringLiteral("dw")), row.text(QStringLiteral("ggxh")),
                              row.text(QStringLiteral("ys")), row.number(QStringLiteral("dj")),
                              row.number(QStringLiteral("sl")), row.number(QStringLiteral("zje"))});
    return receipt;
}

} // namespace purchasing
