/*
 * Rounds a request up to a 16-byte size class, serves it from that class's free list when one is
 * waiting, and otherwise cuts it from the front of the current region, which Grow replaces when it
 * runs short. One mutex guards the lists, the regions and the cut position. AllocateBlock adds a
 * header to this path, and FreeBlock reads it to choose the matching release. The object_heap
 * functions put one shared pool in front of the general heap, so a block must go back through the
 * partner of the function that gave it.
 */
#include "platform/core/ObjectHeap.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TARNHOLD_OBJECT_HEAP_BYPASS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define TARNHOLD_OBJECT_HEAP_BYPASS 1
#endif
#endif

namespace platform {

namespace {

constexpr std::size_t kGranule = 16;  // every size class is a multiple; keeps max_align_t alignment
constexpr std::size_t kClasses = ObjectPool::kLargestPooled / kGranule;
constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr std::size_t kRegion = 8 * kHugePage;

// Zero-based class index: 1 to 16 bytes give 0, 17 gives 1, and 4096 gives 255, the last list.
// Zero bytes would wrap around, so callers rule it out first.
std::size_t ClassOf(std::size_t bytes) { return (bytes + kGranule - 1) / kGranule - 1; }
std::size_t RoundToHugePages(std::size_t bytes) { return (bytes + kHugePage - 1) & ~(kHugePage - 1); }

// `bytes` (a multiple of the huge page) at an address aligned to one, advised to be backed by them;
// nullptr when the system refuses the mapping.
char* MapHuge(std::size_t bytes) {
    // mmap only promises ordinary page alignment, so one extra huge page is mapped and the surplus
    // trimmed. For 16 MiB mapped at 3 MiB, the block starts at 4 MiB and 1 MiB is unmapped at
    // either end.
    const std::size_t mapped = bytes + kHugePage;
    void* raw = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = (start + kHugePage - 1) & ~(kHugePage - 1);
    if (aligned > start) munmap(raw, aligned - start);
    const std::uintptr_t tail = aligned + bytes;
    if (start + mapped > tail) munmap(reinterpret_cast<void*>(tail), start + mapped - tail);
    auto* region = reinterpret_cast<char*>(aligned);
#ifdef MADV_HUGEPAGE
    madvise(region, bytes, MADV_HUGEPAGE);  // advice only: without it the memory still works
#endif
    return region;
}

// A block without a known size carries it, and where it came from, in a header of one granule.
enum class Source : std::uint64_t { General, Pooled, Mapped };
struct Header {
    std::uint64_t bytes;
    Source source;
};
// FreeBlock finds the header by stepping back one Header, and a header of exactly one granule
// keeps the caller's pointer aligned to 16.
static_assert(sizeof(Header) == kGranule);

}  // namespace

// The link is written into the freed block itself, so free lists cost no extra memory; the
// smallest block, 16 bytes, has room for it.
struct ObjectPool::FreeEntry {
    FreeEntry* next;
};

ObjectPool::ObjectPool() : m_free(kClasses, nullptr) {}

ObjectPool::~ObjectPool() {
    // Blocks still in use from these regions become invalid here. Blocks that AllocateBlock mapped
    // singly or took from malloc are not tracked and stay.
    for (char* region : m_regions) munmap(region, kRegion);
}

void* ObjectPool::Allocate(std::size_t bytes) {
    if (bytes == 0 || bytes > kLargestPooled) return nullptr;
    const std::size_t sizeClass = ClassOf(bytes);
    const std::lock_guard lock(m_mutex);
    // The block freed last is reused first, and its old contents are not cleared.
    if (FreeEntry* block = m_free[sizeClass]) {
        m_free[sizeClass] = block->next;
        return block;
    }
    const auto rounded = static_cast<std::ptrdiff_t>((sizeClass + 1) * kGranule);
    // Both pointers start out null, so the first request finds no room and maps the first region.
    if (m_end - m_next < rounded && !Grow()) return nullptr;
    void* block = m_next;
    m_next += rounded;
    ++m_carved;
    return block;
}

bool ObjectPool::Free(void* pointer, std::size_t bytes) {
    if (!pointer || bytes == 0 || bytes > kLargestPooled) return false;
    const auto* p = static_cast<const char*>(pointer);
    const std::lock_guard lock(m_mutex);
    bool owned = false;
    // Ownership is decided by address alone, which lets callers offer a general-heap block and
    // learn from the false result that it must go elsewhere.
    for (const char* region : m_regions) owned = owned || (p >= region && p < region + kRegion);
    if (!owned) return false;
    auto* block = static_cast<FreeEntry*>(pointer);
    // The size picks the list, so it must fall in the class used at allocation: 20 and 32 share a
    // class, 20 and 33 do not.
    block->next = m_free[ClassOf(bytes)];
    m_free[ClassOf(bytes)] = block;
    return true;
}

// The rest of the old region is left: a block never spans two.
bool ObjectPool::Grow() {
    char* region = MapHuge(kRegion);
    if (!region) return false;
    m_regions.push_back(region);
    m_next = region;
    m_end = region + kRegion;
    return true;
}

void* ObjectPool::AllocateBlock(std::size_t bytes) {
    // Leaves room for adding the header and rounding up to huge pages without the sum wrapping to
    // a small number.
    if (bytes > SIZE_MAX - 2 * kHugePage) return nullptr;
    const std::size_t total = bytes + sizeof(Header);
    void* raw = nullptr;
    Source source = Source::General;
    if (total >= kHugePage / 2) {
        raw = MapHuge(RoundToHugePages(total));
        source = Source::Mapped;
    } else {
        // Declines totals above 4096, so a 4080-byte request is still pooled with its header while
        // 4081 goes on to malloc.
        raw = Allocate(total);
        source = Source::Pooled;
    }
    if (!raw) {
        raw = std::malloc(total);
        // Covers a refused mapping too; the source must be reset, or FreeBlock would unmap or pool
        // memory that malloc owns.
        source = Source::General;
    }
    if (!raw) return nullptr;
    auto* header = static_cast<Header*>(raw);
    // The total with the header is kept, so that FreeBlock arrives at the same size class or the
    // same mapped length.
    header->bytes = total;
    header->source = source;
    return header + 1;
}

void ObjectPool::FreeBlock(void* pointer) {
    if (!pointer) return;
    Header* header = static_cast<Header*>(pointer) - 1;
    switch (header->source) {
        case Source::Mapped: munmap(header, RoundToHugePages(header->bytes)); return;
        case Source::Pooled: Free(header, header->bytes); return;
        case Source::General: std::free(header); return;
    }
}

std::size_t ObjectPool::CarvedBlocks() const {
    const std::lock_guard lock(m_mutex);
    return m_carved;
}

std::size_t ObjectPool::ReservedBytes() const {
    const std::lock_guard lock(m_mutex);
    // Counts pool regions only, not the separate mappings made by AllocateBlock.
    return m_regions.size() * kRegion;
}

namespace object_heap {

namespace {

#ifdef TARNHOLD_OBJECT_HEAP_BYPASS
constexpr bool kPooling = false;
#else
constexpr bool kPooling = true;
#endif

// Never destroyed: objects may still be freed while static destructors run. Unused when the pools
// are bypassed (the sanitizer build, so that the sanitizers see every object).
[[maybe_unused]] ObjectPool& ThePool() {
    static ObjectPool* pool = new ObjectPool();
    return *pool;
}

}  // namespace

void* Allocate(std::size_t bytes) {
    if constexpr (kPooling)
        if (void* block = ThePool().Allocate(bytes)) return block;
    // Reached for zero bytes, for more than 4096, and when no region can be mapped; unlike the
    // pool, it throws on failure instead of returning null.
    return ::operator new(bytes);
}

void Free(void* pointer, std::size_t bytes) noexcept {
    if (!pointer) return;
    if constexpr (kPooling)
        if (ThePool().Free(pointer, bytes)) return;
    ::operator delete(pointer, bytes);
}

void* AllocateBlock(std::size_t bytes) {
    if constexpr (kPooling) return ThePool().AllocateBlock(bytes);
    // No header is written when pooling is off, which is why FreeBlock then passes the pointer
    // straight to free.
    return std::malloc(bytes);
}

void FreeBlock(void* pointer) noexcept {
    if constexpr (kPooling) {
        ThePool().FreeBlock(pointer);
        return;
    }
    std::free(pointer);
}

std::size_t CarvedBlocks() {
    if constexpr (kPooling) return ThePool().CarvedBlocks();
    return 0;
}

}  // namespace object_heap

}  // namespace platform
