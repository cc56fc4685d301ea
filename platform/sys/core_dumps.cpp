/*
 * Makes both system calls even when the first fails, so one can take effect without the other.
 */
#include "platform/sys/core_dumps.h"

#include <sys/prctl.h>
#include <sys/resource.h>

namespace sys
{

bool disableCoreDumps()
{
    const rlimit none{0, 0};
    const bool limited = setrlimit(RLIMIT_CORE, &none) == 0;
    const bool undumpable = prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) == 0;
    return limited && undumpable;
}

} // namespace sys
