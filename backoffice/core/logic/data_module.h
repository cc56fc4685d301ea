#pragma once
#include <QObject>
#include <QString>
#include <memory>

#include "platform/db/connection.h"

class SalesDigestPacker;

namespace db
{
class RowsModel;
}

// The shared data module of the back office: the one database connection of the program,
// the company texts printed on documents, and the records that windows read after a
// picker closed (current supplier, customer and goods item), kept explicitly.
class DataModule : public QObject
{
    Q_OBJECT
  public:
    // Points the connection at data/data.mdb under the current directory
    // with the database password of the settings and reads the company texts. A failure is
    // kept, not shown: the first statement that needs the connection reports it.
    explicit DataModule(QObject *parent = nullptr);
    // Over a connection owned elsewhere (tests).
    explicit DataModule(db::Connection *borrowed, QObject *parent = nullptr);
    ~DataModule() override;

    static DataModule *instance();

    // The connection; opens it on first use. Throws db::Error with a message that says why
    // when the file is missing, empty, not opened by the key or without the shop's tables.
    db::Connection &connection();
    bool isOpen() const { return m_conn != nullptr; }

    // A second, read-only connection to the same file, opened on first use: for reads that must
    // not disturb a list still being read on connection(), such as a footer's counts and sums
    // over the list's whole period (a statement run on the list's own connection parks the list,
    // and a list without a resume order is then read to its end).
    db::Connection &readerConnection();

    // Starts packing the sales lines digest of past days in the background, on a connection of
    // its own (once per program, whichever main window asks; see SalesDigestPacker). A data
    // module over a borrowed connection leaves it to the connection's owner.
    void packSalesDigest();

    // Refresh and keep the row: returns the row to select after the refresh.
    int refreshKeepRow(db::RowsModel *model, const QString &keyColumn, int row);

    QString companyName;    // gsxx.gsjc of the first row
    QString companyPhone;   // gsxx.lxdh
    QString companyAddress; // gsxx.lxdz

    // The records chosen last, for the windows that read them after their picker closed.
    qint64 currentSupplierId = -1;
    qint64 currentCustomerId = -1;
    QString currentGoodsId;

  private:
    void readCompany();
    std::unique_ptr<db::Connection> m_owned;
    db::Connection *m_conn = nullptr;
    std::unique_ptr<db::Connection> m_reader;
    std::unique_ptr<SalesDigestPacker> m_packer;
};
