#include "common/sales_digest/room.h"

#include <cstdint>
#include <sys/mman.h>

namespace digest
{

namespace
{

std::size_t roundedUp(std::size_t bytes)
{
    return (bytes + LargeRoom - 1) & ~(LargeRoom - 1);
}

} // namespace

void *takeLargeRoom(std::size_t bytes)
{
    const std::size_t size = roundedUp(bytes);
    // One huge page more than asked, so that the room can start on a huge page's boundary; the
    // ends around it are given back at once.
    void *mapped = mmap(nullptr, size + LargeRoom, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + LargeRoom - 1) & ~std::uintptr_t(LargeRoom - 1);
    if (aligned > start)
        munmap(mapped, aligned - start);
    if (const std::uintptr_t tail = start + size + LargeRoom - (aligned + size))
        munmap(reinterpret_cast<void *>(aligned + size), tail);
#ifdef MADV_HUGEPAGE
    // Only a request: without huge pages the room is mapped page by page, as the heap's is.
    madvise(reinterpret_cast<void *>(aligned), size, MADV_HUGEPAGE);
#endif
    return reinterpret_cast<void *>(aligned);
}

void freeLargeRoom(void *room, std::size_t bytes)
{
    munmap(room, roundedUp(bytes));
}

} // namespace digest
