#pragma once
#include <QString>

namespace db {
class Connection;
}

namespace shop {

// A kind of document: its number prefix, the date-time pattern that follows the prefix
// (see formatDateTime) and the table and column whose key the number is.
struct DocumentKind {
    const char *prefix;
    const char *pattern;
    const char *table;
    const char *keyColumn;
};

// Every kind of document number the programs draw.
namespace documents {
inline constexpr DocumentKind PurchaseReceipt{"CJ", "yyyymmddhhnnss", "jhd", "id"};
inline constexpr DocumentKind PurchaseReturn{"CT", "yymmddhhnnssz", "thd", "id"};
inline constexpr DocumentKind SupplierPayment{"GF", "yymmddhhnnssz", "ghsfk", "id"};
inline constexpr DocumentKind RetailSale{"LS", "yymmddhhnnssz", "lsxsd", "id"};
inline constexpr DocumentKind WholesaleSale{"PF", "yymmddhhnnssz", "pfxsd", "id"};
inline constexpr DocumentKind RetailReturn{"XT", "yymmddhhnnssz", "xsthd", "id"};
inline constexpr DocumentKind WholesaleReturn{"PT", "yymmddhhnnssz", "xsthd", "id"};
inline constexpr DocumentKind CustomerReceipt{"KF", "yymmddhhnnssz", "khfk", "id"};
inline constexpr DocumentKind GiftRedemption{"DH", "yymmddhhnnsszzzz", "dhd", "id"};
// Front counter.
inline constexpr DocumentKind CounterBill{"XS", "yymmddhhnnssz", "posxsd", "id"};
inline constexpr DocumentKind CounterReturn{"XT", "yymmddhhnnz", "posthd", "id"};
inline constexpr DocumentKind CashIn{"RK", "yymmddhhnnssz", "crk", "id"};
inline constexpr DocumentKind CashOut{"CK", "yymmddhhnnssz", "crk", "id"};
// Inventory: a transfer draws a number with one pattern when its window opens and with
// another after each save.
inline constexpr DocumentKind TransferOnOpen{"DB", "yymmddhhnns", "kcdbd", "id"};
inline constexpr DocumentKind TransferAfterSave{"DB", "yymmddhhnnssz", "kcdbd", "id"};
inline constexpr DocumentKind Loss{"BS", "yyyymmddhhnnss", "bsd", "id"};
inline constexpr DocumentKind Overflow{"BY", "yyyymmddhhnnss", "byd", "id"};
inline constexpr DocumentKind Split{"CF", "yyyymmddhhnnss", "cfd", "id"};
inline constexpr DocumentKind Bundle{"KB", "yyyymmddhhnnss", "kbd", "id"};
// Daily management: loans of goods. These patterns have no leading zeros, so two different
// times can give the same text.
inline constexpr DocumentKind Loan{"JH", "yymdhns", "jhgl", "jhid"};
inline constexpr DocumentKind LoanReturn{"HH", "yymmddhns", "jhgl", "jhid"};
inline constexpr DocumentKind LoanSale{"LS", "yymdhns", "lsxsd", "id"};
} // namespace documents

// Draws a document number: `prefix` + the clock's time formatted with `pattern`. A number is
// never handed out twice: while the candidate equals a number this program already gave for
// the prefix (on this database), exists as a key of `table`.`keyColumn`, or exists as a
// working-line document number tmp.dh, the candidate time moves on by one millisecond and the
// number is formed again. `table` and `keyColumn` are names fixed in code (lower-case letters
// and '_' only; anything else throws db::Error); an empty `table` skips that check.
// Throws db::Error when the database cannot be read.
QString newDocumentNumber(db::Connection &c, const QString &prefix, const QString &pattern, const QString &table,
                          const QString &keyColumn = QStringLiteral("id"));
QString newDocumentNumber(db::Connection &c, const DocumentKind &kind);

// The key of a new working line (tmp.idate): the clock's time as "yymmddhhnnssz", never one
// this program already gave on this database nor one that tmp.idate holds.
QString newLineKey(db::Connection &c);

} // namespace shop
