#pragma once
#include <functional>

namespace sys
{

// A short warning tone (the till sounds it when a code finds no goods or several).
void beep();

// Test hook: while set, beep() calls it instead of sounding.
void setBeepHook(std::function<void()> hook);

} // namespace sys
