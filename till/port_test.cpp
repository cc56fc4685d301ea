/*
 * Turns a port text into a number and probes that TCP port by trying to bind it. The two functions
 * share no state; the caller passes the number from one to the other.
 */
#include "till/port_test.h"
#include "common/numbers.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace till
{

std::optional<quint16> portNumber(const QString &text)
{
    QString rest = text;
    rest.remove(QStringLiteral("com"), Qt::CaseInsensitive);
    rest = rest.trimmed();
    // QChar::isDigit also accepts digits of other scripts; the 0x7f limit leaves 0 to 9.
    for (const QChar ch : rest)
        if (!ch.isDigit() || ch.unicode() > 0x7f)
            return std::nullopt;
    const std::optional<qint64> number = shop::parseInteger(rest);
    if (!number || *number < 0 || *number > 65535)
        return std::nullopt;
    return quint16(*number);
}

bool portInUse(quint16 port)
{
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0)
        return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    address.sin_port = htons(port);
    // errno is read right after the failed bind, before close() can overwrite it.
    const bool inUse =
        ::bind(socket, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0 && errno == EADDRINUSE;
    ::close(socket);
    return inUse;
}

} // namespace till
