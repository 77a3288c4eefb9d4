#pragma once

#include <cstdint>

namespace Bench {

// Heap allocations made through the global operator new since the program started. The bench
// program replaces operator new to count them, so a benchmark can report how many its loop made.
uint64_t AllocationCount();

}  // namespace Bench
