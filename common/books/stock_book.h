#pragma once
#include <QDate>
#include <QString>
#include <QVector>
#include <optional>

namespace db
{
class Connection;
class Row;
} // namespace db

// The stock book: the figures that every document save of both programs moves, written by
// these functions only, never by a copy of their statements.
//
// - Stock per warehouse (kc) and in total (spxx.kc). A save that moves a warehouse's stock of
//   a goods item without a kc row there creates the row first.
// - The month ledger (kcjs, one row per month and warehouse) and the day totals (tempyyfx,
//   one row per day): created when first needed, recomputed or added to.
// - The statistics rows: goods movements (tempspbd) and document lines (tempxsph), and the
//   statistics summaries of those lines (statistics_summary) kept with them.
// - The cash journal (xjyh) and the account it names (yhzh): they move by the money that
//   changed hands, never by a document total that differs from it.
//
// Each function runs inside the caller's write transaction (a db::Transaction alive on the
// connection) and never opens one of its own: a save calls several of them and commits or
// rolls back once. Called outside one, they throw db::Error and write nothing. Every failure
// is a db::Error. Signed figures serve every kind of document: a deletion books the same
// figures negated.
namespace stock
{

// ---- stock

// One goods item's change of stock in one warehouse.
struct StockChange {
    QString spid;
    // Into the warehouse positive, out of it negative.
    double quantity = 0;
    // The row's new cost price kc.cbj (a purchase receipt gives one); without one the row keeps
    // its cost price (a new row starts at 0).
    std::optional<double> costPrice;
    // Added to the row's quantity sold kc.xssl (a sale positive, its return negative).
    double sold = 0;
    // The cost price of a row created here when `costPrice` gives none (a transfer's new row in
    // the in-warehouse takes the out-warehouse's); an existing row keeps its own.
    std::optional<double> newRowCost;
};

// Whether the goods' total stock spxx.kc moves with the warehouse's rows: the till's checkout
// and return, a whole-receipt return, overflow and loss and stocktaking move both; documents
// whose lines reserved their quantity in spxx.kc when they were entered, and transfers, move
// only the warehouse's rows.
enum class TotalStock { Kept, Moved };

// How moveStock writes a batch of changes: one statement per change (ByRow), or one statement
// per table for the whole batch, through a temporary table of the changes (AsSet: a stocktaking
// correction moves thousands of goods at once). Both leave the same rows; AsSet writes a batch
// that names one goods item twice by row all the same. Auto takes AsSet from SetBatchSize
// changes on.
enum class Batch { Auto, ByRow, AsSet };
inline constexpr int SetBatchSize = 64;

// Moves the stock rows of warehouse `ck` by `changes`, in their order: a goods item without a
// row there gets one; two changes of one goods item both count, and the cost price of the
// last one that gives one stays. Stock may go below zero. A goods item that does not exist
// (spxx) is refused.
void moveStock(db::Connection &c, qint64 ck, const QVector<StockChange> &changes, TotalStock total = TotalStock::Kept,
               Batch batch = Batch::Auto);

// Moves the total stock spxx.kc of one goods item (the reservation of a working line).
// Returns false, changing nothing, when the goods item does not exist.
bool moveTotalStock(db::Connection &c, const QString &spid, double quantity);

// The stock of one warehouse: the sum of its rows' quantities and of quantity × cost price.
// Read from the totals the schema keeps as kc changes (kchz), not by summing the rows.
struct WarehouseTotals {
    double quantity = 0;
    double value = 0;
};
WarehouseTotals warehouseTotals(db::Connection &c, qint64 ck);

// ---- month ledger and day totals

// What a document adds to its month's ledger row and its day's totals row: purchases
// (cgsl, cgje) and sales (xssl, xsje, xscb cost, xslr profit). Money is rounded to the cent.
struct Figures {
    double cgsl = 0, cgje = 0;
    double xssl = 0, xsje = 0, xscb = 0, xslr = 0;
};

// The ledger month of a date: "yyyy-mm".
QString ledgerMonth(const QDate &date);

// The ledger row of `date`'s month and warehouse `ck`, created when missing, gets the
// warehouse's stock now: quantity (kcjs.sl) and value (kcjs.zje, to the cent).
void recomputeLedger(db::Connection &c, const QDate &date, qint64 ck);
// The same for every warehouse (ckxx): a purchase receipt books them all.
void recomputeLedgerOfEveryWarehouse(db::Connection &c, const QDate &date);
// Adds `figures` to the ledger row of `date`'s month and warehouse `ck`; a row created here
// starts with the warehouse's stock now.
void addToLedger(db::Connection &c, const QDate &date, qint64 ck, const Figures &figures);

// Moves the ledger row of `date`'s month and warehouse `ck` by a document that books its own
// quantity and value of the stock it moves (a purchase return takes out the quantity returned
// at the amount returned): kcjs.sl by `quantity`, kcjs.zje by `value` (to the cent), and adds
// `figures`. A row created here starts with the warehouse's stock now (the document's stock
// rows already moved) and takes `figures` only.
void moveLedger(db::Connection &c, const QDate &date, qint64 ck, double quantity, double value, const Figures &figures);

// Adds `figures` to the totals row of the day `date` (tempyyfx), created when missing; with
// an operator, the row's czy becomes that operator (purchases set it, sales leave it).
void addToDayTotals(db::Connection &c, const QDate &date, const Figures &figures,
                    const std::optional<QString> &operatorName = std::nullopt);

// ---- statistics rows

// The column of tempspbd a movement sets (the others stay 0).
enum class Movement {
    Purchase,       // cg
    PurchaseReturn, // ct
    Sale,           // xs
    CustomerReturn, // xt
};

struct MovementRow {
    QString spid, spmc;
    double quantity = 0;
};

// One tempspbd row per entry, dated `date`, by `operatorName`.
void writeMovements(db::Connection &c, const QDate &date, Movement kind, const QVector<MovementRow> &rows,
                    const QString &operatorName);

// The document that statistics lines (tempxsph) belong to.
struct StatisticsDocument {
    QString bz;  // line kind: "CJ" purchase receipt, "ct" purchase return, "xs" sale, "xt" customer return
    QString djh; // document number
    QDate kdrq;  // document date
    QString jbr; // handler name
    QString ck;  // warehouse name
    QString ywf; // supplier or customer name
};

struct StatisticsLine {
    QString spid, spmc, jm, dw, ggxh;
    std::optional<QString> ys; // the goods' colour; left empty (NULL) when absent
    double dj = 0, sl = 0, zje = 0;
    double lr = 0; // profit of a sales line
    QString czy;   // the operator of the line
};

// Writes the lines and adds them to the statistics summaries (statistics_summary and
// customer_category_summary).
void writeStatisticsLines(db::Connection &c, const StatisticsDocument &document, const QVector<StatisticsLine> &lines);

// The columns of a row read by statisticsLineFrom besides spid, spmc, jm, dw and ggxh.
struct StatisticsColumns {
    QString price = QStringLiteral("dj");
    QString colour; // the goods' colour; empty: the row has none
    QString profit; // the line's profit; empty: none (0)
};

// A statistics line from a row of a document's lines read with its goods; quantity, amount and
// profit are multiplied by `sign` (a return books them negative).
StatisticsLine statisticsLineFrom(const db::Row &row, const QString &operatorName, double sign = 1,
                                  const StatisticsColumns &columns = {});

// Takes the statistics lines of document `djh` (of kind `bz` only, when given) out of the
// summaries and deletes them: what a document's deletion reverses.
void removeStatisticsLines(db::Connection &c, const QString &djh, const std::optional<QString> &bz = std::nullopt);

// ---- statistics summaries

// statistics_summary holds per day (yyyy-MM-dd of kdrq), line kind (bz), handler (jbr),
// warehouse (ck) and supplier or customer (ywf) the sums of the statistics lines: quantity
// (sl), amount (zje), cost (zje − lr), profit (lr) and the number of lines. Absent names are
// kept as ''. A row whose lines are all gone is deleted. Reports grouped by handler,
// warehouse, customer or kind read it instead of the lines.

// The same lines per day, kind, customer and goods category are kept with them in
// customer_category_summary (customer_category_summary.h).

// Makes the summaries (both tables) again from the lines: a shop's upgrade, the maintenance
// that rebuilds the lines, the demo shop.
void rebuildStatisticsSummaries(db::Connection &c);

// ---- money

// The cash account "现金": it always exists, with this id.
inline constexpr qint64 CashAccount = 1;

// One movement of money: a cash journal row and the balance of its account.
struct CashEntry {
    QDate date;
    QString did; // document number
    QString dlx; // kind of document ("采购进货", "商品销售", ...)
    // The money that changed hands: received positive, paid negative. Rounded to the cent.
    double amount = 0;
    QString jbr;                 // handler name
    QString gkmc;                // supplier or customer name
    std::optional<QString> ckmc; // warehouse name, when the document has one
    QString bz;                  // remark
    qint64 account = CashAccount;
};

// Writes the journal row (its account columns hold the account's name, kmmc, and id, zhid) and moves the
// account's balance yhzh.zje by the amount. An account that does not exist is refused.
void bookCash(db::Connection &c, const CashEntry &entry);
// The two halves of bookCash, for a save that runs them as steps of their own (the till's
// checkout books the balance early and the journal row late, each under its own error text).
// A save that calls one calls the other with the same entry in the same transaction.
void moveAccountBalance(db::Connection &c, const CashEntry &entry);
void writeCashJournal(db::Connection &c, const CashEntry &entry);

// One cash journal row as its reversal sees it: the amount it booked and the account it booked
// it to (xjyh.zhid; a row written before the journal named its account by id, the first account
// of its name), none when that account is gone.
struct JournalBooking {
    double amount = 0;
    std::optional<qint64> account;
};

// The cash journal rows of document `did`, in their order.
QVector<JournalBooking> journalBookings(db::Connection &c, const QString &did);
// Takes each booking's amount back out of its account (an account that is gone has nothing to
// give back).
void reverseBookings(db::Connection &c, const QVector<JournalBooking> &bookings);
void deleteJournalRows(db::Connection &c, const QString &did);
// Reverses what the cash journal rows of document `did` booked and deletes them: the three
// above in one, for a save that runs them as one step.
void reverseJournal(db::Connection &c, const QString &did);

// How a document saved with less money than its amount books the shortfall.
enum class Shortfall {
    None,
    Discount, // 优惠处理: the difference is a discount, nothing is owed
    Debt,     // 欠款处理: the difference is owed
};

// Whether a save must first ask how the shortfall is booked: less paid than payable and no
// choice made. Compared to the cent.
bool needsShortfallChoice(double payable, double paid, Shortfall choice);

// The discount column (yhje) of a purchase or sale header: with less paid than payable the
// choice decides (a discount: payable − paid; a debt: 0); paid equal to payable: 0; more paid
// than payable: none (NULL), whatever was chosen. Less paid without a choice gives none as
// well: a save asks first (needsShortfallChoice). Compared and computed to the cent.
std::optional<double> headerDiscount(double payable, double paid, Shortfall choice);

} // namespace stock
