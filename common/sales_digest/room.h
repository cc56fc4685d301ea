#pragma once
#include <cstddef>
#include <memory>
#include <new>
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

inline constexpr std::size_t LargeRoom = sys::HugePage;

template <typename T> struct RoomAllocator {
    using value_type = T;
    RoomAllocator() = default;
    template <typename U> RoomAllocator(const RoomAllocator<U> &) {}

    T *allocate(std::size_t n)
    {
        if (n > std::size_t(-1) / sizeof(T))
            throw std::bad_array_new_length();
        const std::size_t bytes = n * sizeof(T);
        if (bytes >= LargeRoom)
            return static_cast<T *>(sys::takeHugePages(bytes));
        return std::allocator<T>().allocate(n);
    }

    void deallocate(T *p, std::size_t n)
    {
        const std::size_t bytes = n * sizeof(T);
        if (bytes >= LargeRoom)
            sys::freeHugePages(p, bytes);
        else
            std::allocator<T>().deallocate(p, n);
    }

    template <typename U> bool operator==(const RoomAllocator<U> &) const { return true; }
};

template <typename T> using Room = std::vector<T, RoomAllocator<T>>;

} // namespace digest
