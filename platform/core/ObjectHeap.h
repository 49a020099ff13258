#pragma once
// The heap that GameObjects and components live on.
//
// A battle keeps thousands of units, each a handful of objects, and every frame walks all of them
// several times (physics steps, updates, animation, navigation). From the general heap those
// objects sit on ordinary 4 KiB pages, and past a few thousand units the walks spend more time on
// address-translation misses than on the work itself. The pool hands out blocks from large regions
// that it asks the system to back with huge pages, keeps a free list per size class (multiples of
// 16 bytes) so a freed unit's memory serves the next one, and gives regions back only when the pool
// itself goes; the engine's pool never goes.
//
// In sanitizer builds the engine's functions below use the general heap, so that use after free
// and leaks of objects stay visible; the pool itself is tested there all the same.

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <new>
#include <string>
#include <vector>

namespace platform {

class ObjectPool {
public:
    static constexpr std::size_t kLargestPooled = 4096;

    ObjectPool();
    ~ObjectPool();
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    /// A block of at least `bytes`, aligned to 16; nullptr for 0 or more than kLargestPooled bytes,
    /// or when the system gives no region.
    void* Allocate(std::size_t bytes);
    /// Takes back a block of `bytes` (the size it was asked for); false, touching nothing, when the
    /// block is not from this pool.
    bool Free(void* pointer, std::size_t bytes);

    /// For libraries that free without saying the size: the block carries it. Blocks of a megabyte
    /// and more get huge pages of their own, returned to the system when freed; blocks the pool
    /// cannot serve come from the general heap. nullptr when no memory is left, as malloc.
    void* AllocateBlock(std::size_t bytes);
    void FreeBlock(void* pointer);

    /// Bytes of the regions reserved so far.
    std::size_t ReservedBytes() const;
    /// Blocks cut from fresh region space so far, not served by a freed block: how often the pool
    /// took memory it did not have back.
    std::size_t CarvedBlocks() const;

private:
    struct FreeEntry;
    bool Grow();

    mutable std::mutex m_mutex;
    std::vector<FreeEntry*> m_free;  // one list per size class
    std::vector<char*> m_regions;
    char* m_next = nullptr;
    char* m_end = nullptr;
    std::size_t m_carved = 0;
};

namespace object_heap {

/// The engine's pool, for objects (see Object::operator new) and for the navigation library.
void* Allocate(std::size_t bytes);
void Free(void* pointer, std::size_t bytes) noexcept;
void* AllocateBlock(std::size_t bytes);
void FreeBlock(void* pointer) noexcept;
/// The engine pool's CarvedBlocks (0 where the pool is bypassed).
std::size_t CarvedBlocks();

}  // namespace object_heap

/// For the containers that objects keep and the per-frame walks read (components of an object,
/// children of a transform, an animator's parameters): they share the objects' pages.
template <class T>
struct PoolAllocator {
    static_assert(alignof(T) <= 16, "the pool aligns to 16 bytes");
    using value_type = T;

    PoolAllocator() = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>&) noexcept {}

    T* allocate(std::size_t count) {
        if (count > SIZE_MAX / sizeof(T)) throw std::bad_array_new_length();
        return static_cast<T*>(object_heap::Allocate(count * sizeof(T)));
    }
    void deallocate(T* pointer, std::size_t count) noexcept { object_heap::Free(pointer, count * sizeof(T)); }

    template <class U>
    friend bool operator==(const PoolAllocator&, const PoolAllocator<U>&) noexcept { return true; }
};

template <class T>
using PoolVector = std::vector<T, PoolAllocator<T>>;
/// A name an object keeps (a bound operation's, say): one longer than the string's own buffer
/// takes its bytes from the pool, where a dead unit's serve the next one's.
using PoolString = std::basic_string<char, std::char_traits<char>, PoolAllocator<char>>;

}  // namespace platform
