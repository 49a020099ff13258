#include "platform/physics/SpatialGrid.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

constexpr float kDefaultCellSize = 5.0f;
// Keeps float-to-int conversion defined for huge coordinates; such items end up in the short list.
constexpr float kCoordLimit = 1 << 30;
// Room added around the region when it grows, so a crowd walking outwards does not regrow it often.
constexpr int kGrowSlack = 8;

}  // namespace

SpatialGrid::SpatialGrid(float cellSize)
    : m_cellSize(std::isfinite(cellSize) && cellSize > 0.0f ? cellSize : kDefaultCellSize),
      m_inverseCellSize(1.0f / m_cellSize) {}

int SpatialGrid::CellCoord(float v) const {
    float c = std::floor(v * m_inverseCellSize);
    return static_cast<int>(std::clamp(c, -kCoordLimit, kCoordLimit));
}

bool SpatialGrid::GrowToInclude(int cx, int cz) {
    std::int64_t x0 = m_width > 0 ? std::min<std::int64_t>(m_originX, cx) : cx;
    std::int64_t z0 = m_width > 0 ? std::min<std::int64_t>(m_originZ, cz) : cz;
    std::int64_t x1 = m_width > 0 ? std::max<std::int64_t>(m_originX + m_width - 1, cx) : cx;
    std::int64_t z1 = m_width > 0 ? std::max<std::int64_t>(m_originZ + m_depth - 1, cz) : cz;
    if ((x1 - x0 + 1) * (z1 - z0 + 1) > kMaxCells) return false;
    // Add slack only where it still fits.
    std::int64_t sx0 = x0 - kGrowSlack, sz0 = z0 - kGrowSlack, sx1 = x1 + kGrowSlack, sz1 = z1 + kGrowSlack;
    if ((sx1 - sx0 + 1) * (sz1 - sz0 + 1) <= kMaxCells) {
        x0 = sx0;
        z0 = sz0;
        x1 = sx1;
        z1 = sz1;
    }
    int width = static_cast<int>(x1 - x0 + 1);
    int depth = static_cast<int>(z1 - z0 + 1);
    std::vector<std::vector<Entry>> cells(static_cast<std::size_t>(width) * static_cast<std::size_t>(depth));
    for (int z = 0; z < m_depth; ++z)
        for (int x = 0; x < m_width; ++x) {
            std::size_t from = static_cast<std::size_t>(z) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x);
            std::size_t to = static_cast<std::size_t>(z + m_originZ - z0) * static_cast<std::size_t>(width) +
                             static_cast<std::size_t>(x + m_originX - x0);
            cells[to] = std::move(m_cells[from]);
            for (const Entry& e : cells[to]) m_items[e.id].cell = static_cast<std::uint32_t>(to);
        }
    m_cells = std::move(cells);
    m_originX = static_cast<int>(x0);
    m_originZ = static_cast<int>(z0);
    m_width = width;
    m_depth = depth;
    return true;
}

void SpatialGrid::Place(std::uint32_t id, std::uint32_t mask) {
    Item& item = m_items[id];
    item.where = Where::Nowhere;
    const Aabb& b = item.bounds;
    if (!b.IsFinite()) return;
    float halfSize = 0.5f * std::max(b.max.x - b.min.x, b.max.z - b.min.z);
    bool loose = halfSize > 0.5f * m_cellSize;
    if (!loose) {
        int cx = CellCoord(0.5f * (b.min.x + b.max.x));
        int cz = CellCoord(0.5f * (b.min.z + b.max.z));
        bool inside = m_width > 0 && cx >= m_originX && cx < m_originX + m_width && cz >= m_originZ &&
                      cz < m_originZ + m_depth;
        if (inside || GrowToInclude(cx, cz)) {
            std::size_t cell = static_cast<std::size_t>(cz - m_originZ) * static_cast<std::size_t>(m_width) +
                               static_cast<std::size_t>(cx - m_originX);
            m_maxHalfSize = std::max(m_maxHalfSize, halfSize);
            item.where = Where::Cell;
            item.cell = static_cast<std::uint32_t>(cell);
            item.slot = static_cast<std::uint32_t>(m_cells[cell].size());
            m_cells[cell].push_back({b, id, mask});
            return;
        }
    }
    item.where = Where::Loose;
    item.slot = static_cast<std::uint32_t>(m_loose.size());
    m_loose.push_back({b, id, mask});
}

void SpatialGrid::Unplace(std::uint32_t id) {
    Item& item = m_items[id];
    if (item.where == Where::Nowhere) return;
    std::vector<Entry>& list = ListOf(item);
    list[item.slot] = list.back();
    m_items[list[item.slot].id].slot = item.slot;
    list.pop_back();
    item.where = Where::Nowhere;
}

void SpatialGrid::Insert(std::uint32_t id, const Aabb& bounds, std::uint32_t mask) {
    if (id >= m_items.size()) m_items.resize(std::size_t(id) + 1);
    if (m_items[id].present) {
        Update(id, bounds, mask);
        return;
    }
    m_items[id].present = true;
    m_items[id].bounds = bounds;
    ++m_size;
    Place(id, mask);
}

void SpatialGrid::Update(std::uint32_t id, const Aabb& bounds, std::uint32_t mask) {
    if (!Contains(id)) {
        Insert(id, bounds, mask);
        return;
    }
    Item& item = m_items[id];
    item.bounds = bounds;
    // The common case while units walk: still in the same cell, so only its packed copy changes.
    if (item.where == Where::Cell && bounds.IsFinite()) {
        float halfSize = 0.5f * std::max(bounds.max.x - bounds.min.x, bounds.max.z - bounds.min.z);
        int cx = CellCoord(0.5f * (bounds.min.x + bounds.max.x)) - m_originX;
        int cz = CellCoord(0.5f * (bounds.min.z + bounds.max.z)) - m_originZ;
        if (halfSize <= m_maxHalfSize && cx >= 0 && cz >= 0 && cx < m_width && cz < m_depth &&
            static_cast<std::size_t>(cz) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(cx) == item.cell) {
            Entry& e = m_cells[item.cell][item.slot];
            e.bounds = bounds;
            e.mask = mask;
            return;
        }
    }
    Unplace(id);
    Place(id, mask);
}

void SpatialGrid::Remove(std::uint32_t id) {
    if (!Contains(id)) return;
    Unplace(id);
    m_items[id].present = false;
    --m_size;
}

}  // namespace platform
