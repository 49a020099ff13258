/*
 * Checks what overlap and ray queries report as colliders move, grow, change layer, switch off or
 * are destroyed. Most tests place objects through the shared fixture and compare the names or the
 * hit that come back. Much of it is about when a change counts: a collider's own size, centre and
 * enabled state count at once, while transform writes reach the queries in the next engine phase
 * or after SyncTransforms. The rest covers refused input, an engine without a physics world, and
 * layer masks.
 */
#include "PhysicsTestSupport.h"

#include "platform/log/Log.h"

using namespace platform;
using namespace physics_test;

namespace {

// LayerMaskTest below also writes 8 and 9 out as plain numbers, so a change here has to be made
// there too.
constexpr int kAgentLayer = 8;
constexpr int kTowerLayer = 9;

class QueriesTest : public PhysicsTest {};

TEST_F(QueriesTest, SphereOverlapHonoursLayerMasks) {
    Sphere("agent", {1, 0, 0}, 0.5f, kAgentLayer);
    Box("tower", {-1, 0, 0}, {1, 1, 1}, kTowerLayer);
    // On a layer the masks ask for but 9.5 m from the origin at its nearest, so it shows up only
    // if the distance test fails.
    Sphere("far agent", {10, 0, 0}, 0.5f, kAgentLayer);
    struct Case {
        std::uint32_t mask;
        Names expected;
    };
    // Layer 0 holds no object here and a mask of 0 names no layer. Both must find nothing, and
    // must not be taken to mean every layer.
    const Case cases[] = {
        {Physics::AllLayers, {"agent", "tower"}},
        {LayerMask::Bit(kAgentLayer), {"agent"}},
        {LayerMask::FromLayers({kAgentLayer, kTowerLayer}), {"agent", "tower"}},
        {LayerMask::Bit(0), {}},
        {0u, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(SphereNames({0, 0, 0}, 1.0f, c.mask), c.expected) << "mask " << c.mask;
}

TEST_F(QueriesTest, AColliderThatChangesLayerIsFoundUnderItsNewLayerFromTheNextPhase) {
    auto& agent = Sphere("agent", {0, 0, 0}, 0.5f, kAgentLayer);
    engine->Step(0.02f);
    ASSERT_EQ(SphereNames({0, 0, 0}, 1.0f, LayerMask::Bit(kAgentLayer)), (Names{"agent"}));
    agent.GetGameObject().SetLayer(kTowerLayer);  // it stands still: only its layer tells
    engine->Step(0.02f);
    EXPECT_EQ(SphereNames({0, 0, 0}, 1.0f, LayerMask::Bit(kTowerLayer)), (Names{"agent"}));
    // Looking under the old layer as well catches a collider that was added to the new one without
    // leaving the old.
    EXPECT_EQ(SphereNames({0, 0, 0}, 1.0f, LayerMask::Bit(kAgentLayer)), (Names{}));
}

TEST_F(QueriesTest, EveryKindOfTransformWriteReachesTheNextPhasesQueries) {
    // A crate 5 m ahead (+Z) of its holder, which stands under a base at the origin. Each write
    // brings it to (5, 0, 0); the next phase's overlap finds it there and no longer where it was.
    struct Rig {
        platform::GameObject& base;
        platform::GameObject& holder;
        platform::GameObject& crate;
        platform::GameObject& elsewhere;
    };
    // The holder starts at the origin with the crate at local (0, 0, 5). Moving the holder or the
    // base to (5, 0, -5) therefore puts the crate at (5, 0, 0), and so does a turn of 90 degrees
    // about Y, which takes +Z to +X. SetParent with false keeps the local offset, so under
    // `elsewhere` the sum is again (5, 0, -5) + (0, 0, 5).
    struct Case {
        const char* name;
        void (*write)(Rig&);
    } cases[] = {
        {"moved itself", [](Rig& r) { r.crate.GetTransform().SetPosition({5, 0, 0}); }},
        {"its local position", [](Rig& r) { r.crate.GetTransform().SetLocalPosition({5, 0, 0}); }},
        {"its holder moved", [](Rig& r) { r.holder.GetTransform().SetPosition({5, 0, -5}); }},
        {"its base moved", [](Rig& r) { r.base.GetTransform().SetPosition({5, 0, -5}); }},
        {"its holder turned",
         [](Rig& r) { r.holder.GetTransform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0))); }},
        {"its holder turned in place", [](Rig& r) { r.holder.GetTransform().Rotate({0, 90, 0}); }},
        {"put under another parent", [](Rig& r) { r.crate.GetTransform().SetParent(&r.elsewhere.GetTransform(), false); }},
        {"moved away and back, then over",
         [](Rig& r) {
             // This write puts the crate where it already stands. The one after it falls in the
             // same phase and must still be noticed.
             r.crate.GetTransform().SetPosition({0, 0, 5});
             r.crate.GetTransform().SetPosition({5, 0, 0});
         }},
    };
    // Each case gets a fresh set of objects, since the writes leave parents, positions and turns
    // changed.
    for (const Case& c : cases) {
        auto& base = GameObject::Create("base");
        auto& holder = GameObject::Create("holder", base.GetTransform());
        auto& elsewhere = GameObject::Create("elsewhere");
        elsewhere.GetTransform().SetPosition({5, 0, -5});
        auto& crate = GameObject::Create("crate", holder.GetTransform());
        crate.GetTransform().SetLocalPosition({0, 0, 5});
        crate.AddComponent<BoxCollider>().SetSize({1, 1, 1});
        engine->Step(0.02f);
        // Both places are checked before the write, so that the result afterwards can only come
        // from the write itself.
        ASSERT_EQ(SphereNames({0, 0, 5}, 0.5f), (Names{"crate"})) << c.name;
        ASSERT_EQ(SphereNames({5, 0, 0}, 0.5f), (Names{})) << c.name;

        Rig rig{base, holder, crate, elsewhere};
        c.write(rig);
        engine->Step(0.02f);
        EXPECT_EQ(SphereNames({5, 0, 0}, 0.5f), (Names{"crate"})) << c.name;
        EXPECT_EQ(SphereNames({0, 0, 5}, 0.5f), (Names{})) << c.name;
        // The crate hangs under `base`, or under `elsewhere` after the case that changes its
        // parent, so both have to go. Otherwise a leftover crate at (5, 0, 0) would break the next
        // case, which expects that place to be empty.
        Destroy(base);
        Destroy(elsewhere);
        engine->Step(0.02f);
    }
}

TEST_F(QueriesTest, AGrownColliderIsSeenWithoutItsTransformMoving) {
    SphereCollider& ball = Sphere("ball", {0, 0, 0}, 0.5f);
    EXPECT_EQ(SphereNames({2, 0, 0}, 0.5f), (Names{}));
    // No step follows: a new radius counts at once. The ball now reaches x = 2, where before it
    // ended at 0.5, a metre short of the query sphere.
    ball.SetRadius(2.0f);
    EXPECT_EQ(SphereNames({2, 0, 0}, 0.5f), (Names{"ball"}));
    // The radius of 2 shrinks to 0.2, well short of the query sphere, which begins at x = 1.5.
    // Unlike the radius, the scale belongs to the transform and needs the step.
    ball.GetGameObject().GetTransform().SetLocalScale({0.1f, 0.1f, 0.1f});
    engine->Step(0.02f);
    EXPECT_EQ(SphereNames({2, 0, 0}, 0.5f), (Names{}));
}

TEST_F(QueriesTest, TriggersAreIncludedOrLeftOutAsAsked) {
    Sphere("solid", {0, 0, 0});
    Sphere("trigger", {0.5f, 0, 0}).SetTrigger(true);
    EXPECT_EQ(SphereNames({0, 0, 0}, 1, Physics::AllLayers, QueryTriggerInteraction::Collide), (Names{"solid", "trigger"}));
    EXPECT_EQ(SphereNames({0, 0, 0}, 1, Physics::AllLayers, QueryTriggerInteraction::Ignore), (Names{"solid"}));
    EXPECT_EQ(SphereNames({0, 0, 0}, 1), (Names{"solid", "trigger"}));  // the global default sees triggers
    // SphereNames passes UseGlobal unless told otherwise, so this world setting decides the next
    // query.
    world.SetQueriesHitTriggers(false);
    EXPECT_EQ(SphereNames({0, 0, 0}, 1), (Names{"solid"}));
}

TEST_F(QueriesTest, FullBufferKeepsItsCapacityAndDropsTheRest) {
    // The centres run from x 0 to 1.1, so all twelve lie inside the 3 m sphere and the buffer is
    // what limits the answer.
    for (int i = 0; i < 12; ++i) Sphere("s" + std::to_string(i), {0.1f * float(i), 0, 0});
    std::array<Collider*, 5> small{};
    // The count is of colliders written to the buffer, 5, and not of the 12 that overlap.
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 3, small), 5);
    for (Collider* c : small) EXPECT_NE(c, nullptr);
    // The order of the pointers means nothing. Sorting only brings equal ones side by side, which
    // adjacent_find needs.
    std::sort(small.begin(), small.end());
    EXPECT_EQ(std::adjacent_find(small.begin(), small.end()), small.end()) << "a collider was listed twice";

    std::array<Collider*, 3> boxBuffer{};
    EXPECT_EQ(Physics::OverlapBoxNonAlloc({0, 0, 0}, {3, 3, 3}, boxBuffer), 3);
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 3, std::span<Collider*>()), 0);
}

TEST_F(QueriesTest, BoxOverlapUsesOrientationAndShapes) {
    // Its near side is at x = 1.1, just outside the unturned box. The crate begins at z = 2.5, out
    // of reach in both poses.
    Sphere("beside", {1.3f, 0, 0}, 0.2f);
    Box("crate", {0, 0, 3}, {1, 1, 1});
    // Axis-aligned, the box of half-width 1 misses the sphere at 1.3; turned 45° its corner reaches 1.41.
    auto names = [&](glm::quat orientation) {
        std::array<Collider*, 8> buffer{};
        int n = Physics::OverlapBoxNonAlloc({0, 0, 0}, {1, 1, 1}, buffer, orientation);
        // Left unsorted, unlike SphereNames, so a case that expects more than one name would
        // depend on the order of the hits.
        Names out;
        for (int i = 0; i < n; ++i) out.push_back(buffer[static_cast<std::size_t>(i)]->GetGameObject().GetName());
        return out;
    };
    EXPECT_EQ(names(glm::quat(1, 0, 0, 0)), Names{});
    EXPECT_EQ(names(glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0))), (Names{"beside"}));
}

TEST_F(QueriesTest, CollidersFollowTheirTransformScaleAndCentre) {
    auto& unit = Sphere("unit", {0, 0, 0});
    engine->Step(0.02f);
    unit.GetTransform().SetPosition({20, 0, 0});
    engine->Step(0.02f);
    EXPECT_EQ(SphereNames({0, 0, 0}, 1), Names{});
    EXPECT_EQ(SphereNames({20, 0, 0}, 1), (Names{"unit"}));

    // Moved and queried within the same callback: stale until synced.
    unit.GetTransform().SetPosition({40, 0, 0});
    Physics::SyncTransforms();
    EXPECT_EQ(SphereNames({40, 0, 0}, 1), (Names{"unit"}));

    // The centre belongs to the collider, so it needs no sync, unlike the position and scale
    // around it.
    unit.SetCenter({0, 0, 5});
    EXPECT_EQ(SphereNames({40, 0, 5}, 0.1f), (Names{"unit"}));
    unit.GetTransform().SetLocalScale({4, 4, 4});  // radius 0.5 becomes 2; the centre offset grows too
    Physics::SyncTransforms();
    // The offset of 5 becomes 20 and the far side lies at z = 22, so 21.9 is inside only if offset
    // and radius both grew. A query radius of 0 is valid and tests a single point.
    EXPECT_EQ(SphereNames({40, 0, 20 + 1.9f}, 0.0f), (Names{"unit"}));

    // A child follows its parent.
    auto& parent = GameObject::Create("parent");
    auto& child = GameObject::Create("child", parent.GetTransform());
    child.GetTransform().SetLocalPosition({0, 0, 1});
    child.AddComponent<BoxCollider>();
    // The parent moves after the child was placed, so the child's collider has to end up at (-30,
    // 0, 1) although nothing wrote to the child.
    parent.GetTransform().SetPosition({-30, 0, 0});
    engine->Step(0.02f);
    EXPECT_EQ(SphereNames({-30, 0, 1}, 0.1f), (Names{"child"}));
}

TEST_F(QueriesTest, DisabledInactiveAndDestroyedCollidersAreNotFound) {
    auto& disabled = Sphere("disabled", {0, 0, 0});
    auto& inactive = Sphere("inactive", {0, 0, 0});
    auto& destroyed = Sphere("destroyed", {0, 0, 0});
    Sphere("kept", {0, 0, 0});
    disabled.SetEnabled(false);
    inactive.GetGameObject().SetActive(false);
    Destroy(destroyed.GetGameObject());
    EXPECT_EQ(SphereNames({0, 0, 0}, 1), (Names{"kept"}));  // at once, not only after the frame
    RaycastHit hit;
    // All four spheres share one spot, so a removed one that still answered rays could be reported
    // in place of "kept".
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.GetGameObject()->GetName(), "kept");
    engine->Step(0.02f);
    EXPECT_EQ(world.ColliderCount(), 1u);  // only "kept" is in the world; the destroyed one has gone
    // Switching back on works like switching off: the query below finds both again without a step.
    disabled.SetEnabled(true);
    inactive.GetGameObject().SetActive(true);
    EXPECT_EQ(SphereNames({0, 0, 0}, 1), (Names{"disabled", "inactive", "kept"}));
}

TEST_F(QueriesTest, RayHitsTheNearestColliderOnTheMask) {
    Box("ground", {0, -0.5f, 0}, {100, 1, 100});
    Sphere("agent", {0, 2, 0}, 0.5f, kAgentLayer);
    Sphere("behind", {0, 5, 0}, 0.5f, kAgentLayer);
    RaycastHit hit;
    // The direction has length 3, yet the distance comes out in world units: from y 10 to the
    // upper sphere's top at 5.5 is 4.5, not 1.5.
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -3, 0}, hit));  // direction need not be unit length
    EXPECT_EQ(hit.GetGameObject()->GetName(), "behind");
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.point.y, 5.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);

    // Masking the agents out lets the ray reach the ground.
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit, Physics::Infinity, ~LayerMask::Bit(kAgentLayer)));
    // A box 1 high centred at y -0.5 has its top at 0, which makes the distance 10.
    EXPECT_EQ(hit.GetGameObject()->GetName(), "ground");
    EXPECT_NEAR(hit.distance, 10.0f, 1e-3f);

    // A length that stops short finds nothing.
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 4.0f));
    // The surface is 4.5 away, so 4.6 just reaches it where 4.0 did not.
    EXPECT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 4.6f));
}

TEST_F(QueriesTest, RaysSkipTheIgnoreLayerUnlessTheMaskNamesIt) {
    Sphere("ignored", {0, 0, 0}, 0.5f, Physics::IgnoreRaycastLayer);
    RaycastHit hit;
    // Without a mask a ray uses the default raycast layers, which leave this layer out. Passing
    // AllLayers brings it back in.
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, nullptr);
    EXPECT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit, Physics::Infinity, Physics::AllLayers));
    // Overlaps see every layer by default.
    EXPECT_EQ(SphereNames({0, 0, 0}, 1), (Names{"ignored"}));
}

TEST_F(QueriesTest, RaysSeeTriggersOnlyWhenAsked) {
    Sphere("trigger", {0, 0, 0}).SetTrigger(true);
    // With no choice given, rays follow the world's setting as overlaps do, and that setting
    // starts out including triggers.
    EXPECT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}));
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, Physics::Infinity, Physics::DefaultRaycastLayers,
                                  QueryTriggerInteraction::Ignore));
}

TEST_F(QueriesTest, RaysFindCollidersThatMovedAndAFarAwayOne) {
    auto& unit = Sphere("unit", {0, 0, 0});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit));
    unit.GetTransform().SetPosition({5, 0, 0});
    engine->Step(0.02f);
    // The old place is tested too: a stale pose would still stop this ray.
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, -1, 0}));
    ASSERT_TRUE(Physics::Raycast({5, 10, 0}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);

    // Unlimited rays still measure precisely far from the origin.
    Sphere("distant", {0, 0, 5000}, 1.0f);
    ASSERT_TRUE(Physics::Raycast({0, 0, 10}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.GetGameObject()->GetName(), "distant");
    // From z 10 to the sphere's near side at 4999 is 4989. A distance worked out as a fraction of
    // a huge ray length would lose its precision in float.
    EXPECT_NEAR(hit.distance, 4989.0f, 0.05f);
    ASSERT_TRUE(Physics::Raycast({0, 0, 10}, {0, 0, 1}, hit, 1e30f));  // so do absurdly long ones
    EXPECT_NEAR(hit.distance, 4989.0f, 0.05f);
}

TEST_F(QueriesTest, BadQueriesFindNothingAndSayWhy) {
    Sphere("unit", {0, 0, 0});
    CaptureLog log;
    std::array<Collider*, 4> buffer{};
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, -1.0f, buffer), 0);
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({NAN, 0, 0}, 1.0f, buffer), 0);
    EXPECT_EQ(Physics::OverlapBoxNonAlloc({0, 0, 0}, {-1, 1, 1}, buffer), 0);
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, 0, 0}));
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, NAN));
    // One warning for each refused call above: a negative radius, a NaN centre, a negative half
    // size, a direction of zero length and a NaN distance. The count has to be taken before the
    // last ray, which is valid.
    EXPECT_EQ(std::count_if(log.Lines().begin(), log.Lines().end(),
                            [](const LogLine& l) { return l.level == LogLevel::Warning; }),
              5);
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 0.0f));  // zero length is fine, just empty
}

TEST_F(QueriesTest, ObjectWithNonFiniteTransformIsLeftOutWithOneWarning) {
    auto& broken = Sphere("broken", {0, 0, 0});
    Sphere("fine", {0, 0, 0});
    CaptureLog log;
    broken.GetTransform().SetPosition({NAN, 0, 0});
    // Three steps, because a warning given in each step would only show up as a repeat.
    for (int i = 0; i < 3; ++i) engine->Step(0.02f);
    EXPECT_EQ(SphereNames({0, 0, 0}, 1), (Names{"fine"}));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.GetGameObject()->GetName(), "fine");
    // Only lines that name the object are counted, so other log output does not disturb the
    // result.
    EXPECT_EQ(std::count_if(log.Lines().begin(), log.Lines().end(),
                            [](const LogLine& l) { return l.text.find("broken") != std::string::npos; }),
              1);
    // A finite position is enough to bring the collider back. Nobody has to add or enable it
    // again.
    broken.GetTransform().SetPosition({0, 0, 0});
    engine->Step(0.02f);
    EXPECT_EQ(SphereNames({0, 0, 0}, 1), (Names{"broken", "fine"}));
}

// Uses a plain engine and not the fixture, whose constructor would add the PhysicsWorld that has
// to be absent here.
TEST(PhysicsWithoutWorldTest, CollidersDoNothingAndQueriesFindNothing) {
    Engine engine;
    CaptureLog log;
    auto& go = GameObject::Create("lonely");
    auto& c = go.AddComponent<SphereCollider>();
    EXPECT_FALSE(c.IsInWorld());
    std::array<Collider*, 4> buffer{};
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 10, buffer), 0);
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, -1, 0}));
    EXPECT_EQ(Physics::Gravity(), glm::vec3(0.0f));
    // Stepping with a collider that belongs to no world has to work as well.
    engine.Step(0.02f);
}

TEST(LayerMaskTest, NamesAndNumbers) {
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("IgnoreRays"), Physics::IgnoreRaycastLayer);
    EXPECT_TRUE(LayerMask::SetName(kAgentLayer, "Agent"));
    EXPECT_TRUE(LayerMask::SetName(kTowerLayer, "Tower"));
    EXPECT_EQ(LayerMask::GetMask({"Agent", "Tower"}), (1u << 8) | (1u << 9));
    EXPECT_EQ(LayerMask::LayerToName(8), "Agent");
    CaptureLog log;
    // An unknown name adds no bit but does not spoil the others, so the mask still holds "Agent".
    EXPECT_EQ(LayerMask::GetMask({"Agent", "Nope"}), 1u << 8);
    // Layers run from 0 to 31. Numbers outside that range are dropped and the valid one is kept.
    EXPECT_EQ(LayerMask::FromLayers({3, 32, -1}), 1u << 3);
    EXPECT_FALSE(LayerMask::SetName(32, "Beyond"));
    EXPECT_FALSE(LayerMask::SetName(4, ""));
    EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Nope"));
    EXPECT_EQ(LayerMask::Bit(31), 0x80000000u);
    // Shifting a 32-bit value by 32 is undefined in C++, so this number has to be caught before
    // the shift.
    EXPECT_EQ(LayerMask::Bit(32), 0u);
}

}  // namespace

namespace {

TEST_F(QueriesTest, RayStartingInsideAColliderPassesThroughIt) {
    Sphere("around", {0, 0, 0}, 2.0f);
    Sphere("ahead", {0, 0, 10}, 1.0f);
    RaycastHit hit;
    // The ray starts at the centre of "around", whose surface it crosses on its way out at z = 2.
    // That crossing must not count, so the first hit is 10 - 1 = 9 away.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.GetGameObject()->GetName(), "ahead");
    EXPECT_NEAR(hit.distance, 9.0f, 1e-3f);
}

}  // namespace

namespace {

// Moves its object in Update, as navigation and dragging do, and records what LateUpdate sees.
class MoverAndWatcher : public Component {
public:
    glm::vec3 target{0.0f};
    std::vector<std::string> seenInLateUpdate;
    void Update() override { GetTransform().SetPosition(target); }
    void LateUpdate() override {
        std::array<Collider*, 8> buffer{};
        // The query sits at the target with a radius of 0.1, so it finds the unit only if the move
        // made in Update reached the physics world before this phase.
        int n = Physics::OverlapSphereNonAlloc(target, 0.1f, buffer);
        for (int i = 0; i < n; ++i) seenInLateUpdate.push_back(buffer[static_cast<std::size_t>(i)]->GetGameObject().GetName());
    }
};

TEST_F(QueriesTest, MovesInOnePhaseAreSeenByQueriesInTheNext) {
    auto& unit = Sphere("unit", {0, 0, 0});
    auto& mover = unit.GetGameObject().AddComponent<MoverAndWatcher>();
    // The physics step reads the poses before Update moves the unit; LateUpdate must not reuse them.
    EXPECT_EQ(SphereNames({0, 0, 0}, 0.1f), (Names{"unit"}));
    mover.target = {7, 0, 0};
    engine->Step(0.02f);
    // One step runs LateUpdate once, so the list holds exactly one name. It would be empty if the
    // old pose were still in use.
    EXPECT_EQ(mover.seenInLateUpdate, (Names{"unit"}));
}

TEST_F(QueriesTest, EveryColliderShapeIsFoundWhereItReaches) {
    auto& capsule = GameObject::Create("capsule");
    capsule.GetTransform().SetPosition({0, 0, 0});
    auto& c = capsule.AddComponent<CapsuleCollider>();
    c.SetDirection(CapsuleCollider::Axis::X);
    c.SetHeight(4.0f);  // reaches x = ±2
    // The height includes the round ends, so the straight part runs from x -1.5 to 1.5. Were the
    // ends added on top, the capsule would reach 2.5 and the case at 2.2 would find it.
    c.SetRadius(0.5f);
    auto& box = Box("box", {20, 0, 0}, {2, 1, 1});
    box.GetTransform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));  // long side along z
    struct Case {
        glm::vec3 at;
        float radius;
        Names expected;
    };
    // Hits and misses come in pairs close to each surface. A sphere of 0.1 at x = 2.2 reaches 2.1
    // and misses the capsule's end at 2. After its turn the box reaches 1 along z but only 0.5
    // along x, so 0.9 is a hit on one axis and a miss on the other.
    const Case cases[] = {
        {{1.9f, 0, 0}, 0.05f, {"capsule"}},
        {{2.2f, 0, 0}, 0.1f, {}},
        {{0, 0.45f, 0}, 0.0f, {"capsule"}},
        {{0, 0, 1.0f}, 0.1f, {}},
        {{20, 0, 0.9f}, 0.05f, {"box"}},
        {{20.9f, 0, 0}, 0.05f, {}},
        // The search radius of a unit looking for towers: 50 m around it.
        {{0, 0, 0}, 50.0f, {"box", "capsule"}},
    };
    for (const Case& k : cases)
        EXPECT_EQ(SphereNames(k.at, k.radius), k.expected) << k.at.x << "," << k.at.y << "," << k.at.z;
}

}  // namespace
