#pragma once
// A hint that memory is about to be read. The per-frame loops over objects spread through the heap
// (components, transforms, animators, agents) issue it a few items ahead, so that thousands of
// cache misses overlap rather than each waiting for the call before it. It never faults, so any
// address will do, even one past the end of an object.

#include <cstddef>

namespace platform {

/// How many items ahead the per-frame loops ask: far enough to hide a miss behind the work of the
/// items in between, near enough that the lines are still there when the item comes.
inline constexpr std::size_t kPrefetchAhead = 8;

inline void Prefetch(const void* address) {
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(address);
#else
    (void)address;
#endif
}

/// The first `bytes` of an object (rounded up to whole cache lines of 64 bytes).
inline void PrefetchObject(const void* object, std::size_t bytes) {
    const char* p = static_cast<const char*>(object);
    for (std::size_t offset = 0; offset < bytes; offset += 64) Prefetch(p + offset);
}

}  // namespace platform
