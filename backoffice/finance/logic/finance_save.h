#pragma once
#include <QDate>
#include <QString>
#include <optional>

#include "common/save_result.h"

namespace db
{
class Connection;
}

// The money of the shop outside sales and purchases: the cash and bank accounts (yhzh) with
// their opening balances, income and expenses under their types (yyfy, fylx), payments into
// and out of an account, and the fixed assets (zcmx, gdzc). Every booking runs in one
// transaction: the cash journal row and the account's balance move through the stock book
// (stock::bookCash), and a failure leaves nothing behind.
namespace finance
{

using shop::SaveResult;

// The category of every account added here ("全部银行合计" and one blank).
inline constexpr const char *BankCategory = "全部银行合计 ";
inline constexpr const char *CashName = "现金";

// ---- accounts

// Whether an account has business: a cash journal row names it.
bool hasBusiness(db::Connection &c, qint64 account);
// Adds an account with balance 0. Refused: an empty name ("请输入银行名称。"), a name that an
// account already has ("科目名称已存在，请重新输入。").
SaveResult addAccount(db::Connection &c, const QString &name, const QString &remark);
// Renames an account and sets its remark; its journal rows take the new name in the same
// transaction. Refused: the cash account, an empty name, a name that exists (the account's own
// included).
SaveResult renameAccount(db::Connection &c, qint64 account, const QString &name, const QString &remark);
// Deletes an account that has no business. Refused: the cash account, an account with business.
SaveResult deleteAccount(db::Connection &c, qint64 account);
// Overwrites the balance of an account that has no business. Refused: no amount or one that is
// not a number ("请输入期初金额。"), an account with business.
SaveResult setOpeningBalance(db::Connection &c, qint64 account, const QString &amount);

// ---- income and expenses

enum class Direction { Expense = 0, Income = 1 };

struct IncomeExpenseEntry {
    Direction direction = Direction::Income;
    QString type;                  // fylx.lxmc as chosen
    QString amount;                // as typed, never negative
    std::optional<qint64> handler; // ygxx.id
    std::optional<qint64> account; // yhzh.id
    QString remark;
    QDate date;
    QString operatorName;
};

// "Error Code: 0x1010001" (income) or "Error Code: 0x1000001" (expense).
QString incomeExpenseErrorText(Direction direction);

// Books an income or an expense: a cash journal row ("收入收款" / "费用付款", the amount signed),
// the account's balance, and the journal row yyfy (sc "收入" / "费用"). Refused in this order:
// no type, no amount or one that is not a number, no handler, no account, a handler that is not
// an employee ("经办人不合法，请重新选择。"). A failed step rolls back and reports the error text.
SaveResult saveIncomeExpense(db::Connection &c, const IncomeExpenseEntry &entry);

// A type of income or expense. Refused: an empty name ("请输入类型名称。").
SaveResult addType(db::Connection &c, Direction direction, const QString &name, const QString &remark);
SaveResult deleteType(db::Connection &c, qint64 id);

// ---- payments into and out of an account

enum class PaymentMode { PayOut = 0, PayIn = 1 };

struct PaymentEntry {
    PaymentMode mode = PaymentMode::PayIn;
    std::optional<qint64> account;
    std::optional<qint64> handler;
    QString amount;
    QString remark;
    QDate date;
};

// "Error Code: 0x1030001"
QString paymentErrorText();

// Books the journal row ("现金银行付款" −amount / "现金银行收款" +amount) and the balance. Refused:
// no account ("请选择出款帐户。" / "请选择入款账户。"), no handler, no amount or one that is not
// a number ("请输入出款金额。" / "请输入入款金额。"), a handler that is not an employee.
SaveResult savePayment(db::Connection &c, const PaymentEntry &entry);

// ---- fixed assets

enum class AssetChange { Increase = 0, Decrease = 1 };

// "固定资产已存在增减记录，不能进行期初建账。"
QString openingAfterChangesText();

// Books an increase or a decrease: the journal row zcmx ("资产增加" +amount / "资产减少"
// −amount) and the total gdzc.ljje moved by the same amount (row 1 created when missing).
// Refused: no amount or one that is not a number ("请输入增加资产金额。" / "请输入减少资产金额。"),
// no handler, a handler that is not an employee.
SaveResult bookAssetChange(db::Connection &c, AssetChange change, const QString &amount, std::optional<qint64> handler,
                           const QString &remark, const QDate &date);
// Books the opening amount: its journal row replaces an earlier "期初资产" row and both totals
// of gdzc row 1 (created when missing) become the amount. Refused: no amount
// ("请输入固定资产期初金额。"), once an increase or a decrease is booked.
SaveResult bookOpeningAssets(db::Connection &c, const QString &amount, const QDate &date);

} // namespace finance
