/*
 * Checks the texts that bound a day, then uses them as query limits on stored times. Comparing as
 * text works because the fixed-width form, year first, sorts in order of time.
 */
#include "common/dates.h"
#include "tests/support/testshop.h"

#include <QDate>
#include <QtTest>

using testing::TestShop;

class TestDates : public QObject
{
    Q_OBJECT
  private Q_SLOTS:
    void bounds()
    {
        QCOMPARE(shop::dayStart(QDate(2026, 3, 5)), QStringLiteral("2026-03-05 00:00:00"));
        QCOMPARE(shop::dayEnd(QDate(2026, 3, 5)), QStringLiteral("2026-03-05 23:59:59"));
        QCOMPARE(shop::dayEnd(QDate(2026, 12, 31)), QStringLiteral("2026-12-31 23:59:59"));
    }

    // A range of days holds the whole of its first and last day, and nothing outside.
    void rangeHoldsWholeDays()
    {
        TestShop shop;
        shop.exec(QStringLiteral("CREATE TABLE d (sj TEXT)"));
        // One second before the range, its first second, a time inside, its last second and one
        // second after: a bound that is off by a second changes the result.
        for (const char *t : {"2026-03-13 23:59:59", "2026-03-14 00:00:00", "2026-03-14 12:00:00",
                              "2026-03-15 23:59:59", "2026-03-16 00:00:00"})
            shop.exec(QStringLiteral("INSERT INTO d VALUES (:t)"), {{QStringLiteral("t"), QString::fromLatin1(t)}});
        // Both limits are inclusive, so the end must be 23:59:59; the next midnight would let in
        // the row of the 16th.
        const auto found = shop.rows(QStringLiteral("SELECT sj FROM d WHERE sj >= :a AND sj <= :b ORDER BY sj"),
                                     {{QStringLiteral("a"), shop::dayStart(QDate(2026, 3, 14))},
                                      {QStringLiteral("b"), shop::dayEnd(QDate(2026, 3, 15))}});
        QStringList texts;
        for (const auto &r : found)
            texts << r.at(0).toString();
        QCOMPARE(texts, QStringList({QStringLiteral("2026-03-14 00:00:00"), QStringLiteral("2026-03-14 12:00:00"),
                                     QStringLiteral("2026-03-15 23:59:59")}));
    }
};

QTEST_MAIN(TestDates)
#include "tst_dates.moc"
