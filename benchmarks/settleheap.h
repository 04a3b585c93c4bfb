#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdlib>

// Makes the heap merge the small chunks that the last iteration freed, work
// that glibc defers to the next large allocation: a timed run then starts
// from a heap as settled as at start-up and does not pay for the frees of
// the untimed close before it.
inline void settleHeap()
{
    constexpr size_t kLargeAllocation = 1 << 20;
    void* large = std::malloc(kLargeAllocation);
    benchmark::DoNotOptimize(large);
    std::free(large);
}
