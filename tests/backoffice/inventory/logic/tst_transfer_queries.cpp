/*
 * Checks the three ways inventory::transferView lists transfers: by document, by line and summed.
 * Each test builds its own Transfers, whose constructor writes four fixed transfers straight into
 * the tables, and then hands a filter to run(). That wraps the returned statement in an outer
 * SELECT for the columns of interest and gives the rows back as one string, columns split by "|"
 * and rows by " / ", ready to compare.
 */
#include <QtTest>

#include "backoffice/inventory/logic/transfer_queries.h"
#include "backoffice/inventory/logic/transfer_save.h"
#include "tests/support/testshop.h"

using inventory::TransferFilter;
using inventory::TransferView;

namespace
{

// Three saved transfers of goods A: 东仓 → 西仓 by 张三 (2), 东仓 → 南仓 by 李四 (3), 西仓 → 东仓
// by 张三 (5), and one of B 东仓 → 西仓 by 张三 (1) dated outside the period.
struct Transfers {
    testing::TestShop shop;
    qint64 east = 0, west = 0, south = 0, zhang = 0, li = 0;

    Transfers()
    {
        east = shop.addWarehouse(QStringLiteral("东仓"));
        west = shop.addWarehouse(QStringLiteral("西仓"));
        south = shop.addWarehouse(QStringLiteral("南仓"));
        zhang = shop.addEmployee(QStringLiteral("张三"));
        li = shop.addEmployee(QStringLiteral("李四"));
        shop.addGoods(QStringLiteral("A"), QStringLiteral("甲"));
        shop.addGoods(QStringLiteral("B"), QStringLiteral("乙"));
        // The warehouses and employees have to exist by now, since save() binds the ids their add
        // calls returned. Against the period in run(), DB3 lies on the last day and DB4 two days
        // before the first.
        save("DB1", east, west, zhang, "A", 2, "2026-03-02");
        save("DB2", east, south, li, "A", 3, "2026-03-05");
        save("DB3", west, east, zhang, "A", 5, "2026-03-15");
        save("DB4", east, west, zhang, "B", 1, "2026-02-27");
    }

    void save(const char *id, qint64 out, qint64 in, qint64 handler, const char *spid, double sl, const char *date)
    {
        // Plain INSERTs instead of saveTransfer let the fixture choose its own numbers and dates.
        // Header and goods line belong together through the number alone: dbsp.dbid equals
        // kcdbd.id.
        shop.exec(QStringLiteral(
                      "INSERT INTO kcdbd (id, dcck, drck, dbrq, jbr, bz, czy) VALUES (:id, :o, :i, :d, :j, '', 'x')"),
                  {{"id", id}, {"o", out}, {"i", in}, {"d", date}, {"j", handler}});
        shop.exec(QStringLiteral("INSERT INTO dbsp (dbid, spid, sl, czy) VALUES (:id, :s, :sl, 'x')"),
                  {{"id", id}, {"s", spid}, {"sl", sl}});
    }

    QString run(TransferView view, const TransferFilter &filter, const QString &columns)
    {
        const lists::Statement s = inventory::transferView(view, QDate(2026, 3, 1), QDate(2026, 3, 15), filter);
        // The wrapped SQL still holds its placeholders, so the statement's parameters have to go
        // along with it.
        QVector<QPair<QString, QVariant>> params;
        for (const auto &p : s.params)
            params.append(p);
        return shop.joinedRows(QStringLiteral("SELECT %1 FROM (%2)").arg(columns, s.sql), params);
    }
};

} // namespace

class TransferQueriesTest : public QObject
{
    Q_OBJECT

  private slots:
    // Every combination of the three conditions, in the documents and detail views: the end day
    // counts, the transfer before the period does not.
    void filterCombinations_data()
    {
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("handler");
        QTest::addColumn<QString>("documents");
        QTest::newRow("none") << ""
                              << ""
                              << ""
                              << "DB1 / DB2 / DB3";
        QTest::newRow("out") << "东仓"
                             << ""
                             << ""
                             << "DB1 / DB2";
        QTest::newRow("in") << ""
                            << "东仓"
                            << ""
                            << "DB3";
        QTest::newRow("handler") << ""
                                 << ""
                                 << "李四"
                                 << "DB2";
        // DB4 also goes 东仓 → 西仓; its date alone keeps it out.
        QTest::newRow("out, in") << "东仓"
                                 << "西仓"
                                 << ""
                                 << "DB1";
        QTest::newRow("out, handler") << "东仓"
                                      << ""
                                      << "张三"
                                      << "DB1";
        // The conditions must hold together: 南仓 received DB2 alone, and that was 李四's, so nothing
        // is left.
        QTest::newRow("in, handler") << ""
                                     << "南仓"
                                     << "张三"
                                     << "";
        QTest::newRow("all three") << "西仓"
                                   << "东仓"
                                   << "张三"
                                   << "DB3";
    }
    void filterCombinations()
    {
        QFETCH(QString, out);
        QFETCH(QString, in);
        QFETCH(QString, handler);
        QFETCH(QString, documents);
        Transfers t;
        const TransferFilter filter{out, in, handler};
        // Each transfer here has exactly one line, which is why one expected list serves both
        // views.
        QCOMPARE(t.run(TransferView::Documents, filter, QStringLiteral("id")), documents);
        QCOMPARE(t.run(TransferView::Detail, filter, QStringLiteral("dbid")), documents);
    }

    // The summary sums per goods item; with a condition, per goods item, warehouses and handler.
    void summary()
    {
        Transfers t;
        // 2 + 3 + 5 = 10 over all warehouses; B is missing because DB4 lies before the period.
        QCOMPARE(t.run(TransferView::Summary, {}, QStringLiteral("spid, sl")), QStringLiteral("A|10"));
        // DB1 (2 to 西仓) and DB2 (3 to 南仓) leave 东仓 and stay apart by in-warehouse; the 5 of DB3
        // leave 西仓 and don't count. drck comes back as the warehouse name, not its id.
        QCOMPARE(t.run(TransferView::Summary, {QStringLiteral("东仓"), {}, {}}, QStringLiteral("spid, sl, drck")),
                 QStringLiteral("A|3|南仓 / A|2|西仓"));
    }
};

QTEST_GUILESS_MAIN(TransferQueriesTest)
#include "tst_transfer_queries.moc"
