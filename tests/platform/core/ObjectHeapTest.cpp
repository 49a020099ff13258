#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectHeap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

namespace {

using platform::ObjectPool;

bool Aligned(const void* p, std::uintptr_t alignment) { return reinterpret_cast<std::uintptr_t>(p) % alignment == 0; }

TEST(ObjectPoolTest, ServesDistinctAlignedBlocksAndReusesFreedOnesOfTheSameClassOnly) {
    ObjectPool pool;
    std::vector<std::pair<char*, std::size_t>> blocks;
    for (std::size_t bytes : {1u, 15u, 16u, 17u, 100u, 1000u, 4095u, 4096u}) {
        auto* block = static_cast<char*>(pool.Allocate(bytes));
        ASSERT_NE(block, nullptr) << bytes;
        EXPECT_TRUE(Aligned(block, 16)) << bytes;
        std::memset(block, 0x5a, bytes);
        blocks.emplace_back(block, bytes);
    }
    // Every block is whole: writing each one to its end left the others as they were.
    for (const auto& [block, bytes] : blocks)
        for (std::size_t i = 0; i < bytes; ++i) ASSERT_EQ(block[i], 0x5a);

    // 17 and 32 bytes share a class, 16 is a class of its own.
    char* seventeen = blocks[3].first;
    ASSERT_TRUE(pool.Free(seventeen, 17));
    EXPECT_EQ(pool.CarvedBlocks(), 8u);
    EXPECT_NE(pool.Allocate(16), seventeen);
    EXPECT_EQ(pool.CarvedBlocks(), 9u) << "no 16-byte block was free";
    EXPECT_EQ(pool.Allocate(32), seventeen);
    EXPECT_EQ(pool.CarvedBlocks(), 9u) << "the freed block served it";
}

TEST(ObjectPoolTest, RefusesWhatItCannotServeOrDidNotGive) {
    ObjectPool pool;
    EXPECT_EQ(pool.Allocate(0), nullptr);
    EXPECT_EQ(pool.Allocate(ObjectPool::kLargestPooled + 1), nullptr);
    int local = 7;
    EXPECT_FALSE(pool.Free(&local, sizeof local));
    EXPECT_EQ(local, 7);
    EXPECT_FALSE(pool.Free(nullptr, 16));

    // A block of another pool is foreign too.
    ObjectPool other;
    void* theirs = other.Allocate(64);
    EXPECT_FALSE(pool.Free(theirs, 64));
    EXPECT_TRUE(other.Free(theirs, 64));
}

TEST(ObjectPoolTest, GrowsByRegionsWithoutHandingOutABlockTwice) {
    ObjectPool pool;
    EXPECT_EQ(pool.ReservedBytes(), 0u);
    std::set<void*> seen;
    // More than one region's worth of the largest class.
    const std::size_t count = (std::size_t{16} << 20) / ObjectPool::kLargestPooled + 10;
    for (std::size_t i = 0; i < count; ++i) {
        void* block = pool.Allocate(ObjectPool::kLargestPooled);
        ASSERT_NE(block, nullptr);
        ASSERT_TRUE(seen.insert(block).second) << "handed out twice at " << i;
    }
    EXPECT_GT(pool.ReservedBytes(), std::size_t{16} << 20);
    for (void* block : seen) EXPECT_TRUE(pool.Free(block, ObjectPool::kLargestPooled));
}

TEST(ObjectPoolTest, SizelessBlocksOfEverySizeGoBackWhereTheyCameFrom) {
    ObjectPool pool;
    // Pooled, from the general heap (too large to pool, too small to map) and mapped on its own.
    for (std::size_t bytes : {std::size_t{2}, std::size_t{4000}, std::size_t{5000}, std::size_t{300'000},
                              std::size_t{1} << 20, (std::size_t{5} << 20) + 3}) {
        auto* block = static_cast<unsigned char*>(pool.AllocateBlock(bytes));
        ASSERT_NE(block, nullptr) << bytes;
        EXPECT_TRUE(Aligned(block, 16)) << bytes;
        block[0] = 1;
        block[bytes - 1] = 2;
        EXPECT_EQ(block[0] + block[bytes - 1], 3);
        pool.FreeBlock(block);
    }
    pool.FreeBlock(nullptr);
    // A pooled sizeless block went back to its class: the next one of that size takes its place.
    void* first = pool.AllocateBlock(100);
    pool.FreeBlock(first);
    EXPECT_EQ(pool.AllocateBlock(100), first);
}

// Objects come from the pool (or the general heap), whatever their alignment asks.
struct alignas(64) WideComponent : platform::Component {
    float lanes[16] = {};
};

TEST(ObjectPoolTest, ObjectsOfEveryAlignmentAreMadeAndFreed) {
    platform::Engine engine;
    platform::GameObject& object = platform::GameObject::Create("Holder");
    auto& wide = object.AddComponent<WideComponent>();
    EXPECT_TRUE(Aligned(&wide, 64));
    wide.lanes[15] = 1.0f;
    platform::Destroy(object);
    engine.StepFrames(1, 1.0f / 60.0f);
    EXPECT_EQ(engine.ObjectCount(), 0u);
}

}  // namespace
