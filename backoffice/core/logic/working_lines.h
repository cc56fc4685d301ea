#pragma once
#include <QDate>
#include <QString>
#include <optional>

#include "platform/db/error.h"

namespace db
{
class Connection;
}

// The working lines of documents being entered (table tmp): every purchase, return, sale and
// inventory window keeps its unsaved lines here, under its document number (tmp.dh), one
// row per line with its own key (tmp.idate). While a document is entered its lines reserve
// their quantities in the goods' total stock spxx.kc; the document's save moves the stock per
// warehouse and deletes the lines.
//
// Each call is one transaction that moves spxx.kc together with the lines it writes or
// deletes, so the reservations always match the lines (inside a caller's transaction it is a
// savepoint of it). A failure leaves both as they were and throws LineError.
namespace lines
{

// How a document's lines reserve their quantities in spxx.kc.
enum class Direction {
    StockIn,    // purchase receipts, customer returns: a line raises spxx.kc by its quantity
    StockOut,   // sales, purchase returns: a line lowers it
    Unreserved, // documents whose save moves spxx.kc itself (overflow, loss): nothing moves
};

// tmp.tag: a line is pending while the picking dialog that wrote it is open, and confirmed
// into its document when that dialog is confirmed.
enum class State { Pending = 0, Confirmed = 1 };

// The column that holds a line's unit price: jj (purchases and their returns) or sj (sales).
enum class PriceColumn { Purchase, Sale };

// Which lines of a document a give-back takes.
enum class Which { Pending, All };

// A failed call, and which half of it failed: the stock reservation (spxx.kc) or the lines
// themselves, so that each window shows its own error text for either.
class LineError : public db::Error
{
  public:
    enum class Part { Reservation, Line };
    LineError(Part part, const QString &message) : db::Error(message), m_part(part) {}
    Part part() const { return m_part; }

  private:
    Part m_part;
};

// A line to add. Prices are money (to the cent); the amount tmp.zje is the price stored times
// the quantity, to the cent.
struct NewLine {
    QString dh; // document number
    QString bz; // kind of document: "LS", "PF", "BS", "BY"; empty for purchases and their returns
    QString spid, spmc, jm, dw, ggxh, sccs;
    std::optional<QString> ys; // colour, written only when given
    double quantity = 0;
    PriceColumn priceColumn = PriceColumn::Purchase;
    double price = 0;
    std::optional<double> costPrice; // tmp.cbj, for the receipt save's stock rows
    QDate rq;                        // document date
    QString czy;                     // operator
    State state = State::Pending;
};

// Adds a line and reserves its quantity; its key (tmp.idate) is drawn inside the transaction
// and returned. Quantity and price must be numbers of at least 0. A goods item that does not
// exist is refused (Part::Reservation).
QString addLine(db::Connection &c, const NewLine &line, Direction direction);

// New price and quantity of one line (the line editor).
struct LineChange {
    double price = 0;
    double quantity = 0;
    std::optional<double> costPrice; // a new tmp.cbj when given
};

// Changes the price, quantity and amount of the line `idate` of document `dh`; spxx.kc moves
// by the change of quantity (new − old for stock-in lines, old − new for stock-out lines).
// Quantity and price must be numbers of at least 0; a line that is gone is refused.
void changeLine(db::Connection &c, const QString &dh, const QString &idate, PriceColumn column,
                const LineChange &change, Direction direction);

// Deletes the line `idate` of document `dh` and gives its reservation back. A line that is
// already gone changes nothing.
void deleteLine(db::Connection &c, const QString &dh, const QString &idate, Direction direction);

// Confirms the pending lines of a document (tag 0 → 1); with a kind, only lines of that kind
// (tmp.bz). Returns how many.
int confirmPending(db::Connection &c, const QString &dh, const QString &kind = {});

// Gives back the reservations of a document's pending lines, or of all its lines, and deletes
// them; with a kind, only lines of that kind. Returns how many lines went.
int discardLines(db::Connection &c, const QString &dh, Which which, Direction direction, const QString &kind = {});

// Moves every line of document `from` to document `to` as lines of kind `kind` (tmp.dh and
// tmp.bz) in one statement: a window whose document changes its number and kind keeps its
// lines. For documents whose lines reserve nothing (Direction::Unreserved), so no stock moves.
// Returns how many lines moved.
int moveLines(db::Connection &c, const QString &from, const QString &to, const QString &kind);

// How the lines of the document numbered `dh` reserve, by the kind of document its number
// begins with: purchase receipts (CJ) and customer returns (XT, PT) raise the stock, sales (LS,
// PF) and purchase returns (CT) lower it, losses, overflows, splits and bundles (BS, BY, CF, KB)
// move nothing. Empty for
// a number of a kind that keeps no working lines.
std::optional<Direction> directionOfDocument(const QString &dh);

// What giveBackAbandonedLines gave back.
struct Abandoned {
    int documents = 0; // documents whose lines went
    int lines = 0;
};

// Gives back the work that a program which stopped without saving (killed, crashed, power lost)
// left: for every number a window showed (dhyl) whose program is gone (shop::livenessOf), the
// reservations of the document's working lines go back by its direction (directionOfDocument),
// its lines and its hold are deleted, and a log row names the document, in one transaction. The
// numbers of a program that runs, or whose program cannot be told (another computer, a hold made
// before holds named their program), keep their lines, as do numbers of a kind of document
// that keeps no working lines. The back office runs it as it starts. Throws db::Error, and then
// nothing has changed.
Abandoned giveBackAbandonedLines(db::Connection &c);

// The cost price of a purchase receipt line (tmp.cbj), which the receipt save gives the stock
// row: the average unit price of the goods' stored receipt lines (jhsp.dj), or `price` for
// goods never bought.
double receiptCostPrice(db::Connection &c, const QString &spid, double price);

} // namespace lines
