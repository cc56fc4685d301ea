/*
 * Runs the web information against a local HTTPS server: the info file is fetched, its tags give
 * banner address, link and version, a newer version leads to a question, and the banner picture is
 * loaded last. The first tests check the text functions alone, without a server. The others
 * prepare the server's answers, store the info file address in the settings, and then start a
 * WebInfo and compare what was shown, opened and requested. Server, trusted certificate and shell
 * hook are shared between tests, so cleanup resets them.
 */
#include "common/ui/webinfo.h"
#include "platform/sys/macaddress.h"
#include "platform/sys/settings.h"
#include "platform/sys/shell.h"
#include "tests/support/testshop.h"
#include "tests/support/ui/httpsserver.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

using testing::HttpsServer;
using testing::TestShop;

namespace
{

// A picture whose file is larger than the banner limit (noise does not compress).
QByteArray largePngPicture()
{
    // 1100 x 800 pixels with 3 bytes of noise each make about 2.6 million bytes, which PNG cannot
    // shrink noticeably.
    QImage image(1100, 800, QImage::Format_RGB32);
    // The fixed seed gives the same picture, and so the same file size, on every run.
    QRandomGenerator random(7);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, random.generate());
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data;
}

// One run of the web information against the local server, with what it showed and opened.
struct Run {
    // A copy of the boxes recorded by the TestShop, which includes those from before the fetch if
    // there were any.
    QVector<ui::Shown> shown;
    QStringList opened;
    bool banner = false;
    QImage picture;
    // Empty when no banner came and also when the info file has no link; the banner flag tells the
    // two apart.
    QString link;
};

} // namespace

// The server belongs to one test at a time: startServer() creates it and cleanup() destroys it, so
// tests that need no network run without one.
class TestWebInfo : public QObject
{
    Q_OBJECT

    std::unique_ptr<HttpsServer> server;

    // A new server is not yet trusted by the client. Tests that expect an answer call trust()
    // before they fetch.
    void startServer()
    {
        server = std::make_unique<HttpsServer>();
        if (!server->ready())
            QSKIP(qPrintable(QStringLiteral("no local HTTPS server: ") + server->failure()));
    }

    // The arg() call with three values fills the places in one pass, so a percent sequence inside
    // an address is not taken for another place. The leading Chinese line checks that text outside
    // the tags does no harm.
    static QByteArray infoFile(const QString &banner, const QString &link, const QString &version)
    {
        return QStringLiteral("公告\n{posbanner}%1{/posbanner}\n{posadurl}%2{/posadurl}\n{posver}%3{/posver}\n")
            .arg(banner, link, version)
            .toUtf8();
    }

    // Runs one WebInfo from start to finish and collects what it did. The server's answers and the
    // info file address must be set before the call, as the work begins at once. The key ends up
    // in the user agent of the info file request.
    Run fetch(TestShop &shop, const QString &key = QStringLiteral("Admin"))
    {
        Run run;
        // The hook holds a reference to the local run, so it has to be removed again before this
        // method returns.
        sys::Shell::setHook([&run](const QString &t) { run.opened << t; });
        shop::WebInfo info(key, nullptr);
        // The spy is attached before start(), because finished can be emitted while start() is
        // still running.
        QSignalSpy done(&info, &shop::WebInfo::finished);
        connect(&info, &shop::WebInfo::bannerReady, this, [&run](const QImage &picture, const QString &link) {
            run.banner = true;
            run.picture = picture;
            run.link = link;
        });
        info.start();
        // wait() reacts to a new signal and not to one already recorded. Without this check, work
        // that ended inside start() would cost the full 20 seconds.
        if (done.isEmpty())
            done.wait(20000);
        sys::Shell::setHook({});
        // QCOMPARE leaves a function with a plain return when it fails, which does not compile in
        // one that returns a Run. The lambda gives it a void function; a failure is still
        // recorded, and the run is returned all the same.
        [&] { QCOMPARE(done.size(), 1); }();
        run.shown = shop.shown;
        return run;
    }

  private Q_SLOTS:
    // Runs after failed tests too, which may have left early. Trust that stayed behind could
    // affect the test that expects the certificate to be refused.
    void cleanup()
    {
        HttpsServer::untrustAll();
        server.reset();
        sys::Shell::setHook({});
    }

    void tagValues_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("value");
        QTest::newRow("between the tags") << "x{posver}2.2{/posver}y"
                                          << "posver"
                                          << "2.2";
        QTest::newRow("other tags around") << "{posbanner}http://a/b.png{/posbanner}{posver}3{/posver}"
                                           << "posbanner"
                                           << "http://a/b.png";
        // The search stops at the first pair, so the later value 2 has no effect.
        QTest::newRow("first occurrence") << "{posver}1{/posver}{posver}2{/posver}"
                                          << "posver"
                                          << "1";
        QTest::newRow("empty value") << "{posver}{/posver}"
                                     << "posver"
                                     << "";
        // An opening tag without its end gives an empty text and not the rest of the file. The
        // result is the same as for an empty value, so a caller cannot tell the two apart.
        QTest::newRow("no closing tag") << "{posver}2.2 and the rest"
                                        << "posver"
                                        << "";
        QTest::newRow("no opening tag") << "2.2{/posver}"
                                        << "posver"
                                        << "";
        // A closing tag counts only behind the opening one; here nothing follows 2.2 to end the
        // value.
        QTest::newRow("closing before opening") << "{/posver}x{posver}2.2"
                                                << "posver"
                                                << "";
        QTest::newRow("neither tag") << "nothing here"
                                     << "posver"
                                     << "";
        QTest::newRow("tag names differ") << "{posver}2.2{/posbanner}"
                                          << "posver"
                                          << "";
        // Line breaks are part of the value at this level. Trimming is left to parseWebInfo.
        QTest::newRow("multi-line value") << "{posadurl}\nhttp://x/\n{/posadurl}"
                                          << "posadurl"
                                          << "\nhttp://x/\n";
    }
    void tagValues()
    {
        QFETCH(QString, text);
        QFETCH(QString, tag);
        QFETCH(QString, value);
        QCOMPARE(shop::tagValue(text, tag), value);
    }

    // The values carry blanks on both sides, nothing, and a line break at the end, and the tags
    // are separated once by CR LF and once by nothing.
    void parseTrimsTheThreeValues()
    {
        const auto info = shop::parseWebInfo(QStringLiteral(
            "{posbanner} https://x/b.jpg {/posbanner}\r\n{posadurl}https://x/ad{/posadurl}{posver}2.3\n{/posver}"));
        QCOMPARE(info.banner, QStringLiteral("https://x/b.jpg"));
        QCOMPARE(info.link, QStringLiteral("https://x/ad"));
        QCOMPARE(info.version, QStringLiteral("2.3"));
    }

    void versionCompare_data()
    {
        QTest::addColumn<QString>("announced");
        QTest::addColumn<QString>("own");
        QTest::addColumn<bool>("newer");
        QTest::newRow("newer") << "2.2"
                               << "2.1" << true;
        QTest::newRow("equal") << "2.1"
                               << "2.1" << false;
        QTest::newRow("older") << "2.0"
                               << "2.1" << false;
        // Versions compare as decimal numbers and not part by part: 2.10 equals 2.1, so announcing
        // 2.10 to a program at 2.1 brings no question.
        QTest::newRow("2.10 reads as 2.1") << "2.10"
                                           << "2.1" << false;
        QTest::newRow("whole number") << "3"
                                      << "2.1" << true;
        // The leading letter makes the whole text unreadable as a number; the 2.2 behind it is not
        // picked out.
        QTest::newRow("not a number") << "v2.2"
                                      << "2.1" << false;
        QTest::newRow("empty") << ""
                               << "2.1" << false;
        // Without a readable version of its own the program reports nothing newer, although 2.2 is
        // a valid number.
        QTest::newRow("own version unknown") << "2.2"
                                             << "" << false;
    }
    void versionCompare()
    {
        QFETCH(QString, announced);
        QFETCH(QString, own);
        QFETCH(bool, newer);
        QCOMPARE(shop::isNewerVersion(announced, own), newer);
    }

    void versionAndUserAgentText()
    {
        // The expected version is written out here and in the user agents below, and the fetch
        // tests count 2.1 as the same version and 2.2 as newer. A new program version means
        // changing them together.
        QCOMPARE(shop::GetAppVersion(), QStringLiteral("2.1"));
        const QString mac = sys::TMacAdressInfo().MacAdrress;
        // The address depends on the machine, so its form is checked and not its value. It may be
        // empty where none is found.
        QVERIFY2(mac.isEmpty() ||
                     QRegularExpression(QStringLiteral("^([0-9A-F]{2}-){5}[0-9A-F]{2}$")).match(mac).hasMatch(),
                 qPrintable(mac));
        // The serial text is the address without its dashes: 0A-1B-2C-3D-4E-5F gives
        // SN:0A1B2C3D4E5F with a blank in front. Without an address just the prefix remains.
        QCOMPARE(shop::GetMachineSN(), QStringLiteral(" SN:") + QString(mac).remove(QLatin1Char('-')));
        const QString os = shop::operatingSystemText();
        QVERIFY2(QRegularExpression(QStringLiteral("^.+ \\(Version \\d+\\.\\d+, Build .+, (32|64)-bit Edition\\)$"))
                     .match(os)
                     .hasMatch(),
                 qPrintable(os));
        // No blank is added between the system text and the serial number, because GetMachineSN()
        // begins with one.
        QCOMPARE(shop::webInfoUserAgent(QStringLiteral("Quickring")),
                 QStringLiteral("tessaro POS Quickring for PC/2.1 ") + os + shop::GetMachineSN());
        // The banner request names neither the key nor the machine's serial number, unlike the
        // request for the info file.
        QCOMPARE(shop::bannerUserAgent(), QStringLiteral("tessaro POS for PC/2.1 ") + os);
    }

    void fetchShowsTheBannerWithoutPromptForTheSameVersion()
    {
        TestShop shop;
        startServer();
        server->trust();
        server->setResponse(QStringLiteral("update.txt"),
                            infoFile(server->url(QStringLiteral("banner.png")),
                                     QStringLiteral("https://example.com/ad"), QStringLiteral("2.1")));
        // The uneven size of 300 x 79 shows that the picture arrives as served, without scaling.
        server->setResponse(QStringLiteral("banner.png"), testing::pngPicture(300, 79), 200, "image/png");
        sys::Settings::setValue(sys::Settings::InfoFileAddress, server->url(QStringLiteral("update.txt")));

        const Run run = fetch(shop);
        QVERIFY(run.shown.isEmpty());
        QVERIFY(run.opened.isEmpty());
        QVERIFY(run.banner);
        QCOMPARE(run.picture.size(), QSize(300, 79));
        QCOMPARE(run.link, QStringLiteral("https://example.com/ad"));

        const auto info = server->requestsFor(QStringLiteral("update.txt"));
        QCOMPARE(info.size(), 1);
        // Both requests go to the same server but must carry different user agents. The info file
        // request contains the key passed to WebInfo.
        QCOMPARE(QString::fromUtf8(info[0].headers.value("user-agent")),
                 shop::webInfoUserAgent(QStringLiteral("Admin")));
        const auto banner = server->requestsFor(QStringLiteral("banner.png"));
        QCOMPARE(banner.size(), 1);
        QCOMPARE(QString::fromUtf8(banner[0].headers.value("user-agent")), shop::bannerUserAgent());
        QCOMPARE(banner[0].headers.value("accept"),
                 QByteArray("text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8"));
    }

    void newerVersionAsksAndOpensTheDownloadPageOnYes_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void newerVersionAsksAndOpensTheDownloadPageOnYes()
    {
        QFETCH(bool, yes);
        TestShop shop;
        // The answer is laid down beforehand; the TestShop gives it when the question comes up
        // during the fetch.
        shop.answer = yes ? ui::Answer::Yes : ui::Answer::No;
        startServer();
        server->trust();
        server->setResponse(QStringLiteral("update.txt"),
                            infoFile(server->url(QStringLiteral("banner.png")), QString(), QStringLiteral("2.2")));
        server->setResponse(QStringLiteral("banner.png"), testing::pngPicture(10, 10), 200, "image/png");
        sys::Settings::setValue(sys::Settings::InfoFileAddress, server->url(QStringLiteral("update.txt")));
        // The page to open comes from the settings. The info file supplies the version that
        // triggers the question, but not the download address.
        sys::Settings::setValue(sys::Settings::DownloadPageAddress, QStringLiteral("https://example.com/posxs.html"));

        const Run run = fetch(shop, QStringLiteral("Quickring"));
        QCOMPARE(run.shown.size(), 1);
        QCOMPARE(run.shown[0].caption, QStringLiteral("发现新版本"));
        QCOMPARE(run.shown[0].text, QStringLiteral("POS销售系统已有新版本，现在是否下载升级？"));
        QCOMPARE(run.shown[0].buttons, ui::Buttons::YesNo);
        QCOMPARE(run.opened, yes ? QStringList{QStringLiteral("https://example.com/posxs.html")} : QStringList{});
        // The banner follows the answer either way; a link that is missing stays empty.
        QVERIFY(run.banner);
        QCOMPARE(run.link, QString());
        QCOMPARE(
            QString::fromUtf8(server->requestsFor(QStringLiteral("update.txt")).value(0).headers.value("user-agent")),
            shop::webInfoUserAgent(QStringLiteral("Quickring")));
    }

    // Every failure ends the work silently: no box, nothing opened, no banner.
    void failuresEndSilently_data()
    {
        // The server's address is not known while the rows are built, so @banner stands in its
        // place and the test replaces it once the server runs.
        QTest::addColumn<QByteArray>("info");
        QTest::addColumn<QString>("bannerPath");
        QTest::addColumn<QByteArray>("bannerBody");
        // Tells whether b.png must have been asked for. It separates failures found in the info
        // file from those found in the banner's answer.
        QTest::addColumn<bool>("bannerRequested");
        const QByteArray png = testing::pngPicture(20, 20);
        auto file = [](const QString &banner, const QString &version) {
            return QStringLiteral("{posbanner}%1{/posbanner}{posadurl}https://e.com/{/posadurl}{posver}%2{/posver}")
                .arg(banner, version)
                .toUtf8();
        };
        QTest::newRow("no version: ends before the banner")
            << file(QStringLiteral("@banner"), QString()) << "b.png" << png << false;
        QTest::newRow("version not a number")
            << file(QStringLiteral("@banner"), QStringLiteral("new")) << "b.png" << png << false;
        // Without its closing tag the version reads as empty, so this row ends at the same point
        // as the one with no version, even though 2.1 is in the text.
        QTest::newRow("version without closing tag")
            << QByteArray("{posbanner}@banner{/posbanner}{posver}2.1") << "b.png" << png << false;
        // The body is sent as image/png, so the content type must not be enough to accept it.
        QTest::newRow("banner is not a picture") << file(QStringLiteral("@banner"), QStringLiteral("2.1")) << "b.png"
                                                 << QByteArray("<html>not a picture</html>") << true;
        const QByteArray large = largePngPicture();
        // Makes sure of the row's premise: the file is over the limit and yet a readable picture,
        // so its size is the one reason left for refusing it.
        QVERIFY(large.size() > shop::MaxBannerBytes && !QImage::fromData(large).isNull());
        QTest::newRow("banner over 2 MB")
            << file(QStringLiteral("@banner"), QStringLiteral("2.1")) << "b.png" << large << true;
        // The picture is stored under another name, so the request for b.png is made but finds no
        // picture.
        QTest::newRow("banner missing on the server")
            << file(QStringLiteral("@banner"), QStringLiteral("2.1")) << "other.png" << png << true;
        // The version is valid here, so the work gets as far as the banner address and has to stop
        // at its scheme.
        QTest::newRow("banner address not http(s)")
            << file(QStringLiteral("file:///etc/passwd"), QStringLiteral("2.1")) << "b.png" << png << false;
        QTest::newRow("empty banner address") << file(QString(), QStringLiteral("2.1")) << "b.png" << png << false;
    }
    void failuresEndSilently()
    {
        QFETCH(QByteArray, info);
        QFETCH(QString, bannerPath);
        QFETCH(QByteArray, bannerBody);
        QFETCH(bool, bannerRequested);
        TestShop shop;
        startServer();
        server->trust();
        // Rows without the placeholder, such as the one with the file address, pass through
        // unchanged.
        info.replace("@banner", server->url(QStringLiteral("b.png")).toUtf8());
        server->setResponse(QStringLiteral("update.txt"), info);
        server->setResponse(bannerPath, bannerBody, 200, "image/png");
        sys::Settings::setValue(sys::Settings::InfoFileAddress, server->url(QStringLiteral("update.txt")));

        const Run run = fetch(shop);
        QVERIFY(!run.banner);
        QVERIFY(run.shown.isEmpty());
        QVERIFY(run.opened.isEmpty());
        QCOMPARE(server->requestsFor(QStringLiteral("update.txt")).size(), 1);
        // Asks for b.png by name and not for bannerPath, since in the row with the missing banner
        // the two differ.
        QCOMPARE(!server->requestsFor(QStringLiteral("b.png")).isEmpty(), bannerRequested);
    }

    void untrustedCertificateIsRefused()
    {
        TestShop shop;
        startServer(); // not trusted
        // Version 9.9 would bring up the question if the file were read, so an empty list of boxes
        // shows that its content was not used.
        server->setResponse(QStringLiteral("update.txt"),
                            infoFile(server->url(QStringLiteral("banner.png")), QString(), QStringLiteral("9.9")));
        server->setResponse(QStringLiteral("banner.png"), testing::pngPicture(10, 10), 200, "image/png");
        sys::Settings::setValue(sys::Settings::InfoFileAddress, server->url(QStringLiteral("update.txt")));

        const Run run = fetch(shop);
        QVERIFY(!run.banner);
        QVERIFY(run.shown.isEmpty()); // no update prompt from an unverified server
        // The connection fails during the TLS handshake, before an HTTP request is sent, so the
        // server has none on record.
        QVERIFY(server->requestsFor(QStringLiteral("update.txt")).isEmpty());
    }

    void emptyOrNonWebAddressFetchesNothing_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("empty") << "";
        QTest::newRow("file") << "file:///etc/hostname";
    }
    void emptyOrNonWebAddressFetchesNothing()
    {
        QFETCH(QString, address);
        TestShop shop;
        sys::Settings::setValue(sys::Settings::InfoFileAddress, address);
        shop::WebInfo info(QStringLiteral("Admin"), nullptr);
        QSignalSpy done(&info, &shop::WebInfo::finished);
        info.start();
        // No event loop has run since start(), so finished must have been emitted inside that
        // call. This is the case for which fetch() looks at its spy before waiting.
        QCOMPARE(done.size(), 1);
        QVERIFY(!info.isRunning());
    }

    // However slowly the bytes come, a request ends at its time limit: here the info file or
    // the banner trickles one byte every 50 ms, so the idle timeout never fires, and its body
    // would take far longer than the test waits.
    void aTricklingRequestIsCutAtItsTimeLimit_data()
    {
        QTest::addColumn<bool>("bannerTrickles");
        QTest::newRow("info file") << false;
        QTest::newRow("banner") << true;
    }
    // The 1000 filler bytes at 50 ms each take 50 seconds, more than the 20 seconds waited below.
    // With a limit of 1500 ms about 30 bytes get through, so neither the info file nor the picture
    // arrives complete.
    void aTricklingRequestIsCutAtItsTimeLimit()
    {
        QFETCH(bool, bannerTrickles);
        TestShop shop;
        startServer();
        server->trust();
        const QByteArray info = infoFile(server->url(QStringLiteral("banner.png")),
                                         QStringLiteral("https://example.com/ad"), QStringLiteral("2.1"));
        const QByteArray png = testing::pngPicture(300, 79);
        if (bannerTrickles) {
            server->setResponse(QStringLiteral("update.txt"), info);
            server->setTrickle(QStringLiteral("banner.png"), png + QByteArray(1000, '\0'), 50, "image/png");
        } else {
            // The filler is blanks behind the last tag, so it lengthens the body without changing
            // the values in it.
            server->setTrickle(QStringLiteral("update.txt"), info + QByteArray(1000, ' '), 50);
            server->setResponse(QStringLiteral("banner.png"), png, 200, "image/png");
        }
        sys::Settings::setValue(sys::Settings::InfoFileAddress, server->url(QStringLiteral("update.txt")));

        shop::WebInfo web(QStringLiteral("Admin"), nullptr);
        // The shorter limit is set before start(), so that it already holds for the first request.
        web.setTimeLimit(1500);
        bool banner = false;
        connect(&web, &shop::WebInfo::bannerReady, this, [&banner] { banner = true; });
        QSignalSpy done(&web, &shop::WebInfo::finished);
        web.start();
        QVERIFY(done.wait(20000));
        QCOMPARE(done.size(), 1);
        QVERIFY(!banner);
        QVERIFY(!web.isRunning());
        QVERIFY(shop.shown.isEmpty());
        // If the info file is cut off, its banner address is not used and the picture is not
        // requested. In the other row the request was made and then cut.
        QCOMPARE(server->requestsFor(QStringLiteral("banner.png")).size(), bannerTrickles ? 1 : 0);
        // The client closed the connection before the body was through.
        QTRY_COMPARE(server->abandoned, 1);
    }

    void aSilentServerDoesNotBlock()
    {
        TestShop shop;
        startServer();
        server->trust();
        server->setNoAnswer(QStringLiteral("update.txt"));
        sys::Settings::setValue(sys::Settings::InfoFileAddress, server->url(QStringLiteral("update.txt")));
        // Held by pointer so that the test can destroy it in the middle of a request.
        auto info = std::make_unique<shop::WebInfo>(QStringLiteral("Admin"), nullptr);
        QSignalSpy done(info.get(), &shop::WebInfo::finished);
        QElapsedTimer clock;
        clock.start();
        info->start();
        // start() has to return without waiting for the answer; otherwise the window that calls it
        // would freeze.
        QVERIFY(clock.elapsed() < 1000);
        // Waits until the request has reached the server. Destroying the object earlier would not
        // test a hanging request.
        QTRY_COMPARE(server->requests.size(), 1);
        QVERIFY(info->isRunning());
        QVERIFY(done.isEmpty());
        info.reset(); // the window closes while the request hangs
        // Gives the event loop time to deliver whatever is still queued. A late reply reaching the
        // destroyed object would show up here.
        QTest::qWait(50);
        QVERIFY(shop.shown.isEmpty());
    }
};

QTEST_MAIN(TestWebInfo)
#include "tst_webinfo.moc"
