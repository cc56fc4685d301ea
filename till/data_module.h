#pragma once
#include <QObject>
#include <memory>

#include "platform/db/connection.h"

namespace till
{

// The data module of tillfront (DataModule1): the program's one connection (unicon1) to
// data/data.mdb under the current directory, opened with the database password of the
// settings at its first use and kept for the life of the program.
class DataModule : public QObject
{
    Q_OBJECT
  public:
    explicit DataModule(QObject *parent = nullptr);
    // Over a connection owned elsewhere (tests, benchmarks).
    explicit DataModule(db::Connection *borrowed, QObject *parent = nullptr);
    ~DataModule() override;

    static DataModule *instance();
    // Opens the connection on first use; throws db::Error when the file is missing or the
    // key is wrong.
    db::Connection &connection();

  private:
    std::unique_ptr<db::Connection> m_owned;
    db::Connection *m_connection = nullptr;
};

// The connection of the running program's data module.
db::Connection &connection();

} // namespace till
