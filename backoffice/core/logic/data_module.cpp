/*
 * Opens the shop's database on demand and shares it with the rest of the program. The main
 * connection comes first: the reader connection and the digest packer take their path and cipher
 * from it, so asking for either opens it if need be. The company texts are read once, during
 * construction, and stay empty when that fails.
 */
#include "backoffice/core/logic/data_module.h"
#include "backoffice/core/logic/sales_digest_packer.h"
#include "common/shop_file.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/db/rowsmodel.h"
#include "platform/sys/notice.h"

namespace
{
DataModule *s_instance = nullptr;
}

DataModule::DataModule(QObject *parent) : QObject(parent)
{
    // Registered before the database is touched, so instance() works even when the opening below
    // fails.
    s_instance = this;
    try {
        connection();
        readCompany();
    } catch (const db::Error &) {
        // Left for the first statement of the login window to report.
    }
}

DataModule::DataModule(db::Connection *borrowed, QObject *parent) : QObject(parent), m_conn(borrowed)
{
    s_instance = this;
    try {
        readCompany();
    } catch (const db::Error &) {
    }
}

DataModule::~DataModule()
{
    // A module constructed later has taken the pointer over; the older one must not clear it.
    if (s_instance == this)
        s_instance = nullptr;
}

DataModule *DataModule::instance()
{
    return s_instance;
}

db::Connection &DataModule::connection()
{
    if (!m_conn) {
        shop::OpenedShop opened = shop::openShopDatabase();
        m_owned = std::move(opened.connection);
        m_conn = m_owned.get();
        if (opened.converted)
            sys::notify(sys::Notice::Information, shop::conversionNotice(m_conn->path()));
    }
    return *m_conn;
}

db::Connection &DataModule::readerConnection()
{
    if (!m_reader) {
        const db::Connection &main = connection();
        m_reader = std::make_unique<db::Connection>(main.path(), main.cipher(), db::OpenMode::ReadOnly);
    }
    return *m_reader;
}

// A connection without an owned one is a borrowed one. With neither set, the file is just not open
// yet, and connection() opens it here.
void DataModule::packSalesDigest()
{
    // Over a borrowed connection (tests) the packing is left to its owner.
    if (m_packer || (m_conn && !m_owned))
        return;
    const db::Connection &main = connection();
    m_packer = std::make_unique<SalesDigestPacker>(main.path(), main.cipher());
    m_packer->start();
}

void DataModule::readCompany()
{
    db::Query q(connection(), QStringLiteral("SELECT gsjc, lxdh, lxdz FROM gsxx ORDER BY id LIMIT 1"));
    q.open();
    if (q.next()) {
        companyName = q.text(QStringLiteral("gsjc"));
        companyPhone = q.text(QStringLiteral("lxdh"));
        companyAddress = q.text(QStringLiteral("lxdz"));
    }
}

int DataModule::refreshKeepRow(db::RowsModel *model, const QString &keyColumn, int row)
{
    return model->refreshKeepRow(keyColumn, row);
}
