#pragma once
// The demo shop as it is written: its goods, partners and warehouses, what the saves keep up to
// date while the business is written day by day, and the steps of each area. Each area's steps
// stand in a file of their own (demo_<area>.cpp); an area adds its file, its steps here and
// their call in runDay() or writeTotals() (demo.cpp). The steps draw from one random stream in
// a fixed order: a new area draws from a stream of its own (as the customer returns do), so the
// rest of the demo shop stays as it was.
#include "tools/makedb/demo.h"
#include "tools/makedb/demo_rows.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QPair>
#include <QRandomGenerator>
#include <QSet>
#include <QString>
#include <QVariant>
#include <QVector>
#include <cmath>
#include <memory>

namespace db
{
class Connection;
}

namespace shop::demo
{

inline QByteArray utf8(const QString &s)
{
    return s.toUtf8();
}

inline double round2(double v)
{
    return std::round(v * 100.0) / 100.0;
}

// A money amount as the boxes show it: two decimals.
inline QByteArray moneyText(double v)
{
    return QByteArray::number(round2(v), 'f', 2);
}

// The document number pattern of the windows: a prefix and the time formatted by the pattern
// letters yy, yyyy, mm, dd, hh, nn, ss and z (milliseconds without leading zeros).
QByteArray number(const char *prefix, const QDateTime &t, bool fourDigitYear, bool seconds, bool millis);
// "yyyy-MM-dd hh:mm:ss"
QByteArray timeText(const QDateTime &t);

struct SubCategory; // the words of a leaf category (demo_master_data.cpp)

struct Named {
    qint64 id;
    QByteArray name;
};

struct GoodsItem {
    QByteArray id, name, initials, barcode, unit, model;
    qint64 category = 0;
    int supplier = 0; // index into the suppliers
    double purchase = 0, retail = 0, wholesale = 0;
    int sold = 0;      // till lines (spxx.xspl)
    int purchased = 0; // receipt lines (spxx.cgpl)
};

struct Member {
    QByteArray id;
    double rate; // the discount rate of the member's level
};

// Stock of every goods item in one warehouse, with the sums that the ledger rows recompute.
struct Warehouse {
    Named named;
    QVector<double> quantity;
    QVector<double> sold;  // kc.xssl
    QVector<char> stocked; // has a kc row
    QVector<int> goods;    // the goods items with a kc row, in the order they got one
    double totalQuantity = 0;
    double totalValue = 0; // sum of cbj * sl

    void move(const GoodsItem &g, int index, double delta)
    {
        quantity[index] += delta;
        totalQuantity += delta;
        totalValue += g.purchase * delta; // the cost price of a demo goods item is its purchase price
    }
};

struct Ledger { // kcjs
    double sl = 0, zje = 0, cgsl = 0, cgje = 0, xssl = 0, xsje = 0, xscb = 0, xslr = 0;
};

struct DayTotals { // tempyyfx
    bool used = false;
    double cgsl = 0, cgje = 0, xssl = 0, xsje = 0, xscb = 0, xslr = 0;
    bool purchased = false; // a purchase set the day's operator
};

// A purchase receipt on credit waiting for its payment voucher.
struct OpenDebt {
    int day;
    QByteArray receipt;
    int supplier;
    int employee;
    double amount;
};

// A restocking receipt whose goods go back to the supplier a few days later, whole or in part.
struct ReturnPlan {
    int day;
    QByteArray receipt;
    int store, supplier;
    QVector<QPair<int, double>> lines; // goods and quantity received
    bool whole;                        // the whole receipt, else some lines in part
};

// A till bill line a customer brings back at the end of the day.
struct ReturnLine {
    int goods;
    double price, quantity, rate, amount;
    QByteArray member, cashier;
    int employee;
};

class Demo
{
  public:
    Demo(db::Connection &c, SideWriter &side, int goodsCount, int years, const DemoProgress &progress);

    // Partners, members and goods, and the statements of the documents.
    void prepare();
    // The documents, day by day.
    void writeBusiness();
    // What the saves kept up to date: goods and stock, ledgers, day totals, counters.
    void writeTotals();

  private:
    void report(int percent, const QString &stage)
    {
        if (m_progress)
            m_progress(percent, stage);
    }

    QDate date(int day) const { return m_first.addDays(day); }
    const QByteArray &dayText(int day)
    {
        if (m_dayTexts.isEmpty()) {
            for (int d = 0; d < m_days; ++d)
                m_dayTexts << utf8(date(d).toString(QStringLiteral("yyyy-MM-dd")));
        }
        return m_dayTexts[day];
    }
    int monthKey(int day) const { return date(day).year() * 12 + date(day).month() - 1; }
    QDateTime at(int day, qint64 msOfDay) const
    {
        return QDateTime(date(day), QTime::fromMSecsSinceStartOfDay(int(msOfDay)));
    }
    Ledger &ledger(int day, int store) { return m_ledger[{monthKey(day), store}]; }
    // A save recomputes the stock quantity and value of its warehouse's month row.
    void recomputeLedger(int day, int store)
    {
        Ledger &row = ledger(day, store);
        row.sl = m_stores[store].totalQuantity;
        row.zje = m_stores[store].totalValue;
    }
    DayTotals &totals(int day)
    {
        m_dayTotals[day].used = true;
        return m_dayTotals[day];
    }

    // ---- demo.cpp: the statements of the documents and the order of a day
    void prepareStatements();
    Insert &to(const char *name) { return *m_inserts[QByteArray(name)]; }
    void runDay(int day);

    // ---- demo_master_data.cpp
    void makeMasterData();
    void makeGoods();

    // ---- demo_purchasing.cpp: receipts, payments and returns to suppliers
    void openingStock();
    void buy(int day, int store, const QVector<QPair<int, double>> &lines, int perReceipt, bool allowCredit);
    void receipt(int day, int store, int supplier, const QVector<QPair<int, double>> &lines, bool allowCredit);
    void payDebts(int day);
    void returnToSuppliers(int day);
    void restock(int day);
    void noteLowStock();

    // ---- demo_sales.cpp: the day's sales, customer returns and receipt vouchers
    struct SaleLine {
        int goods;
        double quantity;
    };
    int pickGoods(int store, double wanted, double *quantity);
    void sell(int day);
    // `most`: the largest quantity a line asks for (demo_sales.cpp).
    QVector<SaleLine> pickLines(int store, int count, int most = 3);
    void retailSale(int day, const QDateTime &time, int size);
    // What a retail or wholesale sale's save books besides its document: the log, the money
    // received into the journal and the cash, the counters, the month ledger and the day totals.
    struct BookedSale {
        int day;
        const QDateTime &time;
        int store, customer, employee;
        const QByteArray &id;
        int lineCount;
        double quantity, amount, received, cost, profit;
    };
    void bookSale(const BookedSale &s);
    void wholesaleSale(int day, const QDateTime &time, int size);
    void customerReturn(int day);
    void customerReceipt(int day);

    // ---- demo_till.cpp: bills, cash vouchers and returns of the till
    void tillBill(int day, const QDateTime &time, int size);
    void tillCash(int day, bool in);
    void takeReturns(int day);

    // ---- demo_finance.cpp: bank accounts, income and expenses, transfers, fixed assets
    void writeFinance();
    // ---- demo_loans.cpp: goods lent to customers, given back or sold from the loan
    struct LoanEvent {
        int day;
        enum Kind { Return, Sale } kind;
        int store, goods, customer, employee;
        double quantity;
        QByteArray jhid, remark;
    };
    void lendGoods(int day);
    void settleLoan(const LoanEvent &event);
    // A loan, return or loan sale number of `day` that no other of them holds.
    QByteArray freeLoanNumber(const char *prefix, int day, bool paddedDate);
    // ---- demo_partners.cpp: contact logs, contracts and quotations of suppliers and customers
    void writePartnerRecords();
    // ---- demo_inventory.cpp: transfers, splits and bundles, the busy year of the first goods
    void transferStock(int day);
    void splitAndBundle(int day);
    void busyYear(int day);
    // ---- demo_stocktaking.cpp: losses, overflows and an open stocktaking
    void prepareInventoryStatements();
    void lossesAndOverflows(int day);
    void takeStock(int day);

    // ---- demo_totals.cpp: the figures the saves keep up to date
    void writeGoodsAndStock();
    void writeCounters();

    struct Leaf {
        qint64 id;
        const SubCategory *words;
    };

    db::Connection &m_c;
    SideWriter &m_side;
    const int m_goodsCount;
    const int m_years;
    DemoProgress m_progress;
    QRandomGenerator m_rng;
    // The customer returns and receipt vouchers draw from their own stream, so the rest of the
    // business comes out as it did before they were added.
    QRandomGenerator m_customerRng;
    // The loans draw from their own stream too.
    QRandomGenerator m_loanRng{20260317};
    QVector<LoanEvent> m_loanEvents;
    QSet<QByteArray> m_loanNumbers;
    // The transfers, splits and bundles draw from their own stream too.
    QRandomGenerator m_inventoryRng;
    // Losses, overflows and the stocktaking draw from a stream of their own as well.
    QRandomGenerator m_stocktakingRng{20260319};
    // And the busy year of the first goods items.
    QRandomGenerator m_busyRng{20260320};

    QDate m_today, m_first;
    int m_days = 0;
    QByteArray m_admin;
    QVector<QByteArray> m_dayTexts;

    QVector<Leaf> m_leaves;
    QVector<Warehouse> m_stores;
    QVector<Named> m_suppliers, m_customers, m_employees;
    QVector<QByteArray> m_cashiers;
    QVector<Member> m_members;
    QVector<GoodsItem> m_goods;

    QHash<QByteArray, std::shared_ptr<Insert>> m_inserts;
    std::unique_ptr<db::BulkStatement> m_payDebt;
    qint64 m_receiptLineId = 0, m_tillLineId = 0;
    int m_receiptsToday = 0;
    QVector<OpenDebt> m_debts;
    QVector<ReturnPlan> m_returnPlans;
    int m_restockReceipts = 0, m_plannedReturns = 0;
    QVector<ReturnLine> m_returns;
    QVector<int> m_touched[2], m_lowStock[2];

    QMap<QPair<int, int>, Ledger> m_ledger;
    QMap<int, DayTotals> m_dayTotals;
    QMap<int, int> m_customerSales, m_employeeSales, m_employeeReceipts, m_supplierReceipts;
    QMap<int, double> m_supplierPaid, m_customerPaid;
    double m_cash = 0;
};

} // namespace shop::demo
