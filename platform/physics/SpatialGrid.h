#pragma once
// A uniform grid over the ground plane (x and z) for overlap queries.
//
// Units move every step and hundreds of them search around themselves each step, so both sides
// are kept cheap. Each item sits in exactly one cell, the one under the centre of its bounds, and
// a cell keeps copies of its items' bounds in one contiguous array: a query walks the few cells
// under its bounds (widened by the largest gridded item's half-size) and tests packed boxes
// without touching anything else. An item that stays in its cell costs one bounds write per move.
// The cells form a dense array over the region in use, grown when items walk out of it. Height is
// not gridded: the battlefield is flat, and the bounds test checks y anyway.
//
// Items wider than half a cell (the ground, big triggers) and items far outside the region in use
// sit in a short list that every query tests directly.

#include "platform/physics/Shapes.h"

#include <cstdint>
#include <vector>

namespace platform {

class SpatialGrid {
public:
    /// The dense cell array never grows beyond this many cells; items beyond go to the short list.
    static constexpr std::int64_t kMaxCells = 1 << 18;

    /// `cellSize` in metres; about the usual query radius is best. Values <= 0 (or not finite)
    /// fall back to 5.
    explicit SpatialGrid(float cellSize = 5.0f);

    float CellSize() const { return m_cellSize; }

    /// Adds or replaces the item `id` (ids are small, dense numbers chosen by the caller). `mask`
    /// is matched against the query's mask (the physics world stores the item's layer bit there).
    /// Bounds that are not finite keep the item out of every query until it gets finite ones.
    void Insert(std::uint32_t id, const Aabb& bounds, std::uint32_t mask = ~0u);
    /// Moves the item; an unknown id is inserted.
    void Update(std::uint32_t id, const Aabb& bounds, std::uint32_t mask = ~0u);
    void Remove(std::uint32_t id);
    bool Contains(std::uint32_t id) const { return id < m_items.size() && m_items[id].present; }
    std::size_t Size() const { return m_size; }
    /// Bounds as last given (zero box for unknown ids).
    Aabb BoundsOf(std::uint32_t id) const { return Contains(id) ? m_items[id].bounds : Aabb{}; }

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
        std::uint32_t mask = 0;
    };
    enum class Where : std::uint8_t { Nowhere, Cell, Loose };
    struct Item {
        Aabb bounds;
        std::uint32_t cell = 0;  // index into m_cells when in a cell
        std::uint32_t slot = 0;  // position in its cell's (or the loose) array
        Where where = Where::Nowhere;
        bool present = false;
    };

    int CellCoord(float v) const;
    bool GrowToInclude(int cx, int cz);
    void Place(std::uint32_t id, std::uint32_t mask);
    void Unplace(std::uint32_t id);
    std::vector<Entry>& ListOf(const Item& item) { return item.where == Where::Cell ? m_cells[item.cell] : m_loose; }

    float m_cellSize;
    float m_inverseCellSize;
    float m_maxHalfSize = 0.0f;  // largest x/z half-size of a gridded item; widens every query
    std::vector<Item> m_items;
    std::size_t m_size = 0;
    std::vector<Entry> m_loose;
    std::vector<std::vector<Entry>> m_cells;  // row-major, m_width × m_depth, from (m_originX, m_originZ)
    int m_originX = 0;
    int m_originZ = 0;
    int m_width = 0;
    int m_depth = 0;
};

template <class Visit>
void SpatialGrid::Query(const Aabb& bounds, std::uint32_t mask, Visit&& visit) const {
    if (m_size == 0 || !bounds.IsFinite()) return;
    auto scan = [&](const std::vector<Entry>& entries) {
        for (const Entry& e : entries)
            if ((e.mask & mask) && e.bounds.Overlaps(bounds) && !visit(e.id)) return false;
        return true;
    };
    if (m_width > 0) {
        int x0 = CellCoord(bounds.min.x - m_maxHalfSize) - m_originX;
        int x1 = CellCoord(bounds.max.x + m_maxHalfSize) - m_originX;
        int z0 = CellCoord(bounds.min.z - m_maxHalfSize) - m_originZ;
        int z1 = CellCoord(bounds.max.z + m_maxHalfSize) - m_originZ;
        if (x0 < 0) x0 = 0;
        if (z0 < 0) z0 = 0;
        if (x1 >= m_width) x1 = m_width - 1;
        if (z1 >= m_depth) z1 = m_depth - 1;
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x)
                if (!scan(m_cells[static_cast<std::size_t>(z) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x)]))
                    return;
    }
    scan(m_loose);
}

}  // namespace platform
