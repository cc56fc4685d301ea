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
    int cgdj = 0; // 0 latest purchase price, 1 average purchase price
    bool xjyh = false;
    bool xgdj = false;
    bool xs = false;
    bool ysdh = false;
    bool spbh = false;
    bool ct = false;
    bool tjcyjf = false;
    bool shtc = false;
    bool posblur = false;
    bool xt = false;
    qint64 posfkws = 0; // decimal places at the front-counter checkout
    qint64 xsws = 0;    // decimal places of the system
};

// The parameter row; nullopt when the table has none.
std::optional<Parameters> loadParameters(db::Connection &connection);
// Updates the parameter row, or inserts it when the table is empty; one transaction.
void saveParameters(db::Connection &connection, const Parameters &parameters);

} // namespace admin
