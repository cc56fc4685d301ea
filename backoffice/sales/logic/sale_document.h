#pragma once
#include <QDate>
#include <QString>
#include <QVariant>

namespace shop
{
struct DocumentKind;
}

namespace sales
{

// The two sale documents of the back office. The numbers are the tags their windows give the
// goods picker and its quantity dialog.
enum class SaleKind {
    Retail = 0,    // 零售销售 (Form7): "LS" numbers, lsxsd / lsxssp, the retail price spxx.sj
    Wholesale = 1, // 批发销售 (Form8): "PF" numbers, pfxsd / pfxssp, the wholesale price spxx.pf
};

// The kind of the document's working lines (tmp.bz): "LS" or "PF".
QString lineKind(SaleKind kind);
// Its document number: prefix, pattern and table.
const shop::DocumentKind &documentKind(SaleKind kind);

// Whether a retail sale is a till bill ("XS") that the till's checkout copied into the retail
// tables.
bool isCounterBill(const QString &saleNumber);

// How the lines of a saved sale or return (aliased l, joined to spxx) are read back to take
// back what its save booked, as SQL expressions. A till bill booked the amounts it charged
// (zje, after its rate dzl) and, as profit, those amounts less the goods' cost; the back
// office booked the line's price dj and the profit at that price.
struct SoldLineSql {
    QString price;  // the unit price charged
    QString amount; // the line's amount at that price
    QString profit; // the line's profit over the goods' reference purchase price spxx.jj
};
SoldLineSql soldLineSql(const QString &documentNumber);

// What the goods picker and its quantity dialog need of the sale window that opened them: the
// document they write lines into, and a way to show the lines again once they changed.
class SaleLinesOpener
{
  public:
    virtual ~SaleLinesOpener() = default;
    virtual SaleKind saleKind() const = 0;
    virtual QString documentNumber() const = 0; // lbl3: the working lines' tmp.dh
    virtual QDate saleDate() const = 0;         // dtp1
    virtual QString warehouseName() const = 0;  // cbb1 as shown
    // The document's lines changed: reload the line list and its totals.
    virtual void reloadLines() = 0;
};

// The goods item the sales goods picker opens its quantity dialog for: the current row of its
// goods list.
struct PickedGoods {
    QString id, spmc, ggxh, sccs, dw, ys, bz, jm;
    QVariant kc, sj, pf;
};

} // namespace sales
