#pragma once
#include <cstddef>
#include <memory>
#include <new>

// Memory taken from the system in huge pages, for buffers of many megabytes that are filled at
// once: mapping and clearing them 2 MB at a time costs a few dozen page faults instead of one
// per 4 KB page (on the large demo shop the first report touched some 64,000 fresh pages, a
// third of its time).
namespace sys
{

inline constexpr std::size_t HugePage = std::size_t(2) << 20;

// Room of `bytes`, starting on a huge page's boundary, advised as huge pages (without them the
// system maps it page by page, as the heap's). Throws std::bad_alloc when the system gives
// none. `reserveOnly`: address room only, mapped as it is first touched. Given back by
// freeHugePages() with the same size.
void *takeHugePages(std::size_t bytes, bool reserveOnly = false);
void freeHugePages(void *room, std::size_t bytes);

// An allocator that takes room of a huge page or more in huge pages (takeHugePages()) and
// smaller room from the ordinary heap: for vectors that grow to many megabytes at once.
template <typename T> struct HugePageAllocator {
    using value_type = T;
    HugePageAllocator() = default;
    template <typename U> HugePageAllocator(const HugePageAllocator<U> &) {}

    T *allocate(std::size_t n)
    {
        if (n > std::size_t(-1) / sizeof(T))
            throw std::bad_array_new_length();
        const std::size_t bytes = n * sizeof(T);
        if (bytes >= HugePage)
            return static_cast<T *>(takeHugePages(bytes));
        return std::allocator<T>().allocate(n);
    }

    void deallocate(T *p, std::size_t n)
    {
        const std::size_t bytes = n * sizeof(T);
        if (bytes >= HugePage)
            freeHugePages(p, bytes);
        else
            std::allocator<T>().deallocate(p, n);
    }

    template <typename U> bool operator==(const HugePageAllocator<U> &) const { return true; }
};

} // namespace sys
