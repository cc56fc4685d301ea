#pragma once
#include <cstddef>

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

} // namespace sys
