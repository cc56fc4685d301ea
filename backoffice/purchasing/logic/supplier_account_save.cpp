/*
 * Books payments to suppliers and undoes purchase receipts, purchase returns and payments together
 * with the balances, stock figures and journal rows they moved. savePayment checks the typed
 * fields first, resolves names inside its transaction and then writes; deleteReceipt and
 * deleteReturn share deleteDocument, which a DocumentKind steers; deletePayment reads back what
 * savePayment stored. Database work runs in steps that carry an error code, and the code of a
 * failed step becomes the text the user sees. The commit sits in the last writing step, so a
 * refusal or an error before it leaves the database as it was. The remark texts are data too:
 * deletePayment finds the receipt and the appended text by their exact wording.
 */
#include "backoffice/purchasing/logic/supplier_account_save.h"
#include "backoffice/purchasing/logic/purchase_receipt_save.h"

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

#include <QRegularExpression>
#include <QVariant>
#include <string_view>

using shop::idByName;

namespace purchasing
{

namespace
{

SaveResult refused(const QString &text)
{
    return SaveResult::refused(text);
}

// The document's own cash journal rows: what its save booked, with the account each names.
// A receipt or a return as its deletion sees it.
struct DocumentKind {
    // The table and column names go into the SQL text through arg(), because a placeholder can
    // bind a value but not a name. They must therefore stay constants and not come from input.
    const char *header;   // jhd, thd
    const char *lines;    // jhsp, thsp
    const char *lineKey;  // jhid, thid
    // Applied to the quantity and the amount alike. Deleting a receipt of 5 pieces for 50.00 gives
    // −5 and −50.00; deleting a return of the same size gives +5 and +50.00.
    double stockSign;     // what the deletion does to stock: −1 takes a receipt out, +1 puts a return back
    double movementSign;  // the sign of the purchase movement booked today
    // Also reported when reading the document fails, since that step runs under the same code.
    const char *cashCode; // account balance
    const char *journalCode;
    const char *dayCode;
    const char *statisticsCode;
    const char *movementCode;
    const char *totalStockCode;
    const char *logCode;
    const char *ledgerCode;
    const char *stockCode;
    const char *linesCode;
    const char *headerCode;
};

// Positional initialisation: the values must keep the order of the struct's fields. Statistics and
// movements share 0x040B307 here, so that code alone does not tell which of the two steps failed.
constexpr DocumentKind Receipt{"jhd",       "jhsp",      "jhid",      -1,          -1,          "0x040B30A",
                               "0x040B309", "0x040B308", "0x040B307", "0x040B307", "0x040B306", "0x040B305",
                               "0x040B304", "0x040B303", "0x040B302", "0x040B301"};
// Codes overlap between operations: 0x040B30A and 0x040B309 also belong to Receipt, and 0x040B30B
// to 0x040B30D are used by deletePayment as well. A reported code has to be read together with the
// operation that was running.
constexpr DocumentKind Return{"thd",       "thsp",      "thid",      +1,          +1,          "0x040B30A",
                              "0x040B309", "0x040B313", "0x040B312", "0x040B311", "0x040B310", "0x040B30F",
                              "0x040B30E", "0x040B30D", "0x040B30B", "0x040B30C"};

// Reads the whole document first, refuses if it is gone or already returned, then books the
// counter-entries and removes the rows last. Everything the counter-entries need is held in memory
// by then, so later steps do not depend on rows that earlier ones deleted.
SaveResult deleteDocument(db::Connection &c, const DocumentKind &kind, const QString &number,
                          const QString &operatorName)
{
    const QString header = QLatin1String(kind.header);
    const QString lineTable = QLatin1String(kind.lines);
    const QString lineKey = QLatin1String(kind.lineKey);
    const db::Params byNumber{{QStringLiteral("n"), number}};
    // Taken once, so that day totals, movements and ledger land on the same date even if midnight
    // passes during the deletion. The document's own date plays no part.
    const QDate today = sys::Clock::today();

    // Lives outside the lambda because runSave receives its address along with the lambda.
    db::Steps steps;
    return shop::wordFailure(
        shop::runSave(
            [&]() -> shop::SaveResult {
                db::Transaction t(c);
                db::Rows headerRows, lines, goods;
                QVector<stock::JournalBooking> cash;
                double quantity = 0, amount = 0;
                // Stays false for a return, so the refusal further down can only concern a
                // receipt.
                bool returnedWhole = false;
                steps.run(QLatin1String(kind.cashCode), [&] {
                    // Read whole before the first write.
                    headerRows =
                        db::readAll(c, QStringLiteral("SELECT ck FROM %1 WHERE id = :n").arg(header), byNumber);
                    // A receipt that a saved whole return names: that return took its goods and money back.
                    if (kind.header == std::string_view("jhd"))
                        returnedWhole =
                            db::scalar(c, QStringLiteral("SELECT EXISTS (SELECT 1 FROM thd WHERE bid = :n)"), byNumber)
                                .toInt() != 0;
                    // The lines of goods that still exist, in their order, and per goods item summed.
                    lines =
                        db::readAll(c,
                                    QStringLiteral("SELECT l.spid AS spid, spxx.spmc AS spmc, l.sl AS sl FROM %1 l "
                                                   "INNER JOIN spxx ON spxx.id = l.spid WHERE l.%2 = :n ORDER BY l.id")
                                        .arg(lineTable, lineKey),
                                    byNumber);
                    // One row per goods item, in the order of its first line. Two lines of the
                    // same item with 3 and 2 pieces become a single stock change of 5.
                    goods = db::readAll(
                        c,
                        QStringLiteral("SELECT l.spid AS spid, total(l.sl) AS sl FROM %1 l INNER JOIN spxx "
                                       "ON spxx.id = l.spid WHERE l.%2 = :n GROUP BY l.spid ORDER BY min(l.id)")
                            .arg(lineTable, lineKey),
                        byNumber);
                    // Without the join on spxx, unlike the two queries above: lines whose goods
                    // item was deleted still count here. With 5 pieces of an existing item and 2
                    // of a deleted one, day totals and ledger move by 7 while stock moves by 5. An
                    // aggregate without GROUP BY yields one row even when no line matches, and
                    // total() gives 0 instead of NULL, so first() has a row to read.
                    const db::Rows totals =
                        db::readAll(c,
                                    QStringLiteral("SELECT total(sl) AS sl, total(zje) AS zje FROM %1 WHERE %2 = :n")
                                        .arg(lineTable, lineKey),
                                    byNumber);
                    quantity = totals.first().number(QStringLiteral("sl"));
                    amount = shop::roundMoney(totals.first().number(QStringLiteral("zje")));
                    // Must be read before deleteJournalRows runs: these rows hold the accounts and
                    // amounts that reverseBookings needs.
                    cash = stock::journalBookings(c, number);
                });
                // Has to come before the warehouse is read, because first() needs at least one
                // row. Returning here leaves the transaction uncommitted with nothing written.
                if (headerRows.isEmpty())
                    return refused(QStringLiteral("单据%1已不存在。").arg(number));
                if (returnedWhole)
                    return refused(returnedReceiptDeletionText());
                const qint64 warehouse = headerRows.first().integer(QStringLiteral("ck"));
                const double sign = kind.stockSign;

                // Works from the copy in cash, not from the table, and uses the amounts actually
                // booked rather than a sum of the lines.
                steps.run(QLatin1String(kind.cashCode), [&] { stock::reverseBookings(c, cash); });
                steps.run(QLatin1String(kind.journalCode), [&] { stock::deleteJournalRows(c, number); });
                // Corrects today's totals, not those of the day the document was saved. For a
                // receipt of 5 pieces for 50.00, cgsl gets −5 and cgje −50.00.
                steps.run(QLatin1String(kind.dayCode), [&] {
                    stock::Figures day;
                    day.cgsl = sign * quantity;
                    day.cgje = sign * amount;
                    stock::addToDayTotals(c, today, day);
                });
                steps.run(QLatin1String(kind.statisticsCode), [&] { stock::removeStatisticsLines(c, number); });
                // One movement per document line, not per goods item: receipt lines of 3 and 2
                // pieces of one item give −3 and −2, whereas the stock steps book −5 once.
                steps.run(QLatin1String(kind.movementCode), [&] {
                    QVector<stock::MovementRow> movements;
                    for (const db::Row &line : std::as_const(lines))
                        movements.append({line.text(QStringLiteral("spid")), line.text(QStringLiteral("spmc")),
                                          kind.movementSign * line.number(QStringLiteral("sl"))});
                    stock::writeMovements(c, today, stock::Movement::Purchase, movements, operatorName);
                });
                // Changes the figure kept per goods item over all warehouses; the stock of the
                // document's own warehouse follows in a separate step. Both use the same summed
                // rows and sign, which keeps the two figures in line.
                steps.run(QLatin1String(kind.totalStockCode), [&] {
                    for (const db::Row &g : std::as_const(goods))
                        stock::moveTotalStock(c, g.text(QStringLiteral("spid")), sign * g.number(QStringLiteral("sl")));
                });
                steps.run(QLatin1String(kind.logCode), [&] {
                    shop::writeLog(c, QStringLiteral("删除单据") + number + QStringLiteral("从采购往来业务中操作."),
                                   operatorName);
                });
                // Must stay ahead of the ledger step: for a receipt the ledger row is recomputed
                // from the warehouse's stock and would otherwise still include the deleted
                // quantity.
                steps.run(QLatin1String(kind.stockCode), [&] {
                    QVector<stock::StockChange> changes;
                    for (const db::Row &g : std::as_const(goods))
                        changes.append({g.text(QStringLiteral("spid")), sign * g.number(QStringLiteral("sl"))});
                    stock::moveStock(c, warehouse, changes);
                });
                steps.run(QLatin1String(kind.ledgerCode), [&] {
                    stock::Figures purchases;
                    purchases.cgsl = sign * quantity;
                    purchases.cgje = sign * amount;
                    // The string_view makes this compare the characters; == on two const char
                    // pointers would compare addresses. Quantity and amount go in unsigned because
                    // the sign of a return is +1 anyway.
                    if (kind.header == std::string_view("thd")) {
                        // The return save took its quantity and amount out of the ledger row: put them back.
                        stock::moveLedger(c, today, warehouse, quantity, amount, purchases);
                    } else {
                        // The receipt save set the row to the warehouse's stock: so does its deletion.
                        stock::recomputeLedger(c, today, warehouse);
                        // Added after the recomputation, which covers the stock side; this brings
                        // in the negative purchase figures.
                        stock::addToLedger(c, today, warehouse, purchases);
                    }
                });
                // The lines go before the header they point to, and only now, when all figures
                // have been taken from them.
                steps.run(QLatin1String(kind.linesCode), [&] {
                    db::exec(c, QStringLiteral("DELETE FROM %1 WHERE %2 = :n").arg(lineTable, lineKey), byNumber);
                });
                steps.run(QLatin1String(kind.headerCode), [&] {
                    // Exactly one header must go. Any other count throws, the commit is not
                    // reached and all counter-entries above are rolled back.
                    if (db::exec(c, QStringLiteral("DELETE FROM %1 WHERE id = :n").arg(header), byNumber) != 1)
                        throw db::Error(QStringLiteral("单据未能删除。"));
                    // Inside the step on purpose: a commit that fails is then reported with the
                    // header's code like any other error of this step.
                    t.commit();
                });
                return SaveResult::saved(number);
            },
            &steps, QString()),
        deletionFailureText);
}

QString amountText(double amount)
{
    return shop::moneyText(amount);
}

// The receipt and the amount a debt payment's remark names ("为采购单…付款…元").
struct DebtPaid {
    QString receipt;
    double amount = 0;
};

// Reads the remark savePayment gives a debt payment. The first group is lazy and ends at the first
// "付款" after it: "为采购单CJ1付款50元" yields receipt CJ1 and amount 50. A remark of another shape gives
// nullopt, which the caller takes as a payment without a receipt; an amount that is not a number
// becomes 0.
std::optional<DebtPaid> debtPaidBy(const QString &remark)
{
    static const QRegularExpression pattern(QStringLiteral("^为采购单(.+?)付款(.*)元$"));
    const QRegularExpressionMatch m = pattern.match(remark);
    if (!m.hasMatch())
        return std::nullopt;
    return DebtPaid{m.captured(1), shop::parseNumber(m.captured(2)).value_or(0)};
}

// Remark plus the appended text, and back.
QString withAppended(const QString &remark, const QString &text)
{
    // The space goes in only between two texts, so an empty remark becomes exactly the text.
    // withoutAppended relies on both forms.
    return remark.isEmpty() ? text : remark + QLatin1Char(' ') + text;
}

// Undoes withAppended when the text is still at the end: "abc T" without "T" gives "abc", and "T"
// alone gives an empty remark. Text standing elsewhere or changed since gives nullopt, which
// differs from an empty result: the caller then leaves the remark alone.
std::optional<QString> withoutAppended(const QString &remark, const QString &text)
{
    if (remark == text)
        return QString();
    const QString tail = QLatin1Char(' ') + text;
    if (remark.endsWith(tail))
        return remark.left(remark.size() - tail.size());
    return std::nullopt;
}

} // namespace

QString returnedReceiptDeletionText()
{
    return QStringLiteral("该进货单已整单退货，请先删除其退货单。");
}

// Handed to wordFailure as a function, which fills in the code of the failure. Only the code
// reaches the user through this text, not the database's own message.
QString paymentFailureText(const QString &code)
{
    return shop::withSupport(QStringLiteral("错误号: ") + code, shop::LfCrLfCr,
                             QStringLiteral("非常抱歉发生错误,请重试或将错误号发送至: "));
}

QString deletionFailureText(const QString &code)
{
    return shop::withSupport(QStringLiteral("错误号: ") + code, shop::CrLfCrLf,
                             QStringLiteral("请重试或将该错误号发送至: "),
                             QStringLiteral(".\r\n\r\n给您带来的不便深表歉意!"));
}

// Written by savePayment and rebuilt by deletePayment to find the same text again. A change to the
// date format, the wording or the money format would stop deletePayment from recognising remarks
// already stored.
QString debtPaymentRemark(const QDate &date, double amount)
{
    return date.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("我方支付欠款") + amountText(amount) +
           QStringLiteral("元");
}

// Checks what needs no database first, in a fixed order, and reports the first problem only. Names
// are resolved inside the transaction, and the writes start once all of them are found.
SaveResult savePayment(db::Connection &c, const PaymentEntry &entry)
{
    const QString method = entry.method.trimmed();
    const QString account = entry.account.trimmed();
    const QString handler = entry.handler.trimmed();
    if (method.isEmpty())
        return refused(QStringLiteral("请选择付款方式."));
    // The list's last resort entry is ordinary text in the same field, so it has to be told apart
    // from a real method by its wording.
    if (method == QString::fromUtf8(NewPaymentMethodItem))
        return refused(QStringLiteral("请选择正确的付款方式."));
    if (account.isEmpty())
        return refused(QStringLiteral("请选择付款帐户"));
    if (handler.isEmpty())
        return refused(QStringLiteral("请选择经办人."));
    if (entry.amount.trimmed().isEmpty())
        return refused(QStringLiteral("请输入付款金额."));
    // Zero passes, negative amounts do not. The sign matters because the amount is added to the
    // supplier's balance and negated for the cash journal.
    const std::optional<double> typed = shop::parseMoney(entry.amount);
    if (!typed || *typed < 0)
        return refused(shop::notANumberText(QStringLiteral("付款金额")));
    // Rounded once, before any use, so that balance, receipt, journal and remark all carry the
    // same figure and the deletion can rebuild the remark from it.
    const double amount = shop::roundMoney(*typed);
    const bool debt = !entry.receipt.isEmpty();

    db::Steps steps;
    return shop::wordFailure(
        shop::runSave(
            [&]() -> shop::SaveResult {
                db::Transaction t(c);
                std::optional<qint64> accountId, handlerId;
                // receiptFound starts as true because a prepayment skips the lookup and must still
                // pass the check below.
                bool supplierFound = false, receiptFound = true;
                steps.run(QStringLiteral("0x63069A"), [&] {
                    supplierFound = db::scalar(c, QStringLiteral("SELECT EXISTS (SELECT 1 FROM ghsxx WHERE id = :id)"),
                                               {{QStringLiteral("id"), entry.supplier}})
                                        .toInt() != 0;
                    accountId = idByName(c, "yhzh", "kmmc", account);
                    handlerId = idByName(c, "ygxx", "ygmc", handler);
                    if (debt)
                        receiptFound = db::scalar(c, QStringLiteral("SELECT EXISTS (SELECT 1 FROM jhd WHERE id = :id)"),
                                                  {{QStringLiteral("id"), entry.receipt}})
                                           .toInt() != 0;
                });
                // The checks stand outside the step, so a missing record is a refusal with its own
                // text and not a failure with a code. They also guarantee that accountId and
                // handlerId hold values when they are dereferenced later.
                if (!supplierFound)
                    return refused(QStringLiteral("请选择正确的供货商名称。"));
                if (!accountId)
                    return refused(QStringLiteral("付款帐户“%1”不存在，请重新选择。").arg(account));
                if (!handlerId)
                    return refused(QStringLiteral("经办人“%1”不存在，请重新选择。").arg(handler));
                if (!receiptFound)
                    return refused(QStringLiteral("采购单%1已不存在。").arg(entry.receipt));

                QString number;
                steps.run(QStringLiteral("0x63069A"), [&] {
                    // The number kept or drawn here may differ from the one on screen. All rows
                    // below and the returned result must use number, not entry.number.
                    number = shop::keepOrDrawDocumentNumber(c, shop::documents::SupplierPayment, entry.number);
                    // A NULL balance counts as 0, since NULL plus an amount would stay NULL;
                    // rounding to two places keeps binary fractions from piling up. This applies
                    // to prepayments and debt payments alike.
                    db::Query q(
                        c, QStringLiteral("UPDATE ghsxx SET lwje = round(ifnull(lwje, 0) + :je, 2) WHERE id = :id"));
                    q.bindNumber(QStringLiteral("je"), amount);
                    q.bind(QStringLiteral("id"), entry.supplier);
                    q.exec();
                });
                // On top of the supplier's balance, a debt payment raises the receipt's paid
                // amount. The old remark is read first because the new text is appended to it.
                if (debt) {
                    steps.run(QStringLiteral("0x630101"), [&] {
                        const QString remark =
                            db::scalar(c, QStringLiteral("SELECT ifnull(bz, '') FROM jhd WHERE id = :id"),
                                       {{QStringLiteral("id"), entry.receipt}})
                                .toString();
                        db::Query q(c, QStringLiteral("UPDATE jhd SET sfje = round(ifnull(sfje, 0) + :je, 2), bz = :bz "
                                                      "WHERE id = :id"));
                        q.bindNumber(QStringLiteral("je"), amount);
                        q.bind(QStringLiteral("bz"), withAppended(remark, debtPaymentRemark(entry.date, amount)));
                        q.bind(QStringLiteral("id"), entry.receipt);
                        // The receipt was found earlier in this transaction; if the update still
                        // does not hit exactly one row, the throw also takes back the supplier's
                        // balance.
                        if (q.exec() != 1)
                            throw db::Error(QStringLiteral("采购单未能更新。"));
                    });
                }
                steps.run(QStringLiteral("0x63069B"), [&] {
                    const QString text =
                        debt ? QStringLiteral("为采购单") + entry.receipt + QStringLiteral("付款") + amountText(amount)
                             : QStringLiteral("供货商付款单") + number + QStringLiteral("付款金额:") +
                                   amountText(amount);
                    shop::writeLog(c, text, entry.operatorName);
                });
                stock::CashEntry cash;
                cash.date = entry.date;
                // The journal row carries the payment's number, by which deletePayment finds it
                // again.
                cash.did = number;
                cash.dlx = QStringLiteral("付款单付款");
                // Money going out is negative: a payment of 50.00 is booked as −50.00, and
                // deletePayment turns the sign round to get back 50.00.
                cash.amount = -amount;
                cash.jbr = handler;
                cash.gkmc = entry.supplierName;
                // For a debt payment the typed remark is kept here only, because the payment row
                // gets the generated text instead.
                cash.bz = entry.remark;
                cash.account = *accountId;
                steps.run(QStringLiteral("0x63069C"), [&] { stock::writeCashJournal(c, cash); });
                steps.run(QStringLiteral("0x63069D"), [&] { stock::moveAccountBalance(c, cash); });
                steps.run(QStringLiteral("0x63069E"), [&] {
                    db::Query q(c, QStringLiteral("INSERT INTO ghsfk (id, ghs, fkrq, fkfs, fkje, jbr, bz, czy) "
                                                  "VALUES (:id, :ghs, :fkrq, :fkfs, :fkje, :jbr, :bz, :czy)"));
                    q.bind(QStringLiteral("id"), number);
                    q.bind(QStringLiteral("ghs"), entry.supplier);
                    q.bind(QStringLiteral("fkrq"), entry.date);
                    q.bind(QStringLiteral("fkfs"), method);
                    // The payment row of a debt payment shows 0, so the amount really paid has to
                    // be taken from the cash journal.
                    q.bindNumber(QStringLiteral("fkje"), debt ? 0.0 : amount);
                    q.bind(QStringLiteral("jbr"), *handlerId);
                    // Must match the pattern in debtPaidBy, including the closing "元" that the log
                    // text above leaves out. Otherwise the deletion would not find the receipt
                    // whose paid amount it has to lower.
                    q.bind(QStringLiteral("bz"), debt ? QStringLiteral("为采购单") + entry.receipt +
                                                            QStringLiteral("付款") + amountText(amount) +
                                                            QStringLiteral("元")
                                                      : entry.remark);
                    q.bind(QStringLiteral("czy"), entry.operatorName);
                    q.exec();
                    // The last write and the commit share a step, so the number is returned as
                    // saved only once all rows are stored.
                    t.commit();
                });
                return SaveResult::saved(number);
            },
            &steps, QString()),
        paymentFailureText);
}

SaveResult deleteReceipt(db::Connection &c, const QString &number, const QString &operatorName)
{
    return deleteDocument(c, Receipt, number, operatorName);
}

// The same path as a receipt with the signs turned round and the ledger moved instead of
// recomputed; the check for a whole return does not apply.
SaveResult deleteReturn(db::Connection &c, const QString &number, const QString &operatorName)
{
    return deleteDocument(c, Return, number, operatorName);
}

// Takes back what savePayment booked, based on the stored rows: the journal gives amount and
// account, the payment row gives supplier, date and, through its remark, the receipt.
SaveResult deletePayment(db::Connection &c, const QString &number)
{
    const db::Params byNumber{{QStringLiteral("n"), number}};
    db::Steps steps;
    return shop::wordFailure(
        shop::runSave(
            [&]() -> shop::SaveResult {
                db::Transaction t(c);
                db::Rows payment;
                QVector<stock::JournalBooking> cash;
                steps.run(QStringLiteral("0x040B30B"), [&] {
                    payment =
                        db::readAll(c, QStringLiteral("SELECT ghs, fkrq, fkje, bz FROM ghsfk WHERE id = :n"), byNumber);
                    cash = stock::journalBookings(c, number);
                });
                if (payment.isEmpty())
                    return refused(QStringLiteral("单据%1已不存在。").arg(number));
                // What left the shop: the journal's amount; a payment without a journal row, its own.
                double paid = 0;
                // The journal holds outgoing money as negative, so subtracting gives a positive
                // sum: 0 − (−50.00) = 50.00. The journal comes first because fkje is 0 for a debt
                // payment.
                for (const stock::JournalBooking &row : std::as_const(cash))
                    paid -= row.amount;
                if (cash.isEmpty())
                    paid = payment.first().number(QStringLiteral("fkje"));
                paid = shop::roundMoney(paid);

                // The rows may go before their amounts are returned to the accounts because cash
                // was filled earlier.
                steps.run(QStringLiteral("0x040B30B"), [&] { stock::deleteJournalRows(c, number); });
                steps.run(QStringLiteral("0x040B30C"), [&] { stock::reverseBookings(c, cash); });
                steps.run(QStringLiteral("0x040B30D"), [&] {
                    db::Query lwje(
                        c, QStringLiteral("UPDATE ghsxx SET lwje = round(ifnull(lwje, 0) - :je, 2) WHERE id = :id"));
                    lwje.bindNumber(QStringLiteral("je"), paid);
                    lwje.bind(QStringLiteral("id"), payment.first().value(QStringLiteral("ghs")));
                    // The count of changed rows is not checked, so a supplier that no longer
                    // exists does not stop the deletion.
                    lwje.exec();
                    if (const std::optional<DebtPaid> debt = debtPaidBy(payment.first().text(QStringLiteral("bz")))) {
                        const db::Rows receipt =
                            db::readAll(c, QStringLiteral("SELECT ifnull(bz, '') AS bz FROM jhd WHERE id = :id"),
                                        {{QStringLiteral("id"), debt->receipt}});
                        // A receipt deleted in the meantime has nothing left to correct; the
                        // payment itself is still removed.
                        if (!receipt.isEmpty()) {
                            const QDate paidOn = QDate::fromString(payment.first().text(QStringLiteral("fkrq")),
                                                                   QStringLiteral("yyyy-MM-dd"));
                            // Rebuilds the appended text from the stored date and the amount. Both
                            // must come out character for character as at saving, or the remark
                            // counts as changed and stays.
                            const std::optional<QString> remark = withoutAppended(
                                receipt.first().text(QStringLiteral("bz")), debtPaymentRemark(paidOn, paid));
                            // The paid amount drops in either case; only the remark depends on
                            // keep. With keep = 1 the column is set to itself, so a remark edited
                            // since is not overwritten by the empty value bound for bz.
                            db::Query q(c, QStringLiteral("UPDATE jhd SET sfje = round(ifnull(sfje, 0) - :je, 2), "
                                                          "bz = CASE WHEN :keep THEN bz ELSE :bz END WHERE id = :id"));
                            q.bindNumber(QStringLiteral("je"), paid);
                            q.bind(QStringLiteral("keep"), remark ? 0 : 1);
                            q.bind(QStringLiteral("bz"), remark.value_or(QString()));
                            q.bind(QStringLiteral("id"), debt->receipt);
                            q.exec();
                        }
                    }
                    // If the payment row is not the one row deleted, the throw undoes the changes
                    // to journal, account, supplier and receipt as well.
                    if (db::exec(c, QStringLiteral("DELETE FROM ghsfk WHERE id = :n"), byNumber) != 1)
                        throw db::Error(QStringLiteral("单据未能删除。"));
                    t.commit();
                });
                return SaveResult::saved(number);
            },
            &steps, QString()),
        deletionFailureText);
}

} // namespace purchasing
