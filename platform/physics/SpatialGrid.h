#pragma once
// A uniform grid over the ground plane (x and z) for overlap queries.
//
// Units move every step and hundreds of them search around themselves each step, so the layout is
// chosen for queries: Rebuild() packs every item into one array sorted by cell (row by row), so a
// query reads a few contiguous runs of packed bounds and touches nothing else. Each item sits in
// the one cell under the centre of its bounds; queries widen their bounds by the largest packed
// item's half-size instead of listing items in several cells.
//
// Between rebuilds every change is visible at once: an item moving within its cell rewrites its
// packed copy in place; one that changes cells, or is new, goes to a short extra list that queries
// scan directly, and its old packed copy is blanked. The owner rebuilds when that list has grown
// (RebuildIfWorthwhile, O(n)); the physics world does so once per engine phase at most.
//
// Items wider than half a cell (the ground, big triggers) and items very far from the crowd stay in
// the extra list for good. Height is not gridded: the battlefield is flat, and the bounds test
// checks y anyway.

#include "platform/physics/Shapes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace platform {

class SpatialGrid {
public:
    /// Packed cells span at most this many cells per axis around the crowd's median cell; items
    /// beyond stay in the extra list.
    static constexpr int kMaxCellsPerAxis = 512;

    /// `cellSize` in metres; about the usual query radius is best. Values <= 0 (or not finite)
    /// fall back to 5.
    explicit SpatialGrid(float cellSize = 5.0f);

    float CellSize() const { return m_cellSize; }

    /// Adds or replaces the item `id` (ids are small, dense numbers chosen by the caller). `mask`
    /// is matched against the query's mask (the physics world stores the item's layer bit there);
    /// a mask of 0 never matches. Bounds that are not finite keep the item out of every query
    /// until it gets finite ones.
    void Insert(std::uint32_t id, const Aabb& bounds, std::uint32_t mask = ~0u);
    /// Moves the item; an unknown id is inserted.
    void Update(std::uint32_t id, const Aabb& bounds, std::uint32_t mask = ~0u);
    void Remove(std::uint32_t id);
    bool Contains(std::uint32_t id) const { return id < m_items.size() && m_items[id].present; }
    std::size_t Size() const { return m_size; }
    /// Bounds as last given (zero box for unknown ids).
    Aabb BoundsOf(std::uint32_t id) const { return Contains(id) ? m_items[id].bounds : Aabb{}; }

    /// Room for items with ids below `items`, packed or not: inserting them allocates nothing until
    /// the next rebuild sizes the cells.
    void Reserve(std::size_t items) {
        m_items.reserve(items);
        m_packed.reserve(items);
        m_extra.reserve(items);
    }
    /// Packs every item into its cell; O(n).
    void Rebuild();
    /// Rebuilds when enough items have left their packed cells for the extra list to cost queries
    /// more than the rebuild. Returns whether it did.
    bool RebuildIfWorthwhile();

    /// Calls `visit(id)` once for every item whose bounds overlap `bounds` and whose mask shares a
    /// bit with `mask`, until it returns false. `visit` must not change the grid.
    template <class Visit>
    void Query(const Aabb& bounds, std::uint32_t mask, Visit&& visit) const;
    template <class Visit>
    void Query(const Aabb& bounds, Visit&& visit) const { Query(bounds, ~0u, visit); }

private:
    struct Entry {
        Aabb bounds;
        std::uint32_t id = 0;
        std::uint32_t mask = 0;  // 0 in a blanked packed copy
    };
    enum class Where : std::uint8_t { Nowhere, Packed, Extra };
    struct Placed {
        std::uint32_t id;
        int x, z;                // the cell under the centre of the item's bounds
        std::uint32_t cell = 0;  // packed cell, or none for strays beyond the packed region
    };
    struct Item {
        Aabb bounds;
        std::uint32_t mask = 0;
        std::uint32_t index = 0;  // into m_packed or m_extra
        std::uint32_t cell = 0;   // packed cell, when packed
        Where where = Where::Nowhere;
        bool present = false;
    };

    int CellCoord(float v) const;
    float HalfSize(const Aabb& b) const { return 0.5f * std::max(b.max.x - b.min.x, b.max.z - b.min.z); }
    bool PackedCellOf(const Aabb& b, std::uint32_t& cell) const;
    // Whether an item of packed cell (x, z) may overlap `bounds` across the ground.
    bool CellReaches(int x, int z, const Aabb& bounds, float slack) const;
    void Detach(std::uint32_t id);
    void AddExtra(std::uint32_t id);

    float m_cellSize;
    float m_inverseCellSize;
    std::vector<Item> m_items;
    std::size_t m_size = 0;
    // Packed cells: m_width × m_depth from cell (m_originX, m_originZ); the entries of cell c are
    // m_packed[m_cellStart[c] .. m_cellStart[c + 1]).
    std::vector<Entry> m_packed;
    std::vector<std::uint32_t> m_cellStart;
    int m_originX = 0;
    int m_originZ = 0;
    int m_width = 0;
    int m_depth = 0;
    float m_maxHalfSize = 0.0f;  // largest x/z half-size of a packed item; widens every query
    // The same per packed cell: most cells hold only units, narrower than the towers that set
    // m_maxHalfSize, so a query skips the cells at the edges of its range that only they could reach.
    std::vector<float> m_cellHalfSize;
    // Whether some cells' items are much narrower than the widest: only then do queries test the
    // cells at the edges of their range (set at each rebuild).
    bool m_trimCells = false;
    std::vector<Entry> m_extra;
    std::size_t m_extraMovers = 0;  // extra entries that a rebuild would pack
    std::vector<Placed> m_placed;   // Rebuild's scratch
    std::vector<std::uint32_t> m_next;
};

inline bool SpatialGrid::CellReaches(int x, int z, const Aabb& bounds, float slack) const {
    // An item lies in the cell of its bounds' centre and reaches at most its half-size beyond it.
    const float reach = m_cellHalfSize[static_cast<std::size_t>(z) * static_cast<std::size_t>(m_width) +
                                       static_cast<std::size_t>(x)] + slack;
    return static_cast<float>(m_originX + x + 1) * m_cellSize + reach >= bounds.min.x &&
           static_cast<float>(m_originX + x) * m_cellSize - reach <= bounds.max.x &&
           static_cast<float>(m_originZ + z + 1) * m_cellSize + reach >= bounds.min.z &&
           static_cast<float>(m_originZ + z) * m_cellSize - reach <= bounds.max.z;
}

template <class Visit>
void SpatialGrid::Query(const Aabb& bounds, std::uint32_t mask, Visit&& visit) const {
    if (m_size == 0 || mask == 0 || !bounds.IsFinite()) return;
    auto scan = [&](const Entry* e, const Entry* end) {
        for (; e != end; ++e) {
            // One branch per entry instead of seven: most entries fail, and which test fails them
            // is unpredictable.
            const Aabb& b = e->bounds;
            bool hit = ((e->mask & mask) != 0) & (b.min.x <= bounds.max.x) & (b.max.x >= bounds.min.x) &
                       (b.min.z <= bounds.max.z) & (b.max.z >= bounds.min.z) & (b.min.y <= bounds.max.y) &
                       (b.max.y >= bounds.min.y);
            if (hit && !visit(e->id)) return false;
        }
        return true;
    };
    if (m_width > 0) {
        int x0 = std::max(CellCoord(bounds.min.x - m_maxHalfSize) - m_originX, 0);
        int x1 = std::min(CellCoord(bounds.max.x + m_maxHalfSize) - m_originX, m_width - 1);
        int z0 = std::max(CellCoord(bounds.min.z - m_maxHalfSize) - m_originZ, 0);
        int z1 = std::min(CellCoord(bounds.max.z + m_maxHalfSize) - m_originZ, m_depth - 1);
        // The cells under the bounds themselves. Those around them are in the range only for the
        // widest items (the towers), and are scanned only if their own items reach that far.
        int innerX0 = x0, innerX1 = x1, innerZ0 = z0, innerZ1 = z1;
        float slack = 0.0f;
        if (m_trimCells) {
            innerX0 = CellCoord(bounds.min.x) - m_originX;
            innerX1 = CellCoord(bounds.max.x) - m_originX;
            innerZ0 = CellCoord(bounds.min.z) - m_originZ;
            innerZ1 = CellCoord(bounds.max.z) - m_originZ;
            // Rounding in the cell of an item's centre and in the test is far below this.
            slack = 1e-4f * (m_cellSize + std::max(std::max(std::fabs(bounds.min.x), std::fabs(bounds.max.x)),
                                                   std::max(std::fabs(bounds.min.z), std::fabs(bounds.max.z))));
        }
        for (int z = z0; x0 <= x1 && z <= z1; ++z) {
            int first = x0, last = x1;
            const bool innerRow = z >= innerZ0 && z <= innerZ1;
            while (first <= last && (!innerRow || first < innerX0) && !CellReaches(first, z, bounds, slack)) ++first;
            while (last >= first && (!innerRow || last > innerX1) && !CellReaches(last, z, bounds, slack)) --last;
            if (first > last) continue;
            // The cells of one row are adjacent in m_packed: one run per row.
            std::size_t row = static_cast<std::size_t>(z) * static_cast<std::size_t>(m_width);
            const Entry* base = m_packed.data();
            if (!scan(base + m_cellStart[row + static_cast<std::size_t>(first)],
                      base + m_cellStart[row + static_cast<std::size_t>(last) + 1]))
                return;
        }
    }
    scan(m_extra.data(), m_extra.data() + m_extra.size());
}

}  // namespace platform
