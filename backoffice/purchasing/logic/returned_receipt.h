#pragma once
#include <QString>
#include <QVector>
#include <optional>

namespace db
{
class Connection;
}

namespace purchasing
{

// A line of a stored purchase receipt, as the return window lists it.
struct ReturnedReceiptLine {
    QString spid, spmc, dw, ggxh, ys;
    double dj = 0, sl = 0, zje = 0;
};

// A stored purchase receipt handed to the purchase return window to be returned whole: by the
// receipt list (Form68) or by the supplier accounts window. The window shows its lines and
// fills its supplier and warehouse from it; the save reads the receipt's lines by its number.
struct ReturnedReceipt {
    QString number;         // jhd.id
    qint64 warehouseId = 0; // jhd.ck
    QString warehouse;      // the warehouse's name
    QString supplier;       // the supplier's name
    QVector<ReturnedReceiptLine> lines;
};

// The receipt `number` with its lines in the order they were saved; nullopt when there is no
// such receipt. Throws db::Error.
std::optional<ReturnedReceipt> readReturnedReceipt(db::Connection &c, const QString &number);

} // namespace purchasing
