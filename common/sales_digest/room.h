#pragma once
#include <cstddef>
#include <vector>

#include "platform/sys/huge_pages.h"

// Room for the digest's large buffers (a year's totals of a quarter of a million keys, the
// keys' texts, a period's lines): tens of megabytes that a program's first report fills at once.
// Taken from the system in whole huge pages where it has them, so that filling them costs a
// few dozen page faults instead of one per 4 KB page (each of which the system clears and maps
// one at a time: on the large demo shop that was a third of the first report). Smaller room
// comes from the ordinary heap.
namespace digest
{

template <typename T> using RoomAllocator = sys::HugePageAllocator<T>;

template <typename T> using Room = std::vector<T, RoomAllocator<T>>;

} // namespace digest
