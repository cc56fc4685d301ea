#pragma once
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>
#include <optional>

#include "platform/db/connection.h"
#include "platform/ui/msg.h"

namespace testing
{

using Params = QVector<QPair<QString, QVariant>>;

// A fresh shop for one test: a temporary folder holding data/data.mdb (schema and the rows
// a new database holds), shop.ini with its key, the current directory moved there, and a
// fixed clock (2026-03-15 10:20:30.045). Message boxes are recorded and answered by pressing
// their buttons, never run.
class TestShop
{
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
    // Every row of every table ("table:row"), for "nothing changed" checks; the goods text
    // indexes and the joined search texts (made from the goods rows) are left out.
    QStringList everyRow();
    // Every row of a statement as "a|b|c" lines joined by " / " (NULL as "-"): a whole result
    // compared in one line.
    QString joinedRows(const QString &sql, const Params &params = {});
    int exec(const QString &sql, const Params &params = {});
    // Makes the next `event` ("INSERT ON kc", "UPDATE ON spxx", …) fail on this connection,
    // to force a save to fail at that step; one failure at a time (TEMP trigger "injected").
    void failOn(const QString &event);
    void stopFailing();

    // Master rows for a test. Names are stored as given, with their short codes (jm).
    // A goods item (unit "个", wholesale price = retail price, no stock) in `category`
    // (-1 = the default category); an empty barcode stores none. Returns the id.
    QString addGoods(const QString &id, const QString &name, double retail = 10, double purchase = 6,
                     qint64 category = -1, const QString &barcode = {});
    qint64 addWarehouse(const QString &name);
    // Sets the stock of a goods item in a warehouse (creating its kc row when missing) and
    // keeps spxx.kc equal to the sum over all warehouses.
    void setStock(const QString &spid, qint64 ck, double sl, double cbj = 0);
    // An operator with its rights: six flag strings in the order cggl, xsgl, kcgl, tjbb, rcgl,
    // qtcz (empty = no right at all). The password is stored as given (plain text is a valid
    // stored form).
    void addOperator(const QString &id, const QString &name, const QString &password, const QStringList &rights = {},
                     bool pos = false);
    qint64 addSupplier(const QString &name);
    qint64 addCustomer(const QString &name);
    // An employee with the purchasing, sales and inventory roles.
    qint64 addEmployee(const QString &name);
    // The flagged default warehouse and the root category of a new database.
    qint64 defaultWarehouse();
    qint64 defaultCategory();

    // Message boxes shown since the last clear, and the button the next ones get pressed
    // (testing::pressAnswer; none set: 确定 or 是).
    QVector<ui::Shown> shown;
    std::optional<ui::Answer> answer;
    QString lastMessage() const { return shown.isEmpty() ? QString() : shown.last().text; }
    void clearShown() { shown.clear(); }

  private:
    QTemporaryDir m_dir;
    QString m_oldCwd;
    QByteArray m_key;
    std::unique_ptr<db::Connection> m_conn;
};

// What a shop does with the boxes and windows shown while it lives: set by the window tests'
// support (tests/support/ui/window_hooks.cpp), which logic tests do not link.
struct TestShopHooks {
    std::function<void(TestShop &)> install;
    std::function<void()> remove;
};
TestShopHooks &testShopHooks();

// Fills the new, empty database of `c` as the first schema did (version 1: number columns
// without checks, tmp.idate not unique), with the rows a new database holds: a shop made by
// an older build. Needs a TestShop made before (for the schema resources).
void createFirstSchemaShop(db::Connection &c);

} // namespace testing
