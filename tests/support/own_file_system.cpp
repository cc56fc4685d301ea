/*
 * Mounts a tmpfs over a temporary folder when run as root, and remounts or detaches it only if
 * that mount succeeded.
 */
#include "tests/support/own_file_system.h"

#include <QFile>
#include <sys/mount.h>
#include <unistd.h>

namespace testing
{

OwnFileSystem::OwnFileSystem(const char *options)
{
    m_mounted = m_dir.isValid() && ::geteuid() == 0 &&
                ::mount("tmpfs", QFile::encodeName(path()).constData(), "tmpfs", 0, options) == 0;
}

OwnFileSystem::~OwnFileSystem()
{
    // Runs before m_dir is destroyed; MNT_DETACH succeeds even while files there are open.
    if (m_mounted)
        ::umount2(QFile::encodeName(path()).constData(), MNT_DETACH);
}

bool OwnFileSystem::makeReadOnly()
{
    return m_mounted &&
           ::mount(nullptr, QFile::encodeName(path()).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

} // namespace testing
