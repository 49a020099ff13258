/*
 * Checks the seeded generator and the process-wide one behind the static calls: the same seed must
 * give the same sequence, and ranges must keep to their bounds. Every generator here gets a fixed
 * seed, so a failure repeats on the next run. Integer ranges leave out their upper end and run
 * over a table of cases, while float ranges may return either end.
 */
#include "platform/data/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <vector>

namespace {

using platform::Random;
using platform::RandomGenerator;

// Takes the generator by reference and advances it, so two calls on one generator give consecutive
// stretches of its sequence, not the same numbers.
std::vector<std::uint32_t> Draw(RandomGenerator& g, int n) {
    std::vector<std::uint32_t> out;
    for (int i = 0; i < n; ++i) out.push_back(g.NextUInt());
    return out;
}

TEST(Random, SameSeedSameSequenceAndKnownValues) {
    RandomGenerator a(42);
    RandomGenerator b(42);
    RandomGenerator c(43);
    auto first = Draw(a, 64);
    EXPECT_EQ(first, Draw(b, 64));
    EXPECT_NE(first, Draw(c, 64));

    // Pinned so that a change of algorithm or seeding (which would change every replay) cannot
    // slip by unnoticed.
    EXPECT_EQ((std::vector<std::uint32_t>{first[0], first[1], first[2]}),
              (std::vector<std::uint32_t>{0xc2f57bd6u, 0x6b07c4a9u, 0x72b7b29bu}));

    a.InitState(42);
    EXPECT_EQ(Draw(a, 64), first);

    // The state is taken after one draw, so restoring it must return to the middle of a sequence
    // and not merely to the seed.
    RandomGenerator saved(7);
    saved.NextUInt();
    auto state = saved.GetState();
    auto tail = Draw(saved, 8);
    saved.SetState(state);
    EXPECT_EQ(Draw(saved, 8), tail);
}

TEST(Random, ProcessWideGeneratorIsSeedable) {
    Random::InitState(5);
    std::vector<int> first;
    for (int i = 0; i < 20; ++i) first.push_back(Random::Range(0, 1000));
    Random::InitState(5);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Random::Range(0, 1000), first[static_cast<std::size_t>(i)]);
}

struct IntRange {
    int min;
    int max;
};

class RandomIntRange : public ::testing::TestWithParam<IntRange> {};

TEST_P(RandomIntRange, MaxIsExcludedAndEveryValueAppears) {
    auto [min, max] = GetParam();
    RandomGenerator g(1234);
    std::map<int, int> seen;
    for (int i = 0; i < 4000; ++i) {
        int v = g.Range(min, max);
        ASSERT_GE(v, min);
        ASSERT_LT(v, max);
        ++seen[v];
    }
    // Widened before subtracting because INT_MAX - INT_MIN overflows an int. The range 5 to 21 has
    // 16 values and is still checked for full coverage; the widest case is checked for bounds
    // only.
    if (static_cast<long long>(max) - min <= 16) {
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(max - min));
        EXPECT_EQ(seen.begin()->first, min);
        EXPECT_EQ(seen.rbegin()->first, max - 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RandomIntRange,
                         ::testing::Values(IntRange{0, 1}, IntRange{0, 2}, IntRange{5, 21}, IntRange{-8, 3},
                                           IntRange{INT_MIN, INT_MAX}, IntRange{INT_MAX - 3, INT_MAX},
                                           IntRange{INT_MIN, INT_MIN + 5}));

TEST(Random, EmptyOrReversedIntRangeGivesMin) {
    RandomGenerator g(1);
    EXPECT_EQ(g.Range(3, 3), 3);
    EXPECT_EQ(g.Range(10, 2), 10);
    EXPECT_EQ(g.Range(INT_MAX, INT_MIN), INT_MAX);
}

TEST(Random, FloatsIncludeBothEnds) {
    RandomGenerator g(99);
    // Both start outside 0 to 1, so the first draw replaces them.
    float lowest = 2.0f;
    float highest = -1.0f;
    for (int i = 0; i < 200000; ++i) {
        float v = g.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
        float r = g.Range(-2.5f, 7.0f);
        ASSERT_GE(r, -2.5f);
        ASSERT_LE(r, 7.0f);
        float reversed = g.Range(1.0f, -1.0f);
        ASSERT_GE(reversed, -1.0f);
        ASSERT_LE(reversed, 1.0f);
    }
    EXPECT_LT(lowest, 0.001f);
    EXPECT_GT(highest, 0.999f);
    EXPECT_EQ(g.Range(4.0f, 4.0f), 4.0f);

}

}  // namespace
