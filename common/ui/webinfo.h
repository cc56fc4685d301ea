#pragma once
#include <QObject>
#include <QPointer>
#include <QString>

class QImage;
class QNetworkAccessManager;
class QNetworkReply;
class QWidget;

// The web information both programs fetch after a login: a small tagged text file on the
// maker's site names a banner picture, the page the banner leads to and the latest version.
namespace shop
{

// The program version as major.minor ("2.1"), from the build.
QString GetAppVersion();
// " SN:" + the first network adapter's address without dashes.
QString GetMachineSN();
// The operating system, e.g. "Debian GNU/Linux 12 (bookworm) (Version 6.1, Build 6.1.0-18-amd64, 64-bit Edition)".
QString operatingSystemText();
// User agent of the information request: "tessaro POS " + key + " for PC/" + version + " " + OS + SN.
QString webInfoUserAgent(const QString &key);
// User agent of the banner download: "tessaro POS for PC/" + version + " " + OS.
QString bannerUserAgent();

// The text between "{tag}" and the first "{/tag}" after it; empty when either is missing.
QString tagValue(const QString &text, const QString &tag);

struct WebInfoText {
    QString banner;  // {posbanner}: banner picture address
    QString link;    // {posadurl}: the page the banner leads to
    QString version; // {posver}: latest version
};
WebInfoText parseWebInfo(const QString &text);

// Whether the announced version is newer than ours; false when it is not a number.
bool isNewerVersion(const QString &announced, const QString &own);

// Opens an address or file name that came from the network with the desktop's handler:
// only http/https addresses and existing, non-executable files.
void OpenViewURL(const QString &address);

// Limits of what is accepted from the network.
constexpr qint64 MaxInfoFileBytes = 1024 * 1024;
constexpr qint64 MaxBannerBytes = 2 * 1024 * 1024;
// A request that has not finished this long after it started is aborted, however slowly
// its bytes keep coming.
constexpr int WebRequestTimeLimitMs = 60 * 1000;

// One run of the web information work: fetches the info file address of the settings,
// asks about a newer version (on Yes opens the download page), then downloads the banner
// picture. Everything is asynchronous; every failure ends the work silently. Nothing is
// fetched when the info file address is empty. Emits finished() once, in every case.
class WebInfo : public QObject
{
    Q_OBJECT
  public:
    // key: "Admin" for the back office, "Quickring" for the front counter; promptParent
    // owns the update question.
    WebInfo(const QString &key, QWidget *promptParent, QObject *parent = nullptr);
    ~WebInfo() override;

    // The user agent of the banner download (bannerUserAgent() unless a program sets its own).
    void setBannerUserAgent(const QString &userAgent) { m_bannerAgent = userAgent; }

    void start();
    bool isRunning() const { return m_reply != nullptr; }
    // The time limit of each request (WebRequestTimeLimitMs unless set; tests shorten it).
    void setTimeLimit(int milliseconds) { m_timeLimit = milliseconds; }

  Q_SIGNALS:
    // A banner picture was loaded; link is its http/https address, or empty.
    void bannerReady(const QImage &picture, const QString &link);
    void finished();

  private:
    void infoFinished();
    void bannerFinished();
    QNetworkReply *get(const QString &address, const QString &userAgent, bool banner);
    void finish();

    QString m_key;
    QPointer<QWidget> m_promptParent;
    QNetworkAccessManager *m_net;
    QNetworkReply *m_reply = nullptr;
    QString m_link;
    int m_timeLimit = WebRequestTimeLimitMs;
    QString m_bannerAgent;
    bool m_done = false;
};

} // namespace shop
