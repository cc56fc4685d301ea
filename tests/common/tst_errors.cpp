/*
 * Checks how the shop's error texts are put together: a code behind its prefix, and a sentence
 * that carries the support address from the settings. Before each test function, and each row of
 * codes_data, init points the settings at an ini file in a temporary directory and stores an
 * address there; cleanup takes the path away again. A test may therefore change the address or the
 * path without touching the next one.
 */
#include "common/errors.h"
#include "platform/sys/settings.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

class TestErrors : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

  private Q_SLOTS:
    void init()
    {
        sys::Settings::setPath(QDir(m_dir.path()).filePath(QStringLiteral("shop.ini")));
        sys::Settings::setValue(sys::Settings::SupportAddress, QStringLiteral("help@example.com"));
    }
    void cleanup() { sys::Settings::setPath({}); }

    void codes_data()
    {
        QTest::addColumn<shop::ErrorPrefix>("prefix");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("expected");
        // The code goes in without 0x and errorCode adds it. It is text, not a number: in the rows
        // below 070002 becomes 0x070002 with its leading zero kept.
        QTest::newRow("Error Code: ") << shop::ErrorPrefix::English << "460192"
                                      << "Error Code: 0x460192";
        QTest::newRow("Error Code") << shop::ErrorPrefix::EnglishNoColon << "1234"
                                    << "Error Code 0x1234";
        QTest::newRow("full-width colon") << shop::ErrorPrefix::FullWidth << "070002"
                                          << "错误号：0x070002";
        QTest::newRow("colon and blank") << shop::ErrorPrefix::ColonBlank << "96456"
                                         << "错误号: 0x96456";
        QTest::newRow("colon") << shop::ErrorPrefix::Colon << "0677"
                               << "错误号:0x0677";
        QTest::newRow("错误码") << shop::ErrorPrefix::CodeColonBlank << "210002"
                                << "错误码: 0x210002";
    }

    void codes()
    {
        QFETCH(shop::ErrorPrefix, prefix);
        QFETCH(QString, code);
        QFETCH(QString, expected);
        QCOMPARE(shop::errorCode(prefix, code), expected);
    }

    void textsNameTheSupportAddressFromTheSettings()
    {
        QCOMPARE(shop::supportAddress(), QStringLiteral("help@example.com"));
        QCOMPARE(
            shop::withSupport(QStringLiteral("错误号：0016"), shop::TwoLineBreaks, QStringLiteral("资源释放异常，请与"),
                              QStringLiteral("联系，由此带来的不便我们深表抱歉！")),
            QStringLiteral("错误号：0016\n\n资源释放异常，请与help@example.com联系，由此带来的不便我们深表抱歉！"));
        // Without a fourth argument nothing follows the address, so the text ends with it.
        QCOMPARE(shop::withSupport(shop::errorCode(shop::ErrorPrefix::ColonBlank, QStringLiteral("076909")),
                                   shop::LfCrLfCr, QStringLiteral("请重试或将错误号发送至 ")),
                 QStringLiteral("错误号: 0x076909\n\r\n\r请重试或将错误号发送至 help@example.com"));
        QCOMPARE(shop::retryOrSendText(QStringLiteral("错误号: 0x96456")),
                 QStringLiteral("错误号: 0x96456\n\n请重试或将错误号发送至: help@example.com"));

        // The address is looked up at each call: one stored after the calls above must show in the
        // next text.
        sys::Settings::setValue(sys::Settings::SupportAddress, QStringLiteral("other@example.com"));
        QVERIFY(shop::retryOrSendText(QStringLiteral("x")).endsWith(QStringLiteral("other@example.com")));
    }

    void missingAddressLeavesItsPlaceEmpty()
    {
        // Nothing is stored in this second file, so the address from init is out of reach.
        sys::Settings::setPath(QDir(m_dir.path()).filePath(QStringLiteral("none.ini")));
        QCOMPARE(shop::retryOrSendText(QStringLiteral("x")), QStringLiteral("x\n\n请重试或将错误号发送至: "));
    }
};

QTEST_APPLESS_MAIN(TestErrors)
#include "tst_errors.moc"
