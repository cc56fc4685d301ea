/*
 * Books a customer's receipt of money and deletes customer documents: sales, returns and receipts.
 * Each save or deletion runs inside shop::runSave() with one transaction, split into steps that
 * carry their own error code, and commits in its last step, so an earlier failure leaves nothing
 * half booked. The kind of a document is read from the letters in its number, and both the
 * confirmation question and the deletion rely on that same reading. Deleting undoes the bookings
 * under today's date before the document's own rows go.
 */
#include "backoffice/sales/logic/customer_account_save.h"

#include "backoffice/sales/logic/sale_document.h"
#include "common/books/stock_book.h"
#include "common/docno.h"
#include "common/errors.h"
#include "common/id_by_name.h"
#include "common/log.h"
#include "common/numbers.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/sys/clock.h"

#include <QVariant>

namespace sales
{

namespace
{

SaveResult refused(const QString &message)
{
    return SaveResult::refused(message);
}

// A document deleted meanwhile (by another window or program).
QString goneText(const QString &number)
{
    return QStringLiteral("单据“%1”已不存在。").arg(number);
}

// Deletions use the FullWidth prefix for their codes, while saveVoucher() builds its own with
// ColonBlank.
QString deletionCode(const char *step)
{
    return shop::errorCode(shop::ErrorPrefix::FullWidth, QLatin1String(step));
}

// Gives back to their accounts the money that the journal rows of document `did` booked, and
// deletes those rows.
// ---- sale and return deletions

struct DeletionSteps {
    // The error code of each deletion step, in the order deleteDocument() runs them. planOf()
    // fills them by position, so a field moved or inserted here shifts the codes of those after
    // it.
    QString stock, ledger, log, totalStock, movements, statistics, dayTotals, handlerCount, lines, header;
};

// What differs between the document kinds, so that deleteDocument() can be one routine. The table
// names are fixed literals because they are put into the SQL text, where a name cannot be a bound
// value.
struct DeletionPlan {
    const char *lineTable;
    const char *headerTable;
    // UTF-8 text whose %1 takes the document number.
    const char *logText;
    // +1: a sale goes (stock back in, sales figures lowered); -1: a return goes.
    int sign;
    stock::Movement movement;
    DeletionSteps steps;
};

// Retail sales are the default branch. Receipt and None would land there too, so
// deleteCustomerDocument() has to sort them out first.
DeletionPlan planOf(DocumentKind kind)
{
    switch (kind) {
    case DocumentKind::WholesaleSale:
        return {"pfxssp",
                "pfxsd",
                "删除批发销售单%1 ",
                1,
                stock::Movement::Sale,
                {deletionCode("100012"), deletionCode("100013"), deletionCode("100013"), deletionCode("100014"),
                 deletionCode("100015"), deletionCode("100016"), deletionCode("100017"), deletionCode("100018"),
                 deletionCode("100019"), deletionCode("100020")}};
    // Takes the customer's goods out of stock again, hence the sign -1 and the CustomerReturn
    // movement.
    case DocumentKind::Return:
        return {"xsthsp",
                "xsthd",
                "删除销售退货单%1 ",
                -1,
                stock::Movement::CustomerReturn,
                {deletionCode("100021"), deletionCode("100022"), deletionCode("100023"), deletionCode("100024"),
                 deletionCode("100025"), deletionCode("100025"), deletionCode("100026"), deletionCode("100027"),
                 deletionCode("100028"), deletionCode("100029")}};
    default:
        return {"lsxssp",
                "lsxsd",
                "删除零售销售单%1 ",
                1,
                stock::Movement::Sale,
                {deletionCode("100002"), deletionCode("100003"), deletionCode("100004"), deletionCode("100005"),
                 deletionCode("100006"), deletionCode("100007"), deletionCode("100008"), deletionCode("100009"),
                 deletionCode("100010"), deletionCode("100011")}};
    }
}

// Undoes a sale or return: reads header and lines, moves stock, corrects ledger, totals,
// statistics and handler count, then deletes the lines, the journal's bookings and the header. The
// rows are read first because the later steps work from them.
SaveResult deleteDocument(db::Connection &c, const QString &number, DocumentKind kind, const QString &operatorName)
{
    const DeletionPlan plan = planOf(kind);
    const DeletionSteps &texts = plan.steps;
    const QString lineTable = QLatin1String(plan.lineTable);
    const QString headerTable = QLatin1String(plan.headerTable);
    const db::Params doc{{QStringLiteral("id"), number}};
    // Read once so that ledger, movements and day totals all get the same date. It is the day of
    // the deletion, not the document's own date.
    const QDate today = sys::Clock::today();
    const double s = plan.sign;
    // Kept outside the lambda because runSave() is handed its address as well.
    db::Steps steps;
    return shop::runSave(
        [&]() -> shop::SaveResult {
            db::Transaction t(c);
            db::Rows header;
            steps.run(texts.stock, [&] {
                header = db::readAll(c, QStringLiteral("SELECT ck, jbr FROM %1 WHERE id = :id").arg(headerTable), doc);
            });
            // Leaves before any write, so a document already deleted elsewhere is not taken off
            // the books twice.
            if (header.isEmpty())
                return refused(goneText(number));
            const qint64 warehouse = header.first().integer(QStringLiteral("ck"));
            const QVariant handler = header.first().value(QStringLiteral("jbr"));
            db::Rows lines;
            stock::Figures figures;
            steps.run(texts.stock, [&] {
                // The LEFT JOIN keeps lines whose goods item no longer exists; with an inner join
                // their quantity would be missing from the reversal.
                lines = db::readAll(c,
                                    QStringLiteral("SELECT l.spid, spxx.spmc, l.sl FROM %1 l LEFT JOIN spxx ON "
                                                   "spxx.id = l.spid WHERE l.xsid = :id ORDER BY l.rowid")
                                        .arg(lineTable),
                                    doc);
                // The profit its save booked: a till bill's is its charged amounts less the cost.
                const db::Row totals =
                    db::readAll(c,
                                QStringLiteral("SELECT total(l.sl) AS sl, total(l.zje) AS zje, "
                                               "total(ifnull(spxx.jj, 0) * l.sl) AS cb, total(%2) AS lr "
                                               "FROM %1 l LEFT JOIN spxx ON spxx.id = l.spid WHERE l.xsid = :id")
                                    .arg(lineTable, soldLineSql(number).profit),
                                doc)
                        .first();
                // The figures are the opposite of what the document added. Deleting a sale of 3
                // pieces for 30 gives -3 and -30; deleting a return of the same gives 3 and 30.
                // total() yields 0 instead of NULL when there are no lines.
                figures.xssl = -s * totals.number(QStringLiteral("sl"));
                figures.xsje = -s * totals.number(QStringLiteral("zje"));
                figures.xscb = -s * totals.number(QStringLiteral("cb"));
                figures.xslr = -s * totals.number(QStringLiteral("lr"));
                // A sale's lines come back into the warehouse and leave its quantity sold; a
                // return's go out again (the quantity sold stays, as the return left it).
                QVector<stock::StockChange> changes;
                for (const db::Row &l : std::as_const(lines)) {
                    const double quantity = l.number(QStringLiteral("sl"));
                    // For a line of 3, deleting a sale gives a stock change of 3 and a sold change
                    // of -3; deleting a return gives -3 and 0.
                    changes.append({l.text(QStringLiteral("spid")), s * quantity, std::nullopt,
                                    kind == DocumentKind::Return ? 0.0 : -quantity});
                }
                stock::moveStock(c, warehouse, changes);
            });
            // Runs after the stock has moved and adds the reversed figures before recomputing, so
            // the recomputation starts from the corrected state of this warehouse.
            steps.run(texts.ledger, [&] {
                stock::addToLedger(c, today, warehouse, figures);
                stock::recomputeLedger(c, today, warehouse);
            });
            steps.run(texts.log, [&] { shop::writeLog(c, QString::fromUtf8(plan.logText).arg(number), operatorName); });
            steps.run(texts.totalStock, [&] {
                // The stock across warehouses follows line by line, with the same sign as the
                // warehouse stock above.
                for (const db::Row &l : std::as_const(lines))
                    stock::moveTotalStock(c, l.text(QStringLiteral("spid")), s * l.number(QStringLiteral("sl")));
            });
            steps.run(texts.movements, [&] {
                QVector<stock::MovementRow> rows;
                // The quantity is the line's own negated, for sales and returns alike: 3 becomes
                // -3. The plan's movement kind tells the two apart, not the sign.
                for (const db::Row &l : std::as_const(lines))
                    rows.append({l.text(QStringLiteral("spid")), l.text(QStringLiteral("spmc")),
                                 -l.number(QStringLiteral("sl"))});
                stock::writeMovements(c, today, plan.movement, rows, operatorName);
            });
            steps.run(texts.statistics, [&] {
                // A sale's statistics lines go; so do a line return's own (a whole-sale return's carry
                // the sale's number and stay).
                stock::removeStatisticsLines(
                    c, number, kind == DocumentKind::Return ? std::optional(QStringLiteral("xt")) : std::nullopt);
            });
            // Takes the same negated figures as the ledger, so both are corrected by equal
            // amounts.
            steps.run(texts.dayTotals, [&] { stock::addToDayTotals(c, today, figures); });
            steps.run(texts.handlerCount, [&] {
                // A document without a handler has no count to lower. Otherwise the count drops by
                // one per document, however many lines it has.
                if (!handler.isNull())
                    db::exec(c, QStringLiteral("UPDATE ygxx SET xss = ifnull(xss, 0) - 1 WHERE id = :id"),
                             {{QStringLiteral("id"), handler}});
            });
            steps.run(texts.lines,
                      [&] { db::exec(c, QStringLiteral("DELETE FROM %1 WHERE xsid = :id").arg(lineTable), doc); });
            // The journal is reversed while the header still exists. Exactly one header must go:
            // if another window took it meanwhile, the throw comes before the commit. Committing
            // inside the step gives a failed commit this step's code.
            steps.run(texts.header, [&] {
                stock::reverseJournal(c, number);
                if (db::exec(c, QStringLiteral("DELETE FROM %1 WHERE id = :id").arg(headerTable), doc) != 1)
                    throw db::Error(goneText(number));
                t.commit();
            });
            return SaveResult::saved();
        },
        &steps, texts.stock);
}

// Undoes a receipt: takes the money back out of the account, raises the customer's balance again,
// logs it and deletes the voucher. The voucher is read first, since its amount, customer and
// payment method drive the other steps.
SaveResult deleteReceipt(db::Connection &c, const QString &number, const QString &operatorName)
{
    const db::Params doc{{QStringLiteral("id"), number}};
    db::Steps steps;
    return shop::runSave(
        [&]() -> shop::SaveResult {
            db::Transaction t(c);
            db::Rows rows;
            steps.run(deletionCode("100030"), [&] {
                rows = db::readAll(c, QStringLiteral("SELECT kh, fkje, fkfs FROM khfk WHERE id = :id"), doc);
            });
            if (rows.isEmpty())
                return refused(goneText(number));
            const db::Row voucher = rows.first();
            steps.run(deletionCode("100030"), [&] {
                // Receipts with journal rows in xjyh are reversed through those rows; others have
                // only the voucher itself to go by.
                const bool journaled =
                    db::scalar(c, QStringLiteral("SELECT EXISTS (SELECT 1 FROM xjyh WHERE did = :id)"), doc).toInt() !=
                    0;
                if (journaled) {
                    stock::reverseJournal(c, number);
                } else {
                    // Without a journal the account is found by the voucher's payment method,
                    // matched against the account name. For a receipt of 500, a balance of 1200
                    // becomes 700. A NULL balance counts as 0.
                    db::Query q(
                        c, QStringLiteral("UPDATE yhzh SET zje = round(ifnull(zje, 0) - :zje, 2) WHERE kmmc = :kmmc"));
                    q.bindNumber(QStringLiteral("zje"), voucher.number(QStringLiteral("fkje")));
                    q.bind(QStringLiteral("kmmc"), voucher.text(QStringLiteral("fkfs")));
                    q.exec();
                }
            });
            steps.run(deletionCode("100031"), [&] {
                // The counterpart of the subtraction in saveVoucher(): for a receipt of 500, a
                // lwje of -200 goes back to 300.
                db::Query q(c, QStringLiteral("UPDATE khxx SET lwje = round(ifnull(lwje, 0) + :je, 2) WHERE id = :id"));
                q.bindNumber(QStringLiteral("je"), voucher.number(QStringLiteral("fkje")));
                q.bind(QStringLiteral("id"), voucher.value(QStringLiteral("kh")));
                q.exec();
            });
            steps.run(deletionCode("100032"),
                      [&] { shop::writeLog(c, QStringLiteral("删除客户预付款单%1").arg(number), operatorName); });
            steps.run(deletionCode("100033"), [&] {
                // Anything but one deleted row means the voucher vanished meanwhile; throwing
                // before the commit keeps the account and customer changes from being stored.
                if (db::exec(c, QStringLiteral("DELETE FROM khfk WHERE id = :id"), doc) != 1)
                    throw db::Error(goneText(number));
                t.commit();
            });
            return SaveResult::saved();
        },
        &steps, deletionCode("100030"));
}

} // namespace

// An entry that stands for adding a method rather than for a method. saveVoucher() compares
// against this same text to refuse it, so a list offering it should take it from here.
QString newPaymentMethodEntry()
{
    return QStringLiteral("新增付款方式....");
}

// Books money received from a customer. Input is checked and names are turned into ids first; only
// then does the transaction write voucher, customer balance, log and cash entry. On success the
// result carries the document number.
SaveResult saveVoucher(db::Connection &c, const VoucherEntry &entry)
{
    // The check is made on the rounded amount, so a tiny positive entry that rounds to zero is
    // refused like zero, a negative amount or text that is no number.
    const std::optional<double> amount = shop::parseMoney(entry.amount.trimmed());
    if (!amount || shop::roundMoney(*amount) <= 0)
        return refused(QStringLiteral("请输入付款金额。"));
    const QString method = entry.method.trimmed();
    if (method.isEmpty() || method == newPaymentMethodEntry())
        return refused(QStringLiteral("请选择付款方式。"));
    QString customerName;
    qint64 handlerId = -1;
    qint64 accountId = -1;
    // These lookups come before the transaction, so a refusal here has written nothing. They fill
    // the ids and the customer name that the steps below capture.
    const SaveResult resolved = shop::runSave([&]() -> shop::SaveResult {
        // An empty name skips the lookup and ends in the same refusal as a name that is not found.
        const std::optional<qint64> handler = entry.handler.trimmed().isEmpty()
                                                  ? std::nullopt
                                                  : shop::idByName(c, "ygxx", "ygmc", entry.handler.trimmed());
        if (!handler)
            return refused(QStringLiteral("请选择经办人。"));
        handlerId = *handler;
        const std::optional<qint64> account = entry.account.trimmed().isEmpty()
                                                  ? std::nullopt
                                                  : shop::idByName(c, "yhzh", "kmmc", entry.account.trimmed());
        if (!account)
            return refused(QStringLiteral("请选择付款帐户。"));
        accountId = *account;
        const db::Rows customer = db::readAll(c, QStringLiteral("SELECT khmc FROM khxx WHERE id = :id"),
                                              {{QStringLiteral("id"), entry.customerId}});
        if (customer.isEmpty())
            return refused(QStringLiteral("所选客户为未指定客户，不能进行收款。"));
        customerName = customer.first().text(QStringLiteral("khmc"));
        return SaveResult::saved();
    });
    if (!resolved.ok())
        return resolved;

    // Rounded once and used for voucher, customer balance and cash entry, so the three cannot
    // differ by a fraction. The log shows the amount as typed.
    const double money = shop::roundMoney(*amount);
    auto code = [](const char *step) { return shop::errorCode(shop::ErrorPrefix::ColonBlank, QLatin1String(step)); };
    db::Steps steps;
    return shop::runSave(
        [&]() -> shop::SaveResult {
            db::Transaction t(c);
            QString number;
            steps.run(code("820001"), [&] {
                // The number is settled inside the transaction, together with the voucher that
                // uses it, and may differ from the one in the entry.
                number = shop::keepOrDrawDocumentNumber(c, shop::documents::CustomerReceipt, entry.number);
                db::Query q(c, QStringLiteral("INSERT INTO khfk (id, kh, fkrq, fkfs, fkje, jbr, bz, czy) "
                                              "VALUES (:id, :kh, :fkrq, :fkfs, :fkje, :jbr, :bz, :czy)"));
                q.bind(QStringLiteral("id"), number);
                q.bind(QStringLiteral("kh"), entry.customerId);
                q.bind(QStringLiteral("fkrq"), entry.date);
                q.bind(QStringLiteral("fkfs"), method);
                q.bindNumber(QStringLiteral("fkje"), money);
                q.bind(QStringLiteral("jbr"), handlerId);
                q.bind(QStringLiteral("bz"), entry.remark);
                q.bind(QStringLiteral("czy"), entry.operatorName);
                if (q.exec() != 1)
                    throw db::Error(QStringLiteral("收款单未能写入。"));
            });
            steps.run(code("820002"), [&] {
                // Receiving money lowers the customer's lwje: with 300 before and a receipt of 500
                // it becomes -200. NULL counts as 0.
                db::Query q(c, QStringLiteral("UPDATE khxx SET lwje = round(ifnull(lwje, 0) - :je, 2) WHERE id = :id"));
                q.bindNumber(QStringLiteral("je"), money);
                q.bind(QStringLiteral("id"), entry.customerId);
                // The customer was found before the transaction but may have been deleted since;
                // the throw then keeps the voucher just inserted from being committed.
                if (q.exec() != 1)
                    throw db::Error(QStringLiteral("客户已不存在。"));
            });
            steps.run(code("820003"), [&] {
                shop::writeLog(c, QStringLiteral("新增付款单%1付款金额：%2元").arg(number, entry.amount.trimmed()),
                               entry.operatorName);
            });
            steps.run(code("820004"), [&] {
                stock::CashEntry cash;
                cash.date = entry.date;
                // Ties the cash entry to the voucher: deleteReceipt() looks in the journal for
                // this number under did.
                cash.did = number;
                cash.dlx = QStringLiteral("收款单收款");
                cash.amount = money;
                cash.jbr = entry.handler.trimmed();
                cash.gkmc = customerName;
                cash.account = accountId;
                stock::bookCash(c, cash);
                // The commit belongs to the last step, so its failure is reported under that
                // step's code.
                t.commit();
            });
            return SaveResult::saved(number);
        },
        &steps, code("820001"));
}

// Shows the customer's receipts as a negative sum: receipts of 300 and 200 count as -500. Sales
// are not part of it.
QString voucherDebtText(db::Connection &c, qint64 customerId)
{
    const QVariant sum = db::scalar(c, QStringLiteral("SELECT sum(-fkje) FROM khfk WHERE kh = :kh"),
                                    {{QStringLiteral("kh"), customerId}});
    // sum() over no rows is NULL, which is a customer without receipts.
    if (sum.isNull())
        return QStringLiteral("0 元");
    return shop::moneyText(sum.toDouble()) + QStringLiteral(" 元");
}

// Looks for the letter pairs anywhere in the number, in capitals only, and the first match wins: a
// number holding both XS and PF counts as a retail sale. A number with none of them, an empty one
// included, gives None.
DocumentKind documentKindOf(const QString &number)
{
    if (number.contains(QLatin1String("XS")) || number.contains(QLatin1String("LS")))
        return DocumentKind::RetailSale;
    if (number.contains(QLatin1String("PF")))
        return DocumentKind::WholesaleSale;
    if (number.contains(QLatin1String("XT")) || number.contains(QLatin1String("PT")))
        return DocumentKind::Return;
    if (number.contains(QLatin1String("KF")))
        return DocumentKind::Receipt;
    return DocumentKind::None;
}

// Returns an empty text for a number of no known kind, which is also the case
// deleteCustomerDocument() refuses, so a caller can take empty as nothing to delete.
QString deletionQuestion(const QString &number)
{
    switch (documentKindOf(number)) {
    case DocumentKind::RetailSale:
        return QStringLiteral("确认删除零售销售单 %1 吗？").arg(number);
    case DocumentKind::WholesaleSale:
        return QStringLiteral("确认删除批发销售单 %1 吗？").arg(number);
    case DocumentKind::Return:
        return QStringLiteral("确认删除零售退货单 %1 吗？").arg(number);
    case DocumentKind::Receipt:
        return QStringLiteral("确认删除预付款单 %1 吗？").arg(number);
    case DocumentKind::None:
        break;
    }
    return {};
}

// Entry point for deletions. The kind is worked out from the number again here, so it does not
// depend on deletionQuestion() having been called.
SaveResult deleteCustomerDocument(db::Connection &c, const QString &number, const QString &operatorName)
{
    const DocumentKind kind = documentKindOf(number);
    switch (kind) {
    case DocumentKind::None:
        // Refused with an empty message, so there is no text to show for a number of no known
        // kind.
        return refused(QString());
    case DocumentKind::Receipt:
        return deleteReceipt(c, number, operatorName);
    // Only the two sale kinds and returns get this far, which are the kinds planOf() has a plan
    // for.
    default:
        return deleteDocument(c, number, kind, operatorName);
    }
}

} // namespace sales
