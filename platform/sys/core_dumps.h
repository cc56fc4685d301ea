#pragma once

namespace sys
{

// Turns off core dumps of this process, which holds the database key in its memory: the core
// file size limit becomes 0 and the process is marked not dumpable (no core file, and other
// processes of the same user cannot read its memory). Call it first thing in main().
// Returns whether both took effect.
bool disableCoreDumps();

} // namespace sys
