#pragma once
#include <QString>
#include <QTemporaryDir>

namespace testing
{

// A small file system of its own (tmpfs) mounted on a temporary folder for one test: a disk
// that fills up, a medium that becomes read-only, another file system to move files across.
// Only where this process may mount (root); mounted() says whether it could.
class OwnFileSystem
{
  public:
    explicit OwnFileSystem(const char *options = "size=8m");
    ~OwnFileSystem();
    OwnFileSystem(const OwnFileSystem &) = delete;
    OwnFileSystem &operator=(const OwnFileSystem &) = delete;

    bool mounted() const { return m_mounted; }
    QString path() const { return m_dir.path(); }
    // Mounts it again read-only: every write fails from then on.
    bool makeReadOnly();

  private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
};

} // namespace testing
