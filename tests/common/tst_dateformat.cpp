#include "common/dateformat.h"

#include <QDateTime>
#include <QtTest>

class TestDateFormat : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void patterns_data()
    {
        QTest::addColumn<QDateTime>("time");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("expected");

        const QDateTime late(QDate(2026, 11, 28), QTime(23, 59, 58, 999));
        const QDateTime early(QDate(2005, 1, 2), QTime(3, 4, 5, 6));
        const QDateTime ms45(QDate(2026, 3, 15), QTime(10, 20, 30, 45));
        const QDateTime ms5(QDate(2026, 3, 15), QTime(10, 20, 30, 5));
        const QDateTime ms0(QDate(2026, 3, 15), QTime(10, 20, 30, 0));

        // Each letter, padded and not, on a time whose fields have one digit.
        QTest::newRow("yyyy") << early << "yyyy" << "2005";
        QTest::newRow("yy") << early << "yy" << "05";
        QTest::newRow("mm is the month") << early << "mm" << "01";
        QTest::newRow("m") << early << "m" << "1";
        QTest::newRow("dd") << early << "dd" << "02";
        QTest::newRow("d") << early << "d" << "2";
        QTest::newRow("hh") << early << "hh" << "03";
        QTest::newRow("h") << early << "h" << "3";
        QTest::newRow("nn is the minute") << early << "nn" << "04";
        QTest::newRow("n") << early << "n" << "4";
        QTest::newRow("ss") << early << "ss" << "05";
        QTest::newRow("s") << early << "s" << "5";
        QTest::newRow("two-digit fields unpadded") << late << "m d h n s" << "11 28 23 59 58";

        // Milliseconds: "z" has no leading zeros, "zzzz" always three digits.
        QTest::newRow("z at 45 ms") << ms45 << "z" << "45";
        QTest::newRow("zzzz at 45 ms") << ms45 << "zzzz" << "045";
        QTest::newRow("z at 5 ms") << ms5 << "z" << "5";
        QTest::newRow("zzzz at 5 ms") << ms5 << "zzzz" << "005";
        QTest::newRow("z at 0 ms") << ms0 << "z" << "0";
        QTest::newRow("z at 999 ms") << late << "z" << "999";

        // Other characters are copied.
        QTest::newRow("log time") << early << "yyyy-mm-dd hh:nn:ss" << "2005-01-02 03:04:05";
        QTest::newRow("month") << late << "yyyy-mm" << "2026-11";
        QTest::newRow("chinese") << early << "yyyy年mm月" << "2005年01月";
        QTest::newRow("time only") << late << "hh:nn:ss" << "23:59:58";
        QTest::newRow("empty") << early << "" << "";

        // The document number patterns.
        QTest::newRow("CJ yyyymmddhhnnss") << ms45 << "yyyymmddhhnnss" << "20260315102030";
        QTest::newRow("yymmddhhnnssz 45 ms") << ms45 << "yymmddhhnnssz" << "26031510203045";
        QTest::newRow("yymmddhhnnssz 5 ms") << ms5 << "yymmddhhnnssz" << "2603151020305";
        QTest::newRow("yymmddhhnnssz 999 ms") << late << "yymmddhhnnssz" << "261128235958999";
        QTest::newRow("DH yymmddhhnnsszzzz") << ms5 << "yymmddhhnnsszzzz" << "260315102030005";
        QTest::newRow("front-counter XT yymmddhhnnz") << ms45 << "yymmddhhnnz" << "260315102045";
        QTest::newRow("DB on open yymmddhhnns") << early << "yymmddhhnns" << "05010203045";
        QTest::newRow("JH yymdhns short") << early << "yymdhns" << "0512345";
        QTest::newRow("JH yymdhns long") << late << "yymdhns" << "261128235958";
        QTest::newRow("HH yymmddhns") << early << "yymmddhns" << "050102345";
    }

    void patterns()
    {
        QFETCH(QDateTime, time);
        QFETCH(QString, pattern);
        QFETCH(QString, expected);
        QCOMPARE(shop::formatDateTime(time, pattern), expected);
    }

    void weekdayNameComesFromTheLocale()
    {
        const QDateTime t(QDate(2026, 3, 15), QTime(10, 20, 30)); // a Sunday
        QCOMPARE(shop::formatDateTime(t, QStringLiteral("dddd")), QLocale::system().dayName(7, QLocale::LongFormat));
        QCOMPARE(shop::formatDateTime(t, QStringLiteral("yyyy-mm-dd hh:nn:ss dddd")),
                 QStringLiteral("2026-03-15 10:20:30 ") + QLocale::system().dayName(7, QLocale::LongFormat));
    }
};

QTEST_APPLESS_MAIN(TestDateFormat)
#include "tst_dateformat.moc"
