#include "platform/sys/single_instance.h"

namespace sys
{

SingleInstance::SingleInstance(const QString &lockFilePath) : m_lock(lockFilePath)
{
    // Only the holder's death frees the lock, never its age: a till runs for days.
    m_lock.setStaleLockTime(0);
}

bool SingleInstance::claim()
{
    if (m_claimed)
        return true;
    if (m_lock.tryLock(0)) {
        m_claimed = true;
        return true;
    }
    return m_lock.error() != QLockFile::LockFailedError;
}

} // namespace sys
