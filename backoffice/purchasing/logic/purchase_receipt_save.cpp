/*
 * Turns the working lines kept under one receipt number into a stored purchase receipt and carries
 * its quantities and money into the related books. The save checks the typed fields, opens a
 * transaction, reads lines, totals and ids, and refuses on what it read before the first write.
 * The writes follow as steps that share the lines, the totals and the final document number
 * through captured references, so a step that sets one must stay ahead of those using it. The last
 * step deletes the working lines and commits.
 */
#include "backoffice/purchasing/logic/purchase_receipt_save.h"

#include "common/docno.h"
#include "common/errors.h"
#include "common/id_by_name.h"
#include "common/log.h"
#include "common/numbers.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QVariant>

using shop::idByName;

namespace purchasing
{

namespace
{

SaveResult refused(const QString &text)
{
    return SaveResult::refused(text);
}

// The working lines of the receipt whose goods exist, in the order they were entered.
const char *kLinesFrom = "FROM tmp INNER JOIN spxx ON spxx.id = tmp.spid WHERE tmp.dh = :dh";

} // namespace

// Trims before testing for empty, so a box holding just blanks counts as 0. No sign check is made
// here; the two saves reject amounts below 0 themselves.
std::optional<double> paidAmount(const QString &typed)
{
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return 0.0;
    return shop::parseMoney(text);
}

QString saveFailureText(const QString &code)
{
    // Puts the prefix in front of a bare step code such as 0x0674, whereas returnFailureText
    // expects a text that already contains it.
    return shop::withSupport(QStringLiteral("错误号: ") + code, shop::LfCrLfCr,
                             QStringLiteral("请重试或将错误号发送至 "),
                             QStringLiteral("，给您带来的不便我们深表歉意。"));
}

SaveResult saveReceipt(db::Connection &c, const ReceiptEntry &entry)
{
    const QString supplier = entry.supplier.trimmed();
    const QString warehouse = entry.warehouse.trimmed();
    const QString handler = entry.handler.trimmed();
    if (supplier.isEmpty())
        return refused(QStringLiteral("供货商不能为空."));
    if (warehouse.isEmpty())
        return refused(QStringLiteral("收货仓库不能为空."));
    if (handler.isEmpty())
        return refused(QStringLiteral("经办人不能为空"));
    const std::optional<double> paidValue = paidAmount(entry.paid);
    if (!paidValue || *paidValue < 0)
        return refused(shop::notANumberText(QStringLiteral("实付金额")));
    // Rounded like the total below, so that paid and payable are compared as two rounded figures
    // and not against a raw sum of doubles.
    const double paid = shop::roundMoney(*paidValue);
    // Finds the working lines for the reads, the goods' purchase counts and the deletion. It keeps
    // entry.number even when the stored receipt gets another number.
    const db::Params receiptLines{{QStringLiteral("dh"), entry.number}};

    db::Steps steps;
    return shop::wordFailure(
        shop::runSave(
            [&]() -> shop::SaveResult {
                // The refusals below return without reaching t.commit(), and no write has been
                // made by then.
                db::Transaction t(c);
                // An empty optional means that the name was not found. The ids are dereferenced
                // after the three refusals below have ruled that out.
                std::optional<qint64> supplierId, warehouseId, handlerId;
                db::Rows lines;
                double quantity = 0, amount = 0;
                steps.run(QString(), [&] {
                    supplierId = idByName(c, "ghsxx", "ghsmc", supplier);
                    // Read whole before the first write.
                    lines = db::readAll(
                        c,
                        QStringLiteral("SELECT tmp.spid, tmp.spmc, tmp.jm, tmp.dw, tmp.ggxh, tmp.sl, tmp.jj, "
                                       "tmp.cbj, tmp.czy, spxx.ys AS goods_colour, tmp.zje ") +
                            QString::fromUtf8(kLinesFrom) + QStringLiteral(" ORDER BY tmp.rowid"),
                        receiptLines);
                    // Uses the same FROM text as the line read, so both cover the same rows.
                    // SQLite's total() yields 0.0 for an empty set, and an aggregate without GROUP
                    // BY still returns one row, so first() is valid even with no lines.
                    const db::Rows totals =
                        db::readAll(c,
                                    QStringLiteral("SELECT total(tmp.sl) AS sl, total(tmp.zje) AS zje ") +
                                        QString::fromUtf8(kLinesFrom),
                                    receiptLines);
                    quantity = totals.first().number(QStringLiteral("sl"));
                    amount = shop::roundMoney(totals.first().number(QStringLiteral("zje")));
                });
                steps.run(QStringLiteral("0x0673"), [&] {
                    warehouseId = idByName(c, "ckxx", "ckmc", warehouse);
                    handlerId = idByName(c, "ygxx", "ygmc", handler);
                });
                if (lines.isEmpty())
                    return refused(QStringLiteral("入库前请添加商品。"));
                if (!supplierId)
                    return refused(QStringLiteral("供货商“%1”不存在，请重新选择。").arg(supplier));
                if (!warehouseId)
                    return refused(QStringLiteral("收货仓库“%1”不存在，请重新选择。").arg(warehouse));
                if (!handlerId)
                    return refused(QStringLiteral("经办人“%1”不存在，请重新选择。").arg(handler));
                // With 100 payable and 80 paid, for example, the save stops here while the choice
                // is still None.
                if (stock::needsShortfallChoice(amount, paid, entry.shortfall))
                    return refused(QStringLiteral("实付金额小于应付金额，请选择处理方式。"));

                steps.run(QStringLiteral("0x0673"), [&] {
                    // In SQL NULL + 1 is NULL, so ifnull is what lets a supplier with no count yet
                    // go to 1; a count of 4 goes to 5.
                    db::exec(c, QStringLiteral("UPDATE ghsxx SET pl = ifnull(pl, 0) + 1 WHERE id = :id"),
                             {{QStringLiteral("id"), *supplierId}});
                });
                QString number;
                steps.run(QStringLiteral("0x0674"), [&] {
                    // The stored rows take the number returned here, while the working lines are
                    // still found by entry.number. The two may differ, so do not exchange them in
                    // the steps below.
                    number = shop::keepOrDrawDocumentNumber(c, shop::documents::PurchaseReceipt, entry.number);
                    const std::optional<double> discount = stock::headerDiscount(amount, paid, entry.shortfall);
                    db::Query header(
                        c,
                        QStringLiteral("INSERT INTO jhd (id, ghs, ck, jhrq, yfje, sfje, jbr, bz, czy, bid, yhje) "
                                       "VALUES (:id, :ghs, :ck, :jhrq, :yfje, :sfje, :jbr, :bz, :czy, :bid, :yhje)"));
                    header.bind(QStringLiteral("id"), number);
                    header.bind(QStringLiteral("ghs"), *supplierId);
                    header.bind(QStringLiteral("ck"), *warehouseId);
                    header.bind(QStringLiteral("jhrq"), entry.date);
                    header.bindNumber(QStringLiteral("yfje"), amount);
                    header.bindNumber(QStringLiteral("sfje"), paid);
                    header.bind(QStringLiteral("jbr"), *handlerId);
                    header.bind(QStringLiteral("bz"), entry.remark);
                    header.bind(QStringLiteral("czy"), entry.operatorName);
                    header.bind(QStringLiteral("bid"), entry.supplierDocument);
                    // No discount is stored as NULL, which keeps it apart from a discount of 0.
                    header.bind(QStringLiteral("yhje"), discount ? QVariant(*discount) : QVariant());
                    header.exec();
                });
                steps.run(QStringLiteral("0x0675"), [&] {
                    const int written =
                        db::exec(c,
                                 QStringLiteral("INSERT INTO jhsp (jhid, spid, dj, sl, zje, czy) SELECT :id, "
                                                "tmp.spid, tmp.jj, tmp.sl, tmp.zje, tmp.czy ") +
                                     QString::fromUtf8(kLinesFrom) + QStringLiteral(" ORDER BY tmp.rowid"),
                                 {{QStringLiteral("id"), number}, {QStringLiteral("dh"), entry.number}});
                    // The insert selects with the same FROM as the earlier read, so the counts
                    // should agree. If 3 lines were read and 2 written, the throw stops the save
                    // before the commit.
                    if (written != lines.size())
                        throw db::Error(QStringLiteral("进货单的商品明细未能全部写入。"));
                });
                steps.run(QStringLiteral("0x0676"), [&] {
                    QVector<stock::StockChange> changes;
                    for (const db::Row &line : std::as_const(lines)) {
                        // Falls back to jj just when cbj is NULL: with cbj NULL and jj 12.5 the
                        // cost is 12.5, but a cbj of 0 stays 0.
                        const QVariant cost = line.value(QStringLiteral("cbj"));
                        changes.append({line.text(QStringLiteral("spid")), line.number(QStringLiteral("sl")),
                                        cost.isNull() ? line.number(QStringLiteral("jj")) : cost.toDouble()});
                    }
                    stock::moveStock(c, *warehouseId, changes);
                });
                steps.run(QStringLiteral("0x0677"), [&] { stock::recomputeLedgerOfEveryWarehouse(c, entry.date); });
                steps.run(QStringLiteral("0x0676"), [&] {
                    stock::Figures purchases;
                    purchases.cgsl = quantity;
                    purchases.cgje = amount;
                    stock::addToLedger(c, entry.date, *warehouseId, purchases);
                });
                steps.run(QStringLiteral("0x0679"), [&] {
                    shop::writeLog(c, QStringLiteral("增加进货单%1,共%2种商品").arg(number).arg(lines.size()),
                                   entry.operatorName);
                });
                // Reads tmp, so it has to run before the deletion. The outer WHERE limits the
                // update to goods on the receipt; without it other goods would be rewritten too, a
                // NULL count becoming 0.
                steps.run(QStringLiteral("0x0670"), [&] {
                    // Each line counts: two lines of one goods item are two purchases of it.
                    db::exec(c,
                             QStringLiteral(
                                 "UPDATE spxx SET cgpl = ifnull(cgpl, 0) + (SELECT count(*) FROM tmp WHERE tmp.dh = "
                                 ":dh AND tmp.spid = spxx.id) WHERE id IN (SELECT spid FROM tmp WHERE dh = :dh)"),
                             receiptLines);
                });
                steps.run(QStringLiteral("0x067B"), [&] {
                    QVector<stock::MovementRow> movements;
                    for (const db::Row &line : std::as_const(lines))
                        movements.append({line.text(QStringLiteral("spid")), line.text(QStringLiteral("spmc")),
                                          line.number(QStringLiteral("sl"))});
                    stock::writeMovements(c, entry.date, stock::Movement::Purchase, movements, entry.operatorName);
                });
                steps.run(QStringLiteral("0x067C"), [&] {
                    QVector<stock::StatisticsLine> statistics;
                    // The names jj and goods_colour must match columns of the line read above. The
                    // factor is 1 here and -1 for a return, and czy comes from the line itself,
                    // not from entry.operatorName.
                    for (const db::Row &line : std::as_const(lines))
                        statistics.append(
                            stock::statisticsLineFrom(line, line.text(QStringLiteral("czy")), 1,
                                                      {QStringLiteral("jj"), QStringLiteral("goods_colour")}));
                    stock::writeStatisticsLines(
                        c, {QStringLiteral("CJ"), number, entry.date, handler, warehouse, supplier}, statistics);
                    stock::Figures purchases;
                    purchases.cgsl = quantity;
                    purchases.cgje = amount;
                    stock::addToDayTotals(c, entry.date, purchases, entry.operatorName);
                });
                steps.run(QStringLiteral("0x067D"), [&] {
                    // The money that changed hands: what was paid, not the receipt's amount (a later
                    // payment voucher pays a debt).
                    stock::CashEntry cash;
                    cash.date = entry.date;
                    cash.did = number;
                    cash.dlx = QStringLiteral("采购进货");
                    // Negative because money leaves: a receipt of 100 with 80 paid books -80. A
                    // return books its refund as a positive amount.
                    cash.amount = -paid;
                    cash.jbr = handler;
                    cash.gkmc = supplier;
                    cash.ckmc = warehouse;
                    cash.bz = entry.remark;
                    stock::bookCash(c, cash);
                });
                steps.run(QStringLiteral("0x067E"), [&] {
                    db::exec(c, QStringLiteral("UPDATE ygxx SET cgs = ifnull(cgs, 0) + 1 WHERE id = :id"),
                             {{QStringLiteral("id"), *handlerId}});
                });
                // Deletion and commit share a step, so a failure of either is reported as 0x067F.
                // The deletion goes by dh alone and so also removes working lines whose goods no
                // longer exist, which the join left out of the receipt.
                steps.run(QStringLiteral("0x067F"), [&] {
                    db::exec(c, QStringLiteral("DELETE FROM tmp WHERE dh = :dh"), receiptLines);
                    t.commit();
                });
                return SaveResult::saved(number);
            },
            &steps, QString()),
        saveFailureText);
}

} // namespace purchasing
