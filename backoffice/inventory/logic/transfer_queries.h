#pragma once
#include <QDate>
#include <QString>

#include "backoffice/shared/logic/statement.h"

namespace db
{
class Connection;
} // namespace db

// The lists of the transfer window: the open transfer's lines, the out-warehouse's goods for the
// picker, and the three views of the saved transfers with the filter's conditions.
namespace inventory
{

// The lines of the open transfer: id, spmc, dw, ggxh, ys, sl.
lists::Statement transferLines(const QString &number);

// The goods with a stock row in the warehouse, whatever its quantity: spid, spmc, dw, ggxh, ys,
// sl; with a search text, those whose name, code or short code holds it.
lists::Statement transferPickerGoods(db::Connection &c, qint64 warehouse, const QString &search);

enum class TransferView { Documents, Summary, Detail };

// The conditions of the filter dialog: a name for each list not on its first ("all") entry.
struct TransferFilter {
    QString out;     // out-warehouse name
    QString in;      // in-warehouse name
    QString handler; // handler name
    bool any() const { return !out.isEmpty() || !in.isEmpty() || !handler.isEmpty(); }
};

// The saved transfers of the period from..to (whole days, bounds included) in one view.
lists::Statement transferView(TransferView view, const QDate &from, const QDate &to, const TransferFilter &filter = {});

// The lines of one saved transfer: spid, spmc, sl, dw, ggxh, ys.
lists::Statement transferDocumentLines(const QString &number);
// Every transfer line of one goods item, whatever its date: id, spid, sl, dcck, drck, dbrq,
// ygmc, czy, bz.
lists::Statement transfersOfGoods(const QString &spid);

} // namespace inventory
