/*
 * Holds the till's single database connection behind a process-wide pointer. A DataModule must
 * exist before the free connection() is called.
 */
#include "till/data_module.h"
#include "common/shop_file.h"
#include "platform/ui/msg.h"

namespace till
{

namespace
{
DataModule *s_instance = nullptr;
}

DataModule::DataModule(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("DataModule1"));
    s_instance = this;
}

DataModule::DataModule(db::Connection *borrowed, QObject *parent) : DataModule(parent)
{
    m_connection = borrowed;
}

DataModule::~DataModule()
{
    // A module built later takes over the pointer, so an older one must not clear it.
    if (s_instance == this)
        s_instance = nullptr;
}

DataModule *DataModule::instance()
{
    return s_instance;
}

db::Connection &DataModule::connection()
{
    // A borrowed connection skips the opening. If opening throws, m_connection stays null and the
    // next call tries again.
    if (!m_connection) {
        shop::OpenedShop opened = shop::openShopDatabase();
        m_owned = std::move(opened.connection);
        m_connection = m_owned.get();
        if (opened.converted)
            ui::information(nullptr, shop::conversionNotice(m_connection->path()));
    }
    return *m_connection;
}

db::Connection &connection()
{
    return DataModule::instance()->connection();
}

} // namespace till
