#pragma once
#include <QString>

namespace sys
{

// The hardware address of the machine's first network adapter (loopback excluded), as six
// two-digit upper-case hexadecimal numbers joined by "-", e.g. 00-1A-2B-3C-4D-5E; empty
// when none can be read. Read when the object is created.
class TMacAdressInfo
{
  public:
    TMacAdressInfo();
    QString MacAdrress;
};

} // namespace sys
