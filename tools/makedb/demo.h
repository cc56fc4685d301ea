#pragma once
#include "common/install.h"

#include <QString>
#include <functional>

namespace db
{
class Connection;
}

namespace shop
{

// Reports how far the demo has come: percent 0..100 and what it is doing.
using DemoProgress = std::function<void(int percent, const QString &stage)>;

// Fills a new shop database with a demo shop of a busy shop's size: goodsCount goods in a
// two-level category tree (codes from 10000001, unique 13-digit barcodes, names and short
// codes, prices, units, a supplier each), two warehouses, suppliers, customers, employees,
// cashiers and members with levels, and `years` years of business up to today, written as
// the saves write them:
//   - opening stock and restocking as purchase receipts (some on credit, paid later by
//     payment vouchers), and about one restocking receipt in twenty returned to its supplier
//     within days, whole (while the warehouse still holds all of it) or some lines in part,
//   - about goodsCount / 55 sale lines a day (5,000,000 for 250,000 goods over three years):
//     most as till bills (some of members, at their discount), the rest as back-office retail
//     and wholesale sales (some wholesale partly on credit), and a few till returns,
//   - the till's cash in before opening and cash out after closing, per cashier,
//   - with their stock per warehouse and in total, monthly ledger, day totals, statistics
//     rows, log rows, cash journal, cash account and counters.
// The same demo shop every time (a fixed random seed). The connection must be the only one
// on the file: it is written without a journal (a failure leaves a file to throw away) and
// left in write-ahead-log mode.
void fillDemo(db::Connection &connection, int goodsCount, int years = 1, const DemoProgress &progress = {});

// Sale lines a day for a demo shop of goodsCount goods.
double demoSaleLinesPerDay(int goodsCount);

// The installation step with a demo shop: createShop() with the database filled by fillDemo()
// (goodsCount goods, `years` years of business); goodsCount 0 makes a shop without one.
CreateShopResult createDemoShop(const QString &dir, const QString &iniPath, int goodsCount, int years = 1,
                                const DemoProgress &progress = {});

} // namespace shop
