#pragma once
#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QTcpServer>
#include <QVector>

namespace testing
{

// A small HTTPS server on 127.0.0.1 for tests of the web information. Its certificate is
// made for the test (by the openssl program when present, else the one under tests/data)
// and is trusted only after trust().
class HttpsServer : public QTcpServer
{
    Q_OBJECT
  public:
    struct Request {
        QString path;
        QHash<QByteArray, QByteArray> headers; // names in lower case
    };

    HttpsServer();
    bool ready() const { return m_ready; }
    QString failure() const { return m_failure; }
    QString url(const QString &path) const; // https://127.0.0.1:<port>/<path>

    void setResponse(const QString &path, const QByteArray &body, int status = 200,
                     const QByteArray &contentType = "text/plain; charset=utf-8");
    // Serves a web information text at "update.txt" that names the banner picture "b.png"
    // (served as well), the banner link and the latest version; returns the text's address.
    QString serveBanner(const QByteArray &picture, const QString &link, const QString &version);
    // Accepts the request and never answers it (a slow or dead server).
    void setNoAnswer(const QString &path) { m_silent.insert(path); }
    // Answers with the headers at once, then the body one byte every `intervalMs`.
    void setTrickle(const QString &path, const QByteArray &body, int intervalMs,
                    const QByteArray &contentType = "text/plain; charset=utf-8");

    // Adds the certificate to the default TLS configuration of the process / removes it.
    void trust();
    static void untrustAll();
    QSslCertificate certificate() const { return m_cert; }

    QVector<Request> requests;
    QVector<Request> requestsFor(const QString &path) const;
    // Trickled answers whose client went away before the whole body was sent.
    int abandoned = 0;

  protected:
    void incomingConnection(qintptr socketDescriptor) override;

  private:
    struct Response {
        QByteArray body;
        int status;
        QByteArray contentType;
    };
    bool loadCertificate();
    QSslCertificate m_cert;
    QSslKey m_key;
    QHash<QString, Response> m_responses;
    QHash<QString, int> m_trickleIntervals;
    QSet<QString> m_silent;
    bool m_ready = false;
    QString m_failure;
};

// A picture in PNG format for the server to serve (a banner).
QByteArray pngPicture(int width, int height);

} // namespace testing
