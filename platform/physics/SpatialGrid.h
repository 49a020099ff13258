#pragma once
// A uniform grid over the ground plane (x and z) for overlap queries.
//
// Units move every step, so the grid is built for cheap updates: an item that stays within the
// same cells costs one bounds write, and one that crosses a cell border moves between two short
// lists. Queries look only at the cells under the query's bounds, so their cost follows how crowded
// the neighbourhood is, not how many items exist. Height is not gridded: the battlefield is flat,
// and the bounds test checks y anyway.
//
// Items spanning more than kMaxCellsPerItem cells (the ground, big triggers) sit in a short list
// that every query tests directly instead of filling hundreds of cells.

#include "platform/physics/Shapes.h"

#include <cstdint>
#include <vector>

namespace platform {

class SpatialGrid {
public:
    static constexpr int kMaxCellsPerItem = 64;
    /// Queries covering more cells than this scan every item instead.
    static constexpr std::int64_t kMaxCellsPerQuery = 16384;

    /// `cellSize` in metres; about the usual query radius is best. Values <= 0 (or not finite)
    /// fall back to 5.
    explicit SpatialGrid(float cellSize = 5.0f);

    float CellSize() const { return m_cellSize; }

    /// Adds or replaces the item `id` (ids are small, dense numbers chosen by the caller).
    /// Bounds that are not finite keep the item out of every query until it gets finite ones.
    void Insert(std::uint32_t id, const Aabb& bounds);
    /// Moves the item; an unknown id is inserted.
    void Update(std::uint32_t id, const Aabb& bounds);
    void Remove(std::uint32_t id);
    bool Contains(std::uint32_t id) const { return id < m_items.size() && m_items[id].present; }
    std::size_t Size() const { return m_size; }
    /// Bounds as last given (zero box for unknown ids).
    Aabb BoundsOf(std::uint32_t id) const { return Contains(id) ? m_items[id].bounds : Aabb{}; }

    /// Calls `visit(id)` once for every item whose bounds overlap `bounds`, until it returns false.
    /// `visit` must not change the grid.
    template <class Visit>
    void Query(const Aabb& bounds, Visit&& visit);

private:
    struct CellRange {
        int x0 = 0, z0 = 0, x1 = -1, z1 = -1;
        std::int64_t Count() const { return x1 < x0 || z1 < z0 ? 0 : std::int64_t(x1 - x0 + 1) * (z1 - z0 + 1); }
        friend bool operator==(const CellRange&, const CellRange&) = default;
    };
    enum class Placement : std::uint8_t { Nowhere, Cells, Loose };
    struct Item {
        Aabb bounds;
        CellRange cells;
        std::uint32_t looseIndex = 0;
        Placement placement = Placement::Nowhere;
        bool present = false;
    };

    int CellCoord(float v) const;
    CellRange RangeOf(const Aabb& bounds) const;
    std::vector<std::uint32_t>* FindCell(int x, int z);
    std::vector<std::uint32_t>& CellAt(int x, int z);
    void Place(std::uint32_t id);
    void Unplace(std::uint32_t id);
    void Grow();
    std::uint32_t NextStamp();

    float m_cellSize;
    float m_inverseCellSize;
    std::vector<Item> m_items;
    std::vector<std::uint32_t> m_stamps;
    std::uint32_t m_stamp = 0;
    std::size_t m_size = 0;
    std::vector<std::uint32_t> m_loose;
    // Open-addressing table from packed cell coordinates to an index into m_cellLists.
    struct Slot {
        std::uint64_t key = 0;
        std::uint32_t cell = UINT32_MAX;
    };
    std::vector<Slot> m_table;
    std::vector<std::vector<std::uint32_t>> m_cellLists;
};

template <class Visit>
void SpatialGrid::Query(const Aabb& bounds, Visit&& visit) {
    if (m_size == 0 || !bounds.IsFinite()) return;
    std::uint32_t stamp = NextStamp();
    auto consider = [&](std::uint32_t id) {
        if (m_stamps[id] == stamp) return true;
        m_stamps[id] = stamp;
        const Item& item = m_items[id];
        if (!item.bounds.Overlaps(bounds)) return true;
        return static_cast<bool>(visit(id));
    };
    CellRange range = RangeOf(bounds);
    if (range.Count() > kMaxCellsPerQuery) {
        for (std::uint32_t id = 0; id < m_items.size(); ++id)
            if (m_items[id].present && m_items[id].placement != Placement::Nowhere && !consider(id)) return;
        return;
    }
    for (int x = range.x0; x <= range.x1; ++x)
        for (int z = range.z0; z <= range.z1; ++z)
            if (std::vector<std::uint32_t>* cell = FindCell(x, z))
                for (std::uint32_t id : *cell)
                    if (!consider(id)) return;
    for (std::uint32_t id : m_loose)
        if (!consider(id)) return;
}

}  // namespace platform
