/*
 * Holds the program's database connection and publishes the module through a global pointer. Each
 * constructor sets that pointer and tries to read the company texts, swallowing a database error
 * so that construction still succeeds. Later callers reach the connection through con(), which
 * opens it on demand.
 */
#include "backoffice/foundation/dm.h"
#include "platform/db/error.h"
#include "platform/db/query.h"
#include "platform/db/rowsmodel.h"
#include "platform/sys/settings.h"

#include <QDir>

TDataModule1 *DataModule1 = nullptr;

TDataModule1::TDataModule1(QObject *parent) : QObject(parent)
{
    DataModule1 = this;
    try {
        con();
        readCompany();
    } catch (const db::Error &) {
        // Left for the first statement of the login window to report.
    }
}

// m_owned stays empty here, so the borrowed connection is left alone on destruction.
TDataModule1::TDataModule1(db::Connection *borrowed, QObject *parent) : QObject(parent), m_conn(borrowed)
{
    DataModule1 = this;
    try {
        readCompany();
    } catch (const db::Error &) {
    }
}

TDataModule1::~TDataModule1()
{
    // A newer module may have taken over the pointer; then it must stay.
    if (DataModule1 == this)
        DataModule1 = nullptr;
}

TDataModule1 *TDataModule1::instance() { return DataModule1; }

db::Connection &TDataModule1::con()
{
    if (!m_conn) {
        const QString path = QDir::current().filePath(QStringLiteral("data/data.mdb"));
        // If opening throws, m_conn is still null, so the next call tries again.
        m_owned = std::make_unique<db::Connection>(path, sys::Settings::databaseKey());
        m_conn = m_owned.get();
    }
    return *m_conn;
}

void TDataModule1::readCompany()
{
    db::Query q(con(), QStringLiteral("SELECT gsjc, lxdh, lxdz FROM gsxx ORDER BY id LIMIT 1"));
    q.open();
    if (q.next()) {
        company = q.text(QStringLiteral("gsjc"));
        tel = q.text(QStringLiteral("lxdh"));
        add = q.text(QStringLiteral("lxdz"));
    }
}

int TDataModule1::GotoBM(db::RowsModel *model, const QString &keyColumn, int row)
{
    return model->refreshKeepRow(keyColumn, row);
}
