/*
 * Checks the session's operator text and id, and the rows that writeLog adds to table rz. The
 * operator cases store a status text and expect the name back with the label cut out of it. The
 * log tests write through a TestShop database and read the rows back, once after plain writes and
 * once after a transaction that fails. Operator text and id outlive a single test, so they are
 * emptied after each one.
 */
#include "common/log.h"
#include "common/session.h"
#include "platform/db/error.h"
#include "platform/db/transaction.h"
#include "platform/sys/clock.h"
#include "tests/support/testshop.h"

#include <QtTest>

using testing::TestShop;

namespace
{
// IF NOT EXISTS leaves a table that is already there untouched, rows included. The callers
// therefore clear rz or take a snapshot of it before they compare.
void ensureLogTable(TestShop &shop)
{
    shop.db().execScript(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS rz (sj TEXT COLLATE NOCASE, czy TEXT COLLATE NOCASE, nr TEXT COLLATE NOCASE)"));
}
} // namespace

class TestSessionLog : public QObject
{
    Q_OBJECT
  private Q_SLOTS:
    // QtTest runs this after each test function and each data row, also after a failed one.
    void cleanup()
    {
        shop::setOperatorText({});
        shop::setOperatorId({});
    }

    void currentOperator_data()
    {
        QTest::addColumn<QString>("statusText");
        QTest::addColumn<QString>("name");
        QTest::newRow("status panel") << "操作员:系统管理员"
                                      << "系统管理员";
        QTest::newRow("without the label: unchanged") << "收银员 张三"
                                                      << "收银员 张三";
        QTest::newRow("every occurrence removed") << "操作员:操作员:张三"
                                                  << "张三";
        QTest::newRow("inside the text") << "张操作员:三"
                                         << "张三";
        QTest::newRow("blanks kept") << "操作员: Admin "
                                     << " Admin ";
        QTest::newRow("full-width colon is not the label") << "操作员：张三"
                                                           << "操作员：张三";
        QTest::newRow("label only") << "操作员:"
                                    << "";
        QTest::newRow("empty") << ""
                               << "";
    }

    void currentOperator()
    {
        QFETCH(QString, statusText);
        QFETCH(QString, name);
        shop::setOperatorText(statusText);
        QCOMPARE(shop::currentOperator(), name);
        // Asking for the name must not alter the stored text: the label is still in it afterwards.
        QCOMPARE(shop::operatorText(), statusText);
    }

    void operatorId()
    {
        shop::setOperatorId(QStringLiteral("01"));
        QCOMPARE(shop::operatorId(), QStringLiteral("01"));
    }

    void logRowHoldsTimeOperatorAndText()
    {
        TestShop shop;
        ensureLogTable(shop);
        shop.exec(QStringLiteral("DELETE FROM rz"));
        shop::setOperatorText(QStringLiteral("操作员:李四"));
        // With no operator passed, the name comes from the operator text, here 李四.
        shop::writeLog(shop.db(), QStringLiteral("登录"));
        // The 6 milliseconds do not show in the stored time, which ends at whole seconds.
        sys::Clock::set(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5, 6)));
        // Text that would break a statement pasted together is stored as it is.
        shop::writeLog(shop.db(), QStringLiteral("删除单据CJ1'); DELETE FROM rz; --"), QStringLiteral("收银员"));
        QStringList rows;
        // Rowid keeps the order of writing. Sorting by sj would put the second row first, since
        // its time is the earlier one.
        for (const auto &r : shop.rows(QStringLiteral("SELECT sj, czy, nr FROM rz ORDER BY rowid")))
            rows << r.at(0).toString() + QLatin1Char('|') + r.at(1).toString() + QLatin1Char('|') + r.at(2).toString();
        QCOMPARE(rows, QStringList({QStringLiteral("2026-03-15 10:20:30|李四|登录"),
                                    QStringLiteral("2026-01-02 03:04:05|收银员|删除单据CJ1'); DELETE FROM rz; --")}));
    }

    void logRowOfAFailedSaveIsRolledBack()
    {
        TestShop shop;
        ensureLogTable(shop);
        const QStringList before = shop.dump(QStringLiteral("rz"));
        shop::setOperatorText(QStringLiteral("操作员:李四"));
        try {
            // The transaction lives inside the try block, so it is destroyed before the handler
            // runs and the comparison at the end sees the table after the rollback.
            db::Transaction t(shop.db());
            db::Steps steps;
            // This step succeeds and writes its log row; the next one fails on a missing table.
            // The error must name the second step, and the first step's row must be gone.
            steps.run(QStringLiteral("错误号：0x070001"),
                      [&] { shop::writeLog(shop.db(), QStringLiteral("增加销售单LS1,共1种商品.")); });
            steps.run(QStringLiteral("错误号：0x070002"),
                      [&] { shop.exec(QStringLiteral("INSERT INTO no_such_table VALUES (1)")); });
            t.commit();
            QFAIL("the save should have failed");
        } catch (const db::StepError &e) {
            QCOMPARE(e.stepText(), QStringLiteral("错误号：0x070002"));
        }
        QCOMPARE(shop.dump(QStringLiteral("rz")), before);
    }
};

QTEST_MAIN(TestSessionLog)
#include "tst_sessionlog.moc"
