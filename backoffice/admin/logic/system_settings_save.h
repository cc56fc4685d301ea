#pragma once
#include <QString>
#include <optional>

namespace db
{
class Connection;
}

// Company record (gsxx) and system parameters (xtcs): the statements behind the settings window.
namespace admin
{

struct Company {
    QString gsmc; // company name
    QString gsjc; // short name
    QString lxdh; // telephone
    QString lxdz; // address
};

// The first company row (by id); empty texts when the table is empty.
Company loadCompany(db::Connection &connection);
// Updates the first company row, or inserts one when the table is empty.
void saveCompany(db::Connection &connection, const Company &company);

struct Parameters {
    int cgdj = 0;         // purchase and return prices: 0 latest purchase price, 1 average purchase price
    bool xjyh = false;    // cash and bank accounts in use
    bool xgdj = false;    // the sale price may be changed while selling
    bool xs = false;      // goods without stock may be sold
    bool ysdh = false;    // purchases and sales carry an original document number
    bool spbh = false;    // new goods items are numbered automatically
    bool ct = false;      // a purchase return takes only goods the supplier supplied
    bool tjcyjf = false;  // special-offer goods earn points
    bool shtc = false;    // the sale window closes after a sale
    bool posblur = false; // fuzzy search of goods at the till
    bool xt = false;      // a sales return takes only goods sold to that customer
    qint64 posfkws = 0;   // decimal places at the front-counter checkout
    qint64 xsws = 0;      // decimal places of the system
};

// The parameter row; nullopt when the table has none.
std::optional<Parameters> loadParameters(db::Connection &connection);
// Updates the parameter row, or inserts it when the table is empty; one transaction.
void saveParameters(db::Connection &connection, const Parameters &parameters);

} // namespace admin
