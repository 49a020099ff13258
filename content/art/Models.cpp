/*
 * Assembles the game's low-poly models from coloured primitives and bakes each into a single mesh,
 * kept in a cache for the life of the process. Part builders return lists of primitive, transform
 * and colour; Cached combines such a list under a string key. Unit models go through
 * CachedWithDetail, which also bakes coarser versions and attaches them to the fine mesh, while
 * towers, scenery and outfits have one version. A key must stand for everything that shapes the
 * mesh, because a later request with the same key returns the first mesh without running its
 * builder.
 */
#include "content/art/Models.h"
#include "content/art/Outfits.h"

#include "platform/render/Primitives.h"

#include <glm/gtc/matrix_transform.hpp>

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <functional>
#include <cmath>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarnhold::content::art {
namespace {

using platform::MeshDetail;
using platform::MeshPart;
using platform::MeshPtr;
using platform::Primitives;

constexpr glm::vec4 kStone{0.92f, 0.92f, 0.92f, 1.0f};
constexpr glm::vec4 kDarkStone{0.62f, 0.62f, 0.66f, 1.0f};
constexpr glm::vec4 kRoof{0.78f, 0.74f, 0.70f, 1.0f};
constexpr glm::vec4 kWood{0.55f, 0.38f, 0.22f, 1.0f};
constexpr glm::vec4 kGold{1.0f, 0.82f, 0.25f, 1.0f};
constexpr glm::vec4 kSkin{0.96f, 0.80f, 0.66f, 1.0f};
constexpr glm::vec4 kSteel{0.80f, 0.82f, 0.86f, 1.0f};
// Unit bodies use white where the side's texture should give the colour; teeth, bones and the
// bowstring use it as plain white.
constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// The matrix scales first and moves second, so `position` is where the primitive's centre ends up
// whatever the scale.
glm::mat4 At(glm::vec3 position, glm::vec3 scale = glm::vec3(1.0f)) {
    return glm::scale(glm::translate(glm::mat4(1.0f), position), scale);
}

// Read from the vertex outwards: scale, turn about the primitive's own centre, then move. The
// scale therefore applies along the primitive's axes before it is turned.
glm::mat4 AtRotated(glm::vec3 position, float degrees, glm::vec3 axis, glm::vec3 scale = glm::vec3(1.0f)) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), position);
    m = glm::rotate(m, glm::radians(degrees), axis);
    return glm::scale(m, scale);
}

// Models are baked once per key and shared; the cache lives for the process like the primitives'.
// `finish` sees a new mesh before anyone else does.
struct ModelCache {
    // Guards `meshes`. It is not recursive, so code that runs while it is held must not ask for
    // another cached model.
    std::mutex mutex;
    // The transparent comparator lets FindCached look up a string_view without making a
    // std::string.
    std::map<std::string, MeshPtr, std::less<>> meshes;
};

ModelCache& Models() {
    static ModelCache cache;
    return cache;
}

// Holds the lock from lookup to insertion, so two threads wanting the same model bake it once and
// the second waits. Neither `build` nor `finish` may call Cached or a model function that does, or
// the thread would lock the mutex twice. If `build` throws, nothing is stored and the next request
// tries again.
MeshPtr Cached(const std::string& key, const std::function<std::vector<MeshPart>()>& build,
               const std::function<void(platform::Mesh&)>& finish = nullptr) {
    ModelCache& cache = Models();
    std::lock_guard lock(cache.mutex);
    auto it = cache.meshes.find(key);
    if (it != cache.meshes.end()) return it->second;
    std::vector<MeshPart> parts = build();
    MeshPtr mesh = Primitives::Combine(parts, key);
    // Runs before the mesh is put in the map, while it can still be changed without another thread
    // drawing it.
    if (finish) finish(*mesh);
    cache.meshes.emplace(key, mesh);
    return mesh;
}

// Only looks and returns null for a model that is not baked yet. Another thread may bake it just
// after the lock is released, which does no harm because Cached looks again before building.
MeshPtr FindCached(std::string_view key) {
    ModelCache& cache = Models();
    std::lock_guard lock(cache.mutex);
    auto it = cache.meshes.find(key);
    return it != cache.meshes.end() ? it->second : nullptr;
}

// The primitives a model is made of, at a detail level. Round parts get fewer segments and rings
// at the coarser levels: Medium about three quarters, Low what still reads as round on a phone
// (a unit stands some 25 pixels tall at Low's render scale). Boxes stay boxes; builders may also
// merge small neighbouring parts at Low (Merged()).
class Shapes {
public:
    explicit Shapes(MeshDetail detail) : m_detail(detail) {}
    /// Whether neighbouring parts of a colour are drawn as one.
    bool Merged() const { return m_detail == MeshDetail::Low; }

    // Has no detail to drop, so it is the same at every level.
    MeshPtr Box(const glm::vec3& size) const { return Primitives::Box(size); }
    MeshPtr Cylinder(float radius, float height, int segments) const {
        return Primitives::Cylinder(radius, height, Segments(segments));
    }
    MeshPtr Cone(float radius, float height, int segments) const { return Primitives::Cone(radius, height, Segments(segments)); }
    MeshPtr Sphere(float radius, int segments, int rings) const {
        return Primitives::Sphere(radius, Segments(segments), Rings(rings));
    }
    MeshPtr Capsule(float radius, float height, int segments, int rings) const {
        return Primitives::Capsule(radius, height, Segments(segments), Rings(rings));
    }

private:
    // Scales the count and rounds to nearest: 8 segments become 6 at Medium and 5 at Low, and 6
    // become 5 (from 4.5) and 4. The lower bound of 3 keeps a round part from collapsing, as 4
    // would at Low, where 2.4 rounds to 2. An authored count below 3 is not raised.
    int Segments(int authored) const {
        const float keep = m_detail == MeshDetail::High ? 1.0f : m_detail == MeshDetail::Medium ? 0.75f : 0.6f;
        return std::max(std::min(authored, 3), static_cast<int>(std::lround(static_cast<float>(authored) * keep)));
    }
    // Even counts keep a sphere's halves alike.
    int Rings(int authored) const {
        // Six rings become 4 at Medium and at Low; three stay 3 at Medium and drop to 2 at Low.
        // Two or fewer are left alone at any level.
        if (m_detail == MeshDetail::High || authored <= 2) return authored;
        if (m_detail == MeshDetail::Medium) return authored > 4 ? authored - 2 : authored;
        return authored > 4 ? 4 : 2;
    }
    MeshDetail m_detail;
};

// A model and its coarser versions, baked from one builder; a level that saves nothing draws the
// finer mesh.
MeshPtr CachedWithDetail(const std::string& key, const std::function<std::vector<MeshPart>(const Shapes&)>& build) {
    // A unit's template asks for its meshes at every spawn, in the middle of a battle: a baked model
    // is found by its own name before the names of its coarser versions are made.
    if (MeshPtr baked = FindCached(key)) return baked;
    // The coarser meshes are made before the fine one because its `finish` step runs with the
    // cache locked and could not bake them there.
    const MeshPtr medium = Cached(key + " (medium detail)", [&] { return build(Shapes(MeshDetail::Medium)); });
    const MeshPtr low = Cached(key + " (low detail)", [&] { return build(Shapes(MeshDetail::Low)); });
    // The plain key is stored last, with its coarser versions already attached, so finding it in
    // the quick lookup above means that the whole set is ready.
    return Cached(key, [&] { return build(Shapes(MeshDetail::High)); }, [&](platform::Mesh& high) {
        // A version is attached only if it has strictly fewer triangles. The sword is all boxes,
        // so its three versions are equal and none is attached.
        if (medium->TriangleCount() < high.TriangleCount()) high.SetCoarser(MeshDetail::Medium, medium);
        // Low is compared with the next finer mesh that will really be drawn. The bow has 8 boxes
        // at High and at Medium, so Medium is left out, and Low with its 4 is measured against
        // High.
        const std::size_t finer = high.Coarser(MeshDetail::Medium) ? medium->TriangleCount() : high.TriangleCount();
        if (low->TriangleCount() < finer) high.SetCoarser(MeshDetail::Low, low);
    });
}

// Spaces `count` cubes evenly round a circle, so 8 of them stand 45 degrees apart. `y` is the
// height of their feet, and half the size is added because a box is centred on its position. The
// cubes stay aligned with the axes and do not turn to face outwards.
void Battlements(std::vector<MeshPart>& parts, float radius, float y, int count, float size) {
    for (int i = 0; i < count; ++i) {
        float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(count);
        parts.push_back({Primitives::Box({size, size, size}),
                         At({std::cos(a) * radius, y + size * 0.5f, std::sin(a) * radius}), kStone});
    }
}

std::vector<MeshPart> AgentTowerParts(int level) {
    // A round keep that grows a storey per level, with battlements, a banner from level 3 and a
    // golden spire from level 5.
    std::vector<MeshPart> parts;
    // At level 3 the radius is 0.9 and the height 2.45. The later parts are placed from these two
    // values and `top`, so they follow when the growth per level changes.
    const float radius = 0.75f + 0.05f * static_cast<float>(level);
    const float height = 1.4f + 0.35f * static_cast<float>(level);
    // The foundation is 0.3 thick and stands on y = 0; that is the 0.3 added to the heights
    // further down.
    parts.push_back({Primitives::Cylinder(radius + 0.15f, 0.3f, 10), At({0, 0.15f, 0}), kDarkStone});
    parts.push_back({Primitives::Cylinder(radius, height, 10), At({0, 0.3f + height * 0.5f, 0}), kStone});
    // Rings mark the joints between storeys, one fewer than the level: none at level 1, and at
    // level 3 two, at about 1.12 and 1.93.
    for (int storey = 1; storey < level; ++storey) {
        float y = 0.3f + height * static_cast<float>(storey) / static_cast<float>(level);
        parts.push_back({Primitives::Cylinder(radius + 0.06f, 0.08f, 10), At({0, y, 0}), kDarkStone});
    }
    // Top of the wall. The slab laid on it is 0.18 thick, which is why the battlements start at
    // top + 0.18.
    const float top = 0.3f + height;
    parts.push_back({Primitives::Cylinder(radius + 0.12f, 0.18f, 10), At({0, top + 0.09f, 0}), kDarkStone});
    Battlements(parts, radius + 0.02f, top + 0.18f, 6 + level, 0.22f);
    // Door and windows on the front face (+Z).
    parts.push_back({Primitives::Box({0.45f, 0.7f, 0.1f}), At({0, 0.65f, radius - 0.02f}), kWood});
    // One window per level up to four. The fourth sits at 0.95 of the wall's height, so a fifth at
    // the same step would come out above the wall.
    for (int w = 1; w < std::min(level, 4) + 1; ++w)
        parts.push_back({Primitives::Box({0.18f, 0.28f, 0.08f}),
                         At({0, 0.3f + height * (0.35f + 0.15f * static_cast<float>(w)), radius - 0.01f}), kDarkStone});
    // The cone's half height grows by 0.05 per level, just as its centre does, so its base stays
    // at top + 0.15, slightly sunk into the slab, while the tip rises. The tests from here on are
    // cumulative: a higher level keeps what lower ones added.
    if (level >= 2) {
        parts.push_back({Primitives::Cone(radius * 0.8f, 0.9f + 0.1f * static_cast<float>(level), 10),
                         At({0, top + 0.6f + 0.05f * static_cast<float>(level), 0}), kRoof});
    }
    if (level >= 3) {
        // The pole runs from top + 1.05 to top + 1.95. Its foot is hidden inside the roof, whose
        // tip is at top + 1.35 at level 3. The banner's inner edge lies at x = 0.015, within the
        // pole.
        parts.push_back({Primitives::Cylinder(0.03f, 0.9f, 6), At({0.0f, top + 1.5f, 0}), kWood});
        parts.push_back({Primitives::Box({0.45f, 0.28f, 0.03f}), At({0.24f, top + 1.75f, 0}), kWhite});
    }
    if (level >= 4) {
        // Turrets reach 60 percent of the wall's height: at level 4 the wall is 2.8, the turret
        // 1.68, and its top lies at 1.98. The cone is centred half its own height above that.
        for (int side : {-1, 1}) {
            float x = static_cast<float>(side) * (radius + 0.35f);
            parts.push_back({Primitives::Cylinder(0.3f, height * 0.6f, 8), At({x, 0.3f + height * 0.3f, 0}), kStone});
            parts.push_back({Primitives::Cone(0.36f, 0.5f, 8), At({x, 0.3f + height * 0.6f + 0.25f, 0}), kRoof});
        }
    }
    // The ball spans top + 1.89 to top + 2.21 and so caps the end of the banner pole, which is
    // present at any level that gets this far.
    if (level >= 5) parts.push_back({Primitives::Sphere(0.16f, 8, 6), At({0, top + 2.05f, 0}), kGold});
    if (level >= 6) {
        parts.push_back({Primitives::Cylinder(radius + 0.2f, 0.06f, 12), At({0, top - 0.25f, 0}), kGold});
        parts.push_back({Primitives::Box({0.1f, 0.5f, 0.1f}), At({0, 0.3f + height * 0.5f, radius + 0.02f}), kGold});
    }
    return parts;
}

std::vector<MeshPart> DinoTowerParts(int level) {
    // A dino's den: a mound with a row of back plates and a dino head looking out over its door,
    // a wider den per level, horns from level 2, a skull gate from level 3, a second mound from
    // level 4, bone spikes from level 5, a golden egg from level 6. Rounded and spiked on purpose:
    // a box under a pointed roof reads as a house.
    std::vector<MeshPart> parts;
    // At level 1 the den is 1.52 wide and 1.25 high, at level 3 1.76 and 1.75. `half` is the
    // mound's radius on the ground, in both x and z.
    const float width = 1.4f + 0.12f * static_cast<float>(level);
    const float height = 1.0f + 0.25f * static_cast<float>(level);
    const float half = width * 0.5f;
    // The mound's front surface at a height y above its foot.
    auto frontAt = [&](float y) { return half * std::sqrt(std::max(0.0f, 1.0f - (y * y) / (height * height))); };
    parts.push_back({Primitives::Box({width + 0.4f, 0.3f, width + 0.4f}), At({0, 0.15f, 0}), kDarkStone});
    // A unit-wide sphere stretched to the den's size and centred on top of the foundation: the
    // upper half is the mound, reaching 0.3 + height, and the lower half is sunk out of sight.
    parts.push_back({Primitives::Sphere(0.5f, 14, 8), At({0, 0.3f, 0}, {width, height * 2.0f, width}), kStone});
    const int plates = 3 + level;
    for (int i = 0; i < plates; ++i) {
        // Puts the plates in the middle of equal slots over the central 80 percent of the mound.
        // At level 1 there are four, at z = -0.456, -0.152, 0.152 and 0.456.
        const float z = -half * 0.8f + width * 0.8f * (static_cast<float>(i) + 0.5f) / static_cast<float>(plates);
        // Height of the mound's curve above its foot at this z, so the plates follow the back. At
        // level 1 and z = 0.456 the ratio to `half` is 0.6, which gives 1.25 * 0.8 = 1.0. The max
        // keeps rounding from taking the root of a negative number.
        const float ridge = height * std::sqrt(std::max(0.0f, 1.0f - (z * z) / (half * half)));
        parts.push_back({Primitives::Cone(0.16f, 0.45f + 0.04f * static_cast<float>(level), 4), At({0, 0.25f + ridge, z}), kRoof});
    }
    const float top = 0.3f + height;
    // The head: a snout pushed out over the door, two eyes and a row of teeth.
    const float headY = 0.3f + height * 0.72f;
    // Uses the same 0.72 as headY so that the head sits on the surface at its own height; change
    // both together. At level 1 the surface is at about 0.53 and the head's centre at 0.68.
    const float headZ = frontAt(height * 0.72f) + 0.15f;
    parts.push_back({Primitives::Box({0.7f, 0.45f, 0.75f}), At({0, headY, headZ}), kStone});
    // The dark pupil is half the size of the white and 0.07 further forward, so it pokes out of
    // the front instead of being buried.
    for (int side : {-1, 1}) {
        parts.push_back({Primitives::Sphere(0.09f, 8, 6), At({0.22f * static_cast<float>(side), headY + 0.2f, headZ + 0.12f}), kWhite});
        parts.push_back({Primitives::Sphere(0.045f, 6, 4), At({0.22f * static_cast<float>(side), headY + 0.22f, headZ + 0.19f}), kDarkStone});
    }
    // Four teeth at x = -0.24, -0.08, 0.08 and 0.24; the half turn about X points the cones
    // downwards.
    for (int tooth = 0; tooth < 4; ++tooth)
        parts.push_back({Primitives::Cone(0.05f, 0.16f, 4),
                         AtRotated({-0.24f + 0.16f * static_cast<float>(tooth), headY - 0.25f, headZ + 0.33f}, 180.0f, {1, 0, 0}),
                         kWhite});
    // frontAt counts from the mound's foot at 0.3, so the door's centre at 0.65 becomes 0.35. The
    // extra 0.02 keeps the door in front of the curve.
    parts.push_back({Primitives::Box({0.55f, 0.7f, 0.1f}), At({0, 0.65f, frontAt(0.35f) + 0.02f}), kDarkStone});
    if (level >= 2) {
        // Horns on the head.
        for (int side : {-1, 1})
            parts.push_back({Primitives::Cone(0.09f, 0.45f, 6),
                             AtRotated({0.28f * static_cast<float>(side), headY + 0.35f, headZ - 0.15f}, -25.0f * static_cast<float>(side),
                                       {0, 0, 1}),
                             kWhite});
    }
    // The posts stand at x = 0.42, clear of the door's half width of 0.275. Their centre at 0.75
    // is again 0.3 less, 0.45, when measured from the mound's foot.
    if (level >= 3) {
        // Bone posts either side of the door.
        for (int side : {-1, 1})
            parts.push_back({Primitives::Cylinder(0.07f, 0.9f, 6), At({0.42f * static_cast<float>(side), 0.75f, frontAt(0.45f) + 0.1f}),
                             kWhite});
    }
    if (level >= 4) {
        // The side mound is sunk like the main one: its half height is 0.7 round a centre at 0.3,
        // so it peaks at 1.0. Its three plates are centred just under that, at 0.9.
        parts.push_back({Primitives::Sphere(0.5f, 10, 6), At({half + 0.3f, 0.3f, -0.3f}, {0.9f, 1.4f, 0.9f}), kStone});
        for (int i = 0; i < 3; ++i)
            parts.push_back({Primitives::Cone(0.1f, 0.3f, 4), At({half + 0.3f, 0.9f, -0.55f + 0.25f * static_cast<float>(i)}), kRoof});
    }
    if (level >= 5) {
        for (int i = 0; i < 4; ++i) {
            // A quarter turn apart, with an offset of 0.4 radians that keeps the spikes off the
            // axes and so away from the line of the door.
            float a = glm::half_pi<float>() * static_cast<float>(i) + 0.4f;
            parts.push_back({Primitives::Cone(0.1f, 0.9f, 5),
                             At({std::cos(a) * (width * 0.5f + 0.3f), 0.75f, std::sin(a) * (width * 0.5f + 0.3f)}), kWhite});
        }
    }
    // The egg lies a little behind the ridge's middle, and its vertical stretch of 1.35 turns the
    // sphere into an egg shape.
    if (level >= 6) parts.push_back({Primitives::Sphere(0.22f, 8, 6), At({0, top + 0.15f, -half * 0.35f}, {1.0f, 1.35f, 1.0f}), kGold});
    return parts;
}

// Two legs side by side, or at Low (where the gap between them is under a pixel) one block.
void Legs(std::vector<MeshPart>& parts, const Shapes& s, glm::vec3 size, float apart, float y, glm::vec4 colour) {
    // The block is as wide as the legs' outer edges: for the soldier 0.24 + 0.1 = 0.34, the same
    // span as two legs centred at -0.12 and 0.12. The silhouette does not change when the detail
    // does.
    if (s.Merged()) {
        parts.push_back({s.Box({apart + size.x, size.y, size.z}), At({0, y, 0}), colour});
        return;
    }
    for (float side : {-0.5f, 0.5f}) parts.push_back({s.Box(size), At({side * apart, y, 0}), colour});
}

// Units are modelled standing on y = 0 and facing +Z. Body and tunic are white for the side's
// colour, while skin and steel have their own. The shield is on the -X side, opposite the sword.
std::vector<MeshPart> SoldierBodyParts(const Shapes& s) {
    std::vector<MeshPart> parts{
        {s.Capsule(0.22f, 0.75f, 8, 3), At({0, 0.55f, 0}), kWhite},
        {s.Sphere(0.18f, 8, 6), At({0, 1.08f, 0}), kSkin},
        {s.Cylinder(0.2f, 0.12f, 8), At({0, 1.2f, 0}), kSteel},
    };
    Legs(parts, s, {0.1f, 0.35f, 0.1f}, 0.24f, 0.17f, kDarkStone);
    parts.push_back({s.Box({0.32f, 0.38f, 0.06f}), At({-0.28f, 0.65f, 0.12f}), kSteel});
    return parts;
}

// A mesh of its own, modelled in the body's coordinates: blade and guard sit at x = 0.3 beside the
// body and not round the origin.
std::vector<MeshPart> SoldierSwordParts(const Shapes& s) {
    return {
        {s.Box({0.05f, 0.6f, 0.02f}), At({0.3f, 0.85f, 0.15f}), kSteel},
        {s.Box({0.18f, 0.04f, 0.04f}), At({0.3f, 0.55f, 0.15f}), kGold},
    };
}

// Laid out like the soldier, with a white hood in place of the helmet and a slanted quiver behind
// the back at z = -0.2.
std::vector<MeshPart> ArcherBodyParts(const Shapes& s) {
    std::vector<MeshPart> parts{
        {s.Capsule(0.2f, 0.72f, 8, 3), At({0, 0.54f, 0}), kWhite},
        {s.Sphere(0.17f, 8, 6), At({0, 1.05f, 0}), kSkin},
        {s.Cone(0.2f, 0.3f, 8), At({0, 1.26f, 0}), kWhite},
    };
    Legs(parts, s, {0.1f, 0.34f, 0.1f}, 0.22f, 0.17f, kWood);
    parts.push_back({s.Cylinder(0.07f, 0.45f, 6), AtRotated({0.1f, 0.8f, -0.2f}, 20.0f, {0, 0, 1}), kWood});
    return parts;
}

std::vector<MeshPart> ArcherBowParts(const Shapes& s) {
    std::vector<MeshPart> parts;
    // The bow's limbs as a curve of short staves (longer and fewer at Low), with the string
    // straight across.
    const int half = s.Merged() ? 1 : 3;
    // Fewer staves are made longer to cover the same curve: seven of 0.14 at the finer levels,
    // three of 0.42 at Low.
    const float stave = 0.14f * 3.0f / static_cast<float>(half);
    for (int i = -half; i <= half; ++i) {
        // Runs from -1 at the lower tip to 1 at the upper one. The limb bulges forward by 0.12 *
        // (1 - t * t), the full 0.12 at the grip and nothing at the tips, and a stave turns by up
        // to 30 degrees to follow.
        float t = static_cast<float>(i) / static_cast<float>(half);
        parts.push_back({s.Box({0.04f, stave, 0.04f}),
                         AtRotated({-0.3f, 0.75f + t * 0.36f, 0.25f + 0.12f * (1.0f - t * t)}, -30.0f * t, {1, 0, 0}), kWood});
    }
    // The string is 0.74 long, just past the tips at 0.39 and 1.11, and lies slightly behind them.
    parts.push_back({s.Box({0.01f, 0.74f, 0.01f}), At({-0.3f, 0.75f, 0.22f}), kWhite});
    return parts;
}

// Points along +Z: cylinders and cones stand along Y, so a quarter turn about X lays them forward.
// The shaft ends at z = 0.3, where the tip begins. The archer's hand and the arrow in flight use
// the same model.
std::vector<MeshPart> ArrowParts(const Shapes& s) {
    return {
        {s.Cylinder(0.02f, 0.7f, 6), AtRotated({0, 0, -0.05f}, 90.0f, {1, 0, 0}), kWood},
        {s.Cone(0.05f, 0.12f, 6), AtRotated({0, 0, 0.36f}, 90.0f, {1, 0, 0}), kSteel},
        {s.Box({0.1f, 0.01f, 0.12f}), At({0, 0, -0.34f}), kWhite},
    };
}

// Body, head, tail and legs are white for the side's colour. The tail's cone is turned 100 degrees
// backwards, so it points behind the dino and slightly down.
std::vector<MeshPart> DinoBodyParts(const Shapes& s) {
    std::vector<MeshPart> parts{
        {s.Sphere(0.45f, 10, 6), At({0, 0.85f, 0}, {1.0f, 0.9f, 1.4f}), kWhite},
        {s.Sphere(0.3f, 8, 6), At({0, 1.35f, 0.6f}, {1.0f, 0.9f, 1.3f}), kWhite},
        {s.Box({0.3f, 0.08f, 0.3f}), At({0, 1.2f, 0.85f}), kDarkStone},
        {s.Cone(0.25f, 0.9f, 8), AtRotated({0, 0.8f, -0.85f}, -100.0f, {1, 0, 0}), kWhite},
        {s.Capsule(0.12f, 0.6f, 6, 2), At({-0.22f, 0.3f, 0.05f}), kWhite},
        {s.Capsule(0.12f, 0.6f, 6, 2), At({0.22f, 0.3f, 0.05f}), kWhite},
        {s.Sphere(0.05f, 6, 4), At({-0.14f, 1.48f, 0.82f}), kDarkStone},
        {s.Sphere(0.05f, 6, 4), At({0.14f, 1.48f, 0.82f}), kDarkStone},
    };
    // The four plates step down and back together, from y = 1.25 at z = 0.2 to y = 0.95 at z =
    // -0.55, along the line from neck to tail.
    for (int i = 0; i < 4; ++i)
        parts.push_back({s.Cone(0.08f, 0.22f, 4), At({0, 1.25f - 0.1f * static_cast<float>(i), 0.2f - 0.25f * static_cast<float>(i)}),
                         kRoof});
    return parts;
}

}  // namespace

// The level is clamped before the key is made, so level 0 asks for "AgentTower1" and shares that
// mesh instead of baking a copy. Towers have no coarser versions: their builders take fixed
// segment counts straight from Primitives.
MeshPtr TowerModel(TowerType kind, int level) {
    level = std::clamp(level, 1, kMaxTowerLook);
    const bool dino = kind == TowerType::DinoTower;
    const std::string key = std::string(dino ? "DinoTower" : "AgentTower") + std::to_string(level);
    return Cached(key, [&] { return dino ? DinoTowerParts(level) : AgentTowerParts(level); });
}

// These six share one map with the other models, so a key must not be used for anything else.
// Asking again after the first bake costs one lookup.
MeshPtr SoldierBody() { return CachedWithDetail("SoldierBody", [](const Shapes& s) { return SoldierBodyParts(s); }); }
MeshPtr SoldierSword() { return CachedWithDetail("SoldierSword", [](const Shapes& s) { return SoldierSwordParts(s); }); }
MeshPtr ArcherBody() { return CachedWithDetail("ArcherBody", [](const Shapes& s) { return ArcherBodyParts(s); }); }
MeshPtr ArcherBow() { return CachedWithDetail("ArcherBow", [](const Shapes& s) { return ArcherBowParts(s); }); }
MeshPtr ArrowModel() { return CachedWithDetail("Arrow", [](const Shapes& s) { return ArrowParts(s); }); }
MeshPtr DinoBody() { return CachedWithDetail("DinoBody", [](const Shapes& s) { return DinoBodyParts(s); }); }

// Returns the loose parts at the wanted detail, built anew on each call and without touching the
// cache.
std::vector<MeshPart> UnitModelParts(UnitModel model, MeshDetail detail) {
    const Shapes s(detail);
    switch (model) {
        case UnitModel::SoldierBody: return SoldierBodyParts(s);
        case UnitModel::SoldierSword: return SoldierSwordParts(s);
        case UnitModel::ArcherBody: return ArcherBodyParts(s);
        case UnitModel::ArcherBow: return ArcherBowParts(s);
        case UnitModel::Arrow: return ArrowParts(s);
        case UnitModel::DinoBody: return DinoBodyParts(s);
    }
    // The switch has no default, so a compiler can warn when a model is added and not handled.
    // Only a value outside the enumeration gets here.
    throw std::out_of_range("UnitModelParts: model");
}

// The baked counterpart of UnitModelParts; a new model needs a case in both.
MeshPtr UnitModelMesh(UnitModel model) {
    switch (model) {
        case UnitModel::SoldierBody: return SoldierBody();
        case UnitModel::SoldierSword: return SoldierSword();
        case UnitModel::ArcherBody: return ArcherBody();
        case UnitModel::ArcherBow: return ArcherBow();
        case UnitModel::Arrow: return ArrowModel();
        case UnitModel::DinoBody: return DinoBody();
    }
    throw std::out_of_range("UnitModelMesh: model");
}

// The top of the slab is y = 0, the level from which things on a tile are measured, with the inset
// plate rising 0.015 above it. At 2.0 wide and a spacing of 2.3, neighbouring tiles leave a gap of
// 0.3.
MeshPtr TileModel() {
    return Cached("Tile", [] {
        return std::vector<MeshPart>{
            {Primitives::Box({2.0f, 0.15f, 2.0f}), At({0, -0.075f, 0}), kWhite},
            {Primitives::Box({1.7f, 0.02f, 1.7f}), At({0, 0.005f, 0}), {0.85f, 0.88f, 0.92f, 1.0f}},
        };
    });
}

MeshPtr TileHighlightModel() {
    return Cached("TileHighlight", [] {
        std::vector<MeshPart> parts;
        // Sides 0 and 2 run along X at z = 1 and -1, sides 1 and 3 along Z at x = 1 and -1. At 2.1
        // long the bars overlap at the corners and close the frame.
        for (int side = 0; side < 4; ++side) {
            bool alongX = side % 2 == 0;
            float sign = side < 2 ? 1.0f : -1.0f;
            glm::vec3 size = alongX ? glm::vec3(2.1f, 0.05f, 0.15f) : glm::vec3(0.15f, 0.05f, 2.1f);
            glm::vec3 pos = alongX ? glm::vec3(0, 0.03f, sign * 1.0f) : glm::vec3(sign * 1.0f, 0.03f, 0);
            parts.push_back({Primitives::Box(size), At(pos), {1.0f, 0.9f, 0.3f, 1.0f}});
        }
        return parts;
    });
}

// The strips' tops lie at slightly different heights, -0.14 for the middle one and -0.145 for the
// two bases, above the plane at -0.16, so the surfaces do not flicker through each other. The base
// areas are centred at 7.8, the middle of three rows that start at 5.5 and are 2.3 apart.
MeshPtr GroundModel() {
    return Cached("Ground", [] {
        return std::vector<MeshPart>{
            {Primitives::Plane({16.0f, 34.0f}, 4), At({0, -0.16f, 0}), {0.62f, 0.78f, 0.48f, 1.0f}},
            {Primitives::Box({12.5f, 0.02f, 1.2f}), At({0, -0.15f, 0}), {0.86f, 0.78f, 0.58f, 1.0f}},
            {Primitives::Box({13.0f, 0.02f, 7.4f}), At({0, -0.155f, -7.8f}), {0.55f, 0.7f, 0.45f, 1.0f}},
            {Primitives::Box({13.0f, 0.02f, 7.4f}), At({0, -0.155f, 7.8f}), {0.7f, 0.62f, 0.5f, 1.0f}},
        };
    });
}

// Variants repeat after three and the sign is dropped, so 1, 4 and -4 all give "Pine1". The key
// must use the same reduction as `h`, or one shape would be stored under another's name. The lower
// cone's base stays at 0.8 for any height, on top of the trunk.
MeshPtr PineTree(int variant) {
    const float h = 1.0f + 0.25f * static_cast<float>(std::abs(variant) % 3);
    return Cached("Pine" + std::to_string(std::abs(variant) % 3), [h] {
        return std::vector<MeshPart>{
            {Primitives::Cylinder(0.15f, 0.8f, 6), At({0, 0.4f, 0}), {0.45f, 0.3f, 0.18f, 1}},
            {Primitives::Cone(0.9f, 1.4f * h, 7), At({0, 0.8f + 0.7f * h, 0}), {0.2f, 0.55f, 0.25f, 1}},
            {Primitives::Cone(0.65f, 1.1f * h, 7), At({0, 1.5f + 0.8f * h, 0}), {0.25f, 0.62f, 0.3f, 1}},
        };
    });
}

MeshPtr LeafTree(int variant) {
    const float s = 0.9f + 0.2f * static_cast<float>(std::abs(variant) % 3);
    return Cached("LeafTree" + std::to_string(std::abs(variant) % 3), [s] {
        return std::vector<MeshPart>{
            {Primitives::Cylinder(0.17f, 1.2f, 6), At({0, 0.6f, 0}), {0.5f, 0.34f, 0.2f, 1}},
            {Primitives::Sphere(0.9f * s, 8, 6), At({0, 1.7f * s, 0}), {0.35f, 0.68f, 0.3f, 1}},
            {Primitives::Sphere(0.6f * s, 8, 6), At({0.5f, 1.4f * s, 0.2f}), {0.4f, 0.72f, 0.32f, 1}},
        };
    });
}

MeshPtr Rock(int variant) {
    const int v = std::abs(variant) % 3;
    return Cached("Rock" + std::to_string(v), [v] {
        // Few segments and rings give the rock its flat facets. The main stone's centre is at 0.4
        // s with a half height of 0.7 s, so it is bedded 0.3 s into the ground.
        const float s = 0.5f + 0.25f * static_cast<float>(v);
        return std::vector<MeshPart>{
            {Primitives::Sphere(s, 5, 3), At({0, s * 0.4f, 0}, {1.2f, 0.7f, 1.0f}), {0.55f, 0.55f, 0.58f, 1}},
            {Primitives::Sphere(s * 0.6f, 5, 3), At({s * 0.7f, s * 0.25f, s * 0.3f}, {1.0f, 0.8f, 1.1f}), {0.62f, 0.6f, 0.6f, 1}},
        };
    });
}

// Two variants only: the second is 0.4 taller, with its centre raised by half of that so that the
// foot stays on the ground, and has an extra arm on the left.
MeshPtr Cactus(int variant) {
    const int v = std::abs(variant) % 2;
    return Cached("Cactus" + std::to_string(v), [v] {
        const glm::vec4 green{0.35f, 0.6f, 0.3f, 1};
        std::vector<MeshPart> parts{{Primitives::Capsule(0.22f, 1.8f + 0.4f * static_cast<float>(v), 8, 3),
                                     At({0, 0.9f + 0.2f * static_cast<float>(v), 0}), green}};
        parts.push_back({Primitives::Capsule(0.13f, 0.7f, 6, 2), At({0.35f, 1.1f, 0}), green});
        // Lies on its side to join the right arm to the trunk.
        parts.push_back({Primitives::Capsule(0.1f, 0.3f, 6, 2), AtRotated({0.22f, 0.8f, 0}, 90.0f, {0, 0, 1}), green});
        if (v == 1) parts.push_back({Primitives::Capsule(0.12f, 0.6f, 6, 2), At({-0.33f, 1.4f, 0}), green});
        return parts;
    });
}

// Built like PineTree but with smaller steps in height, 1.0, 1.2 and 1.4, and a narrower upper
// cone in near white as the snow cap.
MeshPtr SnowPine(int variant) {
    const float h = 1.0f + 0.2f * static_cast<float>(std::abs(variant) % 3);
    return Cached("SnowPine" + std::to_string(std::abs(variant) % 3), [h] {
        return std::vector<MeshPart>{
            {Primitives::Cylinder(0.15f, 0.8f, 6), At({0, 0.4f, 0}), {0.4f, 0.3f, 0.22f, 1}},
            {Primitives::Cone(0.9f, 1.4f * h, 7), At({0, 0.8f + 0.7f * h, 0}), {0.22f, 0.42f, 0.35f, 1}},
            {Primitives::Cone(0.55f, 0.8f * h, 7), At({0, 1.55f + 0.8f * h, 0}), {0.95f, 0.97f, 1.0f, 1}},
        };
    });
}

MeshPtr IceBlock(int variant) {
    const int v = std::abs(variant) % 3;
    return Cached("Ice" + std::to_string(v), [v] {
        // Blocks are 0.6, 0.8 or 1.0 wide and centred at half their height, so they stand on the
        // ground. The large block also turns 20 degrees further with each variant.
        const float s = 0.6f + 0.2f * static_cast<float>(v);
        return std::vector<MeshPart>{
            {Primitives::Box({s, s * 1.4f, s}), AtRotated({0, s * 0.7f, 0}, 20.0f * static_cast<float>(v), {0, 1, 0}),
             {0.75f, 0.9f, 1.0f, 1}},
            {Primitives::Box({s * 0.6f, s * 0.8f, s * 0.6f}), AtRotated({s * 0.6f, s * 0.4f, 0.1f}, 35.0f, {0, 1, 0}),
             {0.85f, 0.95f, 1.0f, 1}},
        };
    });
}

MeshPtr Fence() {
    return Cached("Fence", [] {
        std::vector<MeshPart> parts;
        // Posts at x = -1.5, -0.5, 0.5 and 1.5; the 3.3 long rails stick out a little past the
        // outer ones.
        for (int i = 0; i < 4; ++i)
            parts.push_back({Primitives::Box({0.12f, 0.8f, 0.12f}), At({-1.5f + static_cast<float>(i), 0.4f, 0}), kWood});
        parts.push_back({Primitives::Box({3.3f, 0.1f, 0.06f}), At({0, 0.6f, 0}), kWood});
        parts.push_back({Primitives::Box({3.3f, 0.1f, 0.06f}), At({0, 0.3f, 0}), kWood});
        return parts;
    });
}

}  // namespace tarnhold::content::art

// --- Commanders and their outfits ---

namespace tarnhold::content::art {
namespace {

constexpr glm::vec4 kInkColour{0.12f, 0.1f, 0.1f, 1.0f};

// Both sides of the body at once: `make` gets the side (-1 left, +1 right).
void Pair(std::vector<MeshPart>& parts, const std::function<MeshPart(float)>& make) {
    // Callers multiply x offsets, and sometimes angles, by the side they are given, so one
    // description yields mirrored parts.
    parts.push_back(make(-1.0f));
    parts.push_back(make(1.0f));
}

// Shared by the tunic, the armour and the robe. The sleeves end at y = 0.86, where the gloves at
// the same x overlap them.
std::vector<MeshPart> Sleeves(glm::vec4 colour) {
    std::vector<MeshPart> parts;
    Pair(parts, [&](float s) { return MeshPart{Primitives::Box({0.13f, 0.52f, 0.15f}), At({s * 0.33f, 1.12f, 0}), colour}; });
    return parts;
}

// Chooses parts by the exact name and returns an empty list for an unknown one, which OutfitPiece
// turns into null. Pieces are placed in the commander's own coordinates, feet at y = 0 and the
// head centred at 1.66, so they fit together without further offsets. A change to the head in
// CommanderHead has to be carried over to hats, hair, brows and glasses.
std::vector<MeshPart> OutfitParts(std::string_view name) {
    std::vector<MeshPart> parts;
    auto add = [&](MeshPtr mesh, glm::mat4 at, glm::vec4 colour) { parts.push_back({std::move(mesh), at, colour}); };
    if (name == "Hat Cap") {
        add(Primitives::Sphere(0.215f, 12, 6), At({0, 1.74f, 0}, {1, 0.55f, 1}), {0.2f, 0.45f, 0.95f, 1});
        add(Primitives::Box({0.34f, 0.03f, 0.2f}), At({0, 1.75f, 0.2f}), {0.15f, 0.35f, 0.8f, 1});
    } else if (name == "Hat Crown") {
        add(Primitives::Cylinder(0.2f, 0.14f, 10), At({0, 1.86f, 0}), kGold);
        for (int i = 0; i < 5; ++i) {
            // Taking sine for x and cosine for z starts the ring at +Z, so one of the five points
            // stands at the front, above the red gem.
            float a = glm::two_pi<float>() * static_cast<float>(i) / 5.0f;
            add(Primitives::Cone(0.05f, 0.14f, 6), At({std::sin(a) * 0.17f, 1.99f, std::cos(a) * 0.17f}), kGold);
        }
        add(Primitives::Sphere(0.04f, 6, 4), At({0, 1.87f, 0.2f}), {0.9f, 0.15f, 0.2f, 1});
    } else if (name == "Hat Wizard") {
        add(Primitives::Cylinder(0.34f, 0.03f, 14), At({0, 1.8f, 0}), {0.45f, 0.2f, 0.7f, 1});
        add(Primitives::Cone(0.21f, 0.55f, 12), AtRotated({0, 2.08f, -0.03f}, -8.0f, {1, 0, 0}), {0.5f, 0.25f, 0.8f, 1});
        add(Primitives::Sphere(0.045f, 6, 4), At({0, 2.35f, -0.07f}), kGold);
    } else if (name == "Hat Helmet") {
        add(Primitives::Sphere(0.23f, 12, 6), At({0, 1.73f, 0}, {1, 0.8f, 1}), kSteel);
        add(Primitives::Box({0.05f, 0.12f, 0.34f}), At({0, 1.93f, -0.02f}), {0.85f, 0.15f, 0.15f, 1});
    } else if (name == "Hair Short" || name == "Hair Short/half") {
        // The "/half" name leaves out the sphere over the top of the head, which takes up the same
        // space as the hats, and keeps the hair at the back and sides. The long hair below works
        // the same way.
        const bool full = name == "Hair Short";
        const glm::vec4 brown{0.42f, 0.26f, 0.12f, 1};
        if (full) add(Primitives::Sphere(0.215f, 12, 6), At({0, 1.77f, -0.05f}, {1.0f, 0.55f, 0.95f}), brown);
        add(Primitives::Box({0.4f, 0.2f, 0.12f}), At({0, 1.62f, -0.15f}), brown);
        Pair(parts, [&](float s) { return MeshPart{Primitives::Box({0.05f, 0.14f, 0.16f}), At({s * 0.19f, 1.64f, -0.02f}), brown}; });
    } else if (name == "Hair Long" || name == "Hair Long/half") {
        const bool full = name == "Hair Long";
        const glm::vec4 blond{0.95f, 0.8f, 0.35f, 1};
        if (full) add(Primitives::Sphere(0.225f, 12, 6), At({0, 1.77f, -0.05f}, {1.0f, 0.6f, 0.95f}), blond);
        add(Primitives::Box({0.42f, 0.42f, 0.12f}), At({0, 1.52f, -0.16f}), blond);
        Pair(parts, [&](float s) { return MeshPart{Primitives::Box({0.06f, 0.32f, 0.14f}), At({s * 0.2f, 1.56f, -0.04f}), blond}; });
    } else if (name == "Brows Straight" || name == "Brows Bushy") {
        const bool bushy = name == "Brows Bushy";
        Pair(parts, [&](float s) {
            // Bushy brows are about twice as thick and tilt 12 degrees so that their outer ends
            // droop; multiplying by the side mirrors the tilt. Straight brows get an angle of
            // zero.
            return MeshPart{Primitives::Box({0.09f, bushy ? 0.045f : 0.022f, 0.03f}),
                            AtRotated({s * 0.075f, 1.755f, 0.19f}, bushy ? s * -12.0f : 0.0f, {0, 0, 1}), kInkColour};
        });
    } else if (name == "Glasses Round" || name == "Glasses Shades") {
        const bool shades = name == "Glasses Shades";
        const glm::vec4 frame = shades ? glm::vec4{0.05f, 0.05f, 0.08f, 1} : kGold;
        // A quarter turn about X makes the flat faces of the cylinders look forward. The lenses' x
        // of 0.075 and y of 1.69 are those of the eyes in CommanderHead.
        Pair(parts, [&](float s) {
            return MeshPart{Primitives::Cylinder(shades ? 0.065f : 0.055f, 0.02f, 10),
                            AtRotated({s * 0.075f, 1.69f, 0.205f}, 90.0f, {1, 0, 0}), frame};
        });
        add(Primitives::Box({0.05f, 0.015f, 0.015f}), At({0, 1.7f, 0.21f}), frame);
    } else if (name == "Gloves Leather" || name == "Gloves Gold") {
        const glm::vec4 colour = name == "Gloves Gold" ? kGold : glm::vec4{0.45f, 0.28f, 0.15f, 1};
        Pair(parts, [&](float s) { return MeshPart{Primitives::Sphere(0.085f, 8, 6), At({s * 0.33f, 0.82f, 0.02f}), colour}; });
    } else if (name == "Torso Tunic" || name == "Torso Armour") {
        const bool armour = name == "Torso Armour";
        const glm::vec4 colour = armour ? kSteel : glm::vec4{0.25f, 0.5f, 0.95f, 1};
        add(Primitives::Box({0.5f, 0.62f, 0.3f}), At({0, 1.15f, 0}), colour);
        add(Primitives::Box({0.52f, 0.07f, 0.32f}), At({0, 0.88f, 0}), armour ? kGold : glm::vec4{0.4f, 0.25f, 0.12f, 1});
        // Sleeves takes the same colour as the body of the garment; only the armour then adds a
        // round plate over each shoulder.
        for (const MeshPart& sleeve : Sleeves(colour)) parts.push_back(sleeve);
        if (armour)
            Pair(parts, [&](float s) { return MeshPart{Primitives::Sphere(0.12f, 8, 6), At({s * 0.32f, 1.42f, 0}), kSteel}; });
    } else if (name == "Torso Robe") {
        const glm::vec4 purple{0.55f, 0.22f, 0.75f, 1};
        // The cone's base is at 0.05, just off the ground, so the robe covers the legs; the box
        // above it gives the narrow cone its chest and shoulders.
        add(Primitives::Cone(0.42f, 1.4f, 12), At({0, 0.75f, 0}), purple);
        add(Primitives::Box({0.46f, 0.4f, 0.28f}), At({0, 1.25f, 0}), purple);
        add(Primitives::Box({0.06f, 1.2f, 0.02f}), At({0, 0.82f, 0.22f}), kGold);
        for (const MeshPart& sleeve : Sleeves(purple)) parts.push_back(sleeve);
    } else if (name == "Legs Trousers" || name == "Legs Plate") {
        const glm::vec4 colour = name == "Legs Plate" ? kSteel : glm::vec4{0.2f, 0.2f, 0.28f, 1};
        // Runs from y = 0.12 to 0.86, so it tucks under the tunic, which begins at 0.84, and into
        // the boots, which reach 0.2.
        Pair(parts, [&](float s) { return MeshPart{Primitives::Box({0.17f, 0.74f, 0.19f}), At({s * 0.12f, 0.49f, 0}), colour}; });
    } else if (name == "Shoes Boots" || name == "Shoes Sandals") {
        const bool boots = name == "Shoes Boots";
        const glm::vec4 colour = boots ? glm::vec4{0.3f, 0.18f, 0.1f, 1} : glm::vec4{0.85f, 0.7f, 0.45f, 1};
        Pair(parts, [&](float s) {
            // The centre is half the shoe's height, which puts the sole at y = 0 for boots and
            // sandals alike.
            return MeshPart{Primitives::Box({0.18f, boots ? 0.2f : 0.06f, 0.3f}), At({s * 0.12f, boots ? 0.1f : 0.03f, 0.04f}), colour};
        });
    } else if (name == "Pack Satchel") {
        add(Primitives::Box({0.36f, 0.42f, 0.16f}), At({0, 1.12f, -0.23f}), {0.55f, 0.35f, 0.18f, 1});
        add(Primitives::Box({0.38f, 0.12f, 0.18f}), At({0, 1.3f, -0.23f}), {0.45f, 0.28f, 0.14f, 1});
    } else if (name == "Pack Cape") {
        add(Primitives::Box({0.56f, 1.1f, 0.04f}), AtRotated({0, 0.92f, -0.2f}, -8.0f, {1, 0, 0}), {0.85f, 0.15f, 0.2f, 1});
    } else if (name == "Pack Quiver") {
        add(Primitives::Cylinder(0.08f, 0.6f, 8), AtRotated({0.1f, 1.2f, -0.2f}, -25.0f, {0, 0, 1}), {0.5f, 0.32f, 0.16f, 1});
        for (int i = 0; i < 3; ++i)
            add(Primitives::Box({0.02f, 0.16f, 0.02f}), AtRotated({0.2f + 0.03f * static_cast<float>(i), 1.55f, -0.2f}, -25.0f, {0, 0, 1}),
                kWhite);
    }
    return parts;
}

}  // namespace

MeshPtr CommanderHead(glm::vec4 skin) {
    char key[64];
    // The skin colour is part of the key, so each tone gets its own mesh. Rounding to three
    // decimals, as in "CommanderHead 0.960 0.800 0.660", lets colours that differ by less share
    // one.
    std::snprintf(key, sizeof key, "CommanderHead %.3f %.3f %.3f", skin.r, skin.g, skin.b);
    return Cached(key, [skin] {
        std::vector<MeshPart> parts{
            {Primitives::Sphere(0.2f, 12, 8), At({0, 1.66f, 0}), skin},
            {Primitives::Cylinder(0.08f, 0.12f, 8), At({0, 1.47f, 0}), skin},
        };
        Pair(parts, [](float s) { return MeshPart{Primitives::Sphere(0.03f, 6, 4), At({s * 0.075f, 1.69f, 0.18f}), kInkColour}; });
        return parts;
    });
}

MeshPtr OutfitPiece(std::string_view name) {
    std::vector<MeshPart> parts = OutfitParts(name);
    // Tested before the cache is reached, so an unknown name gives null and no empty mesh is
    // stored under it. The parts are therefore made on every call, even for a piece that is
    // already baked.
    if (parts.empty()) return nullptr;
    // The prefix keeps outfit names apart from the other models' keys in the shared map.
    return Cached("Outfit " + std::string(name), [&] { return parts; });
}

}  // namespace tarnhold::content::art
