#pragma once
#include <QString>
#include <optional>

// The display port test of the printer settings: whether a TCP port of this machine is taken.
namespace till
{

// The port number in a port text: every "com" (any case) removed, the rest a whole number
// from 0 to 65535 ("COM3" gives 3, "8080" 8080); nullopt for anything else ("COM3a", "").
std::optional<quint16> portNumber(const QString &text);

// Binds a TCP socket to `port` on all IPv4 addresses and closes it again: true only when the
// bind fails because the address is in use. Any other failure (a port below 1024 without the
// right to bind it, no socket at all) counts as free.
bool portInUse(quint16 port);

} // namespace till
