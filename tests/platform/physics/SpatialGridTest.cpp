#include "platform/physics/SpatialGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

using namespace platform;

namespace {

Aabb Around(glm::vec3 c, float r) { return {c - glm::vec3(r), c + glm::vec3(r)}; }

std::vector<std::uint32_t> Found(SpatialGrid& grid, const Aabb& box) {
    std::vector<std::uint32_t> out;
    grid.Query(box, [&](std::uint32_t id) {
        out.push_back(id);
        return true;
    });
    std::sort(out.begin(), out.end());
    return out;
}

using Ids = std::vector<std::uint32_t>;

TEST(SpatialGridTest, FindsItemsByBoundsAcrossCellBorders) {
    SpatialGrid grid(5.0f);
    grid.Insert(0, Around({0, 0, 0}, 0.5f));
    grid.Insert(1, Around({4.9f, 0, 0}, 0.5f));   // straddles the border at x = 5
    grid.Insert(2, Around({-20, 0, 0}, 0.5f));
    grid.Insert(3, Around({0, 30, 0}, 0.5f));      // same cell column, far above
    for (bool packed : {false, true}) {
        if (packed) grid.Rebuild();
        EXPECT_EQ(Found(grid, Around({5.2f, 0, 0}, 0.1f)), (Ids{1}));
        EXPECT_EQ(Found(grid, Around({2, 0, 0}, 3.0f)), (Ids{0, 1}));
        EXPECT_EQ(Found(grid, Around({0, 0, 0}, 100.0f)), (Ids{0, 1, 2, 3}));
    }
    EXPECT_EQ(Found(grid, Around({5.2f, 0, 0}, 0.1f)), (Ids{1}));
    EXPECT_EQ(Found(grid, Around({2, 0, 0}, 3.0f)), (Ids{0, 1}));
    EXPECT_EQ(Found(grid, Around({0, 0, 0}, 100.0f)), (Ids{0, 1, 2, 3}));
    EXPECT_EQ(grid.Size(), 4u);
}

TEST(SpatialGridTest, MovedAndRemovedItemsFollow) {
    SpatialGrid grid(5.0f);
    grid.Insert(7, Around({0, 0, 0}, 0.5f));
    grid.Insert(8, Around({30, 0, 30}, 0.5f));
    grid.Rebuild();
    grid.Update(7, Around({1, 0, 1}, 0.5f));  // same cell
    EXPECT_EQ(Found(grid, Around({1, 0, 1}, 0.1f)), (Ids{7}));
    grid.Update(7, Around({12, 0, 12}, 0.5f));  // another cell, before any rebuild
    EXPECT_TRUE(Found(grid, Around({0, 0, 0}, 1.0f)).empty());
    EXPECT_EQ(Found(grid, Around({12, 0, 12}, 1.0f)), (Ids{7}));
    grid.Rebuild();
    EXPECT_EQ(Found(grid, Around({12, 0, 12}, 1.0f)), (Ids{7}));
    grid.Remove(7);
    grid.Remove(8);
    EXPECT_TRUE(Found(grid, Around({12, 0, 12}, 1.0f)).empty());
    EXPECT_TRUE(Found(grid, Around({30, 0, 30}, 1.0f)).empty());
    EXPECT_FALSE(grid.Contains(7));
    grid.Remove(7);  // twice is harmless
    EXPECT_EQ(grid.Size(), 0u);
    grid.Rebuild();
    EXPECT_TRUE(Found(grid, Around({0, 0, 0}, 100.0f)).empty());
}

TEST(SpatialGridTest, LargeItemsAreFoundOnceAndMoveBetweenLists) {
    SpatialGrid grid(1.0f);
    grid.Insert(0, {{-50, 0, -50}, {50, 0.1f, 50}});  // the ground: far more cells than one item may fill
    grid.Insert(1, Around({0, 0, 0}, 2.0f));           // spans a handful of cells
    grid.Rebuild();
    EXPECT_EQ(Found(grid, Around({0, 0, 0}, 3.0f)), (Ids{0, 1}));  // each once, whatever cells they share
    grid.Update(0, Around({40, 0, 40}, 0.5f));                     // shrinks into the cells
    EXPECT_EQ(Found(grid, Around({0, 0, 0}, 3.0f)), (Ids{1}));
    grid.Update(1, {{-50, 0, -50}, {50, 0.1f, 50}});               // grows out of them
    EXPECT_EQ(Found(grid, Around({40, 0, 40}, 1.0f)), (Ids{0, 1}));
}

TEST(SpatialGridTest, NotFiniteBoundsAreNeverFoundAndQueriesStaySafe) {
    SpatialGrid grid(5.0f);
    grid.Insert(0, Around({NAN, 0, 0}, 1.0f));
    grid.Insert(1, Around({1e30f, 0, 0}, 1.0f));  // finite but beyond any cell index
    grid.Insert(2, Around({0, 0, 0}, 1.0f));
    grid.Insert(3, Around({1e6f, 0, 0}, 1.0f));  // a stray far from the crowd stays findable
    grid.Rebuild();
    EXPECT_EQ(Found(grid, Around({1e6f, 0, 0}, 1.0f)), (Ids{3}));
    grid.Remove(3);
    EXPECT_EQ(Found(grid, Around({0, 0, 0}, 1e9f)), (Ids{2}));
    EXPECT_EQ(Found(grid, Around({1e30f, 0, 0}, 1.0f)), (Ids{1}));
    EXPECT_TRUE(Found(grid, Around({NAN, 0, 0}, 1.0f)).empty());
    grid.Update(0, Around({0, 0, 0}, 1.0f));  // becomes finite again
    EXPECT_EQ(Found(grid, Around({0, 0, 0}, 0.5f)), (Ids{0, 2}));
    grid.Rebuild();
    EXPECT_EQ(Found(grid, Around({0, 0, 0}, 0.5f)), (Ids{0, 2}));
}

TEST(SpatialGridTest, StopsWhenVisitSaysSoAndMatchesMasks) {
    SpatialGrid grid(5.0f);
    for (std::uint32_t i = 0; i < 10; ++i) grid.Insert(i, Around({float(i), 0, 0}, 0.5f), 1u << (i % 2));
    grid.Rebuild();
    Ids odd;
    grid.Query(Around({5, 0, 0}, 50.0f), 2u, [&](std::uint32_t id) {
        odd.push_back(id);
        return true;
    });
    std::sort(odd.begin(), odd.end());
    EXPECT_EQ(odd, (Ids{1, 3, 5, 7, 9}));
    int visits = 0;
    grid.Query(Around({5, 0, 0}, 50.0f), [&](std::uint32_t) { return ++visits < 3; });
    EXPECT_EQ(visits, 3);
}

// Random walks with inserts and removals, checked against a plain list after every round.
TEST(SpatialGridTest, MatchesBruteForceUnderRandomMoves) {
    std::mt19937 rng(1234);
    std::uniform_real_distribution<float> coord(-40.0f, 40.0f);
    std::uniform_real_distribution<float> step(-3.0f, 3.0f);
    std::uniform_real_distribution<float> size(0.1f, 6.0f);
    SpatialGrid grid(4.0f);
    std::vector<Aabb> boxes(300);
    std::vector<bool> present(300, false);
    for (int round = 0; round < 40; ++round) {
        for (std::uint32_t i = 0; i < boxes.size(); ++i) {
            if (!present[i]) {
                boxes[i] = Around({coord(rng), 0, coord(rng)}, size(rng));
                grid.Insert(i, boxes[i]);
                present[i] = true;
            } else if (rng() % 10 == 0) {
                grid.Remove(i);
                present[i] = false;
            } else {
                glm::vec3 d(step(rng), 0, step(rng));
                boxes[i] = {boxes[i].min + d, boxes[i].max + d};
                grid.Update(i, boxes[i]);
            }
        }
        // Mix packed, partly stale and freshly rebuilt layouts.
        if (round % 3 == 0) grid.Rebuild();
        if (round % 3 == 1) grid.RebuildIfWorthwhile();
        for (int q = 0; q < 20; ++q) {
            Aabb query = Around({coord(rng), 0, coord(rng)}, size(rng) * 2);
            Ids expected;
            for (std::uint32_t i = 0; i < boxes.size(); ++i)
                if (present[i] && boxes[i].Overlaps(query)) expected.push_back(i);
            ASSERT_EQ(Found(grid, query), expected) << "round " << round << " query " << q;
        }
    }
}


std::vector<std::uint32_t> InOrder(const SpatialGrid& grid, const Aabb& box) {
    std::vector<std::uint32_t> out;
    grid.Query(box, [&](std::uint32_t id) {
        out.push_back(id);
        return true;
    });
    return out;
}

TEST(SpatialGridTest, CellsAreLeftOutOnlyWhenNothingInThemReaches) {
    SpatialGrid grid(5.0f);
    grid.Insert(0, Around({2.5f, 0, 2.5f}, 2.0f));     // a tower: every query looks 2 m further
    grid.Insert(1, Around({10.5f, 0, 2.5f}, 0.25f));   // a unit near the left edge of cell x = 2
    grid.Insert(2, Around({5.5f, 0, 5.5f}, 0.5f));     // bounds from (5, 5): a corner of cell (1, 1)
    grid.Rebuild();
    // Exactly touching, from the corner of the cell diagonally below.
    EXPECT_EQ(InOrder(grid, {{3.0f, 0, 3.0f}, {5.0f, 0, 5.0f}}), (Ids{0, 2}));
    // Out of the unit's reach, then in it once it has grown within its cell: it stays packed, and
    // its cell now reaches further than the unit did when the grid was packed.
    EXPECT_TRUE(InOrder(grid, Around({7.6f, 0, 2.5f}, 1.4f)).empty());
    grid.Update(1, Around({10.5f, 0, 2.5f}, 1.5f));
    EXPECT_EQ(InOrder(grid, Around({7.6f, 0, 2.5f}, 1.4f)), (Ids{1}));
}

// Units and a few towers, freshly packed: every query gives exactly the items it overlaps, row by
// row of cells, cell by cell, in id order within a cell, which is the order callers that take the
// first or the nearest of equals rely on.
TEST(SpatialGridTest, PackedItemsComeRowByRowInIdOrder) {
    std::mt19937 rng(99);
    std::uniform_real_distribution<float> coord(-30.0f, 30.0f);
    std::uniform_real_distribution<float> unit(0.2f, 0.6f);
    std::uniform_real_distribution<float> reach(0.5f, 12.0f);
    const float cell = 5.0f;
    SpatialGrid grid(cell);
    std::vector<Aabb> boxes(400);
    for (std::uint32_t i = 0; i < boxes.size(); ++i) {
        boxes[i] = Around({coord(rng), 0, coord(rng)}, i % 25 == 0 ? 2.0f : unit(rng));
        grid.Insert(i, boxes[i]);
    }
    grid.Rebuild();
    auto cellOf = [&](const Aabb& b) {
        return std::pair(std::floor(0.5f * (b.min.z + b.max.z) / cell), std::floor(0.5f * (b.min.x + b.max.x) / cell));
    };
    for (int q = 0; q < 300; ++q) {
        Aabb query = Around({coord(rng), 0, coord(rng)}, reach(rng));
        Ids expected;
        for (std::uint32_t i = 0; i < boxes.size(); ++i)
            if (boxes[i].Overlaps(query)) expected.push_back(i);
        std::stable_sort(expected.begin(), expected.end(),
                         [&](std::uint32_t a, std::uint32_t b) { return cellOf(boxes[a]) < cellOf(boxes[b]); });
        ASSERT_EQ(InOrder(grid, query), expected) << "query " << q;
    }
}

}  // namespace
