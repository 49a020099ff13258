#pragma once
// Counts the heap allocations of the benchmark program (every plain and array operator new), so a
// benchmark can report how many its measured loop makes:
//
//   const std::uint64_t before = bench_support::AllocationCount();
//   for (auto _ : state) { ... }
//   state.counters["allocs"] = double(bench_support::AllocationCount() - before) / state.iterations();
//
// The count is process-wide (all threads), so read it around loops that run alone.

#include <cstdint>

namespace bench_support {

std::uint64_t AllocationCount();

}  // namespace bench_support
