/*
 * Runs a chain of at most two downloads: start fetches the info file, infoFinished reads its tags,
 * asks about an update and requests the banner, and bannerFinished decodes the picture and emits
 * it. m_reply holds the request under way and is null between the two. Paths that stop early go
 * through finish, except when the object was destroyed during the question. The free functions
 * build the user agents, pick out the tags and compare versions.
 */
#include "common/ui/webinfo.h"
#include "platform/sys/macaddress.h"
#include "platform/sys/settings.h"
#include "platform/sys/shell.h"
#include "platform/ui/msg.h"

#include <QImage>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSysInfo>
#include <QTimer>
#include <QVersionNumber>
#include <QWidget>
#include <algorithm>

#ifndef SHOP_VERSION
// Without a version from the build, any announced number above 0 counts as newer.
#define SHOP_VERSION "0.0"
#endif

namespace shop
{

// A build version of 2.1.7 gives 2.1; a text without a leading number gives an empty string.
QString GetAppVersion()
{
    const QVersionNumber v = QVersionNumber::fromString(QStringLiteral(SHOP_VERSION));
    if (v.isNull())
        return {};
    return QStringLiteral("%1.%2").arg(v.majorVersion()).arg(v.minorVersion());
}

QString GetMachineSN()
{
    return QStringLiteral(" SN:") + sys::TMacAdressInfo().MacAdrress.remove(QLatin1Char('-'));
}

QString operatingSystemText()
{
    const QString kernel = QSysInfo::kernelVersion();
    const QVersionNumber k = QVersionNumber::fromString(kernel);
    const bool is64 = QSysInfo::currentCpuArchitecture().contains(QLatin1String("64"));
    return QStringLiteral("%1 (Version %2.%3, Build %4, %5)")
        .arg(QSysInfo::prettyProductName())
        .arg(k.majorVersion())
        .arg(k.minorVersion())
        .arg(kernel, is64 ? QStringLiteral("64-bit Edition") : QStringLiteral("32-bit Edition"));
}

QString webInfoUserAgent(const QString &key)
{
    return QStringLiteral("tessaro POS ") + key + QStringLiteral(" for PC/") + GetAppVersion() + QLatin1Char(' ') +
           operatingSystemText() + GetMachineSN();
}

QString bannerUserAgent()
{
    return QStringLiteral("tessaro POS for PC/") + GetAppVersion() + QLatin1Char(' ') + operatingSystemText();
}

// For {posver}2.1{/posver} the value starts at 8, the closing tag is found at 11, and the 3
// characters between them are returned.
QString tagValue(const QString &text, const QString &tag)
{
    const QString open = QLatin1Char('{') + tag + QLatin1Char('}');
    const QString close = QStringLiteral("{/") + tag + QLatin1Char('}');
    const qsizetype o = text.indexOf(open);
    if (o < 0)
        return {};
    const qsizetype start = o + open.size();
    const qsizetype c = text.indexOf(close, start);
    if (c < 0)
        return {};
    return text.mid(start, c - start);
}

WebInfoText parseWebInfo(const QString &text)
{
    return {tagValue(text, QStringLiteral("posbanner")).trimmed(), tagValue(text, QStringLiteral("posadurl")).trimmed(),
            tagValue(text, QStringLiteral("posver")).trimmed()};
}

// Both are read as decimal numbers with a point, whatever the user's locale, so 2.2 is newer than
// 2.1. A version with three parts does not parse and gives false.
bool isNewerVersion(const QString &announced, const QString &own)
{
    bool okAnnounced = false, okOwn = false;
    const double a = QLocale::c().toDouble(announced.trimmed(), &okAnnounced);
    const double b = QLocale::c().toDouble(own.trimmed(), &okOwn);
    return okAnnounced && okOwn && a - b > 0;
}

void OpenViewURL(const QString &address)
{
    sys::Shell::openSafe(address);
}

WebInfo::WebInfo(const QString &key, QWidget *promptParent, QObject *parent)
    : QObject(parent), m_key(key), m_promptParent(promptParent), m_net(new QNetworkAccessManager(this)),
      m_bannerAgent(bannerUserAgent())
{
}

WebInfo::~WebInfo()
{
    // abort() emits finished at once, so the disconnect must come first, or a handler would run on
    // an object being destroyed.
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
}

// Each limit ends in an abort, which the finished handlers see as an error. The deadline timer is
// a child of the reply and goes with it.
QNetworkReply *WebInfo::get(const QString &address, const QString &userAgent, bool banner)
{
    QNetworkRequest request{QUrl(address)};
    request.setHeader(QNetworkRequest::UserAgentHeader, userAgent);
    if (banner)
        request.setRawHeader("Accept", "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8");
    request.setTransferTimeout(std::min(30000, m_timeLimit)); // no byte for this long
    QNetworkReply *reply = m_net->get(request);
    // The whole request, however slowly the bytes come.
    auto *deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, reply, &QNetworkReply::abort);
    deadline->start(m_timeLimit);
    const qint64 limit = banner ? MaxBannerBytes : MaxInfoFileBytes;
    // A body over the limit is not read to its end: the reply is aborted and ignored.
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply, limit](qint64 received, qint64 total) {
        // total is -1 when the length is unknown, so the bytes received are checked as well.
        if (received > limit || total > limit)
            reply->abort();
    });
    return reply;
}

void WebInfo::start()
{
    // m_done is never reset, so an object does one run. Connect to finished() before calling
    // start(), as an unusable address emits it before start() returns.
    if (m_reply || m_done)
        return;
    const QString address = sys::Settings::value(sys::Settings::InfoFileAddress).trimmed();
    if (!sys::Shell::isWebAddress(address)) {
        finish();
        return;
    }
    m_reply = get(address, webInfoUserAgent(m_key), false);
    connect(m_reply, &QNetworkReply::finished, this, &WebInfo::infoFinished);
}

void WebInfo::infoFinished()
{
    QNetworkReply *reply = m_reply;
    // Cleared here so that the destructor does not touch this reply again if the object is deleted
    // during the question below.
    m_reply = nullptr;
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError) {
        finish();
        return;
    }
    const QByteArray body = reply->readAll();
    if (body.size() > MaxInfoFileBytes) {
        finish();
        return;
    }
    const WebInfoText info = parseWebInfo(QString::fromUtf8(body));
    // A numeric version is required before anything else in the file is used: a page without the
    // tags ends here, and no banner is requested.
    bool versionOk = false;
    QLocale::c().toDouble(info.version, &versionOk);
    if (!versionOk) {
        finish();
        return;
    }
    if (isNewerVersion(info.version, GetAppVersion())) {
        // The question runs its own event loop: this object may be gone when it returns.
        QPointer<WebInfo> self(this);
        const bool yes = ui::askYesNo(m_promptParent, QStringLiteral("POS销售系统已有新版本，现在是否下载升级？"),
                                      QStringLiteral("发现新版本"));
        if (yes)
            OpenViewURL(sys::Settings::value(sys::Settings::DownloadPageAddress));
        if (!self)
            return;
    }
    if (!sys::Shell::isWebAddress(info.banner)) {
        finish();
        return;
    }
    // An unusable link does not cost the banner; the picture is then announced with an empty link.
    m_link = sys::Shell::isWebAddress(info.link) ? info.link : QString();
    m_reply = get(info.banner, m_bannerAgent, true);
    connect(m_reply, &QNetworkReply::finished, this, &WebInfo::bannerFinished);
}

void WebInfo::bannerFinished()
{
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    reply->deleteLater();
    if (reply->error() == QNetworkReply::NoError) {
        const QByteArray data = reply->readAll();
        if (data.size() <= MaxBannerBytes) {
            const QImage picture = QImage::fromData(data);
            if (!picture.isNull())
                Q_EMIT bannerReady(picture, m_link);
        }
    }
    finish();
}

// The flag is set before the signal, so a slot that calls start() again gets no second run.
void WebInfo::finish()
{
    if (m_done)
        return;
    m_done = true;
    Q_EMIT finished();
}

} // namespace shop
