#pragma once
#include <QString>

namespace db
{
class Connection;
}

namespace shop
{

// A kind of document: its number prefix, the date-time pattern that follows the prefix
// (see formatDateTime) and the table and column whose key the number is.
struct DocumentKind {
    const char *prefix;
    const char *pattern;
    const char *table;
    const char *keyColumn;
    // A table whose rows carry the number before the document itself is saved (the till's
    // return lines are written as they are picked), with the column that holds it.
    const char *lineTable = nullptr;
    const char *lineColumn = nullptr;
};

// Every kind of document number the programs draw.
namespace documents
{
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
inline constexpr DocumentKind CounterReturn{"XT", "yymmddhhnnz", "posthd", "id", "posthsp", "xsid"};
inline constexpr DocumentKind CashIn{"RK", "yymmddhhnnssz", "crk", "id"};
inline constexpr DocumentKind CashOut{"CK", "yymmddhhnnssz", "crk", "id"};
// Inventory: a transfer draws a number with one pattern when its window opens and with
// another after each save. Its lines (dbsp) are written under the shown number as they are
// entered.
inline constexpr DocumentKind TransferOnOpen{"DB", "yymmddhhnns", "kcdbd", "id", "dbsp", "dbid"};
inline constexpr DocumentKind TransferAfterSave{"DB", "yymmddhhnnssz", "kcdbd", "id", "dbsp", "dbid"};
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

// Every kind above: a number is checked against the tables of every kind of its prefix.
inline constexpr DocumentKind AllKinds[] = {
    documents::PurchaseReceipt,
    documents::PurchaseReturn,
    documents::SupplierPayment,
    documents::RetailSale,
    documents::WholesaleSale,
    documents::RetailReturn,
    documents::WholesaleReturn,
    documents::CustomerReceipt,
    documents::GiftRedemption,
    documents::CounterBill,
    documents::CounterReturn,
    documents::CashIn,
    documents::CashOut,
    documents::TransferOnOpen,
    documents::TransferAfterSave,
    documents::Loss,
    documents::Overflow,
    documents::Split,
    documents::Bundle,
    documents::Loan,
    documents::LoanReturn,
    documents::LoanSale,
};

// Document numbers and line keys are drawn inside the write transaction that inserts them
// (a db::Transaction is alive on the connection): the write lock keeps the other program
// from drawing between the check and the insert, so two programs never keep the same
// number. Drawing outside one throws db::Error.
//
// A window shows a preview when it opens (previewDocumentNumber), which holds that number
// (table dhyl) so that no other program's window shows it and puts its working lines under it;
// its save keeps that number when no saved document holds it and draws a new one otherwise
// (keepOrDrawDocumentNumber), lets the hold go, and the window then shows the number the save
// kept.

// Draws a document number: `prefix` + the clock's time formatted with `pattern`. A number is
// never handed out twice: while the candidate equals a number this program already gave for
// the prefix (on this database), exists as a key of `table`.`keyColumn` or of the table of any
// kind of document with the same prefix (retail and counter returns both begin "XT"), exists
// as a working-line document number tmp.dh, or is held by a window (dhyl), the candidate time
// moves on to the next value the pattern can show (the next millisecond, or the next second for a
// pattern of whole seconds; see nextPatternChange) and the number is formed again, for up to an
// hour past the clock. `table` and `keyColumn` are names
// fixed in code (lower-case letters and '_' only; anything else throws db::Error); an empty
// `table` skips that check. Throws db::Error outside a write transaction or when the database
// cannot be read.
QString newDocumentNumber(db::Connection &c, const QString &prefix, const QString &pattern, const QString &table,
                          const QString &keyColumn = QStringLiteral("id"));
QString newDocumentNumber(db::Connection &c, const DocumentKind &kind);

// The number newDocumentNumber would draw now, checked the same way: what a window shows when
// it opens. The search takes no write lock (outside a caller's transaction); the number found is
// checked again and held for the window (dhyl, with the program that holds it: see
// running_program.h) in a short write transaction of its own, or a savepoint of the caller's,
// until a save lets it go (keepOrDrawDocumentNumber). Should another program take it in between,
// the search runs again. Holds older than a day that no working line carries (windows closed
// without saving) are let go here.
QString previewDocumentNumber(db::Connection &c, const DocumentKind &kind);

// How many candidate times the last draw or preview of the calling thread formed (for tests and
// measurements of the search).
int candidatesOfLastDraw();

// Whose are the rows of a kind's lineTable that carry the preview a save keeps: another
// document's (a number they hold is drawn anew, as the till's return does at its first pick), or
// the save's own (a transfer's lines stand in dbsp under the number its window shows).
enum class LineTableRows { Others, Own };

// The number a save keeps: `preview` when it is not empty and no saved document of its prefix
// holds it, else a newly drawn one; the hold on `preview` goes either way. The working lines of
// the window (tmp.dh) and the hold may carry the preview: they are the save's own, as are the
// rows of the kind's lineTable with LineTableRows::Own. Inside the save's write transaction
// only.
QString keepOrDrawDocumentNumber(db::Connection &c, const DocumentKind &kind, const QString &preview,
                                 LineTableRows lineRows = LineTableRows::Others);

// What a window tells the user after a save that could not keep the number it showed (another
// program saved a document under it meanwhile); empty when the save kept it.
QString keptNumberText(const QString &shown, const QString &kept);

// The key of a new working line (tmp.idate, unique): the clock's time as "yymmddhhnnssz",
// never one this program already gave on this database nor one that tmp.idate holds. Inside
// the write transaction that inserts the line only.
QString newLineKey(db::Connection &c);

// The next of the keys made only of digits but kept as text (goods codes, member numbers) in
// `table`.`column`, compared as numbers ('10' after '9'; leading zeros do not count): the
// greatest plus one, or `first` when there is none. Keys whose value plus one would not fit a
// 64-bit number are left out; keys with any other character are ignored. `table` and
// `column` are names fixed in code (lower-case letters and '_' only).
QString nextDigitKey(db::Connection &c, const QString &table, const QString &column, const QString &first);

} // namespace shop
