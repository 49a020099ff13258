#pragma once
// Counts the heap allocations of the benchmark program (every plain and array operator new), so a
// benchmark can report how many its measured loop makes:
//
//   const std::uint64_t before = bench_support::AllocationCount();
//   for (auto _ : state) { ... }
//   state.counters["allocs"] = double(bench_support::AllocationCount() - before) / state.iterations();
//
// The count is process-wide (all threads), so read it around loops that run alone.
//
// To find where a loop allocates, record the call stacks of its allocations:
//
//   bench_support::RecordStacks(true);
//   ... the loop ...
//   bench_support::RecordStacks(false);
//   for (const auto& site : bench_support::TakeRecordedStacks()) ... site.count, site.frames ...
//
// Recording costs an unwind per allocation; the counts stay exact. Function names need the
// program's own symbols exported (the benchmark program links with them).

#include <cstdint>
#include <string>
#include <vector>

namespace bench_support {

std::uint64_t AllocationCount();

/// One call stack that allocated, and how often.
struct AllocationSite {
    std::uint64_t count = 0;
    /// Function names, the allocating call first; "?" where no name is known.
    std::vector<std::string> frames;
};

/// Starts or stops recording the stack of every allocation (of any thread).
void RecordStacks(bool on);
/// The stacks recorded so far, identical ones merged, the most frequent first; the record is
/// emptied. Allocations beyond the record's capacity are not kept; `DroppedStacks()` counts them
/// (since the program started).
std::vector<AllocationSite> TakeRecordedStacks();
std::uint64_t DroppedStacks();

}  // namespace bench_support
