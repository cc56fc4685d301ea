#pragma once
#include <QString>
#include <functional>

namespace sys
{

// The desktop's "open" action for a file, a web page or a mail link.
class Shell
{
  public:
    // Opens an address or file with the desktop's handler; an empty text opens nothing.
    // Returns whether it was handed over; a failing handler is not reported.
    static bool open(const QString &target);
    // Opens what came from the network or from the database: only an http/https address,
    // or an existing regular file that is not executable. Anything else is refused.
    static bool openSafe(const QString &target);
    // Whether openSafe() would open it.
    static bool isSafeTarget(const QString &target);
    static bool isWebAddress(const QString &target); // http or https with a host

    // Test hook: while set, targets are handed to it instead of the desktop.
    using Hook = std::function<void(const QString &)>;
    static void setHook(Hook hook);
};

} // namespace sys
