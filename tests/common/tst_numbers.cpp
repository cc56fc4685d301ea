/*
 * Checks how typed text becomes numbers, how amounts are bounded and rounded, and how they are
 * written back as text. Most tests are table-driven: a slot ending in _data declares typed columns
 * and fills rows, and QtTest then runs the slot of the same name once per row, where QFETCH reads
 * the columns by name and type. The parsers return an optional, so a refusal is an empty result
 * and not a zero. Rows hold their own inputs, and the one piece of shared state is the
 * process-wide locale, which one test changes and puts back.
 */
#include "common/numbers.h"

#include <QtTest>
#include <clocale>
#include <cmath>
#include <limits>

class TestNumbers : public QObject
{
    Q_OBJECT
  private Q_SLOTS:
    // Refused rows still need something in the value column; their 0.0 is a filler that numbers()
    // doesn't compare, since it looks at the value only when ok is true.
    void numbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("value");

        QTest::newRow("whole") << "12" << true << 12.0;
        QTest::newRow("blanks around") << "  12.5 " << true << 12.5;
        QTest::newRow("negative") << "-3" << true << -3.0;
        QTest::newRow("fraction") << "0.5" << true << 0.5;
        QTest::newRow("leading point") << ".5" << true << 0.5;
        QTest::newRow("trailing point") << "5." << true << 5.0;
        QTest::newRow("zero") << "0" << true << 0.0;
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("blanks only") << "   " << false << 0.0;
        QTest::newRow("point only") << "." << false << 0.0;
        QTest::newRow("sign only") << "-" << false << 0.0;
        QTest::newRow("trailing letters") << "12abc" << false << 0.0;
        QTest::newRow("two points") << "1.2.3" << false << 0.0;
        QTest::newRow("blank inside") << "1 2" << false << 0.0;
        // A comma is refused in either role, so "1,5" can't turn into 15 and "1,000" can't turn
        // into 1.
        QTest::newRow("comma decimal") << "1,5" << false << 0.0;
        QTest::newRow("thousands") << "1,000" << false << 0.0;
        // Exponent notation is refused even where the value would fit a double. The overflow case
        // therefore also needs the row of 400 nines below: plain digits, yet beyond the largest
        // double of about 1.8e308.
        QTest::newRow("exponent") << "1e5" << false << 0.0;
        QTest::newRow("overflow") << "1e400" << false << 0.0;
        QTest::newRow("too many digits") << QString(400, QLatin1Char('9')) << false << 0.0;
        QTest::newRow("inf") << "inf" << false << 0.0;
        QTest::newRow("nan") << "nan" << false << 0.0;
        QTest::newRow("hex") << "0x10" << false << 0.0;
        // These are decimal digits to Unicode, and QChar::isDigit() accepts them, so a check built
        // on it alone would let them through.
        QTest::newRow("full-width digits") << "１２" << false << 0.0;
    }

    void numbers()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(double, value);
        const std::optional<double> r = shop::parseNumber(text);
        // QCOMPARE returns from the test when it fails, so the dereference below is reached only
        // when a value is present.
        QCOMPARE(r.has_value(), ok);
        if (ok)
            QCOMPARE(*r, value);
    }

    // A locale whose decimal separator is a comma changes nothing.
    void independentOfTheLocale()
    {
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::German));
        // setlocale returns null and changes nothing where this locale is not installed; the Qt
        // default set above still applies then.
        std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
        const auto point = shop::parseNumber(QStringLiteral("2.5"));
        const auto comma = shop::parseNumber(QStringLiteral("2,5"));
        // Both locales are put back before anything is compared, because a failing QCOMPARE leaves
        // the function at once and later tests would run under the German settings. "C" is the
        // locale a program starts in.
        std::setlocale(LC_NUMERIC, "C");
        QLocale::setDefault(before);
        QCOMPARE(point.value_or(0), 2.5);
        QVERIFY(!comma);
    }

    // Typed money and quantities: a number within the bounds of its kind, as typed; anything
    // else, a barcode in the box included, refused.
    void boundedFigures_data()
    {
        // Selects the parser: true for parseMoney, false for parseQuantity, so one table serves
        // both kinds.
        QTest::addColumn<bool>("money");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("value");

        QTest::newRow("money") << true << " 24.5 " << true << 24.5;
        QTest::newRow("money, more places kept as typed") << true << "1.005" << true << 1.005;
        QTest::newRow("money, negative") << true << "-3" << true << -3.0;
        QTest::newRow("money, largest") << true << "99999999999.99" << true << 99999999999.99;
        QTest::newRow("money, largest negative") << true << "-99999999999.99" << true << -99999999999.99;
        QTest::newRow("money, the bound") << true << "100000000000" << false << 0.0;
        // Less than the bound as typed, but to the cent it becomes 100000000000.00, which is the
        // bound itself and refused. The limit therefore has to hold for the rounded amount as
        // well, although an accepted value is returned unrounded, as with 1.005 above.
        QTest::newRow("money, the bound once rounded to the cent") << true << "99999999999.995" << false << 0.0;
        QTest::newRow("money, negative bound") << true << "-100000000000" << false << 0.0;
        QTest::newRow("money, twenty nines") << true << "99999999999999999999" << false << 0.0;
        QTest::newRow("money, barcode") << true << "6901234567890" << false << 0.0;
        QTest::newRow("money, not a number") << true << "12abc" << false << 0.0;
        QTest::newRow("money, empty") << true << "" << false << 0.0;
        QTest::newRow("money, point only") << true << "." << false << 0.0;
        QTest::newRow("quantity") << false << "3" << true << 3.0;
        QTest::newRow("quantity, fraction kept") << false << "0.125" << true << 0.125;
        QTest::newRow("quantity, negative") << false << "-2" << true << -2.0;
        QTest::newRow("quantity, largest") << false << "9999999.999" << true << 9999999.999;
        QTest::newRow("quantity, the bound") << false << "10000000" << false << 0.0;
        QTest::newRow("quantity, negative bound") << false << "-10000000" << false << 0.0;
        QTest::newRow("quantity, EAN-13 barcode") << false << "6901234567890" << false << 0.0;
        // Eight digits are enough to pass the quantity bound: 69012345 is more than 10000000.
        QTest::newRow("quantity, EAN-8 barcode") << false << "69012345" << false << 0.0;
        QTest::newRow("quantity, not a number") << false << "1.2.3" << false << 0.0;
        QTest::newRow("quantity, empty") << false << "" << false << 0.0;
    }

    void boundedFigures()
    {
        QFETCH(bool, money);
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(double, value);
        const std::optional<double> r = money ? shop::parseMoney(text) : shop::parseQuantity(text);
        QCOMPARE(r.has_value(), ok);
        if (ok) {
            // Compared with == because QCOMPARE on doubles tolerates about one part in 1e12, which
            // at 99999999999.99 is roughly ten cents. Seventeen significant digits in the message
            // tell any two different doubles apart.
            QVERIFY2(*r == value, qPrintable(QString::number(*r, 'g', 17)));
            QVERIFY(money ? shop::isMoneyInBounds(*r) : shop::isQuantityInBounds(*r));
        }
    }

    // Every amount the money bound lets through keeps its cents: written as the money text and
    // read back, it is the same number of cents (true up to 1e13, held here with a margin).
    void boundedMoneyKeepsItsCents_data()
    {
        QTest::addColumn<double>("value");
        QTest::newRow("largest") << 99999999999.99;
        QTest::newRow("largest, odd cent") << 99999999999.97;
        // Beyond the money bound, so moneyText() has to write amounts that parseMoney() would
        // refuse. Doubles just below 1e13 lie about 0.002 apart, still fine enough to tell one
        // cent from the next.
        QTest::newRow("a hundred times the bound, less a cent") << 9999999999999.99;
        QTest::newRow("negative") << -87654321098.76;
    }
    void boundedMoneyKeepsItsCents()
    {
        QFETCH(double, value);
        const QString text = shop::moneyText(value);
        // Holds because the values above all end in a non-zero cent digit; moneyText() drops
        // trailing zeros, so a value such as 10.5 would differ from its two-place form here.
        QCOMPARE(text, QString::number(value, 'f', 2));
        // Multiplying by 100 can land a hair off the whole cent, so both sides are rounded to
        // integers before they are compared.
        QCOMPARE(std::llround(shop::parseNumber(text).value_or(0) * 100), std::llround(value * 100));
    }

    // Worked-out figures: the same bounds, and nothing that is not a finite number.
    void figuresInBounds_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("money");
        QTest::addColumn<bool>("quantity");
        QTest::newRow("zero") << 0.0 << true << true;
        QTest::newRow("a shop's figure") << 12345.67 << true << true;
        // Exactly the quantity bound, which is exclusive, and far below the money bound of 1e11.
        QTest::newRow("above the quantity bound") << 1e7 << true << false;
        QTest::newRow("a huge change") << 1e20 - 9 << false << false;
        // Comparisons with NaN are false, so a check that only asks whether a value is beyond a
        // limit would let it through.
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << false << false;
        QTest::newRow("infinite") << -std::numeric_limits<double>::infinity() << false << false;
    }
    void figuresInBounds()
    {
        QFETCH(double, value);
        QFETCH(bool, money);
        QFETCH(bool, quantity);
        QCOMPARE(shop::isMoneyInBounds(value), money);
        QCOMPARE(shop::isQuantityInBounds(value), quantity);
    }

    void integers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<qint64>("value");

        QTest::newRow("whole") << " 42 " << true << qint64(42);
        QTest::newRow("negative") << "-7" << true << qint64(-7);
        QTest::newRow("largest") << "9223372036854775807" << true << std::numeric_limits<qint64>::max();
        // One more than the largest qint64: it must be refused, not wrapped or clamped.
        QTest::newRow("out of range") << "9223372036854775808" << false << qint64(0);
        QTest::newRow("fraction") << "1.5" << false << qint64(0);
        // Stricter than parseNumber(), which reads "5." as 5.
        QTest::newRow("point") << "3." << false << qint64(0);
        QTest::newRow("empty") << "" << false << qint64(0);
        QTest::newRow("letters") << "12abc" << false << qint64(0);
    }

    void integers()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(qint64, value);
        const std::optional<qint64> r = shop::parseInteger(text);
        QCOMPARE(r.has_value(), ok);
        if (ok)
            QCOMPARE(*r, value);
    }

    // Money is rounded to the cent, halves away from zero on the decimal value, and written
    // in plain decimal notation without trailing zeros.
    void moneyText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("12.5 x 0.85") << 12.5 * 0.85 << "10.63";
        QTest::newRow("10 / 12.5") << 10 / 12.5 << "0.8";
        // The double nearest 1.005 is about 1.00499999999999989, so rounding the binary value
        // would give 1.00. Rounding the decimal value gives 1.01.
        QTest::newRow("1.005") << 1.005 << "1.01";
        QTest::newRow("2.675") << 2.675 << "2.68";
        QTest::newRow("1.015") << 1.015 << "1.02";
        QTest::newRow("negative half") << -1.005 << "-1.01";
        QTest::newRow("carry") << 9.995 << "10";
        QTest::newRow("below half") << 1.00499 << "1";
        QTest::newRow("0.1 x 3") << 0.1 * 3 << "0.3";
        QTest::newRow("summed from payments") << 10.1 + 20.2 << "30.3";
        QTest::newRow("float residue") << 0.1 + 0.2 - 0.3 << "0";
        // About -2.8e-17: the result must lose its sign as well as its digits, giving "0" and not
        // "-0".
        QTest::newRow("negative residue") << 0.3 - 0.1 - 0.2 << "0";
        QTest::newRow("tiny") << 1e-20 << "0";
        QTest::newRow("whole") << 12.0 << "12";
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("negative zero") << -0.0 << "0";
        QTest::newRow("7 / 9") << 7.0 / 9.0 << "0.78";
        QTest::newRow("large") << 1234567.89 << "1234567.89";
        QTest::newRow("beyond exponent form") << 1e17 << "100000000000000000";
        QTest::newRow("negative large") << -2.5e16 << "-25000000000000000";
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << "";
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << "";
    }
    void moneyText()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(shop::moneyText(value), text);
        QVERIFY(!text.contains(QLatin1Char('e')));
        // NaN and infinity give no text, so there is nothing to read back. The fallback of -1
        // makes a failed read show up, as no row rounds to it.
        if (!text.isEmpty()) {
            // What is offered for editing reads back as the amount that is stored.
            QCOMPARE(shop::parseNumber(text).value_or(-1), shop::roundMoney(value));
        }
    }

    // moneyText() also takes a QVariant: null and empty text give an empty string, numeric text is
    // rounded like a number (5.125 becomes 5.13), and other text comes back unchanged.
    void storedMoneyText_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("text");
        QTest::newRow("null") << QVariant() << "";
        QTest::newRow("empty text") << QVariant(QString()) << "";
        QTest::newRow("real") << QVariant(0.1 + 0.2) << "0.3";
        QTest::newRow("integer") << QVariant(qlonglong(8)) << "8";
        QTest::newRow("text that is a number") << QVariant(QStringLiteral("5.125")) << "5.13";
        QTest::newRow("other text") << QVariant(QStringLiteral("abc")) << "abc";
    }
    void storedMoneyText()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, text);
        QCOMPARE(shop::moneyText(stored), text);
    }

    void roundMoney_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("rounded");
        QTest::newRow("half up") << 2.675 << 2.68;
        QTest::newRow("negative half") << -2.675 << -2.68;
        QTest::newRow("residue") << 0.1 + 0.2 - 0.3 << 0.0;
        QTest::newRow("three places") << 19.999 << 20.0;
        QTest::newRow("kept") << 30.3 << 30.3;
        QTest::newRow("sum of two amounts") << 0.1 + 0.2 << 0.3;
    }
    void roundMoney()
    {
        QFETCH(double, value);
        QFETCH(double, rounded);
        const double r = shop::roundMoney(value);
        QCOMPARE(r, rounded);
        // The very number the cents write, not one a float residue away (a fuzzy compare
        // would take either).
        QVERIFY2(r == rounded, qPrintable(QString::number(r, 'g', 17)));
        // -0.0 == 0.0 is true, so the comparisons above can't see the sign. A negative amount such
        // as -2.68 passes because it is not zero.
        QVERIFY(!std::signbit(r) || r != 0); // never a negative zero
    }

    // Halves to the even digit on the decimal value (the wholesale price a sale offers);
    // anything past a half still goes up.
    void roundHalfEven_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("rounded");
        // The kept digit 2 is even, so the half is dropped; in the next row the 7 is odd and
        // 10.375 goes up to 10.38.
        QTest::newRow("half, even kept") << 10.125 << 10.12;
        QTest::newRow("half, odd goes up") << 10.375 << 10.38;
        QTest::newRow("decimal half below its binary value") << 2.675 << 2.68;
        // The digit before the half is 0, which is even, so this gives 1.00 where roundMoney()
        // would give 1.01.
        QTest::newRow("decimal half above its binary value") << 1.005 << 1.0;
        QTest::newRow("past a half") << 10.1251 << 10.13;
        QTest::newRow("below a half") << 10.1249 << 10.12;
        QTest::newRow("negative half") << -10.125 << -10.12;
        QTest::newRow("carry") << 9.995 << 10.0;
        QTest::newRow("kept") << 8.5 << 8.5;
    }
    void roundHalfEven()
    {
        QFETCH(double, value);
        QFETCH(double, rounded);
        // The second argument is the number of decimal places kept.
        const double r = shop::roundHalfEven(value, 2);
        QVERIFY2(r == rounded, qPrintable(QString::number(r, 'g', 17)));
    }

    void message()
    {
        QCOMPARE(shop::notANumberText(QStringLiteral("数量")), QStringLiteral("“数量”必须是数字，请重新输入。"));
    }
};

// Runs the tests without creating an application object. The moc include has to follow the class,
// since the generated code needs its full definition.
QTEST_APPLESS_MAIN(TestNumbers)
#include "tst_numbers.moc"
