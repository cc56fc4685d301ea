/*
 * Checks shop::formatDateTime and shop::nextPatternChange against tables of rows, which Qt Test
 * feeds one at a time from each _data method to the method of the same name. The pattern letters
 * are not those of QDateTime::toString: mm is the month and nn the minute. The second table also
 * ties the two functions together, since the text must hold up to the moment found and differ at
 * it. The weekday name has its own test because its expected text depends on the locale of the
 * machine.
 */
#include "common/dateformat.h"

#include <QDateTime>
#include <QtTest>

class TestDateFormat : public QObject
{
    Q_OBJECT
  private Q_SLOTS:
    void patterns_data()
    {
        QTest::addColumn<QDateTime>("time");
        // The rows pass plain literals for the QString columns; Qt Test converts them from UTF-8,
        // which the Chinese row below relies on.
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("expected");

        // Every field here fills its full width, while in the next time every field after the year
        // has one digit, so padded and unpadded letters give different texts there.
        const QDateTime late(QDate(2026, 11, 28), QTime(23, 59, 58, 999));
        const QDateTime early(QDate(2005, 1, 2), QTime(3, 4, 5, 6));
        // This time and the next two differ only in their milliseconds, so any difference between
        // their texts comes from z or zzzz.
        const QDateTime ms45(QDate(2026, 3, 15), QTime(10, 20, 30, 45));
        const QDateTime ms5(QDate(2026, 3, 15), QTime(10, 20, 30, 5));
        const QDateTime ms0(QDate(2026, 3, 15), QTime(10, 20, 30, 0));

        // Each letter, padded and not, on a time whose fields have one digit.
        QTest::newRow("yyyy") << early << "yyyy"
                              << "2005";
        QTest::newRow("yy") << early << "yy"
                            << "05";
        // The month is 1 and the minute 4, so reading mm as minutes would give "04" and fail.
        QTest::newRow("mm is the month") << early << "mm"
                                         << "01";
        QTest::newRow("m") << early << "m"
                           << "1";
        QTest::newRow("dd") << early << "dd"
                            << "02";
        QTest::newRow("d") << early << "d"
                           << "2";
        QTest::newRow("hh") << early << "hh"
                            << "03";
        QTest::newRow("h") << early << "h"
                           << "3";
        QTest::newRow("nn is the minute") << early << "nn"
                                          << "04";
        QTest::newRow("n") << early << "n"
                           << "4";
        QTest::newRow("ss") << early << "ss"
                            << "05";
        QTest::newRow("s") << early << "s"
                           << "5";
        // A single letter drops leading zeros but must not cut a value: month 11 stays "11".
        QTest::newRow("two-digit fields unpadded") << late << "m d h n s"
                                                   << "11 28 23 59 58";

        // Milliseconds: "z" has no leading zeros, "zzzz" always three digits.
        QTest::newRow("z at 45 ms") << ms45 << "z"
                                    << "45";
        QTest::newRow("zzzz at 45 ms") << ms45 << "zzzz"
                                       << "045";
        QTest::newRow("z at 5 ms") << ms5 << "z"
                                   << "5";
        QTest::newRow("zzzz at 5 ms") << ms5 << "zzzz"
                                      << "005";
        // Zero still gives one digit, not an empty text.
        QTest::newRow("z at 0 ms") << ms0 << "z"
                                   << "0";
        QTest::newRow("z at 999 ms") << late << "z"
                                     << "999";

        // Other characters are copied.
        QTest::newRow("log time") << early << "yyyy-mm-dd hh:nn:ss"
                                  << "2005-01-02 03:04:05";
        QTest::newRow("month") << late << "yyyy-mm"
                               << "2026-11";
        QTest::newRow("chinese") << early << "yyyy年mm月"
                                 << "2005年01月";
        QTest::newRow("time only") << late << "hh:nn:ss"
                                   << "23:59:58";
        QTest::newRow("empty") << early << ""
                               << "";

        // The document number patterns.
        QTest::newRow("CJ yyyymmddhhnnss") << ms45 << "yyyymmddhhnnss"
                                           << "20260315102030";
        // The z at the end makes the length vary: 45 ms gives 14 digits, 5 ms gives 13 and 999 ms
        // gives 15.
        QTest::newRow("yymmddhhnnssz 45 ms") << ms45 << "yymmddhhnnssz"
                                             << "26031510203045";
        QTest::newRow("yymmddhhnnssz 5 ms") << ms5 << "yymmddhhnnssz"
                                            << "2603151020305";
        QTest::newRow("yymmddhhnnssz 999 ms") << late << "yymmddhhnnssz"
                                              << "261128235958999";
        // The same 5 ms as above, but zzzz writes "005", so this pattern keeps 15 digits at any
        // millisecond.
        QTest::newRow("DH yymmddhhnnsszzzz") << ms5 << "yymmddhhnnsszzzz"
                                             << "260315102030005";
        // This pattern has no seconds: the final "45" is the milliseconds, and the 30 seconds of
        // the time do not appear.
        QTest::newRow("front-counter XT yymmddhhnnz") << ms45 << "yymmddhhnnz"
                                                      << "260315102045";
        QTest::newRow("DB on open yymmddhhnns") << early << "yymmddhhnns"
                                                << "05010203045";
        // Only the year is padded: 05, 1, 2, 3, 4, 5 make seven digits, while the long row below
        // makes twelve.
        QTest::newRow("JH yymdhns short") << early << "yymdhns"
                                          << "0512345";
        QTest::newRow("JH yymdhns long") << late << "yymdhns"
                                         << "261128235958";
        QTest::newRow("HH yymmddhns") << early << "yymmddhns"
                                      << "050102345";
    }

    void patterns()
    {
        QFETCH(QDateTime, time);
        QFETCH(QString, pattern);
        QFETCH(QString, expected);
        QCOMPARE(shop::formatDateTime(time, pattern), expected);
    }

    // The next moment a pattern can show another text: the start of the next unit of its finest
    // field, with the carries into the minute, hour, day, month and year.
    void nextPatternChange_data()
    {
        QTest::addColumn<QDateTime>("time");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QDateTime>("next");
        const QDateTime ms45(QDate(2026, 3, 15), QTime(10, 20, 30, 45));
        // The last millisecond of a year, so one step has to carry through every field up to the
        // year.
        const QDateTime late(QDate(2026, 12, 31), QTime(23, 59, 59, 999));
        // Left out, the milliseconds are zero, which is what the start of any larger unit needs.
        const auto at = [](int y, int mo, int d, int h, int mi, int s, int ms = 0) {
            return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms));
        };
        QTest::newRow("milliseconds") << ms45 << "yymmddhhnnssz" << at(2026, 3, 15, 10, 20, 30, 46);
        // The finest field decides even when a coarser one is absent: the step is one millisecond
        // although seconds are not shown.
        QTest::newRow("milliseconds, no seconds shown") << ms45 << "yymmddhhnnz" << at(2026, 3, 15, 10, 20, 30, 46);
        QTest::newRow("whole seconds") << ms45 << "yyyymmddhhnnss" << at(2026, 3, 15, 10, 20, 31);
        QTest::newRow("seconds without a leading zero") << ms45 << "yymdhns" << at(2026, 3, 15, 10, 20, 31);
        // The result lies strictly after the given time: on an exact second it is the next second,
        // not the same one.
        QTest::newRow("at a whole second")
            << at(2026, 3, 15, 10, 20, 30) << "yyyymmddhhnnss" << at(2026, 3, 15, 10, 20, 31);
        QTest::newRow("minutes") << ms45 << "yyyy-mm-dd hh:nn" << at(2026, 3, 15, 10, 21, 0);
        QTest::newRow("hours") << ms45 << "hh" << at(2026, 3, 15, 11, 0, 0);
        QTest::newRow("days") << ms45 << "yyyy-mm-dd" << at(2026, 3, 16, 0, 0, 0);
        // The weekday name counts as a field of whole days, so it changes at midnight.
        QTest::newRow("weekday") << ms45 << "dddd" << at(2026, 3, 16, 0, 0, 0);
        // The change is at the first of the next month, not one month after the 15th.
        QTest::newRow("months") << ms45 << "yyyy-mm" << at(2026, 4, 1, 0, 0, 0);
        QTest::newRow("years") << ms45 << "yyyy" << at(2027, 1, 1, 0, 0, 0);
        QTest::newRow("seconds at the end of a year") << late << "yyyymmddhhnnss" << at(2027, 1, 1, 0, 0, 0);
        QTest::newRow("days at the end of a year") << late << "yymmdd" << at(2027, 1, 1, 0, 0, 0);
        // A pattern without fields shows the same text forever, so there is no next moment and the
        // result is an invalid QDateTime.
        QTest::newRow("no field") << ms45 << "XT-" << QDateTime();
    }

    void nextPatternChange()
    {
        QFETCH(QDateTime, time);
        QFETCH(QString, pattern);
        QFETCH(QDateTime, next);
        const QDateTime found = shop::nextPatternChange(time, pattern);
        QCOMPARE(found, next);
        // An invalid moment has no text before or after it to compare.
        if (!next.isValid())
            return;
        // Every moment before it shows the text of `time`, and it shows another.
        QCOMPARE(shop::formatDateTime(found.addMSecs(-1), pattern), shop::formatDateTime(time, pattern));
        // With whole seconds from 10:20:30.045 the moment found is 10:20:31.000: 10:20:30.999 must
        // still read as the start does, and 10:20:31.000 must not.
        QVERIFY(shop::formatDateTime(found, pattern) != shop::formatDateTime(time, pattern));
    }

    void weekdayNameComesFromTheLocale()
    {
        const QDateTime t(QDate(2026, 3, 15), QTime(10, 20, 30)); // a Sunday
        // QLocale counts days from Monday as 1, so Sunday is 7. Taking the expected name from the
        // system locale lets the test pass in any language.
        QCOMPARE(shop::formatDateTime(t, QStringLiteral("dddd")), QLocale::system().dayName(7, QLocale::LongFormat));
        // The name must come through whole, without its own letters being read as fields, such as
        // the n and d in "Sunday".
        QCOMPARE(shop::formatDateTime(t, QStringLiteral("yyyy-mm-dd hh:nn:ss dddd")),
                 QStringLiteral("2026-03-15 10:20:30 ") + QLocale::system().dayName(7, QLocale::LongFormat));
    }
};

// Nothing here needs an application object, so none is made.
QTEST_APPLESS_MAIN(TestDateFormat)
#include "tst_dateformat.moc"
