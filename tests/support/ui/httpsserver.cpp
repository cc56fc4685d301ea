/*
 * Runs an HTTPS server inside the test process that gives prepared answers by path and records
 * what was asked. The constructor obtains a certificate and key and starts listening; after that
 * each connection is encrypted, its request header is collected and parsed, and the path decides
 * between silence, a whole answer and one sent byte by byte. The tables of answers are read when a
 * request arrives, so a path must be set up before the client asks for it. Socket work is driven
 * by signals, so the event loop has to run while a client waits.
 */
#include "tests/support/ui/httpsserver.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QImage>
#include <QProcess>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

namespace testing
{

namespace
{

QByteArray readFile(const QString &path)
{
    QFile f(path);
    // A file that can't be opened reads as empty, which loadCertificate takes as having no
    // certificate.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray statusText(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

} // namespace

HttpsServer::HttpsServer()
{
    if (!QSslSocket::supportsSsl()) {
        m_failure = QStringLiteral("no TLS backend");
        return;
    }
    if (!loadCertificate())
        return;
    // Port 0 lets the system choose a free port, so servers can run side by side; url() reads the
    // chosen one back.
    if (!listen(QHostAddress::LocalHost, 0)) {
        m_failure = errorString();
        return;
    }
    m_ready = true;
}

bool HttpsServer::loadCertificate()
{
    // Made once per test program.
    static QByteArray certPem, keyPem;
    // The PEM texts are shared by all servers of the process, while each server parses its own
    // objects from them. If either text is empty, the next server tries again.
    if (!certPem.isEmpty() && !keyPem.isEmpty()) {
        m_cert = QSslCertificate(certPem, QSsl::Pem);
        m_key = QSslKey(keyPem, QSsl::Rsa, QSsl::Pem);
        return true;
    }
    const QString openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
    QTemporaryDir dir;
    if (!openssl.isEmpty() && dir.isValid()) {
        // A fresh self-signed certificate for 127.0.0.1, valid two days.
        const QString cert = dir.filePath(QStringLiteral("cert.pem"));
        const QString key = dir.filePath(QStringLiteral("key.pem"));
        QProcess p;
        p.start(openssl,
                {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                 QStringLiteral("-nodes"), QStringLiteral("-keyout"), key, QStringLiteral("-out"), cert,
                 QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                 QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1")});
        // Waits up to 60 seconds for the key to be made. A run that times out or exits with an
        // error leaves both texts empty, which leads to the stored pair below.
        if (p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0) {
            certPem = readFile(cert);
            keyPem = readFile(key);
        }
    }
    if (certPem.isEmpty() || keyPem.isEmpty()) {
        // No openssl program: the certificate kept with the tests.
        const QDir data(QFileInfo(QString::fromUtf8(__FILE__)).dir().filePath(QStringLiteral("../data")));
        certPem = readFile(data.filePath(QStringLiteral("https-cert.pem")));
        keyPem = readFile(data.filePath(QStringLiteral("https-key.pem")));
    }
    m_cert = QSslCertificate(certPem, QSsl::Pem);
    m_key = QSslKey(keyPem, QSsl::Rsa, QSsl::Pem);
    if (m_cert.isNull() || m_key.isNull()) {
        m_failure = QStringLiteral("no test certificate");
        return false;
    }
    return true;
}

QString HttpsServer::url(const QString &path) const
{
    // The path is filled in last, so a percent sign followed by a digit in it is not taken for a
    // placeholder.
    return QStringLiteral("https://127.0.0.1:%1/%2").arg(serverPort()).arg(path);
}

void HttpsServer::setResponse(const QString &path, const QByteArray &body, int status, const QByteArray &contentType)
{
    m_responses.insert(path, Response{body, status, contentType});
}

void HttpsServer::setTrickle(const QString &path, const QByteArray &body, int intervalMs, const QByteArray &contentType)
{
    setResponse(path, body, 200, contentType);
    // The interval is kept apart from the answer: a later setResponse for this path changes the
    // body but it still trickles.
    m_trickleIntervals.insert(path, intervalMs);
}

void HttpsServer::trust()
{
    // The certificate is self-signed, so it has to be added as its own authority. The default
    // configuration applies to connections made afterwards; existing ones keep theirs.
    QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
    conf.addCaCertificate(m_cert);
    QSslConfiguration::setDefaultConfiguration(conf);
}

void HttpsServer::untrustAll()
{
    QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
    // Puts back the system's list as a whole, which drops the certificates of every server that
    // called trust(), not just one.
    conf.setCaCertificates(QSslConfiguration::systemCaCertificates());
    QSslConfiguration::setDefaultConfiguration(conf);
}

QVector<HttpsServer::Request> HttpsServer::requestsFor(const QString &path) const
{
    QVector<Request> out;
    for (const Request &r : requests)
        if (r.path == path)
            out << r;
    return out;
}

void HttpsServer::incomingConnection(qintptr socketDescriptor)
{
    auto *socket = new QSslSocket(this);
    if (!socket->setSocketDescriptor(socketDescriptor)) {
        delete socket;
        return;
    }
    // Certificate and key must be set before the handshake starts at the end of this method.
    // Clients are not asked for a certificate.
    socket->setLocalCertificate(m_cert);
    socket->setPrivateKey(m_key);
    socket->setPeerVerifyMode(QSslSocket::VerifyNone);
    // Held by the lambda below, so each connection gathers its own header, which may arrive in
    // several pieces.
    auto buffer = std::make_shared<QByteArray>();
    connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QSslSocket::errorOccurred, socket, [socket](QAbstractSocket::SocketError) { socket->abort(); });
    connect(socket, &QSslSocket::readyRead, this, [this, socket, buffer] {
        buffer->append(socket->readAll());
        const qsizetype end = buffer->indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QList<QByteArray> lines = buffer->left(end).split('\n');
        buffer->clear();
        Request request;
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        // "GET /update.txt HTTP/1.1" gives "/update.txt" and then "update.txt": the keys of the
        // answer tables have no leading slash.
        request.path = QString::fromUtf8(first.value(1)).mid(1);
        for (int i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon > 0)
                request.headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
        }
        // Recorded before the silent check, so requests that never get an answer are listed too.
        requests << request;
        if (m_silent.contains(request.path))
            return;
        const Response response = m_responses.value(request.path, Response{"not found", 404, "text/plain"});
        const QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + statusText(response.status) +
                                "\r\nContent-Type: " + response.contentType +
                                "\r\nContent-Length: " + QByteArray::number(response.body.size()) +
                                "\r\nConnection: close\r\n\r\n";
        if (!m_trickleIntervals.contains(request.path)) {
            socket->write(head + response.body);
            // Closes only after the pending bytes are written, so the body is not cut off.
            socket->disconnectFromHost();
            return;
        }
        socket->write(head);
        // A child of the socket, so the timer ends with the connection.
        auto *timer = new QTimer(socket);
        auto sent = std::make_shared<qsizetype>(0);
        connect(timer, &QTimer::timeout, socket, [socket, timer, sent, body = response.body] {
            socket->write(body.mid(*sent, 1));
            // A body of 3 bytes at 100 ms goes out at about 100, 200 and 300 ms, and the last byte
            // closes the connection. An empty body closes at the first tick.
            if (++*sent >= body.size()) {
                timer->stop();
                socket->disconnectFromHost();
            }
        });
        connect(socket, &QSslSocket::disconnected, this, [this, sent, size = response.body.size()] {
            // Our own close comes after the count has reached the size, so it is not counted. A
            // client leaving after 2 of 3 bytes is.
            if (*sent < size)
                ++abandoned;
        });
        timer->start(m_trickleIntervals.value(request.path));
    });
    socket->startServerEncryption();
}

QString HttpsServer::serveBanner(const QByteArray &picture, const QString &link, const QString &version)
{
    // One arg() call with all three texts fills them in a single pass, so a "%2" or "%3" inside
    // the link stays as it is.
    setResponse(QStringLiteral("update.txt"),
                QStringLiteral("{posbanner}%1{/posbanner}{posadurl}%2{/posadurl}{posver}%3{/posver}")
                    .arg(url(QStringLiteral("b.png")), link, version)
                    .toUtf8());
    setResponse(QStringLiteral("b.png"), picture, 200, "image/png");
    return url(QStringLiteral("update.txt"));
}

QByteArray pngPicture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels, so it is filled before saving.
    image.fill(Qt::red);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data;
}

} // namespace testing
