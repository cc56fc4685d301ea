#pragma once
#include <QString>
#include <QTemporaryDir>
#include <QVariant>
#include <QVector>
#include <memory>

#include "platform/db/connection.h"
#include "platform/ui/msg.h"

namespace testing {

using Params = QVector<QPair<QString, QVariant>>;

// A fresh shop for one test: a temporary folder holding data/data.mdb (schema and the rows
// a new database holds), shop.ini with its key, the current directory moved there, and a
// fixed clock (2026-03-15 10:20:30.045). Message boxes are recorded, not shown.
class TestShop {
public:
    TestShop();
    ~TestShop();

    db::Connection &db() { return *m_conn; }
    QString dir() const { return m_dir.path(); }
    QString databasePath() const;
    QByteArray key() const { return m_key; }
    // A second connection to the same file (another program).
    std::unique_ptr<db::Connection> openSecond() const;

    // Reading back.
    QVariant value(const QString &sql, const Params &params = {});
    int count(const QString &table, const QString &where = {}, const Params &params = {});
    QVector<QVariantList> rows(const QString &sql, const Params &params = {});
    // Every row of a table as text lines "a|b|c" in rowid order: for "nothing changed" checks.
    QStringList dump(const QString &table);
    int exec(const QString &sql, const Params &params = {});

    // Message boxes shown since the last clear, and the answer the next ones get.
    QVector<ui::Shown> shown;
    ui::Answer answer = ui::Answer::Yes;
    QString lastMessage() const { return shown.isEmpty() ? QString() : shown.last().text; }
    void clearShown() { shown.clear(); }

private:
    QTemporaryDir m_dir;
    QString m_oldCwd;
    QByteArray m_key;
    std::unique_ptr<db::Connection> m_conn;
};

} // namespace testing
