/*
 * Writes the shop's bookings for accounts, income and expenses, payments and fixed assets,
 * checking what was typed first and changing the database afterwards. Each function hands a lambda
 * to shop::runWrite and throws out of it to stop: SaveRefusal for input that a rule rejects,
 * db::Error when an update does not hit exactly one row. Where several statements belong together
 * a db::Transaction surrounds them, and a throw before commit leaves them unbooked. Amounts arrive
 * as text, are parsed, rounded and given their sign here, and that signed value is what the
 * journals and totals receive.
 */
#include "backoffice/finance/logic/finance_save.h"
#include "common/books/stock_book.h"
#include "common/numbers.h"
#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

namespace finance
{

namespace
{

using shop::SaveRefusal;

// Days are stored as text such as "2026-03-05". With year first and fixed widths, text order is
// date order, which the range queries of the statements depend on. An invalid QDate gives an empty
// text.
QString dayText(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

QString handlerRefusalText()
{
    return QStringLiteral("经办人不合法，请重新选择。");
}

// An id without a yhzh row gives an empty name rather than an error, so callers that need the
// account to exist must find that out another way, as updateOne does.
QString accountName(db::Connection &c, qint64 account)
{
    const db::Rows rows =
        db::readAll(c, QStringLiteral("SELECT kmmc FROM yhzh WHERE id = :id"), {{QStringLiteral("id"), account}});
    return rows.isEmpty() ? QString() : rows.first().text(QStringLiteral("kmmc"));
}

bool isCashAccount(db::Connection &c, qint64 account)
{
    return account == stock::CashAccount || accountName(c, account) == QLatin1String(CashName);
}

// Counts across the whole table and leaves no account out. Callers pass the trimmed name, so
// surrounding blanks do not make a second account of the same name.
bool nameTaken(db::Connection &c, const QString &name)
{
    return db::scalar(c, QStringLiteral("SELECT count(*) FROM yhzh WHERE kmmc = :kmmc"),
                      {{QStringLiteral("kmmc"), name}})
               .toLongLong() > 0;
}

// The handler's name, or nullopt when the id names no employee.
std::optional<QString> handlerName(db::Connection &c, qint64 handler)
{
    const db::Rows rows =
        db::readAll(c, QStringLiteral("SELECT ygmc FROM ygxx WHERE id = :id"), {{QStringLiteral("id"), handler}});
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first().text(QStringLiteral("ygmc"));
}

// Exactly one row of `sql` is changed, or the step fails.
void updateOne(db::Connection &c, const QString &sql, const db::Params &params)
{
    // Zero changed rows means the id is gone, more than one means it is not unique. Either way the
    // throw comes before the caller's commit, so changes made earlier in the same transaction are
    // dropped too.
    if (db::exec(c, sql, params) != 1)
        throw db::Error(QStringLiteral("记录不存在或不唯一。"));
}

// `pattern` must contain %1, which becomes the account's name in the refusal. Called inside the
// caller's transaction, so that the check and the write it protects belong together.
void requireNoBusiness(db::Connection &c, qint64 account, const QString &pattern)
{
    if (hasBusiness(c, account))
        throw SaveRefusal(pattern.arg(accountName(c, account)));
}

} // namespace

// ---- accounts

bool hasBusiness(db::Connection &c, qint64 account)
{
    // A journal row belongs to the account by its zhid, or, when zhid is null, by carrying the
    // account's current name. For an id that does not exist the inner name is null and matches
    // nothing, so the answer is false and the later one-row check has to catch it.
    return db::scalar(
               c,
               QStringLiteral("SELECT EXISTS (SELECT 1 FROM xjyh WHERE zhid = :id) OR EXISTS (SELECT 1 FROM xjyh "
                              "WHERE zhid IS NULL AND kmmc = (SELECT kmmc FROM yhzh WHERE id = :id))"),
               {{QStringLiteral("id"), account}})
               .toLongLong() != 0;
}

SaveResult addAccount(db::Connection &c, const QString &name, const QString &remark)
{
    const QString kmmc = name.trimmed();
    return shop::runWrite([&] {
        if (kmmc.isEmpty())
            throw SaveRefusal(QStringLiteral("请输入银行名称。"));
        // Opened before the name check so that the lookup and the insert share one transaction.
        // Leaving through the refusal below skips the commit.
        db::Transaction t(c);
        if (nameTaken(c, kmmc))
            throw SaveRefusal(QStringLiteral("科目名称已存在，请重新输入。"));
        // The balance starts at 0; a different starting amount is set through setOpeningBalance,
        // and bookings move it afterwards.
        db::exec(c, QStringLiteral("INSERT INTO yhzh (kmlb, kmmc, zje, bz) VALUES (:kmlb, :kmmc, 0, :bz)"),
                 {{QStringLiteral("kmlb"), QString::fromUtf8(BankCategory)},
                  {QStringLiteral("kmmc"), kmmc},
                  {QStringLiteral("bz"), remark}});
        t.commit();
    });
}

SaveResult renameAccount(db::Connection &c, qint64 account, const QString &name, const QString &remark)
{
    const QString kmmc = name.trimmed();
    return shop::runWrite([&] {
        db::Transaction t(c);
        // The cash account is checked before the new name is looked at, so this refusal wins even
        // when the name is empty or taken.
        if (isCashAccount(c, account))
            throw SaveRefusal(QStringLiteral("现金科目不能被修改。"));
        if (kmmc.isEmpty())
            throw SaveRefusal(QStringLiteral("请输入银行名称。"));
        // The account still has its old name here, so passing that name unchanged is refused as
        // well; a new remark alone cannot be saved this way.
        if (nameTaken(c, kmmc))
            throw SaveRefusal(QStringLiteral("科目名称已存在，请重新输入。"));
        // Read before yhzh is updated, because rows without a zhid can only be found by the old
        // name. Renaming "A" to "B" turns their kmmc from "A" to "B"; looked up after the update,
        // the old name would be lost and those rows would stay behind.
        const QString old = accountName(c, account);
        // The journal keeps naming the account: its rows follow the rename, so the account's
        // business and its journal stay with it.
        db::exec(c, QStringLiteral("UPDATE xjyh SET kmmc = :km WHERE zhid = :id OR (zhid IS NULL AND kmmc = :old)"),
                 {{QStringLiteral("km"), kmmc}, {QStringLiteral("id"), account}, {QStringLiteral("old"), old}});
        // Fails for an account that does not exist, which also undoes the journal update above.
        updateOne(c, QStringLiteral("UPDATE yhzh SET kmmc = :km, bz = :bz WHERE id = :id"),
                  {{QStringLiteral("km"), kmmc}, {QStringLiteral("bz"), remark}, {QStringLiteral("id"), account}});
        t.commit();
    });
}

SaveResult deleteAccount(db::Connection &c, qint64 account)
{
    return shop::runWrite([&] {
        db::Transaction t(c);
        if (isCashAccount(c, account))
            throw SaveRefusal(QStringLiteral("现金科目不能被删除。"));
        // Deleting an account that journal rows refer to would leave them without their account,
        // so the business check has to come before the DELETE.
        requireNoBusiness(c, account, QStringLiteral("%1已产生业务不能被删除。"));
        updateOne(c, QStringLiteral("DELETE FROM yhzh WHERE id = :id"), {{QStringLiteral("id"), account}});
        t.commit();
    });
}

SaveResult setOpeningBalance(db::Connection &c, qint64 account, const QString &amount)
{
    return shop::runWrite([&] {
        // Parsed before the transaction is opened: unusable text is refused without touching the
        // database.
        const std::optional<double> value = shop::parseMoney(amount);
        if (!value)
            throw SaveRefusal(QStringLiteral("请输入期初金额。"));
        db::Transaction t(c);
        // Booked amounts are part of the balance, so overwriting it is allowed only while no
        // journal row exists. This function writes no journal row itself, so the opening balance
        // can be set again until the first booking.
        requireNoBusiness(c, account, QStringLiteral("%1已产生业务，不能进行期初建账。"));
        db::Query q(c, QStringLiteral("UPDATE yhzh SET zje = :zje WHERE id = :id"));
        q.bindNumber(QStringLiteral("zje"), shop::roundMoney(*value));
        q.bind(QStringLiteral("id"), account);
        if (q.exec() != 1)
            throw db::Error(QStringLiteral("记录不存在或不唯一。"));
        t.commit();
    });
}

// ---- income and expenses

QString incomeExpenseErrorText(Direction direction)
{
    return direction == Direction::Income ? QStringLiteral("Error Code: 0x1010001")
                                          : QStringLiteral("Error Code: 0x1000001");
}

// Books one entry in two places: stock::bookCash for the cash side and yyfy for the income and
// expense journal. Both steps run in one transaction, so neither is kept without the other. The
// input checks come first and the first one that fails decides the message.
SaveResult saveIncomeExpense(db::Connection &c, const IncomeExpenseEntry &entry)
{
    const bool income = entry.direction == Direction::Income;
    const QString errorText = incomeExpenseErrorText(entry.direction);
    // Declared outside the lambda because runWrite receives its address along with the fallback
    // error text, to report a step that failed.
    db::Steps steps;
    return shop::runWrite(
        [&] {
            // Only this check trims the type; the text is stored as given. It has to match
            // fylx.lxmc exactly for the summary to find the type's remark.
            if (entry.type.trimmed().isEmpty())
                throw SaveRefusal(income ? QStringLiteral("请选择收入名称。") : QStringLiteral("请选择费用名称。"));
            const std::optional<double> typed = shop::parseMoney(entry.amount);
            if (!typed)
                throw SaveRefusal(income ? QStringLiteral("请输入收入金额。") : QStringLiteral("请输入费用金额。"));
            if (!entry.handler)
                throw SaveRefusal(QStringLiteral("请选择经办人。"));
            if (!entry.account)
                throw SaveRefusal(income ? QStringLiteral("请选择收款方式.") : QStringLiteral("请选择付款方式."));
            const std::optional<QString> handler = handlerName(c, *entry.handler);
            if (!handler)
                throw SaveRefusal(handlerRefusalText());
            // Income is stored positive and expenses negative: "120.5" typed as an expense becomes
            // -120.5. The same value goes to both journals, and businessFigures turns expenses
            // positive again for display.
            const double amount = shop::roundMoney(income ? *typed : -*typed);
            db::Transaction t(c);
            steps.run(errorText, [&] {
                stock::CashEntry cash;
                cash.date = entry.date;
                cash.dlx = income ? QStringLiteral("收入收款") : QStringLiteral("费用付款");
                cash.amount = amount;
                // The cash entry takes the handler's name, whereas the yyfy row below takes the
                // id. The statements count on this difference: they join ygxx for yyfy but show
                // the jbr of the cash journal as it is.
                cash.jbr = *handler;
                cash.bz = entry.remark;
                cash.account = *entry.account;
                stock::bookCash(c, cash);
            });
            steps.run(errorText, [&] {
                db::Query q(c, QStringLiteral("INSERT INTO yyfy (rq, lx, je, jbr, bz, czy, sc) "
                                              "VALUES (:rq, :lx, :je, :jbr, :bz, :czy, :sc)"));
                q.bind(QStringLiteral("rq"), dayText(entry.date));
                q.bind(QStringLiteral("lx"), entry.type);
                q.bindNumber(QStringLiteral("je"), amount);
                q.bind(QStringLiteral("jbr"), *entry.handler);
                q.bind(QStringLiteral("bz"), entry.remark);
                q.bind(QStringLiteral("czy"), entry.operatorName);
                // sc tells income from expense when yyfy is read. The statements filter on exactly
                // these two words, so they must change together.
                q.bind(QStringLiteral("sc"), income ? QStringLiteral("收入") : QStringLiteral("费用"));
                q.exec();
            });
            t.commit();
        },
        &steps, errorText);
}

// One insert, hence no transaction of its own. Whether the name already exists is not checked
// here, and typeSummary is written so that a repeated name does not double its totals.
SaveResult addType(db::Connection &c, Direction direction, const QString &name, const QString &remark)
{
    const QString lxmc = name.trimmed();
    return shop::runWrite([&] {
        if (lxmc.isEmpty())
            throw SaveRefusal(QStringLiteral("请输入类型名称。"));
        // The number of the enum value is stored, 0 for an expense and 1 for income, so
        // renumbering Direction would change the meaning of existing rows.
        db::exec(c, QStringLiteral("INSERT INTO fylx (lxmc, fyfx, bz) VALUES (:lxmc, :fyfx, :bz)"),
                 {{QStringLiteral("lxmc"), lxmc},
                  {QStringLiteral("fyfx"), static_cast<int>(direction)},
                  {QStringLiteral("bz"), remark}});
    });
}

// Entries in yyfy hold the type's name and not its id, so they survive the deletion and still
// count in the summaries. An id that does not exist deletes nothing and raises no error.
SaveResult deleteType(db::Connection &c, qint64 id)
{
    return shop::runWrite([&] {
        db::exec(c, QStringLiteral("DELETE FROM fylx WHERE id = :id"), {{QStringLiteral("id"), id}});
    });
}

// ---- payments

QString paymentErrorText()
{
    return QStringLiteral("Error Code: 0x1030001");
}

// Moves money through the cash journal alone. No yyfy row is written, so a payment changes the
// account but does not appear as income or expense in the statements.
SaveResult savePayment(db::Connection &c, const PaymentEntry &entry)
{
    const bool payIn = entry.mode == PaymentMode::PayIn;
    db::Steps steps;
    return shop::runWrite(
        [&] {
            if (!entry.account)
                throw SaveRefusal(payIn ? QStringLiteral("请选择入款账户。") : QStringLiteral("请选择出款帐户。"));
            if (!entry.handler)
                throw SaveRefusal(QStringLiteral("请选择经办人。"));
            const std::optional<double> typed = shop::parseMoney(entry.amount);
            if (!typed)
                throw SaveRefusal(payIn ? QStringLiteral("请输入入款金额。") : QStringLiteral("请输入出款金额。"));
            const std::optional<QString> handler = handlerName(c, *entry.handler);
            if (!handler)
                throw SaveRefusal(handlerRefusalText());
            db::Transaction t(c);
            steps.run(paymentErrorText(), [&] {
                stock::CashEntry cash;
                cash.date = entry.date;
                cash.dlx = payIn ? QStringLiteral("现金银行收款") : QStringLiteral("现金银行付款");
                // The sign carries the direction: 300 typed becomes +300 for PayIn and -300 for
                // PayOut.
                cash.amount = shop::roundMoney(payIn ? *typed : -*typed);
                cash.jbr = *handler;
                cash.bz = entry.remark;
                cash.account = *entry.account;
                stock::bookCash(c, cash);
            });
            t.commit();
        },
        &steps, paymentErrorText());
}

// ---- fixed assets

QString openingAfterChangesText()
{
    return QStringLiteral("固定资产已存在增减记录，不能进行期初建账。");
}

namespace
{

// The totals live in the single row with id 1. OR IGNORE leaves an existing row and its amounts
// alone, so this can run before every update; without it the first booking would find no row to
// change.
void ensureAssetTotals(db::Connection &c)
{
    db::exec(c, QStringLiteral("INSERT OR IGNORE INTO gdzc (id, qcje, ljje) VALUES (1, 0, 0)"));
}

// Expects an amount that already has its sign and a transaction opened by the caller. The handler
// is stored by name, which is why assetJournal needs no join.
void writeAssetRow(db::Connection &c, const QDate &date, const QString &remark, double amount,
                   const std::optional<QString> &handler, const QString &kind)
{
    db::Query q(c, QStringLiteral("INSERT INTO zcmx (rq, bz, je, jbr, lx) VALUES (:rq, :bz, :je, :jbr, :lx)"));
    q.bind(QStringLiteral("rq"), dayText(date));
    q.bind(QStringLiteral("bz"), handler ? QVariant(remark) : QVariant()); // the opening entry has neither
    q.bindNumber(QStringLiteral("je"), amount);
    q.bind(QStringLiteral("jbr"), handler ? QVariant(*handler) : QVariant());
    q.bind(QStringLiteral("lx"), kind);
    q.exec();
}

} // namespace

SaveResult bookAssetChange(db::Connection &c, AssetChange change, const QString &amount, std::optional<qint64> handler,
                           const QString &remark, const QDate &date)
{
    const bool increase = change == AssetChange::Increase;
    return shop::runWrite([&] {
        const std::optional<double> typed = shop::parseMoney(amount);
        if (!typed)
            throw SaveRefusal(increase ? QStringLiteral("请输入增加资产金额。")
                                       : QStringLiteral("请输入减少资产金额。"));
        if (!handler)
            throw SaveRefusal(QStringLiteral("请选择经办人。"));
        const std::optional<QString> name = handlerName(c, *handler);
        if (!name)
            throw SaveRefusal(handlerRefusalText());
        const double je = shop::roundMoney(increase ? *typed : -*typed);
        db::Transaction t(c);
        writeAssetRow(c, date, remark, je, name, increase ? QStringLiteral("资产增加") : QStringLiteral("资产减少"));
        ensureAssetTotals(c);
        // Moves the running total by the signed amount and leaves qcje as it is: with ljje at
        // 1000, a decrease of 250 gives 750. A null total counts as 0, and rounding in SQL keeps
        // binary fractions from piling up over many bookings.
        db::Query total(c, QStringLiteral("UPDATE gdzc SET ljje = round(ifnull(ljje, 0) + :je, 2) WHERE id = 1"));
        total.bindNumber(QStringLiteral("je"), je);
        if (total.exec() != 1)
            throw db::Error(QStringLiteral("固定资产合计不存在。"));
        t.commit();
    });
}

SaveResult bookOpeningAssets(db::Connection &c, const QString &amount, const QDate &date)
{
    return shop::runWrite([&] {
        const std::optional<double> typed = shop::parseMoney(amount);
        if (!typed)
            throw SaveRefusal(QStringLiteral("请输入固定资产期初金额。"));
        const double je = shop::roundMoney(*typed);
        db::Transaction t(c);
        // The opening amount overwrites ljje below, which would wipe out booked increases and
        // decreases. Refusing once one exists keeps the total equal to the opening amount plus its
        // changes.
        if (db::scalar(c, QStringLiteral("SELECT EXISTS (SELECT 1 FROM zcmx WHERE lx = '资产增加' OR lx = '资产减少')"))
                .toLongLong() != 0)
            throw SaveRefusal(openingAfterChangesText());
        // A repeated opening entry replaces the earlier one: the journal holds one opening row.
        db::exec(c, QStringLiteral("DELETE FROM zcmx WHERE lx = '期初资产'"));
        writeAssetRow(c, date, QString(), je, std::nullopt, QStringLiteral("期初资产"));
        ensureAssetTotals(c);
        // With no changes booked, the total is the opening amount itself, so both columns are set
        // and not added to. Booking 5000 and then 6000 leaves 6000 in both.
        db::Query total(c, QStringLiteral("UPDATE gdzc SET qcje = :je, ljje = :je WHERE id = 1"));
        total.bindNumber(QStringLiteral("je"), je);
        if (total.exec() != 1)
            throw db::Error(QStringLiteral("固定资产合计不存在。"));
        t.commit();
    });
}

} // namespace finance
