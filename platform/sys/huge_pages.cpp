#include "platform/sys/huge_pages.h"

#include <cstdint>
#include <new>
#include <sys/mman.h>

namespace sys
{

namespace
{

std::size_t roundedUp(std::size_t bytes)
{
    return (bytes + HugePage - 1) & ~(HugePage - 1);
}

} // namespace

void *takeHugePages(std::size_t bytes, bool reserveOnly)
{
    const std::size_t size = roundedUp(bytes);
    // One huge page more than asked, so that the room can start on a huge page's boundary; the
    // ends around it are given back at once.
    void *mapped = mmap(nullptr, size + HugePage, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS | (reserveOnly ? MAP_NORESERVE : 0), -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + HugePage - 1) & ~std::uintptr_t(HugePage - 1);
    if (aligned > start)
        munmap(mapped, aligned - start);
    if (const std::uintptr_t tail = start + size + HugePage - (aligned + size))
        munmap(reinterpret_cast<void *>(aligned + size), tail);
#ifdef MADV_HUGEPAGE
    // Only a request: the room is good either way.
    madvise(reinterpret_cast<void *>(aligned), size, MADV_HUGEPAGE);
#endif
    return reinterpret_cast<void *>(aligned);
}

void freeHugePages(void *room, std::size_t bytes)
{
    munmap(room, roundedUp(bytes));
}

} // namespace sys
