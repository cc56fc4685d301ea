#pragma once
#include <QLockFile>
#include <QString>

namespace sys
{

// Makes sure that one copy of a program runs per shop: the first copy holds a lock file,
// which every later copy finds taken. The lock is given up when the object goes (also when
// the program ends in any other way: a lock whose program is gone counts as free).
class SingleInstance
{
  public:
    explicit SingleInstance(const QString &lockFilePath);
    // True when this copy now holds the lock (or held it already); false when another
    // running copy holds it. A lock file that cannot be written at all (a missing or
    // read-only folder) does not keep the program from running.
    bool claim();
    bool isClaimed() const { return m_claimed; }

  private:
    QLockFile m_lock;
    bool m_claimed = false;
};

} // namespace sys
