#pragma once

namespace db
{
class Connection;
}

namespace shop
{

// Fills a new shop database with a demo shop: goodsCount goods in a two-level category tree
// (codes from 10000001, unique 13-digit barcodes, names and short codes, prices, units), a
// second warehouse with stock rows in both (spxx.kc = the sum of kc), a few suppliers,
// customers, employees and members with levels, and a year of retail sales (about
// goodsCount / 10 lines) with their statistics, ledger and cash rows. One transaction.
void fillDemo(db::Connection &connection, int goodsCount);

} // namespace shop
