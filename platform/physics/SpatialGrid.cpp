#include "platform/physics/SpatialGrid.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

constexpr float kDefaultCellSize = 5.0f;
// Far enough for any battlefield, and keeps float-to-int conversion defined for huge coordinates.
constexpr float kCoordLimit = 1 << 30;

std::uint64_t PackCell(int x, int z) {
    return (std::uint64_t(std::uint32_t(x)) << 32) | std::uint64_t(std::uint32_t(z));
}

std::uint64_t Mix(std::uint64_t k) {
    k ^= k >> 33;
    k *= 0xff51afd7ed558ccdULL;
    k ^= k >> 33;
    k *= 0xc4ceb9fe1a85ec53ULL;
    k ^= k >> 33;
    return k;
}

}  // namespace

SpatialGrid::SpatialGrid(float cellSize)
    : m_cellSize(std::isfinite(cellSize) && cellSize > 0.0f ? cellSize : kDefaultCellSize),
      m_inverseCellSize(1.0f / m_cellSize),
      m_table(64) {}

int SpatialGrid::CellCoord(float v) const {
    float c = std::floor(v * m_inverseCellSize);
    return static_cast<int>(std::clamp(c, -kCoordLimit, kCoordLimit));
}

SpatialGrid::CellRange SpatialGrid::RangeOf(const Aabb& bounds) const {
    return {CellCoord(bounds.min.x), CellCoord(bounds.min.z), CellCoord(bounds.max.x), CellCoord(bounds.max.z)};
}

std::vector<std::uint32_t>* SpatialGrid::FindCell(int x, int z) {
    std::uint64_t key = PackCell(x, z);
    std::size_t mask = m_table.size() - 1;
    for (std::size_t i = Mix(key) & mask;; i = (i + 1) & mask) {
        const Slot& slot = m_table[i];
        if (slot.cell == UINT32_MAX) return nullptr;
        if (slot.key == key) return &m_cellLists[slot.cell];
    }
}

std::vector<std::uint32_t>& SpatialGrid::CellAt(int x, int z) {
    if ((m_cellLists.size() + 1) * 2 > m_table.size()) Grow();
    std::uint64_t key = PackCell(x, z);
    std::size_t mask = m_table.size() - 1;
    for (std::size_t i = Mix(key) & mask;; i = (i + 1) & mask) {
        Slot& slot = m_table[i];
        if (slot.cell == UINT32_MAX) {
            slot.key = key;
            slot.cell = static_cast<std::uint32_t>(m_cellLists.size());
            m_cellLists.emplace_back();
            return m_cellLists.back();
        }
        if (slot.key == key) return m_cellLists[slot.cell];
    }
}

void SpatialGrid::Grow() {
    std::vector<Slot> old = std::move(m_table);
    m_table.assign(old.size() * 2, Slot{});
    std::size_t mask = m_table.size() - 1;
    for (const Slot& slot : old) {
        if (slot.cell == UINT32_MAX) continue;
        std::size_t i = Mix(slot.key) & mask;
        while (m_table[i].cell != UINT32_MAX) i = (i + 1) & mask;
        m_table[i] = slot;
    }
}

std::uint32_t SpatialGrid::NextStamp() {
    if (++m_stamp == 0) {
        // Wrapped after four billion queries: old stamps could collide with new ones.
        std::fill(m_stamps.begin(), m_stamps.end(), 0u);
        m_stamp = 1;
    }
    return m_stamp;
}

void SpatialGrid::Place(std::uint32_t id) {
    Item& item = m_items[id];
    if (!item.bounds.IsFinite()) {
        item.placement = Placement::Nowhere;
        return;
    }
    item.cells = RangeOf(item.bounds);
    if (item.cells.Count() > kMaxCellsPerItem) {
        item.placement = Placement::Loose;
        item.looseIndex = static_cast<std::uint32_t>(m_loose.size());
        m_loose.push_back(id);
        return;
    }
    item.placement = Placement::Cells;
    for (int x = item.cells.x0; x <= item.cells.x1; ++x)
        for (int z = item.cells.z0; z <= item.cells.z1; ++z) CellAt(x, z).push_back(id);
}

void SpatialGrid::Unplace(std::uint32_t id) {
    Item& item = m_items[id];
    switch (item.placement) {
        case Placement::Nowhere:
            break;
        case Placement::Loose: {
            std::uint32_t moved = m_loose.back();
            m_loose[item.looseIndex] = moved;
            m_items[moved].looseIndex = item.looseIndex;
            m_loose.pop_back();
            break;
        }
        case Placement::Cells:
            for (int x = item.cells.x0; x <= item.cells.x1; ++x)
                for (int z = item.cells.z0; z <= item.cells.z1; ++z) {
                    std::vector<std::uint32_t>* cell = FindCell(x, z);
                    if (!cell) continue;
                    auto it = std::find(cell->begin(), cell->end(), id);
                    if (it != cell->end()) {
                        *it = cell->back();
                        cell->pop_back();
                    }
                }
            break;
    }
    item.placement = Placement::Nowhere;
}

void SpatialGrid::Insert(std::uint32_t id, const Aabb& bounds) {
    if (id >= m_items.size()) {
        m_items.resize(std::size_t(id) + 1);
        m_stamps.resize(std::size_t(id) + 1, 0u);
    }
    Item& item = m_items[id];
    if (item.present) {
        Update(id, bounds);
        return;
    }
    item.present = true;
    item.bounds = bounds;
    ++m_size;
    Place(id);
}

void SpatialGrid::Update(std::uint32_t id, const Aabb& bounds) {
    if (!Contains(id)) {
        Insert(id, bounds);
        return;
    }
    Item& item = m_items[id];
    item.bounds = bounds;
    // The common case while units walk: still inside the same cells, nothing else to touch.
    if (item.placement == Placement::Cells && bounds.IsFinite() && RangeOf(bounds) == item.cells) return;
    if (item.placement == Placement::Loose && bounds.IsFinite() && RangeOf(bounds).Count() > kMaxCellsPerItem) return;
    Unplace(id);
    Place(id);
}

void SpatialGrid::Remove(std::uint32_t id) {
    if (!Contains(id)) return;
    Unplace(id);
    m_items[id].present = false;
    --m_size;
}

}  // namespace platform
