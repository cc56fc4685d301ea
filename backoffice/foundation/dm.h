#pragma once
#include <QObject>
#include <QString>
#include <memory>

#include "platform/db/connection.h"

namespace db {
class RowsModel;
}

// The shared data module of the back office: the one database connection of the program,
// the company texts printed on documents, and the records that windows read after a
// picker closed (current supplier, customer and goods item), kept explicitly.
class TDataModule1 : public QObject {
    Q_OBJECT
public:
    // DataModuleCreate: points the connection at data/data.mdb under the current directory
    // with the database password of the settings and reads the company texts. A failure is
    // kept, not shown: the first statement that needs the connection reports it.
    explicit TDataModule1(QObject *parent = nullptr);
    // Over a connection owned elsewhere (tests).
    explicit TDataModule1(db::Connection *borrowed, QObject *parent = nullptr);
    ~TDataModule1() override;

    static TDataModule1 *instance();

    // The connection; opens it on first use. Throws db::Error with the database layer's
    // message when the file is missing or the key is wrong.
    db::Connection &con();
    bool isOpen() const { return m_conn != nullptr; }

    // Refresh and keep the row: returns the row to select after the refresh.
    int GotoBM(db::RowsModel *model, const QString &keyColumn, int row);

    QString company; // gsxx.gsjc of the first row
    QString tel;     // gsxx.lxdh
    QString add;     // gsxx.lxdz

    // The records chosen last, for the windows that read them after their picker closed.
    qint64 currentSupplierId = -1;
    qint64 currentCustomerId = -1;
    QString currentGoodsId;

private:
    void readCompany();
    std::unique_ptr<db::Connection> m_owned;
    db::Connection *m_conn = nullptr;
};

// The program-wide reference of the data module.
extern TDataModule1 *DataModule1;
