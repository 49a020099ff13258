#include "platform/physics/SpatialGrid.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

constexpr float kDefaultCellSize = 5.0f;
// Keeps float-to-int conversion defined for huge coordinates; such items stay in the extra list.
constexpr float kCoordLimit = 1 << 30;
// Below this many movers the extra list is cheaper to scan than the grid is to rebuild.
constexpr std::size_t kRebuildThreshold = 16;
constexpr std::uint32_t kNoCell = UINT32_MAX;
// Queries test the cells at the edges of their range only when the widest packed item is this many
// times wider than the narrowest cell's: otherwise the tests cost more than the few cells they skip.
constexpr float kTrimRatio = 2.0f;

}  // namespace

SpatialGrid::SpatialGrid(float cellSize)
    : m_cellSize(std::isfinite(cellSize) && cellSize > 0.0f ? cellSize : kDefaultCellSize),
      m_inverseCellSize(1.0f / m_cellSize) {}

int SpatialGrid::CellCoord(float v) const {
    float c = std::floor(v * m_inverseCellSize);
    return static_cast<int>(std::clamp(c, -kCoordLimit, kCoordLimit));
}

bool SpatialGrid::PackedCellOf(const Aabb& b, std::uint32_t& cell) const {
    if (m_width == 0) return false;
    int x = CellCoord(0.5f * (b.min.x + b.max.x)) - m_originX;
    int z = CellCoord(0.5f * (b.min.z + b.max.z)) - m_originZ;
    if (x < 0 || z < 0 || x >= m_width || z >= m_depth) return false;
    cell = static_cast<std::uint32_t>(z * m_width + x);
    return true;
}

void SpatialGrid::Detach(std::uint32_t id) {
    Item& item = m_items[id];
    if (item.where == Where::Packed) {
        m_packed[item.index].mask = 0;
    } else if (item.where == Where::Extra) {
        if (HalfSize(item.bounds) <= 0.5f * m_cellSize && m_extraMovers > 0) --m_extraMovers;
        m_extra[item.index] = m_extra.back();
        m_items[m_extra[item.index].id].index = item.index;
        m_extra.pop_back();
    }
    item.where = Where::Nowhere;
}

void SpatialGrid::AddExtra(std::uint32_t id) {
    Item& item = m_items[id];
    if (!item.bounds.IsFinite()) return;
    item.where = Where::Extra;
    item.index = static_cast<std::uint32_t>(m_extra.size());
    m_extra.push_back({item.bounds, id, item.mask});
    if (HalfSize(item.bounds) <= 0.5f * m_cellSize) ++m_extraMovers;
}

void SpatialGrid::Insert(std::uint32_t id, const Aabb& bounds, std::uint32_t mask) {
    if (id >= m_items.size()) m_items.resize(std::size_t(id) + 1);
    if (m_items[id].present) {
        Update(id, bounds, mask);
        return;
    }
    Item& item = m_items[id];
    item.present = true;
    item.bounds = bounds;
    item.mask = mask;
    ++m_size;
    AddExtra(id);
}

void SpatialGrid::Update(std::uint32_t id, const Aabb& bounds, std::uint32_t mask) {
    if (!Contains(id)) {
        Insert(id, bounds, mask);
        return;
    }
    Item& item = m_items[id];
    if (item.where == Where::Packed && bounds.IsFinite() && HalfSize(bounds) <= m_maxHalfSize) {
        std::uint32_t cell = 0;
        if (PackedCellOf(bounds, cell) && cell == item.cell) {
            // The common case while units walk: still in the same cell.
            m_cellHalfSize[cell] = std::max(m_cellHalfSize[cell], HalfSize(bounds));
            item.bounds = bounds;
            item.mask = mask;
            m_packed[item.index].bounds = bounds;
            m_packed[item.index].mask = mask;
            return;
        }
    }
    if (item.where == Where::Extra) {
        Entry& e = m_extra[item.index];
        bool wasMover = HalfSize(item.bounds) <= 0.5f * m_cellSize;
        bool isMover = HalfSize(bounds) <= 0.5f * m_cellSize;
        if (bounds.IsFinite()) {
            item.bounds = bounds;
            item.mask = mask;
            e.bounds = bounds;
            e.mask = mask;
            if (wasMover != isMover) {
                if (isMover) ++m_extraMovers;
                else if (m_extraMovers > 0) --m_extraMovers;
            }
            return;
        }
    }
    Detach(id);
    item.bounds = bounds;
    item.mask = mask;
    AddExtra(id);
}

void SpatialGrid::Remove(std::uint32_t id) {
    if (!Contains(id)) return;
    Detach(id);
    m_items[id].present = false;
    --m_size;
}

bool SpatialGrid::RebuildIfWorthwhile() {
    // Blanked packed copies also cost queries a little; rebuild once they are a good share.
    if (m_extraMovers <= kRebuildThreshold) return false;
    Rebuild();
    return true;
}

void SpatialGrid::Rebuild() {
    // Which items go into cells. The scratch lists are members: a big battle rebuilds about every
    // physics step.
    std::vector<Placed>& placed = m_placed;
    placed.clear();
    placed.reserve(m_size);
    int minX = INT32_MAX, maxX = INT32_MIN, minZ = INT32_MAX, maxZ = INT32_MIN;
    for (std::uint32_t id = 0; id < m_items.size(); ++id) {
        Item& item = m_items[id];
        item.where = Where::Nowhere;
        if (!item.present || !item.bounds.IsFinite() || HalfSize(item.bounds) > 0.5f * m_cellSize) continue;
        const Placed p{id, CellCoord(0.5f * (item.bounds.min.x + item.bounds.max.x)),
                       CellCoord(0.5f * (item.bounds.min.z + item.bounds.max.z))};
        placed.push_back(p);
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minZ = std::min(minZ, p.z);
        maxZ = std::max(maxZ, p.z);
    }
    m_packed.clear();
    m_extra.clear();
    m_extraMovers = 0;
    m_width = m_depth = 0;
    m_maxHalfSize = 0.0f;
    m_trimCells = false;
    if (!placed.empty()) {
        if (std::int64_t(maxX) - minX >= kMaxCellsPerAxis || std::int64_t(maxZ) - minZ >= kMaxCellsPerAxis) {
            // Too wide for the packed region: centre it on the crowd's median cell, so a stray
            // far-away item cannot stretch it over empty kilometres.
            std::vector<int> xs(placed.size()), zs(placed.size());
            for (std::size_t i = 0; i < placed.size(); ++i) {
                xs[i] = placed[i].x;
                zs[i] = placed[i].z;
            }
            auto mid = static_cast<std::ptrdiff_t>(placed.size() / 2);
            std::nth_element(xs.begin(), xs.begin() + mid, xs.end());
            std::nth_element(zs.begin(), zs.begin() + mid, zs.end());
            const std::int64_t half = kMaxCellsPerAxis / 2;
            std::int64_t loX = std::int64_t(xs[static_cast<std::size_t>(mid)]) - half, hiX = loX + kMaxCellsPerAxis - 1;
            std::int64_t loZ = std::int64_t(zs[static_cast<std::size_t>(mid)]) - half, hiZ = loZ + kMaxCellsPerAxis - 1;
            std::int64_t lowX = INT32_MAX, highX = INT32_MIN, lowZ = INT32_MAX, highZ = INT32_MIN;
            for (const Placed& p : placed)
                if (p.x >= loX && p.x <= hiX && p.z >= loZ && p.z <= hiZ) {
                    lowX = std::min<std::int64_t>(lowX, p.x);
                    highX = std::max<std::int64_t>(highX, p.x);
                    lowZ = std::min<std::int64_t>(lowZ, p.z);
                    highZ = std::max<std::int64_t>(highZ, p.z);
                }
            minX = static_cast<int>(lowX);
            maxX = static_cast<int>(highX);
            minZ = static_cast<int>(lowZ);
            maxZ = static_cast<int>(highZ);
        }
        m_originX = minX;
        m_originZ = minZ;
        m_width = maxX - minX + 1;
        m_depth = maxZ - minZ + 1;
        std::size_t cells = static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_depth);
        m_cellStart.assign(cells + 1, 0u);
        m_cellHalfSize.assign(cells, 0.0f);
        // Counting sort by cell, stable in id order so results come in a reproducible order. The
        // cells are those PackedCellOf would give, from the coordinates found above.
        for (Placed& p : placed) {
            const int x = p.x - m_originX, z = p.z - m_originZ;
            p.cell = (x < 0 || z < 0 || x >= m_width || z >= m_depth) ? kNoCell
                                                                        : static_cast<std::uint32_t>(z * m_width + x);
            if (p.cell != kNoCell) ++m_cellStart[p.cell + 1];
        }
        for (std::size_t c = 0; c < cells; ++c) m_cellStart[c + 1] += m_cellStart[c];
        m_packed.resize(m_cellStart[cells]);
        std::vector<std::uint32_t>& next = m_next;
        next.assign(m_cellStart.begin(), m_cellStart.end() - 1);
        for (const Placed& p : placed) {
            if (p.cell == kNoCell) continue;
            Item& item = m_items[p.id];
            const std::uint32_t cell = p.cell;
            item.where = Where::Packed;
            item.cell = cell;
            item.index = next[cell]++;
            m_packed[item.index] = {item.bounds, p.id, item.mask};
            m_maxHalfSize = std::max(m_maxHalfSize, HalfSize(item.bounds));
            m_cellHalfSize[cell] = std::max(m_cellHalfSize[cell], HalfSize(item.bounds));
        }
        // A battle's towers are three times as wide as its units: most cells reach far less far.
        float narrowest = m_maxHalfSize;
        for (std::size_t c = 0; c < cells; ++c)
            if (m_cellStart[c + 1] > m_cellStart[c]) narrowest = std::min(narrowest, m_cellHalfSize[c]);
        m_trimCells = m_maxHalfSize > kTrimRatio * narrowest;
    }
    // Everything not packed now: big items, far strays and items without finite bounds.
    for (std::uint32_t id = 0; id < m_items.size(); ++id) {
        Item& item = m_items[id];
        if (item.present && item.where == Where::Nowhere) AddExtra(id);
    }
    // Strays are not movers a rebuild could pack: do not let them trigger rebuild after rebuild.
    m_extraMovers = 0;
}

}  // namespace platform
