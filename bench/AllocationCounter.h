#pragma once

#include <cstdint>

#include <benchmark/benchmark.h>

namespace Bench {

// Heap allocations made through the global operator new since the program started. The bench
// program replaces operator new to count them, so a benchmark can report how many its loop made.
uint64_t AllocationCount();

// Sets the counter `name` of `state` to the allocations made since `before` (an AllocationCount
// taken just before the timed loop) per iteration of that loop.
inline void ReportAllocationsPerIteration(benchmark::State& state, const char* name, uint64_t before) {
    state.counters[name] = benchmark::Counter(static_cast<double>(AllocationCount() - before) /
                                              static_cast<double>(state.iterations()));
}

}  // namespace Bench
