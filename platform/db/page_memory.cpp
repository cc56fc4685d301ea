#include "platform/db/page_memory.h"
#include "platform/sys/huge_pages.h"

#include <cstdint>
#include <cstring>
#include <mutex>
#include <new>
#include <sqlite3.h>

// The engine takes a page of its cache at a time (4 KB and the cache's own few hundred bytes),
// each the first time a connection reads it: a year of the sales digest's blocks, the keys and
// an index made some 15,000 allocations of memory the system had never mapped, a page fault
// each. Allocations of a page's size come here from address room mapped in huge pages as it is
// first used, and go back to a free list of their size, for any connection of the program to
// take again (the packing thread's cache, once its connection closes, serves the report's).
// So do the small allocations (up to 1 KB): a new connection reads the whole schema into some
// 20,000 of them, which the general allocator spent a fifth of the open on, giving its heap
// back to the system at every close and faulting it in again at the next open. Every other
// allocation is the engine's own.
namespace db
{

namespace
{

constexpr std::size_t AddressRoom = std::size_t(1) << 30; // mapped only as it is used
// Classes 0 to SmallClasses - 1: 16 to 1024 bytes in steps of 16.
constexpr int SmallStep = 16;
constexpr int SmallClasses = 64;
constexpr int SmallLargest = SmallClasses * SmallStep;
// Then the pages: 4096 to 5120 bytes in steps of 64.
constexpr int PageSmallest = 4096;
constexpr int PageStep = 64;
constexpr int PageClasses = 17;
constexpr int PageLargest = PageSmallest + (PageClasses - 1) * PageStep;
constexpr int Classes = SmallClasses + PageClasses;
constexpr std::size_t Header = 8; // before each slot: its class

struct PageMemory {
    std::mutex mutex;
    char *start = nullptr;
    char *end = nullptr;
    char *next = nullptr;     // the room not yet used
    void *free[Classes] = {}; // per class the freed slots, each holding the next
    sqlite3_mem_methods engine{};
};

PageMemory &memory()
{
    static PageMemory m;
    return m;
}

// The class of an allocation of `bytes`, -1 for one the engine's allocator serves.
int classOf(int bytes)
{
    if (bytes > 0 && bytes <= SmallLargest)
        return (bytes - 1) / SmallStep;
    if (bytes >= PageSmallest && bytes <= PageLargest)
        return SmallClasses + (bytes - PageSmallest + PageStep - 1) / PageStep;
    return -1;
}

int classSize(std::uint64_t c)
{
    return c < std::uint64_t(SmallClasses) ? int(c + 1) * SmallStep : PageSmallest + int(c - SmallClasses) * PageStep;
}

bool isPageMemory(const void *p)
{
    const PageMemory &m = memory();
    return p >= m.start && p < m.end;
}

std::uint64_t classOfSlot(const void *p)
{
    std::uint64_t c;
    std::memcpy(&c, static_cast<const char *>(p) - Header, sizeof c);
    return c;
}

void *pageMalloc(int bytes)
{
    PageMemory &m = memory();
    const int c = classOf(bytes);
    if (c >= 0) {
        std::lock_guard<std::mutex> lock(m.mutex);
        if (void *slot = m.free[c]) {
            std::memcpy(&m.free[c], slot, sizeof(void *));
            return slot;
        }
        const std::size_t stride = Header + std::size_t(classSize(std::uint64_t(c)));
        if (std::size_t(m.end - m.next) >= stride) {
            char *at = m.next;
            m.next += stride;
            const std::uint64_t tag = std::uint64_t(c);
            std::memcpy(at, &tag, sizeof tag);
            return at + Header;
        }
    }
    return m.engine.xMalloc(bytes);
}

void pageFree(void *p)
{
    PageMemory &m = memory();
    if (!isPageMemory(p)) {
        m.engine.xFree(p);
        return;
    }
    const std::uint64_t c = classOfSlot(p);
    std::lock_guard<std::mutex> lock(m.mutex);
    std::memcpy(p, &m.free[c], sizeof(void *));
    m.free[c] = p;
}

int pageSize(void *p)
{
    return isPageMemory(p) ? classSize(classOfSlot(p)) : memory().engine.xSize(p);
}

void *pageRealloc(void *p, int bytes)
{
    if (!isPageMemory(p))
        return memory().engine.xRealloc(p, bytes);
    const int had = pageSize(p);
    if (bytes <= had && classOf(bytes) == int(classOfSlot(p)))
        return p;
    void *moved = pageMalloc(bytes);
    if (!moved)
        return nullptr;
    std::memcpy(moved, p, std::size_t(had < bytes ? had : bytes));
    pageFree(p);
    return moved;
}

int pageRoundup(int bytes)
{
    const int c = classOf(bytes);
    return c >= 0 ? classSize(std::uint64_t(c)) : memory().engine.xRoundup(bytes);
}

int pageInit(void *)
{
    return memory().engine.xInit(memory().engine.pAppData);
}

void pageShutdown(void *)
{
    memory().engine.xShutdown(memory().engine.pAppData);
}

bool install()
{
    PageMemory &m = memory();
    // Refused once the engine has started: it then keeps its own.
    if (sqlite3_config(SQLITE_CONFIG_GETMALLOC, &m.engine) != SQLITE_OK)
        return false;
    void *room = nullptr;
    try {
        room = sys::takeHugePages(AddressRoom, true);
    } catch (const std::bad_alloc &) {
        return false;
    }
    static const sqlite3_mem_methods methods = {pageMalloc,  pageFree, pageRealloc,  pageSize,
                                                pageRoundup, pageInit, pageShutdown, nullptr};
    m.start = m.next = static_cast<char *>(room);
    m.end = m.start + AddressRoom;
    if (sqlite3_config(SQLITE_CONFIG_MALLOC, &methods) != SQLITE_OK) {
        m.start = m.next = m.end = nullptr;
        sys::freeHugePages(room, AddressRoom);
        return false;
    }
    return true;
}

} // namespace

void usePageMemory()
{
    static const bool installed = install();
    (void)installed;
}

} // namespace db
