#pragma once

namespace db
{

// Gives the engine's page cache and its small allocations their memory in huge pages: once per
// program, before the engine is first used (after that it changes nothing). Every connection
// opens through it.
void usePageMemory();

} // namespace db
